// Platforms outside a run: a headless engine, a world of the test's own, a
// stand-in for the run controller, and rows of tiles built the way the block
// reader builds them (static cells whose body sits on the cell's lower-left
// corner with a quarter-height strip across the cell).
#pragma once

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefVector.h"
#include "engine/core/Scene.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/elements/CMOXPlatform.h"
#include "game/progression/CMOXGameManager.h"
#include "game/run/CMOXCollisionFunctions.h"
#include "game/run/CMOXPhysicsElementDelegate.h"
#include "tests/support/Harness.h"
#include "tests/support/NullPhysicsElementDelegate.h"

#include <box2d/box2d.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace elementstest {

constexpr float kTile = 32;

// Records what the elements tell the run.
class FakeRun : public NullPhysicsElementDelegate {
public:
    bool frozen = false;
    int tunnelsActivated = 0;
    std::vector<eng::Node*> destroyed;

    bool GetCanFreeze() override { return frozen; }
    void CharacterDidActivateTunnel() override { ++tunnelsActivated; }
    void DestroyPhysicsElement(eng::Node* element) override { destroyed.push_back(element); }

    bool wasDestroyed(const eng::Node* element) const
    {
        for (eng::Node* n : destroyed)
            if (n == element)
                return true;
        return false;
    }
};

// An element the contacts treat as the character (kind query and type code).
class StandInCharacter : public CMOXPhysicsElement {
public:
    static StandInCharacter* create(b2Body* body)
    {
        auto* c = new StandInCharacter();
        c->initWithSpriteAndBody(nullptr, body);
        c->autorelease();
        return c;
    }
    bool IsCharacter() override { return true; }

protected:
    StandInCharacter() { ElementType = 1; }
};

// A headless engine (768 x 1024) with a scratch asset root, a world and the
// stand-in run.
class ElementsWorld {
public:
    ElementsWorld()
        : scratch(makeScratch()), world(std::make_unique<b2World>(b2Vec2(0, -10))), run(),
          harness(eng::test::HarnessOptions{.app = nullptr, .assetRoots = {scratch}})
    {
        CMOXGameManager::purgeSharedGameManager();
        CMOXGameManager::sharedGameManager()->setTileSize({kTile, kTile});
        harness.show(eng::Scene::create());
        layer = eng::Node::create();
        harness.scene()->addChild(layer);
        texture = eng::Texture2D::createWithPixels(int(kTile), int(kTile),
                                                   std::vector<std::uint8_t>(std::size_t(kTile * kTile * 4), 255));
    }
    ~ElementsWorld()
    {
        for (CMOXPlatform* p : platforms)
            p->destroyElement();
        platforms.clear();
        layer->removeFromParent();
        CMOXGameManager::purgeSharedGameManager();
        std::error_code ec;
        std::filesystem::remove_all(scratch, ec);
    }

    // Equips a gadget in the first slot at a level.
    void equip(EGadgetType gadget, const char* name, int level)
    {
        eng::UserDefault::getInstance().setIntegerForKey("kGadget1", gadget);
        eng::UserDefault::getInstance().setIntegerForKey(name, level);
    }

    // Writes a file below the scratch asset root.
    void write(const std::string& name, const std::string& text)
    {
        const auto path = std::filesystem::path(scratch) / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
        eng::FileUtils::getInstance().purgeCachedEntries();
    }

    // A named frame of the test texture in the sprite-frame cache.
    void addFrame(const std::string& name)
    {
        eng::SpriteFrameCache::getInstance().addSpriteFrame(
            eng::SpriteFrame::createWithTexture(texture, eng::Rect(0, 0, kTile, kTile)), name);
    }

    // A static cell of the layer: the picture at the cell's lower-left
    // corner, the body there too with its strip across the cell.
    template <class Tile = CMOXTile> Tile* cell(float x, float y, b2BodyType type = b2_staticBody)
    {
        b2BodyDef def;
        def.type = type;
        const bool centred = type != b2_staticBody;
        def.position.Set((x + (centred ? kTile / 2 : 0)) / PTM, (y + (centred ? kTile / 2 : 0)) / PTM);
        b2Body* body = world->CreateBody(&def);
        b2PolygonShape box;
        const b2Vec2 centre = centred ? b2Vec2(0, 0) : b2Vec2(kTile / 2 / PTM, kTile / 2 / PTM);
        box.SetAsBox(kTile / 2 / PTM, kTile / 2 / PTM * 0.25f, centre, 0);
        b2FixtureDef fd;
        fd.shape = &box;
        fd.friction = 0.2f;
        fd.density = 1.0f;
        body->CreateFixture(&fd);
        eng::Sprite* sprite = eng::Sprite::createWithTexture(texture);
        sprite->setAnchorPoint({0, 0});
        sprite->setPosition(x, y);
        layer->addChild(sprite);
        Tile* tile = Tile::create(sprite, body);
        tile->setDelegate(&run);
        tile->setTileCoordinate({x / kTile, 0});
        cells.pushBack(tile);
        return tile;
    }

    // A platform of `n` cells from column `column` on the row at height y,
    // set up as the block reader does.
    template <class P, class Tile = CMOXTile>
    P* platform(int column, int n, float y = 320, b2BodyType type = b2_staticBody, bool setUp = true)
    {
        P* p = P::create();
        p->setDelegate(&run);
        eng::RefVector<CMOXTile> tiles;
        for (int i = 0; i < n; ++i)
            tiles.pushBack(cell<Tile>(float(column + i) * kTile, y, type));
        p->setTileElements(tiles);
        platforms.pushBack(p);
        if (setUp)
            p->SetupPlatform();
        return p;
    }

    StandInCharacter* character(b2Vec2 at = {0, 0})
    {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position = at;
        b2Body* body = world->CreateBody(&def);
        b2PolygonShape box;
        box.SetAsBox(0.5f, 0.5f);
        body->CreateFixture(&box, 1.0f);
        StandInCharacter* c = StandInCharacter::create(body);
        assignCategoryAndMaskToBody(body, CollisionCategory::Character, 0xFFFF);
        c->setElementBody(body);
        c->setDelegate(&run);
        characters.pushBack(c);
        return c;
    }

    // Delivers a contact of `other` to the platform, as the run does after a step.
    static bool touch(CMOXPhysicsElement* element, CMOXPhysicsElement* other)
    {
        element->setCollidedElement(other);
        return element->Collided();
    }

    // Frames of the fixed 1/60 s.
    void seconds(float s) { harness.stepSeconds(s); }

    std::string scratch;
    // Both outlive the harness, which drains the last autoreleased elements.
    std::unique_ptr<b2World> world;
    FakeRun run;
    eng::test::Harness harness;
    eng::RefPtr<eng::Node> layer;
    eng::RefPtr<eng::Texture2D> texture;
    eng::RefVector<CMOXPlatform> platforms;
    eng::RefVector<CMOXPhysicsElement> characters;
    eng::RefVector<CMOXTile> cells;

private:
    static std::string makeScratch()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "mungo-elements-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            return {};
        return pattern;
    }
};

inline std::uint16_t maskOf(const CMOXPhysicsElement* e)
{
    return e->getElementBody()->GetFixtureList()->GetFilterData().maskBits;
}

inline std::uint16_t categoryOf(const CMOXPhysicsElement* e)
{
    return e->getElementBody()->GetFixtureList()->GetFilterData().categoryBits;
}

} // namespace elementstest
