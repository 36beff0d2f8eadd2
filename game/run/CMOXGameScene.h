// The scene of a run: it holds the run controller (tag 1001) and, above it,
// the HUD, and tells the controller when a screen pushed over the run closes.
#pragma once

#include "engine/core/Scene.h"

class CMOXGameLayer;

class CMOXGameScene : public eng::Scene {
public:
    static CMOXGameScene* create();

    // A pushed screen above the run was popped: the run goes on unless paused.
    void SceneWillPop() override;
    // Once the screen before the run has gone, the pictures that only it
    // showed (the menu sheet) are released.
    void onEnterTransitionDidFinish() override;
    virtual CMOXGameLayer* getGameLayer() const { return GameLayer; }
    virtual void setGameLayer(CMOXGameLayer* layer) { GameLayer = layer; }

    static constexpr int kGameLayerTag = 1001;

protected:
    CMOXGameScene() = default;
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);

private:
    CMOXGameLayer* GameLayer = nullptr; // not retained: it is also a child
};
