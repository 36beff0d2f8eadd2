// The mission list's rows and indicators, and the daily-challenge overview's
// columns for the days of a streak.
#include "engine/io/UserDefault.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/app/AppDelegate.h"
#include "game/app/CMOXTextProvider.h"
#include "game/progression/CMOXDailyChallengeHandler.h"
#include "game/progression/CMOXGameManager.h"
#include "game/progression/CMOXMissionManager.h"
#include "game/screens/CMOXDailyChallange.h"
#include "game/screens/CMOXMainMenuScene.h"
#include "game/screens/CMOXMissionScene.h"
#include "game/ui/CMOXTutorialLayer.h"
#include "tests/game/ui/UiFixture.h"

#include <memory>

namespace {

using Row = CMOXMissionScene::Row;

// The mission files keep their numbers as text.
eng::ValueMap mission(const char* name, int limit)
{
    return eng::ValueMap{{"name", name}, {"limit", std::to_string(limit)}};
}

// A cookie ladder of two missions with its progress record, and two
// characters' distance missions.
eng::ValueMap missions(int lastAchieved, int totalCollected, int mungoLimit, int ruskoCovered)
{
    eng::ValueMap rusko = mission("Rusko runs", 3000);
    rusko["distanceCovered"] = ruskoCovered;
    // The rows read both texts and integers: limits and lastAchieved are text here, while
    // totalCollected and distanceCovered are integers. The ladder's record is the third entry of
    // "coins" and has neither name nor limit, and Mungo gets no distanceCovered at all.
    return eng::ValueMap{
        {"coins", eng::ValueVector{mission("50 cookies", 50), mission("200 cookies", 200),
                                   eng::ValueMap{{"lastAchieved", std::to_string(lastAchieved)},
                                                 {"totalCollected", totalCollected}}}},
        {"characterDistance", eng::ValueVector{mission("Mungo runs", mungoLimit), rusko}},
    };
}

// Goes through BuildRows and PercentageForRow as one chain and keeps the order of the rows, so a
// test can compare a whole list with one vector.
std::vector<float> percentages(const eng::ValueMap& m)
{
    std::vector<float> out;
    for (const Row& row : CMOXMissionScene::BuildRows(m))
        out.push_back(CMOXMissionScene::PercentageForRow(row));
    return out;
}

TEST(MissionRows, LadderRecordIsNeverARowAndKindsKeepTheirOrder)
{
    const eng::ValueMap m = missions(-1, 25, 1000, 0);
    const std::vector<Row> rows = CMOXMissionScene::BuildRows(m);
    // Three "coins" entries and two distances give four rows, because the record adds none. The
    // check is fatal since the lines below index up to rows[3].
    ASSERT_EQ(rows.size(), 4u);
    // The file's order of kinds (the ladders first), entries in array order.
    EXPECT_EQ(rows[0].kind, "coins");
    EXPECT_TRUE(rows[1].ladder);
    // The index counts within a kind: rows[1] is the second cookie mission, and rows[3] the second
    // distance mission.
    EXPECT_EQ(rows[1].index, 1);
    // The record is carried by the ladder's rows, its text "-1" read as a number.
    EXPECT_EQ(rows[1].lastAchieved, -1);
    EXPECT_EQ(rows[1].totalCollected, 25);
    EXPECT_EQ(rows[2].kind, "characterDistance");
    EXPECT_FALSE(rows[3].ladder);
    EXPECT_EQ(rows[3].index, 1);
}

TEST(MissionRows, IndicatorsFollowTheLadderAndTheDistances)
{
    struct Case {
        int lastAchieved, totalCollected, mungoLimit, ruskoCovered;
        std::vector<float> expected; // 50 cookies, 200 cookies, Mungo, Rusko
    };
    // A ladder row up to lastAchieved is full, the next one shows the total against its limit, and
    // later ones are empty. With lastAchieved 0 and 25 cookies, the first row is 100 and the
    // second 25 / 200 = 12.5. The value -999 marks something as done: as lastAchieved it fills the
    // whole ladder, as a limit it fills that distance row. Rusko's 1500 of 3000 gives 50, and 4000
    // of 3000 stops at 100.
    const Case cases[] = {
        {-1, 25, 1000, 1500, {50, 0, 0, 50}},
        {0, 25, -999, 0, {100, 12.5f, 100, 0}},
        {-999, 0, 0, 4000, {100, 100, 0, 100}}, // limit 0: empty; above 100 %: full
        {5, 0, 1000, 0, {100, 100, 0, 0}},      // a record past the last mission
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "lastAchieved " << c.lastAchieved << ", total " << c.totalCollected);
        // The floats are compared exactly, which works because 12.5, 50 and 100 have exact binary
        // forms. A new case with a value such as a third would need a tolerance.
        EXPECT_EQ(percentages(missions(c.lastAchieved, c.totalCollected, c.mungoLimit, c.ruskoCovered)), c.expected);
    }
    // A current mission with a limit of 0 divides by nothing.
    eng::ValueMap zero{
        {"coins", eng::ValueVector{mission("none", 0), eng::ValueMap{{"lastAchieved", -1}, {"totalCollected", 9}}}}};
    // Nine cookies against a limit of 0 must give 0; an infinity or a NaN from the division would
    // not compare equal. The single element also shows that the record made no row.
    EXPECT_EQ(percentages(zero), std::vector<float>{0});
}

// Runs the whole application, so that the screens are reached through the game manager as in play.
class ProgressScreens : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip here also skips the test body, but TearDown still runs, with h empty.
        if (!uitest::haveAssetTree())
            GTEST_SKIP() << "no generated asset tree (build the assets target)";
        h = std::make_unique<eng::test::Harness>(eng::test::HarnessOptions{.app = &app});
    }
    void TearDown() override
    {
        // The harness goes first, so that nothing it still runs meets a purged manager. The purges
        // keep one test's progress out of the next.
        h.reset();
        CMOXGameManager::purgeSharedGameManager();
        CMOXDailyChallengeHandler::purgeSharedHandler();
        CMOXMissionManager::purgeSharedManager();
    }
    // The second of frames lets the scene change finish before the screen is looked up. The result
    // can be null, so callers check it before use.
    template <class Screen> Screen* open(ESceneType type)
    {
        CMOXGameManager::sharedGameManager()->loadScene(type);
        h->stepSeconds(1);
        return h->findFirst<Screen>();
    }

    // Declared before h, which holds a pointer to it, so that it is destroyed after h.
    AppDelegate app;
    std::unique_ptr<eng::test::Harness> h;
};

TEST_F(ProgressScreens, DailyChallengeColumnsForTheDaysOfAStreak)
{
    CMOXDailyChallange* screen = open<CMOXDailyChallange>(SceneDailyChallenge);
    ASSERT_NE(screen, nullptr);
    // A new player: the first day of a streak, whose fifth column still reads day 5.
    EXPECT_EQ(screen->getDay(), 1);
    EXPECT_EQ(screen->getStreak(), 0);
    EXPECT_EQ(screen->getDayLabel(5)->getString(), std::string(CMOXTextProvider::getLocalizedString(103)) + "5");
    // Meals count from 0, while the day labels and ticks below count from 1.
    for (int i = 0; i < 4; ++i)
        EXPECT_NE(screen->getMealPicture(i), nullptr) << "meal " << i + 1;
    const std::string today = CMOXTextProvider::getLocalizedString(106);
    const std::string mystery = CMOXTextProvider::getLocalizedString(108);
    struct Case {
        int day, streak;
        int todayColumn; // 0: none reads "Today"
        const char* prize;
        bool ticks[5];
    };
    // The ticks follow the streak and "Today" follows the day. Day 3 with streak 2 ticks columns 1
    // and 2, and streak 3 ticks the third as well. On day 7 none of the first four columns is
    // today, and the fifth is ticked only when the streak reaches 7. A null prize stands for the
    // mystery text with an empty unit.
    const Case cases[] = {
        {1, 0, 1, "500", {false, false, false, false, false}}, {3, 2, 3, "1000", {true, true, false, false, false}},
        {3, 3, 3, "1000", {true, true, true, false, false}},   {7, 6, 0, nullptr, {true, true, true, true, false}},
        {7, 7, 0, nullptr, {true, true, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "day " << c.day << ", streak " << c.streak);
        // The same screen is updated for every case, so each update must also undo the one before:
        // going from day 1 to day 3, column 1 has to lose both its "Today" and its blue.
        screen->UpdateScreen(c.day, c.streak);
        for (int col = 1; col <= 4; ++col) {
            EXPECT_EQ(screen->getDayLabel(col)->getString() == today, col == c.todayColumn) << "column " << col;
            EXPECT_EQ(screen->getDayLabel(col)->getColor() == eng::Color3B(0, 0, 255), col == c.todayColumn);
        }
        for (int col = 1; col <= 5; ++col)
            EXPECT_EQ(screen->getTick(col)->isVisible(), c.ticks[col - 1]) << "tick " << col;
        EXPECT_EQ(screen->getPrizeLabel()->getString(), c.prize ? c.prize : mystery);
        EXPECT_EQ(screen->getUnitLabel()->getString(),
                  c.prize ? CMOXTextProvider::getLocalizedString(107) : std::string());
    }
}

TEST_F(ProgressScreens, DailyChallengeHintsAllComeToAPlayerWhoSawEveryOtherHint)
{
    // The daily challenge visited last: every other hint is done.
    auto& store = eng::UserDefault::getInstance();
    // These keys say whether a hint may still be shown, so false means that it has been seen.
    for (const char* seen : {"CanShowShopTutorail", "CanShowInventoryTutorial", "KeyCanShowArcadeTutorialMainMenu",
                             "KeyCanShowEndlessTutorialMainMenu"})
        store.setBoolForKey(seen, false);
    CMOXGameManager* manager = CMOXGameManager::sharedGameManager();
    manager->setCanShowTutorial(false);
    CMOXDailyChallange* screen = open<CMOXDailyChallange>(SceneDailyChallenge);
    ASSERT_NE(screen, nullptr);
    // The hints come in this order, each one only after the one before it is dismissed.
    for (int text : {176, 175, 174}) {
        SCOPED_TRACE(text);
        // Fetched again in each pass, because ContinuePressed ends the current hint and the next
        // is another one.
        CMOXTutorialLayer* hint = manager->peekTutorialLayer();
        ASSERT_NE(hint, nullptr);
        ASSERT_EQ(hint->getParent(), screen);
        ASSERT_NE(hint->getText(), nullptr);
        EXPECT_EQ(hint->getText()->getString(), CMOXTextProvider::getLocalizedString(text));
        hint->ContinuePressed();
        h->stepSeconds(0.5);
    }
    // The default of true makes a key that was never written fail; only a stored false passes.
    EXPECT_FALSE(store.getBoolForKey("CanShowDailyChallengeTutorial3", true));
}

TEST_F(ProgressScreens, MissionListShowsTheManagersProgress)
{
    // The first cookie mission done and 25 of the next 200 cookies.
    CMOXMissionManager* missions = CMOXMissionManager::sharedManager();
    // Level 0 is the first mission, so the second one is current, with 200 as its limit.
    missions->setLastAchievedCoinLevel(0);
    missions->setCurrentCoinCheckValue(200);
    missions->setTotalCollectedCoins(25);
    // Kept as the scene change after a run keeps it.
    missions->writeMissionDictionaryToPlist();
    CMOXMissionScene* screen = open<CMOXMissionScene>(SceneMissions);
    ASSERT_NE(screen, nullptr);
    // Built from the manager's own dictionary, so the count holds whatever number of missions the
    // data files list.
    const auto rows = CMOXMissionScene::BuildRows(missions->getMissionDataDictionary());
    ASSERT_GT(rows.size(), 20u);
    EXPECT_EQ(screen->getRowCount(), static_cast<int>(rows.size()));
    // The done mission, then 25 / 200 = 12.5, then a mission whose turn has not come.
    const float expected[] = {100, 12.5f, 0};
    for (unsigned i = 0; i < 3; ++i) {
        eng::TableViewCell* cell = screen->getTableView()->cellAtIndex(i);
        ASSERT_NE(cell, nullptr) << "row " << i;
        auto* meter = dynamic_cast<eng::ProgressTimer*>(cell->getChildByTag(CMOXMissionScene::kMeterTag));
        ASSERT_NE(meter, nullptr) << "row " << i;
        EXPECT_FLOAT_EQ(meter->getPercentage(), expected[i]) << "row " << i;
    }
}

TEST_F(ProgressScreens, BackLeadsToTheMainMenu)
{
    // Both screens are opened in one game, the second from the main menu that the first pass
    // returned to.
    for (ESceneType screen : {SceneDailyChallenge, SceneMissions}) {
        SCOPED_TRACE(screen);
        CMOXGameManager::sharedGameManager()->loadScene(screen);
        h->stepSeconds(1);
        // Without this check a screen that never opened would pass, since the main menu would be
        // found anyway.
        ASSERT_EQ(CMOXGameManager::sharedGameManager()->getCurrentScene(), screen);
        h->back();
        h->stepSeconds(1);
        EXPECT_EQ(CMOXGameManager::sharedGameManager()->getCurrentScene(), SceneMainMenu);
        EXPECT_NE(h->findFirst<CMOXMainMenuScene>(), nullptr);
    }
}

} // namespace
