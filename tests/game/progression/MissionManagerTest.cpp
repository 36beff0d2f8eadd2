/*
 * Checks how missions are loaded, counted, completed and saved, mostly against a small generated
 * resource file in a temporary directory. A test feeds counts or run distances to the shared
 * mission manager, watches the captured log for completions, then often saves, purges the manager
 * and takes a new one to see what the files brought back. The manager, the game manager, the
 * scores and the notification panel are process-wide, so the fixture purges what it used before
 * the next test. Saves depend on the current scene: inside a run the file is left untouched. The
 * last test plays a real run on the full assets instead.
 */
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PropertyList.h"
#include "engine/io/UserDefault.h"
#include "game/app/AppDelegate.h"
#include "game/character/CMOXCharacter.h"
#include "game/progression/CMOXGameManager.h"
#include "game/progression/CMOXMissionManager.h"
#include "game/run/CMOXGameLayer.h"
#include "game/run/CMOXScores.h"
#include "game/ui/CMOXNotificationPanel.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/Harness.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using eng::Value;
using eng::ValueMap;
using eng::ValueVector;
namespace fs = std::filesystem;

namespace {

// Counting this text gives the number of completions of whatever kind; where a test cares which
// mission it was, it looks for the kind and the number behind it.
constexpr const char* kCompleted = "MISSION MANAGER: MISSION COMPLETED";

// Numbers are stored as text here, limits included, and the name is what a completion prints in
// the log.
Value mission(int limit, const std::string& name)
{
    return Value(ValueMap{{"limit", Value(std::to_string(limit))},
                          {"imageName", Value("mission_" + name + ".png")},
                          {"name", Value(name)}});
}

// Builds one kind as a list of missions followed by a progress record as the last entry. For
// example, ladder("coins", {50, 200}) has three entries: "coins 50", "coins 200" and the record.
// The order of the limits is kept as given, so a test can pass a faulty one.
Value ladder(const std::string& kind, std::vector<int> limits, ValueMap record = {})
{
    ValueVector entries;
    for (int limit : limits)
        entries.push_back(mission(limit, kind + " " + std::to_string(limit)));
    // A record passed in replaces the default whole and is not merged with it. The index -1 means
    // that no mission of the ladder is done yet.
    if (record.empty())
        record = {{"lastAchieved", Value("-1")}, {"totalCollected", Value("0")}};
    entries.push_back(Value(record));
    return Value(entries);
}

// Builds a kind whose entries stand for separate characters or stages, not for steps. There is no
// record at the end, as each entry carries its own progress, and the name ends in the index rather
// than the limit: "characterDistance 1" is the entry with limit 800.
Value perIndex(const std::string& kind, std::vector<int> limits)
{
    ValueVector entries;
    for (std::size_t i = 0; i < limits.size(); ++i)
        entries.push_back(Value(ValueMap{{"limit", Value(std::to_string(limits[i]))},
                                         {"distanceCovered", Value("0")},
                                         {"imageName", Value("mission_" + kind + ".png")},
                                         {"name", Value(kind + " " + std::to_string(i))}}));
    return Value(entries);
}

// A small resource file: every kind the tests touch, with short ladders.
ValueMap smallMissions()
{
    ValueMap m;
    m["coins"] = ladder("coins", {50, 200});
    m["thunderbolt"] = ladder("thunderbolt", {3, 10});
    m["distance"] = ladder("distance", {100, 250});
    m["WithoutCoin"] = ladder("WithoutCoin", {100, 300});
    m["Upgrade"] = ladder("Upgrade", {1, 3});
    m["die"] = ladder("die", {2});
    m["trap"] = ladder("trap", {1000});
    m["lasagnas"] = ladder("lasagnas", {1000});
    m["dchallenge"] = ladder("dchallenge", {1, 3});
    // Barley's record has a limit field in place of totalCollected, so it can't use the default
    // record.
    m["Barley"] = ladder("Barley", {1}, {{"lastAchieved", Value("-1")}, {"limit", Value("-999")}});
    m["characterDistance"] = perIndex("characterDistance", {500, 800});
    m["CompleteTheme"] = perIndex("CompleteTheme", {1, 1, 1, 1, 1});
    return m;
}

// Gives each test its own resource file and an empty profile state, and takes the shared objects
// down afterwards. Tests change the resource with writeResource and then call relaunch, since a
// manager that already exists has done its loading.
class Missions : public ::testing::Test {
protected:
    // The process id in the directory name keeps test processes running side by side from
    // overwriting each other's resource file.
    Missions() : assets(fs::temp_directory_path() / ("mungo-missions-" + std::to_string(::getpid())))
    {
        // The harness member is already built when this body runs, so it was given the path before
        // the directory existed. The file has to be in place before the first sharedManager call
        // of a test.
        fs::create_directories(assets);
        writeResource(smallMissions());
    }
    ~Missions() override
    {
        // The body of a destructor runs before the members are destroyed, so the singletons go
        // while the harness is still up.
        CMOXMissionManager::purgeSharedManager();
        CMOXGameManager::purgeSharedGameManager();
        CMOXNotificationPanel::purgeSharedPanel();
        // With an error code remove_all reports a failure instead of throwing, which would end the
        // process from inside a destructor.
        std::error_code ec;
        fs::remove_all(assets, ec);
    }
    void writeResource(const ValueMap& m)
    {
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete before the cached entries are dropped.
        std::ofstream(assets / "MissionsData.plist") << eng::PropertyList::writeXml(Value(m));
        eng::FileUtils::getInstance().purgeCachedEntries();
    }
    // The manager as a new launch of the app finds it.
    CMOXMissionManager* relaunch()
    {
        // Pointers taken earlier belong to the purged instance; callers go on with the returned
        // one.
        CMOXMissionManager::purgeSharedManager();
        return CMOXMissionManager::sharedManager();
    }
    std::string docPath() const { return harness.writableDir() + "MissionsDocData.plist"; }
    // Saves as a scene change outside a run does.
    void save(CMOXMissionManager* m)
    {
        // The scene matters: with SceneGameplay current the write would report success and leave
        // the file as it was. A failed assertion here ends this helper, not the test that called
        // it.
        CMOXGameManager::sharedGameManager()->setCurrentScene(SceneMainMenu);
        ASSERT_TRUE(m->writeMissionDictionaryToPlist());
    }
    // Sets the metres of the run as an absolute position. A second call replaces the first and
    // does not add to it.
    static void runDistance(int metres) { CMOXScores::getSharedScores()->setCurrentLevelDistance(metres); }
    // Reads the progress from the saved file, not from the manager. It takes the last entry of the
    // kind, so it fits ladders and not the kinds built by perIndex.
    ValueMap record(const char* kind) const
    {
        auto doc = eng::FileUtils::getInstance().getValueMapFromFile(docPath());
        return eng::valueFor(doc, kind).asValueVector().back().asValueMap();
    }

    // Must stay above harness: members are initialized in the order of declaration, and the
    // harness options read this path.
    fs::path assets;
    eng::test::Harness harness{{.app = nullptr, .assetRoots = {assets.string()}}};
};

} // namespace

TEST_F(Missions, ALadderCompletesInTurnAndRestartsItsCount)
{
    CMOXMissionManager* m = CMOXMissionManager::sharedManager();
    EXPECT_EQ(m->getLoadSource(), CMOXMissionManager::Source::ResourceFile);
    eng::LogCapture log;
    m->updateCoinData(49);
    EXPECT_EQ(log.count(kCompleted), 0u);
    m->updateCoinData(1);
    EXPECT_EQ(log.count(kCompleted), 1u);
    EXPECT_TRUE(log.contains("MISSION COMPLETED: coins 50"));
    // The title goes to the shared banner, which waits here for a scene to show it in.
    EXPECT_EQ(CMOXNotificationPanel::sharedPanel()->getQueuedCount(), 1u);
    // 49 + 1 reaches the limit of 50. The count then goes back to 0, the achieved level moves from
    // -1 to index 0, and the next limit is 200.
    EXPECT_EQ(m->getTotalCollectedCoins(), 0);
    EXPECT_EQ(m->getLastAchievedCoinLevel(), 0);
    EXPECT_EQ(m->getCurrentCoinCheckValue(), 200);
    // Had the 50 coins been carried over, 150 more would have been enough; 199 without a
    // completion proves the restart.
    m->updateCoinData(199);
    EXPECT_EQ(log.count(kCompleted), 1u); // the count started again from 0
    m->updateCoinData(1);
    EXPECT_TRUE(log.contains("MISSION COMPLETED: coins 200"));
    // After the last mission the level is -999 instead of an index, and further coins complete
    // nothing.
    EXPECT_EQ(m->getLastAchievedCoinLevel(), -999);
    m->updateCoinData(5000);
    EXPECT_EQ(log.count(kCompleted), 2u);

    save(m);
    // The end marker is saved as text and must come back as the same number, or a relaunch would
    // offer the ladder again.
    EXPECT_EQ(record("coins").at("lastAchieved").asString(), "-999");
    m = relaunch();
    EXPECT_EQ(m->getLoadSource(), CMOXMissionManager::Source::DocumentFile);
    EXPECT_EQ(m->getLastAchievedCoinLevel(), -999);
    m->updateCoinData(500);
    EXPECT_EQ(log.count(kCompleted), 2u);
    ASSERT_EQ(m->getCompletedMissions().size(), 0u); // a new process has its own list
}

TEST_F(Missions, ABigCoinAddsFiveAndStartsTheDistanceWithoutCookiesAgain)
{
    CMOXMissionManager* m = CMOXMissionManager::sharedManager();
    eng::LogCapture log;
    runDistance(60);
    m->updateWithoutCoinData();
    // The coins move the starting point of the cookie-free stretch to 60 m, so the limit of 100 is
    // reached at 160 m: 159 - 60 = 99 is still short.
    m->updateCoinData(5); // a big coin at 60 m
    EXPECT_EQ(m->getTotalCollectedCoins(), 5);
    // This value is the position of the last coin in the run, not the metres covered since then.
    EXPECT_EQ(m->getTotalCollectedWithoutCoin(), 60);
    runDistance(159);
    m->updateWithoutCoinData();
    EXPECT_EQ(log.count(kCompleted), 0u); // 99 m without a cookie
    runDistance(160);
    m->updateWithoutCoinData();
    EXPECT_TRUE(log.contains("MISSION COMPLETED: WithoutCoin 100"));
    EXPECT_EQ(m->getTotalCollectedWithoutCoin(), 0);
}

// Limits of 1 and 3 are both met by three purchases, because the count stays at 1 after the first
// completion. With a restart as for coins, a fourth purchase would be needed.
TEST_F(Missions, ShopLaddersKeepTheirCountAfterACompletion)
{
    CMOXMissionManager* m = CMOXMissionManager::sharedManager();
    eng::LogCapture log;
    for (int purchase = 1; purchase <= 3; ++purchase)
        m->updateUpgradeData(1);
    EXPECT_TRUE(log.contains("MISSION COMPLETED: Upgrade 1"));
    EXPECT_TRUE(log.contains("MISSION COMPLETED: Upgrade 3"));
    EXPECT_EQ(m->getLastAchievedUpgradeLevel(), -999);
}

TEST_F(Missions, OneEventCompletesAtMostOneMission)
{
    CMOXMissionManager* m = CMOXMissionManager::sharedManager();
    eng::LogCapture log;
    // The count of 10 passes 1 and 3, yet one call moves the ladder by one step. The second
    // mission completes on the next event, as the count was kept.
    m->updateUpgradeData(10); // past both limits at once
    EXPECT_EQ(log.count(kCompleted), 1u);
    m->updateUpgradeData(1);
    EXPECT_EQ(log.count(kCompleted), 2u);
}

TEST_F(Missions, StepKindsCompleteOnlyWhenChecked)
{
    CMOXMissionManager* m = CMOXMissionManager::sharedManager();
    eng::LogCapture log;
    // Two deaths meet the limit of 2, but updateDeathData just counts. The comparison happens in
    // checkDeathData.
    m->updateDeathData(1);
    m->updateDeathData(1);
    EXPECT_EQ(log.count(kCompleted), 0u);
    m->checkDeathData();
    EXPECT_TRUE(log.contains("MISSION COMPLETED: die 2"));
    // The daily challenge compares the streak itself with the limit.
    m->updateDChallengeData(1);
    m->updateDChallengeData(2);
    // The log text has no number, so it would match either challenge. Added up like purchases, 1 +
    // 2 would already have met the limit of 3; as a streak, 2 falls between the two limits.
    EXPECT_EQ(log.count("MISSION COMPLETED: dchallenge"), 1u);
    m->updateDChallengeData(3);
    EXPECT_TRUE(log.contains("MISSION COMPLETED: dchallenge 3"));
}

TEST_F(Missions, TheDistanceLadderIsMeasuredWithinOneRun)
{
    CMOXMissionManager* m = CMOXMissionManager::sharedManager();
    eng::LogCapture log;
    // The manager reads the distance from the shared scores, so it has to be set before each
    // update.
    for (int d : {40, 99})
        runDistance(d), m->updateDistanceData();
    EXPECT_EQ(log.count(kCompleted), 0u);
    runDistance(100);
    m->updateDistanceData();
    EXPECT_TRUE(log.contains("MISSION COMPLETED: distance 100"));
    // 249 m is one short of the second limit. If it were carried into the next run, the 240 m
    // below would complete the mission.
    runDistance(249);
    m->updateDistanceData();
    EXPECT_EQ(log.count(kCompleted), 1u);
    save(m); // the run is over; the next one starts from 0 m
    runDistance(240);
    m->updateDistanceData();
    EXPECT_EQ(log.count(kCompleted), 1u);
    runDistance(250);
    m->updateDistanceData();
    EXPECT_TRUE(log.contains("MISSION COMPLETED: distance 250"));
}

TEST_F(Missions, AnAbandonedRunCountsForNoMissionAndAFinishedOneIsKept)
{
    CMOXGameManager* game = CMOXGameManager::sharedGameManager();
    CMOXMissionManager* m = CMOXMissionManager::sharedManager();
    m->updateCoinData(10);
    save(m);

    // In a run: saving waits, and leaving the app writes nothing.
    game->setCurrentScene(SceneGameplay);
    // The count in memory is now 40 while the file still holds 10.
    m->updateCoinData(30);
    const std::string before = eng::FileUtils::getInstance().getStringFromFile(docPath()).value();
    EXPECT_TRUE(m->writeMissionDictionaryToPlist()); // the app went to the background
    EXPECT_EQ(eng::FileUtils::getInstance().getStringFromFile(docPath()).value(), before);

    // Quitting goes back to the last saved state, which is how the 30 coins of this run disappear.
    game->QuitGame(); // from the pause screen
    EXPECT_EQ(m->getTotalCollectedCoins(), 10);

    game->setCurrentScene(SceneGameplay);
    // The same 30 coins again, this time in a run that ends normally: the scene change to the
    // game-over screen writes 10 + 30 = 40.
    m->updateCoinData(30);
    game->loadScene(SceneGameOver); // the run ended
    EXPECT_EQ(record("coins").at("totalCollected").asString(), "40");
    EXPECT_EQ(relaunch()->getTotalCollectedCoins(), 40);
}

TEST_F(Missions, ThunderboltProgressSurvivesARelaunch)
{
    CMOXMissionManager* m = CMOXMissionManager::sharedManager();
    // 2 stays below the first limit of 3, so no completion resets the count before it is saved.
    m->updateThunderboltData(2);
    save(m);
    EXPECT_EQ(relaunch()->getTotalCollectedThunderbolt(), 2);
}

TEST_F(Missions, EachStageIsAnnouncedOnceWhenFirstCompleted)
{
    CMOXGameManager* game = CMOXGameManager::sharedGameManager();
    game->setGameMode(GameModeArcade);
    eng::LogCapture log;
    game->setArcadeTheme(ThemePirate);
    // The second call for the same stage has to stay silent. The stage's index picks the entry:
    // pirate is 0 and stone age is 1.
    game->StageCompleted();
    game->StageCompleted();
    EXPECT_EQ(log.count("MISSION COMPLETED: CompleteTheme 0"), 1u);
    save(CMOXMissionManager::sharedManager());
    // The log capture spans the relaunch, so a repeated announcement of stage 0 would raise its
    // count to 2.
    CMOXMissionManager* m = relaunch();
    game->setArcadeTheme(ThemeStoneAge);
    game->StageCompleted();
    game->setArcadeTheme(ThemePirate);
    game->StageCompleted();
    EXPECT_EQ(log.count("MISSION COMPLETED: CompleteTheme 0"), 1u);
    EXPECT_EQ(log.count("MISSION COMPLETED: CompleteTheme 1"), 1u);
    // The list of completions starts empty with the new manager and holds just the stone age
    // stage; the pirate stage is known from the file.
    ASSERT_EQ(m->getCompletedMissions().size(), 1u);
    EXPECT_EQ(m->getCompletedMissions()[0].kind, "CompleteTheme");
}

TEST_F(Missions, ACharacterAddsUpItsDistanceOverRuns)
{
    CMOXMissionManager* m = CMOXMissionManager::sharedManager();
    eng::LogCapture log;
    m->setupCharacterDistanceData(CharacterRusko);
    // The character's index chooses its entry, here the second one with limit 800.
    EXPECT_EQ(m->getCurrentCharDistanceCheckValue(), 800);
    runDistance(300);
    m->updateCharacterDistanceData();
    // The value to write is the saved total plus the current run: 0 + 300.
    EXPECT_EQ(m->getTotalCollectedCharDistanceToWrite(), 300);
    save(m);

    m = relaunch();
    m->setupCharacterDistanceData(CharacterRusko);
    EXPECT_EQ(m->getTotalCollectedCharDistance(), 300);
    // 300 saved metres + 499 make 799, one short. At 500 the sum is 800 and the mission completes,
    // and the repeated update must not announce it again.
    runDistance(499);
    m->updateCharacterDistanceData();
    EXPECT_EQ(log.count(kCompleted), 0u);
    runDistance(500);
    m->updateCharacterDistanceData();
    m->updateCharacterDistanceData();
    EXPECT_EQ(log.count("MISSION COMPLETED: characterDistance 1"), 1u);
    // A character outside the list is not counted.
    m->setupCharacterDistanceData(12);
    runDistance(5000);
    m->updateCharacterDistanceData();
    EXPECT_EQ(log.count(kCompleted), 1u);
}

TEST_F(Missions, OneShotKindsStayDoneAfterAReload)
{
    CMOXMissionManager* m = CMOXMissionManager::sharedManager();
    eng::LogCapture log;
    CMOXGameManager::sharedGameManager()->SetBarleyUnlocked();
    EXPECT_TRUE(log.contains("MISSION COMPLETED: Barley 1"));
    // A one-shot kind marks itself as done by turning its check value into -999, which the save
    // and relaunch below have to preserve.
    EXPECT_EQ(m->getCurrentBarleyCheckValue(), -999);
    save(m);
    m = relaunch();
    m->updateBarleyData(0);
    EXPECT_EQ(log.count(kCompleted), 1u);
    EXPECT_EQ(m->getCurrentBarleyCheckValue(), -999);
}

// Percentages are cut to whole numbers and kept between 0 and 100: 1999 of 2000 is 99.95 and gives
// 99, 2500 gives 100, and a negative counter gives 0. An unlock is a yes-or-no key and yields 0 or
// 100. The index one past the last achievement gives 0.
TEST_F(Missions, AchievementPercentagesFromTheProfileCounters)
{
    auto& store = eng::UserDefault::getInstance();
    const CMOXMissionManager* m = CMOXMissionManager::sharedManager();
    struct Case {
        int achievement;
        const char* key;
        int value;
        float percent;
    } cases[] = {
        {AchievementRun2000MetersInOneRun, "Run2000MetersInOneRun", 1999, 99},
        {AchievementRun2000MetersInOneRun, "Run2000MetersInOneRun", 2500, 100},
        {AchievementCollect1000Cookies, "Collect1000Cookies", 5, 0},
        {AchievementCollect100000Lasagnas, "Collect100000Lasagnas", 45678, 45},
        {AchievementScoreOver50000PointsInEndless, "ScoreOver50000PointsInEndless", -3000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key + std::string(" = ") + std::to_string(c.value));
        store.setIntegerForKey(c.key, c.value);
        EXPECT_EQ(m->getPercentOfGameCenterAchievement(c.achievement), c.percent);
    }
    EXPECT_EQ(m->getPercentOfGameCenterAchievement(AchievementUnlockedEgyptian), 0);
    store.setBoolForKey("KeyOfUnlockedEgyptian", true);
    EXPECT_EQ(m->getPercentOfGameCenterAchievement(AchievementUnlockedEgyptian), 100);
    EXPECT_EQ(m->getPercentOfGameCenterAchievement(AchievementCount), 0);
}

TEST_F(Missions, BadLaddersEndBeforeTheirFault)
{
    ValueMap m = smallMissions();
    m["coins"] = ladder("coins", {10, 0, 30});   // a limit of 0
    m["Upgrade"] = ladder("Upgrade", {5, 2, 9}); // out of order
    m["die"] = ladder("die", {-4});              // negative
    m.erase("thunderbolt");                      // a kind missing
    // The saved level 7 lies beyond a ladder of one mission, and the total is not a number. The
    // ladder is expected to load as finished, with level -999.
    m["distance"] = ladder("distance", {100}, {{"lastAchieved", Value("7")}, {"totalCollected", Value("x")}});
    writeResource(m);
    eng::LogCapture log;
    CMOXMissionManager* missions = relaunch();
    // One line for each of the coins, Upgrade and die ladders. Neither the missing kind nor the
    // bad distance record is reported with this text.
    EXPECT_EQ(log.count("the ladder ends before it"), 3u);
    log.clear();
    missions->updateCoinData(10);
    // The mission with limit 30 stands behind the faulty 0 and is cut off with it, so 100 coins
    // complete nothing more. Upgrade likewise keeps 5 and loses 2 and 9.
    missions->updateCoinData(100);
    EXPECT_EQ(log.count(kCompleted), 1u);
    missions->updateUpgradeData(5);
    missions->updateUpgradeData(5);
    missions->updateThunderboltData(100);
    for (int i = 0; i < 5; ++i)
        missions->updateDeathData(1), missions->checkDeathData();
    runDistance(1000);
    missions->updateDistanceData();
    EXPECT_EQ(log.count(kCompleted), 2u); // coins 10 and Upgrade 5
    EXPECT_EQ(missions->getLastAchievedDistanceLevel(), -999);
    save(missions);
}

TEST_F(Missions, WithoutAnyFileThereAreNoMissions)
{
    fs::remove(assets / "MissionsData.plist");
    eng::FileUtils::getInstance().purgeCachedEntries();
    CMOXMissionManager* m = relaunch();
    EXPECT_EQ(m->getLoadSource(), CMOXMissionManager::Source::Nothing);
    eng::LogCapture log;
    m->updateCoinData(100);
    m->updateDChallengeData(5);
    runDistance(1000);
    m->updateDistanceData();
    m->setupCharacterDistanceData(0);
    m->updateCharacterDistanceData();
    EXPECT_EQ(log.count(kCompleted), 0u);
    // The save reports success although there is nothing to store, and it must not create a
    // progress file.
    save(m);
    EXPECT_FALSE(fs::exists(docPath()));
}

TEST_F(Missions, ADamagedProgressFileFallsBackToTheKeptCopyThenTheResource)
{
    CMOXMissionManager* m = CMOXMissionManager::sharedManager();
    // Two saves with different counts are needed: the second one moves the first file, with 7
    // coins, to the kept copy.
    m->updateCoinData(7);
    save(m);
    m->updateCoinData(2);
    save(m); // the kept copy holds 7, the file 9
    const std::string full = eng::FileUtils::getInstance().getStringFromFile(docPath()).value();
    // The cases are an empty file, one cut in half, bytes that are no plist, and a well-formed
    // plist whose root is an array instead of a dictionary.
    for (const std::string& damage : {std::string(), full.substr(0, full.size() / 2), std::string("\x01\xff garbage"),
                                      std::string("<plist><array/></plist>")}) {
        SCOPED_TRACE(damage.size());
        std::ofstream(docPath(), std::ios::binary | std::ios::trunc) << damage;
        eng::LogCapture log;
        m = relaunch();
        EXPECT_EQ(m->getLoadSource(), CMOXMissionManager::Source::KeptCopy);
        EXPECT_EQ(m->getTotalCollectedCoins(), 7);
        // Exactly two lines are expected, the path of the file and the damage report, so the
        // fallback adds no other messages.
        ASSERT_EQ(log.lines().size(), 2u) << log.lines().back();
        EXPECT_EQ(log.count("MissionData file is at"), 1u);
        EXPECT_EQ(log.count(docPath() + " is damaged"), 1u);
        // The damaged bytes are set aside unchanged. The "?" keeps a missing file from passing as
        // the empty one in the first case.
        EXPECT_EQ(eng::FileUtils::getInstance().getStringFromFile(docPath() + ".damaged").value_or("?"), damage);
        // The good copy survives the next save.
        std::ofstream(docPath(), std::ios::binary | std::ios::trunc) << full;
    }
    std::ofstream(docPath(), std::ios::trunc) << "junk";
    // With both files unreadable the resource is the last source left, and the progress starts
    // from 0.
    std::ofstream(docPath() + ".bak", std::ios::trunc) << "junk";
    eng::LogCapture log;
    m = relaunch();
    EXPECT_EQ(m->getLoadSource(), CMOXMissionManager::Source::ResourceFile);
    EXPECT_EQ(m->getTotalCollectedCoins(), 0);
    ASSERT_EQ(log.lines().size(), 2u) << log.lines().back();
    EXPECT_EQ(log.count("starting from MissionsData.plist"), 1u);
}

// Every screen change saves: a save that would write what the file holds
// already leaves the file and its kept copy alone; a change, or a file that
// went missing or changed size, is written.
TEST_F(Missions, ASaveOfWhatTheFileHoldsLeavesItAlone)
{
    CMOXMissionManager* m = CMOXMissionManager::sharedManager();
    m->updateCoinData(7);
    // The first save creates the file, so there is no older one to keep. Two more saves of the
    // same state must not make a kept copy either.
    save(m);
    save(m);
    save(m);
    EXPECT_FALSE(fs::exists(docPath() + ".bak")); // nothing was replaced
    m->updateCoinData(2);
    save(m);
    ASSERT_TRUE(fs::exists(docPath() + ".bak"));
    const std::string kept = eng::FileUtils::getInstance().getStringFromFile(docPath() + ".bak").value();
    // Were this save carried out, the kept copy would change from 7 coins to 9 and the older state
    // would be lost.
    save(m);
    EXPECT_EQ(eng::FileUtils::getInstance().getStringFromFile(docPath() + ".bak").value(), kept);
    EXPECT_EQ(record("coins").at("totalCollected").asString(), "9");

    // The progress is unchanged since the last save, so it is the missing file that has to trigger
    // the write.
    fs::remove(docPath());
    save(m);
    EXPECT_EQ(relaunch()->getTotalCollectedCoins(), 9);
    m = CMOXMissionManager::sharedManager();
    save(m); // a new session writes once
    // The junk has another size than the saved file, which is enough for the next save to replace
    // it.
    std::ofstream(docPath(), std::ios::trunc) << "junk";
    save(m);
    EXPECT_EQ(relaunch()->getTotalCollectedCoins(), 9);
}

// Forks a child that saves without pause, kills it after a varying delay and loads what it left
// behind. Both counts are set to the same number before each save, so a file mixing two states
// would show as unequal counts.
TEST_F(Missions, AKilledSaveLeavesTheOldOrTheNewProgress)
{
    CMOXMissionManager* m = CMOXMissionManager::sharedManager();
    // Puts a whole file on disk first and leaves the main menu as the current scene. The child
    // inherits that scene, without which its writes would be held back.
    save(m);
    // The child saves states in which the coin and the upgrade counts are
    // equal; it is killed at some moment of a save.
    int roundsWithProgress = 0;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            CMOXMissionManager* c = CMOXMissionManager::sharedManager();
            for (int i = 0;; ++i) {
                // The number runs from 1 to 40 and differs from the one before, so no save is
                // skipped as unchanged and a loaded 0 means that nothing was saved.
                c->setTotalCollectedCoins(i % 40 + 1);
                c->setTotalCollectedUpgrade(i % 40 + 1);
                c->writeCoinDataToDictionary();
                c->writeUpgradeDataToDictionary();
                c->writeMissionDictionaryToPlist();
                // The byte goes out once, after the first whole save, and tells the parent that
                // the child may be killed.
                if (i == 0 && ::write(ready[1], "s", 1) != 1)
                    ::_exit(1);
            }
        }
        ::close(ready[1]); // a child that dies early ends the read
        char saved = 0;
        const bool childSaved = ::read(ready[0], &saved, 1) == 1; // one whole save is down
        ::close(ready[0]);
        // The delay grows from 150 to 5100 microseconds over the twelve rounds, so the kills fall
        // at different points of a save.
        std::this_thread::sleep_for(std::chrono::microseconds(150 + 450 * round));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // Checked after the kill and the wait, so a failure here leaves no child running.
        ASSERT_TRUE(childSaved);
        eng::LogCapture log;
        m = relaunch();
        // The kill may leave the document or its kept copy as the readable one. Falling back to
        // the resource would mean that both were lost.
        EXPECT_NE(m->getLoadSource(), CMOXMissionManager::Source::ResourceFile);
        EXPECT_EQ(m->getTotalCollectedCoins(), m->getTotalCollectedUpgrade());
        EXPECT_EQ(m->getCurrentCoinCheckValue(), 50); // the rest of the file is whole
        // No character was set up since the relaunch, so there is no limit to check against.
        EXPECT_EQ(m->getCurrentCharDistanceCheckValue(), -1);
        roundsWithProgress += m->getTotalCollectedCoins() != 0;
    }
    EXPECT_EQ(roundsWithProgress, 12); // each child got to save
}

// Setup comes before the counter starts, and the amounts stay below the limits: 20 m against 100,
// 50 traps and 50 lasagnas against 1000, one coin against 50. What is measured is plain counting
// without a completion.
TEST_F(Missions, CountingInARunAllocatesNothing)
{
    CMOXMissionManager* m = CMOXMissionManager::sharedManager();
    m->setupCharacterDistanceData(CharacterMungo);
    runDistance(20);
    AllocationCounter counter;
    for (int frame = 0; frame < 50; ++frame) {
        m->updateDistanceData();
        m->updateCharacterDistanceData();
        m->updateThemeDistanceData();
        m->updateWithoutCoinData();
        m->updateWithoutItemData(0);
        m->updateTrapData(1);
        m->updateLasagnasData(1);
    }
    m->updateCoinData(1);
    EXPECT_EQ(counter.count(), 0);
}

TEST(MissionsInARun, TheRunCountsAndARestartFromThePauseScreenForgetsIt)
{
    // Declared before the harness that holds its address, so it is destroyed after it.
    AppDelegate app;
    eng::test::Harness h({.app = &app});
    if (!eng::FileUtils::getInstance().isFileExist("GameModes/Arcade/arcade.plist"))
        GTEST_SKIP() << "no generated asset tree in MUNGO_ASSETS";
    CMOXMissionManager::purgeSharedManager(); // the one of this profile
    CMOXMissionManager* missions = CMOXMissionManager::sharedManager();
    CMOXGameManager* game = CMOXGameManager::sharedGameManager();
    game->setGameMode(GameModeArcade);
    game->setArcadeTheme(ThemeStoneAge);
    game->setCharacterType(CharacterPipkin);
    game->loadGame();
    CMOXGameLayer* run = game->getGameLayer();
    ASSERT_NE(run, nullptr);
    ASSERT_NE(run->getCharacter(), nullptr);
    EXPECT_EQ(missions->getCharacterIndex(), CharacterPipkin);
    EXPECT_EQ(missions->getThemeIndex(), ThemeStoneAge);
    // The limit comes from the real assets, so the test works with whatever the first distance
    // mission asks for.
    const int firstDistance = missions->getCurrentDistanceCheckValue();
    ASSERT_GT(firstDistance, 0);

    eng::Sprite* sprite = run->getCharacter()->getElementSprite();
    const float startY = eng::Director::getInstance()->getVisibleSize().height * 0.5f;
    // The run goes downwards from half the visible height. Lowering the sprite by limit + 5 metres
    // puts the character just past the first mission.
    sprite->setPositionY(startY - static_cast<float>((firstDistance + 5) * CMOXGameLayer::runMetre()));
    run->UpdateCharacter();
    // Other missions of the real file may complete in the same update, so the list is searched
    // rather than its size checked.
    bool distanceDone = false;
    for (const CMOXMissionManager::Completion& done : missions->getCompletedMissions())
        distanceDone |= done.kind == "distance" && done.limit == firstDistance;
    EXPECT_TRUE(distanceDone);
    EXPECT_EQ(missions->getLastAchievedDistanceLevel(), 0);
    EXPECT_EQ(missions->getTotalCollectedCharDistanceToWrite(), firstDistance + 5);
    EXPECT_EQ(missions->getTotalCollectedThemeDistanceToWite(), firstDistance + 5);

    // Carried out of the fire by the jetpack: no death until the flight ends.
    CMOXCharacter* c = run->getCharacter();
    c->setIsJetPackActive(true);
    run->CharacterDidBurn();
    EXPECT_EQ(missions->getTotalCollectedDeath(), 0);
    c->setIsJetPackActive(false);
    run->StopJetPackEffect();
    EXPECT_EQ(missions->getTotalCollectedDeath(), 1);

    // Restarting takes back what this run brought: the achieved distance level, the death and the
    // metres of the character.
    game->RestartLevel();
    EXPECT_EQ(missions->getLastAchievedDistanceLevel(), -1);
    EXPECT_EQ(missions->getTotalCollectedDeath(), 0);
    EXPECT_EQ(missions->getTotalCollectedCharDistanceToWrite(), 0);
    h.step(2);
    // Purged here, while the harness and the app delegate are still alive; both are destroyed when
    // the test returns.
    CMOXMissionManager::purgeSharedManager();
    CMOXGameManager::purgeSharedGameManager();
}
