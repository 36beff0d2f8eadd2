// The door of a secret tunnel: closed until its button is touched (or at
// once with the FreePass gadget); then its tiles let the character through.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"
#include "game/elements/CMOXPlatform.h"

class CMOXTunnelDoorPlatform : public CMOXPlatform {
public:
    static CMOXTunnelDoorPlatform* create();
    static CMOXTunnelDoorPlatform* create(eng::Sprite* sprite, b2Body* body);

    // Removes the door picture and stops the tiles colliding; counts the
    // tunnel for the missions unless the FreePass gadget opened it.
    void OpenDoor();

    void SetupPlatform() override;
    bool Collided() override;
    void destroyElement() override;
    void MoveObstacleOffScreen(bool animated) override;
    void MoveObstacleInsideScreen(bool animated) override;
    bool IsTunnelDoorPlatform() override { return true; }

    bool isOpen() const { return opened; }
    // Tunnels this door reported as opened by the player (0 or 1).
    int getTunnelsReported() const { return tunnelsReported; }
    eng::Sprite* getDoorSprite() const { return doorSprite.get(); }

protected:
    CMOXTunnelDoorPlatform();
    ~CMOXTunnelDoorPlatform() override;
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);

    // Where an opened tunnel is counted for the missions.
    virtual void ReportOpenedTunnel();

    eng::RefPtr<eng::Sprite> doorSprite;
    eng::RefPtr<eng::Sprite> firstCopy, secondCopy;
    bool canPass = false;
    bool opened = false;
    int tunnelsReported = 0;
};
