// Missions: ladders of targets with rising limits (collect 50 cookies, then
// 200, ...), per-character and per-stage distances, and the achievement
// percentages built from the profile's counters. Events from the run, the
// shop and the menus raise a kind's progress; reaching the current limit
// announces the mission and moves the ladder on. Progress lives in one
// property-list dictionary: the resource "MissionsData.plist" the first time,
// then the copy "MissionsDocData.plist" in the writable directory, written
// crash-safely at scene changes.
//
// Counting touches only integers: no allocation and no file work per event.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"
#include "engine/core/Node.h"
#include "engine/scene/Sprite.h"
#include "game/app/CMOXTypes.h"

#include <string>
#include <vector>

enum EGameCenterAchievement {
    AchievementPlayArcadeMode = 0,
    AchievementPlayEndlessMode,
    AchievementCollect1000Cookies,
    AchievementCollect1000Lasagnas,
    AchievementCollect10000Cookies,
    AchievementCollect10000Lasagnas,
    AchievementCollect50000Cookies,
    AchievementCollect50000Lasagnas,
    AchievementCollect100000Cookies,
    AchievementCollect100000Lasagnas,
    AchievementUnlockAllCharacters,
    AchievementRun1000MetersInOneRun,
    AchievementRun2000MetersInOneRun,
    AchievementRun5000MetersInOneRun,
    AchievementScoreOver10000PointsInEndless,
    AchievementScoreOver50000PointsInEndless,
    AchievementScoreOver100000PointsInEndless,
    AchievementUnlockedStoneAge,
    AchievementUnlockedEgyptian,
    AchievementUnlockedFoodFactory,
    AchievementUnlockedFuturistic,
    AchievementCount
};

// The accessors, set-up, advance and store operations of one ladder kind.
#define CMOX_MISSION_LADDER(Word, Total, kind)                                                                         \
    int getCurrent##Word##CheckValue() const                                                                           \
    {                                                                                                                  \
        return ladders[kind].checkValue;                                                                               \
    }                                                                                                                  \
    void setCurrent##Word##CheckValue(int v)                                                                           \
    {                                                                                                                  \
        ladders[kind].checkValue = v;                                                                                  \
    }                                                                                                                  \
    int getLastAchieved##Word##Level() const                                                                           \
    {                                                                                                                  \
        return ladders[kind].lastAchieved;                                                                             \
    }                                                                                                                  \
    void setLastAchieved##Word##Level(int v)                                                                           \
    {                                                                                                                  \
        ladders[kind].lastAchieved = v;                                                                                \
    }                                                                                                                  \
    int getTotalCollected##Total() const                                                                               \
    {                                                                                                                  \
        return ladders[kind].totalCollected;                                                                           \
    }                                                                                                                  \
    void setTotalCollected##Total(int v)                                                                               \
    {                                                                                                                  \
        ladders[kind].totalCollected = v;                                                                              \
    }                                                                                                                  \
    void setup##Word##Data()                                                                                           \
    {                                                                                                                  \
        SetupLadder(kind);                                                                                             \
    }                                                                                                                  \
    void update##Word##DataForNextChecking()                                                                           \
    {                                                                                                                  \
        AdvanceLadder(kind);                                                                                           \
    }                                                                                                                  \
    void write##Word##DataToDictionary()                                                                               \
    {                                                                                                                  \
        WriteLadder(kind);                                                                                             \
    }

class CMOXMissionManager : public eng::Node {
public:
    // The ladder kinds, in the order they are set up and saved.
    enum Kind {
        KindCoins,
        KindLasagnas,
        KindDollar,
        KindSuperman,
        KindThunderbolt,
        KindGravitybelt,
        KindLotto,
        KindDistance,
        KindSlot,
        KindTrap,
        KindDeath,
        KindTunnel,
        KindDChallenge,
        KindWithoutCoin,
        KindPowerup,
        KindWithoutItem,
        KindBarley,
        KindUnlockAllChars,
        KindUpgrade,
        KindGadget,
        KindGadgetSlot,
        KindCount
    };
    // The dictionary key of a ladder kind ("coins", "WithoutCoin", ...).
    static const char* KeyForKind(Kind kind);

    static CMOXMissionManager* sharedManager();
    // Forgets the singleton (tests that start the game again).
    static void purgeSharedManager();

    // --- Events -------------------------------------------------------------
    void updateCoinData(int n);
    void updateLasagnasData(int n);
    void updateDollarData(int n);
    void updateSupermanData(int n);
    void updateThunderboltData(int n);
    void updateLottoData(int n);
    void updateSlotData(int n);
    void updateTrapData(int n);
    void updateTunnelData(int n);
    void updatePowerupData(int n);
    void updateUpgradeData(int n);
    void updateGadgetData(int n);
    void updateGadgetSlotData(int n);
    void updateGravitybeltData(int n);
    void checkGravityBeltData();
    void updateDeathData(int n);
    void checkDeathData();
    // n is the day's streak, compared with the limit itself.
    void updateDChallengeData(int n);
    void updateBarleyData(int);
    void updateUnlockAllCharsData(int);
    // Every frame of a run.
    void updateDistanceData(int = 0);
    void updateCharacterDistanceData(int = 0);
    void updateThemeDistanceData(int = 0);
    void updateWithoutCoinData(int = 0);
    void updateWithoutItemData(int = 0);
    // An Arcade stage completed (the game manager's current stage).
    void updateCompleteThemeData(int = 0);

    // --- Per character and per stage ------------------------------------------
    void setupCharacterDistanceData(int characterIndex);
    void setupThemeDistanceData(int arcadeTheme);
    void setupCompleteThemeData(int arcadeTheme);
    int getCurrentCharDistanceCheckValue() const { return charDistance.checkValue; }
    int getCharacterIndex() const { return charDistance.index; }
    int getTotalCollectedCharDistance() const { return charDistance.stored; }
    int getTotalCollectedCharDistanceToWrite() const { return charDistance.toWrite; }
    int getCurrentThemeDistanceCheckValue() const { return themeDistance.checkValue; }
    int getThemeIndex() const { return themeDistance.index; }
    int getTotalCollectedThemeDistance() const { return themeDistance.stored; }
    int getTotalCollectedThemeDistanceToWite() const { return themeDistance.toWrite; }
    int getCurrentCompleteThemeCheckValue() const { return completeTheme.checkValue; }
    int getCompleteThemeIndex() const { return completeTheme.index; }
    int getTotalCollectedCompleteTheme() const { return completeTheme.stored; }
    void writeCharacterDistanceDataToDictionary() { WriteIndexed(charDistance); }
    void writeThemeDistanceDataToDictionary() { WriteIndexed(themeDistance); }
    void writeCompleteThemeDataToDictionary() { WriteIndexed(completeTheme); }

    // --- Ladder state, three accessor pairs per kind --------------------------
    CMOX_MISSION_LADDER(Coin, Coins, KindCoins)
    CMOX_MISSION_LADDER(Lasagnas, Lasagnas, KindLasagnas)
    CMOX_MISSION_LADDER(Dollar, Dollar, KindDollar)
    CMOX_MISSION_LADDER(Superman, Superman, KindSuperman)
    CMOX_MISSION_LADDER(Thunderbolt, Thunderbolt, KindThunderbolt)
    CMOX_MISSION_LADDER(Gravitybelt, Gravitybelt, KindGravitybelt)
    CMOX_MISSION_LADDER(Lotto, Lotto, KindLotto)
    CMOX_MISSION_LADDER(Distance, Distance, KindDistance)
    CMOX_MISSION_LADDER(Slot, Slot, KindSlot)
    CMOX_MISSION_LADDER(Trap, Trap, KindTrap)
    CMOX_MISSION_LADDER(Death, Death, KindDeath)
    CMOX_MISSION_LADDER(Tunnel, Tunnel, KindTunnel)
    CMOX_MISSION_LADDER(DChallenge, DChallenge, KindDChallenge)
    CMOX_MISSION_LADDER(WithoutCoin, WithoutCoin, KindWithoutCoin)
    CMOX_MISSION_LADDER(Powerup, Powerup, KindPowerup)
    CMOX_MISSION_LADDER(WithoutItem, WithoutItem, KindWithoutItem)
    CMOX_MISSION_LADDER(Barley, Barley, KindBarley)
    CMOX_MISSION_LADDER(UnlockAllChars, UnlockAllChars, KindUnlockAllChars)
    CMOX_MISSION_LADDER(Upgrade, Upgrade, KindUpgrade)
    CMOX_MISSION_LADDER(Gadget, Gadget, KindGadget)
    CMOX_MISSION_LADDER(GadgetSlot, GadgetSlot, KindGadgetSlot)

    // Writes "lastAchieved" and "totalCollected" into a kind's progress record.
    void updateMissionDictionary(const std::string& kindKey, int lastAchieved, int totalCollected);
    // The title of the mission after `level` (empty when there is none); sets
    // the picture that the next notification shows.
    std::string getMissionTitleForKey(const std::string& kindKey, int level);
    void showNotificationWithStringAfterDelay(const std::string& text, float seconds);

    // --- Files ----------------------------------------------------------------
    std::string getMissionDocumentPlistPath() const;
    // Saves the progress (not during a run nor on the settings screen).
    // False when the file could not be written (logged).
    bool writeMissionDictionaryToPlist();
    // Forgets everything counted since the last save.
    void resetToLastState();
    void LoadLocalizedDictionary();
    const eng::ValueMap& getMissionDataDictionary() const { return progress; }
    const eng::ValueMap& getMissionDataLocalisedDictionary() const { return localised; }
    eng::Sprite* getMissionSprite() const { return missionSprite.get(); }
    // Where the progress was loaded from at the last load.
    enum class Source { DocumentFile, KeptCopy, ResourceFile, Nothing };
    Source getLoadSource() const { return loadSource; }

    // --- Achievements -----------------------------------------------------------
    float getPercentOfGameCenterAchievement(int achievement) const;

    // --- Missions completed in this process (bot reports) -------------------------
    struct Completion {
        std::string kind; // the dictionary key
        int limit;        // the target that was reached
    };
    const std::vector<Completion>& getCompletedMissions() const { return completed; }

private:
    struct Ladder {
        bool present = false; // the kind has an array in the dictionary
        int missions = 0;     // playable missions (entries before the record)
        int checkValue = -1;
        int lastAchieved = -1;
        int totalCollected = 0;
    };
    struct Indexed {
        const char* key;
        bool valid = false; // the index names an entry of the array
        int index = -1;
        int checkValue = -1;
        int stored = 0;  // metres kept in the entry
        int toWrite = 0; // stored metres plus this run's
    };

    CMOXMissionManager();
    bool init() override;
    void LoadProgress();
    void SetupAllLadders();
    void SetupLadder(Kind kind);
    void AdvanceLadder(Kind kind);
    void WriteLadder(Kind kind);
    int LimitOf(Kind kind, int entry) const;
    // Adds a step; completes the current mission when the total reaches it.
    void Count(Kind kind, int step);
    // Completes when `progress` reaches the current mission.
    void CheckProgress(Kind kind, int progress);
    void Complete(Kind kind);
    void CompleteOneShot(Kind kind);
    void SetupIndexed(Indexed& entry, int index);
    void ReadIndexed(Indexed& entry);
    void WriteIndexed(Indexed& entry);
    void CheckIndexed(Indexed& entry, int metres);
    void AnnounceIndexed(const Indexed& entry);
    static int RunDistance();

    Ladder ladders[KindCount];
    Indexed charDistance{"characterDistance"};
    Indexed themeDistance{"ThemeDistance"};
    Indexed completeTheme{"CompleteTheme"};
    eng::ValueMap progress;
    // The file's text as this session last wrote it: a save that would write
    // the same again (most screen changes) leaves the file alone.
    std::string writtenText;
    eng::ValueMap localised;
    eng::RefPtr<eng::Sprite> missionSprite;
    Source loadSource = Source::Nothing;
    std::vector<Completion> completed;
};
