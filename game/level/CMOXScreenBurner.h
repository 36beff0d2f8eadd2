// The wall of fire that chases the falling character from the top of the
// screen. It lives inside the block layer, so it rises with the scrolling
// world, and moves itself down through the layer at a speed that grows with
// the distance covered. When the character is faster the fire falls behind
// and waits at the top edge; when the character is stuck it comes down into
// view. The run controller decides whether it has reached the character.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/core/Layer.h"

class CMOXPhysicsElementDelegate;

class CMOXScreenBurner : public eng::LayerColor {
public:
    // Number of speed levels; level 9 is the last.
    static constexpr int kSpeedLevels = 10;

    // A layer of `color` and the screen's size at `position` (block-layer
    // space), with the flame strip along its bottom edge.
    static CMOXScreenBurner* create(const eng::Color4B& color, float width, float height, eng::Vec2 position);
    virtual bool initWithColor(const eng::Color4B& color, float width, float height, eng::Vec2 position);

    virtual float getSpeed() const { return Speed; }
    virtual void setSpeed(float speed) { Speed = speed; }
    virtual CMOXPhysicsElementDelegate* getDelegate() const { return Delegate; }
    virtual void setDelegate(CMOXPhysicsElementDelegate* delegate) { Delegate = delegate; }
    // False while the fire may not burn.
    virtual bool getCollisionEnabled() const { return CollisionEnabled; }

    void update(float dt) override;

    // While enabled: no motion for t seconds.
    void StopScreenBurnerForSeconds(float t);
    // While enabled: neither motion nor burning for t seconds.
    void DisableScreenBurnerForSeconds(float t);
    void RestartScreenBurner();
    // Neither motion nor burning until restarted (the run has ended).
    void DisableScreenBurner();
    // Back to the home line.
    void ResetScreenBurner();
    // Moves the fire's logical position and places the drawn fire, which
    // never rises above the home line nor sinks below the screen's bottom.
    void MoveBy(eng::Vec2 delta);

    // The speed table: distance (m) whose passing leaves a level, and the level's speed.
    static int LevelDistance(int level);
    static float LevelSpeed(int level);

    float getCurrentSpeed() const { return currentSpeed; }
    int getLevelIndex() const { return levelIndex; }
    int getLastReportedLevel() const { return lastReportedLevel; }
    int getNextLevelDistance() const { return nextLevelDistance; }
    int getRampDistance() const { return rampDistance; }
    float getStartDistance() const { return startDistance; }
    bool isInitialPhase() const { return initialPhase; }
    float getInitialPhaseEnd() const { return initialPhaseEnd; }
    float getCatchUpDistance() const { return catchUpDistance; }
    float getIdleTime() const { return idleTime; }
    bool isUpdating() const { return updating; }
    eng::Vec2 getRestPosition() const { return restPosition; }
    eng::Vec2 getLogicalPosition() const { return logicalPosition; }
    // Wall time of the last frame's work, in milliseconds (benchmarks).
    double getLastUpdateMilliseconds() const { return lastUpdateMilliseconds; }

protected:
    CMOXScreenBurner() = default;
    ~CMOXScreenBurner() override = default;
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);

    void SetupScreenBurner(eng::Vec2 position);
    void InitializeSpeedLevels();
    void ChangeSpeedLevel() { InitializeSpeedLevels(); }
    void TrackPlayerMoventToAdjustScreenBurnerPosition(int distance);
    // Run metres covered so far (the score record's distance).
    int currentDistance() const;
    void startUpdates();
    void stopUpdates();
    void restartAfter(float seconds);
    void cancelRestart();
    void RestartTick(float dt);
    // The parent-space point of the world point (0, y).
    eng::Vec2 parentPointForWorldY(float y) const;

    CMOXPhysicsElementDelegate* Delegate = nullptr;
    float Speed = 40.0f;
    float currentSpeed = 40.0f;
    int levelIndex = 0;
    int lastReportedLevel = -1;
    int nextLevelDistance = 0;
    int rampDistance = 0;
    float startDistance = 0;
    bool initialPhase = true;
    float initialPhaseEnd = 0;
    float catchUpDistance = 0;
    float idleTime = 0;
    int lastDistance = 0;
    // The fire's own running time, and its value when the distance last grew.
    double runningTime = 0;
    double lastProgressTime = 0;
    eng::Vec2 restPosition;
    eng::Vec2 logicalPosition;
    float screenWidth = 0;
    float screenHeight = 0;
    int metre = 35;
    bool CollisionEnabled = true;
    bool updating = false;
    bool restartPending = false;
    double lastUpdateMilliseconds = 0;
};
