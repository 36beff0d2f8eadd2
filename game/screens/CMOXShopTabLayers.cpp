/*
 * Turns the shop's data files into rows, shows them in a scrolling table and carries each purchase
 * from tap to stored level. Each tab's init reads and checks its rows once; the first
 * setVisible(true) builds the table, which then asks tableCellAtIndex for cells. A buy button's
 * tag leads BuyButtonCallBack back to its row, and m_selected remembers that row's type while the
 * question popup is open. A yes arrives in PopupOkCallBack and goes on to UpdateScreen, which
 * checks level and balance afresh, stores the result through StorePurchase and refreshes the row
 * and the cookie label; a cancel clears the selection.
 */
#include "game/screens/CMOXShopTabLayers.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/io/UserDefault.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/app/CMOXGameUtils.h"
#include "game/app/CMOXTextProvider.h"
#include "game/items/CMOXGadget.h"
#include "game/items/CMOXItemLevels.h"
#include "game/progression/CMOXGameManager.h"
#include "game/progression/CMOXMissionManager.h"
#include "game/progression/CMOXProfileKeys.h"
#include "game/screens/CMOXShopScene.h"
#include "game/ui/CMOXButton.h"
#include "game/ui/CMOXTutorialLayer.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>

namespace {

constexpr const char* kFont = "Common/Mungo.ttf";
constexpr const char* kCookieIcon = "hud_coin.png";
constexpr const char* kBuyButton = "btn_yes01.png";
const eng::Color3B kRowText(92, 52, 24);
// Name texts are found by adding the enum value to a base id, so the text table must keep its
// names in enum order; renumbering a type would show another item's name.
constexpr int kGadgetNameText = 66;  // + gadget type
constexpr int kBoosterNameText = 82; // + booster type

eng::UserDefault& store()
{
    return eng::UserDefault::getInstance();
}

std::string text(int id)
{
    return CMOXTextProvider::getLocalizedString(id);
}

// A text of the table with its "%s" and "%d" filled in order from the
// arguments ("%%" is a percent sign); nothing else in it is read as a format.
std::string fill(const std::string& format, std::initializer_list<std::string> args)
{
    // With too few arguments the leftover placeholders vanish from the text, and extra arguments
    // are ignored. A '%' before any other character, or at the very end, is copied as it stands.
    std::string out;
    auto next = args.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size()) {
            const char c = format[i + 1];
            if (c == '%') {
                out += '%';
                ++i;
                continue;
            }
            if (c == 's' || c == 'd' || c == '@') {
                if (next != args.end())
                    out += *next++;
                ++i;
                continue;
            }
        }
        out += format[i];
    }
    return out;
}

// A price of a data file: a whole number of cookies, 0 or more, stored as a
// number or as its text. -1 when missing or not such a number.
int readPrice(const eng::ValueMap& entry, const char* key)
{
    auto it = entry.find(key);
    if (it == entry.end())
        return -1;
    const eng::Value& v = it->second;
    // The upper limit keeps the number within an int, and a price of 0 is accepted. Callers take
    // any negative result as "no valid price" and drop the row.
    if (v.getType() == eng::Value::Type::Integer) {
        const long long n = v.asInt64();
        return n >= 0 && n <= 1000000000 ? static_cast<int>(n) : -1;
    }
    if (v.getType() != eng::Value::Type::String)
        return -1;
    const std::string s = v.asString();
    int n = -1;
    // The number must fill the whole string: "120" gives 120, while "120 ", "+120", "12.5" and an
    // empty string all give -1. "-5" parses but is turned away by the range check.
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    if (ec != std::errc() || end != s.data() + s.size() || n < 0 || n > 1000000000)
        return -1;
    return n;
}

// A missing entry and one of another type both come back as an empty string, so callers test for
// empty instead of catching a failure.
std::string readText(const eng::ValueMap& entry, const char* key)
{
    auto it = entry.find(key);
    return it != entry.end() && it->second.getType() == eng::Value::Type::String ? it->second.asString()
                                                                                 : std::string();
}

// Points to the map held by the dictionary, so the result is good only while that dictionary lives
// and is not changed. Null stands for both a missing key and a value that is not a map.
const eng::ValueMap* readMap(const eng::ValueMap& dict, const std::string& key)
{
    auto it = dict.find(key);
    return it != dict.end() && it->second.getType() == eng::Value::Type::Map ? &it->second.asValueMap() : nullptr;
}

// A text naming an item and a number: every "%s" is the name and every "%d"
// the number, in whichever order the language puts them.
std::string fillNameAndNumber(const std::string& format, const std::string& name, int number)
{
    // Unlike fill, the letter after '%' picks the value, not its position, and a placeholder may
    // repeat. With the name "Oven" and 500, "%d for %s" becomes "500 for Oven".
    std::string out;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = i + 1 < format.size() && format[i] == '%' ? format[i + 1] : 0;
        if (c == 's' || c == '@' || c == 'd' || c == '%') {
            out += c == 'd' ? std::to_string(number) : c == '%' ? std::string("%") : name;
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

// A label that cannot be created is left out of the row; null is returned and the parent stays as
// it was.
eng::Label* addLabel(eng::Node* parent, const std::string& str, float size, eng::Vec2 position, eng::Vec2 anchor,
                     float width = 0, eng::TextHAlign align = eng::TextHAlign::Left)
{
    eng::Label* label = eng::Label::create(str, kFont, size, eng::Size(width, 0), align);
    if (!label)
        return nullptr;
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    label->setColor(kRowText);
    parent->addChild(label, 3);
    return label;
}

} // namespace

// --- Both tabs ----------------------------------------------------------------

void CMOXShopTabLayer::setVisible(bool visible)
{
    eng::Layer::setVisible(visible);
    if (visible && !m_table) {
        const eng::Size win = eng::Director::getInstance()->getWinSize();
        // Heights of both boards together; a picture that cannot be found adds nothing, so the
        // table just gets taller.
        float boards = 0;
        for (const char* board : {"board_up01.png", "board_down01.png"})
            if (eng::Sprite* s = CMOXButton::spriteForPicture(board))
                boards += s->getContentSize().height;
        // From just above the bottom board up to the top board, which would
        // otherwise hide part of the first row.
        float topBoard = 0;
        if (eng::Sprite* s = CMOXButton::spriteForPicture("board_up01.png"))
            topBoard = s->getContentSize().height;
        // The smaller of two limits wins. In a window 960 high with boards of 120 and 130, the
        // first gives 960 - 200 = 760 and the second 960 - 145 - 120 = 695, so the table is 695
        // high and ends right at the top board.
        const float height = std::min(win.height - 0.8f * boards, win.height - kTableY - topBoard);
        // As wide as the part of the window the frame shows: a tall phone
        // crops the sides, and the rows keep their prices and buttons inside.
        const eng::Rect shown = CMOXGameUtils::getShownRect();
        m_table = eng::TableView::create(this, eng::Size(shown.size.width, height));
        if (!m_table) {
            eng::log("shop: the list of the tab could not be built");
            return;
        }
        m_table->setDirection(eng::ScrollView::Direction::Vertical);
        m_table->setVerticalFillOrder(eng::TableView::VerticalFillOrder::TopDown);
        m_table->setDelegate(this);
        m_table->setPosition(eng::Vec2(shown.getMinX(), kTableY));
        addChild(m_table.get(), 1);
    }
    // Reloading on each call lets the cells pick up levels that changed since the tab was last
    // shown. A tab that is hidden before its first showing has no table yet, hence the check.
    if (m_table)
        m_table->reloadData();
}

// Must agree with the width and height BuildCell lays its cell out for; both take them from the
// shown rectangle and kRowHeight.
eng::Size CMOXShopTabLayer::cellSizeForTable(eng::TableView*)
{
    return eng::Size(CMOXGameUtils::getShownRect().size.width, kRowHeight);
}

bool CMOXShopTabLayer::getPopupVisible() const
{
    // A popup that was taken off the screen can still be held by m_popup, so having a parent is
    // what counts as open.
    return m_popup && m_popup->getParent();
}

bool CMOXShopTabLayer::ClosePopup()
{
    if (!getPopupVisible())
        return false;
    // PopupCancelCallBack lets go of m_popup, so this extra reference keeps the popup alive until
    // its own method has returned.
    eng::RefPtr<CMOXPopup> popup = m_popup;
    popup->NoButtonCallback(nullptr);
    return true;
}

CMOXPopup* CMOXShopTabLayer::OpenPopup(int screen, const std::string& title, const std::string& description)
{
    // Only the two confirm screens get a yes and a no; PopupOkCallBack tests for the same two, so
    // a new kind of question has to be added in both places.
    const bool question = screen == kScreenConfirmGadget || screen == kScreenConfirmBooster;
    CMOXPopup* popup = CMOXPopup::createPopupWithType(question ? PopupTypeYesNo : PopupTypeOk);
    if (!popup) {
        eng::log("shop: a popup could not be built");
        // Forgetting the old popup here keeps getPopupVisible from reporting one that no longer
        // belongs to the current step.
        m_popup = nullptr;
        return nullptr;
    }
    popup->setPopupScreen(screen);
    popup->SetTitle(title);
    popup->SetDescription(description);
    popup->setDelegate(this);
    m_popup = popup;
    addChild(popup, 50);
    return popup;
}

void CMOXShopTabLayer::PopupOkCallBack(CMOXPopup* popup)
{
    // An answer from a popup that has since been replaced is ignored, so it cannot confirm a
    // purchase asked about in another one.
    if (popup != m_popup.get())
        return;
    // Cleared before UpdateScreen runs, because that opens the result popup and stores it in
    // m_popup; clearing afterwards would lose track of the new one.
    m_popup = nullptr;
    const int screen = popup->getPopupScreen();
    if (screen == kScreenConfirmGadget || screen == kScreenConfirmBooster)
        UpdateScreen();
}

void CMOXShopTabLayer::PopupCancelCallBack(CMOXPopup* popup)
{
    if (popup != m_popup.get())
        return;
    m_popup = nullptr;
    // Without this the declined item would stay selected, and a later UpdateScreen would buy it.
    ClearSelection();
}

CMOXShopScene* CMOXShopTabLayer::shop() const
{
    // Works only while the tab is a direct child of the shop; before it is added, or under another
    // parent, the result is null and callers skip their shop work.
    return dynamic_cast<CMOXShopScene*>(getParent());
}

void CMOXShopTabLayer::RefreshAfterPurchase(unsigned row)
{
    // A row without a cell at the moment needs no update: tableCellAtIndex reads the level from
    // the store when it next builds one.
    if (m_table && m_table->cellAtIndex(row))
        m_table->updateCellAtIndex(row);
    if (CMOXShopScene* s = shop())
        s->UpdateCoins();
}

int CMOXShopTabLayer::Balance()
{
    // A damaged store's negative balance counts as no cookies at all.
    return std::max(0, store().getIntegerForKey(ProfileKeys::TotalBobbinCoins, 0));
}

void CMOXShopTabLayer::StorePurchase(const char* levelKey, int level, int balance)
{
    // Callers pass final values, not differences, and have already checked that the balance covers
    // the price. Both values are set before the single flush, so they are written out together.
    store().setIntegerForKey(levelKey, level);
    store().setIntegerForKey(ProfileKeys::TotalBobbinCoins, balance);
    store().flush();
}

eng::TableViewCell* CMOXShopTabLayer::BuildCell(eng::TableView* table, int type, const std::string& picture,
                                                const std::string& name, const std::string& description, int price,
                                                bool showPrice, const std::string& buyText, int stars)
{
    eng::TableViewCell* cell = table->dequeueEmptyCell();
    if (!cell)
        return nullptr;
    // Positions across the row are fractions of the shown width, so the columns move together on a
    // narrower window; heights follow the fixed row height.
    const float w = CMOXGameUtils::getShownRect().size.width;
    const float h = kRowHeight;
    if (eng::Sprite* frame = CMOXButton::spriteForPicture("frame01.png")) {
        frame->setPosition(eng::Vec2(w / 2, h / 2));
        // The row's board narrows with a cropped window.
        frame->setScaleX(w / eng::Director::getInstance()->getWinSize().width);
        cell->addChild(frame, 0);
    }
    // The longer side is fitted and small pictures are never enlarged. On a row 640 wide the limit
    // is min(100, 115.2) = 100, so a 160 x 120 picture is scaled by 0.625; on a row 500 wide the
    // limit is 90 and the scale 0.5625.
    if (eng::Sprite* icon = CMOXButton::spriteForPicture(picture)) {
        const eng::Size s = icon->getContentSize();
        if (s.width > 0 && s.height > 0)
            // 100 points, less on a row narrowed by a tall phone, so it keeps clear of the name.
            icon->setScale(std::min(1.0f, std::min(100.0f, 0.18f * w) / std::max(s.width, s.height)));
        icon->setPosition(eng::Vec2(w * 0.11f, h / 2));
        cell->addChild(icon, 2);
    }
    addLabel(cell, name, 28, eng::Vec2(w * 0.2f, h - 14), eng::Vec2(0, 1), w * 0.44f);
    addLabel(cell, description, 18, eng::Vec2(w * 0.2f, h - 50), eng::Vec2(0, 1), w * 0.48f);
    // A negative count draws no stars at all, while 0 draws three unlit ones; a count of 2 lights
    // the first two.
    for (int i = 0; stars >= 0 && i < 3; ++i) {
        const char* star = i < stars ? "user_interface/star_on.png" : "user_interface/star_off.png";
        if (eng::Sprite* s = CMOXButton::spriteForPicture(star)) {
            s->setScale(0.6f);
            s->setPosition(eng::Vec2(w * 0.21f + i * 32, 22));
            cell->addChild(s, 2);
        }
    }
    if (showPrice) {
        if (eng::Sprite* cookie = CMOXButton::spriteForPicture(kCookieIcon)) {
            cookie->setScale(0.55f);
            cookie->setPosition(eng::Vec2(w * 0.70f, h * 0.72f));
            cell->addChild(cookie, 2);
        }
        addLabel(cell, std::to_string(price), 26, eng::Vec2(w * 0.74f, h * 0.72f), eng::Vec2(0, 0.5f));
    }
    if (CMOXButton* buy =
            CMOXButton::createScalable(kBuyButton, this, menu_selector(CMOXShopTabLayer::BuyButtonCallBack))) {
        buy->setText(buyText, kFont, 30);
        // Sized about its own position.
        buy->setContentSize(eng::Size(0, 0));
        buy->setScale(0.75f);
        buy->setScrollable(true);
        // This tag is the only link from a tapped button to its row; buttonTag reads it back, so
        // it has to be the item type and not the row index.
        buy->setTag(type);
        buy->setPosition(eng::Vec2(w * 0.82f, h * 0.3f));
        cell->addChild(buy, 4);
    }
    return cell;
}

// The type a buy button carries, from its item or the button itself.
static int buttonTag(eng::Ref* sender)
{
    // The sender may be a node inside the button, so the search climbs the parents to the first
    // CMOXButton. The -1 for none matches no row, and the tap is dropped.
    for (auto* n = dynamic_cast<eng::Node*>(sender); n; n = n->getParent())
        if (auto* button = dynamic_cast<CMOXButton*>(n))
            return button->getTag();
    return -1;
}

// --- Gadgets ------------------------------------------------------------------

CMOXGadgetsLayer* CMOXGadgetsLayer::create()
{
    return eng::createAutoreleased<CMOXGadgetsLayer>();
}

int CMOXGadgetsLayer::GetStepForGadget(EGadgetType type)
{
    // These four go from level 0 to 3 in one purchase, at the price of level 1. Any type not named
    // here is sold level by level and shows stars in its row.
    switch (type) {
    case GadgetLottoTicket:
    case GadgetGravityBelt:
    case GadgetTurboOven:
    case GadgetFreePass:
        return 3;
    default:
        return 1;
    }
}

bool CMOXGadgetsLayer::init()
{
    if (!eng::Layer::init())
        return false;
    m_gadgets = CMOXGameManager::GetDictionaryForFilename("Gadgets.plist");
    if (m_gadgets.empty())
        eng::log("shop: \"Gadgets.plist\" is missing or empty; no gadget is offered");
    for (int t = 0; t < GadgetNone; ++t) {
        const auto type = static_cast<EGadgetType>(t);
        // The same key names the entry in the data file and the level in the profile store, so
        // renaming it in one place breaks either the offer or the saved level.
        const char* key = ProfileKeys::GadgetLevelKeys[t];
        const eng::ValueMap* entry = readMap(m_gadgets, key);
        if (!entry) {
            if (!m_gadgets.empty())
                eng::log("shop: \"Gadgets.plist\" has no entry \"%s\"; the gadget is not offered", key);
            continue;
        }
        Row row;
        row.type = type;
        row.title = readText(*entry, "Title");
        row.image = readText(*entry, "Image");
        row.description = readText(*entry, "Description");
        bool priced = true;
        // All three prices are required even for a gadget bought in one step, and one bad price
        // drops the whole row. That way no later lookup can meet a -1.
        for (int l = 0; l < 3; ++l) {
            const std::string level = "Level" + std::to_string(l + 1);
            const eng::ValueMap* levelEntry = readMap(*entry, level);
            row.price[l] = levelEntry ? readPrice(*levelEntry, "Coins") : -1;
            if (row.price[l] < 0) {
                eng::log("shop: \"Gadgets.plist\" entry \"%s\" has no valid price for \"%s\"; the gadget is not "
                         "offered",
                         key, level.c_str());
                priced = false;
                break;
            }
        }
        if (!priced)
            continue;
        // The list and popups take the gadget's name from the text table through getName, so the
        // title serves here only as a check that the entry is complete.
        if (row.title.empty()) {
            eng::log("shop: \"Gadgets.plist\" entry \"%s\" has no \"Title\"; the gadget is not offered", key);
            continue;
        }
        m_rows.push_back(std::move(row));
    }
    ReloadStrings();
    return true;
}

void CMOXGadgetsLayer::ReloadStrings()
{
    // Names are filled for every type, offered or not. During init there is no table yet; on a
    // later call the reload rebuilds the cells with the new names.
    for (int t = 0; t < GadgetNone; ++t)
        m_names[t] = text(kGadgetNameText + t);
    if (m_table)
        m_table->reloadData();
}

const std::string& CMOXGadgetsLayer::getName(EGadgetType type) const
{
    // A shared empty string gives out-of-range types something lasting to refer to. For valid
    // types the reference leads into m_names, whose text changes on ReloadStrings.
    static const std::string none;
    return type >= 0 && type < GadgetNone ? m_names[type] : none;
}

// The pointer leads into m_rows, which is filled only in init, so it stays valid through a
// purchase.
const CMOXGadgetsLayer::Row* CMOXGadgetsLayer::RowFor(EGadgetType type) const
{
    const int i = RowIndexFor(type);
    return i >= 0 ? &m_rows[i] : nullptr;
}

int CMOXGadgetsLayer::RowIndexFor(EGadgetType type) const
{
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].type == type)
            return static_cast<int>(i);
    return -1;
}

unsigned CMOXGadgetsLayer::numberOfCellsInTableView(eng::TableView*)
{
    return static_cast<unsigned>(m_rows.size());
}

eng::TableViewCell* CMOXGadgetsLayer::tableCellAtIndex(eng::TableView* table, unsigned idx)
{
    if (idx >= m_rows.size())
        return nullptr;
    const Row& row = m_rows[idx];
    // A stored level outside 0 to 3 is pulled into range, so the array index and the star count
    // below stay within bounds.
    const int level = std::clamp(CMOXGadget::GetLevelForGadget(row.type), 0, 3);
    // The button has one text for a first purchase, another for an upgrade from level 1 or 2, and
    // a third once level 3 is reached.
    const int buyText = level == 0 ? 130 : level < 3 ? 171 : 203;
    const int stars = GetStepForGadget(row.type) == 1 ? level : -1;
    // price[level] is the cost of the next level. At level 3 there is none, so the index stops at
    // 2 to stay inside the array and the price is hidden.
    return BuildCell(table, row.type, row.image, getName(row.type), row.description, row.price[std::min(level, 2)],
                     level < 3, text(buyText), stars);
}

void CMOXGadgetsLayer::BuyButtonCallBack(eng::Ref* sender)
{
    // One popup at a time: a second tap while one is open buys nothing more.
    if (getPopupVisible())
        return;
    const int tag = buttonTag(sender);
    const Row* row = RowFor(static_cast<EGadgetType>(tag));
    if (!row)
        return;
    const int level = CMOXGadget::GetLevelForGadget(row->type);
    const int price = row->price[std::clamp(level, 0, 2)];
    const int balance = Balance();
    // Nothing is charged here; the type is only remembered until the player answers. With prices
    // of 100, 250 and 500, level 1 and 200 cookies, the price is 250 and the last branch reports
    // 50 missing. That branch is reached only when the balance is too small, so the shortfall is
    // always positive.
    if (level < 3 && balance >= price) {
        m_selected = row->type;
        OpenPopup(kScreenConfirmGadget, text(184), fillNameAndNumber(text(186), getName(row->type), price));
    } else if (level > 2) {
        m_selected = GadgetNone;
        OpenPopup(kScreenInfo, text(130), text(204));
    } else {
        m_selected = GadgetNone;
        OpenPopup(kScreenShortfall, text(130), fill(text(133), {std::to_string(price - balance)}));
    }
}

void CMOXGadgetsLayer::UpdateScreen()
{
    // The selection is taken and cleared at once, so a second call without a new question finds no
    // row and buys nothing.
    const Row* row = RowFor(m_selected);
    m_selected = GadgetNone;
    if (!row)
        return;
    // The store may have changed since the question was asked: read it again
    // and never charge more than the balance holds.
    const int level = CMOXGadget::GetLevelForGadget(row->type);
    const int balance = Balance();
    if (level > 2) {
        OpenPopup(kScreenInfo, text(130), text(204));
        return;
    }
    // Levels above 2 have returned already and negative ones count as 0, so the index is 0, 1 or
    // 2.
    const int price = row->price[std::max(level, 0)];
    if (balance < price) {
        eng::log("shop: %d cookies are not enough for %s at %d; nothing is bought", balance,
                 ProfileKeys::GadgetLevelKeys[row->type], price);
        OpenPopup(kScreenShortfall, text(130), fill(text(133), {std::to_string(price - balance)}));
        return;
    }
    const int step = GetStepForGadget(row->type);
    // From level 0 a one-time gadget lands on 3 and any other on 1. The cap matters when a
    // one-time gadget is found at level 1 or 2, where adding 3 would overshoot.
    const int newLevel = std::min(3, std::max(level, 0) + step);
    StorePurchase(ProfileKeys::GadgetLevelKeys[row->type], newLevel, balance - price);
    // Missions count a gadget only when it is first acquired; later levels do not add to them.
    if (level <= 0)
        CMOXMissionManager::sharedManager()->updateGadgetData(1);
    const std::string& name = getName(row->type);
    if (step == 3) {
        OpenPopup(kScreenInfo, text(130), fill(text(202), {name}));
    } else {
        // The same words in every language.
        OpenPopup(kScreenInfo, text(130), fill("Successfully bought %s to level %d", {name, std::to_string(newLevel)}));
        // Only a rise to level 2 or 3 sets this flag, not the first purchase. It is set after
        // StorePurchase has flushed, so it needs a flush of its own.
        if (newLevel > 1) {
            store().setBoolForKey(ProfileKeys::KeyOfGadgetUpdated, true);
            store().flush();
        }
    }
    // The row was found above, so its index cannot be -1 when it is made unsigned.
    RefreshAfterPurchase(static_cast<unsigned>(RowIndexFor(row->type)));
}

// --- Boosters -----------------------------------------------------------------

CMOXBoostersLayer* CMOXBoostersLayer::create()
{
    return eng::createAutoreleased<CMOXBoostersLayer>();
}

bool CMOXBoostersLayer::init()
{
    if (!eng::Layer::init())
        return false;
    m_boosters = CMOXGameManager::GetDictionaryForFilename("Boosters.plist");
    m_prices = CMOXGameManager::GetDictionaryForFilename("BoosterPrice.plist");
    if (m_boosters.empty() || m_prices.empty())
        eng::log("shop: \"Boosters.plist\" or \"BoosterPrice.plist\" is missing or empty; no booster is offered");
    for (EIngameItemType type : kBoosterTypes) {
        // The key list has no place for ItemNone, so it is indexed by type - 1; the purchase code
        // must use the same shift or it would raise another booster's level.
        const char* key = ProfileKeys::BoosterLevelKeys[type - 1];
        const eng::ValueMap* entry = readMap(m_boosters, key);
        const eng::ValueMap* prices = readMap(m_prices, key);
        if (!entry || !prices) {
            if (!m_boosters.empty() && !m_prices.empty())
                eng::log("shop: booster \"%s\" has no entry in \"%s\"; it is not offered", key,
                         entry ? "BoosterPrice.plist" : "Boosters.plist");
            continue;
        }
        Row row;
        row.type = type;
        row.title = readText(*entry, "Title");
        row.image = readText(*entry, "Image");
        // Descriptions are optional: a missing one leaves blank text at that level but does not
        // remove the row, unlike a missing title or price.
        row.description = {readText(*entry, "Description"), readText(*entry, "Description2"),
                           readText(*entry, "Description3")};
        bool priced = true;
        const char* priceKeys[3] = {"Coins", "Coins2", "Coins3"};
        for (int l = 0; l < 3 && priced; ++l) {
            row.price[l] = readPrice(*prices, priceKeys[l]);
            if (row.price[l] < 0) {
                eng::log("shop: \"BoosterPrice.plist\" entry \"%s\" has no valid \"%s\"; the booster is not offered",
                         key, priceKeys[l]);
                priced = false;
            }
        }
        if (!priced)
            continue;
        if (row.title.empty()) {
            eng::log("shop: \"Boosters.plist\" entry \"%s\" has no \"Title\"; the booster is not offered", key);
            continue;
        }
        m_rows.push_back(std::move(row));
    }
    ReloadStrings();
    return true;
}

void CMOXBoostersLayer::ReloadStrings()
{
    // Indexed by the type itself, with an empty name at ItemNone, unlike the level keys, which are
    // shifted by one.
    for (int t = 0; t < static_cast<int>(m_names.size()); ++t)
        m_names[t] = t == ItemNone ? std::string() : text(kBoosterNameText + t);
    if (m_table)
        m_table->reloadData();
}

const std::string& CMOXBoostersLayer::getName(EIngameItemType type) const
{
    static const std::string none;
    return type > ItemNone && type <= ItemThunderBolt ? m_names[type] : none;
}

void CMOXBoostersLayer::setVisible(bool visible)
{
    // The base call comes first, so the table and its rows exist before the tutorial is shown over
    // them.
    CMOXShopTabLayer::setVisible(visible);
    if (!visible)
        return;
    CMOXShopScene* s = shop();
    if (!s)
        return;
    CMOXTutorialLayer* overlay = CMOXGameManager::sharedGameManager()->getTutorialLayerForShopScene();
    // An overlay that already has a parent is on display somewhere and must not be added a second
    // time.
    if (!overlay || overlay->getParent())
        return;
    // Added to the shop, not to this tab, and before it is asked to show its instruction. When it
    // has nothing to show it is taken off again, so no idle layer stays on top.
    s->addChild(overlay, CMOXShopScene::kTutorialZ);
    if (!overlay->ShowinstructionForShopScene(s))
        overlay->removeFromParentAndCleanup(true);
}

// Takes a plain int because button tags and m_selected are ints; -1 from buttonTag and 0 from
// ClearSelection match no row.
const CMOXBoostersLayer::Row* CMOXBoostersLayer::RowFor(int type) const
{
    const int i = RowIndexFor(type);
    return i >= 0 ? &m_rows[i] : nullptr;
}

int CMOXBoostersLayer::RowIndexFor(int type) const
{
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].type == type)
            return static_cast<int>(i);
    return -1;
}

unsigned CMOXBoostersLayer::numberOfCellsInTableView(eng::TableView*)
{
    return static_cast<unsigned>(m_rows.size());
}

eng::TableViewCell* CMOXBoostersLayer::tableCellAtIndex(eng::TableView* table, unsigned idx)
{
    if (idx >= m_rows.size())
        return nullptr;
    const Row& row = m_rows[idx];
    const int level = std::clamp(GetItemLevel(row.type), 0, 3);
    const int buyText = level == 0 ? 130 : level < 3 ? 171 : 203;
    // The name here comes from the data file, while the popups use the text table. Levels 2 and 3
    // share the third description, and at level 3 the price is hidden.
    return BuildCell(table, row.type, row.image, row.title, row.description[std::min(level, 2)],
                     row.price[std::min(level, 2)], level < 3, text(buyText), level);
}

void CMOXBoostersLayer::BuyButtonCallBack(eng::Ref* sender)
{
    if (getPopupVisible())
        return;
    const Row* row = RowFor(buttonTag(sender));
    if (!row)
        return;
    const int level = GetItemLevel(row->type);
    // Above level 2 there is nothing left to buy; the 0 only fills the variable, since the first
    // branch demands level 2 or less and the second does not look at the price.
    const int price = level >= 0 && level <= 2 ? row->price[level] : 0;
    const int balance = Balance();
    eng::log("Item type is %d and item level is %d", static_cast<int>(row->type), level);
    if (level <= 2 && balance >= price) {
        m_selected = row->type;
        // Kept for getSelectedPrice; UpdateScreen does not charge this amount but looks the price
        // up again from the level it finds then.
        m_selectedPrice = price;
        OpenPopup(kScreenConfirmBooster, text(184), fill(text(185), {getName(row->type)}));
    } else if (level > 2) {
        ClearSelection();
        OpenPopup(kScreenInfo, text(171), text(204));
    } else {
        ClearSelection();
        OpenPopup(kScreenShortfall, text(171), fill(text(133), {std::to_string(price - balance)}));
    }
}

void CMOXBoostersLayer::UpdateScreen()
{
    const Row* row = RowFor(m_selected);
    // Cleared after the row is looked up and before any return, so every way out leaves nothing
    // selected.
    ClearSelection();
    if (!row)
        return;
    const int level = std::max(0, GetItemLevel(row->type));
    const int balance = Balance();
    if (level > 2) {
        OpenPopup(kScreenInfo, text(171), text(204));
        return;
    }
    const int price = row->price[level];
    if (balance < price) {
        eng::log("shop: %d cookies are not enough for %s at %d; nothing is bought", balance,
                 ProfileKeys::BoosterLevelKeys[row->type - 1], price);
        OpenPopup(kScreenShortfall, text(171), fill(text(133), {std::to_string(price - balance)}));
        return;
    }
    // At level 1 with a second price of 300 and 1000 cookies, this stores level 2 and a balance of
    // 700. The check above has made sure the difference is not negative.
    StorePurchase(ProfileKeys::BoosterLevelKeys[row->type - 1], level + 1, balance - price);
    // Tested against the level before the purchase, so missions hear of a booster's first upgrade
    // only.
    if (level == 0)
        CMOXMissionManager::sharedManager()->updateUpgradeData(1);
    OpenPopup(kScreenInfo, text(171), fill(text(202), {getName(row->type)}));
    RefreshAfterPurchase(static_cast<unsigned>(RowIndexFor(row->type)));
}
