/*
 * Sets up runs of cells that bombs pass from set-up on and that the character passes only after a
 * separate call. SetupPlatform takes the bomb bit out of the tile masks, and AllowPassThrough
 * later takes out the character bit. The start and end points are world coordinates read from the
 * tile sprites, so they depend on the order of TileElements, as the spawn places do.
 */
#include "game/elements/CMOXLadderPlatform.h"

#include "engine/scene/Sprite.h"
#include "game/app/CMOXSoundManager.h"
#include "game/level/CMOXItemPlaceHolder.h"
#include "game/run/CMOXCollisionFunctions.h"

#include <cfloat>

namespace {

eng::Vec2 worldPositionOf(const eng::Sprite* sprite)
{
    // FLT_MAX on both axes means there is no such point, so a caller has to test for it before
    // doing arithmetic with the result.
    if (!sprite)
        return {FLT_MAX, FLT_MAX};
    if (const eng::Node* parent = sprite->getParent())
        return parent->convertToWorldSpace(sprite->getPosition());
    return sprite->getPosition();
}

} // namespace

CMOXLadderPlatform::CMOXLadderPlatform()
{
    ElementType = 15;
    elementName = "LadderPlatform";
}

CMOXLadderPlatform* CMOXLadderPlatform::create()
{
    return eng::createAutoreleased<CMOXLadderPlatform>();
}

CMOXLadderPlatform* CMOXLadderPlatform::create(eng::Sprite* sprite, b2Body* body)
{
    auto* platform = new CMOXLadderPlatform();
    return autoreleasedOrNone(platform, platform->initWithSpriteAndBody(sprite, body));
}

void CMOXLadderPlatform::SetupPlatform()
{
    // Bombs roll through ladders.
    for (CMOXTile* tile : TileElements)
        UpdateMaskBitForCollisionDisabling(tile->getElementBody(), CollisionCategory::SlowDownBomb);
    CMOXPlatform::SetupPlatform();
}

eng::Vec2 CMOXLadderPlatform::GetStartPoint()
{
    if (TileElements.size() < 2)
        return {FLT_MAX, FLT_MAX};
    return worldPositionOf(TileElements[1]->getElementSprite());
}

eng::Vec2 CMOXLadderPlatform::GetEndPoint()
{
    if (TileElements.empty())
        return {FLT_MAX, FLT_MAX};
    return worldPositionOf(TileElements.back()->getElementSprite());
}

void CMOXLadderPlatform::AllowPassThrough()
{
    // The early return keeps repeated calls from starting the sound or touching the masks again.
    if (passThroughAllowed)
        return;
    passThroughAllowed = true;
    // Ladders close together must not pile slides up.
    CMOXSoundManager::ShredSoundManager()->PlaySoundEffectIfEnded(AudioLadderSlide);
    for (CMOXTile* tile : TileElements)
        UpdateMaskBitForCollisionDisabling(tile->getElementBody(), CollisionCategory::Character);
}

eng::RefVector<CMOXItemPlaceHolder> CMOXLadderPlatform::GetSpawnPositions()
{
    eng::RefVector<CMOXItemPlaceHolder> places;
    // Counting starts at index 3: a run of 12 cells gives places at 3, 7 and 11, and a run of
    // fewer than four gives none.
    for (std::size_t i = 3; i < TileElements.size(); i += 4) {
        eng::Sprite* sprite = TileElements[i]->getElementSprite();
        if (!sprite)
            continue;
        if (CMOXItemPlaceHolder* place = CMOXItemPlaceHolder::create()) {
            place->setPositionWithinBlock(sprite->getPosition());
            places.pushBack(place);
        }
    }
    return places;
}

CMOXTunnelPlatform::CMOXTunnelPlatform()
{
    // Type number and name equal those of a ladder, so IsTunnelPlatform is what tells the two
    // apart.
    ElementType = 15;
    elementName = "LadderPlatform";
}

CMOXTunnelPlatform* CMOXTunnelPlatform::create()
{
    return eng::createAutoreleased<CMOXTunnelPlatform>();
}

CMOXTunnelPlatform* CMOXTunnelPlatform::create(eng::Sprite* sprite, b2Body* body)
{
    auto* platform = new CMOXTunnelPlatform();
    return autoreleasedOrNone(platform, platform->initWithSpriteAndBody(sprite, body));
}
