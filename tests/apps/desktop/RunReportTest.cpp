// The bot's run report: what it says about a run agrees with the profile
// the run left behind, and the summary of many runs gives the middle and
// spread of distance and score and how the runs ended.
#include "apps/desktop/GameBridge.h"
#include "apps/desktop/Report.h"
#include "engine/io/UserDefault.h"
#include "game/app/AppDelegate.h"
#include "game/progression/CMOXGameManager.h"
#include "game/progression/CMOXMissionManager.h"
#include "game/progression/CMOXProfileKeys.h"
#include "game/run/CMOXGameLayer.h"
#include "game/run/CMOXScores.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>
#include <memory>

using namespace desktop;

TEST(RunReport, AfterARunTheReportAgreesWithTheProfile)
{
    AppDelegate app;
    // Held by pointer so that it can be destroyed by hand, after the bridge and before the shared
    // managers are purged.
    auto h = std::make_unique<eng::test::Harness>(eng::test::HarnessOptions{.app = &app});
    {
        GameBridge bridge;
        GameHooks hooks = bridge.hooks();
        StartRequest endless;
        // The endless mode decides which profile keys are compared below: its own high score and
        // distance.
        endless.mode = StartRequest::Mode::Endless;
        ASSERT_TRUE(hooks.startRun(endless, -1));
        CMOXGameLayer* run = CMOXGameManager::sharedGameManager()->getGameLayer();
        ASSERT_NE(run, nullptr);
        h->stepSeconds(1);
        CMOXScores* s = CMOXScores::getSharedScores();
        // The amounts are set directly and differ from each other, so a mix-up of cookies and
        // lasagnas in the report would show.
        s->setNumberOfCoins(17);
        s->setLasagnas(3);
        // Ends the run by a collision, which the report is to name "black-hole".
        run->CharacterDidCollideWithEnemy();
        // Steps the game until the bridge calls the run over, for at most ten seconds.
        ASSERT_TRUE(h->stepUntil([&] { return hooks.runOver(); }, 10));
        // The run has handed over to the next screen; its report still stands.
        RunReport r = hooks.report();
        auto& store = eng::UserDefault::getInstance();
        EXPECT_EQ(r.end, "black-hole");
        // The default of -1 stands for a key that was never written, so a missing value cannot
        // pass for a total of 0.
        EXPECT_EQ(r.score, store.getIntegerForKey(ProfileKeys::KeyOfCurrentScore, -1));
        // Ten points for each unit of distance and twenty for each lasagna: a distance of 40 with
        // three lasagnas gives 400 + 60 = 460. The 17 coins add nothing.
        EXPECT_EQ(r.score, r.distance * 10 + 3 * 20);
        EXPECT_EQ(r.score, store.getIntegerForKey(ProfileKeys::HighScoreEndlessKeys[0], -1));
        // The game-over screen has banked the run's amounts into the totals.
        EXPECT_EQ(r.cookies, store.getIntegerForKey(ProfileKeys::TotalBobbinCoins, -1));
        EXPECT_EQ(r.lasagnas, store.getIntegerForKey(ProfileKeys::Lasagnas, -1));
        EXPECT_EQ(r.gcoins, store.getIntegerForKey(ProfileKeys::GCoins, -1));
        EXPECT_EQ(r.distance, store.getIntegerForKey(ProfileKeys::DistanceEndless, -1));
        EXPECT_EQ(r.burnerCatches, 0);
        const std::string json = toJson(r);
        for (const char* key : {"\"score\": ", "\"cookies\": 17", "\"lasagnas\": 3", "\"gcoins\": 0",
                                "\"burner_catches\": 0", "\"end\": \"black-hole\""})
            EXPECT_NE(json.find(key), std::string::npos) << key;
    }
    // The harness goes first, while the game manager its scenes may use still exists; the purge
    // then keeps this run out of the next test.
    h.reset();
    CMOXGameManager::purgeSharedGameManager();
}

TEST(RunReport, TheBotSpendsTheFreeSpinsAndTheReportListsEachSpin)
{
    AppDelegate app;
    auto h = std::make_unique<eng::test::Harness>(eng::test::HarnessOptions{.app = &app});
    {
        GameBridge bridge;
        GameHooks hooks = bridge.hooks();
        StartRequest endless;
        endless.mode = StartRequest::Mode::Endless;
        ASSERT_TRUE(hooks.startRun(endless, -1));
        CMOXGameLayer* run = CMOXGameManager::sharedGameManager()->getGameLayer();
        ASSERT_NE(run, nullptr);
        h->stepSeconds(1);
        // Two G-coins pay for the two spins that the report must list at least. They are set
        // before the collision, because the machine comes after the run.
        CMOXScores::getSharedScores()->setNumberOfGCoins(2);
        run->CharacterDidCollideWithEnemy();
        // Nobody else pulls the lever: the run is over once the machine has
        // used every spin and handed over.
        ASSERT_TRUE(h->stepUntil(
            [&] {
                // The bot is driven from inside the condition, so it gets a step each time the
                // harness asks whether the run is over. Without this call nothing would pull the
                // lever and the wait would run to its limit of 120 seconds.
                hooks.autoplayStep(h->dt());
                return hooks.runOver();
            },
            120));
        RunReport r = hooks.report();
        auto& store = eng::UserDefault::getInstance();
        // A new profile's first spin always wins; extra spins won add pulls.
        ASSERT_GE(r.slotSpins.size(), 2u);
        EXPECT_TRUE(r.slotSpins.front().won);
        // Every G-coin has been spent, and the profile must agree with the report.
        EXPECT_EQ(r.gcoins, 0);
        EXPECT_EQ(store.getIntegerForKey(ProfileKeys::GCoins, -1), 0);
        EXPECT_EQ(r.score, store.getIntegerForKey(ProfileKeys::KeyOfCurrentScore, -1));
        const std::string json = toJson(r);
        // The prize is not fixed, so the expected text is built from the report's own first spin.
        // It stops before the closing bracket of the list because more spins follow.
        EXPECT_NE(json.find("\"slot_spins\": [{\"won\": true, \"prize\": " + std::to_string(r.slotSpins[0].prize) +
                            ", \"name\": \"" + r.slotSpins[0].name + "\"}"),
                  std::string::npos)
            << json;
    }
    h.reset();
    CMOXGameManager::purgeSharedGameManager();
}

TEST(RunReport, ListsTheMissionsCompletedInItsOwnRun)
{
    AppDelegate app;
    auto h = std::make_unique<eng::test::Harness>(eng::test::HarnessOptions{.app = &app});
    {
        GameBridge bridge;
        GameHooks hooks = bridge.hooks();
        StartRequest endless;
        endless.mode = StartRequest::Mode::Endless;
        CMOXMissionManager::purgeSharedManager(); // this profile's missions
        CMOXMissionManager* missions = CMOXMissionManager::sharedManager();
        missions->updateGadgetSlotData(1); // before the run: not its own
        ASSERT_TRUE(hooks.startRun(endless, -1));
        // Guards the update below: with a limit of 0 it would add nothing and prove nothing.
        ASSERT_GT(missions->getCurrentUpgradeCheckValue(), 0);
        // Kept in a local, so the later checks compare with the mission that was just completed,
        // whatever the manager holds as current afterwards.
        const int limit = missions->getCurrentUpgradeCheckValue();
        missions->updateUpgradeData(limit);
        RunReport r = hooks.report();
        // Exactly one entry: the gadget update made before the start must not appear. It is an
        // assertion because the next lines index the list.
        ASSERT_EQ(r.missionsCompleted.size(), 1u);
        EXPECT_EQ(r.missionsCompleted[0].kind, "Upgrade");
        EXPECT_EQ(r.missionsCompleted[0].limit, limit);
        const std::string json = toJson(r);
        EXPECT_NE(
            json.find("\"missions_completed\": [{\"kind\": \"Upgrade\", \"limit\": " + std::to_string(limit) + "}]"),
            std::string::npos)
            << json;
    }
    // The mission manager is purged as well, since it is shared and holds progress that this test
    // changed.
    h.reset();
    CMOXMissionManager::purgeSharedManager();
    CMOXGameManager::purgeSharedGameManager();
}

TEST(RunReport, TheSummaryGivesMedianAndSpreadOfDistanceAndScoreAndHowRunsEnded)
{
    std::vector<RunReport> runs(5);
    // Out of order on purpose of the check: sorted they are 100, 200, 300, 400, 500, so the median
    // is the third and the quartiles are the second and fourth. The mean is 1500 / 5 = 300.
    const int distances[] = {300, 100, 500, 200, 400};
    const char* ends[] = {"burned", "black-hole", "burned", "level-end", "time-limit"};
    for (int i = 0; i < 5; ++i) {
        runs[i].distance = distances[i];
        // Scores are ten times the distances, so each score figure must be ten times its distance
        // figure.
        runs[i].score = distances[i] * 10;
        runs[i].end = ends[i];
    }
    const std::string json = toJson(runs);
    // Each part is searched for on its own, so other fields may stand between them. "burned"
    // occurs twice and must be counted once with 2, not listed twice.
    for (const char* part : {
             "\"mean_distance\": 300",
             "\"reached_level_end\": 1",
             "\"distance\": {\"median\": 300, \"p25\": 200, \"p75\": 400, \"min\": 100, \"max\": 500}",
             "\"score\": {\"median\": 3000, \"p25\": 2000, \"p75\": 4000, \"min\": 1000, \"max\": 5000}",
             "\"ends\": {\"burned\": 2, \"black-hole\": 1, \"level-end\": 1, \"time-limit\": 1}",
         })
        EXPECT_NE(json.find(part), std::string::npos) << part << "\n" << json;
}
