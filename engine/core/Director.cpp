/*
 * Collects scene requests, input and calls from other threads as pending state, which mainLoop
 * works off in a fixed order. The scene methods edit the stack at once but only note the next
 * scene; setNextScene later makes it the running one, with the exit, cleanup and enter calls. Two
 * queues, guarded by one mutex, are swapped out before they are walked, so handlers may queue
 * more. The screen-fit setters all end in updateViewPort, whose scales and view port the
 * coordinate conversions share.
 */
#include "engine/core/Director.h"

#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/core/Accelerometer.h"
#include "engine/core/KeypadDispatcher.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/core/Transition.h"
#include "engine/render/Renderer.h"

#include <cmath>

namespace eng {

Director* Director::getInstance()
{
    // Never destroyed: nodes freed during static destruction still reach it.
    static Director* s_director = new Director();
    return s_director;
}

Director::Director()
    : m_scheduler(std::make_unique<Scheduler>()), m_touchDispatcher(std::make_unique<TouchDispatcher>()),
      m_keypadDispatcher(std::make_unique<KeypadDispatcher>()), m_accelerometer(std::make_unique<Accelerometer>())
{
    m_actionManager = ActionManager::create();
    attachActionManager();
}

void Director::attachActionManager()
{
    ActionManager* am = m_actionManager.get();
    // The lambda holds a raw pointer, which stays valid because m_actionManager retains the
    // manager as long as the director lives.
    m_scheduler->scheduleUpdate(am, kPrioritySystem, false, [am](float dt) { am->update(dt); });
}

// --- Scenes -------------------------------------------------------------------

bool Director::isInTransition() const
{
    // With no running scene the cast gets null and yields null, so the answer is false.
    return dynamic_cast<TransitionScene*>(m_runningScene.get()) != nullptr;
}

void Director::runWithScene(Scene* scene)
{
    if (!scene) {
        log("Director::runWithScene: no scene given");
        return;
    }
    if (m_runningScene || m_nextScene || !m_sceneStack.empty()) {
        replaceScene(scene);
        return;
    }
    m_ended = false;
    // The stack and m_nextScene both hold the scene from here on, but it is not entered until
    // setNextScene runs.
    m_sceneStack.pushBack(scene);
    m_nextScene = scene;
    m_sendCleanupToScene = false;
    startAnimation();
}

void Director::replaceScene(Scene* scene)
{
    if (!scene) {
        log("Director::replaceScene: no scene given");
        return;
    }
    if (m_sceneStack.empty()) {
        runWithScene(scene);
        return;
    }
    m_sendCleanupToScene = true;
    m_popPending = false;
    // If the scene erased here is the running one, m_runningScene still holds it, so it can finish
    // the frame and be exited at the change.
    m_sceneStack.erase(m_sceneStack.size() - 1);
    m_sceneStack.pushBack(scene);
    m_nextScene = scene;
}

void Director::replaceSceneClearingStack(Scene* scene)
{
    if (!scene) {
        log("Director::replaceSceneClearingStack: no scene given");
        return;
    }
    if (m_sceneStack.empty()) {
        runWithScene(scene);
        return;
    }
    // The scenes leave at the change, so that the running one still finishes
    // the frame it is in.
    for (Scene* s : m_sceneStack)
        if (s != scene && !m_scenesToClear.contains(s))
            m_scenesToClear.pushBack(s);
    // The scenes must be in m_scenesToClear by now: that list retains them until
    // clearStackedScenes has exited and cleaned them up.
    m_sceneStack.clear();
    m_sceneStack.pushBack(scene);
    m_sendCleanupToScene = true;
    m_popPending = false;
    m_nextScene = scene;
}

void Director::pushScene(Scene* scene)
{
    if (!scene) {
        log("Director::pushScene: no scene given");
        return;
    }
    if (m_sceneStack.empty()) {
        runWithScene(scene);
        return;
    }
    // The covered scene stays on the stack and is exited without cleanup, so that a later pop can
    // enter it again.
    m_sendCleanupToScene = false;
    m_popPending = false;
    m_sceneStack.pushBack(scene);
    m_nextScene = scene;
}

void Director::popScene()
{
    if (m_sceneStack.empty())
        return;
    m_sceneStack.erase(m_sceneStack.size() - 1);
    if (m_sceneStack.empty()) {
        // An empty stack leaves no scene to return to. The running scene is then exited by purge,
        // not by setNextScene.
        end();
        return;
    }
    m_sendCleanupToScene = true;
    m_popPending = true;
    m_nextScene = m_sceneStack.back();
}

void Director::popToRootScene()
{
    if (m_sceneStack.size() <= 1)
        return;
    // The scenes between the root and the top leave now; the top one (the
    // running scene) leaves at the change.
    while (m_sceneStack.size() > 1) {
        // With A, B, C on the stack and C running, C is only erased, since setNextScene exits it;
        // B goes to m_scenesToClear and A becomes the next scene.
        Scene* top = m_sceneStack.back();
        if (top != m_runningScene.get() && !m_scenesToClear.contains(top))
            m_scenesToClear.pushBack(top);
        m_sceneStack.erase(m_sceneStack.size() - 1);
    }
    m_sendCleanupToScene = true;
    m_popPending = true;
    m_nextScene = m_sceneStack.back();
}

void Director::clearStackedScenes(Scene* keep)
{
    // Covered scenes were exited when they were covered; cleaning up stops
    // their timers and actions and releases what those retained.
    for (std::size_t i = 0; i < m_scenesToClear.size(); ++i) {
        // The size is read again on each pass, so a scene added by one of these calls is cleaned
        // up in the same walk. The list keeps each scene alive during its own calls.
        Scene* s = m_scenesToClear[i];
        if (s == keep)
            continue;
        if (s->isRunning()) {
            s->onExitTransitionDidStart();
            s->onExit();
        }
        s->cleanup();
    }
    // This also drops `keep` from the list, without having touched it: the caller deals with that
    // scene.
    m_scenesToClear.clear();
}

void Director::setNextScene()
{
    RefPtr<Scene> next = m_nextScene;
    // Cleared before any scene is called, so a change asked for from onExit or onEnter is a new
    // request and is not wiped at the end of this one.
    m_nextScene = nullptr;
    RefPtr<Scene> old = m_runningScene;
    bool newIsTransition = dynamic_cast<TransitionScene*>(next.get()) != nullptr;
    bool popped = m_popPending;
    m_popPending = false;

    if (old && old != next) {
        // A transition exits the old scene itself when it is done.
        if (!newIsTransition) {
            if (old->isRunning()) {
                old->onExitTransitionDidStart();
                old->onExit();
            }
            // Exit comes before cleanup. After a push the flag is false, and the covered scene is
            // spared the cleanup.
            if (m_sendCleanupToScene)
                old->cleanup();
        }
    }
    // The old scene was handled above or is left to the transition.
    clearStackedScenes(old.get());

    // Set before onEnter, so getRunningScene() already returns the new scene inside its own enter
    // calls.
    m_runningScene = next;
    // The old scene goes before the new one enters (unless a transition holds it).
    old = nullptr;
    // The new scene of a finished transition is already on stage.
    if (next && !next->isRunning()) {
        next->onEnter();
        next->onEnterTransitionDidFinish();
    }
    // Comes after the enter calls: a scene uncovered by a pop is back on stage when it hears of
    // it.
    if (next && popped)
        next->SceneWillPop();
}

// --- Frame loop ---------------------------------------------------------------

void Director::mainLoop(float dt)
{
    // Done first and alone: in this frame no queued call, input, timer or drawing runs on scenes
    // that are about to go.
    if (m_purgePending) {
        purge();
        return;
    }
    runMainThreadCalls();
    if (!m_animating) {
        AutoreleasePool::current().drain();
        return;
    }
    // A clock that went backwards or broke must not run time backwards.
    if (!(dt >= 0) || !std::isfinite(dt))
        dt = 0;
    // By now dt is finite and not negative; NaN fails dt >= 0 and so became 0 as well.
    m_deltaTime = dt;
    // Input is dispatched even while paused, so a handler can call resume() and the scheduler then
    // runs in this same frame.
    dispatchInput();
    if (!m_paused)
        m_scheduler->update(dt);
    // Scene changes asked for during this frame (or before the first one).
    if (m_nextScene)
        setNextScene();
    // Drawing follows the scene change, so a new scene shows in the frame in which it enters.
    drawScene();
    ++m_totalFrames;
    updateStats(dt);
    AutoreleasePool::current().drain();
}

void Director::drawScene()
{
    if (!m_renderer)
        return;
    m_renderer->setViewTransform(getViewTransform());
    // The frame begins and ends even without a running scene, which leaves just the clear colour.
    m_renderer->beginFrame(m_clearColor);
    if (m_runningScene)
        m_runningScene->visit(*m_renderer, AffineTransform::Identity, false);
    m_renderer->endFrame();
}

void Director::updateStats(float dt)
{
    m_statsTime += dt;
    ++m_statsFrames;
    if (m_statsTime < 1.0f)
        return;
    // Divides by the time really gathered, not by one second: three frames of 0.4 s reach 1.2 s
    // and give 3 / 1.2 = 2.5. Both sums then restart from zero.
    m_frameRate = static_cast<float>(m_statsFrames) / m_statsTime;
    if (m_displayStats) {
        int draws = m_renderer ? m_renderer->stats().drawCalls : 0;
        int triangles = m_renderer ? m_renderer->stats().triangles : 0;
        log("Director: %.1f fps, %d draw calls, %d triangles", m_frameRate, draws, triangles);
    }
    m_statsTime = 0;
    m_statsFrames = 0;
}

void Director::pause()
{
    m_paused = true;
}

void Director::resume()
{
    m_paused = false;
}

void Director::performFunctionInMainThread(std::function<void()> fn)
{
    // An empty std::function would throw when called, so it is never queued.
    if (!fn)
        return;
    std::lock_guard<std::mutex> lock(m_queueMutex);
    m_mainThreadCalls.push_back(std::move(fn));
}

void Director::runMainThreadCalls()
{
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        if (m_mainThreadCalls.empty())
            return;
        // The swap empties the shared queue under the lock, and the calls run after it is
        // released. Running them under the lock would deadlock as soon as one of them queued
        // another, since std::mutex is not recursive.
        m_runningCalls.swap(m_mainThreadCalls);
    }
    // Calls queued by these calls wait for the next frame.
    for (auto& fn : m_runningCalls)
        fn();
    m_runningCalls.clear();
}

void Director::queueInput(const InputEvent& e)
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    m_input.push_back(e);
}

void Director::dispatchInput()
{
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        if (m_input.empty())
            return;
        // Same scheme as runMainThreadCalls: input queued by a handler lands in m_input and waits
        // for the next frame.
        m_dispatching.swap(m_input);
    }
    using K = InputEvent::Kind;
    for (const InputEvent& e : m_dispatching) {
        switch (e.kind) {
        case K::TouchBegan:
            m_touchDispatcher->touchBegan(e.id, convertToView(e.pixel), convertToGL(e.pixel));
            break;
        case K::TouchMoved:
            m_touchDispatcher->touchMoved(e.id, convertToView(e.pixel), convertToGL(e.pixel));
            break;
        case K::TouchEnded:
            m_touchDispatcher->touchEnded(e.id, convertToView(e.pixel), convertToGL(e.pixel));
            break;
        case K::TouchCancelled:
            m_touchDispatcher->touchCancelled(e.id, convertToView(e.pixel), convertToGL(e.pixel));
            break;
        case K::KeyBack:
            m_keypadDispatcher->dispatchKey(KeypadDispatcher::Key::Back);
            break;
        case K::KeyMenu:
            m_keypadDispatcher->dispatchKey(KeypadDispatcher::Key::Menu);
            break;
        case K::Accel:
            m_accelerometer->update(e.accel);
            break;
        }
    }
    m_dispatching.clear();
}

void Director::touchBegan(int id, Vec2 framePixel)
{
    // The raw pixel is queued; dispatchInput converts it, so the screen fit in force at dispatch
    // applies.
    queueInput({InputEvent::Kind::TouchBegan, id, framePixel, {}});
}

void Director::touchMoved(int id, Vec2 framePixel)
{
    queueInput({InputEvent::Kind::TouchMoved, id, framePixel, {}});
}

void Director::touchEnded(int id, Vec2 framePixel)
{
    queueInput({InputEvent::Kind::TouchEnded, id, framePixel, {}});
}

void Director::touchCancelled(int id, Vec2 framePixel)
{
    queueInput({InputEvent::Kind::TouchCancelled, id, framePixel, {}});
}

void Director::keyBack()
{
    queueInput({InputEvent::Kind::KeyBack, 0, {}, {}});
}

void Director::keyMenu()
{
    queueInput({InputEvent::Kind::KeyMenu, 0, {}, {}});
}

void Director::accelerate(const Acceleration& sample)
{
    queueInput({InputEvent::Kind::Accel, 0, {}, sample});
}

// --- Ending -------------------------------------------------------------------

void Director::end()
{
    // Only a flag, because the caller may be inside a scene's own call-back; tearing down here
    // would free objects still in use further up the call stack.
    m_purgePending = true;
}

void Director::purge()
{
    m_purgePending = false;
    // Touches are cancelled while the scenes are still up, before any of them is exited or
    // cleaned.
    m_touchDispatcher->cancelAllTouches();
    RefPtr<Scene> running = m_runningScene;
    if (running) {
        if (running->isRunning()) {
            running->onExitTransitionDidStart();
            running->onExit();
        }
        running->cleanup();
    }
    for (Scene* s : m_sceneStack)
        if (s != running.get() && !m_scenesToClear.contains(s))
            m_scenesToClear.pushBack(s);
    // A pending scene may be the top of the stack too; the contains test keeps it from being
    // listed twice.
    if (m_nextScene && m_nextScene != running && !m_scenesToClear.contains(m_nextScene.get()))
        m_scenesToClear.pushBack(m_nextScene.get());
    // The running scene was exited and cleaned up above, so it is passed as the one to skip.
    clearStackedScenes(running.get());
    m_runningScene = nullptr;
    m_nextScene = nullptr;
    m_sceneStack.clear();
    m_popPending = false;
    running = nullptr;
    m_ended = true;
    AutoreleasePool::current().drain();
}

void Director::reset()
{
    // Scenes go first, while the scheduler, action manager and dispatchers they may call on still
    // have their state.
    purge();
    m_ended = false;
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        m_mainThreadCalls.clear();
        m_input.clear();
    }
    m_runningCalls.clear();
    m_dispatching.clear();
    m_actionManager->removeAllActions();
    m_scheduler->unscheduleAll();
    m_scheduler->setTimeScale(1);
    // Must follow unscheduleAll, which would otherwise remove the fresh update and leave actions
    // standing still.
    attachActionManager();
    m_touchDispatcher->removeAllDelegates();
    m_touchDispatcher->setDispatchEvents(true);
    m_keypadDispatcher->removeAllDelegates();
    m_accelerometer->removeAllDelegates();
    m_renderer = nullptr;
    // From here on the values repeat the field initializers in the header; a default changed in
    // one place must be changed in the other.
    m_clearColor = Color4B(0, 0, 0, 255);
    m_animationInterval = 1.0 / 60;
    m_animating = true;
    m_paused = false;
    m_displayStats = false;
    m_totalFrames = 0;
    m_deltaTime = 0;
    m_statsTime = 0;
    m_statsFrames = 0;
    m_frameRate = 0;
    m_frameSize = Size(768, 1024);
    m_designSize = m_requestedDesignSize = Size(768, 1024);
    m_policy = ResolutionPolicy::ExactFit;
    m_hasDesignSize = false;
    m_contentScaleFactor = 1;
    updateViewPort();
    AutoreleasePool::current().drain();
}

// --- Screen fit ---------------------------------------------------------------

void Director::setFrameSize(float width, float height)
{
    // A zero side would give a scale of 0 once a design size is set, and convertToView divides by
    // the scales.
    if (width <= 0 || height <= 0) {
        log("Director::setFrameSize: refused %gx%g", width, height);
        return;
    }
    m_frameSize = Size(width, height);
    updateViewPort();
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy)
{
    if (width <= 0 || height <= 0) {
        log("Director::setDesignResolutionSize: refused %gx%g", width, height);
        return;
    }
    // Kept apart from m_designSize, whose height FixedWidth rewrites; each refit starts from the
    // requested size, so repeated frame changes do not add up.
    m_requestedDesignSize = Size(width, height);
    m_policy = policy;
    m_hasDesignSize = true;
    updateViewPort();
}

void Director::updateViewPort()
{
    if (!m_hasDesignSize) {
        // Without a design size a point is a frame pixel.
        m_designSize = m_frameSize;
        m_scaleX = m_scaleY = 1;
        m_viewPort = Rect(0, 0, m_frameSize.width, m_frameSize.height);
        return;
    }
    Size design = m_requestedDesignSize;
    float sx = m_frameSize.width / design.width;
    float sy = m_frameSize.height / design.height;
    // Take a 768x1024 frame and a 320x480 design: sx is 2.4 and sy about 2.13. ExactFit keeps
    // both, NoBorder uses 2.4 twice, ShowAll 2.13 twice. FixedWidth uses 2.4 and makes the height
    // ceil(426.67) = 427 points.
    switch (m_policy) {
    case ResolutionPolicy::ExactFit:
        break;
    case ResolutionPolicy::NoBorder:
        sx = sy = std::max(sx, sy);
        break;
    case ResolutionPolicy::ShowAll:
        sx = sy = std::min(sx, sy);
        break;
    case ResolutionPolicy::FixedWidth:
        sy = sx;
        design.height = std::ceil(m_frameSize.height / sx);
        break;
    }
    m_scaleX = sx;
    m_scaleY = sy;
    m_designSize = design;
    float vw = design.width * sx, vh = design.height * sy;
    // Centres the view port. The origin is negative where the design overflows: under NoBorder in
    // that example vh is 1152, so y is (1024 - 1152) / 2 = -64.
    m_viewPort = Rect((m_frameSize.width - vw) / 2, (m_frameSize.height - vh) / 2, vw, vh);
}

Size Director::getVisibleSize() const
{
    return m_designSize;
}

Vec2 Director::getVisibleOrigin() const
{
    return Vec2::Zero;
}

Rect Director::getFrameRectInPoints() const
{
    // Continuing that example, the frame is 320 x 426.67 points, and its origin is (0, (480 -
    // 426.67) / 2), about (0, 26.67).
    Size s(m_frameSize.width / m_scaleX, m_frameSize.height / m_scaleY);
    return Rect((m_designSize.width - s.width) / 2, (m_designSize.height - s.height) / 2, s.width, s.height);
}

AffineTransform Director::getViewTransform() const
{
    // x' = vx + x * sx ; y' = frameH - (vy + y * sy)
    AffineTransform t;
    t.a = m_scaleX;
    t.b = 0;
    t.c = 0;
    // The negative scale turns y over, and ty puts point y = 0 at the view port's lower edge.
    // convertToUI does the same sum for a single point, so the two must change together.
    t.d = -m_scaleY;
    t.tx = m_viewPort.origin.x;
    t.ty = m_frameSize.height - m_viewPort.origin.y;
    return t;
}

Vec2 Director::convertToView(Vec2 framePixel) const
{
    // The view port is centred, so its offset is the same from the top as from the bottom.
    return Vec2((framePixel.x - m_viewPort.origin.x) / m_scaleX, (framePixel.y - m_viewPort.origin.y) / m_scaleY);
}

Vec2 Director::convertToGL(Vec2 framePixel) const
{
    Vec2 v = convertToView(framePixel);
    // Undoes convertToUI. In the NoBorder example pixel (384, 512) becomes view point (160, 240),
    // then y = 480 - 240 = 240: the centre maps to the centre.
    return Vec2(v.x, m_designSize.height - v.y);
}

Vec2 Director::convertToUI(Vec2 point) const
{
    return Vec2(m_viewPort.origin.x + point.x * m_scaleX,
                m_frameSize.height - (m_viewPort.origin.y + point.y * m_scaleY));
}

void Director::setContentScaleFactor(float factor)
{
    if (factor <= 0) {
        log("Director::setContentScaleFactor: refused %g", factor);
        return;
    }
    // Affects getWinSizeInPixels, not the view port or the conversions, so no refit is needed.
    m_contentScaleFactor = factor;
}

} // namespace eng
