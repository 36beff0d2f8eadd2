#include "game/level/CMOXScreenBurner.h"

#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Animate.h"
#include "engine/scene/Animation.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/app/CMOXGameUtils.h"
#include "game/level/CMOXBlockLayer.h"
#include "game/progression/CMOXGameManager.h"
#include "game/run/CMOXFrameProfile.h"
#include "game/run/CMOXGameLayer.h"
#include "game/run/CMOXScores.h"

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

struct SpeedLevel {
    int distance; // metres whose passing leaves the level
    float speed;  // tenths of a point per 0.02 s
};

// The fire's speed by distance: a level's speed applies once the previous
// level's distance has been passed. The last distance is never passed.
constexpr SpeedLevel kSpeedTable[CMOXScreenBurner::kSpeedLevels] = {
    {500, 70.0f},  {1000, 70.5f}, {2000, 71.0f}, {3000, 71.5f}, {4000, 72.0f},
    {5000, 72.5f}, {6000, 73.0f}, {7000, 73.5f}, {8000, 74.0f}, {10000, 75.0f},
};
constexpr int kLastLevel = CMOXScreenBurner::kSpeedLevels - 1;

constexpr float kInitialSpeed = 70.0f;
// Below the set-up distance plus this the fire does not move.
constexpr float kStartMargin = 50.0f;
// The initial phase lasts this many screen heights beyond the set-up distance.
constexpr float kInitialPhaseScreens = 1.25f;
// After a level change the fire closes in once this much further on, to
// this many metres above the character.
constexpr float kCatchUpMetres = 25.0f;
// The current speed climbs this much per kRampMetres towards the level's.
constexpr float kRampStep = 0.2f;
constexpr int kRampMetres = 10;
// Seconds without progress after which the fire comes to its home line.
constexpr float kIdleSeconds = 2.0f;
// A character above this share of the screen pulls a lagging fire to its home line.
constexpr float kHighOnScreen = 0.8f;
constexpr float kNoPosition = 3.4028235e38f;

constexpr int kFireZOrder = 100;
constexpr int kFireFrames = 9;
constexpr float kFireFrameDelay = 0.04f;

const char* const kRestartKey = "CMOXScreenBurner.restart";

} // namespace

int CMOXScreenBurner::LevelDistance(int level)
{
    return kSpeedTable[std::clamp(level, 0, kLastLevel)].distance;
}

float CMOXScreenBurner::LevelSpeed(int level)
{
    return kSpeedTable[std::clamp(level, 0, kLastLevel)].speed;
}

CMOXScreenBurner* CMOXScreenBurner::create(const eng::Color4B& color, float width, float height, eng::Vec2 position)
{
    auto* burner = new CMOXScreenBurner();
    if (!burner->initWithColor(color, width, height, position)) {
        delete burner;
        return nullptr;
    }
    burner->autorelease();
    return burner;
}

bool CMOXScreenBurner::initWithColor(const eng::Color4B& color, float width, float height, eng::Vec2 position)
{
    if (!eng::LayerColor::initWithColor(color, width, height))
        return false;
    screenWidth = width;
    screenHeight = height;
    metre = std::max(1, CMOXBlockLayer::metreForWidth(width));
    Delegate = CMOXGameManager::sharedGameManager()->getGameLayer();
    startUpdates();
    runningTime = lastProgressTime = 0;
    SetupScreenBurner(position);
    return true;
}

void CMOXScreenBurner::SetupScreenBurner(eng::Vec2 position)
{
    auto& frames = eng::SpriteFrameCache::getInstance();
    if (eng::Sprite* fire = eng::Sprite::createWithSpriteFrameName("objects/platforms/fire_01.png")) {
        fire->setAnchorPoint(eng::Vec2(0.5f, 0));
        fire->setPosition(eng::Vec2(screenWidth / 2, -0.05f * fire->getContentSize().height));
        CMOXGameUtils::AspectScale(fire, 1.4f);
        addChild(fire, kFireZOrder);
        std::vector<eng::SpriteFrame*> flames;
        for (int k = 1; k <= kFireFrames; ++k) {
            char name[48];
            std::snprintf(name, sizeof name, "objects/platforms/fire_%02d.png", k);
            if (eng::SpriteFrame* f = frames.getSpriteFrameByName(name))
                flames.push_back(f);
        }
        if (!flames.empty())
            fire->runAction(eng::RepeatForever::create(
                eng::Animate::create(eng::Animation::createWithSpriteFrames(flames, kFireFrameDelay))));
    } else {
        eng::log("screen burner: the fire picture is missing; the fire burns unseen");
    }

    setPosition(position);
    logicalPosition = restPosition = position;

    rampDistance += kRampMetres;
    const int d = currentDistance();
    lastDistance = d;
    startDistance = static_cast<float>(d) + kStartMargin;
    catchUpDistance = FLT_MAX;
    InitializeSpeedLevels();
}

int CMOXScreenBurner::currentDistance() const
{
    return CMOXScores::getSharedScores()->getDistance();
}

void CMOXScreenBurner::InitializeSpeedLevels()
{
    if (levelIndex >= kLastLevel)
        return;
    const int d = currentDistance();
    if (initialPhase) {
        levelIndex = 0;
        initialPhaseEnd = static_cast<float>(d) + screenHeight / static_cast<float>(metre) * kInitialPhaseScreens;
        nextLevelDistance = kSpeedTable[0].distance;
        Speed = currentSpeed = kInitialSpeed;
    } else {
        // Several distances may be passed at once (a start far down the
        // stage): the ramp then starts from the target before the last.
        while (d > nextLevelDistance && levelIndex < kLastLevel) {
            ++levelIndex;
            nextLevelDistance = kSpeedTable[levelIndex].distance;
            catchUpDistance = static_cast<float>(d) + kCatchUpMetres;
            currentSpeed = Speed;
            Speed = kSpeedTable[levelIndex].speed;
        }
    }
    if (levelIndex != lastReportedLevel) {
        lastReportedLevel = levelIndex;
        if (Delegate)
            Delegate->ScreenBurnerDidChangeSpeedLevel(levelIndex);
    }
    rampDistance = static_cast<int>(std::max(startDistance, static_cast<float>(d)) + kRampMetres);
}

void CMOXScreenBurner::update(float dt)
{
    const auto started = std::chrono::steady_clock::now();
    runningTime += dt;
    const int d = currentDistance();
    eng::Vec2 move(0, 0);
    if (Delegate && Delegate->GetCanFreeze()) {
        // The fire stands still while the screen is frozen.
    } else if (static_cast<float>(d) > startDistance) {
        if (initialPhase) {
            if (static_cast<float>(d) > initialPhaseEnd) {
                initialPhase = false;
                InitializeSpeedLevels();
            }
        } else {
            TrackPlayerMoventToAdjustScreenBurnerPosition(d);
            if (catchUpDistance < static_cast<float>(d)) {
                eng::Vec2 character =
                    Delegate ? Delegate->ScreenBurnerGetCharacterPosition() : eng::Vec2(kNoPosition, kNoPosition);
                if (character.y < kNoPosition)
                    logicalPosition.y = std::min(logicalPosition.y, character.y + kCatchUpMetres * metre);
                catchUpDistance = FLT_MAX;
            }
            if (static_cast<float>(nextLevelDistance) < static_cast<float>(d))
                ChangeSpeedLevel();
        }
        if (currentSpeed < Speed && rampDistance < d) {
            // Kept to whole tenths: adding 0.2 in floating point drifts below
            // the target and would take one step too many.
            currentSpeed = std::min(Speed, std::round((currentSpeed + kRampStep) * 10.0f) / 10.0f);
            rampDistance += kRampMetres;
        }
        move.y = -dt * (currentSpeed / 10.0f) / 0.02f;
    }
    MoveBy(move);
    lastUpdateMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    CMOXFrameProfile::add(CMOXFrameProfile::Burner, lastUpdateMilliseconds);
}

void CMOXScreenBurner::TrackPlayerMoventToAdjustScreenBurnerPosition(int d)
{
    eng::Node* parent = getParent();
    eng::Vec2 character = Delegate ? Delegate->ScreenBurnerGetCharacterPosition() : eng::Vec2(kNoPosition, kNoPosition);
    if (parent && character.y < kNoPosition) {
        const eng::Vec2 characterWorld = parent->convertToWorldSpace(character);
        const eng::Vec2 fireWorld = parent->convertToWorldSpace(logicalPosition);
        // The character is close under the top edge while the fire lags
        // above its home line: the fire comes back to the home line.
        if (characterWorld.y > kHighOnScreen * screenHeight && fireWorld.y > restPosition.y)
            logicalPosition = parentPointForWorldY(restPosition.y);
    }
    if (d != lastDistance) {
        lastProgressTime = runningTime;
        idleTime = 0;
    } else if (idleTime < kIdleSeconds) {
        idleTime = static_cast<float>(runningTime - lastProgressTime);
        if (idleTime >= kIdleSeconds)
            logicalPosition.y = std::min(logicalPosition.y, parentPointForWorldY(restPosition.y).y);
    }
    lastDistance = d;
}

eng::Vec2 CMOXScreenBurner::parentPointForWorldY(float y) const
{
    eng::Node* parent = getParent();
    return parent ? parent->convertToNodeSpace(eng::Vec2(0, y)) : eng::Vec2(0, y);
}

void CMOXScreenBurner::MoveBy(eng::Vec2 delta)
{
    logicalPosition = logicalPosition + delta;
    eng::Node* parent = getParent();
    if (!parent) {
        setPosition(logicalPosition);
        return;
    }
    const eng::Vec2 world = parent->convertToWorldSpace(logicalPosition);
    float y = std::min(restPosition.y, world.y);
    if (!(y > 0))
        y = 0;
    setPosition(parentPointForWorldY(y));
}

void CMOXScreenBurner::ResetScreenBurner()
{
    setPosition(parentPointForWorldY(restPosition.y));
    logicalPosition = getPosition();
}

// --- Enabling and disabling --------------------------------------------------------

void CMOXScreenBurner::startUpdates()
{
    scheduleUpdate();
    updating = true;
}

void CMOXScreenBurner::stopUpdates()
{
    unscheduleUpdate();
    updating = false;
}

void CMOXScreenBurner::restartAfter(float seconds)
{
    restartPending = true;
    scheduleOnce([this](float) { RestartTick(0); }, kRestartKey, seconds);
}

void CMOXScreenBurner::cancelRestart()
{
    if (restartPending)
        unschedule(kRestartKey);
    restartPending = false;
}

void CMOXScreenBurner::RestartTick(float)
{
    restartPending = false;
    RestartScreenBurner();
}

void CMOXScreenBurner::StopScreenBurnerForSeconds(float t)
{
    if (!CollisionEnabled)
        return;
    stopUpdates();
    cancelRestart();
    restartAfter(t);
}

void CMOXScreenBurner::DisableScreenBurnerForSeconds(float t)
{
    if (!CollisionEnabled)
        return;
    CollisionEnabled = false;
    stopUpdates();
    cancelRestart();
    restartAfter(t);
}

void CMOXScreenBurner::RestartScreenBurner()
{
    cancelRestart();
    startUpdates();
    CollisionEnabled = true;
}

void CMOXScreenBurner::DisableScreenBurner()
{
    // For good, even while disabled for a while: a restart that was still
    // to come must not bring the fire back after the run has ended.
    CollisionEnabled = false;
    stopUpdates();
    cancelRestart();
}
