// Transitions: scenes that carry the switch from the running scene to a new
// one over a duration. While one runs, touches are not dispatched. When it
// ends the new scene replaces it and receives onEnterTransitionDidFinish.
#pragma once

#include "engine/core/Scene.h"

namespace eng {

class LayerColor;

class TransitionScene : public Scene {
public:
    bool initWithDuration(float duration, Scene* scene);

    Scene* getInScene() const { return m_inScene.get(); }
    Scene* getOutScene() const { return m_outScene.get(); }
    float getDuration() const { return m_duration; }
    float getElapsed() const { return m_elapsed; }

    // Hands over to the new scene (called when the duration is over).
    void finish();

    // Draws the two scenes, then the transition's own children over them.
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    void onEnter() override;
    // A transition that another transition carries away stops where it is.
    void onExitTransitionDidStart() override;
    void onExit() override;
    void cleanup() override;
    void update(float dt) override;

protected:
    TransitionScene() = default;
    ~TransitionScene() override;
    // Progress 0..1 of the transition; subclasses animate from here.
    virtual void progress(float t) {}
    void hideOutShowIn();
    // Ends this transition for a later one that replaces it before it is
    // done: the old scene leaves, the new one (returned) stays on stage.
    RefPtr<Scene> handOver();

    RefPtr<Scene> m_inScene;
    RefPtr<Scene> m_outScene;
    float m_duration = 0;
    float m_elapsed = 0;
    bool m_inSceneOnTop = true;
    bool m_finished = false;
    bool m_cleanupOutScene = true;
};

// Fades the old scene out to a colour over the first half and the new scene
// in from it over the second half.
class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color = Color3B::Black);
    bool init(float duration, Scene* scene, const Color3B& color);

    void onEnter() override;

protected:
    TransitionFade() = default;
    template <class T, class... A> friend T* createAutoreleased(A&&...);
    void progress(float t) override;

private:
    RefPtr<LayerColor> m_curtain;
};

} // namespace eng
