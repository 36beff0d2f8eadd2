/*
 * Runs a single banner that announces layers one at a time. The Animate calls all end in
 * AnimatePanelWithContentLayer, which stores the layer and calls serve; serve puts the panel in
 * the running scene and starts one slide sequence, and finished calls serve again for whatever is
 * still in m_queue. IsAnimationInProgress is the gate that keeps a second sequence from starting.
 * With no scene, or when the panel leaves one mid-show with entries waiting, a timer on the
 * director's scheduler calls serve later.
 */
#include "game/ui/CMOXNotificationPanel.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Label.h"
#include "game/app/CMOXGameUtils.h"
#include "game/run/CMOXGameScene.h"
#include "game/ui/CMOXButton.h"

#include <algorithm>

namespace {

eng::RefPtr<CMOXNotificationPanel>& shared()
{
    static eng::RefPtr<CMOXNotificationPanel> panel;
    return panel;
}

} // namespace

CMOXNotificationPanel* CMOXNotificationPanel::sharedPanel()
{
    if (!shared()) {
        auto* panel = eng::createAutoreleased<CMOXNotificationPanel>();
        if (!panel || !panel->init())
            return nullptr;
        // Stored only after init succeeds, so a failed attempt returns null and the next call
        // tries again. The reference held here keeps the panel alive between scenes.
        shared() = panel;
    }
    return shared().get();
}

void CMOXNotificationPanel::purgeSharedPanel()
{
    if (CMOXNotificationPanel* panel = shared().get()) {
        eng::Director::getInstance()->getScheduler()->unscheduleAllForTarget(panel);
        panel->stopAllActions();
        if (panel->getParent())
            panel->removeFromParentAndCleanup(true);
    }
    shared() = nullptr;
}

CMOXNotificationPanel::~CMOXNotificationPanel()
{
    eng::Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
}

bool CMOXNotificationPanel::init()
{
    if (!initWithColor(eng::Color4B(0, 0, 0, 0), 0, 0))
        return false;
    PanelSparite = CMOXButton::spriteForPicture(kBannerPicture);
    if (PanelSparite) {
        const eng::Size size = PanelSparite->getContentSize();
        changeWidthAndHeight(size.width, size.height);
        PanelSparite->setPosition({size.width / 2, size.height / 2});
        addChild(PanelSparite.get(), 0);
    }
    ignoreAnchorPointForPosition(false);
    // The anchor is the middle of the bottom edge; serve relies on this to park the panel just
    // above the screen.
    setAnchorPoint({0.5f, 0});
    return true;
}

// Lays out picture and text as fractions of the panel's size. On a 500 by 100 panel a picture gets
// a slot 70 high and the text starts at 120 with width 350; without a picture it starts at 30 with
// width 440. Pictures are shrunk to the slot, never enlarged.
eng::Layer* CMOXNotificationPanel::contentFor(eng::Sprite* sprite, const std::string& text)
{
    const eng::Size size = getContentSize();
    eng::Layer* layer = eng::Layer::create();
    layer->setContentSize(size);
    float textLeft = 0.06f * size.width;
    if (sprite) {
        if (sprite->getParent())
            sprite->removeFromParentAndCleanup(false);
        const float side = 0.7f * size.height;
        const eng::Size picture = sprite->getContentSize();
        if (picture.height > side && picture.height > 0)
            sprite->setScale(side / picture.height);
        sprite->setPosition({0.06f * size.width + side / 2, size.height / 2});
        layer->addChild(sprite);
        textLeft += side + 0.04f * size.width;
    }
    if (!text.empty()) {
        const float width = std::max(10.0f, 0.94f * size.width - textLeft);
        eng::Label* label = eng::Label::create(text, "Common/Mungo.ttf", 30, {width, 0}, eng::TextHAlign::Left);
        if (label) {
            label->setColor(eng::Color3B(80, 45, 20));
            label->setAnchorPoint({0, 0.5f});
            label->setPosition({textLeft, size.height / 2});
            layer->addChild(label);
        }
    }
    return layer;
}

void CMOXNotificationPanel::AnimatePanelWithContentLayer(eng::Layer* layer, float delay)
{
    if (!layer)
        return;
    // A layer already waiting or on screen is not stored twice, since a node can have just one
    // parent; its new delay is dropped.
    const bool queued = std::any_of(m_queue.begin(), m_queue.end(), [&](const Queued& q) { return q.layer == layer; });
    if (!queued && layer != m_shown.get())
        m_queue.push_back({layer, delay});
    serve();
}

void CMOXNotificationPanel::AnimatePanelWithSpriteAndDescriptionString(eng::Sprite* sprite, const std::string& text,
                                                                       float delay)
{
    if (!sprite && text.empty())
        return;
    AnimatePanelWithContentLayer(contentFor(sprite, text), delay);
}

void CMOXNotificationPanel::AnimatePanelWithStringAfterDelay(const std::string& text, float delay)
{
    AnimatePanelWithSpriteAndDescriptionString(nullptr, text, delay);
}

void CMOXNotificationPanel::waitForScene()
{
    // One pending timer is enough: it fires once, and serve starts another wait if there is still
    // no scene.
    if (m_waitingForScene)
        return;
    m_waitingForScene = true;
    // On the director's clock, not a scene's: the panel is in none. Leaving
    // a scene paused the panel's timers; this one must run.
    eng::Scheduler* scheduler = eng::Director::getInstance()->getScheduler();
    scheduler->schedule(schedule_selector(CMOXNotificationPanel::retry), this, kRetrySeconds, 0, 0, false);
    scheduler->resumeTarget(this);
}

void CMOXNotificationPanel::retry(float)
{
    m_waitingForScene = false;
    serve();
}

void CMOXNotificationPanel::serve()
{
    if (IsAnimationInProgress || m_queue.empty())
        return;
    eng::Director* d = eng::Director::getInstance();
    eng::Scene* scene = d->getRunningScene();
    if (!scene) {
        waitForScene();
        return;
    }
    // Done while IsAnimationInProgress is still false, so an onExit caused by leaving the old
    // scene returns early.
    if (getParent() != scene) {
        if (getParent())
            removeFromParentAndCleanup(false);
        scene->addChild(this, kZOrder);
    }
    Queued next = m_queue.back();
    m_queue.pop_back();
    IsAnimationInProgress = true;
    IsContentDisplayed = true;
    m_shown = next.layer;
    addChild(m_shown.get(), 10);

    // Starts just above the top edge, centred on the visible area.
    const eng::Vec2 origin = d->getVisibleOrigin();
    const eng::Size visible = d->getVisibleSize();
    const bool inRun = dynamic_cast<CMOXGameScene*>(scene) != nullptr;
    const float f = CMOXGameUtils::getImageScaleFactorX();
    setScale(inRun || f <= 0 ? 1.0f : f);
    const float height = getContentSize().height * getScaleY();
    setPosition({origin.x + visible.width / 2, origin.y + visible.height});
    // Delays outside 0 to 20 count as 0, so 25 starts at once. The slide uses the scaled height: a
    // panel 100 high at scale 0.5 moves 50 down, stays, and moves 50 back.
    const float delay = next.delay >= 0 && next.delay <= 20 ? next.delay : 0;
    runAction(eng::Sequence::create(eng::DelayTime::create(delay), eng::MoveBy::create(kSlideSeconds, {0, -height}),
                                    eng::DelayTime::create(kShowSeconds),
                                    eng::MoveBy::create(kSlideSeconds, {0, height}),
                                    eng::CallFunc::create([this] { finished(); })));
}

void CMOXNotificationPanel::onExit()
{
    // The base goes first because leaving pauses the panel's timers, and waitForScene below must
    // resume them afterwards. Stopping the actions also means finished won't run, so its reset of
    // flags and content is repeated here.
    LayerColor::onExit();
    if (!IsAnimationInProgress)
        return;
    stopAllActions();
    IsAnimationInProgress = false;
    IsContentDisplayed = false;
    if (m_shown) {
        m_shown->removeFromParentAndCleanup(true);
        m_shown = nullptr;
    }
    if (!m_queue.empty())
        waitForScene();
}

void CMOXNotificationPanel::cleanup()
{
    LayerColor::cleanup();
    // Cleaning up stopped the wait for the next scene too.
    m_waitingForScene = false;
    // Starts the wait again if announcements remain; with the flag still set, waitForScene would
    // return at once.
    if (!m_queue.empty() && !IsAnimationInProgress)
        waitForScene();
}

void CMOXNotificationPanel::finished()
{
    IsAnimationInProgress = false;
    IsContentDisplayed = false;
    if (m_shown) {
        m_shown->removeFromParentAndCleanup(true);
        m_shown = nullptr;
    }
    serve();
}
