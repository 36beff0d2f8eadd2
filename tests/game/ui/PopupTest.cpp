// The popup: modal while it is up, its answer to the delegate, and its exit.
#include "game/app/CMOXTextProvider.h"
#include "game/ui/CMOXPopup.h"
#include "tests/game/ui/UiFixture.h"

using uitest::Recorder;
using Popups = uitest::Widgets;

namespace {

// Taps the popup's buttons and counts where the answers arrive: at the delegate, at a recorder
// behind the popup, or at a parent that takes restart and quit itself. The tests that tap let the
// popup run for half a second before they read the buttons' positions, because a tap is aimed at a
// fixed point of the screen.
struct Answers : CMOXPopupDelegate {
    int ok = 0, cancel = 0;
    void PopupOkCallBack(CMOXPopup*) override { ++ok; }
    void PopupCancelCallBack(CMOXPopup*) override { ++cancel; }
};

eng::Vec2 centreOf(const eng::Node* node)
{
    return eng::test::Harness::worldCenter(node);
}

} // namespace

TEST_F(Popups, NothingBehindAPopupTakesATouchUntilItIsAnswered)
{
    // A button and a plain touch layer behind the popup, at the popup's buttons' place too.
    CMOXButton* behind = CMOXButton::createScalable("close.png", recorder, menu_selector(Recorder::Pressed));
    behind->setPosition({100, 100});
    scene->addChild(behind);
    CMOXPopup* popup = CMOXPopup::createPopupWithType(PopupTypeYesNo);
    ASSERT_NE(popup, nullptr);
    Answers answers;
    popup->setDelegate(&answers);
    popup->SetTitle("Quit");
    popup->SetDescription(CMOXTextProvider::getLocalizedString(115));
    scene->addChild(popup, 10);
    h->stepSeconds(0.5f);
    const eng::Vec2 yes = centreOf(popup->getYesButton()->getMenuItem());
    const eng::Vec2 no = centreOf(popup->getNoButton()->getMenuItem());
    // Moved only now, because the place of YES is known only after the popup has been laid out.
    // The last tap of the test uses the same point.
    behind->setPosition(yes); // right under YES as well

    h->tap({100, 100});
    h->tap({700, 1000});
    EXPECT_TRUE(recorder->calls.empty());
    EXPECT_FALSE(popup->getOkButton()->isVisible());
    EXPECT_EQ(popup->getTitleShadow()->getString(), "Quit");

    // The answer takes the popup off its parent, which may hold the last reference, and the test
    // still reads it afterwards.
    eng::RefPtr<CMOXPopup> keep(popup);
    h->tap(no);
    EXPECT_EQ(answers.cancel, 1);
    EXPECT_EQ(answers.ok, 0);
    EXPECT_TRUE(recorder->calls.empty()); // the button behind YES never saw it
    h->step();
    EXPECT_EQ(popup->getParent(), nullptr); // gone the frame after
    h->tap(yes);
    EXPECT_EQ(answers.ok, 0);
    // The tap that now reaches this button is on the point where YES stood, and the delegate hears
    // nothing of it.
    EXPECT_EQ(recorder->count("pressed"), 1u); // the screen is usable again
}

TEST_F(Popups, ButtonsFollowTheTypeAndTheScreen)
{
    // The screen can override the type: a yes/no popup on kScreenOkOnly shows OK alone.
    // kScreenPlayEndless leaves the buttons as they are but changes the OK text from string 200 to
    // 93.
    struct Case {
        EPopupType type;
        int screen;
        bool ok, yesNo;
        int okText;
    } const cases[] = {
        {PopupTypeOk, 0, true, false, 200},
        {PopupTypeYesNo, 0, false, true, 200},
        {PopupTypeYesNo, CMOXPopup::kScreenOkOnly, true, false, 200},
        {PopupTypeOk, CMOXPopup::kScreenPlayEndless, true, false, 93},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        CMOXPopup* popup = CMOXPopup::createPopupWithType(c.type);
        ASSERT_NE(popup, nullptr);
        popup->setPopupScreen(c.screen);
        // OK must be both visible and enabled to count as offered; one of the two being off is
        // enough for a case that expects no OK.
        EXPECT_EQ(popup->getOkButton()->isVisible() && popup->getOkButton()->getEnabled(), c.ok);
        EXPECT_EQ(popup->getYesButton()->isVisible(), c.yesNo);
        EXPECT_EQ(popup->getNoButton()->getEnabled(), c.yesNo);
        auto* okLabel = dynamic_cast<eng::Label*>(popup->getOkButton()->getButtonText()->getLabel());
        EXPECT_EQ(okLabel->getString(), CMOXTextProvider::getLocalizedString(c.okText));
    }
}

TEST_F(Popups, OkAndCloseAnswerOnceAndTheButtonsThenStop)
{
    CMOXPopup* popup = CMOXPopup::createPopup();
    Answers answers;
    popup->setDelegate(&answers);
    scene->addChild(popup);
    h->stepSeconds(0.5f);
    const eng::Vec2 ok = centreOf(popup->getOkButton()->getMenuItem());
    const eng::Vec2 close = centreOf(popup->getCloseButton()->getMenuItem());
    // Two fingers hold OK and close at once. OK is lifted first and answers; if the buttons stayed
    // live after that, lifting the second finger would add a cancel.
    h->touchDown(ok);
    h->touchDown(close, 1);
    h->step();
    h->touchUp(ok);
    h->step();
    h->touchUp(close, 1);
    h->step(2);
    EXPECT_EQ(answers.ok, 1);
    EXPECT_EQ(answers.cancel, 0);
}

namespace {

// A stand-in for the pause screen: the popup's parent with its own restart and quit.
struct PauseScreen : eng::Layer, CMOXPopupPauseActions {
    int replays = 0, quits = 0;
    void ReplayCallback(eng::Ref*) override { ++replays; }
    void QuitCallback(eng::Ref*) override { ++quits; }
};

} // namespace

TEST_F(Popups, YesOnThePauseScreensQuestionsGoesToThePauseScreen)
{
    // Restart and quit go to the parent and leave the delegate at 0, although it is set in all
    // three cases. Screen 3 has no such action, so its YES reaches the delegate.
    struct Case {
        int screen;
        int replays, quits, ok;
    } const cases[] = {{CMOXPopup::kScreenRestart, 1, 0, 0}, {CMOXPopup::kScreenQuit, 0, 1, 0}, {3, 0, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        // A new parent for each case starts its counters at 0.
        auto* pause = eng::createAutoreleased<PauseScreen>();
        pause->init();
        scene->addChild(pause);
        CMOXPopup* popup = CMOXPopup::createPopupWithType(PopupTypeYesNo);
        Answers answers;
        popup->setDelegate(&answers);
        popup->setPopupScreen(c.screen);
        pause->addChild(popup);
        h->stepSeconds(0.5f);
        h->tap(centreOf(popup->getYesButton()->getMenuItem()));
        h->step();
        EXPECT_EQ(pause->replays, c.replays);
        EXPECT_EQ(pause->quits, c.quits);
        EXPECT_EQ(answers.ok, c.ok);
        // The popup was given the address of answers, which ends with this pass, so the screen and
        // whatever is still on it leave the scene first.
        pause->removeFromParentAndCleanup(true);
    }
}
