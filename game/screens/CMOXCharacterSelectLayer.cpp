/*
 * Shows the characters side by side on a strip that slides by one visible width, and lets the
 * player select or unlock the one in view. m_shown is the character in view, while the game
 * manager holds the selected one; the select button and the marker follow from comparing the two.
 * Arrows and swipes go through browse, which blocks further moves until the slide ends and the
 * texts and buttons are refreshed. An unlock button opens a popup, and a confirmed purchase
 * charges the balance, records the unlock and removes the lock.
 */
#include "game/screens/CMOXCharacterSelectLayer.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/io/UserDefault.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/app/CMOXGameUtils.h"
#include "game/app/CMOXSoundManager.h"
#include "game/app/CMOXTextProvider.h"
#include "game/progression/CMOXGameManager.h"
#include "game/progression/CMOXProfileKeys.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace {

constexpr const char* kFont = "Common/Mungo.ttf";
// The cookie of the item sheet, which the tabs load anyway.
constexpr const char* kCookiePicture = "objects/in_game_items/cookie_crumb_animation/cookie_crumb0001.png";
// Marks the strip's slide, so browse can stop that action and leave others alone.
constexpr int kSlideTag = 0x534c;
constexpr float kSlideSeconds = 0.6f;
constexpr float kElasticRate = 0.4f;
// Base of the name texts: the character's number is added, so Mungo at 0 uses 19 and Bobbin at 7
// uses 26.
constexpr int kCharacterNameText = 19;

eng::UserDefault& store()
{
    return eng::UserDefault::getInstance();
}

// A balance as the screen may use it: a damaged store can hold a negative
// number, which buys nothing and shows as 0.
int balance(const char* key)
{
    const int value = store().getIntegerForKey(key, 0);
    if (value < 0) {
        eng::log("character selection: \"%s\" holds %d; read as 0", key, value);
        return 0;
    }
    return value;
}

const char* balanceKey(bool lasagnas)
{
    // The flag is the one in the unlock table, so the balance checked and the balance charged are
    // the same.
    return lasagnas ? ProfileKeys::Lasagnas : ProfileKeys::TotalBobbinCoins;
}

std::string text(int id)
{
    return CMOXTextProvider::getLocalizedString(id);
}

// The portraits: sprite frames of the menu sheet for some, picture files for the others.
constexpr const char* kPortraits[CMOXCharacterSelectLayer::kCharacterCount] = {"mungo.png",
                                                                               "rusko.png",
                                                                               "user_interface/profile/pipkin.png",
                                                                               "hank.png",
                                                                               "user_interface/profile/dottie.png",
                                                                               "user_interface/profile/barley.png",
                                                                               "nimbo.png",
                                                                               "bobbin.png"};

// Indexed by character, so the rows must keep the enum's order. The columns are the price, whether
// it is paid in lasagnas, the offer text and the text for a balance too small. Rusko costs 5000
// cookies, offers text 59 and answers a short balance with 56. A price of 0 means the character
// cannot be bought, and its popup only informs.
const CMOXCharacterSelectLayer::Unlock kUnlocks[CMOXCharacterSelectLayer::kCharacterCount] = {
    {0, false, 0, 0},       // Mungo: always there
    {5000, false, 59, 56},  // Rusko
    {2000, false, 60, 56},  // Pipkin
    {0, false, 61, 0},      // Hank: the Egyptian Desert stage
    {0, false, 62, 0},      // Dottie: the Pirate stage
    {100000, true, 63, 55}, // Barley
    {10000, false, 64, 56}, // Nimbo
    {0, false, 65, 0},      // Bobbin: every stage
};

eng::Label* makeLabel(const std::string& str, float size, eng::Vec2 at, eng::Node* parent, int z)
{
    // A label that fails to load is null, and the callers skip it.
    eng::Label* label = eng::Label::create(str, kFont, size);
    if (!label)
        return nullptr;
    label->setPosition(at);
    parent->addChild(label, z);
    return label;
}

// Keeps a label within a share of the visible width.
void fitLabel(eng::Label* label, float share)
{
    if (!label)
        return;
    const float vw = eng::Director::getInstance()->getVisibleSize().width;
    // The content size does not include the scale, so repeated calls do not shrink the label
    // further. With a visible width of 1000 and a share of 0.6, a label 700 wide is drawn at 525,
    // and one 600 wide keeps its size.
    label->setScale(label->getContentSize().width > share * vw ? 0.75f : 1.0f);
}

} // namespace

std::vector<std::string> CMOXCharacterSelectLayer::Pictures()
{
    // Returns the pictures used as separate files. A slash in the name tells a file from a sheet
    // frame, so besides the cookie this yields Pipkin, Dottie and Barley. A new portrait file
    // without a folder would be missed.
    std::vector<std::string> out = {kCookiePicture};
    for (const char* portrait : kPortraits)
        if (std::string_view(portrait).find('/') != std::string_view::npos) // not a frame of a sheet
            out.push_back(portrait);
    return out;
}

CMOXCharacterSelectLayer* CMOXCharacterSelectLayer::create()
{
    return eng::createAutoreleased<CMOXCharacterSelectLayer>();
}

CMOXCharacterSelectLayer::~CMOXCharacterSelectLayer()
{
    // The popup may be held elsewhere and outlive the tab; without this it would answer to a
    // destroyed delegate.
    if (m_popup)
        m_popup->setDelegate(nullptr);
}

const CMOXCharacterSelectLayer::Unlock& CMOXCharacterSelectLayer::UnlockFor(ECharacterType type)
{
    // The clamp makes a negative number read Mungo's row and one past the end read Bobbin's.
    return kUnlocks[std::clamp(static_cast<int>(type), 0, kCharacterCount - 1)];
}

bool CMOXCharacterSelectLayer::IsCharacterUnlocked(ECharacterType type)
{
    return CMOXGameManager::sharedGameManager()->IsCharacterUnlocked(type);
}

bool CMOXCharacterSelectLayer::popupOpen() const
{
    // A popup that starts a run closes itself without an answer.
    return m_popup && m_popup->getParent();
}

float CMOXCharacterSelectLayer::stripStep() const
{
    // Portraits, locks, the marker and the slide target are all computed from this step, so they
    // have to change together.
    return eng::Director::getInstance()->getVisibleSize().width;
}

// The three buttons are required, because later methods use them without a test. Portraits, the
// board and the labels may be missing and are then left out.
bool CMOXCharacterSelectLayer::init()
{
    if (!eng::Layer::init())
        return false;
    auto& frames = eng::SpriteFrameCache::getInstance();
    for (const char* sheet : {"user_interface/genericSprites.plist", "user_interface/menuSprites.plist",
                              "user_interface/stage/stageSprites.plist", "objects/in_game_items/itemSprites.plist"})
        frames.addSpriteFramesWithFile(sheet);

    eng::Director* director = eng::Director::getInstance();
    const eng::Size win = director->getWinSize();
    const float H = win.height;
    const float ox = director->getVisibleOrigin().x;
    const float vw = director->getVisibleSize().width;
    const float f = CMOXGameUtils::getImageScaleFactorX();

    m_selectButton = CMOXButton::createScalable("btn_select01.png", this,
                                                menu_selector(CMOXCharacterSelectLayer::SelectButtonCallback));
    m_left = CMOXButton::createScalable("character_select_arrow_left.png", this,
                                        menu_selector(CMOXCharacterSelectLayer::LeftPressed));
    m_right = CMOXButton::createScalable("character_select_arrow_right.png", this,
                                         menu_selector(CMOXCharacterSelectLayer::RightPressed));
    if (!m_selectButton || !m_left || !m_right) {
        eng::log("character selection: the tab's buttons are not loaded; the tab is not built");
        return false;
    }

    // A selection outside the roster reads as Mungo.
    CMOXGameManager* manager = CMOXGameManager::sharedGameManager();
    m_initial = static_cast<ECharacterType>(ProfileKeys::ReadCharacterSelected());
    // A stored choice that is still locked falls back to Mungo. The manager is given the corrected
    // choice too, since the marker and the select button are worked out from its value.
    if (!IsCharacterUnlocked(m_initial)) {
        eng::log("character selection: character %d is selected but locked; Mungo is shown", m_initial);
        m_initial = CharacterMungo;
    }
    manager->setCharacterType(m_initial);
    m_shown = m_initial;

    // Begins as the board's centre and becomes its lower edge once the height is known. With H
    // 1000 and a board 200 high it ends at 420 - 100 = 320.
    float boardBottom = 0.42f * H;
    if (eng::Sprite* board = CMOXButton::spriteForPicture("character_select.png")) {
        boardBottom -= board->getContentSize().height / 2;
        board->setPosition({ox + vw / 2, 0.42f * H});
        board->setScaleX(f);
        addChild(board, 1);
    }

    // The strip: one character per visible width, the shown one centred.
    m_strip = eng::Node::create();
    // The strip moves left by the offset of the shown portrait. With a step of 640 and character
    // 2, the strip sits at -1280 and the portrait at 1280 plus the centre, which puts it in the
    // middle of the view.
    m_strip->setPosition({-stripStep() * static_cast<int>(m_shown), 0});
    addChild(m_strip.get(), 2);
    for (int i = 0; i < kCharacterCount; ++i) {
        const float x = ox + vw / 2 + stripStep() * i;
        if (eng::Sprite* portrait = CMOXButton::spriteForPicture(kPortraits[i])) {
            portrait->setPosition({x, 0.64f * H});
            portrait->setScale(f);
            m_strip->addChild(portrait, 1);
        }
        if (!IsCharacterUnlocked(static_cast<ECharacterType>(i)))
            AddBanner(static_cast<ECharacterType>(i));
    }
    // The marker is a child of the strip, so it slides along with the selected character.
    m_selectedLabel = makeLabel("", 30, {0, 0}, m_strip.get(), 4);
    if (m_selectedLabel)
        m_selectedLabel->setColor(eng::Color3B(40, 160, 40));

    // The arrows and the balances sit by the part of the window the frame
    // shows: a tall phone crops its sides.
    const eng::Rect shown = CMOXGameUtils::getShownRect();
    const float sox = shown.getMinX(), svw = shown.size.width;
    m_left->setPosition({sox + 0.1f * svw, 0.6f * H});
    m_right->setPosition({sox + 0.9f * svw, 0.6f * H});
    addChild(m_left.get(), 5);
    addChild(m_right.get(), 5);
    CMOXGameUtils::FitInShownRect({m_left.get()});
    CMOXGameUtils::FitInShownRect({m_right.get()});
    m_selectButton->setPosition({ox + vw / 2, 0.3f * H});
    addChild(m_selectButton.get(), 5);

    m_nameLabel = makeLabel("", 44, {ox + vw / 2, 0.42f * H}, this, 5);
    m_unlockLabel = makeLabel("", 28, {ox + vw / 2, 0.3f * H}, this, 5);
    if (m_unlockLabel)
        m_unlockLabel->setColor(eng::Color3B(0, 0, 0));
    // Two lines of a long language must not run onto the board or the button.
    float buttonTop = 0.22f * H;
    // This sprite is never added to the layer; it is made only to measure the unlock button.
    if (eng::Sprite* unlock = CMOXButton::spriteForPicture("btn_characterinventory01.png"))
        buttonTop += unlock->getContentSize().height / 2;
    // With H 1000, a board ending at 320 and a button 80 high, the button's top is 220 + 40 = 260.
    // The band is then 60 high and the label is centred at 290. Without a gap the label keeps its
    // place at 0.3 of the height.
    if (boardBottom > buttonTop) {
        m_unlockBandY = (boardBottom + buttonTop) / 2;
        m_unlockBandHeight = boardBottom - buttonTop;
        if (m_unlockLabel)
            m_unlockLabel->setPositionY(m_unlockBandY);
    }

    // The balances, cookies left and lasagnas right.
    const float y = 0.8f * H;
    if (eng::Sprite* cookie = CMOXButton::spriteForPicture(kCookiePicture)) {
        cookie->setPosition({sox + 0.12f * svw, y});
        addChild(cookie, 5);
    }
    if (eng::Sprite* lasagna = CMOXButton::spriteForPicture("lasagna.png")) {
        lasagna->setPosition({sox + 0.62f * svw, y});
        addChild(lasagna, 5);
    }
    m_cookieLabel = makeLabel("", 40, {sox + 0.3f * svw, y}, this, 5);
    m_lasagnaLabel = makeLabel("", 40, {sox + 0.8f * svw, y}, this, 5);

    // The labels and the select button were created without text. The calls from here on fill them
    // in and set the arrows and buttons for the character shown first.
    placeSelectedMarker();
    ReloadStrings();
    UpdateCoins();
    MakeArrowHideAndShow(m_shown);
    UpdateCharacterUnlockString();
    UpdateSelectButton();

    setTouchEnabled(true);
    // Swipes are only watched: a touch this layer accepts still goes on to other listeners.
    setSwallowsTouches(false);
    return true;
}

void CMOXCharacterSelectLayer::ReloadStrings()
{
    // The select button is not tested because init fails without it; the unlock buttons exist for
    // locked characters only.
    m_selectButton->setText(text(14));
    for (auto& button : m_unlockButtons)
        if (button)
            button->setText(text(57));
    if (m_nameLabel)
        m_nameLabel->setString(text(kCharacterNameText + m_shown));
    // The marker carries the selected character's name, so it has to be set again in the new
    // language.
    placeSelectedMarker();
    UpdateCharacterUnlockString();
}

void CMOXCharacterSelectLayer::UpdateCoins()
{
    // The flag beside each label picks its balance: false for cookies, true for lasagnas.
    for (auto [label, lasagnas] : {std::pair{m_cookieLabel.get(), false}, std::pair{m_lasagnaLabel.get(), true}}) {
        if (!label)
            continue;
        std::string s(1, ' ');
        s.append(std::to_string(balance(balanceKey(lasagnas))));
        if (label->getString() != s)
            label->setString(s);
    }
}

void CMOXCharacterSelectLayer::AddBanner(ECharacterType type)
{
    // Mungo is never locked, and a second call for a character whose lock is already there does
    // nothing.
    if (type <= CharacterMungo || type >= kCharacterCount || m_banners[type])
        return;
    const float x = eng::Director::getInstance()->getVisibleOrigin().x +
                    eng::Director::getInstance()->getVisibleSize().width / 2 + stripStep() * static_cast<int>(type);
    const float H = eng::Director::getInstance()->getWinSize().height;
    if (eng::Sprite* banner = CMOXButton::spriteForPicture("lock.png")) {
        banner->setPosition({x, 0.64f * H});
        m_strip->addChild(banner, 2);
        m_banners[type] = banner;
    }
    if (CMOXButton* button = CMOXButton::createScalable(
            "btn_characterinventory01.png", this, menu_selector(CMOXCharacterSelectLayer::UnlockButtonCallback))) {
        button->setText(text(57));
        button->setPosition({x, 0.22f * H});
        // The tag is how UnlockButtonCallback learns which character was asked for; without it the
        // tap is ignored.
        button->setTag(type);
        m_strip->addChild(button, 3);
        m_unlockButtons[type] = button;
    }
}

void CMOXCharacterSelectLayer::RemoveBanner(ECharacterType type)
{
    if (type < 0 || type >= kCharacterCount)
        return;
    // Lock and button are tested apart, since either picture may have failed to load. The
    // references are cleared so that ReloadStrings no longer touches a removed button.
    if (m_banners[type]) {
        m_banners[type]->removeFromParentAndCleanup(true);
        m_banners[type] = nullptr;
    }
    if (m_unlockButtons[type]) {
        m_unlockButtons[type]->removeFromParentAndCleanup(true);
        m_unlockButtons[type] = nullptr;
    }
}

void CMOXCharacterSelectLayer::MakeArrowHideAndShow(ECharacterType type)
{
    // The strip does not wrap round: the left arrow goes at the first character and the right one
    // at the last. They are disabled as well as hidden, so that they take no taps.
    m_left->setVisible(type != CharacterMungo);
    m_left->setEnabled(type != CharacterMungo);
    m_right->setVisible(type != CharacterBobbin);
    m_right->setEnabled(type != CharacterBobbin);
    fitUnlockLabel(0.8f);
}

void CMOXCharacterSelectLayer::fitUnlockLabel(float share)
{
    eng::Label* label = m_unlockLabel.get();
    // Width is fitted first, as it sets the scale from scratch; the height check then shrinks that
    // result if needed. For a band 60 high, text 80 high at scale 0.75 measures 60, more than the
    // 57 allowed, so the scale drops to 0.7125.
    fitLabel(label, share);
    if (!label || m_unlockBandHeight <= 0)
        return;
    const float height = label->getContentSize().height * label->getScale();
    if (height > 0.95f * m_unlockBandHeight)
        label->setScale(label->getScale() * 0.95f * m_unlockBandHeight / height);
}

void CMOXCharacterSelectLayer::UpdateCharacterUnlockString()
{
    if (m_nameLabel)
        m_nameLabel->setString(text(kCharacterNameText + m_shown));
    if (!m_unlockLabel)
        return;
    // An unlocked character needs no offer; the select button shares that place on the screen.
    if (IsCharacterUnlocked(m_shown)) {
        m_unlockLabel->setVisible(false);
        return;
    }
    m_unlockLabel->setString(text(UnlockFor(m_shown).offerText));
    m_unlockLabel->setVisible(true);
    // Fitted after the text is set, because the scale depends on the new text's size.
    fitUnlockLabel(0.6f);
}

void CMOXCharacterSelectLayer::UpdateSelectButton()
{
    // The button shows only for a character that is unlocked and not selected yet. For the
    // selected one the marker is enough, and a locked one has its unlock button.
    const bool selected = m_shown == CMOXGameManager::sharedGameManager()->getCharacterType();
    const bool show = !selected && IsCharacterUnlocked(m_shown);
    m_selectButton->setVisible(show);
    m_selectButton->setEnabled(show);
}

void CMOXCharacterSelectLayer::placeSelectedMarker()
{
    if (!m_selectedLabel)
        return;
    const ECharacterType selected = CMOXGameManager::sharedGameManager()->getCharacterType();
    eng::Director* d = eng::Director::getInstance();
    m_selectedLabel->setString(text(kCharacterNameText + selected));
    // Strip coordinates, by the same formula as the portraits, so the name lands under the
    // selected character even while another is in view.
    m_selectedLabel->setPosition(
        {d->getVisibleOrigin().x + d->getVisibleSize().width / 2 + stripStep() * static_cast<int>(selected),
         0.36f * d->getWinSize().height});
}

void CMOXCharacterSelectLayer::SelectButtonCallback(eng::Ref*)
{
    // During a slide m_shown already names the character coming in, so a tap then could select one
    // the player does not see yet.
    if (m_sliding)
        return;
    if (IsCharacterUnlocked(m_shown)) {
        CMOXGameManager::sharedGameManager()->setCharacterType(m_shown);
        // Set in the manager for the running game and in the store for the next start, where init
        // reads it.
        store().setIntegerForKey(ProfileKeys::KeyOfCharacterSelected, m_shown);
        store().flush();
    }
    placeSelectedMarker();
    m_selectButton->setVisible(false);
    m_selectButton->setEnabled(false);
}

void CMOXCharacterSelectLayer::browse(int step)
{
    const int next = m_shown + step;
    // A step past either end or during a slide is dropped, not remembered.
    if (m_sliding || next < 0 || next >= kCharacterCount)
        return;
    // The target changes at once, while the name, arrows and buttons follow in MakeSlidingFalse
    // when the strip has arrived.
    m_shown = static_cast<ECharacterType>(next);
    m_sliding = true;
    m_strip->stopActionByTag(kSlideTag);
    // From where the strip rests, so that a move cut short never leaves it between two characters.
    auto* move = eng::MoveTo::create(kSlideSeconds, {-stripStep() * static_cast<int>(m_shown), 0});
    // The callback is the last step of the sequence and the only place that clears m_sliding after
    // a slide; without it browsing would stay blocked.
    auto* action = eng::Sequence::create(eng::EaseElasticOut::create(move, kElasticRate),
                                         eng::CallFunc::create([this] { MakeSlidingFalse(); }));
    action->setTag(kSlideTag);
    m_strip->runAction(action);
}

void CMOXCharacterSelectLayer::MakeSlidingFalse()
{
    // Cleared before the refresh, so the arrows and the select button work as soon as they are
    // shown.
    m_sliding = false;
    // This fits the unlock label at a share of 0.8; for a locked character the next call sets the
    // new text and fits it again at 0.6, so the order matters.
    MakeArrowHideAndShow(m_shown);
    UpdateCharacterUnlockString();
    UpdateSelectButton();
}

void CMOXCharacterSelectLayer::LeftPressed(eng::Ref*)
{
    browse(-1);
}

void CMOXCharacterSelectLayer::RightPressed(eng::Ref*)
{
    browse(+1);
}

bool CMOXCharacterSelectLayer::ccTouchBegan(eng::Touch*, eng::Event*)
{
    // Refusing the touch here means ccTouchEnded is not called for it, so a swipe over an open
    // popup does not turn the page.
    return isVisible() && !popupOpen();
}

void CMOXCharacterSelectLayer::ccTouchEnded(eng::Touch* touch, eng::Event*)
{
    const float dx = touch->getLocation().x - touch->getStartLocation().x;
    // Shorter movements count as taps and are left to the buttons.
    if (std::fabs(dx) <= kSwipeDistance)
        return;
    // A drag to the left brings in the next character, as if the strip were pulled: from 300 to
    // 100, dx is -200 and the step is +1.
    const int step = dx < 0 ? +1 : -1;
    const int next = m_shown + step;
    // The same test as in browse, made earlier so that the sound is not played when the page will
    // not turn.
    if (m_sliding || next < 0 || next >= kCharacterCount)
        return;
    CMOXSoundManager::ShredSoundManager()->PlaySoundEffect(AudioSlidePage);
    browse(step);
}

void CMOXCharacterSelectLayer::UnlockButtonCallback(eng::Ref* sender)
{
    auto* node = dynamic_cast<eng::Node*>(sender);
    // The sender is the button's item; its menu carries the character.
    while (node && node->getTag() <= CharacterMungo)
        node = node->getParent();
    // Ends quietly when no ancestor has a usable tag or the tag lies outside the roster.
    if (!node || node->getTag() >= kCharacterCount)
        return;
    switch (static_cast<ECharacterType>(node->getTag())) {
    case CharacterRusko:
        return UnLockRusko();
    case CharacterPipkin:
        return UnLockPipkin();
    case CharacterHank:
        return UnlockHank();
    case CharacterDottie:
        return UnlockDottie();
    case CharacterBarley:
        return UnLockBarley();
    case CharacterNimbo:
        return UnlockNimbo();
    case CharacterBobbin:
        return UnlockBobbin();
    default:
        return;
    }
}

void CMOXCharacterSelectLayer::UnLockRusko()
{
    // The per-character methods differ only in the character they pass; price, texts and checks
    // come from the table through openUnlockPopup.
    openUnlockPopup(CharacterRusko);
}
void CMOXCharacterSelectLayer::UnLockPipkin()
{
    openUnlockPopup(CharacterPipkin);
}
void CMOXCharacterSelectLayer::UnlockHank()
{
    openUnlockPopup(CharacterHank);
}
void CMOXCharacterSelectLayer::UnlockDottie()
{
    openUnlockPopup(CharacterDottie);
}
void CMOXCharacterSelectLayer::UnLockBarley()
{
    openUnlockPopup(CharacterBarley);
}
void CMOXCharacterSelectLayer::UnlockNimbo()
{
    openUnlockPopup(CharacterNimbo);
}
void CMOXCharacterSelectLayer::UnlockBobbin()
{
    openUnlockPopup(CharacterBobbin);
}

void CMOXCharacterSelectLayer::openUnlockPopup(ECharacterType type)
{
    // One question at a time, and none for a character already there.
    if (popupOpen() || IsCharacterUnlocked(type))
        return;
    const Unlock& u = UnlockFor(type);
    const bool paid = u.price > 0;
    // Nimbo costs 10000 cookies: a balance of 10000 gives the yes/no question, one of 9999 the
    // popup with the shorter text. Without a price this is false and the offer text is shown with
    // OK alone.
    const bool enough = paid && balance(balanceKey(u.lasagnas)) >= u.price;
    CMOXCharacterSelectPopup* popup =
        CMOXCharacterSelectPopup::createPopupWithType(paid && enough ? PopupTypeYesNo : PopupTypeOk);
    if (!popup)
        return;
    // The popup carries the character itself, so the answer does not depend on which one is in
    // view by then.
    popup->setCharacterType(type);
    popup->SetTitle(text(kCharacterNameText + type));
    if (!paid) {
        popup->setPopupScreen(CMOXPopup::kScreenOkOnly);
        popup->SetDescription(text(u.offerText));
    } else if (enough) {
        // The only screen number that PopupOkCallBack treats as a purchase.
        popup->setPopupScreen(kScreenConfirmUnlock);
        popup->SetDescription(text(u.offerText));
        popup->getYesButton()->setText(text(57), kFont, 36);
    } else {
        // Too few lasagnas, as can happen with Barley, get a different screen from too few
        // cookies.
        popup->setPopupScreen(u.lasagnas ? CMOXPopup::kScreenPlayEndless : kScreenNotEnoughCookies);
        popup->SetDescription(text(u.shortText));
    }
    popup->setDelegate(this);
    m_popup = popup;
    addChild(popup, kPopupZ);
}

void CMOXCharacterSelectLayer::PopupOkCallBack(CMOXPopup* popup)
{
    // A popup of another kind turns into null here and is not acted on.
    auto* question = dynamic_cast<CMOXCharacterSelectPopup*>(popup);
    if (question == m_popup.get())
        m_popup = nullptr;
    if (!question || question->getPopupScreen() != kScreenConfirmUnlock)
        return;
    const ECharacterType type = question->getCharacterType();
    const Unlock& u = UnlockFor(type);
    // Guards against charging for a character that has no price or was unlocked in the meantime.
    if (u.price <= 0 || IsCharacterUnlocked(type))
        return;
    // The balance as it is now: it may have changed while the question was up.
    const char* key = balanceKey(u.lasagnas);
    const int have = balance(key);
    if (have < u.price) {
        eng::log("character selection: %d short of unlocking character %d; nothing bought", u.price - have, type);
        UpdateCoins();
        return;
    }
    // Rusko at 5200 cookies leaves 200. The new balance is flushed in the next call, after the
    // unlock has been set, so both go out together.
    store().setIntegerForKey(key, have - u.price);
    UpdateTheUIForTheCharacterUnlocked(type);
}

void CMOXCharacterSelectLayer::PopupCancelCallBack(CMOXPopup* popup)
{
    // Nothing has been charged at this point, so closing is enough.
    if (popup == m_popup.get())
        m_popup = nullptr;
}

// Does more than refresh the screen: it also records the unlock. The lock goes first, and the
// texts come last because they ask whether the character is unlocked.
void CMOXCharacterSelectLayer::UpdateTheUIForTheCharacterUnlocked(ECharacterType type)
{
    RemoveBanner(type);
    CMOXGameManager* m = CMOXGameManager::sharedGameManager();
    switch (type) {
    case CharacterRusko:
        m->SetRuskoUnlocked();
        break;
    case CharacterPipkin:
        m->SetPipkinUnlocked();
        break;
    case CharacterBarley:
        m->SetBarleyUnlocked();
        break;
    case CharacterNimbo:
        m->SetNimboUnlocked();
        break;
    // The remaining characters have no price, so no purchase leads here for them and nothing is
    // recorded.
    default:
        break;
    }
    store().flush();
    UpdateCoins();
    UpdateCharacterUnlockString();
    UpdateSelectButton();
}
