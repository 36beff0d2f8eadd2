/*
 * Turns the calendar into a numbered challenge day and steps a run through that day's meals. Reset
 * has to come first in a run: it freezes the day and the streak, loads the lists and draws the
 * first distance. Blocks are then offered the current meal, and once it is placed spawnReady stays
 * false until ItemCollected or ItemNotCollected answers for it. The last catch leads through
 * ChallengeCompleted to the payout and the stored streak. Gifts for a run wait in separate profile
 * keys until the next Reset.
 */
#include "game/progression/CMOXDailyChallengeHandler.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "game/items/CMOXCollectableItem.h"
#include "game/level/CMOXBlock.h"
#include "game/progression/CMOXDailyChallengePanel.h"
#include "game/progression/CMOXGameManager.h"
#include "game/progression/CMOXMissionManager.h"
#include "game/progression/CMOXProfileKeys.h"
#include "game/run/CMOXCollisionFunctions.h"
#include "game/run/CMOXScores.h"
#include "game/ui/CMOXNotificationPanel.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

namespace {

CMOXDailyChallengeHandler* g_shared = nullptr;

// A gift weight above this is read as this, so that the lottery's total
// stays well inside an int.
constexpr int kMaxGiftWeight = 1000000;
// Spawn distances are metres after the base distance; a day in a run never
// reaches this far.
constexpr int kMaxSpawnDistance = 1000000;
// The challenge calendar counts at most this many days (about 27 000 years).
constexpr double kMaxDays = 1e7;

eng::UserDefault& store()
{
    return eng::UserDefault::getInstance();
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
std::int64_t civilDays(std::int64_t y, int m /* 1..12 */, int d)
{
    // Years are counted from March, which puts the leap day at the end of a year; January and
    // February belong to the year before.
    y -= m <= 2;
    // An era is 400 years, or 146097 days. Division truncates towards zero, so a negative year is
    // shifted by 399 to round down, and yoe stays within 0 to 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 moves day 0 to 1970-01-01. That date has era 4, yoe 369 and doy 306, so doe is 135080
    // and 584388 + 135080 - 719468 gives 0.
    return era * 146097 + doe - 719468;
}

int daysInMonth(std::int64_t y, int m)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : days[m - 1];
}

std::vector<int> intArray(const eng::ValueMap& dict, const char* key, int low, int high)
{
    std::vector<int> out;
    for (const eng::Value& v : eng::valueFor(dict, key).asValueVector())
        out.push_back(std::clamp(v.asInt(), low, high));
    return out;
}

// Sums in 64 bits and stops at the ends of int: INT_MAX plus 1 stays INT_MAX.
int addClamped(int a, int b)
{
    return int(std::clamp<std::int64_t>(std::int64_t(a) + b, INT_MIN, INT_MAX));
}

} // namespace

// Fills days only when it returns true. "05002024" reads as 5 January 2024, and at 18:00 on 7
// January 2024 the result is 2.75. A first date on a later calendar day than now gives a negative
// count, which the caller must handle.
bool DailyChallengeDaysSince(const std::string& firstDate, const std::tm& now, double& days)
{
    // Two digits of day, two of zero-based month, then the year in full.
    if (firstDate.size() < 5 || firstDate.size() > 12)
        return false;
    for (char c : firstDate)
        if (c < '0' || c > '9')
            return false;
    const int day = std::stoi(firstDate.substr(0, 2));
    const int month = std::stoi(firstDate.substr(2, 2)) + 1;
    const std::int64_t year = std::stoll(firstDate.substr(4));
    // The month is tested first because daysInMonth uses it as an unchecked table index.
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month))
        return false;
    // Both ends are calendar dates rather than timestamps, so a day of 23 or 25 hours at a clock
    // change still counts as one.
    const std::int64_t whole =
        civilDays(std::int64_t(now.tm_year) + 1900, now.tm_mon + 1, now.tm_mday) - civilDays(year, month, day);
    const double share = (now.tm_hour * 3600.0 + now.tm_min * 60.0 + now.tm_sec) / 86400.0;
    days = double(whole) + share;
    return true;
}

std::string DailyChallengeDateString(const std::tm& day)
{
    char text[32];
    std::snprintf(text, sizeof text, "%02d%02d%d", day.tm_mday, day.tm_mon, day.tm_year + 1900);
    return text;
}

// --- Life -----------------------------------------------------------------------

CMOXDailyChallengeHandler* CMOXDailyChallengeHandler::SharedHandler()
{
    if (!g_shared) {
        g_shared = eng::createAutoreleased<CMOXDailyChallengeHandler>();
        g_shared->retain();
    }
    return g_shared;
}

void CMOXDailyChallengeHandler::purgeSharedHandler()
{
    if (g_shared) {
        // The pointer is cleared before the release, so that SharedHandler cannot hand out the
        // object while its destructor runs.
        CMOXDailyChallengeHandler* h = g_shared;
        g_shared = nullptr;
        h->release();
    }
}

CMOXDailyChallengeHandler::~CMOXDailyChallengeHandler()
{
    // The strip may still hang in the node tree, and dropping the reference held here would not
    // detach it.
    if (panel)
        panel->removeFromParent();
}

bool CMOXDailyChallengeHandler::init()
{
    if (!eng::Node::init())
        return false;
    UpdateDailyChallengePreferences();
    spawning = eng::FileUtils::getInstance().getValueMapFromFile(kSpawningFile);
    if (spawning.empty())
        eng::log("daily challenge: \"%s\" is missing or unreadable; no meals are placed", kSpawningFile);
    LoadDailyChallengeInfo();
    // The first attempt's distance is drawn when an Endless run starts
    // (Reset): drawing it here too would make the first run after a launch
    // differ from a later run of the same seed.
    PlotMystryBoxProbabilityArray();
    return true;
}

// --- Calendar and streak ------------------------------------------------------------

void CMOXDailyChallengeHandler::UpdateDailyChallengePreferences()
{
    // Runs in init and again in Reset, so a day that turned while the program stayed open is
    // noticed at the next run. The run's frozen copies are not touched here.
    const std::tm now = eng::Clock::localNow();
    const std::string first = store().getStringForKey(ProfileKeys::DailyChallengeFirstDate, "");
    double days = 0;
    if (first.empty()) {
        store().setStringForKey(ProfileKeys::DailyChallengeFirstDate, DailyChallengeDateString(now));
        currentDay = 1;
    } else if (!DailyChallengeDaysSince(first, now, days)) {
        // The day count cannot be known: it starts again today. The record of
        // wins stays; a streak goes on only from a win on the day before.
        eng::log("daily challenge: the first date \"%s\" cannot be read; the challenge counts from today",
                 first.c_str());
        store().setStringForKey(ProfileKeys::DailyChallengeFirstDate, DailyChallengeDateString(now));
        currentDay = 1;
        todaysChallenge = 1;
    } else {
        // A clock set back before the first date counts as the first day, so
        // that turning the clock back never makes new challenge days.
        if (days < 0)
            days = 0;
        days = std::min(days, kMaxDays);
        // The seven challenges repeat: at 7.75 days the whole part is 7, so todaysChallenge is 1
        // again while currentDay is 8.
        todaysChallenge = int(std::int64_t(days) % 7) + 1;
        currentDay = int(days + 1);
    }
    previousWinDay = store().getIntegerForKey(ProfileKeys::PreviousDailyChallengeWinDay, 0);
    continuousWins = std::max(0, store().getIntegerForKey(ProfileKeys::ContinuousDailyChallengeWins, 0));
}

int CMOXDailyChallengeHandler::getNumberOfContinuousWins() const
{
    // The streak stands if the last win was today or yesterday: after a win on day 6 it still
    // shows on day 7 and is 0 on day 8. The sum is 64 bits wide because the stored day could be
    // INT_MAX.
    if (previousWinDay == currentDay || std::int64_t(currentDay) == std::int64_t(previousWinDay) + 1)
        return continuousWins;
    return 0;
}

int CMOXDailyChallengeHandler::GetCurrentDayOfContinuousWins() const
{
    if (previousWinDay == currentDay)
        return continuousWins;
    if (std::int64_t(currentDay) == std::int64_t(previousWinDay) + 1)
        return addClamped(continuousWins, 1);
    return 1;
}

// --- Data -----------------------------------------------------------------------------

void CMOXDailyChallengeHandler::LoadDailyChallengeInfo()
{
    meals.clear();
    const eng::ValueVector& all = eng::valueFor(spawning, "Meals").asValueVector();
    // currentChallenge counts from 1 and is set in Reset, so calling this during a run loads the
    // same meals again. A number beyond the file's lists leaves meals empty.
    if (currentChallenge >= 1 && std::size_t(currentChallenge) <= all.size()) {
        for (const eng::Value& name : all[std::size_t(currentChallenge - 1)].asValueVector())
            if (!name.asString().empty())
                meals.push_back(name.asString());
    } else if (!spawning.empty()) {
        eng::log("daily challenge: \"%s\" has no meal list for challenge %d", kSpawningFile, currentChallenge);
    }
    spawnRates = intArray(spawning, "SpawnRates", 0, 100);
    spawnDistances = intArray(spawning, "SpawnDistances", 0, kMaxSpawnDistance);
    if (!meals.empty() && (spawnRates.empty() || spawnDistances.empty()))
        eng::log("daily challenge: \"%s\" has no spawn %s; no meals are placed", kSpawningFile,
                 spawnRates.empty() ? "rates" : "distances");
}

void CMOXDailyChallengeHandler::InitializeSpawnRateAndSpawnDistance()
{
    if (spawnRates.empty() || spawnDistances.empty()) {
        spawnReady = false;
        return;
    }
    spawnReady = true;
    // Attempts beyond the distance list keep its last entry.
    const std::size_t i = std::min(std::size_t(attemptIndex), spawnDistances.size() - 1);
    // Attempt i falls between entries i and i + 1, and the last entry gets a stretch of 150
    // metres. With distances 100 and 300 and a base of 1000, attempt 0 draws from 1100 to 1300 and
    // attempt 1 from 1300 to 1450.
    const int low = spawnDistances[i];
    const int high = std::size_t(attemptIndex) + 1 < spawnDistances.size() ? spawnDistances[i + 1] : low + 150;
    nextSpawnDistance = baseDistance + float(getRandomNumber(low, high));
    spawnRate = spawnRates[std::min(std::size_t(attemptIndex), spawnRates.size() - 1)];
}

void CMOXDailyChallengeHandler::PlotMystryBoxProbabilityArray()
{
    // Stores running totals rather than single weights: 10, 0 and 30 become 10, 10 and 40.
    // DrawMystryGift searches these totals, and getLotteryWeight subtracts neighbours to get a
    // weight back.
    lottery.clear();
    lotteryTotal = 0;
    const eng::ValueVector& weights = eng::valueFor(spawning, "MystryBoxProbability").asValueVector();
    if (weights.size() > std::size_t(kGiftCount))
        eng::log("daily challenge: \"%s\" has %zu gift weights; the %zu past the last gift are ignored", kSpawningFile,
                 weights.size(), weights.size() - std::size_t(kGiftCount));
    for (std::size_t k = 0; k < weights.size() && k < std::size_t(kGiftCount); ++k) {
        lotteryTotal += std::clamp(weights[k].asInt(), 0, kMaxGiftWeight);
        lottery.push_back(lotteryTotal);
    }
    if (lotteryTotal == 0 && !spawning.empty())
        eng::log("daily challenge: \"%s\" gives every mystery gift weight 0; the box holds nothing", kSpawningFile);
}

int CMOXDailyChallengeHandler::getLotteryWeight(EMystryGiftType gift) const
{
    const int k = int(gift) - 1;
    if (k < 0 || std::size_t(k) >= lottery.size())
        return 0;
    return int(lottery[std::size_t(k)] - (k > 0 ? lottery[std::size_t(k - 1)] : 0));
}

// --- A run -------------------------------------------------------------------------------

void CMOXDailyChallengeHandler::Reset()
{
    UpdateDailyChallengePreferences();
    // Gifts won in the previous run become usable now.
    const std::pair<const char*, const char*> gifts[] = {
        {ProfileKeys::DailyChallengeRevival, ProfileKeys::DailyChallengeRevivalPrevGame},
        {ProfileKeys::DailyChallengeSmallBlast, ProfileKeys::DailyChallengeSmallBlastPrevGame},
        {ProfileKeys::DailyChallengeAtomicBlast, ProfileKeys::DailyChallengeAtomicBlastPrevGame}};
    for (const auto& [usable, won] : gifts) {
        const int fresh = std::max(0, store().getIntegerForKey(won, 0));
        if (fresh == 0)
            continue;
        store().setIntegerForKey(usable, addClamped(std::max(0, store().getIntegerForKey(usable, 0)), fresh));
        store().setIntegerForKey(won, 0);
    }
    // These copies tie the run to the day it began: one started before midnight on day 7 and
    // finished after it still counts as a win for day 7.
    currentChallenge = todaysChallenge;
    runDay = currentDay;
    runPreviousWinDay = previousWinDay;
    runStreak = continuousWins;
    nextSpawnDistance = 0;
    attemptIndex = 0;
    spawnRate = 0;
    mealIndex = 0;
    baseDistance = 0;
    currentFoodType = 0;
    spawnReady = true;
    currentPrizeType = PrizeNone;
    currentMystryGift = GiftNone;
    mealsCaught = mealsMissed = 0;
    unplaceableLogged = false;
    // The lists must be loaded before a distance is drawn from them and before the strip is built
    // from the meals.
    LoadDailyChallengeInfo();
    InitializeSpawnRateAndSpawnDistance();
    GetDailyChallengePanel();
    revivalsUsedInCurrentGame = false;
}

void CMOXDailyChallengeHandler::SpawnFoodItemsForBlock(CMOXBlock* block)
{
    // The meal is due strictly beyond nextSpawnDistance. spawnReady keeps a second meal from being
    // placed while one is in play, and the mealIndex test guards the lookup in meals below.
    if (!block || !delegate || !block->IsPlaceAvailable() || !spawnReady || IsTodaysChallengeWon() ||
        !(delegate->getDistanceCovered() > nextSpawnDistance) || mealIndex >= getMealCount())
        return;
    const int roll = getRandomNumber(1, 100);
    const eng::Vec2 wide = block->GetFirstPriorityTwoCrossTwoSpawnPositionInGamePlayArea();
    // With a rate of 60, a roll of 60 goes on to place the meal and 61 can fail. A failed roll
    // costs an attempt only where the block also has a valid two-by-two position; elsewhere the
    // meal is still tried.
    if (roll > spawnRate && CMOXBlock::IsValidPosition(wide)) {
        SpawningMissedInitailizeNextSpawn();
        return;
    }
    const eng::Vec2 at = block->GetSpawnPositionForItemInGamePlayArea();
    if (!CMOXBlock::IsValidPosition(at))
        return; // the next block is asked again
    const std::string& name = meals[std::size_t(mealIndex)];
    currentFoodType = CMOXGameManager::sharedGameManager()->GetFoodItemEnumFromString(name);
    CMOXFoodItem* food = CMOXFoodItem::create(at, name, EFoodItemType(currentFoodType));
    if (!food) {
        // Said once a run: every block asks again.
        if (!unplaceableLogged)
            eng::log("daily challenge: the meal \"%s\" cannot be placed (no picture \"%s.png\"?)", name.c_str(),
                     name.c_str());
        unplaceableLogged = true;
        return;
    }
    // Cleared before the hand-over, because a report from the delegate within the call could set
    // it again and must not be overwritten.
    spawnReady = false;
    delegate->AddFoodItem(food);
}

void CMOXDailyChallengeHandler::SpawningMissedInitailizeNextSpawn()
{
    // mealIndex does not move, so the same meal is tried again. Attempts in one round are measured
    // from the same base; with three rates they go 0, 1, 2 and then 0 again, with the latest spawn
    // distance as the new base.
    attemptIndex += 1;
    if (attemptIndex >= getAttemptCount()) {
        attemptIndex = 0;
        baseDistance = nextSpawnDistance;
    }
    InitializeSpawnRateAndSpawnDistance();
}

void CMOXDailyChallengeHandler::ItemNotCollected(EFoodItemType)
{
    ++mealsMissed;
    SpawningMissedInitailizeNextSpawn();
}

void CMOXDailyChallengeHandler::ItemCollected(EFoodItemType)
{
    ++mealsCaught;
    // The strip is ticked while mealIndex still names the caught meal; it moves on below.
    if (panel) {
        panel->UpdatePanelForCollectedItemIndex(mealIndex);
        CMOXNotificationPanel::sharedPanel()->AnimatePanelWithContentLayer(panel.get(), 0);
    }
    attemptIndex = 0;
    baseDistance = nextSpawnDistance;
    mealIndex += 1;
    // After the last meal no distance is drawn, so spawnReady stays false and the run places
    // nothing more.
    if (mealIndex < getMealCount())
        InitializeSpawnRateAndSpawnDistance();
    else
        ChallengeCompleted();
}

// --- Winning -------------------------------------------------------------------------------

void CMOXDailyChallengeHandler::ChallengeCompleted()
{
    if (runPreviousWinDay == runDay)
        return;
    // After a last win on day 6 with a streak of 3, a win on day 7 makes 4; after a last win on
    // day 5 it starts again at 1.
    const int streak =
        std::int64_t(runDay) == std::int64_t(runPreviousWinDay) + 1 ? addClamped(std::max(0, runStreak), 1) : 1;
    runStreak = streak;
    WonPrizeWithNumber(streak);
    continuousWins = streak;
    // Setting all three to the run's day makes IsTodaysChallengeWon and the streak getters show
    // the win at once, even past midnight.
    currentDay = previousWinDay = runPreviousWinDay = runDay;
    store().setIntegerForKey(ProfileKeys::PreviousDailyChallengeWinDay, runDay);
    store().setIntegerForKey(ProfileKeys::ContinuousDailyChallengeWins, streak);
}

void CMOXDailyChallengeHandler::setCurrentPrizeType(int type)
{
    currentPrizeType = EDailyChallengePrizeType(type);
    // The coins are paid as the prize is won; the popup only shows them.
    const eng::ValueVector& prizes = eng::valueFor(spawning, "Prizes").asValueVector();
    if (type < 1 || std::size_t(type) > prizes.size())
        return;
    const eng::ValueMap& prize = prizes[std::size_t(type - 1)].asValueMap();
    if (eng::valueFor(prize, "PrizeTypeCoins").asBool()) {
        const int coins = std::max(0, eng::valueFor(prize, "NumberOfCoins").asInt());
        store().setIntegerForKey(ProfileKeys::TotalBobbinCoins,
                                 addClamped(store().getIntegerForKey(ProfileKeys::TotalBobbinCoins, 0), coins));
    }
}

void CMOXDailyChallengeHandler::WonPrizeWithNumber(int n)
{
    CMOXMissionManager::sharedManager()->updateDChallengeData(n);
    // Longer streaks share the highest prize type. Coins are paid inside this call, before the
    // delegate is told.
    setCurrentPrizeType(std::min(n, int(kMaxPrizeType)));
    const eng::ValueVector& prizes = eng::valueFor(spawning, "Prizes").asValueVector();
    if (prizes.empty()) {
        eng::log("daily challenge: \"%s\" lists no prizes; streak day %d pays nothing", kSpawningFile, n);
        return;
    }
    const bool listed = std::size_t(n) <= prizes.size();
    // A streak longer than the list keeps to its last entry: with five prizes, day 8 reads the
    // fifth.
    const eng::ValueMap& entry = (listed ? prizes[std::size_t(n - 1)] : prizes.back()).asValueMap();
    if (listed && eng::valueFor(entry, "PrizeTypeCoins").asBool() && delegate)
        delegate->DailyChallengeCompletedWonCoin(std::max(0, eng::valueFor(entry, "NumberOfCoins").asInt()));
    if (eng::valueFor(entry, "PrizeTypeMystryBox").asBool()) {
        // The gift is drawn and credited here, before the delegate hears of it, so opening the box
        // later decides nothing.
        const EMystryGiftType gift = DrawMystryGift();
        ApplyMystryGift(gift);
        currentMystryGift = gift;
        if (delegate)
            delegate->DailyChallengeCompleterWonMystryBox(gift);
    }
}

EMystryGiftType CMOXDailyChallengeHandler::DrawMystryGift()
{
    if (lotteryTotal <= 0)
        return GiftNone;
    // The first running total above r names the gift. With totals 10, 10 and 40, r = 9 gives gift
    // 1 and r = 10 gives gift 3; gift 2 has weight 0 and cannot come up.
    const std::int64_t r = getRandomNumber(0, int(lotteryTotal - 1));
    const auto it = std::upper_bound(lottery.begin(), lottery.end(), r);
    return EMystryGiftType(int(it - lottery.begin()) + 1);
}

void CMOXDailyChallengeHandler::ApplyMystryGift(EMystryGiftType gift)
{
    auto add = [](const char* key, int n) {
        store().setIntegerForKey(key, addClamped(store().getIntegerForKey(key, 0), n));
    };
    switch (gift) {
    case GiftSlotSpins: {
        CMOXScores* scores = CMOXScores::getSharedScores();
        scores->setNumberOfGCoins(addClamped(scores->getNumberOfGCoins(), 10));
        break;
    }
    case GiftLasagnas:
        add(ProfileKeys::Lasagnas, 100);
        break;
    case GiftRevival:
        // Gifts for a run go into the PrevGame keys. Setting the count instead of adding loses
        // nothing, since a win is paid once between two Resets and Reset leaves these keys at
        // zero.
        store().setIntegerForKey(ProfileKeys::DailyChallengeRevivalPrevGame, 1);
        break;
    case GiftThreeRevivals:
        store().setIntegerForKey(ProfileKeys::DailyChallengeRevivalPrevGame, 3);
        break;
    case GiftThreeSmallBlasts:
        store().setIntegerForKey(ProfileKeys::DailyChallengeSmallBlastPrevGame, 3);
        break;
    case GiftAtomicBlast:
        store().setIntegerForKey(ProfileKeys::DailyChallengeAtomicBlastPrevGame, 1);
        break;
    case GiftNone:
        break;
    }
}

// --- Revivals ------------------------------------------------------------------------------

namespace {
// Null means that no gift provides this type, so a caller passing an arbitrary type must test the
// result.
const char* revivalKey(ERevivalTypes type)
{
    switch (type) {
    case RevivalExtraLife:
        return ProfileKeys::DailyChallengeRevival;
    case RevivalAtomicBlast:
        return ProfileKeys::DailyChallengeAtomicBlast;
    case RevivalSmallBlast:
        return ProfileKeys::DailyChallengeSmallBlast;
    default:
        return nullptr;
    }
}
} // namespace

bool CMOXDailyChallengeHandler::IsMyStryGiftAvailable() const
{
    if (revivalsUsedInCurrentGame)
        return false;
    for (ERevivalTypes t : {RevivalExtraLife, RevivalSmallBlast, RevivalAtomicBlast})
        if (store().getIntegerForKey(revivalKey(t), 0) > 0)
            return true;
    return false;
}

int CMOXDailyChallengeHandler::GetNumberOfRevivalsAvailableForType(ERevivalTypes type) const
{
    const char* key = revivalKey(type);
    if (revivalsUsedInCurrentGame || !key)
        return 0;
    return std::max(0, store().getIntegerForKey(key, 0));
}

void CMOXDailyChallengeHandler::PlayerConsumedRevivalOfType(ERevivalTypes type)
{
    // Set even for a type without a key, so any revival reported here closes the gifts for this
    // run.
    revivalsUsedInCurrentGame = true;
    if (const char* key = revivalKey(type))
        store().setIntegerForKey(key, std::max(0, store().getIntegerForKey(key, 0) - 1));
}

// --- Prize popup ---------------------------------------------------------------------------

void CMOXDailyChallengeHandler::PlayerCollectedPrizeWithType(EDailyChallengePrizeType)
{
    currentPrizeType = PrizeNone;
}

void CMOXDailyChallengeHandler::PlayerOpenedMysteryBoxWithGiftType(EMystryGiftType)
{
    currentMystryGift = GiftNone;
    currentPrizeType = PrizeNone;
}

CMOXDailyChallengePanel* CMOXDailyChallengeHandler::GetDailyChallengePanel()
{
    // Each call discards the old strip with its ticks and builds a new one; getPanel reads the
    // present strip without that. The result is null once the run's day is won or when there are
    // no meals.
    if (panel) {
        panel->removeFromParent();
        panel = nullptr;
    }
    if (IsTodaysChallengeWon() || meals.empty())
        return nullptr;
    panel = CMOXDailyChallengePanel::createWithArray(meals);
    return panel.get();
}
