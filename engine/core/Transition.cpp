#include "engine/core/Transition.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/TouchDispatcher.h"

#include <algorithm>

namespace eng {

TransitionScene::~TransitionScene() = default;

bool TransitionScene::initWithDuration(float duration, Scene* scene)
{
    if (!scene) {
        log("TransitionScene: no scene to show");
        return false;
    }
    if (!Scene::init())
        return false;
    Director* d = Director::getInstance();
    m_duration = std::max(0.0f, duration);
    m_inScene = scene;
    m_outScene = d->getRunningScene();
    if (!m_outScene)
        m_outScene = Scene::create();
    if (m_inScene == m_outScene) {
        log("TransitionScene: the new scene is the running one");
        return false;
    }
    return true;
}

void TransitionScene::onEnter()
{
    Scene::onEnter();
    Director* d = Director::getInstance();
    // Taken now: it says whether this transition replaced the old scene or was pushed over it.
    m_cleanupOutScene = d->isSendCleanupToScene();
    // A change that replaces one still under way takes over from it, so that
    // changes made faster than they finish never pile up scenes.
    auto* earlier = dynamic_cast<TransitionScene*>(m_outScene.get());
    if (earlier && m_cleanupOutScene && earlier->m_inScene != m_inScene)
        m_outScene = earlier->handOver();
    d->getTouchDispatcher()->setDispatchEvents(false);
    m_outScene->onExitTransitionDidStart();
    m_inScene->onEnter();
    m_elapsed = 0;
    progress(0);
    scheduleUpdate();
}

void TransitionScene::update(float dt)
{
    if (m_finished)
        return;
    m_elapsed += dt;
    float t = m_duration > 0 ? std::min(1.0f, m_elapsed / m_duration) : 1.0f;
    progress(t);
    if (t >= 1.0f)
        finish();
}

void TransitionScene::hideOutShowIn()
{
    m_inScene->setVisible(true);
    m_outScene->setVisible(false);
}

void TransitionScene::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    unscheduleUpdate();
    for (Scene* s : {m_inScene.get(), m_outScene.get()}) {
        s->setPosition(0, 0);
        s->setScale(1);
        s->setRotation(0);
    }
    hideOutShowIn();
    Director::getInstance()->replaceScene(m_inScene);
}

RefPtr<Scene> TransitionScene::handOver()
{
    // This change stops where it is: its old scene leaves now, and its new
    // scene, already on stage, is the one the later change carries away.
    m_finished = true;
    unscheduleUpdate();
    RefPtr<Scene> in = m_inScene;
    in->setPosition(0, 0);
    in->setScale(1);
    in->setRotation(0);
    in->setVisible(true);
    if (m_outScene->isRunning())
        m_outScene->onExit();
    m_outScene->setVisible(true);
    if (m_cleanupOutScene)
        m_outScene->cleanup();
    m_outScene = nullptr;
    m_inScene = nullptr;
    // The transition itself, without what its own exit would do to the two scenes.
    if (isRunning()) {
        Scene::onExitTransitionDidStart();
        Scene::onExit();
    }
    Scene::cleanup();
    return in;
}

void TransitionScene::onExitTransitionDidStart()
{
    Scene::onExitTransitionDidStart();
    unscheduleUpdate();
}

void TransitionScene::onExit()
{
    Scene::onExit();
    Director::getInstance()->getTouchDispatcher()->setDispatchEvents(true);
    if (!m_inScene || !m_outScene)
        return; // handed over: the scenes are another transition's now
    if (m_outScene->isRunning())
        m_outScene->onExit();
    // A scene pushed under is seen again when the one above is popped.
    m_outScene->setVisible(true);
    if (m_finished) {
        m_inScene->onEnterTransitionDidFinish();
    } else if (m_inScene->isRunning()) {
        // Cut short by another scene change: the new scene never arrived.
        m_inScene->onExitTransitionDidStart();
        m_inScene->onExit();
    }
}

void TransitionScene::cleanup()
{
    Scene::cleanup();
    if (!m_inScene || !m_outScene)
        return;
    if (m_cleanupOutScene)
        m_outScene->cleanup();
    if (!m_finished)
        m_inScene->cleanup();
}

void TransitionScene::draw(Renderer& renderer, const AffineTransform& nodeToWorld)
{
    if (!m_inScene || !m_outScene)
        return;
    Scene* first = m_inSceneOnTop ? m_outScene.get() : m_inScene.get();
    Scene* second = m_inSceneOnTop ? m_inScene.get() : m_outScene.get();
    first->visit(renderer, nodeToWorld, true);
    second->visit(renderer, nodeToWorld, true);
}

// --- TransitionFade -------------------------------------------------------------

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color)
{
    return createAutoreleased<TransitionFade>(duration, scene, color);
}

bool TransitionFade::init(float duration, Scene* scene, const Color3B& color)
{
    if (!initWithDuration(duration, scene))
        return false;
    m_curtain = LayerColor::create(Color4B(color, 0));
    if (!m_curtain)
        return false;
    addChild(m_curtain, 2);
    return true;
}

void TransitionFade::onEnter()
{
    m_inScene->setVisible(false);
    TransitionScene::onEnter();
}

void TransitionFade::progress(float t)
{
    // Up to full colour over the first half, back down over the second.
    float level = t < 0.5f ? t * 2 : (1 - t) * 2;
    if (t >= 0.5f && !m_inScene->isVisible())
        hideOutShowIn();
    m_curtain->setOpacity(static_cast<std::uint8_t>(std::clamp(level, 0.0f, 1.0f) * 255 + 0.5f));
}

} // namespace eng
