/*
 * Builds and runs the daily challenge screen, which shows five day columns, today's four meals,
 * the prize and a mystery box. init reads the day and the streak from the handler, lays out the
 * nodes with their ticks hidden, and then lets UpdateScreen fill in the prize and mark the
 * columns. If the last hint flag is still set, init also schedules ShowDailyChallengeTutorial,
 * which polls the stored flags and shows one hint at a time over those nodes. The back button and
 * the back key both end in leave, which drops the food sheet and puts it back if the scene did not
 * change.
 */
#include "game/screens/CMOXDailyChallange.h"

#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/app/CMOXGameUtils.h"
#include "game/app/CMOXTextProvider.h"
#include "game/progression/CMOXDailyChallengeHandler.h"
#include "game/progression/CMOXGameManager.h"
#include "game/ui/CMOXTiledSprite.h"
#include "game/ui/CMOXTutorialLayer.h"

#include <algorithm>
#include <string>

namespace {

constexpr const char* kFont = "Common/Mungo.ttf";
constexpr const char* kDataFile = "DailyChallenge.plist";
constexpr const char* kFoodSheet = "objects/food/foodSprites.plist";
constexpr const char* kTick = "user_interface/daily_challenge_4.png";
constexpr const char* kCookie = "objects/in_game_items/cookie_crumb_animation/cookie_crumb0001.png";
// Listed in the order the hints appear: a later hint waits until the flags before it are false. A
// flag that was never stored reads as true, so a new player gets the hints.
constexpr const char* kHintFlags[3] = {"CanShowDailyChallengeTutorial", "CanShowDailyChallengeTutorial2",
                                       "CanShowDailyChallengeTutorial3"};
constexpr int kLanguageGerman = 2;
constexpr int kLanguageItalian = 3;
constexpr int kLanguageJapanese = 8;
constexpr int kLanguageChinese = 16;

const eng::Color3B kBlack(0, 0, 0);
const eng::Color3B kBlue(0, 0, 255);
const eng::Color3B kRed(255, 0, 0);

std::string text(int id)
{
    return CMOXTextProvider::getLocalizedString(id);
}

int language()
{
    return eng::Application::getInstance().getCurrentLanguage();
}

eng::UserDefault& store()
{
    return eng::UserDefault::getInstance();
}

// A picture from the sprite-frame cache, else a file; none when neither has it.
eng::Sprite* picture(const std::string& name)
{
    if (eng::SpriteFrameCache::getInstance().getSpriteFrameByName(name))
        return eng::Sprite::createWithSpriteFrameName(name);
    return eng::Sprite::create(name);
}

// Applies a fixed scale rather than computing one, so a very wide label can still exceed the
// limit: 400 points at 0.5 is 200, even for a limit of 160. The unscaled width is measured, and a
// label that fits keeps the scale it had, so callers that change the text reset the scale first.
void fitWidth(eng::Label* label, float width, float scale)
{
    if (label && label->getContentSize().width > width)
        label->setScale(scale);
}

} // namespace

// Returns null when either the layer or the scene cannot be made. Otherwise the scene holds the
// layer as its child.
eng::Scene* CMOXDailyChallange::GetScene()
{
    CMOXDailyChallange* layer = create();
    eng::Scene* scene = layer ? eng::Scene::create() : nullptr;
    if (!scene)
        return nullptr;
    scene->addChild(layer);
    return scene;
}

CMOXDailyChallange* CMOXDailyChallange::create()
{
    return eng::createAutoreleased<CMOXDailyChallange>();
}

// The layer holds the label once it is added, so callers may ignore the result. Null means the
// label could not be created, and nothing was added.
eng::Label* CMOXDailyChallange::addLabel(const std::string& str, float size, eng::Vec2 position, eng::Color3B color,
                                         int z)
{
    eng::Label* label = eng::Label::create(str, kFont, size);
    if (!label)
        return nullptr;
    label->setColor(color);
    label->setPosition(position);
    addChild(label, z);
    return label;
}

bool CMOXDailyChallange::init()
{
    if (!eng::Layer::init())
        return false;
    CMOXDailyChallengeHandler* handler = CMOXDailyChallengeHandler::SharedHandler();
    // The day is at least 1 and the streak at least 0, so a handler that reports day 0 still gets
    // column 1 as today.
    m_day = std::max(1, handler->GetCurrentDayOfContinuousWins());
    m_streak = std::max(0, handler->getNumberOfContinuousWins());

    eng::Director* director = eng::Director::getInstance();
    const eng::Size win = director->getWinSize();
    const float W = win.width, H = win.height;
    // The visible rectangle is the part of the window the frame shows: a
    // tall phone crops the sides.
    const float ox = CMOXGameUtils::getShownRect().getMinX();
    const float vw = CMOXGameUtils::getShownRect().size.width;
    // Maps a window x to the shown part as ox + r * x. With a window 800 wide of which 600 are
    // shown from 100, r is 0.75 and x = 130 lands at 197.5. A window of zero width gives 1 instead
    // of a division by zero.
    const float r = W > 0 ? vw / W : 1;
    const float f = CMOXGameUtils::getImageScaleFactorX();

    // 1. Background, and the meals' pictures.
    if (CMOXTiledSprite* bg = CMOXTiledSprite::createTiledSprite("user_interface/background_screens/bg03.png", W, H)) {
        bg->setAnchorPoint(eng::Vec2::Zero);
        bg->setPosition(0, 0);
        CMOXGameUtils::AspectScale(bg, f);
        addChild(bg, -1);
    }
    // Must come before the meals are looked up in step 6, since those are taken from the frame
    // cache alone, with no file to fall back on.
    eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile(kFoodSheet);

    // 2. The title bar and the way back.
    if (eng::Sprite* top = picture("top01_d.png")) {
        top->setPosition(W / 2, 0.93f * H);
        top->setScaleX(f);
        addChild(top, 1);
    }
    const std::string title = text(7);
    // The black copy sits about a point up and to the right, one layer below the white title, and
    // so reads as its shadow.
    addLabel(title, 48, {ox + r * (W / 2 + 1), 0.93f * H + 1}, kBlack, 2);
    addLabel(title, 48, {W / 2, 0.93f * H}, eng::Color3B(255, 255, 255), 3);
    backButton =
        CMOXButton::createScalable("btn_back01.png", this, menu_selector(CMOXDailyChallange::BackButtonCallback));
    if (backButton) {
        backButton->setPosition(ox + 150 * r, 0.07f * H);
        addChild(backButton, 10);
        // Whole on screen where a narrow frame leaves less room at the side.
        CMOXGameUtils::FitInShownRect({backButton});
    }

    // 3. The boards and the mystery box.
    eng::Vec2 reward(W / 2, 0.37f * H), today(385, 0.73f * H);
    // Half the drawn height of the board, from which the labels hang. It stays 0 without the
    // picture, and the labels are then placed from the board's centre.
    float rewardHalf = 0;
    if (eng::Sprite* board = picture("daily_challenge_3.png")) {
        board->setPosition(reward);
        board->setScaleX(f);
        addChild(board, 1);
        rewardHalf = board->getContentSize().height * board->getScaleY() / 2;
    }
    float todayHalf = 0;
    if (eng::Sprite* board = picture("daily_challenge_1.png")) {
        board->setPosition(today);
        board->setScaleX(f);
        addChild(board, 1);
        todayHalf = board->getContentSize().height * board->getScaleY() / 2;
    }
    // The stand, the box and the shine share this point and are stacked by their z order of 2, 3
    // and 4.
    const eng::Vec2 boxAt(reward.x, reward.y - 100);
    if (eng::Sprite* stand = picture("frame_bg01.png")) {
        stand->setPosition(boxAt);
        addChild(stand, 2);
    }
    mysteryBox = picture("box01.png");
    if (mysteryBox) {
        mysteryBox->setPosition(boxAt);
        addChild(mysteryBox, 3);
    }
    if (eng::Sprite* shine = picture("daily_challenge_5.png")) {
        shine->setPosition(boxAt);
        addChild(shine, 4);
    }

    // 4. Days 1 to 4.
    const float columnX[4] = {130, 295, 465, 635};
    // Thirty points below the board's top edge. The cookie, the tick and the count of each column
    // hang 70, 130 and 160 points below this line.
    const float labelY = reward.y - 30 + rewardHalf;
    for (int i = 0; i < 4; ++i) {
        const float x = ox + r * columnX[i];
        // Kept beside the label because UpdateScreen overwrites the label of today's column and
        // needs the original wording to restore it.
        dayTexts[static_cast<std::size_t>(i)] = text(98 + i);
        dayLabels[static_cast<std::size_t>(i)] =
            addLabel(dayTexts[static_cast<std::size_t>(i)], 42, {x, labelY}, kBlack);
        if (eng::Sprite* cookie = picture(kCookie)) {
            cookie->setPosition(x, labelY - 70);
            addChild(cookie, 3);
        }
        eng::Sprite* tick = picture(kTick);
        if (tick) {
            tick->setPosition(x, labelY - 130);
            // Hidden until UpdateScreen decides which days are won. A missing picture leaves a
            // null entry, which UpdateScreen skips.
            tick->setVisible(false);
            addChild(tick, 5);
        }
        ticks[static_cast<std::size_t>(i)] = tick;
        addLabel("x \n" + std::to_string(kDayCookies[i]), 45, {x, labelY - 160}, kBlack);
    }

    // 5. Day 5 and every later day.
    const int shownDay = std::max(m_day, 5);
    // The place of the number depends on the language: inside the Chinese text, before the
    // Japanese word, and after the word everywhere else. Up to day 5 the column says 5; on day 8
    // it says 8.
    const int lang = language();
    std::string fifth;
    if (lang == kLanguageChinese)
        fifth = "第" + std::to_string(shownDay) + "天";
    else if (lang == kLanguageJapanese)
        fifth = std::to_string(shownDay) + text(103);
    else
        fifth = text(103) + std::to_string(shownDay);
    dayTexts[4] = fifth;
    // Day 5 stands in a row of its own, 300 points below the labels of days 1 to 4.
    const eng::Vec2 fifthAt(ox + 160 * r, reward.y - 330 + rewardHalf);
    dayLabels[4] = addLabel(fifth, 42, fifthAt, kBlack);
    ticks[4] = picture(kTick);
    if (ticks[4]) {
        ticks[4]->setPosition(fifthAt.x, fifthAt.y - 80);
        ticks[4]->setVisible(false);
        addChild(ticks[4], 5);
    }

    // 6. Today's meals.
    data = eng::FileUtils::getInstance().getValueMapFromFile(kDataFile);
    const int challenge = handler->getTodaysDailyChallenge();
    // Challenge 7 reads "Meal7" under "Meals", then "Item1" to "Item4" in it. A missing entry is
    // logged once here, and the isMap test in the loop keeps it from being logged again for each
    // meal.
    const eng::Value& entry = data["Meals"]["Meal" + std::to_string(challenge)];
    if (!entry.isMap())
        eng::log("daily challenge screen: \"%s\" has no meals for challenge %d", kDataFile, challenge);
    const float mealX[4] = {115, 220, 325, 430};
    for (int i = 0; i < 4; ++i) {
        const std::string name = entry["Item" + std::to_string(i + 1)].asString();
        eng::Sprite* meal = nullptr;
        if (!name.empty() && eng::SpriteFrameCache::getInstance().getSpriteFrameByName(name + ".png"))
            meal = eng::Sprite::createWithSpriteFrameName(name + ".png");
        else if (entry.isMap())
            eng::log("daily challenge screen: meal %d of challenge %d in \"%s\" has no picture", i + 1, challenge,
                     kDataFile);
        if (meal) {
            meal->setPosition(ox + r * mealX[i], 0.752f * H);
            addChild(meal, 3);
        }
        // Stored even when null, so that the index keeps matching the item number; the hints point
        // at meals 0 and 3.
        meals[static_cast<std::size_t>(i)] = meal;
    }

    // 7. What today brings.
    rewardsLabel = addLabel(text(104), 26, {today.x + 230 * r, today.y + 50}, kBlack);
    prizeLabel = addLabel("", 41, {today.x + 230 * r, today.y}, kRed);
    unitLabel = addLabel("", 34, {today.x + 230 * r, today.y - 50}, kBlack);
    // Two lines of a taller script stay inside today's board, above its rim.
    if (eng::Label* collections = addLabel(text(105), 21, {today.x - 115 * r, today.y - 75}, kBlack);
        collections && todayHalf > 0) {
        // The text may reach down to 85% of the board's half height. With the board's centre at
        // 560 and a half height of 100, the limit is 475; a label 50 high centred at 485 ends at
        // 460, so it is raised by 15.
        const float lowest = today.y - 0.85f * todayHalf;
        const float bottom = collections->getPositionY() - collections->getContentSize().height / 2;
        if (bottom < lowest)
            collections->setPositionY(collections->getPositionY() + lowest - bottom);
    }
    // UpdateScreen uses the prize and unit labels without a null check, so init has to fail before
    // calling it.
    if (!prizeLabel || !unitLabel || !rewardsLabel)
        return false;

    // 8, 9.
    UpdateScreen(m_day);
    if (store().getBoolForKey(kHintFlags[2], true))
        schedule(schedule_selector(CMOXDailyChallange::ShowDailyChallengeTutorial));

    // 10.
    setKeypadEnabled(true);
    // A flat scale for all five columns. UpdateScreen leaves the scale of Italian labels alone, so
    // this one survives later updates.
    if (lang == kLanguageItalian)
        for (auto& label : dayLabels)
            if (label)
                label->setScale(0.6f);
    // Comes after UpdateScreen because the prize label is empty until then and would have no width
    // to measure.
    fitWidth(prizeLabel.get(), 0.2f * vw, 0.5f);
    fitWidth(rewardsLabel.get(), 0.2f * vw, 0.5f);
    return true;
}

// Uses the streak that init read from the handler.
void CMOXDailyChallange::UpdateScreen(int day)
{
    UpdateScreen(day, m_streak);
}

// Can be called repeatedly, as it clears the old marks first. Ticks come from the day, then from
// the streak, and the later steps may override the earlier ones. On day 3 with a streak of 2,
// columns 1 and 2 are ticked; once the streak is 3, column 3 is ticked too.
void CMOXDailyChallange::UpdateScreen(int day, int streak)
{
    const float vw = CMOXGameUtils::getShownRect().size.width;
    // From a clean board, so that the marks of one day never stay for another.
    for (int c = 0; c < kColumns; ++c) {
        if (ticks[static_cast<std::size_t>(c)])
            ticks[static_cast<std::size_t>(c)]->setVisible(false);
        if (auto& label = dayLabels[static_cast<std::size_t>(c)]) {
            label->setString(dayTexts[static_cast<std::size_t>(c)]);
            label->setColor(kBlack);
        }
    }
    // Undoes the smaller size that day 5 and later give to the prize text.
    prizeLabel->setFontSize(41);
    // Ignores a column outside the valid range and one whose tick picture is missing.
    auto tick = [&](int column, bool shown) {
        if (column >= 1 && column <= kColumns && ticks[static_cast<std::size_t>(column - 1)])
            ticks[static_cast<std::size_t>(column - 1)]->setVisible(shown);
    };

    // 1. Today's column and prize, and the days already won.
    if (day >= 1 && day <= 4) {
        if (auto& label = dayLabels[static_cast<std::size_t>(day - 1)]) {
            label->setString(text(106));
            label->setColor(kBlue);
        }
        prizeLabel->setString(std::to_string(kDayCookies[day - 1]));
        unitLabel->setString(text(107));
        // Reaching a day means the ones before it were won, so day 3 ticks columns 1 and 2.
        for (int c = 1; c < day; ++c)
            tick(c, true);
    } else if (day >= 5) {
        prizeLabel->setFontSize(30);
        prizeLabel->setString(text(108));
        unitLabel->setString("");
        for (int c = 1; c <= 4; ++c)
            tick(c, true);
        // Provisional: with a streak above 4, step 3 decides again. On day 6 a streak of 5 clears
        // this tick, and a streak of 6 sets it.
        if (day > 5)
            tick(5, true);
    }
    // 2. The streak.
    if (streak <= 0)
        tick(1, false);
    else if (streak <= 4)
        tick(streak, true);
    else
        tick(5, true);
    // 3. From day 5 on, column 5 stands for today: ticked once today is won.
    if (streak > 4)
        tick(5, streak == day);

    // Two lines of the prize ("Mystery\n Box") in a tall script reach up
    // to "Rewards:": the prize moves down, clear of it.
    if (rewardsLabel) {
        // Starts from the base position each time; otherwise repeated updates would push the prize
        // further and further down.
        prizeLabel->setPositionY(rewardsLabel->getPositionY() - 50);
        const float rewardsBottom =
            rewardsLabel->getPositionY() - rewardsLabel->getContentSize().height * rewardsLabel->getScaleY() / 2;
        const float prizeTop =
            prizeLabel->getPositionY() + prizeLabel->getContentSize().height * prizeLabel->getScaleY() / 2;
        // Moves the prize down by the overlap alone. If "Rewards:" ends at 585 and the prize,
        // centred at 550 and 90 high, reaches up to 595, it goes down 10 to 540.
        if (prizeTop > rewardsBottom)
            prizeLabel->setPositionY(prizeLabel->getPositionY() - (prizeTop - rewardsBottom));
    }

    // 4. Long words in small boxes.
    unitLabel->setScale(1);
    fitWidth(unitLabel.get(), 0.2f * vw, language() == kLanguageGerman ? 0.5f : 0.7f);
    // The columns stand 165 to 170 points apart: a label that would still
    // reach its neighbour is narrowed to keep a gap between the two.
    const float pitch = 160 * vw / eng::Director::getInstance()->getWinSize().width;
    // Only the first four columns share a row, so day 5 has no neighbour to run into.
    for (int c = 0; c < 4; ++c) {
        eng::Label* label = dayLabels[static_cast<std::size_t>(c)].get();
        if (label && language() != kLanguageItalian) {
            label->setScale(1);
            fitWidth(label, 0.2f * vw, 0.5f);
            const float width = label->getContentSize().width * label->getScale();
            // With the whole window shown, the pitch is 160 and the limit 136. A label 150 wide is
            // scaled to about 0.91; one 400 wide, already halved to 200, goes down to 0.34.
            if (width > 0.85f * pitch)
                label->setScale(label->getScale() * 0.85f * pitch / width);
        }
    }
}

// Runs repeatedly while scheduled and shows at most one hint per call. It only reads the flags;
// once all three are false it unschedules itself.
void CMOXDailyChallange::ShowDailyChallengeTutorial(float)
{
    const bool pending = std::any_of(std::begin(kHintFlags), std::end(kHintFlags),
                                     [](const char* flag) { return store().getBoolForKey(flag, true); });
    if (!pending) {
        unschedule(schedule_selector(CMOXDailyChallange::ShowDailyChallengeTutorial));
        return;
    }
    // A hint is showing.
    if (m_tutorial && m_tutorial->getParent() && m_tutorial->isVisible())
        return;
    CMOXTutorialLayer* overlay = CMOXGameManager::sharedGameManager()->getTutorialLayerFordailyChallengeScene();
    if (!overlay)
        return;
    // A node can have only one parent, so the overlay is detached from a former one before it is
    // added here. Passing false keeps its running actions and scheduled callbacks.
    if (overlay->getParent() != this) {
        if (overlay->getParent())
            overlay->removeFromParentAndCleanup(false);
        addChild(overlay, kTutorialZ);
    }
    m_tutorial = overlay;
    // A node's position is in its parent's coordinates, so the parent does the conversion. A
    // missing or unattached node yields a default point.
    auto worldOf = [](eng::Node* n) {
        return n && n->getParent() ? n->getParent()->convertToWorldSpace(n->getPosition()) : eng::Vec2{};
    };
    eng::Sprite* first = meals[0].get();
    eng::Sprite* fourth = meals[3].get();
    eng::Sprite* box = mysteryBox.get();
    bool shown = false;
    // The first flag still set picks the hint: with the first one false and the other two true,
    // the second hint is shown.
    if (store().getBoolForKey(kHintFlags[0], true)) {
        const eng::Vec2 at = worldOf(first);
        shown = overlay->ShowinstructionForDailyChallengeScene(at, first, this, at + eng::Vec2(100, 0), first,
                                                               worldOf(box), box);
    } else if (store().getBoolForKey(kHintFlags[1], true)) {
        shown = overlay->Showinstruction2ForDailyChallengeScene(worldOf(fourth) - eng::Vec2(200, 0), fourth, this);
    } else if (store().getBoolForKey(kHintFlags[2], true)) {
        shown = overlay->Showinstruction3ForDailyChallengeScene(worldOf(box), box, this);
    }
    // Takes the unused overlay off the screen, so the next scheduled call does not mistake it for
    // a showing hint and tries again.
    if (!shown)
        overlay->removeFromParentAndCleanup(true);
}

void CMOXDailyChallange::leave()
{
    CMOXGameManager* manager = CMOXGameManager::sharedGameManager();
    // Kept only for comparison: if the current scene is still this one after loadScene, the change
    // did not happen.
    eng::Scene* before = manager->getCurrentSceneInstance();
    // The meals' frames leave the cache before the menu loads, which is why the failed case below
    // has to add the sheet again.
    eng::SpriteFrameCache::getInstance().removeSpriteFramesFromFile(kFoodSheet);
    manager->loadScene(SceneMainMenu);
    if (manager->getCurrentSceneInstance() == before) {
        // Nowhere to go: the screen stays usable.
        eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile(kFoodSheet);
        if (backButton)
            backButton->setEnabled(true);
    }
}

void CMOXDailyChallange::BackButtonCallback(eng::Ref*)
{
    // Disabled before leaving so that a second tap cannot start another load. leave enables it
    // again if the scene stays.
    if (backButton)
        backButton->setEnabled(false);
    leave();
}

void CMOXDailyChallange::keyBackClicked()
{
    leave();
}
