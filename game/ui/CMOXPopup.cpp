/*
 * Builds the message box and turns a button press into one answer. Everything but the darkening
 * hangs on m_content, a node at the centre of the visible area, so popping in and out is a scale
 * on that node alone. The first onEnter shows the popup; a button callback then calls close, which
 * locks the buttons and schedules RemovePopup, before it passes the answer to the delegate, the
 * pause screen or the game manager. m_closing makes later presses do nothing.
 */
#include "game/ui/CMOXPopup.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Director.h"
#include "game/app/CMOXGameUtils.h"
#include "game/app/CMOXTextProvider.h"
#include "game/progression/CMOXGameManager.h"

#include <algorithm>

namespace {

// This is -401, one below the popup's -400: lower numbers are asked first, otherwise the popup
// would swallow its own buttons' touches.
constexpr int kButtonPriority = CMOXPopup::kTouchPriority - 1;
// Shared by the show and hide actions, so that starting one stops the other.
constexpr int kShowActionTag = 0x5057;
constexpr const char* kFont = "Common/Mungo.ttf";

CMOXButton* popupButton(const char* picture, const std::string& text, CMOXPopup* popup, eng::SEL_MenuHandler action)
{
    CMOXButton* button = CMOXButton::createScalable(picture, popup, action);
    if (!button)
        return nullptr;
    button->setText(text, kFont, 36);
    button->setTouchPriority(kButtonPriority);
    return button;
}

} // namespace

CMOXPopup* CMOXPopup::createPopup()
{
    return createPopupWithType(PopupTypeOk);
}

CMOXPopup* CMOXPopup::createPopupWithType(EPopupType type)
{
    auto* popup = eng::createAutoreleased<CMOXPopup>();
    return popup && popup->initWithType(type) ? popup : nullptr;
}

// Hides the base class's static method of the same name; calling that one gives a plain CMOXPopup
// without a character type.
CMOXCharacterSelectPopup* CMOXCharacterSelectPopup::createPopupWithType(EPopupType type)
{
    auto* popup = eng::createAutoreleased<CMOXCharacterSelectPopup>();
    return popup && popup->initWithType(type) ? popup : nullptr;
}

bool CMOXPopup::initWithType(EPopupType type)
{
    eng::Director* d = eng::Director::getInstance();
    const eng::Size win = d->getWinSize();
    if (!initWithColor(eng::Color4B(0, 0, 0, 0), win.width, win.height))
        return false;
    PopupType = type == PopupTypeYesNo ? PopupTypeYesNo : PopupTypeOk;

    m_darkening = eng::LayerColor::create(eng::Color4B(0, 0, 0, 200), win.width, win.height);
    addChild(m_darkening.get(), 0);
    m_content = eng::Node::create();
    const eng::Vec2 origin = d->getVisibleOrigin();
    const eng::Size visible = d->getVisibleSize();
    m_content->setPosition({origin.x + visible.width / 2, origin.y + visible.height / 2});
    addChild(m_content.get(), 1);

    Background = CMOXButton::spriteForPicture("popup_bg.png");
    if (!Background)
        return false;
    m_content->addChild(Background.get(), 0);
    const eng::Size bg = Background->getContentSize();

    Title = eng::Label::create("", kFont, 47);
    TitleShadow = eng::Label::create("", kFont, 47);
    Description = eng::Label::create("", kFont, 26, {0.7f * visible.width, 0}, eng::TextHAlign::Center);
    if (!Title || !TitleShadow || !Description)
        return false;
    // Positions count from the board's centre. A board 600 high has its title at 198, the top of
    // the description at 126 and the buttons at -180.
    const float titleY = bg.height / 2 - 0.17f * bg.height;
    TitleShadow->setColor(eng::Color3B(0, 0, 0));
    // Dark ink on the light board; the title stands out by its shadow.
    Description->setColor(eng::Color3B(80, 45, 20));
    TitleShadow->setPosition({2, titleY});
    Title->setPosition({0, titleY});
    Description->setAnchorPoint({0.5f, 1});
    Description->setPosition({0, titleY - 0.12f * bg.height});
    m_content->addChild(TitleShadow.get(), 1);
    m_content->addChild(Title.get(), 2);
    m_content->addChild(Description.get(), 2);

    m_close = CMOXButton::createScalable("close.png", this, menu_selector(CMOXPopup::CloseButtonCallback));
    m_ok = popupButton("btn_yes01.png", CMOXTextProvider::getLocalizedString(200), this,
                       menu_selector(CMOXPopup::OkButtonCallback));
    m_yes = popupButton("btn_yes01.png", "YES", this, menu_selector(CMOXPopup::YesButtonCallback));
    m_no = popupButton("btn_no01.png", "NO", this, menu_selector(CMOXPopup::NoButtonCallback));
    if (!m_close || !m_ok || !m_yes || !m_no)
        return false;
    m_close->setTouchPriority(kButtonPriority);
    const float buttonsY = -bg.height / 2 + 0.2f * bg.height;
    m_close->setPosition({bg.width / 2 - 0.05f * bg.width, bg.height / 2 - 0.07f * bg.height});
    m_ok->setPosition({0, buttonsY});
    m_yes->setPosition({-0.24f * bg.width, buttonsY});
    m_no->setPosition({0.24f * bg.width, buttonsY});
    for (CMOXButton* b : {m_close.get(), m_ok.get(), m_yes.get(), m_no.get()})
        m_content->addChild(b, 3);
    // The board with its buttons is drawn smaller where a tall phone shows
    // less of the window's width than it needs (the close button reaches past the board).
    const eng::Rect shown = CMOXGameUtils::getShownRect();
    const eng::Rect box = CMOXGameUtils::getWorldBox(m_content.get());
    const float middle = m_content->getPositionX();
    // The content scales about its centre, so the side reaching further decides. With a half of
    // 400 and 640 shown, 800 exceeds 624 and the scale becomes 0.78. The buttons must be in place
    // before this is measured.
    const float half = std::max(middle - box.getMinX(), box.getMaxX() - middle);
    if (half > 0 && 2 * half > shown.size.width - 16) {
        m_fitScale = (shown.size.width - 16) / (2 * half);
        m_content->setScale(m_fitScale);
    }
    showButtonsForType();

    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

void CMOXPopup::showButtonsForType()
{
    // kScreenOkOnly wins over the type. OK and the YES / NO pair are never switched on together
    // here.
    const bool yesNo = PopupType == PopupTypeYesNo && m_popupScreen != kScreenOkOnly;
    m_ok->setVisible(!yesNo);
    m_ok->setEnabled(!yesNo);
    m_yes->setVisible(yesNo);
    m_yes->setEnabled(yesNo);
    m_no->setVisible(yesNo);
    m_no->setEnabled(yesNo);
}

void CMOXPopup::SetTitle(const std::string& text)
{
    Title->setString(text);
    TitleShadow->setString(text);
}

void CMOXPopup::SetDescription(const std::string& text)
{
    Description->setString(text);
}

// Also puts the usual OK text back when a popup leaves kScreenPlayEndless, and picks the buttons
// again because the screen can overrule the type.
void CMOXPopup::setPopupScreen(int screen)
{
    m_popupScreen = screen;
    m_ok->setText(CMOXTextProvider::getLocalizedString(screen == kScreenPlayEndless ? 93 : 200), kFont, 36);
    showButtonsForType();
}

void CMOXPopup::onEnter()
{
    LayerColor::onEnter();
    // m_shown stays set after hiding, so entering a scene again neither replays the pop-in nor
    // brings back a hidden popup.
    if (!m_shown && !m_closing)
        setVisible(true);
}

void CMOXPopup::setVisible(bool visible)
{
    // A show during a hide must cancel it, or the hide's last step would still turn the popup off.
    m_content->stopActionByTag(kShowActionTag);
    eng::Action* action = nullptr;
    if (visible) {
        m_shown = true;
        LayerColor::setVisible(true);
        m_darkening->setVisible(true);
        action = eng::Sequence::create(eng::ScaleTo::create(0.2f, 1.2f * m_fitScale),
                                       eng::ScaleTo::create(0.1f, m_fitScale));
    } else {
        action = eng::Sequence::create(eng::ScaleTo::create(0.1f, 1.2f * m_fitScale), eng::ScaleTo::create(0.2f, 0.0f),
                                       eng::CallFunc::create([this] {
                                           m_darkening->setVisible(false);
                                           // The base version, because this class's own setVisible
                                           // would start another hide.
                                           LayerColor::setVisible(false);
                                       }));
    }
    action->setTag(kShowActionTag);
    m_content->runAction(action);
}

// A hiding popup stays visible until its sequence ends, so it still takes touches during that
// time; once invisible it lets them through.
bool CMOXPopup::ccTouchBegan(eng::Touch*, eng::Event*)
{
    // Modal: every touch that reaches the popup stops here.
    return isVisible();
}

// Removal waits for the scheduler because the pressed button's callback is still running and goes
// on to use the parent. m_closing is not cleared again, so a popup gives one answer.
void CMOXPopup::close()
{
    m_closing = true;
    for (CMOXButton* b : {m_close.get(), m_ok.get(), m_yes.get(), m_no.get()})
        b->setEnabled(false);
    setVisible(false);
    scheduleOnce(schedule_selector(CMOXPopup::RemovePopup), 0);
}

void CMOXPopup::RemovePopup(float)
{
    setTouchEnabled(false);
    removeFromParentAndCleanup(true);
}

void CMOXPopup::OkButtonCallback(eng::Ref*)
{
    if (m_closing)
        return;
    // The calls below may drop the last other reference to this popup; keep holds it until the
    // method returns.
    eng::RefPtr<CMOXPopup> keep(this);
    close();
    if (m_popupScreen == kScreenPlayEndless) {
        // Held so that the parent can be shown again after loadGame, whatever else lets go of it
        // meanwhile.
        eng::RefPtr<eng::Node> parent(getParent());
        if (parent)
            parent->setVisible(false);
        CMOXGameManager* manager = CMOXGameManager::sharedGameManager();
        const EGameModes mode = manager->getGameMode();
        manager->setGameMode(GameModeEndless);
        manager->loadGame();
        if (!manager->getGameLayer()) {
            // No run (its data is missing): the screen under the popup comes back as
            // it was, and its owner forgets the popup as if it had been cancelled.
            manager->setGameMode(mode);
            if (parent)
                parent->setVisible(true);
            if (Delegate)
                Delegate->PopupCancelCallBack(this);
        }
        return;
    }
    if (Delegate)
        Delegate->PopupOkCallBack(this);
}

void CMOXPopup::YesButtonCallback(eng::Ref* sender)
{
    if (m_closing)
        return;
    eng::RefPtr<CMOXPopup> keep(this);
    close();
    if (m_popupScreen == kScreenRestart || m_popupScreen == kScreenQuit) {
        // The parent is still there after close, since removal comes later. If it has no pause
        // actions, screens 9 and 6 go to the delegate like the others.
        if (auto* pause = dynamic_cast<CMOXPopupPauseActions*>(getParent())) {
            if (m_popupScreen == kScreenRestart)
                pause->ReplayCallback(sender);
            else
                pause->QuitCallback(sender);
            return;
        }
    }
    if (Delegate)
        Delegate->PopupOkCallBack(this);
}

void CMOXPopup::NoButtonCallback(eng::Ref*)
{
    if (m_closing)
        return;
    eng::RefPtr<CMOXPopup> keep(this);
    close();
    if (Delegate)
        Delegate->PopupCancelCallBack(this);
}

void CMOXPopup::CloseButtonCallback(eng::Ref* sender)
{
    // The close button counts as NO, on an OK popup as well: the delegate gets
    // PopupCancelCallBack.
    NoButtonCallback(sender);
}
