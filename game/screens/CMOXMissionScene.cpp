/*
 * Shows the missions as a scrolling list with a round progress meter on each row. init takes the
 * progress from the mission manager and the names from a text file, turns the progress into rows,
 * and drops those without a name. The table then asks this layer for the row count and the cells,
 * and each cell joins a row to its text by kind and index. Rows point into the progress map, so
 * that map must stay in place and unchanged while they are in use. The list has to be complete
 * before the table is reloaded.
 */
#include "game/screens/CMOXMissionScene.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/app/CMOXGameUtils.h"
#include "game/app/CMOXTextProvider.h"
#include "game/progression/CMOXGameManager.h"
#include "game/progression/CMOXMissionManager.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

constexpr const char* kFont = "Common/Mungo.ttf";
constexpr const char* kTextFile = "MissionsData.plist";
// Marks something finished, in two places: as the lastAchieved of a ladder or as the limit of a
// single mission. PercentageForRow turns either into a full meter.
constexpr int kDone = -999;
constexpr int kTitleText = 8;

// Kinds kept per character or per stage: every entry is a mission, none is a
// progress record.
bool indexedKind(const std::string& kind)
{
    return kind == "characterDistance" || kind == "ThemeDistance" || kind == "CompleteTheme";
}

// The kinds in the order the mission file lists them, which is the order of
// the rows. A dictionary only keeps its keys sorted, so the order is kept here;
// kinds the game does not know follow in the dictionary's order.
constexpr const char* kRowOrder[] = {
    "coins",          "lasagnas",
    "distance",       "dollar",
    "superman",       "thunderbolt",
    "Powerup",        "gravitybelt",
    "lotto",          "slotmachine",
    "trap",           "die",
    "tunnel",         "dchallenge",
    "WithoutCoin",    "WithoutItem",
    "Upgrade",        "Gadget",
    "GadgetSlot",     "Barley",
    "UnlockAllChars", "characterDistance",
    "ThemeDistance",  "CompleteTheme",
};

// Returns pointers into the map passed in, so nothing is copied and the map must outlive the
// result. Kinds that are absent leave no gap.
std::vector<const std::pair<const std::string, eng::Value>*> kindsInOrder(const eng::ValueMap& missions)
{
    std::vector<const std::pair<const std::string, eng::Value>*> out;
    for (const char* kind : kRowOrder) {
        auto it = missions.find(kind);
        if (it != missions.end())
            out.push_back(&*it);
    }
    for (const auto& kv : missions)
        if (std::find(std::begin(kRowOrder), std::end(kRowOrder), kv.first) == std::end(kRowOrder))
            out.push_back(&kv);
    return out;
}

// The mission files keep their numbers as text ("-1"); anything that reads
// as no number gives the fallback.
int intIn(const eng::ValueMap& entry, const char* key, int fallback)
{
    auto it = entry.find(key);
    if (it == entry.end())
        return fallback;
    const eng::Value& v = it->second;
    if (v.isNumber())
        return v.asInt();
    if (v.isString()) {
        const std::string& s = v.asString();
        char* end = nullptr;
        const long n = std::strtol(s.c_str(), &end, 10);
        // The whole text has to be a number that fits an int: "-1" gives -1, while "12a" and an
        // empty text give the fallback.
        if (!s.empty() && end && *end == '\0' && n >= INT_MIN && n <= INT_MAX)
            return static_cast<int>(n);
    }
    return fallback;
}

std::string stringIn(const eng::ValueMap* entry, const char* key)
{
    // Null is allowed because cells pass on the result of textFor unchecked; they then show empty
    // texts.
    if (!entry)
        return {};
    auto it = entry->find(key);
    return it != entry->end() && it->second.isString() ? it->second.asString() : std::string();
}

float percentOf(long long part, int limit)
{
    // A missing limit reads as 0 and must not be divided by. The result is not limited here: 150
    // of 120 gives 125, which PercentageForRow cuts to 100.
    if (limit == 0)
        return 0;
    return static_cast<float>(static_cast<double>(part) * 100.0 / limit);
}

} // namespace

// Flattens the map of lists into one list of rows. Each row keeps a pointer into the given map,
// which must therefore outlive the rows and not change.
std::vector<CMOXMissionScene::Row> CMOXMissionScene::BuildRows(const eng::ValueMap& missions)
{
    std::vector<Row> rows;
    for (const auto* kv : kindsInOrder(missions)) {
        const std::string& kind = kv->first;
        const eng::Value& value = kv->second;
        if (!value.isVector())
            continue;
        const eng::ValueVector& entries = value.asValueVector();
        std::size_t count = entries.size();
        Row base;
        base.kind = kind;
        // A list whose last entry has no name is a ladder: that entry is the shared progress
        // record, not a mission. Four entries of that sort give three rows, each carrying the
        // record's lastAchieved and totalCollected.
        if (!indexedKind(kind) && count > 0) {
            const eng::ValueMap& last = entries.back().asValueMap();
            if (last.find("name") == last.end()) {
                base.ladder = true;
                // Without a stored value the ladder counts as not begun: -1 makes the row with
                // index 0 the one in progress.
                base.lastAchieved = intIn(last, "lastAchieved", -1);
                base.totalCollected = intIn(last, "totalCollected", 0);
                --count;
            }
        }
        for (std::size_t i = 0; i < count; ++i) {
            if (!entries[i].isMap()) {
                eng::log("missions screen: entry %zu of \"%s\" is not a mission; left out", i + 1, kind.c_str());
                continue;
            }
            Row row = base;
            row.entry = &entries[i].asValueMap();
            // The position in the original list, not among the rows kept. It finds the text in
            // textFor and is compared with lastAchieved, so it must not close up when an entry is
            // left out.
            row.index = static_cast<int>(i);
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

// Gives the meter's value from 0 to 100. In a ladder with lastAchieved 1, rows 0 and 1 are full,
// row 2 shows the collected total against its own limit (30 of 120 is 25), and row 3 is empty. A
// single mission uses its own distanceCovered instead.
float CMOXMissionScene::PercentageForRow(const Row& row)
{
    if (!row.entry)
        return 0;
    const int limit = intIn(*row.entry, "limit", 0);
    float p = 0;
    if (row.ladder) {
        const int a = row.lastAchieved;
        if (a == kDone || row.index <= a)
            p = 100;
        else if (row.index == a + 1)
            p = percentOf(row.totalCollected, limit);
    } else if (limit == kDone) {
        p = 100;
    } else {
        p = percentOf(intIn(*row.entry, "distanceCovered", 0), limit);
    }
    // Totals beyond the limit, and negative values, are cut to what the meter can show.
    return std::clamp(p, 0.0f, 100.0f);
}

// The layer is made first, so no scene is created when the layer fails.
eng::Scene* CMOXMissionScene::GetScene()
{
    CMOXMissionScene* layer = create();
    eng::Scene* scene = layer ? eng::Scene::create() : nullptr;
    if (!scene)
        return nullptr;
    scene->addChild(layer);
    return scene;
}

CMOXMissionScene* CMOXMissionScene::create()
{
    return eng::createAutoreleased<CMOXMissionScene>();
}

CMOXMissionScene::~CMOXMissionScene()
{
    // The table asks its data source while it goes; this layer goes first.
    if (tableView) {
        tableView->setDataSource(nullptr);
        tableView->setDelegate(nullptr);
    }
}

// Fails just when the base layer does. A missing board, button, table or label is skipped, and the
// rest of the screen is still built.
bool CMOXMissionScene::init()
{
    if (!eng::Layer::init())
        return false;
    eng::Director* director = eng::Director::getInstance();
    const eng::Size win = director->getWinSize();
    const float W = win.width, H = win.height;
    // The visible rectangle is the part of the window the frame shows: a
    // tall phone crops the sides.
    const float ox = CMOXGameUtils::getShownRect().getMinX();
    const float vw = CMOXGameUtils::getShownRect().size.width;
    // Squeezes window shares into the shown part. With a window of 640 of which 576 show from 32
    // on, r is 0.9, and a point at 0.75 of the width lands at 32 + 0.9 * 480 = 464, three quarters
    // across the shown part.
    const float r = W > 0 ? vw / W : 1;
    const float f = CMOXGameUtils::getImageScaleFactorX();

    // 1. The sky.
    if (eng::LayerColor* sky = eng::LayerColor::create(eng::Color4B(104, 191, 246, 255), W, H))
        addChild(sky, -5);

    // 2. The boards above and below the list.
    eng::Sprite* top = eng::Sprite::createWithSpriteFrameName("board_up01.png");
    eng::Sprite* bottom = eng::Sprite::createWithSpriteFrameName("board_down01.png");
    // Stay 0 when a board is missing, so the list takes up its room.
    float topHeight = 0, bottomHeight = 0;
    if (top) {
        top->setPosition(W / 2, 0.93f * H);
        CMOXGameUtils::AspectScale(top, CMOXGameUtils::getImageScaleFactorX());
        addChild(top);
        topHeight = top->getContentSize().height;
    }
    if (bottom) {
        bottom->setPosition(W / 2, 0.075f * H);
        // A plain scale is enough when the view is stretched equally both ways; otherwise
        // AspectScale handles the board.
        const float sx = director->getViewScaleX(), sy = director->getViewScaleY();
        if (sx == sy)
            bottom->setScale(f);
        else
            CMOXGameUtils::AspectScale(bottom, f);
        addChild(bottom);
        bottomHeight = bottom->getContentSize().height;
    }

    // 3. The rows.
    progress = CMOXMissionManager::sharedManager()->getMissionDataDictionary();
    texts = eng::FileUtils::getInstance().getValueMapFromFile(kTextFile);
    // Built from the member, not from a temporary, because the rows keep pointers into it.
    progressRows = BuildRows(progress);
    // Reported once here; the filter below then stays quiet instead of repeating it for each row,
    // and the list ends up empty.
    if (texts.empty())
        eng::log("missions screen: \"%s\" is missing or empty; no mission can be named", kTextFile);
    for (const auto& [kind, entries] : texts)
        if (!entries.isVector())
            eng::log("missions screen: \"%s\" holds no list of missions for \"%s\"", kTextFile, kind.c_str());
    // A mission the text file does not name is left out.
    std::erase_if(progressRows, [this](const Row& row) {
        const eng::ValueMap* text = textFor(row);
        // The default iterator just fills the place when there is no text; the test below looks at
        // text first and so does not compare it.
        const auto name = text ? text->find("name") : eng::ValueMap::const_iterator();
        if (text && name != text->end() && name->second.isString() && !name->second.asString().empty())
            return false;
        if (!texts.empty())
            eng::log("missions screen: \"%s\" has no name for mission %d of \"%s\"; it is left out", kTextFile,
                     row.index + 1, row.kind.c_str());
        // True removes the row.
        return true;
    });

    // 4. Back.
    backButton =
        CMOXButton::createScalable("btn_back01.png", this, menu_selector(CMOXMissionScene::BackButtonCallback));
    if (backButton) {
        backButton->setPosition(ox + 0.2f * vw, 0.07f * H);
        addChild(backButton, 10);
        // Whole on screen where a narrow frame leaves less room at the side.
        CMOXGameUtils::FitInShownRect({backButton});
    }

    // 5. The list between the boards.
    const float listHeight = std::max(0.0f, H - 0.8f * topHeight - 0.8f * bottomHeight);
    // Takes 0.8 of each board's height off the window: 960 with boards of 150 and 125 leaves 740.
    // The lower bound keeps the height from going negative in a very low window.
    tableView = eng::TableView::create(this, eng::Size(kRowWidth, listHeight));
    if (tableView) {
        tableView->setDirection(eng::ScrollView::Direction::Vertical);
        tableView->setVerticalFillOrder(eng::TableView::VerticalFillOrder::TopDown);
        tableView->setDelegate(this);
        tableView->setPosition(0, 145);
        addChild(tableView, 6);
        // Last, because the table asks for the count and the cells from here on; the filtered
        // rows, direction and fill order have to be settled by then.
        tableView->reloadData();
    }

    // 6. The title over its shadow.
    const std::string title = CMOXTextProvider::getLocalizedString(kTitleText);
    titleShadow = eng::Label::create(title, kFont, 48);
    titleLabel = eng::Label::create(title, kFont, 48);
    if (titleShadow && titleLabel) {
        titleShadow->setColor(eng::Color3B(0, 0, 0));
        // Two points to the right and up from the title, and one z below it.
        titleShadow->setPosition(ox + r * (0.75f * W + 2), 0.94f * H + 2);
        titleLabel->setPosition(ox + r * 0.75f * W, 0.94f * H);
        float scale = f;
        // A title wider than 0.4 of the shown width drops to 0.7. At 640 shown the limit is 256,
        // so a title 300 wide with f at 1 becomes 210 wide. The shadow takes the same scale to
        // stay aligned.
        if (titleLabel->getContentSize().width * f > 0.4f * vw)
            scale = 0.7f;
        titleShadow->setScale(scale);
        titleLabel->setScale(scale);
        addChild(titleShadow, 7);
        addChild(titleLabel, 8);
    }

    // 7.
    setKeypadEnabled(true);
    return true;
}

// Finds a row's text at the same kind and index in the text file, so both files must list their
// missions in the same order. Null when the kind has no list, the list is too short or the entry
// is not a map.
const eng::ValueMap* CMOXMissionScene::textFor(const Row& row) const
{
    auto it = texts.find(row.kind);
    if (it == texts.end() || !it->second.isVector())
        return nullptr;
    const eng::ValueVector& entries = it->second.asValueVector();
    if (row.index < 0 || static_cast<std::size_t>(row.index) >= entries.size() ||
        !entries[static_cast<std::size_t>(row.index)].isMap())
        return nullptr;
    return &entries[static_cast<std::size_t>(row.index)].asValueMap();
}

eng::Size CMOXMissionScene::cellSizeForTable(eng::TableView*)
{
    return {kRowWidth, kRowHeight};
}

unsigned CMOXMissionScene::numberOfCellsInTableView(eng::TableView*)
{
    return static_cast<unsigned>(progressRows.size());
}

// Fills an empty cell from scratch on each call, so nothing from an earlier row can remain. The z
// orders, not the order of the code, decide what covers what. An index past the end returns the
// cell empty.
eng::TableViewCell* CMOXMissionScene::tableCellAtIndex(eng::TableView* table, unsigned idx)
{
    eng::TableViewCell* cell = table->dequeueEmptyCell();
    if (!cell || idx >= progressRows.size())
        return cell;

    eng::Director* director = eng::Director::getInstance();
    const eng::Size win = director->getWinSize();
    const float W = win.width, H = win.height;
    // The visible rectangle is the part of the window the frame shows: a
    // tall phone crops the sides.
    const float ox = CMOXGameUtils::getShownRect().getMinX();
    const float vw = CMOXGameUtils::getShownRect().size.width;
    const float r = W > 0 ? vw / W : 1;
    const float f = CMOXGameUtils::getImageScaleFactorX();
    const Row& row = progressRows[idx];
    const eng::ValueMap* text = textFor(row);
    if (!text)
        eng::log("missions screen: no text for mission %d of \"%s\"", row.index + 1, row.kind.c_str());

    // 1. The row's frame.
    if (eng::Sprite* frame = eng::Sprite::createWithSpriteFrameName("frame01.png")) {
        frame->setScale(f);
        frame->setPosition(W / 2, 0.06f * H);
        cell->addChild(frame, 0);
    }
    // 3. The dark disc of the indicator (drawn first, below the texts).
    const eng::Vec2 disc(ox + r * 0.11f * W, 0.06f * H);
    // The right edge of the disc, which the texts must clear; without the picture it stays at the
    // disc's centre.
    float discRight = disc.x;
    if (eng::Sprite* back = eng::Sprite::createWithSpriteFrameName("black_bg.png")) {
        back->setPosition(disc);
        cell->addChild(back, 1);
        discRight += back->getContentSize().width / 2;
    }
    // 2. Name and description, centred where they were; where a narrow frame
    // brings the disc or the edge closer than their width, they are kept
    // clear of both (narrower lines, a smaller name).
    const float textX = ox + r * 0.53f * W;
    // The widest a centred text may be: twice the distance to the nearer obstacle, less 8 points
    // of margin. With 640 shown from 0, textX is 339.2; a disc ending at 110.4 leaves 220.8 on the
    // left against 292.8 on the right, so room is 441.6.
    const float room = 2 * std::min(textX - discRight - 8, ox + vw - 8 - textX);
    if (eng::Label* name = eng::Label::create(stringIn(text, "name"), kFont, 31)) {
        name->setColor(eng::Color3B(0, 0, 0));
        name->setPosition(textX, 0.08f * H);
        const float width = name->getContentSize().width;
        if (width > 0.7f * vw)
            name->setScale(0.75f);
        // Tests the width after the first reduction, but divides by the unscaled one because
        // setScale replaces the scale. With the room above, a name 600 wide goes to 0.75, is still
        // 450 wide, and ends at 0.736.
        if (room > 0 && width * name->getScale() > room)
            name->setScale(room / width);
        cell->addChild(name, 2);
    }
    // Half the window unless the room is smaller. When there is no room at all the half is used
    // again, since a width of zero or less is no use for wrapping.
    const float wrap = room > 0 ? std::min(W / 2, room) : W / 2;
    // The height of 0 leaves the number of lines open, so a long description wraps instead of
    // being cut.
    if (eng::Label* about = eng::Label::create(stringIn(text, "description"), kFont, 20, eng::Size(wrap, 0))) {
        about->setColor(eng::Color3B(90, 60, 30));
        about->setPosition(textX, 0.04f * H);
        cell->addChild(about, 3);
    }
    // 4. The indicator on the disc, the mission's picture on top.
    if (eng::Sprite* fill = eng::Sprite::createWithSpriteFrameName("white_bg.png")) {
        if (eng::ProgressTimer* meter = eng::ProgressTimer::create(fill)) {
            meter->setType(eng::ProgressTimer::Type::Radial);
            // The sweep turns about the middle of the picture, which lies on the disc's centre.
            meter->setMidpoint(eng::Vec2(0.5f, 0.5f));
            meter->setPercentage(PercentageForRow(row));
            meter->setPosition(disc);
            // Lets the meter be found again among the cell's children.
            meter->setTag(kMeterTag);
            cell->addChild(meter, 4);
        }
    }
    const std::string picture = stringIn(text, "imageName");
    // The frame is looked up first because the icon below is used without a null check; an unknown
    // picture leaves the meter without an icon.
    if (!picture.empty() && eng::SpriteFrameCache::getInstance().getSpriteFrameByName(picture)) {
        eng::Sprite* icon = eng::Sprite::createWithSpriteFrameName(picture);
        icon->setPosition(disc);
        cell->addChild(icon, 5);
    }
    return cell;
}

// Disables the button against a second tap, then takes the same way as the back key, which enables
// it again if no other scene came up.
void CMOXMissionScene::BackButtonCallback(eng::Ref*)
{
    if (backButton)
        backButton->setEnabled(false);
    keyBackClicked();
}

void CMOXMissionScene::keyBackClicked()
{
    CMOXGameManager* manager = CMOXGameManager::sharedGameManager();
    // Kept for comparison: an unchanged scene instance after the load means the main menu was not
    // built.
    eng::Scene* before = manager->getCurrentSceneInstance();
    manager->loadScene(SceneMainMenu);
    // Nowhere to go: the screen stays usable.
    if (manager->getCurrentSceneInstance() == before && backButton)
        backButton->setEnabled(true);
}
