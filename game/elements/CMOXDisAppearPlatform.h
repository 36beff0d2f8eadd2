// Cracked tiles that wobble and vanish half a second after the character
// first touches them; the base pictures at the ends stay.
#pragma once

#include "engine/base/RefVector.h"
#include "engine/scene/Sprite.h"
#include "game/elements/CMOXPlatform.h"

class CMOXDisAppearPlatform : public CMOXPlatform {
public:
    static CMOXDisAppearPlatform* create();
    static CMOXDisAppearPlatform* create(eng::Sprite* sprite, b2Body* body);

    virtual bool getMakeTilesDisappear() const { return MakeTilesDisappear; }
    virtual void setMakeTilesDisappear(bool on) { MakeTilesDisappear = on; }
    virtual const eng::RefVector<eng::Sprite>& getTileImages() const { return TileImages; }
    virtual void setTileImages(const eng::RefVector<eng::Sprite>& images) { TileImages = images; }

    // Hides the vanishing pictures and turns the tiles' collisions off.
    void MakeAllTilesDisappear();

    void SetupPlatform() override;
    // Back from an off-screen move, a platform that has vanished stays passable.
    void EnableCollisionsForTilesAndPlatform() override;
    bool Collided() override;
    void destroyElement() override;
    void MoveObstacleOffScreen(bool animated) override;
    void MoveObstacleInsideScreen(bool animated) override;
    bool IsDisappearPlatform() override { return true; }

    const eng::RefVector<eng::Sprite>& getStayingImages() const { return stayingImages; }

protected:
    CMOXDisAppearPlatform();
    ~CMOXDisAppearPlatform() override;
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);

    void disappearTimerFired(float dt);

    bool MakeTilesDisappear = false;
    bool vanished = false;
    eng::RefVector<eng::Sprite> TileImages;
    eng::RefVector<eng::Sprite> stayingImages;
    // Wobbling containers of the overlays, removed with the platform.
    eng::RefVector<eng::Sprite> containers;
};
