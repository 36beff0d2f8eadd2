/*
 * Shows the pending daily prize as a modal layer over a shade that fades in. init() builds shade
 * and background, then ShowPrize() asks CMOXDailyChallengeHandler which prize is due: cookies are
 * collected and named at once, while the mystery box waits for a tap before its gift is revealed
 * and reported. OK and the back key both end in close(), which hides the popup and leaves its
 * removal to the next frame. RemovePopup() then calls the game manager, which carries on with the
 * restart, quit or end that was waiting.
 */
#include "game/progression/CMOXDailyChallengePopup.h"

#include "engine/actions/ActionInterval.h"
#include "engine/core/Director.h"
#include "game/app/CMOXGameUtils.h"
#include "game/app/CMOXTextProvider.h"
#include "game/progression/CMOXDailyChallengeHandler.h"
#include "game/progression/CMOXGameManager.h"

namespace {

constexpr const char* kFont = "Common/Mungo.ttf";
// -400 - 1 = -401: the lower number puts the buttons ahead of the popup's own layer, which would
// otherwise swallow their taps.
constexpr int kButtonPriority = CMOXDailyChallengePopup::kTouchPriority - 1;
// Texts of the table: "You have won ", the four cookie prizes, the six gifts,
// the title and the box hint.
constexpr int kYouHaveWon = 229;
// Indexed by the prize's value less one: value 1 reads text 219, value 4 reads 222.
constexpr int kCookiePrizeTexts[] = {219, 220, 221, 222};
constexpr int kGiftTexts[] = {223, 224, 225, 226, 227, 228};
constexpr int kTitle = 230;
constexpr int kBoxHint = 231;
constexpr int kOk = 200;

} // namespace

CMOXDailyChallengePopup* CMOXDailyChallengePopup::create()
{
    return eng::createAutoreleased<CMOXDailyChallengePopup>();
}

bool CMOXDailyChallengePopup::init()
{
    eng::Director* d = eng::Director::getInstance();
    const eng::Size win = d->getWinSize();
    // The popup's own layer stays fully transparent; the child shade does the darkening, so its
    // fade never touches this layer.
    if (!initWithColor(eng::Color4B(0, 0, 0, 0), win.width, win.height))
        return false;
    shade = eng::LayerColor::create(eng::Color4B(0, 0, 0, 0), win.width, win.height);
    addChild(shade.get(), 0);
    shade->runAction(eng::FadeTo::create(kShadeSeconds, kShade));

    const eng::Vec2 origin = d->getVisibleOrigin();
    const eng::Size visible = d->getVisibleSize();
    // The other methods measure and attach to the background without a check, so init() fails when
    // its picture is missing.
    background = CMOXButton::spriteForPicture("popup_bg.png");
    if (!background)
        return false;
    background->setPosition({origin.x + visible.width / 2, origin.y + visible.height * 0.46f});
    background->setScaleX(CMOXGameUtils::getImageScaleFactorX());
    background->setScaleY(CMOXGameUtils::getImageScaleFactorY());
    addChild(background.get(), 1);

    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    setKeypadEnabled(true);
    // Comes last because it needs the background. On a cookie day this already collects the prize,
    // so creating the popup is enough to grant it.
    ShowPrize();
    return true;
}

// Text wraps at 85% of the background's width. The result can be null, so callers check it before
// use.
eng::Label* CMOXDailyChallengePopup::addText(const std::string& text, float size, eng::Vec2 at)
{
    const eng::Size bg = background->getContentSize();
    eng::Label* label = eng::Label::create(text, kFont, size, {0.85f * bg.width, 0}, eng::TextHAlign::Center);
    if (!label)
        return nullptr;
    label->setColor(eng::Color3B(80, 45, 20));
    label->setPosition(at);
    background->addChild(label, 2);
    return label;
}

void CMOXDailyChallengePopup::addOkButton(eng::Vec2 at)
{
    // A second call keeps the first button where it is.
    if (okButton)
        return;
    okButton =
        CMOXButton::createScalable("btn_yes01.png", this, menu_selector(CMOXDailyChallengePopup::OkButtonCallback));
    if (!okButton)
        return;
    okButton->setText(CMOXTextProvider::getLocalizedString(kOk), kFont, 36);
    okButton->setTouchPriority(kButtonPriority);
    okButton->setPosition(at);
    background->addChild(okButton.get(), 3);
}

void CMOXDailyChallengePopup::ShowPrize()
{
    const EDailyChallengePrizeType prize =
        CMOXDailyChallengeHandler::SharedHandler()->getCurrentDailyChallengePrizeType();
    // The range test relies on the four cookie prizes having consecutive values. A prize of
    // another kind still gets an OK button, so the player can leave.
    if (prize >= PrizeCoinsDay1 && prize <= PrizeCoinsDay4)
        AddCoinImage();
    else if (prize == PrizeMystryBoxDay5)
        AddBoxImage();
    else
        addOkButton({background->getContentSize().width / 2, 0.2f * background->getContentSize().height});
}

void CMOXDailyChallengePopup::AddCoinImage()
{
    CMOXDailyChallengeHandler* handler = CMOXDailyChallengeHandler::SharedHandler();
    // Copied before it is collected, so the picture and text don't depend on what the handler
    // holds afterwards.
    shownPrize = handler->getCurrentDailyChallengePrizeType();
    handler->PlayerCollectedPrizeWithType(shownPrize);
    const eng::Size bg = background->getContentSize();
    // The prize's value doubles as the day: value 3 gives coin_3.png and text 221.
    const int day = int(shownPrize);
    if (eng::Sprite* coin = CMOXButton::spriteForPicture("coin_" + std::to_string(day) + ".png")) {
        coin->setPosition({bg.width / 2, bg.height * 0.55f});
        coin->setScale(0);
        coin->runAction(eng::ScaleTo::create(0.3f, 1));
        background->addChild(coin, 1);
    }
    prizeLabel = addText(std::string(CMOXTextProvider::getLocalizedString(kYouHaveWon)) +
                             CMOXTextProvider::getLocalizedString(kCookiePrizeTexts[day - 1]),
                         30, {bg.width / 2, bg.height * 0.34f});
    addText(CMOXTextProvider::getLocalizedString(kTitle), 36, {bg.width / 2, bg.height * 0.8f});
    addOkButton({bg.width / 2, 0.14f * bg.height});
}

void CMOXDailyChallengePopup::AddBoxImage()
{
    // The handler is told nothing yet; the gift is reported when the box opens.
    shownPrize = PrizeMystryBoxDay5;
    const eng::Size bg = background->getContentSize();
    eng::Sprite* closed = CMOXButton::spriteForPicture("mystery_box_closed.png");
    if (closed) {
        boxButton = CMOXButton::create(closed, nullptr, nullptr, this,
                                       menu_selector(CMOXDailyChallengePopup::TappedOnMystryBox));
        if (boxButton) {
            boxButton->setTouchPriority(kButtonPriority);
            boxButton->setPosition({bg.width / 2, bg.height * 0.5f});
            background->addChild(boxButton.get(), 1);
        }
    }
    addText(CMOXTextProvider::getLocalizedString(kTitle), 36, {bg.width / 2, bg.height * 0.8f});
    prizeLabel = addText(CMOXTextProvider::getLocalizedString(kBoxHint), 28, {bg.width / 2, bg.height * 0.2f});
    // Without a box to tap the gift shows at once.
    if (!boxButton)
        TappedOnMystryBox(nullptr);
}

void CMOXDailyChallengePopup::TappedOnMystryBox(eng::Ref*)
{
    // A second tap would report another gift.
    if (boxOpen)
        return;
    boxOpen = true;
    const eng::Size bg = background->getContentSize();
    eng::Vec2 at{bg.width / 2, bg.height * 0.5f};
    if (boxButton) {
        // Read before the button goes, so the open box appears exactly where the closed one stood.
        // The boxButton reference keeps the button alive while its own callback runs.
        at = boxButton->getPosition();
        boxButton->setEnabled(false);
        boxButton->removeFromParent();
    }
    openBox = CMOXButton::spriteForPicture("mystery_box_open.png");
    if (openBox) {
        openBox->setPosition(at);
        background->addChild(openBox.get(), 1);
    }
    if (prizeLabel)
        prizeLabel->setVisible(false);
    addOkButton({bg.width / 2, 0.14f * bg.height});
    ShowMysteryGift();
}

void CMOXDailyChallengePopup::ShowMysteryGift()
{
    CMOXDailyChallengeHandler* handler = CMOXDailyChallengeHandler::SharedHandler();
    shownGift = handler->getCurrentMystryGift();
    handler->PlayerOpenedMysteryBoxWithGiftType(shownGift);
    const eng::Size bg = background->getContentSize();
    std::string text = CMOXTextProvider::getLocalizedString(kYouHaveWon);
    // Guards the table index: a gift outside the range shows just the opening words.
    if (shownGift >= GiftSlotSpins && shownGift <= GiftAtomicBlast)
        text += CMOXTextProvider::getLocalizedString(kGiftTexts[shownGift - 1]);
    // The text starts over the box at half height and rises to 0.5 + 0.25 = 0.75 of the
    // background.
    eng::Label* label = addText(text, 30, {bg.width / 2, bg.height * 0.5f});
    if (label)
        label->runAction(
            eng::Spawn::create(eng::MoveBy::create(0.5f, {0, 0.25f * bg.height}), eng::ScaleTo::create(0.5f, 0.8f)));
    prizeLabel = label;
}

void CMOXDailyChallengePopup::OkButtonCallback(eng::Ref*)
{
    close();
}

void CMOXDailyChallengePopup::keyBackClicked()
{
    close();
}

// Returning true claims the touch; once close() has hidden the popup it claims none.
bool CMOXDailyChallengePopup::ccTouchBegan(eng::Touch*, eng::Event*)
{
    // Modal: nothing behind the popup reacts.
    return isVisible();
}

void CMOXDailyChallengePopup::close()
{
    // OK followed by the back key must not schedule the removal twice, or the game would go on
    // twice.
    if (closing)
        return;
    closing = true;
    if (okButton)
        okButton->setEnabled(false);
    setTouchEnabled(false);
    setKeypadEnabled(false);
    setVisible(false);
    // Out of the button's own call first; the game goes on on the next frame.
    scheduleOnce(schedule_selector(CMOXDailyChallengePopup::RemovePopup), 0);
}

void CMOXDailyChallengePopup::RemovePopup(float)
{
    // Removal can drop the last other reference, so this one keeps the object alive to the end of
    // the method. The popup leaves its host first, because the callback may replace the whole
    // scene.
    eng::RefPtr<CMOXDailyChallengePopup> keep(this);
    removeFromParentAndCleanup(true);
    CMOXGameManager::sharedGameManager()->DailyChallengePopupCallback();
}
