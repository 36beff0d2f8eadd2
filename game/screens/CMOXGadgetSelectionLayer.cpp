/*
 * Keeps the owned gadget types in m_rows and lets the strip read them by index: the cell count,
 * the cell contents and the touches go through that list, and the index one past its end is the
 * "+" row. A touch sets m_selected and opens a yes/no popup through openPopup. The answer comes
 * back through the popup delegate calls, which clear the popup and the selection before they act
 * on them. CalculateAvailableGadgets rebuilds the list later and must finish before the strip is
 * reloaded, since the cells are built from it.
 */
#include "game/screens/CMOXGadgetSelectionLayer.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/io/UserDefault.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/app/CMOXGameUtils.h"
#include "game/app/CMOXTextProvider.h"
#include "game/items/CMOXGadget.h"
#include "game/progression/CMOXGameManager.h"
#include "game/progression/CMOXProfileKeys.h"
#include "game/screens/CMOXCharacterInventory.h"
#include "game/screens/CMOXShopTabLayers.h"
#include "game/ui/CMOXButton.h"

#include <algorithm>

namespace {

constexpr const char* kFont = "Common/Mungo.ttf";
constexpr const char* kPlusFrame = "fame01.png";
// Added to the gadget type to get the text id of its name, so type 5 reads text 71.
constexpr int kGadgetNameText = 66; // + gadget type
constexpr int kBuyText = 130;
constexpr int kBuyMoreText = 131;
// The pictures of a row fit a square of this side.
constexpr float kPictureSide = 96;

eng::UserDefault& store()
{
    return eng::UserDefault::getInstance();
}

std::string text(int id)
{
    return CMOXTextProvider::getLocalizedString(id);
}

// A sprite frame of the loaded sheets, scaled to fit the row's picture square.
eng::Sprite* rowPicture(const std::string& frame)
{
    // The frame is looked up before a sprite is asked for, so an empty or unknown name gives null
    // and the caller can fall back to a text.
    if (frame.empty() || !eng::SpriteFrameCache::getInstance().getSpriteFrameByName(frame))
        return nullptr;
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(frame);
    if (!sprite)
        return nullptr;
    // Only large pictures are shrunk, by their longer side: 192 x 96 gets scale 0.5, while 64 x 64
    // keeps scale 1. An empty size is left unscaled to avoid dividing by zero.
    const eng::Size s = sprite->getContentSize();
    if (s.width > 0 && s.height > 0)
        sprite->setScale(std::min(1.0f, kPictureSide / std::max(s.width, s.height)));
    return sprite;
}

} // namespace

// Construction and set-up are separate steps. When the set-up fails the caller gets null and the
// layer is left to the autorelease pool.
CMOXGadgetSelectionLayer* CMOXGadgetSelectionLayer::create(CMOXCharacterInventory* inventory)
{
    auto* layer = eng::createAutoreleased<CMOXGadgetSelectionLayer>();
    return layer && layer->initWithInventory(inventory) ? layer : nullptr;
}

CMOXGadgetSelectionLayer::~CMOXGadgetSelectionLayer()
{
    // The popup and the table are reference counted and may outlive this layer, while their links
    // back to it are plain pointers, so these are cut here.
    if (m_popup)
        m_popup->setDelegate(nullptr);
    if (m_table) {
        m_table->setDataSource(nullptr);
        m_table->setDelegate(nullptr);
    }
}

bool CMOXGadgetSelectionLayer::initWithInventory(CMOXCharacterInventory* inventory)
{
    if (!eng::Layer::init())
        return false;
    m_inventory = inventory;
    // The sheets must be loaded before the strip builds its cells, because rowPicture only finds
    // frames that are already in the cache.
    auto& frames = eng::SpriteFrameCache::getInstance();
    for (const char* sheet : {"user_interface/genericSprites.plist", "objects/gadgets/gadgetSprites.plist"})
        frames.addSpriteFramesWithFile(sheet);
    m_gadgets = CMOXGameManager::GetDictionaryForFilename("Gadgets.plist");
    // A missing dictionary does not stop the set-up: entryText then returns empty strings and the
    // rows fall back to names.
    if (m_gadgets.empty())
        eng::log("gadget list: \"Gadgets.plist\" is missing or empty; rows show the gadgets' names");
    // Neither list can grow past the number of gadget types, so the later recounts and swaps need
    // no new memory.
    m_rows.reserve(GadgetNone);
    m_next.reserve(GadgetNone);

    // A level above 0 is what counts as owned. Walking the types in ascending order keeps the rows
    // in gadget order.
    for (int g = GadgetLottoTicket; g < GadgetNone; ++g)
        if (CMOXGadget::GetLevelForGadget(static_cast<EGadgetType>(g)) > 0)
            m_rows.push_back(static_cast<EGadgetType>(g));

    // One cell is only a starting size. placeTable sets the real one, which depends on m_rows and
    // so has to wait until the list is filled.
    m_table = eng::TableView::create(this, eng::Size(kRowWidth, kRowHeight));
    if (!m_table) {
        eng::log("gadget list: the strip could not be built");
        return false;
    }
    m_table->setDirection(eng::ScrollView::Direction::Horizontal);
    m_table->setDelegate(this);
    addChild(m_table.get(), 1);
    placeTable();
    m_table->reloadData();
    return true;
}

void CMOXGadgetSelectionLayer::placeTable()
{
    // Inside the part of the window the frame shows: a tall phone crops its sides.
    const eng::Rect shown = CMOXGameUtils::getShownRect();
    const float ox = shown.getMinX(), vw = shown.size.width;
    const float H = eng::Director::getInstance()->getWinSize().height;
    // Three gadgets and the "+" need 4 x 150 = 600 points. With 768 visible the strip is 600 wide
    // and starts 84 points in; seven rows would need 1050, so it is cut to 768 and scrolls.
    const float width = std::min(vw, kRowWidth * static_cast<float>(m_rows.size() + 1));
    m_table->setViewSize(eng::Size(width, kRowHeight));
    m_table->setPosition(eng::Vec2(ox + (vw - width) / 2, kListY * H - kRowHeight / 2));
}

void CMOXGadgetSelectionLayer::CalculateAvailableGadgets()
{
    // The new list is built beside the old one, so that the two can be compared before the rows
    // change.
    m_next.clear();
    for (int g = GadgetLottoTicket; g < GadgetNone; ++g)
        if (CMOXGadget::GetLevelForGadget(static_cast<EGadgetType>(g)) > 0)
            m_next.push_back(static_cast<EGadgetType>(g));
    bool reload = false;
    if (m_next.size() > m_rows.size()) {
        reload = true;
    } else if (m_next.size() == m_rows.size()) {
        // An upgrade changes the stars but not the list, so it is reported by a stored flag. The
        // flag is cleared as it is used, so that one upgrade does not reload the strip on each
        // later call.
        if (store().getBoolForKey(ProfileKeys::KeyOfGadgetUpdated, false)) {
            store().setBoolForKey(ProfileKeys::KeyOfGadgetUpdated, false);
            reload = true;
        } else {
            // The same number of other gadgets (a profile changed from outside).
            reload = m_next != m_rows;
        }
    } else {
        // Fewer gadgets than rows shown (a reset profile): no row may stay
        // for a gadget that is gone.
        reload = true;
    }
    // Swapping keeps the memory of both lists in use; m_next holds the old rows until the next
    // recount clears it.
    m_rows.swap(m_next);
    if (reload && m_table) {
        // The width follows the number of rows, so the strip is resized before its cells are built
        // again.
        placeTable();
        m_table->reloadData();
    }
}

// With three gadgets, rows 0 to 2 give a gadget, while row 3 (the "+"), negative rows and rows
// further on give GadgetNone.
EGadgetType CMOXGadgetSelectionLayer::getGadgetForRow(int row) const
{
    return row >= 0 && row < getAvailableGadgetCount() ? m_rows[static_cast<std::size_t>(row)] : GadgetNone;
}

bool CMOXGadgetSelectionLayer::IsSelectionAllowed() const
{
    return m_inventory && m_inventory->getCurrentSlot() != CMOXCharacterInventory::kNoSlot;
}

CMOXPopup* CMOXGadgetSelectionLayer::getPopup() const
{
    // A popup that has left its parent no longer counts as open, even while m_popup still refers
    // to it.
    return m_popup && m_popup->getParent() ? m_popup.get() : nullptr;
}

std::string CMOXGadgetSelectionLayer::entryText(EGadgetType gadget, const char* key) const
{
    // Each lookup is checked for presence and type, so a missing gadget, a missing key or a value
    // that is not a string gives an empty string.
    const auto entry = m_gadgets.find(CMOXGadget::GetNameForGadget(gadget));
    if (entry == m_gadgets.end() || entry->second.getType() != eng::Value::Type::Map)
        return {};
    const auto& map = entry->second.asValueMap();
    const auto value = map.find(key);
    return value != map.end() && value->second.getType() == eng::Value::Type::String ? value->second.asString()
                                                                                     : std::string();
}

// --- Table view ---------------------------------------------------------------

eng::Size CMOXGadgetSelectionLayer::cellSizeForTable(eng::TableView*)
{
    return eng::Size(kRowWidth, kRowHeight);
}

unsigned CMOXGadgetSelectionLayer::numberOfCellsInTableView(eng::TableView*)
{
    // One cell more than there are gadgets, for the "+" row; an empty list still shows that one.
    return static_cast<unsigned>(m_rows.size()) + 1;
}

eng::TableViewCell* CMOXGadgetSelectionLayer::tableCellAtIndex(eng::TableView* table, unsigned idx)
{
    // The cell comes without pieces, so each one is built from scratch here and no old picture or
    // star has to be removed.
    eng::TableViewCell* cell = table->dequeueEmptyCell();
    if (!cell)
        return nullptr;
    // The picture sits 12 points above the cell's middle, at (75, 82), which leaves room for the
    // stars at height 16.
    const eng::Vec2 middle(kRowWidth / 2, kRowHeight / 2 + 12);
    const EGadgetType gadget = getGadgetForRow(static_cast<int>(idx));

    if (gadget == GadgetNone) {
        // The "+" row: an empty slot frame with a plus over it.
        if (eng::Sprite* frame = rowPicture(kPlusFrame)) {
            frame->setPosition(middle);
            cell->addChild(frame, 0, kPictureTag);
        }
        if (eng::Label* plus = eng::Label::create("+", kFont, 72)) {
            plus->setPosition(middle);
            plus->setColor(eng::Color3B(92, 52, 24));
            cell->addChild(plus, 1, kPlusTag);
        }
        return cell;
    }

    if (eng::Sprite* picture = rowPicture(entryText(gadget, "Image"))) {
        picture->setPosition(middle);
        cell->addChild(picture, 0, kPictureTag);
    } else if (eng::Label* name = eng::Label::create(text(kGadgetNameText + gadget), kFont, 22,
                                                     eng::Size(kRowWidth - 10, 0), eng::TextHAlign::Center)) {
        // No picture for it: its name in the picture's place.
        name->setPosition(middle);
        cell->addChild(name, 0, kPictureTag);
    }
    // Gadgets bought in levels show how far they are upgraded.
    if (CMOXGadgetsLayer::GetStepForGadget(gadget) == 1) {
        // The clamp keeps the level within the three stars. Level 2 gives two lit stars at x 45
        // and 75 and a dark one at 105; only the lit ones carry kLitStarTag.
        const int level = std::clamp(CMOXGadget::GetLevelForGadget(gadget), 0, 3);
        for (int i = 0; i < 3; ++i) {
            const char* star = i < level ? "user_interface/star_on.png" : "user_interface/star_off.png";
            if (eng::Sprite* s = CMOXButton::spriteForPicture(star)) {
                s->setScale(0.5f);
                s->setPosition(eng::Vec2(kRowWidth / 2 + (i - 1) * 30.0f, 16));
                cell->addChild(s, 1, i < level ? kLitStarTag : 0);
            }
        }
    }
    return cell;
}

void CMOXGadgetSelectionLayer::tableCellTouched(eng::TableView*, eng::TableViewCell* cell)
{
    // A touch is dropped while a question is open here or in the inventory, so that two popups
    // never compete for the same slot choice.
    if (!cell || !IsSelectionAllowed() || getPopup() || (m_inventory && m_inventory->getPopup()))
        return;
    const int row = static_cast<int>(cell->getIdx());
    if (row == getPlusRow())
        PlusButtonCallback(cell);
    else
        CallAddGadgetPopup(row);
}

// --- The questions ------------------------------------------------------------

void CMOXGadgetSelectionLayer::openPopup(int screen, const std::string& title, const std::string& description)
{
    if (getPopup())
        return;
    CMOXPopup* popup = CMOXPopup::createPopupWithType(PopupTypeYesNo);
    if (!popup) {
        eng::log("gadget list: a popup could not be built");
        return;
    }
    // The screen number is how PopupOkCallBack later tells which of the two questions was
    // answered.
    popup->setPopupScreen(screen);
    popup->SetTitle(title);
    popup->SetDescription(description);
    popup->setDelegate(this);
    m_popup = popup;
    addChild(popup, kPopupZ);
}

void CMOXGadgetSelectionLayer::PlusButtonCallback(eng::Ref*)
{
    // This question concerns no gadget, so an earlier choice must not linger.
    m_selected = GadgetNone;
    openPopup(kScreenBuyMore, text(kBuyText), text(kBuyMoreText));
}

void CMOXGadgetSelectionLayer::CallAddGadgetPopup(int row)
{
    const EGadgetType gadget = getGadgetForRow(row);
    // The "+" row and rows out of range have no gadget to ask about.
    if (gadget == GadgetNone)
        return;
    std::string title = entryText(gadget, "Title");
    if (title.empty()) {
        eng::log("gadget list: \"Gadgets.plist\" has no title for \"%s\"; its name is shown",
                 CMOXGadget::GetNameForGadget(gadget));
        title = text(kGadgetNameText + gadget);
    }
    m_selected = gadget;
    openPopup(kScreenAddGadget, title, entryText(gadget, "Description"));
}

void CMOXGadgetSelectionLayer::PopupOkCallBack(CMOXPopup* popup)
{
    // Only the popup opened last by this list is answered; a call from another popup changes
    // nothing.
    if (!popup || popup != m_popup.get())
        return;
    // The state is taken and cleared first, so the calls below, which leave this layer, find the
    // list ready for a new question.
    m_popup = nullptr;
    const EGadgetType gadget = m_selected;
    m_selected = GadgetNone;
    if (popup->getPopupScreen() == kScreenBuyMore) {
        if (!CMOXGameManager::sharedGameManager()->PushScene(SceneShop))
            eng::log("gadget list: the shop could not be opened");
        return;
    }
    // The inventory may have been unset while the question was open, so it is checked again.
    if (popup->getPopupScreen() == kScreenAddGadget && gadget != GadgetNone && m_inventory)
        m_inventory->GadgetSelectionCallback(gadget);
}

void CMOXGadgetSelectionLayer::PopupCancelCallBack(CMOXPopup* popup)
{
    if (!popup || popup != m_popup.get())
        return;
    // Declining forgets the popup and the gadget; the inventory is not told.
    m_popup = nullptr;
    m_selected = GadgetNone;
}
