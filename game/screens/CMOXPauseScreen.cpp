/*
 * Builds the dark layer shown over a paused run, with a title and four buttons, and carries out
 * what they ask for. Restart and quit go through askFirst(), and the run is touched only when
 * ReplayCallback() or QuitCallback() arrives as the YES. Resume, restart and quit take the screen
 * off its parent through leave() before they call the HUD or the game manager. Settings leaves the
 * pause screen in place and pushes its scene on top.
 */
#include "game/screens/CMOXPauseScreen.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "game/app/CMOXGameUtils.h"
#include "game/app/CMOXTextProvider.h"
#include "game/progression/CMOXGameManager.h"
#include "game/screens/CMOXGameHudLayer.h"

namespace {
constexpr const char* kFont = "Common/Mungo.ttf";
}

CMOXPauseScreen* CMOXPauseScreen::create()
{
    return eng::createAutoreleased<CMOXPauseScreen>();
}

// Returns null after a log line when the picture is missing, so init() still builds the remaining
// buttons and the matching member stays empty. The text number is looked up in the localised
// texts, and y is the button's height in the window.
CMOXButton* CMOXPauseScreen::addButton(const char* picture, int text, eng::SEL_MenuHandler action, float y)
{
    CMOXButton* button = CMOXButton::createScalable(picture, this, action);
    if (!button) {
        eng::log("pause screen: no button picture \"%s\"", picture);
        return nullptr;
    }
    auto* director = eng::Director::getInstance();
    // Text sizes are divided by the fixed-width scale, which is 0 for the
    // densities it has no figure for: those take the text at its own size.
    float s = CMOXGameUtils::getFixedWidthImageScaleFactorX();
    if (s <= 0)
        s = 1;
    // A scale of 2 gives text size 18, and a scale of 0 was turned into 1 above, which gives 36.
    button->setText(CMOXTextProvider::getLocalizedString(text), kFont, 36 / s);
    // The screen itself claims and swallows each touch at -200, so the buttons need their own
    // priority of -300 to be reached at all.
    button->setTouchPriority(kButtonTouchPriority);
    button->setPosition(director->getVisibleOrigin().x + 0.5f * director->getVisibleSize().width, y);
    addChild(button);
    return button;
}

bool CMOXPauseScreen::init()
{
    auto* director = eng::Director::getInstance();
    const eng::Size win = director->getWinSize();
    if (!eng::LayerColor::initWithColor(eng::Color4B(0, 0, 0, 200), win.width, win.height))
        return false;
    const float H = win.height;
    const float ox = director->getVisibleOrigin().x, vw = director->getVisibleSize().width;
    const float titleY = 0.9f * H;
    const char* title = CMOXTextProvider::getLocalizedString(110);
    Title = eng::Label::create(title, kFont, 52);
    // The same text is made twice: a black label at the middle and a white one 0.5% of the visible
    // width further right, added later and so drawn over it.
    TitleShadow = eng::Label::create(title, kFont, 52);
    if (Title) {
        Title->setColor(eng::Color3B(0, 0, 0));
        Title->setPosition(ox + 0.5f * vw, titleY);
        addChild(Title);
    }
    if (TitleShadow) {
        TitleShadow->setColor(eng::Color3B(255, 255, 255));
        TitleShadow->setPosition(ox + 0.505f * vw, titleY);
        addChild(TitleShadow);
    }
    // The buttons step down from the title by 0.15 of the window height each. With a height of
    // 1000 the title is at 900 and the buttons are at 750, 600, 450 and 300.
    resumeButton =
        addButton("btn_mission01.png", 111, menu_selector(CMOXPauseScreen::ResumeCallback), titleY - 0.15f * H);
    restartButton =
        addButton("btn_me01.png", 112, menu_selector(CMOXPauseScreen::ShowReplayAlertPopup), titleY - 0.3f * H);
    settingsButton =
        addButton("btn_select01.png", 113, menu_selector(CMOXPauseScreen::SettingsCallback), titleY - 0.45f * H);
    quitButton = addButton("btn_characterinventory01.png", 114, menu_selector(CMOXPauseScreen::ShowAlertPopup),
                           titleY - 0.6f * H);
    // The four buttons share one touch area, 1.3 times the resume picture: a 200 by 100 picture
    // gives 260 by 130. Without a resume button the others keep the areas they were created with.
    if (resumeButton) {
        eng::Size area = resumeButton->getMenuItem()->getContentSize();
        area = eng::Size(area.width * 1.3f, area.height * 1.3f);
        for (CMOXButton* b : {resumeButton.get(), restartButton.get(), settingsButton.get(), quitButton.get()})
            if (b)
                b->setTouchArea(area);
    }
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    setKeypadEnabled(true);
    return true;
}

bool CMOXPauseScreen::ccTouchBegan(eng::Touch*, eng::Event*)
{
    // Every touch that reaches the screen stops here: the run underneath is paused.
    return true;
}

void CMOXPauseScreen::keyBackClicked()
{
    ResumeCallback(nullptr);
}

// Touch and keys are switched off before the removal, so a screen kept alive by a caller's
// reference no longer reacts. Removal may drop the last other reference, which is why callers hold
// one of their own.
void CMOXPauseScreen::leave()
{
    setVisible(false);
    setTouchEnabled(false);
    setKeypadEnabled(false);
    removeFromParent();
}

void CMOXPauseScreen::ResumeCallback(eng::Ref*)
{
    eng::RefPtr<CMOXPauseScreen> keep(this);
    // The HUD is looked up before leave(), because afterwards the screen has no parent to ask.
    auto* hud = dynamic_cast<CMOXGameHudLayer*>(getParent());
    if (!getParent())
        return; // already left
    leave();
    if (!hud)
        return;
    // Any countdown still going is stopped before a new one begins, so that two never run
    // together.
    hud->StopGameStartCountDown();
    hud->BeginGameStartCountDown();
    hud->ResumeGamePlay();
}

// Replaces a question that is still open, so the screen holds one at a time. If the popup cannot
// be made, Popup stays empty and the run remains paused.
void CMOXPauseScreen::askFirst(int popupScreen, int title, int description)
{
    if (Popup) {
        Popup->removeFromParent();
        Popup = nullptr;
    }
    CMOXPopup* popup = CMOXPopup::createPopupWithType(PopupTypeYesNo);
    if (!popup) {
        eng::log("pause screen: the question could not be shown");
        return;
    }
    popup->setDelegate(this);
    popup->setPosition(0, 0);
    popup->setPopupScreen(popupScreen);
    popup->SetTitle(CMOXTextProvider::getLocalizedString(title));
    popup->SetDescription(CMOXTextProvider::getLocalizedString(description));
    addChild(popup);
    Popup = popup;
}

void CMOXPauseScreen::ShowReplayAlertPopup(eng::Ref*)
{
    askFirst(CMOXPopup::kScreenRestart, 112, 116);
}

void CMOXPauseScreen::ShowAlertPopup(eng::Ref*)
{
    askFirst(CMOXPopup::kScreenQuit, 114, 115);
}

// Nothing to do here: YES acts through ReplayCallback() or QuitCallback().
void CMOXPauseScreen::PopupOkCallBack(CMOXPopup*) {}

void CMOXPauseScreen::PopupCancelCallBack(CMOXPopup*)
{
    Popup = nullptr;
}

void CMOXPauseScreen::ReplayCallback(eng::Ref*)
{
    eng::RefPtr<CMOXPauseScreen> keep(this);
    Popup = nullptr;
    leave();
    CMOXGameManager::sharedGameManager()->RestartLevel();
}

void CMOXPauseScreen::QuitCallback(eng::Ref*)
{
    eng::RefPtr<CMOXPauseScreen> keep(this);
    Popup = nullptr;
    CMOXGameUtils::SetUpResoltionPolicy(1);
    leave();
    CMOXGameManager::sharedGameManager()->QuitGame();
}

void CMOXPauseScreen::SettingsCallback(eng::Ref*)
{
    CMOXGameUtils::SetUpResoltionPolicy(1);
    // The fit is switched before the push so that it is in force when the settings open, and is
    // put back only when the push fails.
    if (!CMOXGameManager::sharedGameManager()->PushScene(SceneSettings)) {
        // Nothing was opened: the run's screen keeps its own fit.
        eng::log("pause screen: the settings screen could not be opened");
        CMOXGameUtils::SetUpResoltionPolicy(3);
    }
}
