/*
 * Tests the daily challenge's rules without running a level: which day and challenge it is, how a
 * streak grows, what a win pays and when the next meal is due. A test writes the spawning data
 * into a scratch folder, sets the clock and the profile records where it needs them, and calls
 * launch() for a new handler that starts from them, so they have to be in place first. Catches and
 * misses are then reported by calling the handler directly. Results are read from the handler and
 * from the profile, whose records outlast a handler.
 */
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PropertyList.h"
#include "engine/io/UserDefault.h"
#include "game/progression/CMOXDailyChallengeHandler.h"
#include "game/progression/CMOXDailyChallengePanel.h"
#include "game/progression/CMOXGameManager.h"
#include "game/progression/CMOXMissionManager.h"
#include "game/progression/CMOXProfileKeys.h"
#include "game/run/CMOXScores.h"
#include "game/ui/CMOXNotificationPanel.h"
#include "tests/support/Harness.h"

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using eng::Value;
using eng::ValueMap;
using eng::ValueVector;
namespace fs = std::filesystem;
namespace keys = ProfileKeys;

namespace {

// Local noon of a calendar day.
std::time_t noon(int year, int month, int day)
{
    std::tm t{};
    // tm counts years from 1900 and months from 0, so 2 March 2026 becomes 126, 2 and 2.
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = 12;
    // Minus one leaves it to mktime to find out whether summer time applies. An hour's shift could
    // not move noon to another date anyway.
    t.tm_isdst = -1;
    return std::mktime(&t);
}

ValueVector ints(std::initializer_list<int> v)
{
    ValueVector out;
    for (int i : v)
        out.emplace_back(i);
    return out;
}

Value prize(int coins, bool box)
{
    return Value(ValueMap{
        {"PrizeTypeCoins", Value(coins > 0)}, {"NumberOfCoins", Value(coins)}, {"PrizeTypeMystryBox", Value(box)}});
}

// Two meals a day; a single gift weight set by the test.
ValueMap spawning(ValueVector weights = ints({0, 0, 1, 0, 0, 0}))
{
    // One list for each of the seven challenges in the cycle. The default weights leave only the
    // third gift, GiftRevival, to be drawn.
    ValueVector meals;
    for (int i = 0; i < 7; ++i)
        meals.emplace_back(ValueVector{Value("cheeseburger"), Value("coffee")});
    // Rates and distances are matched by attempt: the first has rate 40 and distance 150, the
    // third rate 100 and distance 400.
    return {{"Meals", Value(meals)},
            {"SpawnRates", Value(ints({40, 60, 100}))},
            {"SpawnDistances", Value(ints({150, 250, 400}))},
            {"MystryBoxProbability", Value(weights)},
            {"Prizes", Value(ValueVector{prize(500, false), prize(750, false), prize(1000, false), prize(1500, false),
                                         prize(0, true)})}};
}

// Gives a test a scratch folder as its asset root and a clock fixed at noon on 2 March 2026. The
// harness gets no app, so the tests ask for the shared objects themselves.
class Daily : public ::testing::Test {
protected:
    Daily() : scratch(makeScratch())
    {
        harness = std::make_unique<eng::test::Harness>(
            eng::test::HarnessOptions{.app = nullptr, .clock = noon(2026, 3, 2), .assetRoots = {scratch}});
    }
    // The shared objects are purged while the harness still exists. The error_code form of
    // remove_all reports a failure without throwing, which matters in a destructor.
    ~Daily() override
    {
        CMOXDailyChallengeHandler::purgeSharedHandler();
        CMOXNotificationPanel::purgeSharedPanel();
        CMOXMissionManager::purgeSharedManager();
        CMOXGameManager::purgeSharedGameManager();
        harness.reset();
        std::error_code ec;
        fs::remove_all(scratch, ec);
    }
    void writeSpawning(const ValueMap& data)
    {
        // The stream is a temporary, so the file is written out and closed at the end of this
        // statement, before the cache is cleared.
        std::ofstream(fs::path(scratch) / CMOXDailyChallengeHandler::kSpawningFile)
            << eng::PropertyList::writeXml(Value(data));
        eng::FileUtils::getInstance().purgeCachedEntries();
    }
    // The handler as a new launch of the app makes it.
    CMOXDailyChallengeHandler* launch()
    {
        // Without the purge SharedHandler would return the existing object. Pointers from an
        // earlier launch are invalid after this.
        CMOXDailyChallengeHandler::purgeSharedHandler();
        return CMOXDailyChallengeHandler::SharedHandler();
    }
    static void setDay(int year, int month, int day) { eng::Clock::setFixed(noon(year, month, day)); }
    // A run that catches every meal of the day.
    static void winARun(CMOXDailyChallengeHandler* h)
    {
        // Reset begins the run. The same food is passed for each meal, although the second of the
        // day is coffee: catches count by their order, not by the kind reported.
        h->Reset();
        for (int i = h->getMealCount(); i > 0; --i)
            h->ItemCollected(FoodCheeseburger);
    }
    static eng::UserDefault& store() { return eng::UserDefault::getInstance(); }

    static std::string makeScratch()
    {
        std::string pattern = (fs::temp_directory_path() / "mungo-daily-XXXXXX").string();
        return mkdtemp(pattern.data()) ? pattern : std::string();
    }

    std::string scratch;
    std::unique_ptr<eng::test::Harness> harness;
};

} // namespace

TEST_F(Daily, TheDayAndTheChallengeFollowTheCalendarFromTheFirstLaunch)
{
    writeSpawning(spawning());
    CMOXDailyChallengeHandler* h = launch();
    EXPECT_EQ(store().getStringForKey(keys::DailyChallengeFirstDate), "02022026"); // March is month 02
    EXPECT_EQ(h->getCurrentDailyChallengeDay(), 1);
    EXPECT_EQ(h->getTodaysDailyChallenge(), 1);

    // The day counts from 1 and the challenge repeats every seven days, as (day - 1) % 7 + 1. For
    // 1 April, 30 days after 2 March, that is day 31 and 30 % 7 + 1 = 3.
    struct Case {
        int month, day;
        int challengeDay, challenge;
    } cases[] = {
        {3, 2, 1, 1},  // later the same day
        {3, 3, 2, 2},  // the next day
        {3, 8, 7, 7},  // six days after the first
        {3, 9, 8, 1},  // seven days after: the cycle starts again
        {4, 1, 31, 3}, // across a month
    };
    for (const Case& c : cases) {
        setDay(2026, c.month, c.day);
        eng::Clock::advance(c.month == 3 && c.day == 2 ? 11 * 3600 : 0); // 23:00 on the first day
        h->UpdateDailyChallengePreferences();
        EXPECT_EQ(h->getCurrentDailyChallengeDay(), c.challengeDay) << c.month << "-" << c.day;
        EXPECT_EQ(h->getTodaysDailyChallenge(), c.challenge) << c.month << "-" << c.day;
    }
    EXPECT_EQ(store().getStringForKey(keys::DailyChallengeFirstDate), "02022026");
}

TEST_F(Daily, AClockBeforeTheFirstDateOrADamagedDateCountsAsTheFirstDay)
{
    writeSpawning(spawning());
    // The stored text is day, month from 00 and year, so 10022026 is 10 March. A real date is kept
    // even when it lies ahead of the clock; an unreadable one is replaced, and keptDate is false.
    struct Case {
        const char* stored;
        int year;
        int challengeDay;
        bool keptDate;
    } cases[] = {
        {"10022026", 2026, 1, true},       // the clock went back to 2 March, before 10 March
        {"02022026", 9999, 2912079, true}, // far ahead: counted, no overflow
        {"31012026", 2026, 1, false},      // there is no 31 February
        {"tomorrow", 2026, 1, false},      {"0202", 2026, 1, false},
    };
    for (const Case& c : cases) {
        store().setStringForKey(keys::DailyChallengeFirstDate, c.stored);
        setDay(c.year, 3, 2);
        eng::LogCapture log;
        CMOXDailyChallengeHandler* h = launch();
        EXPECT_EQ(h->getCurrentDailyChallengeDay(), c.challengeDay) << c.stored;
        EXPECT_GE(h->getTodaysDailyChallenge(), 1) << c.stored;
        EXPECT_LE(h->getTodaysDailyChallenge(), 7) << c.stored;
        EXPECT_EQ(store().getStringForKey(keys::DailyChallengeFirstDate) == c.stored, c.keptDate) << c.stored;
        EXPECT_EQ(log.contains("cannot be read"), !c.keptDate) << c.stored;
    }
}

TEST_F(Daily, TheDayChangesAtMidnightInSummerTimeToo)
{
    // Central European time, summer time from the last Sunday of March.
    const char* before = std::getenv("TZ");
    // Copied, because setenv may change or free the text that getenv pointed to. After that,
    // before serves only to tell an unset variable from an empty one.
    const std::string saved = before ? before : "";
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
    writeSpawning(spawning());
    store().setStringForKey(keys::DailyChallengeFirstDate, "20022026"); // 20 March, winter time
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 30; // ten days on, the day after the clocks went forward
    t.tm_min = 30;
    t.tm_isdst = -1;
    // The clock stands at 00:30 on 30 March. Since midnight on 20 March only 9 days and 23.5 hours
    // have passed, because one hour was skipped. Whole days of 86400 seconds would give 9 and so
    // day 10; counting dates gives 10 and so day 11.
    eng::Clock::setFixed(std::mktime(&t));
    CMOXDailyChallengeHandler* h = launch();
    EXPECT_EQ(h->getCurrentDailyChallengeDay(), 11);
    EXPECT_EQ(h->getTodaysDailyChallenge(), 4);
    if (before)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    // The checks above are EXPECTs, which do not leave the test, so the old time zone is restored
    // even after a failure.
    tzset();
}

TEST_F(Daily, TheStreakGrowsOnConsecutiveDaysAndStartsAgainAfterAGap)
{
    writeSpawning(spawning());
    // reportedBefore is the streak still running before today's win, expectedStreak what a win
    // today makes it. A win on day 2 with a streak of 1 gives 1 and 2 on day 3; a missed day gives
    // 0 and 1. From the fifth win on, the prize stays the box.
    struct Case {
        int previousWinDay, streak, today;
        int reportedBefore, expectedStreak;
        EDailyChallengePrizeType prize;
        int coins;
    } cases[] = {
        {2, 1, 3, 1, 2, PrizeCoinsDay2, 750},       // day 3 after a win on day 2
        {3, 2, 5, 0, 1, PrizeCoinsDay1, 500},       // day 5 after a win on day 3
        {0, 0, 1, 0, 1, PrizeCoinsDay1, 500},       // the very first win
        {9, 4, 10, 4, 5, PrizeMystryBoxDay5, 0},    // the fifth day in a row
        {9, 7, 10, 7, 8, PrizeMystryBoxDay5, 0},    // and later
        {INT_MAX, 3, 1, 0, 1, PrizeCoinsDay1, 500}, // a damaged record
    };
    for (const Case& c : cases) {
        // With 1 March as day 1, the challenge day equals the day of the month.
        store().setStringForKey(keys::DailyChallengeFirstDate, "01022026");
        store().setIntegerForKey(keys::PreviousDailyChallengeWinDay, c.previousWinDay);
        store().setIntegerForKey(keys::ContinuousDailyChallengeWins, c.streak);
        store().setIntegerForKey(keys::TotalBobbinCoins, 0);
        setDay(2026, 3, c.today);
        CMOXDailyChallengeHandler* h = launch();
        ASSERT_EQ(h->getCurrentDailyChallengeDay(), c.today);
        EXPECT_EQ(h->getNumberOfContinuousWins(), c.reportedBefore) << c.today;
        EXPECT_EQ(h->GetCurrentDayOfContinuousWins(), c.expectedStreak) << c.today;

        winARun(h);
        EXPECT_EQ(h->getCurrentDailyChallengePrizeType(), c.prize) << c.today;
        EXPECT_EQ(store().getIntegerForKey(keys::ContinuousDailyChallengeWins), c.expectedStreak) << c.today;
        EXPECT_EQ(store().getIntegerForKey(keys::PreviousDailyChallengeWinDay), c.today);
        EXPECT_EQ(store().getIntegerForKey(keys::TotalBobbinCoins), c.coins) << c.today;
        EXPECT_EQ(h->getCurrentMystryGift() != GiftNone, c.prize == PrizeMystryBoxDay5) << c.today;

        // Won for today: a second run places nothing and wins nothing more.
        h->PlayerCollectedPrizeWithType(h->getCurrentDailyChallengePrizeType());
        winARun(h);
        EXPECT_TRUE(h->IsTodaysChallengeWon());
        EXPECT_EQ(h->GetDailyChallengePanel(), nullptr);
        EXPECT_EQ(h->getCurrentDailyChallengePrizeType(), PrizeNone);
        EXPECT_EQ(store().getIntegerForKey(keys::ContinuousDailyChallengeWins), c.expectedStreak);
    }
}

TEST_F(Daily, AGiftHelpsFromTheNextRunAndOnlyOneGiftRevivalAPerRun)
{
    writeSpawning(spawning(ints({0, 0, 0, 1, 0, 0}))); // the box always holds three revivals
    store().setStringForKey(keys::DailyChallengeFirstDate, "01022026");
    store().setIntegerForKey(keys::PreviousDailyChallengeWinDay, 4);
    store().setIntegerForKey(keys::ContinuousDailyChallengeWins, 4);
    setDay(2026, 3, 5);
    CMOXDailyChallengeHandler* h = launch();
    winARun(h);
    ASSERT_EQ(h->getCurrentMystryGift(), GiftThreeRevivals);
    // The gift is held under the key for the previous game until the next Reset, which moves it to
    // the key the run draws on.
    EXPECT_EQ(store().getIntegerForKey(keys::DailyChallengeRevivalPrevGame), 3);
    // Not in the run that won it.
    EXPECT_FALSE(h->IsMyStryGiftAvailable());
    EXPECT_EQ(h->GetNumberOfRevivalsAvailableForType(RevivalExtraLife), 0);

    h->Reset(); // the next run
    EXPECT_EQ(store().getIntegerForKey(keys::DailyChallengeRevivalPrevGame), 0);
    EXPECT_TRUE(h->IsMyStryGiftAvailable());
    EXPECT_EQ(h->GetNumberOfRevivalsAvailableForType(RevivalExtraLife), 3);
    h->PlayerConsumedRevivalOfType(RevivalExtraLife);
    EXPECT_EQ(store().getIntegerForKey(keys::DailyChallengeRevival), 2);
    // A second gift revival in the same run is refused.
    EXPECT_FALSE(h->IsMyStryGiftAvailable());
    // Two revivals are still in the profile; zero is reported because this run has used its one.
    // Reset lifts that limit.
    EXPECT_EQ(h->GetNumberOfRevivalsAvailableForType(RevivalExtraLife), 0);
    h->Reset();
    EXPECT_EQ(h->GetNumberOfRevivalsAvailableForType(RevivalExtraLife), 2);
}

TEST_F(Daily, EveryGiftOfTheBoxTakesEffect)
{
    // value is what is held after the win: 10 lasagnas stored beforehand plus 100 make 110. Slot
    // spins have no key, as they are added to the run's coins, where 2 plus 10 make 12.
    struct Case {
        EMystryGiftType gift;
        const char* key;
        int value;
    } cases[] = {
        {GiftLasagnas, keys::Lasagnas, 110},
        {GiftRevival, keys::DailyChallengeRevivalPrevGame, 1},
        {GiftThreeSmallBlasts, keys::DailyChallengeSmallBlastPrevGame, 3},
        {GiftAtomicBlast, keys::DailyChallengeAtomicBlastPrevGame, 1},
        {GiftSlotSpins, nullptr, 12},
    };
    for (const Case& c : cases) {
        ValueVector weights = ints({0, 0, 0, 0, 0, 0});
        // Weights are stored by gift number less one. The other five are 0, so this gift is
        // certain to be drawn.
        weights[std::size_t(c.gift - 1)] = Value(5);
        writeSpawning(spawning(weights));
        store().setStringForKey(keys::DailyChallengeFirstDate, "01022026");
        // The case before recorded a win for day 6, so the last win is put back to day 5;
        // otherwise today would already be won.
        store().setIntegerForKey(keys::PreviousDailyChallengeWinDay, 5);
        store().setIntegerForKey(keys::ContinuousDailyChallengeWins, 5);
        store().setIntegerForKey(keys::Lasagnas, 10);
        setDay(2026, 3, 6);
        CMOXDailyChallengeHandler* h = launch();
        h->Reset();
        CMOXScores::getSharedScores()->setNumberOfGCoins(2);
        for (int i = h->getMealCount(); i > 0; --i)
            h->ItemCollected(FoodCoffee);
        EXPECT_EQ(h->getCurrentMystryGift(), c.gift);
        if (c.key) {
            EXPECT_EQ(store().getIntegerForKey(c.key), c.value) << c.gift;
        } else {
            EXPECT_EQ(CMOXScores::getSharedScores()->getNumberOfGCoins(), c.value);
        }
        h->PlayerOpenedMysteryBoxWithGiftType(c.gift);
        EXPECT_EQ(h->getCurrentMystryGift(), GiftNone);
        EXPECT_EQ(h->getCurrentDailyChallengePrizeType(), PrizeNone);
    }
}

TEST_F(Daily, MissedAttemptsMoveThroughTheRatesAndStartAgainFromTheLastDueDistance)
{
    writeSpawning(spawning());
    CMOXDailyChallengeHandler* h = launch();
    h->Reset();
    const int rates[] = {40, 60, 100};
    // A due distance lies between its attempt's distance and the next one's, counted from the
    // base. The last attempt has no next, and its range is 150 wide: 400 to 550.
    const int low[] = {150, 250, 400}, high[] = {250, 400, 550};
    float base = 0;
    for (int round = 0; round < 2; ++round) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            EXPECT_EQ(h->getAttemptIndex(), attempt);
            EXPECT_EQ(h->getSpawnRate(), rates[attempt]);
            EXPECT_GE(h->getNextSpawnDistance(), base + float(low[attempt]));
            EXPECT_LE(h->getNextSpawnDistance(), base + float(high[attempt]));
            const float due = h->getNextSpawnDistance();
            h->ItemNotCollected(FoodCheeseburger);
            // The base moves after the third miss. If the third meal was due at 500, the next
            // round's first is due between 650 and 750.
            if (attempt == 2)
                base = due;
        }
        EXPECT_EQ(h->getBaseDistance(), base);
    }
    EXPECT_EQ(h->getMealsMissedInRun(), 6);
    // A catch starts the attempts again, from the caught meal's due distance.
    h->ItemNotCollected(FoodCheeseburger);
    const float due = h->getNextSpawnDistance();
    h->ItemCollected(FoodCheeseburger);
    EXPECT_EQ(h->getMealIndex(), 1);
    EXPECT_EQ(h->getAttemptIndex(), 0);
    EXPECT_EQ(h->getBaseDistance(), due);
    EXPECT_EQ(h->getSpawnRate(), 40);
    EXPECT_GE(h->getNextSpawnDistance(), due + 150);
}

TEST_F(Daily, BadSpawningDataPlacesNothingAndNeverFails)
{
    // An empty data map stands for a missing file, and a null logged means that the log is not
    // checked.
    struct Case {
        const char* what;
        ValueMap data;
        bool mealsPlaced;
        const char* logged;
    } cases[] = {
        {"no file", {}, false, "missing or unreadable"},
        {"an empty meal list",
         [] {
             ValueMap m = spawning();
             m["Meals"] = Value(ValueVector(7, Value(ValueVector{})));
             return m;
         }(),
         false, nullptr},
        {"no spawn rates",
         [] {
             ValueMap m = spawning();
             m["SpawnRates"] = Value(ValueVector{});
             return m;
         }(),
         false, "no spawn rates"},
        {"only two meal lists",
         [] {
             ValueMap m = spawning();
             m["Meals"].asValueVector().resize(2);
             return m;
         }(),
         false, "no meal list for challenge 5"},
        {"fewer distances than rates",
         [] {
             // One distance for three rates, and a negative one. Meals are still placed, and the
             // due distance must not fall below 0.
             ValueMap m = spawning();
             m["SpawnDistances"] = Value(ints({-50}));
             return m;
         }(),
         true, nullptr},
    };
    for (const Case& c : cases) {
        if (c.data.empty())
            fs::remove(fs::path(scratch) / CMOXDailyChallengeHandler::kSpawningFile);
        else
            writeSpawning(c.data);
        eng::FileUtils::getInstance().purgeCachedEntries();
        store().setStringForKey(keys::DailyChallengeFirstDate, "01022026");
        setDay(2026, 3, 5); // challenge 5
        eng::LogCapture log;
        CMOXDailyChallengeHandler* h = launch();
        h->Reset();
        EXPECT_EQ(h->getSpawnReady() && h->getMealCount() > 0, c.mealsPlaced) << c.what;
        for (int i = 0; i < 10; ++i)
            h->ItemNotCollected(FoodCoffee);
        if (c.mealsPlaced) {
            EXPECT_GE(h->getNextSpawnDistance(), 0) << c.what;
        }
        if (c.logged) {
            EXPECT_TRUE(log.contains(c.logged)) << c.what;
        }
        EXPECT_FALSE(h->IsTodaysChallengeWon()) << c.what;
    }
}

TEST_F(Daily, AnEmptyOrZeroWeightedBoxGivesNoGiftButTheDayIsWon)
{
    // No weights, only zeros, and a negative weight in a short list. The negative one counts as
    // nothing, so the total is 0 and not -4.
    for (ValueVector weights : {ValueVector{}, ints({0, 0, 0, 0, 0, 0}), ints({-4, 0})}) {
        writeSpawning(spawning(weights));
        store().setStringForKey(keys::DailyChallengeFirstDate, "01022026");
        store().setIntegerForKey(keys::PreviousDailyChallengeWinDay, 5);
        store().setIntegerForKey(keys::ContinuousDailyChallengeWins, 5);
        setDay(2026, 3, 6);
        CMOXDailyChallengeHandler* h = launch();
        EXPECT_EQ(h->getLotteryTotal(), 0);
        winARun(h);
        EXPECT_EQ(h->getCurrentDailyChallengePrizeType(), PrizeMystryBoxDay5);
        EXPECT_EQ(h->getCurrentMystryGift(), GiftNone);
        EXPECT_EQ(store().getIntegerForKey(keys::ContinuousDailyChallengeWins), 6);
    }
}

TEST_F(Daily, TheBoxDrawsGiftsByTheirWeights)
{
    writeSpawning(spawning(ints({1, 0, 3, 0, 0, 0, 9})));
    CMOXDailyChallengeHandler* h = launch();
    EXPECT_EQ(h->getLotteryTotal(), 4); // the weight past the last gift is not counted
    EXPECT_EQ(h->getLotteryWeight(GiftSlotSpins), 1);
    EXPECT_EQ(h->getLotteryWeight(GiftRevival), 3);
    EXPECT_EQ(h->getLotteryWeight(GiftLasagnas), 0);
    int counts[7] = {};
    for (int day = 6; day < 406; ++day) {
        store().setStringForKey(keys::DailyChallengeFirstDate, "01022026");
        // A win the day before and a streak of 6 make today's the seventh, so a box is won on each
        // of the 400 days.
        store().setIntegerForKey(keys::PreviousDailyChallengeWinDay, day - 1);
        store().setIntegerForKey(keys::ContinuousDailyChallengeWins, 6);
        // Day 6 is 1 March plus 5 days. Where summer time shifts the clock by an hour, the added
        // seconds end at 11:00 or 13:00, still on the right date.
        eng::Clock::setFixed(noon(2026, 3, 1) + std::time_t(day - 1) * 86400);
        winARun(h);
        ++counts[h->getCurrentMystryGift()];
        h->PlayerOpenedMysteryBoxWithGiftType(h->getCurrentMystryGift());
    }
    EXPECT_EQ(counts[GiftSlotSpins] + counts[GiftRevival], 400);
    // With weights 1 and 3, about 100 of the 400 draws should be slot spins. The two bounds accept
    // 41 to 133 of them, which leaves room for chance.
    EXPECT_GT(counts[GiftRevival], 2 * counts[GiftSlotSpins]);
    EXPECT_GT(counts[GiftSlotSpins], 40);
}

TEST_F(Daily, TheStripTicksEachMealCaught)
{
    writeSpawning(spawning());
    CMOXDailyChallengeHandler* h = launch();
    h->Reset();
    CMOXDailyChallengePanel* strip = h->getPanel();
    ASSERT_NE(strip, nullptr);
    ASSERT_EQ(strip->getItemCount(), 2);
    h->ItemCollected(FoodCheeseburger);
    EXPECT_TRUE(strip->IsItemTicked(0));
    EXPECT_FALSE(strip->IsItemTicked(1));
    // The strip is either waiting in the queue or already on screen, so the two counts together
    // must give one.
    EXPECT_EQ(CMOXNotificationPanel::sharedPanel()->getQueuedCount() +
                  (CMOXNotificationPanel::sharedPanel()->getShownContent() == strip ? 1 : 0),
              1u);
    // The strip has items 0 and 1; indexes outside them must be ignored.
    strip->UpdatePanelForCollectedItemIndex(7);
    strip->UpdatePanelForCollectedItemIndex(-1);
    strip->AnimatePanelForCollectedItemIndex(1);
    EXPECT_TRUE(strip->getIsAnimating());
    EXPECT_TRUE(strip->IsItemTicked(1));
}
