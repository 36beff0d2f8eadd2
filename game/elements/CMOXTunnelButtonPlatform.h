// The button of a secret tunnel: a blinking red button on the first tile;
// the character's touch turns it green and opens the linked door.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"
#include "game/elements/CMOXPlatform.h"

class CMOXTunnelDoorPlatform;

class CMOXTunnelButtonPlatform : public CMOXPlatform {
public:
    static CMOXTunnelButtonPlatform* create();
    static CMOXTunnelButtonPlatform* create(eng::Sprite* sprite, b2Body* body);

    virtual CMOXTunnelDoorPlatform* getTunnelDoor() const { return TunnelDoor; }
    virtual void setTunnelDoor(CMOXTunnelDoorPlatform* door) { TunnelDoor = door; }

    // Green for good.
    void ActivateTunnleButton();
    // Flips between the two pictures (every second).
    void SwitchFrames(float dt);

    // The button picture, its blinking, and FreePass activation.
    void SetupPlatform() override;
    // The character's first touch activates, opens the door and reports.
    bool Collided() override;
    void destroyElement() override;
    void MoveObstacleOffScreen(bool animated) override;
    void MoveObstacleInsideScreen(bool animated) override;
    bool IsTunnelButtonPlatform() override { return true; }

    bool getActivated() const { return activated; }
    eng::Sprite* getButtonSprite() const { return buttonSprite.get(); }

protected:
    CMOXTunnelButtonPlatform();
    ~CMOXTunnelButtonPlatform() override;
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);

    CMOXTunnelDoorPlatform* TunnelDoor = nullptr; // not retained: the block owns both
    eng::RefPtr<eng::Sprite> buttonSprite;
    eng::RefPtr<eng::Sprite> firstImage, secondImage;
    bool alternate = false;
    bool activated = false;
};
