// The slow-down bomb: a heavy ball that rolls along the platforms, bounces
// back at the screen's sides and explodes on the character, which is knocked
// aside and slowed for a while. It stands still while the screen is frozen,
// rolls out sideways during the extreme pogo stick, and fades away when a
// dive clears the way.
#pragma once

#include "engine/base/RefPtr.h"
#include "game/run/CMOXPhysicsElement.h"

namespace eng {
class ParticleSystem;
}

class CMOXSlowDownBomb : public CMOXPhysicsElement {
public:
    // Rolling speed in metres per second.
    static constexpr float kRollSpeed = 4.0625f;

    static CMOXSlowDownBomb* create(eng::Vec2 position);
    virtual bool initWithPosition(eng::Vec2 position);

    virtual bool getIsActivated() const { return IsActivated; }
    virtual void setIsActivated(bool on) { IsActivated = on; }
    virtual bool getIsOffScreen() const { return IsOffScreen; }
    virtual void setIsOffScreen(bool on) { IsOffScreen = on; }
    virtual bool getIsEnabled() const { return IsEnabled; }
    virtual void setIsEnabled(bool on) { IsEnabled = on; }
    virtual bool getIsFrozen() const { return IsFrozen; }
    virtual void setIsFrozen(bool on) { IsFrozen = on; }

    void DisableBomb() { IsOffScreen = false; }
    void EnableBomb() { IsOffScreen = true; }
    // Rolls out of the screen sideways and asks to go once beyond it.
    void MoveOffscreen();
    // Fades out over 0.3 s, then DestroyBomb().
    void FadeOutBomb();
    void DestroyBomb();
    void DisableCollissionWithCharacter();
    void EnableCollissionWithCharacter();

    // Each frame: roll, stand still while frozen, bounce at the sides.
    void updatePositions() override;
    // Explodes on the character.
    bool Collided() override;
    void destroyElement() override;
    bool IsSlowDownBomb() override { return true; }

protected:
    CMOXSlowDownBomb();
    ~CMOXSlowDownBomb() override;
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);

    void startRolling();
    void stopRolling();

    bool IsActivated = false;
    bool IsOffScreen = false;
    bool IsEnabled = true;
    bool IsFrozen = false;
    bool rolling = false;                       // the rolling sound is on
    unsigned rollVoice = 0;                     // its voice, 0 when none was given
    eng::RefPtr<eng::ParticleSystem> explosion; // made ready with the bomb
};
