// Every key the game keeps in the profile store, spelled as the stored
// profiles have them, with the default its readers pass. A key never written
// reads as that default. Counted names ("kGadget%d") are formats.
#pragma once

namespace ProfileKeys {

// --- Settings ---------------------------------------------------------------
inline constexpr const char* IsMusicOn = "IsMusicOn";             // bool, true
inline constexpr const char* IsSFXOn = "IsSFXOn";                 // bool, true
inline constexpr const char* IsAccelerometer = "IsAccelerometer"; // bool, false: tilt chosen instead of buttons
inline constexpr const char* KeyOfAccelerometer =
    "KeyOfAccelerometer"; // float: 1.0 in a run, 0.25 on the settings screen
inline constexpr bool IsMusicOnDefault = true;
inline constexpr bool IsSFXOnDefault = true;
inline constexpr float SensitivityInRunDefault = 1.0f;
inline constexpr float SensitivityOnSettingsDefault = 0.25f;
// The buttons move the character by 4.2 - 0.3 x sensitivity: beyond 10 they
// would barely move it, beyond 14 the wrong way.
inline constexpr float SensitivityMin = 0.0f;
inline constexpr float SensitivityMax = 10.0f;

// --- Currencies, items and the last run (int, 0) ------------------------------
inline constexpr const char* TotalBobbinCoins = "TotalBobbinCoins";
inline constexpr const char* Lasagnas = "Lasagnas";
inline constexpr const char* CurrentBobbinCoins = "CurrentBobbinCoins";
inline constexpr const char* CurrentLasagnas = "CurrentLasagnas";
inline constexpr const char* CurrentDistance = "CurrentDistance";
inline constexpr const char* TotalDistance = "TotalDistance";
inline constexpr const char* GCoins = "GCoins";
inline constexpr const char* HeadStart = "HeadStart";
inline constexpr const char* Revival = "Revival";
inline constexpr const char* SmallBlast = "SmallBlast";
inline constexpr const char* AtomicBlast = "AtomicBlast";
inline constexpr const char* FirstSlotSpin = "FirstSlotSpin";

// --- Characters ---------------------------------------------------------------
inline constexpr const char* KeyOfCharacterSelected = "KeyOfCharacterSelected"; // int, 0
inline constexpr const char* IsRuskoUnlocked = "IsRuskoUnlocked";               // bools, false
inline constexpr const char* IsPipkinUnlocked = "IsPipkinUnlocked";
inline constexpr const char* IsHankUnlocked = "IsHankUnlocked";
inline constexpr const char* IsDottieUnlocked = "IsDottieUnlocked";
inline constexpr const char* IsBarleyUnlocked = "IsBarleyUnlocked";
inline constexpr const char* IsNimboUnlocked = "IsNimboUnlocked";
inline constexpr const char* IsBobbinUnlocked = "IsBobbinUnlocked";
inline constexpr const char* UnlockAllCharacters = "UnlockAllCharacters";

// --- Gadgets and boosters -----------------------------------------------------
// Equipped slots 1 to 3: int, -1 (never set) and 10 (cleared) both mean
// empty; the HUD reads them with 10.
inline constexpr const char* GadgetSlotFormat = "kGadget%d";
inline constexpr const char* Gadget1 = "kGadget1";
inline constexpr const char* Gadget2 = "kGadget2";
inline constexpr const char* Gadget3 = "kGadget3";
inline constexpr int GadgetSlotDefault = -1;
inline constexpr int GadgetSlotDefaultInHud = 10;
inline constexpr const char* KeyOfUnlockedGadget2 = "KeyOfUnlockedGadget2"; // bool, false
inline constexpr const char* KeyOfUnlockedGadget3 = "KeyOfUnlockedGadget3"; // bool, false
inline constexpr const char* KeyOfGadgetUpdated = "KeyOfGadgetUpdated";     // bool, false
// Gadget levels (int, 0 = not owned, 1 to 3) are kept under the gadget's
// name, booster levels (int, 0 to 3) under the booster's name.
inline constexpr const char* GadgetLevelKeys[] = {"LottoTicket", "Sneakers1", "Sneakers2", "Sneakers3", "GravityBelt",
                                                  "HamsterBall", "TurboOven", "FreePass",  "TvRemote",  "Jetpack"};
inline constexpr const char* BoosterLevelKeys[] = {"ExtremePogoStick", "ToyCar",   "USDollar", "Ducky",
                                                   "IceCube",          "Superman", "Anchor",   "Thunder bolt"};

// --- Arcade stages, in EArcadeThemes order ----------------------------------------
inline constexpr const char* KeyOfUnlockedPirate = "KeyOfUnlockedPirate"; // bool, true (never written)
inline constexpr const char* StageUnlockedKeys[] = {"KeyOfUnlockedPirate", "KeyOfUnlockedStoneAge",
                                                    "KeyOfUnlockedEgyptian", "KeyOfUnlockedFoodFactory",
                                                    "KeyOfUnlockedFuturistic"}; // bool, false but Pirate
// Highest checkpoint unlocked with lasagnas: int, 1.
inline constexpr const char* UnlockedCheckPointKeys[] = {
    "KeyOfUnlockedCheckPointIndexPirate", "KeyOfUnlockedCheckPointIndexStoneAge",
    "KeyOfUnlockedCheckPointIndexEgyptian", "KeyOfUnlockedCheckPointIndexFoodFactory",
    "KeyOfUnlockedCheckPointIndexFuturistic"};
inline constexpr int UnlockedCheckPointDefault = 1;
inline constexpr const char* StageCompletedKeys[] = {"PirateCompleted", "StoneAgeCompleted", "EgyptianCompleted",
                                                     "FoodFactoryCompleted", "FuturisticCompleted"}; // bool, false
inline constexpr const char* StageDistanceKeys[] = {"DistancePirate", "DistanceStoneAge", "DistanceEgyptian",
                                                    "DistanceFoodFactory", "DistanceFuturistic"}; // int, 0
inline constexpr const char* DistanceEndless = "DistanceEndless";

// --- Scores and run statistics (int, 0) ----------------------------------------------
inline constexpr const char* KeyOfCurrentScore = "KeyOfCurrentScore";
inline constexpr const char* KeyOfPreviousScore = "KeyOfPreviousScore";
inline constexpr const char* KeyOfHighestScore = "KeyOfHighestScore";
inline constexpr const char* HighScoreArcadeKeys[] = {"KeyOfHighScoreArcade1", "KeyOfHighScoreArcade2",
                                                      "KeyOfHighScoreArcade3"};
inline constexpr const char* HighScoreArcadeCharacterKeys[] = {
    "KeyOfHighScoreArcadeCharacter1", "KeyOfHighScoreArcadeCharacter2", "KeyOfHighScoreArcadeCharacter3"};
inline constexpr const char* HighScoreEndlessKeys[] = {"KeyOfHighScoreEndless1", "KeyOfHighScoreEndless2",
                                                       "KeyOfHighScoreEndless3"};
inline constexpr const char* HighScoreEndlessCharacterKeys[] = {
    "KeyOfHighScoreEndlessCharacter1", "KeyOfHighScoreEndlessCharacter2", "KeyOfHighScoreEndlessCharacter3"};
inline constexpr const char* ItemCollectedDistance = "ItemCollectedDistance";
inline constexpr const char* CoinCollectedDistance = "CoinCollectedDistance";
inline constexpr const char* CharacterBurnDistance = "CharacterBurnDistance";
inline constexpr const char* KeyOfNumberOfJetpacks = "KeyOfNumberOfJetpacks";
inline constexpr const char* KeyOfNumberOfGravityBelt = "KeyOfNumberOfGravityBelt";
inline constexpr const char* KeyOfNumberOfSecretTunnels = "KeyOfNumberOfSecretTunnels";

// --- Daily challenge ----------------------------------------------------------------
inline constexpr const char* DailyChallengeFirstDate = "DailyChallengeFirstDate";           // string, empty
inline constexpr const char* PreviousDailyChallengeWinDay = "PreviousDailyChallengeWinDay"; // ints, 0
inline constexpr const char* ContinuousDailyChallengeWins = "ContinuousDailyChallengeWins";
inline constexpr const char* DailyChallengeAtomicBlast = "DailyChallengeAtomicBlast";
inline constexpr const char* DailyChallengeSmallBlast = "DailyChallengeSmallBlast";
inline constexpr const char* DailyChallengeRevival = "DailyChallengeRevival";
inline constexpr const char* DailyChallengeAtomicBlastPrevGame = "DailyChallengeAtomicBlastPrevGame";
inline constexpr const char* DailyChallengeSmallBlastPrevGame = "DailyChallengeSmallBlastPrevGame";
inline constexpr const char* DailyChallengeRevivalPrevGame = "DailyChallengeRevivalPrevGame";
inline constexpr const char* FiveDailyChallenge = "5DailyChallenge";
inline constexpr const char* TwentyDailyChallenge = "20DailyChallenge";

// --- Tutorial flags (bool, true: the hint has not been shown yet) ----------------------
inline constexpr const char* CanShowTutorial = "CanShowTutorial";
inline constexpr const char* KeyCanShowLRTutorial = "KeyCanShowLRTutorial";
inline constexpr const char* KeyCanShowItemTutorial = "KeyCanShowItemTutorial";
inline constexpr const char* KeyCanShowArcadeTutorialMainMenu = "KeyCanShowArcadeTutorialMainMenu";
inline constexpr const char* KeyCanShowEndlessTutorialMainMenu = "KeyCanShowEndlessTutorialMainMenu";
inline constexpr const char* KeyCanShowArcadeTutorialGameplay = "KeyCanShowArcadeTutorialGameplay";
inline constexpr const char* KeyCanShowEndlessTutorialGameplay = "KeyCanShowEndlessTutorialGameplay";
inline constexpr const char* KeyCanShowFirstShopTutorial = "KeyCanShowFirstShopTutorial";
inline constexpr const char* CanShowShopTutorail = "CanShowShopTutorail";
inline constexpr const char* CanShowInventoryTutorial = "CanShowInventoryTutorial";
inline constexpr const char* CanShowDailyChallengeTutorial = "CanShowDailyChallengeTutorial";
inline constexpr const char* CanShowDailyChallengeTutorial2 = "CanShowDailyChallengeTutorial2";
inline constexpr const char* CanShowDailyChallengeTutorial3 = "CanShowDailyChallengeTutorial3";
inline constexpr bool TutorialFlagDefault = true;
// The hints that stop a new player's first run at its first landings; a
// profile with these false plays its runs straight through.
inline constexpr const char* FirstRunHints[] = {CanShowTutorial, KeyCanShowArcadeTutorialGameplay,
                                                KeyCanShowEndlessTutorialGameplay, KeyCanShowLRTutorial};

// --- Achievement progress -------------------------------------------------------------
inline constexpr const char* PlayArcadeMode = "PlayArcadeMode";   // bool, false
inline constexpr const char* PlayEndlessMode = "PlayEndlessMode"; // bool, false
inline constexpr const char* CookieAchievementKeys[] = {"Collect1000Cookies", "Collect10000Cookies",
                                                        "Collect50000Cookies", "Collect100000Cookies"}; // int, 0
inline constexpr const char* LasagnaAchievementKeys[] = {"Collect1000Lasagnas", "Collect10000Lasagnas",
                                                         "Collect50000Lasagnas", "Collect100000Lasagnas"};
inline constexpr const char* DistanceAchievementKeys[] = {"Run1000MetersInOneRun", "Run2000MetersInOneRun",
                                                          "Run5000MetersInOneRun"};
inline constexpr const char* EndlessScoreAchievementKeys[] = {
    "ScoreOver10000PointsInEndless", "ScoreOver50000PointsInEndless", "ScoreOver100000PointsInEndless"};

// --- Counters and offer-event flags ------------------------------------------------------
inline constexpr const char* KeyOfGameSessions = "KeyOfGameSessions"; // int, 0
inline constexpr const char* GameOverCount = "GameOverCount";         // int, 0
// Read before the offer event of the same name is reported; never written.
inline constexpr const char* PlayanArcadeGame = "PlayanArcadeGame";
inline constexpr const char* PlayanEndlessGame = "PlayanEndlessGame";
inline constexpr const char* ReachThousandMetersinArcade = "ReachThousandMetersinArcade";
inline constexpr const char* CollectThousandCookies = "CollectThousandCookies";
inline constexpr const char* UnlockPirateStageTwo = "UnlockPirateStageTwo";

// The tilt sensitivity as the profile holds it; a value that is not finite
// or lies outside SensitivityMin..SensitivityMax reads as `defaultValue`.
float ReadSensitivity(float defaultValue);

// The selected character; a value outside 0 to 7 reads as 0 (Mungo).
int ReadCharacterSelected();

} // namespace ProfileKeys
