/*
 * Builds the inventory tab and handles its two-step flow: a tap on an open slot empties and
 * highlights it, then a gadget reported by the list is stored in it. A tap on a locked slot opens
 * a popup instead, and the purchase happens when that popup is answered with OK. Slot contents,
 * purchases and the cookie balance live in the user store, while m_currentSlot holds the choice
 * between the two steps. The Update methods bring the pictures, locks and labels back in line with
 * the store.
 */
#include "game/screens/CMOXCharacterInventory.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/io/UserDefault.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/app/CMOXGameUtils.h"
#include "game/app/CMOXTextProvider.h"
#include "game/items/CMOXGadget.h"
#include "game/progression/CMOXGameManager.h"
#include "game/progression/CMOXMissionManager.h"
#include "game/progression/CMOXProfileKeys.h"
#include "game/ui/CMOXTutorialLayer.h"

#include <algorithm>

namespace {

constexpr const char* kFont = "Common/Mungo.ttf";
// The cookie of the item sheet, which the tabs load anyway.
constexpr const char* kCookiePicture = "objects/in_game_items/cookie_crumb_animation/cookie_crumb0001.png";
// Base of the gadget name texts: the gadget's number is added to it, so those texts have to stay
// in the order of the enum.
constexpr int kGadgetNameText = 66;

eng::UserDefault& store()
{
    return eng::UserDefault::getInstance();
}

std::string text(int id)
{
    return CMOXTextProvider::getLocalizedString(id);
}

const char* slotKey(int slot)
{
    // The index is clamped, so a slot below 1 uses the first key and one above 3 the last; nothing
    // reads outside the array.
    static const char* const keys[] = {ProfileKeys::Gadget1, ProfileKeys::Gadget2, ProfileKeys::Gadget3};
    return keys[std::clamp(slot, 1, 3) - 1];
}

const char* slotBoughtKey(int slot)
{
    // Slot 1 has no purchase flag. Anything but 3 maps to slot 2's key, so call this with 2 or 3
    // only.
    return slot == 3 ? ProfileKeys::KeyOfUnlockedGadget3 : ProfileKeys::KeyOfUnlockedGadget2;
}

// The cookie balance; a damaged store's negative value buys nothing and shows as 0.
int cookies()
{
    const int value = store().getIntegerForKey(ProfileKeys::TotalBobbinCoins, 0);
    if (value < 0) {
        eng::log("inventory: \"%s\" holds %d; read as 0", ProfileKeys::TotalBobbinCoins, value);
        return 0;
    }
    return value;
}

// " %d" and " %d " of the labels, appended rather than concatenated.
std::string spaced(int value, bool trailing = false)
{
    // spaced(2000, true) gives " 2000 ", and spaced(0) gives " 0".
    std::string out(1, ' ');
    out.append(std::to_string(value));
    if (trailing)
        out.push_back(' ');
    return out;
}

std::string withNumber(const std::string& s, int value)
{
    // Only the first "%d" is replaced, and a text without one comes back unchanged. With 1500
    // cookies and a price of 2000 the number put in is 500.
    const std::size_t at = s.find("%d");
    if (at == std::string::npos)
        return s;
    std::string out = s;
    out.replace(at, 2, std::to_string(value));
    return out;
}

// The pictures of the selected character: files for some, sprite frames for the others.
constexpr const char* kCharacterPictures[8] = {"mungo.png",
                                               "rusko.png",
                                               "user_interface/profile/pipkin.png",
                                               "hank.png",
                                               "user_interface/profile/dottie.png",
                                               "user_interface/profile/barley.png",
                                               "nimbo.png",
                                               "bobbin.png"};

eng::Label* makeLabel(const std::string& str, float size, eng::Vec2 at, eng::Node* parent, int z)
{
    // A label that cannot be made yields null; the members that keep the result are tested before
    // use.
    eng::Label* label = eng::Label::create(str, kFont, size);
    if (!label)
        return nullptr;
    label->setPosition(at);
    parent->addChild(label, z);
    return label;
}

} // namespace

CMOXCharacterInventory* CMOXCharacterInventory::create()
{
    return eng::createAutoreleased<CMOXCharacterInventory>();
}

CMOXCharacterInventory::~CMOXCharacterInventory()
{
    // The popup and the list are counted references and may outlive the tab if something else
    // holds them. Cutting their links back keeps them from calling a destroyed object.
    if (m_popup)
        m_popup->setDelegate(nullptr);
    if (m_selection)
        m_selection->setInventory(nullptr);
}

// The sheets are loaded first because the buttons and sprites below are looked up by picture name.
// Missing slot pictures or a missing gadget list make this fail; a missing lock, frame or cookie
// picture only leaves that decoration out.
bool CMOXCharacterInventory::init()
{
    if (!eng::Layer::init())
        return false;
    auto& frames = eng::SpriteFrameCache::getInstance();
    for (const char* sheet : {"user_interface/genericSprites.plist", "user_interface/menuSprites.plist",
                              "objects/gadgets/gadgetSprites.plist", "objects/in_game_items/itemSprites.plist"})
        frames.addSpriteFramesWithFile(sheet);
    // Kept for the life of the tab, as gadgetImage looks pictures up in it each time a slot
    // changes.
    m_gadgets = CMOXGameManager::GetDictionaryForFilename("Gadgets.plist");
    if (m_gadgets.empty())
        eng::log("inventory: \"Gadgets.plist\" is missing or empty; gadgets show without pictures");

    eng::Director* director = eng::Director::getInstance();
    const float H = director->getWinSize().height;
    const float f = CMOXGameUtils::getImageScaleFactorX();

    const eng::SEL_MenuHandler handlers[kSlotCount] = {menu_selector(CMOXCharacterInventory::Slot1ButtonCallback),
                                                       menu_selector(CMOXCharacterInventory::Slot2ButtonCallback),
                                                       menu_selector(CMOXCharacterInventory::Slot3ButtonCallback)};
    // The buttons are made before anything is laid out, since the scale below is measured on the
    // first one and the layout loop uses them without a check.
    for (int i = 0; i < kSlotCount; ++i) {
        m_slots[i] = CMOXButton::createScalable("fame01.png", this, handlers[i]);
        if (!m_slots[i]) {
            eng::log("inventory: the slot pictures are not loaded; the tab is not built");
            return false;
        }
    }

    // The selected character, left, over the slots' row.
    UpdateCharacter();

    // The slots, the balance and the gadget strip sit by the part of the
    // window the frame shows (a tall phone crops its sides); a row of slots
    // too wide for it is drawn smaller.
    const eng::Rect shown = CMOXGameUtils::getShownRect();
    const float sox = shown.getMinX(), svw = shown.size.width;
    // A slot may take at most 24% of the shown width. With 1000 shown and a slot 300 wide, k is
    // 240 / 300 = 0.8; a slot 200 wide keeps k at 1. A width of 0 also gives 1, which avoids
    // dividing by it.
    const float slotWidth = m_slots[0]->getTouchItem()->getContentSize().width * f;
    const float k = slotWidth > 0 ? std::min(1.0f, 0.24f * svw / slotWidth) : 1.0f;
    const float slotY = 0.38f * H;
    for (int i = 0; i < kSlotCount; ++i) {
        // The centres lie at a quarter, a half and three quarters of the shown width: with sox 40
        // and svw 1000 they are 290, 540 and 790.
        const eng::Vec2 at(sox + svw * (0.25f + 0.25f * i), slotY);
        m_slots[i]->setPosition(at);
        m_slots[i]->getTouchItem()->setScale(f * k);
        addChild(m_slots[i].get(), 2);
        // The assignment inside the condition is meant: the member stays null when the picture is
        // missing, and UpdateSlotHighlighted tests for that.
        if ((m_highlights[i] = CMOXButton::spriteForPicture("frame02.png"))) {
            m_highlights[i]->setPosition(at);
            m_highlights[i]->setScale(f * k);
            m_highlights[i]->setVisible(false);
            addChild(m_highlights[i].get(), 3);
        }
        // Created empty for every slot, because SetGadgetImageForSlot uses the sprite without
        // testing it. It stays hidden until a gadget frame is set.
        m_images[i] = eng::Sprite::create();
        m_images[i]->setPosition(at);
        m_images[i]->setScale(k);
        m_images[i]->setVisible(false);
        addChild(m_images[i].get(), 4);
        // Slot 1 is never locked, so its lock and price entries stay null.
        if (i == 0)
            continue;
        if ((m_locks[i] = CMOXButton::spriteForPicture("lock.png"))) {
            m_locks[i]->setPosition(at);
            m_locks[i]->setScale(0.7f * f * k);
            addChild(m_locks[i].get(), 5);
        }
        m_priceLabels[i] = makeLabel(spaced(kSlotPrice, true), 30, {at.x, at.y - 95 * k}, this, 5);
    }

    if (eng::Sprite* icon = CMOXButton::spriteForPicture(kCookiePicture)) {
        icon->setPosition({sox + 0.6f * svw, 0.8f * H});
        addChild(icon, 2);
    }
    m_cookieLabel = makeLabel("", 40, {sox + 0.78f * svw, 0.8f * H}, this, 2);

    // The owned gadgets, a strip under the slots; its questions cover the slots.
    m_selection = CMOXGadgetSelectionLayer::create(this);
    if (!m_selection)
        return false;
    addChild(m_selection.get(), 6);

    // Shows what earlier visits stored. This has to follow the layout loop, which creates the
    // image sprites.
    for (int slot = 1; slot <= kSlotCount; ++slot)
        SetGadgetImageForSlot(GadgetInSlot(slot), slot);
    // Fills the cookie label, created empty above, and hides the locks and prices of slots already
    // bought.
    UpdateScreen();
    UpdateSlotHighlighted();
    return true;
}

void CMOXCharacterInventory::ReloadStrings()
{
    // The price labels are numbers; the popups take their texts when they open.
    UpdateScreen();
}

std::string CMOXCharacterInventory::gadgetImage(EGadgetType gadget) const
{
    // An empty string stands for no picture: the gadget has no entry, the entry is not a map, or
    // it has no "Image". The type is tested before the entry is read as a map.
    const auto entry = m_gadgets.find(CMOXGadget::GetNameForGadget(gadget));
    if (entry == m_gadgets.end() || entry->second.getType() != eng::Value::Type::Map)
        return {};
    const auto& map = entry->second.asValueMap();
    const auto image = map.find("Image");
    return image == map.end() ? std::string() : image->second.asString();
}

void CMOXCharacterInventory::UpdateCharacter()
{
    // The old picture goes first, so repeated calls do not stack characters on top of each other.
    // If the new picture cannot be loaded, the member stays null.
    if (m_character) {
        m_character->removeFromParentAndCleanup(true);
        m_character = nullptr;
    }
    // The clamp keeps an unexpected character number inside the eight pictures.
    const int who = std::clamp(static_cast<int>(CMOXGameManager::sharedGameManager()->getCharacterType()), 0, 7);
    eng::Sprite* picture = CMOXButton::spriteForPicture(kCharacterPictures[who]);
    if (!picture)
        return;
    eng::Director* d = eng::Director::getInstance();
    picture->setPosition({d->getVisibleOrigin().x + d->getVisibleSize().width / 2, 0.6f * d->getWinSize().height});
    picture->setScale(0.8f * CMOXGameUtils::getImageScaleFactorX());
    addChild(picture, 1);
    m_character = picture;
}

void CMOXCharacterInventory::UpdateCoins()
{
    if (!m_cookieLabel)
        return;
    const std::string s = spaced(cookies());
    // The text is set only when it differs, which saves rebuilding the label on refreshes that
    // change nothing.
    if (m_cookieLabel->getString() != s)
        m_cookieLabel->setString(s);
}

void CMOXCharacterInventory::UpdateScreen()
{
    UpdateCoins();
    // Starts at 2 because slot 1 has neither lock nor price. The entries are tested since either
    // may have failed to load.
    for (int slot = 2; slot <= kSlotCount; ++slot) {
        const bool locked = !IsSlotBought(slot);
        if (m_priceLabels[slot - 1])
            m_priceLabels[slot - 1]->setVisible(locked);
        if (m_locks[slot - 1])
            m_locks[slot - 1]->setVisible(locked);
    }
    UpdateGadgets();
}

void CMOXCharacterInventory::UpdateGadgets()
{
    // The test allows a call while the list does not exist yet.
    if (m_selection)
        m_selection->CalculateAvailableGadgets();
}

// Showing the tab also refreshes it, since the character, the balance or the owned gadgets may
// have changed while it was hidden. A hint that already has a parent is left where it is, so it is
// not added twice.
void CMOXCharacterInventory::setVisible(bool visible)
{
    eng::Layer::setVisible(visible);
    if (!visible)
        return;
    UpdateCharacter();
    UpdateScreen();
    if (CMOXTutorialLayer* hint = CMOXGameManager::sharedGameManager()->getTutorialLayerForProfileScene();
        hint && !hint->getParent()) {
        // Over the whole screen, so that the tab buttons and the back button
        // of the profile screen lie under the veil and not over GOT IT.
        eng::Node* screen = this;
        // Climbs to the topmost ancestor; a tab without a parent ends up as the screen itself.
        while (screen->getParent())
            screen = screen->getParent();
        screen->addChild(hint, kTutorialZ);
        // The hint is added before it is asked to show itself, and taken out again when it reports
        // that it has nothing to show.
        if (!hint->ShowInstructionForInventory(screen))
            hint->removeFromParentAndCleanup(true);
    }
}

void CMOXCharacterInventory::onEnter()
{
    eng::Layer::onEnter();
    // A hidden tab is skipped here; setVisible refreshes it when it appears.
    if (isVisible())
        UpdateScreen();
}

void CMOXCharacterInventory::UpdateSlotHighlighted()
{
    // Slots count from 1 and the array from 0: slot 2 lights index 1. kNoSlot is -1 and matches
    // none, so it turns every frame off.
    for (int i = 0; i < kSlotCount; ++i)
        if (m_highlights[i])
            m_highlights[i]->setVisible(m_currentSlot == i + 1);
}

void CMOXCharacterInventory::SetGadgetImageForSlot(EGadgetType gadget, int slot)
{
    if (slot < 1 || slot > kSlotCount)
        return;
    // Changes the picture only; storing the gadget is left to the caller. The sprite is hidden for
    // GadgetNone, for a gadget without an image and for a frame that is not loaded.
    eng::Sprite* image = m_images[slot - 1].get();
    const std::string name = gadget == GadgetNone ? std::string() : gadgetImage(gadget);
    eng::SpriteFrame* frame = name.empty() ? nullptr : eng::SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    if (!frame) {
        image->setVisible(false);
        return;
    }
    image->setSpriteFrame(frame);
    image->setScale(0.8f * CMOXGameUtils::getImageScaleFactorX());
    image->setVisible(true);
}

void CMOXCharacterInventory::ResetSlot(int slot)
{
    if (slot < 1 || slot > kSlotCount)
        return;
    // The slot is emptied in the store as well as on screen, so whatever gadget it held must be
    // chosen again.
    store().setIntegerForKey(slotKey(slot), GadgetNone);
    SetGadgetImageForSlot(GadgetNone, slot);
    UpdateSlotHighlighted();
    if (slot > 1 && !IsSlotBought(slot)) {
        if (m_priceLabels[slot - 1])
            m_priceLabels[slot - 1]->setVisible(true);
        if (m_locks[slot - 1])
            m_locks[slot - 1]->setVisible(true);
    }
}

bool CMOXCharacterInventory::popupOpen() const
{
    // The parent is tested because a popup that has left the screen may still be held here. The
    // list's own question counts too, so the two never overlap.
    return (m_popup && m_popup->getParent()) || (m_selection && m_selection->getPopup());
}

void CMOXCharacterInventory::openPopup(int screen, const std::string& title, const std::string& description,
                                       EPopupType type)
{
    // A request made while another popup is up is dropped, not queued.
    if (popupOpen())
        return;
    CMOXPopup* popup = CMOXPopup::createPopupWithType(type);
    if (!popup)
        return;
    popup->setPopupScreen(screen);
    popup->SetTitle(title);
    popup->SetDescription(description);
    // The answer comes back through PopupOkCallBack or PopupCancelCallBack, which tell the popups
    // apart by the screen number set above.
    popup->setDelegate(this);
    m_popup = popup;
    addChild(popup, kPopupZ);
}

void CMOXCharacterInventory::Slot1ButtonCallback(eng::Ref*)
{
    slotPressed(1);
}
void CMOXCharacterInventory::Slot2ButtonCallback(eng::Ref*)
{
    slotPressed(2);
}
void CMOXCharacterInventory::Slot3ButtonCallback(eng::Ref*)
{
    slotPressed(3);
}

void CMOXCharacterInventory::slotPressed(int slot)
{
    if (popupOpen())
        return;
    // The slot is made current before it is reset, because ResetSlot redraws the highlights from
    // m_currentSlot.
    if (slot == 1 || IsSlotBought(slot)) {
        m_currentSlot = slot;
        ResetSlot(slot);
        return;
    }
    // Exactly 2000 cookies are enough and open the yes/no question; with 1999 the other popup
    // names the 1 that is missing.
    const int have = cookies();
    if (have >= kSlotPrice)
        openPopup(slot == 2 ? kScreenBuySlot2 : kScreenBuySlot3, text(130), text(slot == 2 ? 132 : 134),
                  PopupTypeYesNo);
    else
        openPopup(kScreenNotEnoughCookies, text(130), withNumber(text(133), kSlotPrice - have), PopupTypeOk);
    // The slot is not open yet: nothing is chosen.
    m_currentSlot = kNoSlot;
    UpdateSlotHighlighted();
}

void CMOXCharacterInventory::PopupOkCallBack(CMOXPopup* popup)
{
    // Only the popup held here is let go, so a late answer from another one does not drop a newer
    // popup.
    if (popup == m_popup.get())
        m_popup = nullptr;
    const int screen = popup ? popup->getPopupScreen() : -1;
    // The other popups of this tab have nothing to carry out after OK.
    if (screen != kScreenBuySlot2 && screen != kScreenBuySlot3)
        return;
    const int slot = screen == kScreenBuySlot2 ? 2 : 3;
    // Checked again so that a second answer cannot charge for a slot already bought.
    if (IsSlotBought(slot))
        return;
    // Charged from the balance as it is now; never below 0.
    const int have = cookies();
    if (have < kSlotPrice) {
        eng::log("inventory: %d cookies short of slot %d; nothing bought", kSlotPrice - have, slot);
        UpdateScreen();
        return;
    }
    // The flag and the reduced balance are both set before the flush, so they are written out
    // together. A balance of 2500 becomes 500.
    store().setBoolForKey(slotBoughtKey(slot), true);
    store().setIntegerForKey(ProfileKeys::TotalBobbinCoins, have - kSlotPrice);
    store().flush();
    CMOXMissionManager::sharedManager()->updateGadgetSlotData(1);
    UpdateScreen();
}

void CMOXCharacterInventory::PopupCancelCallBack(CMOXPopup* popup)
{
    // Nothing is undone, since cookies are taken only in PopupOkCallBack.
    if (popup == m_popup.get())
        m_popup = nullptr;
}

// The checks run in a fixed order: a valid gadget, owned, not slotted yet, then a usable slot. The
// store is touched only once they have passed.
void CMOXCharacterInventory::GadgetSelectionCallback(EGadgetType gadget)
{
    if (gadget < GadgetLottoTicket || gadget > GadgetJetpack) {
        eng::log("inventory: %d is no gadget; nothing is slotted", static_cast<int>(gadget));
        return;
    }
    // Level 0 or below counts as not owned: a popup titled with the gadget's name opens and the
    // chosen slot stays chosen.
    if (CMOXGadget::GetLevelForGadget(gadget) <= 0) {
        openPopup(CMOXPopup::kScreenOkOnly, text(kGadgetNameText + gadget), text(135), PopupTypeOk);
        return;
    }
    // This keeps a gadget from filling two slots. The call ends silently, and the highlighted slot
    // keeps waiting for another gadget.
    for (int slot = 1; slot <= kSlotCount; ++slot)
        if (GadgetInSlot(slot) == gadget)
            return;
    switch (m_currentSlot) {
    case 1:
        break;
    case 2:
    case 3:
        // A slot that is current but not bought takes no gadget; its price is shown again instead.
        if (!IsSlotBought(m_currentSlot)) {
            if (m_priceLabels[m_currentSlot - 1]) {
                m_priceLabels[m_currentSlot - 1]->setString(spaced(kSlotPrice, true));
                m_priceLabels[m_currentSlot - 1]->setVisible(true);
            }
            return;
        }
        break;
    // Reached when no slot has been tapped yet, as m_currentSlot is then kNoSlot.
    default:
        openPopup(CMOXPopup::kScreenOkOnly, text(196), text(195), PopupTypeOk);
        return;
    }
    store().setIntegerForKey(slotKey(m_currentSlot), gadget);
    store().flush();
    SetGadgetImageForSlot(gadget, m_currentSlot);
    // The choice is used up: the next gadget needs a new tap on a slot first.
    m_currentSlot = kNoSlot;
    UpdateSlotHighlighted();
}
