/*
 * Builds a checkpoint picker for one stage as a single long node, Pages, with one page per
 * checkpoint side by side, and slides it a screen at a time by arrow or swipe. Opening it reads
 * the price list, the saved count of open checkpoints and the lasagna balance, and from these
 * gives each page its look. Pressing a page's button starts a run, offers a purchase or explains
 * what is missing; the purchase itself happens in UpdateScreen once the popup's OK comes back. Two
 * pieces of state tie the steps together: Sliding holds off input while the pages move, and
 * PendingUnlock remembers the one purchase on offer. Page numbers and CurrentPage count from 1,
 * while PagesData, button tags and PendingUnlock count from 0.
 */
#include "game/screens/CMOXCheckPointSelectionScene.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/io/UserDefault.h"
#include "game/app/CMOXGameUtils.h"
#include "game/app/CMOXSoundManager.h"
#include "game/app/CMOXTextProvider.h"
#include "game/app/CMOXVantorBridge.h"
#include "game/progression/CMOXGameManager.h"
#include "game/progression/CMOXProfileKeys.h"
#include "game/screens/CMOXMenuScreens.h"
#include "game/screens/CMOXMenuTutorial.h"
#include "game/ui/CMOXTiledSprite.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

using namespace CMOXMenuScreens;

namespace {

// The layer's own priority; the arrows and the back button take one less, so they never share a
// value with the swipe handling.
constexpr int kTouchPriority = -400;
constexpr int kKeptButtonPriority = -800;
// The tilt of the stage picture and of the pictures laid on it. Both use this value, so they stay
// lined up.
constexpr float kTurn = 5.2f;
constexpr int kPageSound = 22;

// Indexed by theme, as is kPriceEntries, so both lists must keep the order of EArcadeThemes.
constexpr const char* kStagePictures[] = {"checkpoint/Pirate.jpg", "checkpoint/Stone_age.jpg",
                                          "checkpoint/Egypotion_Desert.jpg", "checkpoint/food_factory.jpg",
                                          "checkpoint/Futuristic-city.jpg"};
constexpr const char* kPriceEntries[] = {"Pirate", "StoneAge", "Egyptian", "FoodFactory", "Futuristic"};

// What each checkpoint brings (checkpoints 2 to 10), where it sits in the
// frame (in visible widths) and how high, per stage family.
constexpr const char* kFramePictures[] = {
    "checkpoint/frame_tiles-4_image.png",       "checkpoint/frame_tiles-1_image.png",
    "checkpoint/frame_light_image.png",         "checkpoint/frame_tiles-2_image.png",
    "checkpoint/frame_breaking_image.png",      "checkpoint/frame_tiles-3_image.png",
    "checkpoint/frame_conveyer_belt_image.png", "checkpoint/frame_ladder_image.png",
    "checkpoint/frame_ladder_image.png"};
// Counted from the start of Pages, not from the page itself. Entry k belongs to the page with
// index k + 1, so 1.55 is checkpoint 2, 0.05 of a width right of that page's middle at 1.5.
constexpr float kFrameX[] = {1.55f, 2.51f, 3.525f, 4.325f, 5.4f, 6.61f, 7.48f, 8.68f, 9.68f};
// Each height here is 0.02 below kFrameYOthers, and each Egyptian one 0.01 below it; a height
// changed in one list usually has to change in all three.
constexpr float kFrameYStoneAge[] = {0.44f, 0.47f, 0.53f, 0.42f, 0.46f, 0.44f, 0.40f, 0.45f, 0.46f};
constexpr float kFrameYEgyptian[] = {0.45f, 0.48f, 0.54f, 0.43f, 0.47f, 0.45f, 0.41f, 0.46f, 0.47f};
constexpr float kFrameYOthers[] = {0.46f, 0.49f, 0.55f, 0.44f, 0.48f, 0.46f, 0.42f, 0.47f, 0.48f};
// Two more pictures for the last page, beside its regular one. Their x values start with 9 because
// that page spans widths 9 to 10.
constexpr const char* kTenthExtras[] = {"checkpoint/frame_tiles-2_image.png", "checkpoint/frame_tiles-3_image.png"};
constexpr float kTenthExtraX[] = {9.325f, 9.61f};
constexpr float kTenthExtraY[] = {0.32f, 0.36f};

eng::UserDefault& store()
{
    return eng::UserDefault::getInstance();
}

// A price list entry: a whole number, or a string of digits; -1 for anything else.
int priceValue(const eng::Value& v)
{
    long n = 0;
    if (v.getType() == eng::Value::Type::Integer) {
        n = static_cast<long>(v.asInt64());
    } else if (v.isString()) {
        const std::string s = v.asString();
        char* end = nullptr;
        // strtol sets errno on overflow but does not clear it on success, so an old error would
        // otherwise reject a good price.
        errno = 0;
        n = std::strtol(s.c_str(), &end, 10);
        // An empty string needs its own test: strtol reads nothing and leaves end on the
        // terminator, which looks like a complete number 0. The other two tests refuse trailing
        // characters, as in "12x", and values too large for long.
        if (s.empty() || *end != '\0' || errno != 0)
            return -1;
    } else {
        return -1;
    }
    // Where long has 64 bits, "3000000000" parses without an error but does not fit an int, so it
    // becomes -1 here instead of wrapping.
    return n < 0 || n > INT_MAX ? -1 : static_cast<int>(n);
}

// The lasagnas the screen may spend; a damaged store's negative balance buys
// nothing, shows as 0, and is left as it is.
int lasagnaBalance()
{
    const int value = store().getIntegerForKey(ProfileKeys::Lasagnas, 0);
    if (value < 0) {
        eng::log("checkpoints: \"%s\" holds %d; read as 0", ProfileKeys::Lasagnas, value);
        return 0;
    }
    return value;
}

} // namespace

// Gives the count of open checkpoints, which is also the 1-based number of the last open one and
// the 0-based index of the next to buy. The result is at least 1, so checkpoint 1 is open whatever
// the store holds. A value out of range is logged and left in the store.
int GetNumberOfCheckPointsUnlocked(int theme)
{
    // Checked first because the theme indexes the key list below.
    if (theme < ThemePirate || theme > ThemeFuturisticCity)
        return 1;
    const char* key = ProfileKeys::UnlockedCheckPointKeys[theme];
    const int n = store().getIntegerForKey(key, ProfileKeys::UnlockedCheckPointDefault);
    if (n < 1 || n > CMOXCheckPointSelectionScene::kCheckPoints) {
        eng::log("checkpoints: %s holds %d, outside 1 to %d; the stage counts 1", key, n,
                 CMOXCheckPointSelectionScene::kCheckPoints);
        return 1;
    }
    return n;
}

eng::Scene* CMOXCheckPointSelectionScene::GetScene()
{
    eng::Scene* scene = eng::Scene::create();
    CMOXCheckPointSelectionScene* layer = create();
    if (!scene || !layer)
        return nullptr;
    scene->addChild(layer);
    return scene;
}

CMOXCheckPointSelectionScene* CMOXCheckPointSelectionScene::create()
{
    return eng::createAutoreleased<CMOXCheckPointSelectionScene>();
}

CMOXCheckPointSelectionScene::~CMOXCheckPointSelectionScene()
{
    // The popup is reference counted and may outlive this screen; without this it would keep a
    // pointer to a destroyed delegate.
    if (popup)
        popup->setDelegate(nullptr);
}

namespace {

// A theme outside the known range becomes ThemePirate. Callers use the result as an array index
// without checking it again.
EArcadeThemes currentTheme()
{
    const int t = CMOXGameManager::sharedGameManager()->getArcadeTheme();
    return t >= ThemePirate && t <= ThemeFuturisticCity ? static_cast<EArcadeThemes>(t) : ThemePirate;
}

} // namespace

EArcadeThemes CMOXCheckPointSelectionScene::theme() const
{
    return currentTheme();
}

std::vector<std::string> CMOXCheckPointSelectionScene::Pictures()
{
    // Lists the picture of the current stage only, so the theme must be set before this is called.
    // The two extras of the last page are not added because kFramePictures already names them; the
    // ladder appears twice for the same reason it does there, as two checkpoints share it.
    std::vector<std::string> out = {"checkpoint/frame.png", kStagePictures[currentTheme()]};
    out.insert(out.end(), std::begin(kFramePictures), std::end(kFramePictures));
    return out;
}

// Fills the title patterns from consecutive text numbers, so the third page takes text 46. The
// title on screen is not touched; MakeArrowHideAndShow writes it from these patterns at the next
// page change.
void CMOXCheckPointSelectionScene::ReloadStrings()
{
    for (int i = 0; i < kCheckPoints; ++i)
        PageTexts[i] = CMOXTextProvider::getLocalizedString(44 + i);
}

// The order matters: the title patterns, the prices and the open count must be ready before the
// pages are built and the first title is set, and the pages must exist before the opening slide
// and the tutorial.
bool CMOXCheckPointSelectionScene::init()
{
    if (!Layer::init())
        return false;
    const eng::Size w = win();
    const eng::Vec2 origin = visibleOrigin();
    const eng::Size visible = visibleSize();

    // 1. Background, board, arrows, back button and the page title.
    ReloadStrings();
    Background = CMOXTiledSprite::createTiledSprite("user_interface/background_screens/bg03.png", w.width, w.height);
    if (Background) {
        Background->setAnchorPoint({0, 0});
        addChild(Background.get(), 0);
    }
    Board = CMOXButton::spriteForPicture("character_select.png");
    if (Board) {
        Board->setPosition({0.5f * w.width, w.height - 0.4f * Board->getContentSize().height});
        addChild(Board.get(), 1);
    }
    LeftArrow = CMOXButton::createScalable("character_select_arrow_left.png", this,
                                           menu_selector(CMOXCheckPointSelectionScene::LeftPressed));
    RightArrow = CMOXButton::createScalable("character_select_arrow_right.png", this,
                                            menu_selector(CMOXCheckPointSelectionScene::RightPressed));
    BackButton = CMOXButton::createScalable("btn_back01.png", this,
                                            menu_selector(CMOXCheckPointSelectionScene::BackButtonCallback));
    // Later code uses these three without a null check, so the screen fails to open without them.
    // The background and the board are decoration and may be missing.
    if (!LeftArrow || !RightArrow || !BackButton)
        return false;
    LeftArrow->setPosition({origin.x + 0.1f * visible.width, 0.5f * w.height});
    RightArrow->setPosition({origin.x + 0.9f * visible.width, 0.5f * w.height});
    BackButton->setPosition({origin.x + 0.2f * visible.width, 0.07f * w.height});
    for (CMOXButton* b : {LeftArrow.get(), RightArrow.get(), BackButton.get()}) {
        b->setTouchPriority(kTouchPriority - 1);
        addChild(b, 30);
        // A tall phone crops the sides: each stays whole on screen.
        CMOXGameUtils::FitInShownRect({b});
    }
    TitleShadow = eng::Label::create("", kFont, 70);
    Title = eng::Label::create("", kFont, 70);
    if (!Title || !TitleShadow)
        return false;
    TitleShadow->setColor(eng::Color3B(0, 0, 0));
    TitleShadow->setPosition({0.505f * w.width, 0.94f * w.height});
    Title->setPosition({0.5f * w.width, 0.938f * w.height});
    addChild(TitleShadow.get(), 31);
    addChild(Title.get(), 32);

    // 2. Prices and the open checkpoints of the stage.
    PriceList = CMOXGameManager::GetDictionaryForFilename("CheckPoints.plist");
    if (PriceList.empty())
        eng::log("checkpoints: CheckPoints.plist is missing or empty; no checkpoint is for sale");
    // A stage without an entry leaves StagePrices empty; priceOf then answers kNoPrice for each of
    // its checkpoints, while those already open stay playable.
    const auto stage = PriceList.find(kPriceEntries[theme()]);
    if (stage != PriceList.end() && stage->second.isMap())
        StagePrices = stage->second.asValueMap();
    mUnlockedCheckPointIndex = GetNumberOfCheckPointsUnlocked(theme());

    // 3. The pages.
    loadCheckPointLayer();
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);

    // 4. Straight to the last open page.
    CurrentPage = mUnlockedCheckPointIndex;
    // Set before the action starts, so presses and swipes are ignored until the callback at the
    // end of the sequence clears it.
    Sliding = true;
    Pages->runAction(eng::Sequence::create(
        eng::EaseElasticOut::create(eng::MoveTo::create(0.1f, {-(CurrentPage - 1) * visible.width, 0}), 0.1f),
        eng::CallFunc::create([this] { MakeSlidingFalse(); })));
    MakeArrowHideAndShow(CurrentPage);

    // 5. Back key and the first visit's hint.
    setKeypadEnabled(true);
    if (store().getBoolForKey(ProfileKeys::KeyCanShowArcadeTutorialMainMenu, true))
        ShowArcadeTutorial();
    return true;
}

// Takes the 1-based number, so the fourth checkpoint is looked up as "CheckPoint4". A price of 0
// is valid and differs from kNoPrice. Callers must test for kNoPrice before comparing with the
// balance.
int CMOXCheckPointSelectionScene::priceOf(int number) const
{
    const auto it = StagePrices.find("CheckPoint" + std::to_string(number));
    const int price = it == StagePrices.end() ? -1 : priceValue(it->second);
    if (price < 0) {
        // A checkpoint that cannot be priced is not sold (it would be free).
        eng::log("checkpoints: CheckPoints.plist gives checkpoint %d of %s no count of lasagnas; it is not for sale",
                 number, kPriceEntries[theme()]);
        return kNoPrice;
    }
    return price;
}

// Needs Pages to exist, and returns null when the button cannot be built. The caller stores the
// result in the page.
CMOXButton* CMOXCheckPointSelectionScene::makeButton(int index, const std::string& picture, const eng::Vec2& at,
                                                     bool turned)
{
    CMOXButton* b =
        CMOXButton::create(picture, this, menu_selector(CMOXCheckPointSelectionScene::CheckPointButtonBeginCallback),
                           menu_selector(CMOXCheckPointSelectionScene::CheckPointButtonEndCallback));
    if (!b)
        return nullptr;
    // The press callbacks find their page by the sender's tag. Item and button carry the same
    // index, so either one works as the sender.
    b->getMenuItem()->setTag(index);
    b->setTag(index);
    b->setPosition(at);
    if (turned)
        b->getMenuItem()->setRotation(kTurn);
    Pages->addChild(b, 2);
    return b;
}

// Gives every page the same parts and then hides what its state does not need: an open page shows
// the stage picture, an affordable one the picture with a lock, and the rest a bubble with lock,
// hint and price. Keeping the hidden parts lets UpdateScreen change a page's look without building
// all of it again.
void CMOXCheckPointSelectionScene::loadCheckPointLayer()
{
    const eng::Size w = win();
    const float vw = visibleSize().width;
    const float left = visibleOrigin().x;
    Pages = eng::Node::create();
    addChild(Pages.get(), 10);
    // Read once, so every page is judged by the same balance and a damaged one is logged once
    // here, not per page.
    const int lasagnas = lasagnaBalance();
    for (int i = 0; i < kCheckPoints; ++i) {
        Page& page = PagesData[i];
        const eng::Vec2 centre{left + (i + 0.5f) * vw, 0.45f * w.height};
        page.lock = CMOXButton::spriteForPicture("lock.png");
        page.bubble = CMOXButton::spriteForPicture("checkpoint_bubble.png");
        page.frame = CMOXButton::spriteForPicture("checkpoint/frame.png");
        for (eng::Sprite* s : {page.bubble.get(), page.frame.get()}) {
            if (s) {
                s->setPosition(centre);
                Pages->addChild(s, 1);
            }
        }
        if (page.lock) {
            page.lock->setScale(0.8f);
            page.lock->setPosition(centre);
            Pages->addChild(page.lock.get(), 4);
        }
        // With 3 open, indexes 0 to 2 pass. Open pages skip priceOf, so checkpoint 1 needs no
        // entry in the price list and causes no log line.
        const bool open = i < mUnlockedCheckPointIndex;
        const int price = open ? 0 : priceOf(i + 1);
        const std::string priceText = price == kNoPrice ? std::string() : std::to_string(price);
        // Three rows, each with its size and its height as a share of the window. The code below
        // relies on their order: row 1 is the hint and row 2 the price.
        struct Text {
            std::string text;
            float size, y;
        } const texts[] = {{CMOXTextProvider::getLocalizedString(42), 40, 0.6f},
                           {CMOXTextProvider::getLocalizedString(137), 20, 0.37f},
                           {fill(43, {priceText}), 30, 0.32f}};
        // For each row, the label and then its shadow; a row whose label could not be made stays
        // null.
        eng::Label* placed[3][2] = {};
        for (std::size_t t = 0; t < 3; ++t) {
            eng::Label* shadow = nullptr;
            eng::Label* label = addShadowedLabel(Pages.get(), texts[t].text, texts[t].size,
                                                 {centre.x, texts[t].y * w.height}, 5, &shadow);
            if (!label)
                continue;
            if (t == 2) {
                label->setColor(eng::Color3B(255, 128, 0));
                UnlockRequirementString = label;
                // Nothing to pay for a checkpoint that is not for sale.
                label->setVisible(price != kNoPrice);
                shadow->setVisible(price != kNoPrice);
            }
            placed[t][0] = label;
            placed[t][1] = shadow;
            page.texts.push_back(shadow);
            page.texts.push_back(label);
        }
        // A hint that takes more room than the English one (taller script,
        // longer words) moves up, clear of the price below it.
        if (placed[1][0] && placed[2][0]) {
            const float hintBottom =
                placed[1][0]->getPositionY() - placed[1][0]->getContentSize().height * placed[1][0]->getScaleY() / 2;
            const float priceTop =
                placed[2][0]->getPositionY() + placed[2][0]->getContentSize().height * placed[2][0]->getScaleY() / 2;
            // Positive when the hint would come closer than 2 to the price. A hint at 370 that is
            // 80 high ends at 330; a price at 320 that is 40 high reaches 340; the lift is 342 -
            // 330 = 12. The shadow moves by the same amount and keeps its offset.
            if (const float lift = priceTop + 2 - hintBottom; lift > 0)
                for (eng::Label* l : placed[1])
                    if (l)
                        l->setPositionY(l->getPositionY() + lift);
        }
        // Judges the price alone, not whether the checkpoint is next in line. With 3 open and 50
        // lasagnas, checkpoint 6 at 40 also gets the picture with a lock;
        // CheckPointButtonBeginCallback is what refuses to sell it out of order.
        const bool affordable = price != kNoPrice && lasagnas >= price;
        if (open || affordable) {
            page.button = makeButton(i, kStagePictures[theme()], {left + (i + 0.51f) * vw, 0.45f * w.height}, true);
            if (page.lock)
                page.lock->setVisible(!open);
            for (auto& label : page.texts)
                label->setVisible(false);
        } else {
            // Marks a page whose button is the bubble, either too dear or not for sale.
            // UpdateScreen reads this to know that the button must be replaced after a purchase.
            ShortOfLasagnas[i] = true;
            page.button = makeButton(i, "checkpoint_bubble.png", centre, false);
            if (page.lock)
                page.lock->setPosition({centre.x, centre.y + 0.05f * w.height});
        }
        // Placed even when hidden just below, so that a purchase only has to show them.
        placeCheckPointFrames(i);
        if (ShortOfLasagnas[i]) {
            for (eng::Sprite* s : {page.frame.get(), page.bubble.get()})
                if (s)
                    s->setVisible(false);
            for (auto& p : page.pictures)
                p->setVisible(false);
        }
    }
}

// The stages differ here only in the list of heights; Pirate, FoodFactory and Futuristic share
// one.
void CMOXCheckPointSelectionScene::placeCheckPointFrames(int index)
{
    if (theme() == ThemeStoneAge)
        placeStoneAgeCheckPointFrames(index);
    else if (theme() == ThemeEgyptianDesert)
        placeEgyptianCheckPointFrames(index);
    else
        placePirateFoodFactoryFuturisticCityCheckPointFrames(index);
}

// Takes x in visible widths from the start of Pages and y as a share of the window height. The
// picture is also kept in the page's list, through which presses scale it and UpdateScreen shows
// it. A picture that cannot be loaded is skipped.
void CMOXCheckPointSelectionScene::placeFramePicture(int index, const char* picture, float xWidths, float yHeights)
{
    eng::Sprite* s = CMOXButton::spriteForPicture(picture);
    if (!s)
        return;
    s->setPosition({visibleOrigin().x + xWidths * visibleSize().width, yHeights * win().height});
    s->setRotation(kTurn);
    Pages->addChild(s, 3);
    PagesData[index].pictures.push_back(s);
}

namespace {

// The lists start at checkpoint 2, so index 1 reads entry 0 and index 9 reads entry 8. The placing
// method arrives as a member pointer formed inside the class, so this free function needs no
// access of its own.
void placeFamily(CMOXCheckPointSelectionScene* screen, int index, const float* heights,
                 void (CMOXCheckPointSelectionScene::*place)(int, const char*, float, float))
{
    // Checkpoint 1 brings nothing new.
    if (index < 1 || index >= CMOXCheckPointSelectionScene::kCheckPoints)
        return;
    (screen->*place)(index, kFramePictures[index - 1], kFrameX[index - 1], heights[index - 1]);
    if (index == CMOXCheckPointSelectionScene::kCheckPoints - 1)
        for (int e = 0; e < 2; ++e)
            (screen->*place)(index, kTenthExtras[e], kTenthExtraX[e], kTenthExtraY[e]);
}

} // namespace

void CMOXCheckPointSelectionScene::placeStoneAgeCheckPointFrames(int index)
{
    placeFamily(this, index, kFrameYStoneAge, &CMOXCheckPointSelectionScene::placeFramePicture);
}

void CMOXCheckPointSelectionScene::placeEgyptianCheckPointFrames(int index)
{
    placeFamily(this, index, kFrameYEgyptian, &CMOXCheckPointSelectionScene::placeFramePicture);
}

void CMOXCheckPointSelectionScene::placePirateFoodFactoryFuturisticCityCheckPointFrames(int index)
{
    placeFamily(this, index, kFrameYOthers, &CMOXCheckPointSelectionScene::placeFramePicture);
}

// Takes the 0-based index and gives null outside the range, or when the page has no button.
CMOXButton* CMOXCheckPointSelectionScene::getCheckPointButton(int index) const
{
    return index >= 0 && index < kCheckPoints ? PagesData[index].button.get() : nullptr;
}

eng::Sprite* CMOXCheckPointSelectionScene::getLock(int index) const
{
    return index >= 0 && index < kCheckPoints ? PagesData[index].lock.get() : nullptr;
}

// Keeps at most one popup, replacing any that is still open. The type decides which buttons it
// has, and the answer comes back through PopupOkCallBack or PopupCancelCallBack.
void CMOXCheckPointSelectionScene::openPopup(int screen, int title, const std::string& message, EPopupType type)
{
    if (popup) {
        // Detached before it is closed, so closing the old popup cannot reach PopupCancelCallBack
        // and wipe the PendingUnlock that the caller has just set for the new one.
        popup->setDelegate(nullptr);
        popup->CloseButtonCallback(nullptr);
        popup = nullptr;
    }
    CMOXPopup* p = CMOXPopup::createPopupWithType(type);
    if (!p) {
        eng::log("checkpoints: the popup could not be built");
        return;
    }
    p->setPopupScreen(screen);
    p->SetTitle(CMOXTextProvider::getLocalizedString(title));
    p->SetDescription(message);
    p->setDelegate(this);
    addChild(p, 200);
    popup = p;
}

// Acts as soon as the button is pressed, not on release. An open checkpoint starts its run, and
// any other leads to a popup or to nothing. Presses during a slide are dropped.
void CMOXCheckPointSelectionScene::CheckPointButtonBeginCallback(eng::Ref* sender)
{
    auto* item = dynamic_cast<eng::Node*>(sender);
    const int b = item ? item->getTag() : -1;
    if (b < 0 || b >= kCheckPoints || Sliding)
        return;
    Pressed = true;
    PressedIndex = b;
    Page& page = PagesData[b];
    for (eng::Sprite* s : {page.lock.get(), page.frame.get()})
        if (s)
            s->setScale(1.1f);
    for (auto& p : page.pictures)
        p->setScale(1.1f);

    const int n = mUnlockedCheckPointIndex;
    CMOXGameManager* manager = CMOXGameManager::sharedGameManager();
    if (b < n) {
        // Input is shut off and the screen hidden before the run loads; a hidden screen also
        // refuses swipes in ccTouchBegan. If no game layer results, all three settings are put
        // back below.
        setKeypadEnabled(false);
        BackButton->setEnabled(false);
        setVisible(false);
        if (store().getBoolForKey(ProfileKeys::KeyCanShowArcadeTutorialMainMenu, true))
            CMOXMenuTutorial::Continue(manager->getTutorialLayer(), "checkpoint screen");
        PendingUnlock = 0;
        // Handed over before loadGame, so the manager already holds the chosen checkpoint when the
        // run is loaded.
        manager->setCheckPointType(CurrentPage);
        manager->loadGame();
        if (!manager->getGameLayer()) {
            // The run could not start (its data is missing): the screen comes back.
            eng::log("checkpoints: the run of checkpoint %d did not start; the screen stays", CurrentPage);
            setVisible(true);
            setKeypadEnabled(true);
            BackButton->setEnabled(true);
        }
        return;
    }
    const int lasagnas = lasagnaBalance();
    const int price = priceOf(b + 1);
    // The next checkpoint without a price cannot be offered, so the press does nothing. A later
    // one still gets the message below that the earlier ones come first.
    if (price == kNoPrice && b == n) {
        PendingUnlock = 0;
        return;
    }
    // With 3 open and 50 lasagnas: checkpoint 4 at 40 is offered for sale, and checkpoint 6 at 40
    // gets text 139. At a price of 70, checkpoint 4 gets text 140 and checkpoint 6 text 141, both
    // with the missing 20.
    if (price == kNoPrice || lasagnas >= price) {
        if (b == n) {
            // Holds the 0-based index of the checkpoint on offer, which equals the open count at
            // this moment. 0 can stand for "nothing on offer" because checkpoint 1 is always open
            // and never sold.
            PendingUnlock = b;
            openPopup(kPopupConfirm, 0,
                      fill(138, {std::to_string(n + 1), std::to_string(price), std::to_string(lasagnas)}),
                      PopupTypeYesNo);
        } else {
            PendingUnlock = 0;
            openPopup(kPopupInformation, 42, CMOXTextProvider::getLocalizedString(139), PopupTypeOk);
        }
        return;
    }
    PendingUnlock = 0;
    const std::string missing = std::to_string(price - lasagnas);
    openPopup(CMOXPopup::kScreenPlayEndless, 42, fill(b == n ? 140 : 141, {missing}), PopupTypeOk);
}

// Undoes the enlarging done on press: the lock returns to the 0.8 it was built with, the rest to
// full size. If the sender is no node, the index remembered at the press is used.
void CMOXCheckPointSelectionScene::CheckPointButtonEndCallback(eng::Ref* sender)
{
    auto* item = dynamic_cast<eng::Node*>(sender);
    const int b = item ? item->getTag() : PressedIndex;
    Pressed = false;
    if (b < 0 || b >= kCheckPoints)
        return;
    Page& page = PagesData[b];
    if (page.lock)
        page.lock->setScale(0.8f);
    if (page.frame)
        page.frame->setScale(1.0f);
    for (auto& p : page.pictures)
        p->setScale(1.0f);
}

// Every popup's OK arrives here, also that of a plain message. UpdateScreen buys only if
// PendingUnlock is set, so the others change nothing.
void CMOXCheckPointSelectionScene::PopupOkCallBack(CMOXPopup* p)
{
    // Cleared before UpdateScreen, which may open the next popup; openPopup would otherwise close
    // the one whose callback is still running.
    if (p == popup.get())
        popup = nullptr;
    UpdateScreen();
}

void CMOXCheckPointSelectionScene::PopupCancelCallBack(CMOXPopup* p)
{
    if (p == popup.get())
        popup = nullptr;
    // Drops the offer, so the OK of a later message cannot complete a purchase the player
    // declined.
    PendingUnlock = 0;
}

// Carries out the confirmed purchase. With 3 open, 50 lasagnas and a price of 40, the count
// becomes 4, the balance 10, and the page with index 3 changes to its open look.
void CMOXCheckPointSelectionScene::UpdateScreen()
{
    const int n = mUnlockedCheckPointIndex;
    // Only the purchase the popup offered, and only while it is still the next one.
    if (PendingUnlock == 0 || PendingUnlock != n || n >= kCheckPoints)
        return;
    // Price and balance are read again rather than taken from the offer, since the balance can
    // change while the popup is open.
    const int price = priceOf(n + 1);
    const int lasagnas = lasagnaBalance();
    // Cleared before the remaining checks, so one offer is used up whether it succeeds or not.
    PendingUnlock = 0;
    if (price == kNoPrice)
        return;
    if (lasagnas < price) {
        // The balance changed since the offer: nothing is bought.
        eng::log("checkpoints: %d lasagnas no longer pay for checkpoint %d (%d)", lasagnas, n + 1, price);
        return;
    }
    const EArcadeThemes t = theme();
    mUnlockedCheckPointIndex = n + 1;
    // The new count and the reduced balance are both set before the single flush, so they are
    // written out together.
    store().setIntegerForKey(ProfileKeys::UnlockedCheckPointKeys[t], mUnlockedCheckPointIndex);
    store().setIntegerForKey(ProfileKeys::Lasagnas, lasagnas - price);
    store().flush();
    if (t == ThemePirate && !store().getBoolForKey(ProfileKeys::UnlockPirateStageTwo, false))
        CMOXVantorBridge::reportTapjoyEvent(ProfileKeys::UnlockPirateStageTwo);

    const int i = n; // the checkpoint just bought, 0-based
    Page& page = PagesData[i];
    // True only if the balance grew after the pages were built: the page was too dear then but
    // could be offered now. Otherwise the stage picture is already in place and just the lock has
    // to go.
    if (ShortOfLasagnas[i]) {
        ShortOfLasagnas[i] = false;
        const eng::Size w = win();
        const float vw = visibleSize().width;
        // The old button must leave Pages first; replacing the pointer alone would leave it there,
        // as its parent still holds it.
        if (page.button)
            page.button->removeFromParentAndCleanup(true);
        page.button =
            makeButton(i, kStagePictures[t], {visibleOrigin().x + (i + 0.51f) * vw + 10, 0.45f * w.height - 20}, true);
        for (auto& label : page.texts)
            label->setVisible(false);
        if (page.frame)
            page.frame->setVisible(true);
        for (auto& p : page.pictures)
            p->setVisible(true);
    }
    if (page.lock)
        page.lock->setVisible(false);
    if (page.bubble)
        page.bubble->setVisible(true);
    openPopup(kPopupInformation, 201, fill(142, {std::to_string(mUnlockedCheckPointIndex)}), PopupTypeOk);
    PendingUnlock = 0;
}

// A positive count moves Pages left and so shows later pages. The caller must have checked Sliding
// and the first and last page, because nothing is checked here. CurrentPage changes at once, ahead
// of the animation.
void CMOXCheckPointSelectionScene::slideBy(int pages)
{
    const float vw = visibleSize().width;
    Sliding = true;
    CMOXSoundManager::ShredSoundManager()->PlaySoundEffect(static_cast<EAudioType>(kPageSound));
    Pages->runAction(
        eng::Sequence::create(eng::EaseElasticOut::create(eng::MoveBy::create(0.6f, {-pages * vw, 0}), 0.4f),
                              eng::CallFunc::create([this] { MakeSlidingFalse(); })));
    CurrentPage += pages;
    MakeArrowHideAndShow(CurrentPage);
}

void CMOXCheckPointSelectionScene::RightPressed(eng::Ref*)
{
    if (Sliding || CurrentPage >= CheckPointCount)
        return;
    slideBy(1);
}

void CMOXCheckPointSelectionScene::LeftPressed(eng::Ref*)
{
    if (Sliding || CurrentPage <= 1)
        return;
    slideBy(-1);
}

// Brings both arrows and the title in line with the given page, so it has to follow every change
// of CurrentPage. The title pattern is filled with the stage number counted from 1.
void CMOXCheckPointSelectionScene::MakeArrowHideAndShow(int page)
{
    LeftArrow->setVisible(page != 1);
    RightArrow->setVisible(page != kCheckPoints);
    if (page >= 1 && page <= kCheckPoints) {
        const std::string text = fillText(PageTexts[page - 1], {std::to_string(theme() + 1)});
        Title->setString(text);
        TitleShadow->setString(text);
    }
}

void CMOXCheckPointSelectionScene::MakeSlidingFalse()
{
    Sliding = false;
}

// Tells whether a touch belongs to a page's button, so that ccTouchBegan can leave it alone. As a
// result a swipe cannot start on a button.
bool CMOXCheckPointSelectionScene::onCheckPointButton(const eng::Vec2& point) const
{
    for (const Page& page : PagesData) {
        if (!page.button || !page.button->isVisible())
            continue;
        eng::Node* item = page.button->getMenuItem();
        // Tested in the item's own space, so the tilt and the current position of Pages are
        // already accounted for.
        const eng::Vec2 local = item->convertToNodeSpace(point);
        const eng::Size s = item->getContentSize();
        if (local.x >= 0 && local.y >= 0 && local.x <= s.width && local.y <= s.height)
            return true;
    }
    return false;
}

// Claims one finger at a time; a second touch is refused until the first has ended or been
// cancelled.
bool CMOXCheckPointSelectionScene::ccTouchBegan(eng::Touch* touch, eng::Event*)
{
    if (!isVisible() || Sliding || SwipeTouch || onCheckPointButton(touch->getLocation()))
        return false;
    SwipeTouch = touch;
    TouchStart = touch->getLocation();
    return true;
}

void CMOXCheckPointSelectionScene::ccTouchMoved(eng::Touch*, eng::Event*) {}

void CMOXCheckPointSelectionScene::ccTouchEnded(eng::Touch* touch, eng::Event*)
{
    if (touch != SwipeTouch)
        return;
    // Released before the distance is checked, so even a movement too short to turn the page
    // leaves the screen ready for the next touch.
    SwipeTouch = nullptr;
    const float dx = touch->getLocation().x - TouchStart.x;
    // The distance must be exceeded in either direction; a movement of exactly kSwipeDistance does
    // not count.
    if (Sliding || (dx <= kSwipeDistance && dx >= -kSwipeDistance))
        return;
    if (dx < 0 && CurrentPage < CheckPointCount)
        slideBy(1);
    else if (dx > 0 && CurrentPage > 1)
        slideBy(-1);
}

// Without this a cancelled touch would stay in SwipeTouch, and ccTouchBegan would refuse every
// later swipe.
void CMOXCheckPointSelectionScene::ccTouchCancelled(eng::Touch* touch, eng::Event*)
{
    if (touch == SwipeTouch)
        SwipeTouch = nullptr;
}

void CMOXCheckPointSelectionScene::BackButtonCallback(eng::Ref*)
{
    // Keeps a second press from asking for the stage screen again while it loads.
    BackButton->setEnabled(false);
    CMOXGameManager::sharedGameManager()->loadScene(SceneStageSelect);
}

// An open popup takes the key: it is closed and the screen stays. Only without one does the key
// leave for the stage selection.
void CMOXCheckPointSelectionScene::keyBackClicked()
{
    if (popup) {
        // Holds a reference of its own, because closing may run a callback that clears popup while
        // the object is still in use.
        eng::RefPtr<CMOXPopup> closing = popup;
        closing->CloseButtonCallback(nullptr);
        popup = nullptr;
        return;
    }
    CMOXGameManager::sharedGameManager()->loadScene(SceneStageSelect);
}

// Disables everything on the screen but the given button, and darkens it all behind that button.
// With null, nothing stays enabled.
void CMOXCheckPointSelectionScene::LockButtonsExceptParameter(CMOXButton* button)
{
    const eng::Size w = win();
    for (CMOXButton* b : {BackButton.get(), LeftArrow.get(), RightArrow.get()}) {
        b->setEnabled(false);
        // Moves them from layer 30 to 5, below Pages at 10. The veil is a child of Pages and could
        // not cover them otherwise.
        reorderChild(b, 5);
    }
    setKeypadEnabled(false);
    if (!TutorialVeil) {
        // Over every page, under the kept button.
        const float width = visibleOrigin().x + kCheckPoints * visibleSize().width + w.width;
        TutorialVeil = eng::LayerColor::create(eng::Color4B(0, 0, 0, 180), width, w.height);
        if (TutorialVeil)
            Pages->addChild(TutorialVeil.get(), 15);
    }
    for (Page& page : PagesData)
        if (page.button)
            page.button->setEnabled(false);
    if (!button)
        return;
    // Has to follow the loop above, which has just disabled this button with the others. Layer 20
    // puts it over the veil at 15.
    button->setEnabled(true);
    button->setTouchPriority(kKeptButtonPriority);
    Pages->reorderChild(button, 20);
}

void CMOXCheckPointSelectionScene::ShowArcadeTutorial()
{
    // Keeps the button of checkpoint 1, which is always open, and then points the hint at the same
    // button's item.
    LockButtonsExceptParameter(PagesData[0].button.get());
    CMOXMenuTutorial::PointAt(CMOXGameManager::sharedGameManager()->getTutorialLayerForArcadeCheckPointScene(),
                              "ShowinstructionForArcadeModeStageSelection",
                              PagesData[0].button ? PagesData[0].button->getMenuItem() : nullptr, this);
}
