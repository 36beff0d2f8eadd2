// The run controller: one layer per run. It owns the physics world, the
// character, the block layer with the level, the camera and the distance,
// drives the character with the player's control value, and receives every
// event of the run through the delegate interfaces it implements.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/RefVector.h"
#include "engine/base/Value.h"
#include "engine/core/Layer.h"
#include "game/level/CMOXBlockLayerDelegate.h"
#include "game/run/CMOXPhysicsElementDelegate.h"
#include "game/run/CMOXRunDelegates.h"

#include <box2d/box2d.h>
#include <memory>
#include <set>
#include <vector>

namespace eng {
class LayerColor;
}
class CMOXBlockLayer;
class CMOXCharacter;
class CMOXContactListener;
class CMOXPhysicsElement;

class CMOXGameLayer : public eng::Layer,
                      public CMOXBlockLayerDelegate,
                      public CMOXGameHudLayerDelegate,
                      public CMOXPhysicsElementDelegate,
                      public CMOXRevivalPopupDelegate,
                      public CMOXAnimationDelegate,
                      public CMOXSettingsDelegate {
public:
    static CMOXGameLayer* create();
    bool init() override;

    // Builds the run: world, background, blocks, character, burner, tint.
    virtual void LoadGame();
    virtual void GameWillRestart();
    virtual void ScenePopSetup();
    virtual bool IsGamePaused() const { return paused; }
    virtual void ChangeGameLayerControls();

    virtual b2World* getPhysicsWorld() const { return PhysicsWorld.get(); }
    virtual CMOXBlockLayer* getBlockLayer() const;
    virtual CMOXCharacter* getCharacter() const;
    CMOXContactListener* getContactListener() const { return contactListener.get(); }
    float getControlInput() const { return controlInput; }
    int getFallenPoints() const { return fallenPoints; }
    bool isStopped() const { return stopped; }

protected:
    CMOXGameLayer();
    ~CMOXGameLayer() override;
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);

    std::unique_ptr<b2World> PhysicsWorld;
    std::unique_ptr<CMOXContactListener> contactListener;
    float controlInput = 0;
    int startY = 0;
    int fallenPoints = 0;
    bool paused = false;
    bool pausePending = false;
    bool stopped = false;
    bool scrollingEnabled = true;
};
