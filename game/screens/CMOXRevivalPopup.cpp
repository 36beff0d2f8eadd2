/*
 * Slides a panel with three revival gifts in from the right edge, waits for a choice and slides it
 * out again. A press goes through choose(), which tells the delegate the kind and then starts the
 * way out. If the wait runs out, the panel leaves by itself and TimeOut() reports that instead.
 * m_answered is shared by both paths, so the delegate hears at most one answer per popup.
 */
#include "game/screens/CMOXRevivalPopup.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "game/progression/CMOXDailyChallengeHandler.h"

#include <algorithm>
#include <string>

namespace {

// One line of the panel. The height is a share of the panel's own height, measured from its
// bottom: 0.84 of a panel 500 high puts the row at 420.
struct Row {
    const char* picture;
    float height; // of the panel
    ERevivalTypes kind;
    eng::SEL_MenuHandler action;
};

const Row kRows[3] = {
    {"atomic_blast.png", 0.84f, RevivalAtomicBlast, menu_selector(CMOXRevivalPopup::AtomicBlastCallback)},
    {"revival.png", 0.51f, RevivalExtraLife, menu_selector(CMOXRevivalPopup::PlayerRevivalCallback)},
    {"small_blast.png", 0.18f, RevivalSmallBlast, menu_selector(CMOXRevivalPopup::SmallBlastCallback)},
};

} // namespace

CMOXRevivalPopup* CMOXRevivalPopup::create()
{
    return eng::createAutoreleased<CMOXRevivalPopup>();
}

// The gifts are the daily challenge's: it keeps them, and lets one be used a run.
int CMOXRevivalPopup::RevivalsAvailable(ERevivalTypes kind)
{
    return CMOXDailyChallengeHandler::SharedHandler()->GetNumberOfRevivalsAvailableForType(kind);
}

// Takes one gift of the kind off the handler's stock. choose() does not call this; it only reports
// the kind to the delegate.
void CMOXRevivalPopup::RevivalConsumed(ERevivalTypes kind)
{
    CMOXDailyChallengeHandler::SharedHandler()->PlayerConsumedRevivalOfType(kind);
}

bool CMOXRevivalPopup::init()
{
    if (!eng::Layer::init())
        return false;
    const eng::Size win = eng::Director::getInstance()->getWinSize();

    eng::Sprite* box = CMOXButton::spriteForPicture("buttons_box.png");
    if (!box) {
        eng::log("revival: the panel's picture is not loaded; no revival is offered");
        return false;
    }
    const eng::Size panel = box->getContentSize();
    contentLayer = eng::LayerColor::create(eng::Color4B(0, 0, 0, 0), panel.width, panel.height);
    if (!contentLayer)
        return false;
    box->setPosition({panel.width / 2, panel.height / 2});
    contentLayer->addChild(box, 0);
    // The panel starts with its left edge on the window's right edge, just out of sight, and is
    // centred in height: a window of 640 and a panel of 400 give y 120.
    contentLayer->setPosition({win.width, win.height / 2 - panel.height / 2});
    addChild(contentLayer.get());

    for (int i = 0; i < 3; ++i) {
        const Row& row = kRows[i];
        const int held = RevivalsAvailable(row.kind);
        const float y = row.height * panel.height;
        // The button and its count badge share one action, so a press on the number chooses the
        // gift as well.
        CMOXButton* button = CMOXButton::create(row.picture, this, row.action);
        CMOXButton* badge = CMOXButton::create("red-b.png", this, row.action);
        // One missing picture gives up the whole popup. That way each entry of m_buttons and
        // m_badges is filled once init() succeeds, and DisableAllButtons() needs no null checks.
        if (!button || !badge) {
            eng::log("revival: the picture of row %d is not loaded; no revival is offered", i + 1);
            return false;
        }
        badge->setText(std::to_string(held), CMOXButton::kFont, 24);
        button->setPosition({panel.width / 2, y});
        badge->setPosition({0, y});
        // A kind the player holds none of cannot be chosen.
        button->setEnabled(held > 0);
        badge->setEnabled(held > 0);
        if (held == 0)
            for (CMOXButton* b : {button, badge}) {
                // The grey is set on the button, so cascading has to be on for both the button and
                // its menu item to carry it down to the picture.
                b->setCascadeColorEnabled(true);
                b->getMenuItem()->setCascadeColorEnabled(true);
                b->setColor(eng::Color3B(120, 120, 120));
            }
        contentLayer->addChild(button, 1);
        contentLayer->addChild(badge, 2);
        m_buttons[i] = button;
        m_badges[i] = badge;
    }
    AnimateContentLayerIn();
    return true;
}

// Moves the panel in until its right edge meets the window's: with a window of 1136 and a panel of
// 200, x ends at 936. The wait and the timeout belong to the same sequence.
void CMOXRevivalPopup::AnimateContentLayerIn()
{
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    const eng::Vec2 in(win.width - contentLayer->getContentSize().width, contentLayer->getPositionY());
    eng::Action* slide =
        eng::Sequence::create(eng::MoveTo::create(kSlideSeconds, in), eng::DelayTime::create(kWaitSeconds),
                              eng::CallFunc::create([this] { AnimateContentLayerOutWithTimeOut(); }));
    // The tag covers the entire sequence, so StopAnimation() cancels the slide, the wait and the
    // pending timeout in one go.
    slide->setTag(kSlideActionTag);
    contentLayer->runAction(slide);
}

void CMOXRevivalPopup::AnimateContentLayerOutWithTimeOut()
{
    // From here on the offer is over: the buttons are off before the panel moves, so it cannot be
    // chosen from while it slides out.
    DisableAllButtons();
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    contentLayer->runAction(
        eng::Sequence::create(eng::MoveTo::create(kSlideSeconds, {win.width, contentLayer->getPositionY()}),
                              eng::CallFunc::create([this] { TimeOut(); })));
}

void CMOXRevivalPopup::TimeOut()
{
    // The delegate may let go of the popup: keep it until the call is done.
    eng::RefPtr<CMOXRevivalPopup> keep(this);
    // The popup is off its parent before the delegate is told, so the delegate can go on without
    // it in the way.
    AnimationEnded();
    if (Delegate && !m_answered) {
        m_answered = true;
        Delegate->RevivalPopupTimedout();
    }
}

void CMOXRevivalPopup::PlayerRevivalCallback(eng::Ref*)
{
    choose(RevivalExtraLife);
}

void CMOXRevivalPopup::AtomicBlastCallback(eng::Ref*)
{
    choose(RevivalAtomicBlast);
}

void CMOXRevivalPopup::SmallBlastCallback(eng::Ref*)
{
    choose(RevivalSmallBlast);
}

void CMOXRevivalPopup::choose(ERevivalTypes kind)
{
    // One answer per popup: a second finger in the same frame changes nothing.
    if (m_answered)
        return;
    // Set before the delegate is called, so that a call back into the popup from there cannot
    // count as another answer.
    m_answered = true;
    eng::RefPtr<CMOXRevivalPopup> keep(this);
    if (Delegate)
        Delegate->SelectedRevivalType(kind);
    ButtonAction();
}

void CMOXRevivalPopup::ButtonAction()
{
    // The order matters: the running sequence is cancelled first, otherwise its wait could still
    // end in the timeout slide while the panel is already leaving. A panel caught halfway in moves
    // out from where it is.
    StopAnimation();
    AnimateContentLayerOut();
}

void CMOXRevivalPopup::StopAnimation()
{
    contentLayer->stopActionByTag(kSlideActionTag);
}

void CMOXRevivalPopup::AnimateContentLayerOut()
{
    DisableAllButtons();
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    // Ends in AnimationEnded() and not in TimeOut(), because the delegate already has its answer
    // on this path.
    contentLayer->runAction(
        eng::Sequence::create(eng::MoveTo::create(kSlideSeconds, {win.width, contentLayer->getPositionY()}),
                              eng::CallFunc::create([this] { AnimationEnded(); })));
}

void CMOXRevivalPopup::DisableAllButtons()
{
    for (auto& b : m_buttons)
        b->setEnabled(false);
    for (auto& b : m_badges)
        b->setEnabled(false);
}

void CMOXRevivalPopup::AnimationEnded()
{
    // This may release the last reference to the popup, so nothing of it is used after this line;
    // TimeOut(), which goes on afterwards, holds its own.
    removeFromParentAndCleanup(true);
}
