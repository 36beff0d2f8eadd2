// The themed backdrop behind the level: a sky or wall picture, columns of
// wall pieces down both screen edges, scattered decorations and large rolling
// pieces laid one under the other, each moving at its own fraction of the
// level's scroll. Pieces that leave the top of the screen come back below it;
// rolling pieces are laid as the fall goes on and dropped far above it. It
// also shows the banner of a reached checkpoint. The run controller scrolls it
// with moveBy whenever it scrolls the level.
#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/base/RefVector.h"
#include "engine/scene/ParallaxNode.h"
#include "engine/scene/Sprite.h"

#include <string>

class CMOXBackgroundLayer : public eng::ParallaxNode {
public:
    static constexpr int LabelNodeZOrder = 100;
    static constexpr int BannerZOrder = 10;

    // `point` scales every ratio (the run passes (0, 1): pieces follow the
    // level's vertical scroll only). The file name is not used: the theme
    // comes from the game mode and the Arcade stage.
    static CMOXBackgroundLayer* create(const std::string& name, eng::Vec2 point);
    virtual bool initWithFile(const std::string& name, eng::Vec2 point);

    virtual eng::Node* getSpeedLevelLabelNode() const { return SpeedLevelLabelNode.get(); }
    virtual void setSpeedLevelLabelNode(eng::Node* node) { SpeedLevelLabelNode = node; }
    virtual eng::Node* getCheckPointLabelNode() const { return CheckPointLabelNode.get(); }
    virtual void setCheckPointLabelNode(eng::Node* node) { CheckPointLabelNode = node; }
    virtual eng::Vec2 getVelocity() const { return Velocity; }
    virtual void setVelocity(eng::Vec2 velocity) { Velocity = velocity; }
    virtual bool getIsMotionEnabled() const { return IsMotionEnabled; }
    // Drifting by `Velocity` every frame (the run keeps it off).
    virtual void setIsMotionEnabled(bool on);
    virtual eng::Sprite* getBackground() const { return Background.get(); }
    virtual void setBackground(eng::Sprite* sprite) { Background = sprite; }
    virtual eng::Sprite* getLayer1() const { return Layers[0].get(); }
    virtual void setLayer1(eng::Sprite* s) { Layers[0] = s; }
    virtual eng::Sprite* getLayer2() const { return Layers[1].get(); }
    virtual void setLayer2(eng::Sprite* s) { Layers[1] = s; }
    virtual eng::Sprite* getLayer3() const { return Layers[2].get(); }
    virtual void setLayer3(eng::Sprite* s) { Layers[2] = s; }
    virtual eng::Sprite* getLayer4() const { return Layers[3].get(); }
    virtual void setLayer4(eng::Sprite* s) { Layers[3] = s; }
    virtual eng::Sprite* getLayer5() const { return Layers[4].get(); }
    virtual void setLayer5(eng::Sprite* s) { Layers[4] = s; }
    virtual eng::Sprite* getLayer6() const { return Layers[5].get(); }
    virtual void setLayer6(eng::Sprite* s) { Layers[5] = s; }
    virtual eng::Sprite* getLayer7() const { return Layers[6].get(); }
    virtual void setLayer7(eng::Sprite* s) { Layers[6] = s; }
    virtual eng::Sprite* getLayer8() const { return Layers[7].get(); }
    virtual void setLayer8(eng::Sprite* s) { Layers[7] = s; }

    // Moves the whole backdrop with the level; the picture wraps round.
    void moveBy(eng::Vec2 delta);
    // The banner of a reached checkpoint, rising from below the screen.
    void AddCheckPointLevelLabel();
    // Drops the stage's sheet from the frame cache, so the one loaded next
    // brings its own frames (several stages share frame names).
    void removeTextures();
    // Every frame: recycles pieces that left the top, drops rolling pieces
    // far above it and lays the next rolling piece below the last one.
    void RepositionBackground(float dt);
    // The drift while motion is on.
    void update(float dt) override;

    // --- State, for the run's diagnostics and the tests ---------------------
    const eng::RefVector<eng::Node>& getWrapAroundPieces() const { return wrapAroundPieces; }
    const eng::RefVector<eng::Node>& getRecycledPieces() const { return recycledPieces; }
    const eng::RefVector<eng::Node>& getRollingPieces() const { return rollingPieces; }
    int getRollingPiecesLaid() const { return rollingPiecesLaid; }
    eng::Sprite* getCheckPointBanner() const { return checkPointBanner.get(); }
    // The theme built: 0 to 4 for the Arcade stages, -1 for the Endless sky.
    int getTheme() const { return theme; }
    // A child's centre in world space, for the node's current position.
    eng::Vec2 worldPositionOf(const eng::Node* child) const;
    // A piece's height on screen.
    static float heightOf(const eng::Node* piece);

protected:
    CMOXBackgroundLayer() = default;
    ~CMOXBackgroundLayer() override;
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);

private:
    void buildArcadeTheme(int stage);
    void buildEndlessSky();
    // A sprite of the theme's sheet added with a ratio (scaled by the base
    // point) and an offset; none, and nothing added, when the frame is missing.
    eng::Sprite* addPiece(const char* frame, int z, float ratio, eng::Vec2 offset, bool mirrored);
    void addWallColumn(const char* frame, float ratio, float leftFactor, float rightFactor);
    void layRollingPiece();
    void prepareCheckPointBanner();
    eng::Sprite* makeBackground(const std::string& picture, bool tall);
    void shiftDown(eng::Node* piece, float by);
    void wrapAround();

    eng::Vec2 Velocity;
    bool IsMotionEnabled = false;
    eng::RefPtr<eng::Sprite> Background;
    eng::RefPtr<eng::Sprite> Layers[8];
    eng::RefPtr<eng::Node> SpeedLevelLabelNode;
    eng::RefPtr<eng::Node> CheckPointLabelNode;
    eng::Vec2 basePoint{0, 1};
    eng::RefPtr<eng::Sprite> checkPointBanner; // the banner while it is shown
    eng::RefPtr<eng::Sprite> bannerSprite;
    eng::RefPtr<eng::Action> bannerPulse;
    eng::RefVector<eng::Node> wrapAroundPieces;
    eng::RefVector<eng::Node> recycledPieces;
    eng::RefVector<eng::Node> rollingPieces;
    int rollingPiecesLaid = 0;
    eng::RefPtr<eng::Sprite> lastRollingPiece;
    int theme = 0;
};
