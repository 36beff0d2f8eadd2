/*
 * Holds the helpers that hazards build on: sorting a contact with the character, making frame
 * animations and circle bodies, preparing the burst effect, and setting the collision filter and
 * off-screen state. The functions are independent of each other apart from the burst, which keeps
 * its parsed description between calls. Those that create something return null when a resource or
 * the world is missing, so callers have to check.
 */
#include "game/elements/CMOXHazardSupport.h"

#include "engine/io/FileUtils.h"
#include "engine/scene/Animate.h"
#include "engine/scene/Animation.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "game/character/CMOXCharacter.h"
#include "game/run/CMOXCollisionFunctions.h"

#include <cstdio>
#include <string>
#include <vector>

// The order of the tests decides when several states hold at once. A dive is tested first, so
// Barley with an active superman booster gives Dive, and Barley with a jetpack gives Barley.
HazardContact ClassifyHazardContact(CMOXPhysicsElement* other)
{
    if (!other || !other->IsCharacter())
        return HazardContact::NotCharacter;
    // The cast relies on the IsCharacter test above.
    auto* character = static_cast<CMOXCharacter*>(other);
    const int booster = character->getActiveBooster();
    if (booster == ItemSuperman || booster == ItemAnchor)
        return HazardContact::Dive;
    if (character->IsBarleyCharacter())
        return HazardContact::Barley;
    if (booster == ItemExtremePogoStick || character->getIsJetPackActive() || character->getIsHamsterballActive())
        return HazardContact::Protected;
    return HazardContact::Exposed;
}

// With first 1 and last 4 the number in the name runs through 1, 2, 3 and 4. One missing frame
// drops the whole animation, and a range with last below first gives null as well. The animation
// plays once; callers wrap it to loop it.
eng::Animate* AnimateFrames(const char* format, int first, int last, float delay)
{
    std::vector<eng::SpriteFrame*> frames;
    // Longer names would be cut off at 95 characters and then not be found in the cache.
    char name[96];
    for (int i = first; i <= last; ++i) {
        std::snprintf(name, sizeof name, format, i);
        eng::SpriteFrame* frame = eng::SpriteFrameCache::getInstance().getSpriteFrameByName(name);
        if (!frame)
            return nullptr;
        frames.push_back(frame);
    }
    if (frames.empty())
        return nullptr;
    return eng::Animate::create(eng::Animation::createWithSpriteFrames(frames, delay, 1));
}

b2Body* CreateCircleBody(b2World* world, eng::Vec2 position, float radius, b2BodyType type, bool sensor)
{
    if (!world)
        return nullptr;
    b2BodyDef def;
    def.type = type;
    def.position.Set(position.x / PTM, position.y / PTM);
    b2Body* body = world->CreateBody(&def);
    b2CircleShape circle;
    // Position and radius come in points and are divided by PTM, as Box2D works in metres.
    circle.m_radius = radius / PTM;
    b2FixtureDef fixture;
    fixture.shape = &circle;
    fixture.friction = 0.2f;
    fixture.isSensor = sensor;
    // Box2D copies the shape, so the local circle may go out of scope.
    body->CreateFixture(&fixture);
    return body;
}

namespace {

// The texture a ring loaded from `path` with `config` uses, if the texture
// cache still holds it (the same lookups as the particle system's own load).
eng::Texture2D* cachedRingTexture(const std::string& path, const eng::ParticleConfig& config)
{
    eng::FileUtils& files = eng::FileUtils::getInstance();
    eng::TextureCache& cache = eng::TextureCache::getInstance();
    // Looks for the picture next to the description first, then along the search paths. The last
    // key, made of the description's path and the texture name, is tried if neither gives a cached
    // texture.
    if (!config.textureFileName.empty()) {
        std::string texture = files.fullPathFromRelativeFile(config.textureFileName, path);
        if (texture.empty() && eng::FileUtils::isSafeRelativeName(config.textureFileName))
            texture = files.fullPathForFilename(config.textureFileName);
        if (!texture.empty())
            if (eng::Texture2D* t = cache.getTextureForKey(texture))
                return t;
    }
    return cache.getTextureForKey(path + "#" + config.textureFileName);
}

} // namespace

eng::ParticleSystem* CreateExplodingRing()
{
    // The description is read once; the texture stays in the texture cache.
    // A change of picture set (another file behind the name) or a purged
    // cache loads it again.
    static std::string modelPath;
    static eng::ParticleConfig model;
    const char* name = "ExplodingRing.plist";
    const std::string path = eng::FileUtils::getInstance().fullPathForFilename(name);
    if (path.empty())
        return nullptr;
    // modelPath starts empty, so the first call takes the loading branch. Later calls reuse the
    // description if the resolved path is the same and its texture is still cached.
    eng::Texture2D* texture = path == modelPath ? cachedRingTexture(path, model) : nullptr;
    eng::ParticleSystem* ring = nullptr;
    if (texture) {
        ring = eng::ParticleSystemQuad::createWithConfig(model, texture);
    } else {
        ring = eng::ParticleSystemQuad::create(name);
        // After a failed load the path is cleared, so the next call tries the file again instead
        // of using an old model.
        modelPath = ring ? path : std::string();
        if (ring)
            model = ring->getConfig();
    }
    // Once finished, the ring leaves its parent; CMOXFireball::Rearm reads the missing parent as a
    // sign that it can be used again.
    if (ring)
        ring->setAutoRemoveOnFinish(true);
    return ring;
}

void MoveHazardOffScreen(CMOXPhysicsElement* hazard, bool off)
{
    if (off)
        hazard->DisableCollission();
    else
        hazard->EnableCollission();
    if (eng::Sprite* sprite = hazard->getElementSprite())
        sprite->setVisible(!off);
}

// Works on the body the hazard holds at the moment, so it has to be called again whenever the
// hazard gets a new one.
void ApplyHazardFilter(CMOXPhysicsElement* hazard)
{
    b2Body* body = hazard->getElementBody();
    if (!body)
        return;
    UpdateMaskBitForCollisionDisabling(body, CollisionCategory::MovableTile | CollisionCategory::SlowDownBomb);
    // The filter collisions come back to after the extreme pogo stick.
    hazard->setElementBody(body);
}

// For two pictures whose names do not follow a numbered pattern; a full run lasts twice the delay.
eng::Animate* AnimateFramePair(const char* first, const char* second, float delay)
{
    eng::SpriteFrameCache& cache = eng::SpriteFrameCache::getInstance();
    eng::SpriteFrame* a = cache.getSpriteFrameByName(first);
    eng::SpriteFrame* b = cache.getSpriteFrameByName(second);
    if (!a || !b)
        return nullptr;
    return eng::Animate::create(eng::Animation::createWithSpriteFrames({a, b}, delay, 1));
}
