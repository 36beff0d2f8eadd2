// An electric barrier that blocks the way for 1 s and opens for 1 s (longer
// with the TvRemote gadget), for the platform's whole life.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/RefVector.h"
#include "engine/scene/Sprite.h"
#include "game/elements/CMOXPlatform.h"

class CMOXNode;

class CMOXIntervalBlockerPlatform : public CMOXPlatform {
public:
    static CMOXIntervalBlockerPlatform* create();
    static CMOXIntervalBlockerPlatform* create(eng::Sprite* sprite, b2Body* body);

    bool init() override;
    bool initWithSpriteAndBody(eng::Sprite* sprite, b2Body* body) override;

    // Closed: lights on, tiles solid; opens after 1 s.
    void BlockThePath();
    // Open: lights off, tiles passable; closes after 1 s plus the extra time.
    void UnblockThePath();

    void SetupPlatform() override;
    // Back from an off-screen move the barrier shows the phase it is in.
    void EnableCollisionsForTilesAndPlatform() override;
    void DisableCollicionsForTilesAndPlatforms() override;
    void destroyElement() override;
    bool IsIntervalBlockerPlatform() override { return true; }

    // Seconds added to the open phase by the TvRemote gadget.
    float getExtraOpenTime() const { return extraOpenTime; }
    bool isBlocking() const { return blocking; }
    const eng::RefVector<eng::Sprite>& getLights() const { return lights; }

protected:
    CMOXIntervalBlockerPlatform();
    ~CMOXIntervalBlockerPlatform() override;
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);

    void prepareTimer();
    void showLights(bool visible);
    // The phase now starting lasts this long.
    void startPhase(float seconds);
    // The timer node's clock: switches phases when one is over.
    void tick(float dt);

    eng::RefPtr<CMOXNode> timerNode;
    eng::RefVector<eng::Sprite> lights;
    float extraOpenTime = 0;
    int tileCount = 0;
    bool blocking = false;
    float phaseTime = 0;
    float phaseLength = 1.0f;
};
