// Ghost tiles, solid from the start, that show their real pictures once the
// character lands on them.
#pragma once

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"
#include "engine/base/RefVector.h"
#include "engine/scene/Sprite.h"
#include "game/elements/CMOXPlatform.h"

#include <vector>

class CMOXNode;

class CMOXAppearPlatform : public CMOXPlatform {
public:
    static CMOXAppearPlatform* create();
    static CMOXAppearPlatform* create(eng::Sprite* sprite, b2Body* body);

    virtual bool getMakeTilesAppear() const { return MakeTilesAppear; }
    virtual void setMakeTilesAppear(bool on) { MakeTilesAppear = on; }
    virtual const eng::RefVector<eng::Sprite>& getTileImages() const { return TileImages; }
    virtual void setTileImages(const eng::RefVector<eng::Sprite>& images) { TileImages = images; }

    // Fades the ghosts out and the pictures in.
    void MakeAllTheTilesAppear();

    void SetupPlatform() override;
    bool Collided() override;
    void destroyElement() override;
    void MoveObstacleOffScreen(bool animated) override;
    void MoveObstacleInsideScreen(bool animated) override;
    bool IsAppearPlatform() override { return true; }

protected:
    CMOXAppearPlatform();
    ~CMOXAppearPlatform() override;
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);

    // What a landing needs, built at set-up so that the landing itself
    // allocates nothing: the auxiliary node and its delayed call, and per
    // tile the fade of its ghost and its hidden picture with the fade-in.
    struct TileChange {
        eng::RefPtr<eng::Sprite> sprite;
        eng::RefPtr<eng::Action> fadeOut;
        eng::RefPtr<eng::Sprite> picture;
        eng::RefPtr<eng::Action> fadeIn;
        int posType = 0;
        bool used = false;
    };
    static eng::Sprite* pictureForPosition(int pos);
    void prepareLanding();
    void removeHiddenPictures();

    bool MakeTilesAppear = false;
    eng::RefVector<eng::Sprite> TileImages;
    eng::RefPtr<CMOXNode> auxiliaryNode;
    eng::RefPtr<eng::Action> auxiliaryAction;
    std::vector<TileChange> tileChanges;
    bool landingPrepared = false;
};
