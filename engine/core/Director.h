// The director: the scene stack, the frame loop, the screen fit and the
// input queue. One per process.
//
// One frame (mainLoop(dt)): the calls queued for the main thread run, then
// the input queued since the last frame is dispatched, the scheduler runs
// (the action manager first, then updates and timers), a pending scene
// change takes effect, the running scene is drawn when a renderer is set,
// and the autorelease pool drains. Nothing reads the real clock.
#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/base/RefVector.h"
#include "engine/core/Types.h"

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace eng {

class Accelerometer;
class ActionManager;
class KeypadDispatcher;
class Renderer;
class Scene;
class Scheduler;
class TouchDispatcher;

enum class ResolutionPolicy {
    // Stretches the design size over the frame; x and y scales differ.
    ExactFit = 0,
    // One scale, the larger of the two: fills the frame, crops the overflow.
    NoBorder = 1,
    // One scale, the smaller: the whole design size shows, with borders.
    ShowAll = 2,
    // Scales by the frame width; the height in points follows the frame.
    FixedWidth = 3,
};

class Director {
public:
    static Director* getInstance();

    // --- Scenes -----------------------------------------------------------
    // Scene changes take effect in the next frame, after the scheduler runs.
    // The first scene. When a scene is already running or pending, a replace.
    void runWithScene(Scene* scene);
    // Replaces the top of the stack; the old scene is exited and cleaned up.
    void replaceScene(Scene* scene);
    // Exits and cleans up every scene on the stack, then runs `scene` as the only one.
    void replaceSceneClearingStack(Scene* scene);
    // Covers the running scene (exited, not cleaned up) with `scene`.
    void pushScene(Scene* scene);
    // Returns to the scene below, which then receives SceneWillPop(). Popping
    // the last scene ends the director.
    void popScene();
    // Pops every scene above the root.
    void popToRootScene();
    Scene* getRunningScene() const { return m_runningScene.get(); }
    std::size_t getSceneStackSize() const { return m_sceneStack.size(); }
    // True while a scene change waits for the next frame.
    bool hasPendingScene() const { return m_nextScene != nullptr; }
    // Whether the scene change asked for last cleans up the scene it removes
    // (a replace or a pop; not a push).
    bool isSendCleanupToScene() const { return m_sendCleanupToScene; }
    // True while the running scene is a transition between two scenes.
    bool isInTransition() const;

    // --- Frame loop -------------------------------------------------------
    void mainLoop(float dt);
    // Not owned; none draws nothing.
    void setRenderer(Renderer* renderer) { m_renderer = renderer; }
    Renderer* getRenderer() const { return m_renderer; }
    void setClearColor(const Color4B& color) { m_clearColor = color; }

    void setAnimationInterval(double seconds) { m_animationInterval = seconds; }
    double getAnimationInterval() const { return m_animationInterval; }
    // A stopped director runs only the queued main-thread calls.
    void stopAnimation() { m_animating = false; }
    void startAnimation() { m_animating = true; }
    bool isAnimating() const { return m_animating; }
    // A paused director draws but runs no timers, updates or actions.
    void pause();
    void resume();
    bool isPaused() const { return m_paused; }
    // Frame statistics: with display on, one log line per second of frame
    // time (frames per second, and the renderer's draw calls and triangles).
    void setDisplayStats(bool show) { m_displayStats = show; }
    bool isDisplayStats() const { return m_displayStats; }
    // Frames per second of frame time over the last whole second (0 before one has passed).
    float getFrameRate() const { return m_frameRate; }
    unsigned long getTotalFrames() const { return m_totalFrames; }
    // Seconds of the last frame, as passed to mainLoop.
    float getDeltaTime() const { return m_deltaTime; }

    Scheduler* getScheduler() const { return m_scheduler.get(); }
    ActionManager* getActionManager() const { return m_actionManager.get(); }
    TouchDispatcher* getTouchDispatcher() const { return m_touchDispatcher.get(); }
    KeypadDispatcher* getKeypadDispatcher() const { return m_keypadDispatcher.get(); }
    Accelerometer* getAccelerometer() const { return m_accelerometer.get(); }

    // Thread-safe: runs `fn` at the start of the next frame on the main thread.
    void performFunctionInMainThread(std::function<void()> fn);

    // Ends at the start of the next frame: every scene exits and is cleaned
    // up and the stack empties. isEnded() then says the app should quit.
    void end();
    bool isEnded() const { return m_ended; }
    // Tears everything down at once (tests between cases, the end of the
    // program): scenes, timers, actions, input delegates, queues, the screen
    // fit; then drains the autorelease pool. Not from inside a frame:
    // call-backs use end().
    void reset();

    // --- Screen fit -------------------------------------------------------
    // The frame (surface) size in device pixels.
    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return m_frameSize; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    ResolutionPolicy getResolutionPolicy() const { return m_policy; }
    const Size& getDesignResolutionSize() const { return m_designSize; }
    // The window size in points: the design size, whose height follows the
    // frame under FixedWidth.
    const Size& getWinSize() const { return m_designSize; }
    Size getWinSizeInPixels() const { return m_designSize * m_contentScaleFactor; }
    // The visible area the game lays out in: the window size, from (0, 0).
    // Under NoBorder it stays the whole design size although the frame crops
    // it on one axis; getFrameRectInPoints() says what the frame really shows.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // The part of the design space the frame shows, in points: under NoBorder
    // the centred, cropped rectangle; under ShowAll larger than the design size.
    Rect getFrameRectInPoints() const;
    // Frame pixels per point.
    float getViewScale() const { return m_scaleX; }
    float getViewScaleX() const { return m_scaleX; }
    float getViewScaleY() const { return m_scaleY; }
    // The rectangle of the frame, in pixels (y up), the design size maps onto.
    const Rect& getViewPortRect() const { return m_viewPort; }
    // Points (y up) to frame pixels (y down).
    AffineTransform getViewTransform() const;
    // A frame pixel (y down) to points (y up), and back.
    Vec2 convertToGL(Vec2 framePixel) const;
    Vec2 convertToUI(Vec2 point) const;
    // A frame pixel (y down) to view points (y down).
    Vec2 convertToView(Vec2 framePixel) const;

    // Image pixels per point for the chosen resource set (default 1).
    void setContentScaleFactor(float factor);
    float getContentScaleFactor() const { return m_contentScaleFactor; }

    // --- Input, queued for the next frame ----------------------------------
    // Touch locations are frame pixels (y down), as the platform reports them.
    void touchBegan(int id, Vec2 framePixel);
    void touchMoved(int id, Vec2 framePixel);
    void touchEnded(int id, Vec2 framePixel);
    void touchCancelled(int id, Vec2 framePixel);
    void keyBack();
    void keyMenu();
    void accelerate(const Acceleration& sample);

private:
    Director();
    ~Director() = delete;

    struct InputEvent {
        enum class Kind { TouchBegan, TouchMoved, TouchEnded, TouchCancelled, KeyBack, KeyMenu, Accel };
        Kind kind;
        int id;
        Vec2 pixel;
        Acceleration accel;
    };

    void queueInput(const InputEvent& e);
    void runMainThreadCalls();
    void dispatchInput();
    void setNextScene();
    void drawScene();
    void updateStats(float dt);
    void purge();
    void updateViewPort();
    void attachActionManager();
    void clearStackedScenes(Scene* keep);

    RefPtr<Scene> m_runningScene;
    RefPtr<Scene> m_nextScene;
    RefVector<Scene> m_sceneStack;
    RefVector<Scene> m_scenesToClear; // emptied by a clearing replace
    bool m_sendCleanupToScene = false;
    bool m_popPending = false; // the next scene change is a pop

    std::unique_ptr<Scheduler> m_scheduler;
    RefPtr<ActionManager> m_actionManager;
    std::unique_ptr<TouchDispatcher> m_touchDispatcher;
    std::unique_ptr<KeypadDispatcher> m_keypadDispatcher;
    std::unique_ptr<Accelerometer> m_accelerometer;

    Renderer* m_renderer = nullptr;
    Color4B m_clearColor{0, 0, 0, 255};
    double m_animationInterval = 1.0 / 60;
    bool m_animating = true;
    bool m_paused = false;
    bool m_displayStats = false;
    bool m_ended = false;
    bool m_purgePending = false;
    unsigned long m_totalFrames = 0;
    float m_deltaTime = 0;
    float m_statsTime = 0;
    int m_statsFrames = 0;
    float m_frameRate = 0;

    Size m_frameSize{768, 1024};
    Size m_designSize{768, 1024};
    Size m_requestedDesignSize{768, 1024};
    ResolutionPolicy m_policy = ResolutionPolicy::ExactFit;
    bool m_hasDesignSize = false;
    float m_scaleX = 1, m_scaleY = 1;
    Rect m_viewPort{0, 0, 768, 1024};
    float m_contentScaleFactor = 1;

    std::mutex m_queueMutex;
    std::vector<std::function<void()>> m_mainThreadCalls;
    std::vector<std::function<void()>> m_runningCalls;
    std::vector<InputEvent> m_input;
    std::vector<InputEvent> m_dispatching;
};

} // namespace eng
