// The daily challenge: every calendar day the Endless mode offers a list of
// meals to catch, one after the other, in a single run. The handler works out
// the challenge day from the calendar, places the day's meals at their
// distances, follows whether each is caught or missed, and pays a prize when
// the last one is caught. Wins on consecutive days build a streak; from the
// fifth day on the prize is a mystery box with a weighted gift. Gifts that
// help a run (revivals, blasts) become usable from the next run on.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"
#include "engine/core/Node.h"
#include "game/app/CMOXTypes.h"

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

class CMOXBlock;
class CMOXFoodItem;
class CMOXDailyChallengePanel;

// Implemented by the block layer of an Endless run; never retained.
class CMOXDailyChallengeHandlerDelegate {
public:
    virtual ~CMOXDailyChallengeHandlerDelegate() = default;
    // Metres covered in the run.
    virtual float getDistanceCovered() const = 0;
    virtual void AddFoodItem(CMOXFoodItem* item) = 0;
    virtual void DailyChallengeCompletedWonCoin(int coins) = 0;
    virtual void DailyChallengeCompleterWonMystryBox(EMystryGiftType gift) = 0;
};

// What the block layer tells the handler.
class CMOXBlockLayerDailyChallengeHandlerDelegate {
public:
    virtual ~CMOXBlockLayerDailyChallengeHandlerDelegate() = default;
    virtual void SpawnFoodItemsForBlock(CMOXBlock* block) = 0;
    virtual void Reset() = 0;
    virtual void ItemNotCollected(EFoodItemType type) = 0;
    virtual void ItemCollected(EFoodItemType type) = 0;
};

class CMOXDailyChallengeHandler : public eng::Node, public CMOXBlockLayerDailyChallengeHandlerDelegate {
public:
    static constexpr const char* kSpawningFile = "DailyChallengeSpawning.plist";
    static constexpr int kMaxPrizeType = PrizeMystryBoxDay5;
    static constexpr int kGiftCount = GiftAtomicBlast;

    static CMOXDailyChallengeHandler* SharedHandler();
    // Drops the handler (tests; the next call makes a new one, as a new launch would).
    static void purgeSharedHandler();

    // Reads the calendar and the profile's record of wins: the challenge day,
    // today's challenge, the last win and the streak.
    void UpdateDailyChallengePreferences();
    void LoadDailyChallengeInfo();
    void InitializeSpawnRateAndSpawnDistance();
    void PlotMystryBoxProbabilityArray();

    // The streak as it stands (0 once a day was missed), and the streak day a
    // win today would reach.
    int getNumberOfContinuousWins() const;
    int GetCurrentDayOfContinuousWins() const;

    // --- The block layer's side ---------------------------------------------
    void SpawnFoodItemsForBlock(CMOXBlock* block) override;
    void Reset() override;
    void ItemNotCollected(EFoodItemType type) override;
    void ItemCollected(EFoodItemType type) override;
    void SpawningMissedInitailizeNextSpawn();

    // --- Revivals from gifts (at most one per run) --------------------------
    bool IsMyStryGiftAvailable() const;
    int GetNumberOfRevivalsAvailableForType(ERevivalTypes type) const;
    void PlayerConsumedRevivalOfType(ERevivalTypes type);

    // --- The prize popup's side ---------------------------------------------
    void PlayerCollectedPrizeWithType(EDailyChallengePrizeType type);
    void PlayerOpenedMysteryBoxWithGiftType(EMystryGiftType gift);

    // The meal strip of the run; none once today is won.
    CMOXDailyChallengePanel* GetDailyChallengePanel();
    CMOXDailyChallengePanel* getPanel() const { return panel.get(); }

    // --- State --------------------------------------------------------------
    int getCurrentDailyChallengeDay() const { return currentDay; }
    int getPreviousDailyChallengeDay() const { return previousWinDay; }
    int getTodaysDailyChallenge() const { return todaysChallenge; }
    int getCurrentDailyChallenge() const { return currentChallenge; }
    EDailyChallengePrizeType getCurrentDailyChallengePrizeType() const { return currentPrizeType; }
    EMystryGiftType getCurrentMystryGift() const { return currentMystryGift; }
    bool getmRevivalsUsedInCurrentGame() const { return revivalsUsedInCurrentGame; }
    void setmRevivalsUsedInCurrentGame(bool used) { revivalsUsedInCurrentGame = used; }
    CMOXDailyChallengeHandlerDelegate* getDelegate() const { return delegate; }
    void setDelegate(CMOXDailyChallengeHandlerDelegate* d) { delegate = d; }

    const std::vector<std::string>& getTodaysMeals() const { return meals; }
    int getMealCount() const { return int(meals.size()); }
    int getMealIndex() const { return mealIndex; }
    int getAttemptIndex() const { return attemptIndex; }
    int getAttemptCount() const { return int(spawnRates.size()); }
    float getNextSpawnDistance() const { return nextSpawnDistance; }
    float getBaseDistance() const { return baseDistance; }
    int getSpawnRate() const { return spawnRate; }
    bool getSpawnReady() const { return spawnReady; }
    int getCurrentFoodType() const { return currentFoodType; }
    // Whether today's challenge is won, as the current run sees it.
    bool IsTodaysChallengeWon() const { return runDay == runPreviousWinDay; }
    // The lottery's total weight and the weight of one gift.
    std::int64_t getLotteryTotal() const { return lotteryTotal; }
    int getLotteryWeight(EMystryGiftType gift) const;

    // Meals of the current run, caught and gone by uncaught.
    int getMealsCaughtInRun() const { return mealsCaught; }
    int getMealsMissedInRun() const { return mealsMissed; }

protected:
    CMOXDailyChallengeHandler() = default;
    ~CMOXDailyChallengeHandler() override;
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);

    bool init() override;
    void ChallengeCompleted();
    void WonPrizeWithNumber(int n);
    void setCurrentPrizeType(int type);
    EMystryGiftType DrawMystryGift();
    void ApplyMystryGift(EMystryGiftType gift);

private:
    eng::ValueMap spawning;
    // The challenge calendar.
    int currentDay = 1;
    int previousWinDay = 0;
    int continuousWins = 0;
    int todaysChallenge = 1;
    int currentChallenge = 1;
    // Frozen at the start of a run.
    int runDay = 1;
    int runPreviousWinDay = 0;
    int runStreak = 0;
    // Today's meals and the spawn attempts.
    std::vector<std::string> meals;
    int mealIndex = 0;
    std::vector<int> spawnRates;
    std::vector<int> spawnDistances;
    int attemptIndex = 0;
    float baseDistance = 0;
    float nextSpawnDistance = 0;
    int spawnRate = 0;
    bool spawnReady = false;
    int currentFoodType = 0;
    // Cumulative weights of the gifts, by gift number - 1.
    std::vector<std::int64_t> lottery;
    std::int64_t lotteryTotal = 0;
    EDailyChallengePrizeType currentPrizeType = PrizeNone;
    EMystryGiftType currentMystryGift = GiftNone;
    bool revivalsUsedInCurrentGame = false;
    CMOXDailyChallengeHandlerDelegate* delegate = nullptr;
    eng::RefPtr<CMOXDailyChallengePanel> panel;
    int mealsCaught = 0;
    int mealsMissed = 0;
    bool unplaceableLogged = false;
};

// The days from the first date's midnight to `now`, as the challenge counts
// them: whole calendar days plus the share of today gone by. `firstDate` is
// as the profile stores it (day, zero-based month, year: "%02d%02d%d").
// False for a date that cannot be read.
bool DailyChallengeDaysSince(const std::string& firstDate, const std::tm& now, double& days);
// Today as the profile stores the first date.
std::string DailyChallengeDateString(const std::tm& day);
