// Ladders and secret tunnels: two-column runs of cells that the character
// slides down through once it has reached them. Bombs always roll through.
#pragma once

#include "game/elements/CMOXPlatform.h"

class CMOXLadderPlatform : public CMOXPlatform {
public:
    static CMOXLadderPlatform* create();
    static CMOXLadderPlatform* create(eng::Sprite* sprite, b2Body* body);

    // World position of the second cell's sprite (where the descent starts).
    virtual eng::Vec2 GetStartPoint();
    // World position of the last cell's sprite.
    virtual eng::Vec2 GetEndPoint();
    // The first call opens the ladder to the character for good.
    virtual void AllowPassThrough();

    // Clears the bomb bit from every cell's mask, then the platform set-up.
    void SetupPlatform() override;
    // A place on every fourth cell.
    eng::RefVector<CMOXItemPlaceHolder> GetSpawnPositions() override;
    bool IsLadderPlatform() override { return true; }

    bool getPassThroughAllowed() const { return passThroughAllowed; }

protected:
    CMOXLadderPlatform();
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);

    bool passThroughAllowed = false;
    // Spare picture references of the ladder's ends; nothing draws them.
    eng::Sprite* startSprite = nullptr;
    eng::Sprite* endSprite = nullptr;
};

class CMOXTunnelPlatform : public CMOXLadderPlatform {
public:
    static CMOXTunnelPlatform* create();
    static CMOXTunnelPlatform* create(eng::Sprite* sprite, b2Body* body);
    bool IsTunnelPlatform() override { return true; }

protected:
    CMOXTunnelPlatform();
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);
};
