// The process-wide game state: mode, stage, checkpoint, character, the
// current run's layers and the scene bookkeeping, with the scene switching
// that every screen change goes through, the sprite-sheet loaders, the run's
// start, restart, end and quit, the profile flags of stages and characters,
// and the lookup tables that turn data-file words into codes.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "game/app/CMOXTypes.h"
#include "game/ui/CMOXTutorialLayer.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

class CMOXGameHudLayer;
class CMOXGameLayer;

class CMOXGameManager : public eng::Ref {
public:
    static CMOXGameManager* sharedGameManager();
    // The manager if it exists, without creating it (for objects going away late).
    static CMOXGameManager* peekSharedGameManager();

    // --- Accessors --------------------------------------------------------
    virtual CMOXGameLayer* getGameLayer() const { return gameLayer; }
    virtual void setGameLayer(CMOXGameLayer* layer) { gameLayer = layer; }
    virtual eng::Layer* getHudLayer() const { return hudLayer.get(); }
    virtual void setHudLayer(eng::Layer* layer) { hudLayer = layer; }
    virtual CMOXTutorialLayer* getTutorialLayer();
    virtual eng::Scene* getCurrentSceneInstance() const { return currentSceneInstance.get(); }
    virtual void setCurrentSceneInstance(eng::Scene* scene);
    virtual int getCurrentLevel() const { return currentLevel; }
    virtual void setCurrentLevel(int level) { currentLevel = level; }
    virtual ECharacterType getCharacterType() const { return characterType; }
    virtual void setCharacterType(ECharacterType type) { characterType = type; }
    virtual bool getCanShowTutorial() const { return canShowTutorial; }
    virtual void setCanShowTutorial(bool on) { canShowTutorial = on; }
    virtual ECheckPointType getCheckPointType() const { return checkPointType; }
    virtual void setCheckPointType(ECheckPointType type) { checkPointType = type; }
    virtual EGameModes getGameMode() const { return gameMode; }
    virtual void setGameMode(EGameModes mode) { gameMode = mode; }
    virtual EArcadeThemes getArcadeTheme() const { return arcadeTheme; }
    virtual void setArcadeTheme(EArcadeThemes theme) { arcadeTheme = theme; }
    // The mode file of the run being played (empty when none is loaded).
    virtual const eng::ValueMap& getGameInfo() const { return gameInfo; }
    virtual ESceneType getLastScene() const { return lastScene; }
    virtual void setLastScene(ESceneType t) { lastScene = t; }
    virtual ESceneType getCurrentScene() const { return currentScene; }
    virtual void setCurrentScene(ESceneType t) { currentScene = t; }
    virtual ESceneType getBackgroundScene() const { return backgroundScene; }
    virtual void setBackgroundScene(ESceneType t) { backgroundScene = t; }
    virtual eng::Scene* getLastPushedSceneInstance() const { return lastPushedSceneInstance.get(); }
    virtual void setLastPushedSceneInstance(eng::Scene* scene);
    virtual eng::Scene* getLastSceneInstance() const { return lastSceneInstance.get(); }
    virtual void setLastSceneInstance(eng::Scene* scene);
    virtual ESceneType getLastPushedScene() const { return lastPushedScene; }
    virtual void setLastPushedScene(ESceneType t) { lastPushedScene = t; }
    virtual eng::Size getTileSize() const { return tileSize; }
    virtual void setTileSize(eng::Size size) { tileSize = size; }
    virtual ERevivalTypes getRevivalType() const { return revivalType; }
    virtual void setRevivalType(ERevivalTypes type) { revivalType = type; }
    bool getQuitAfterDailyPopup() const { return quitAfterDailyPopup; }
    bool getRestartAfterDailyPopup() const { return restartAfterDailyPopup; }

    // --- Scene switching --------------------------------------------------
    eng::Scene* GetSceneWithType(ESceneType type);
    void loadScene(ESceneType type);
    void loadScene(ESceneType type, bool clearStack);
    // False when the screen could not be built (nothing is pushed).
    bool PushScene(ESceneType type);
    void PopTopScene();

    // --- Runs -------------------------------------------------------------
    void loadGame();
    void GameRestartSetup();
    void RestartLevel();
    void GameEnded();
    void GameEndSetup();
    void QuitGame();
    void GameQuitSetup();
    void DailyChallengePopupCallback();
    // The daily-challenge prize over the run, before what waits for it.
    void ShowDailyChallengePopup();
    // The mode's dictionary ("GameModes/Endless/endless.plist" or the Arcade one).
    bool FetchGameInfo();
    // The mode file of a game mode, below the asset roots.
    static const char* GetGameModeFileName(EGameModes mode);
    static eng::ValueMap GetDictionaryForFilename(const char* name);
    // Where the level blocks are, below the resource directories.
    static const std::string& getBlockDirectoryPath();
    void CreateHUDLayer();
    void DestroyHUDLayer();
    // What "home" and "quit" lead to while there is no main menu to load
    // (the desktop program starts its run again); none leaves the screen as it is.
    void setHomeFallback(std::function<void()> fallback) { homeFallback = std::move(fallback); }

    // --- Sprite sheets ----------------------------------------------------
    void LoadGenericSpritesheet();
    void LoadGameplaySpriteSheet();
    // The sheets of LoadGameplaySpriteSheet: plist and texture name (empty: the plist's own).
    static std::vector<std::pair<std::string, std::string>> GameplaySpriteSheets();
    void LoadUISpriteSheet();
    void LoadStageSpritesheet();
    void UnloadStageSpritesheet();
    void UnloadGenericSpritesheet();
    void UnloadUISpritesheet();
    void UnloadGamePlaySpritesheet();
    // Decodes ahead, on background threads, the pictures of the screens a
    // player can open next from `shown` (SceneGameplay: a run that ends), so
    // that opening one does not wait for them; what is loaded or under way
    // already is left alone.
    void PrefetchPicturesAhead(ESceneType shown);
    // The hook for freeing caches around every scene change.
    void ClearCaches() {}

    // --- Lookup tables ----------------------------------------------------
    int GetTileEnumFromString(const std::string& word) const;
    int GetFoodItemEnumFromString(const std::string& name) const;

    // --- Characters and stages --------------------------------------------
    bool GetIsRuskoUnlocked() const;
    bool GetIsPipkinUnlocked() const;
    bool GetIsHankUnlocked() const;
    bool GetIsDottieUnlocked() const;
    bool GetIsBarleyUnlocked() const;
    bool GetIsNimboUnlocked() const;
    bool GetIsBobbinUnlocked() const;
    // Mungo always; the others by their flag. False for a type outside the roster.
    bool IsCharacterUnlocked(ECharacterType type) const;
    // "KeyOfCharacterSelected" as a run may use it: a character of the roster
    // that is unlocked, Mungo for anything else (logged).
    ECharacterType ReadSelectedCharacter() const;
    void SetRuskoUnlocked();
    void SetPipkinUnlocked();
    void SetHankUnlocked();
    void SetDottieUnlocked();
    void SetBarleyUnlocked();
    void SetNimboUnlocked();
    void SetBobbinUnlocked();
    bool GetIsPirateCompleted() const;
    bool GetIsStoneAgeCompleted() const;
    bool GetIsEgyptianCompleted() const;
    bool GetIsFoodFactoryCompleted() const;
    bool GetIsFuturisticCompleted() const;
    void SetPirateCompleted();
    void SetStoneAgeCompleted();
    void SetEgyptianCompleted();
    void SetFoodFactoryCompleted();
    void SetFuturisticCompleted();
    void StageCompleted();
    void CheckDailyChallengeMission();

    // --- Forwarding to the run --------------------------------------------
    void PauseGame();
    void PauseGameWithNoPauseScene();
    void ResumeGame();
    void ResumeGameWithoutContdown();
    bool IsGamePaused() const;
    void ShowControllsInstruction();
    void ShowGameplayInstruction();
    void ChangeControlSettings();
    void UpdateDistanceValue(int metres);
    void UpdateCoinsValue(int coins);
    void UpdateLasagnasValue(int lasagnas);
    void UpdateHUDLayer(int coins, int metres, int lasagnas);
    void UpdateGCoinsValue() {}
    void GameWillEnd();
    void GameWillContinue();

    // --- Tutorial overlay ---------------------------------------------------
    void PrepareTutorialLayer();
    // The overlay as it is, without creating or releasing it.
    CMOXTutorialLayer* peekTutorialLayer() const { return tutorialLayer.get(); }
    CMOXTutorialLayer* getTutorialLayerForFirstShopScene();
    CMOXTutorialLayer* getTutorialLayerForEndlessGameplayScene();
    CMOXTutorialLayer* getTutorialLayerForEndlessMenuScene();
    CMOXTutorialLayer* getTutorialLayerForArcadeGameplayScene();
    CMOXTutorialLayer* getTutorialLayerForArcadeCheckPointScene();
    CMOXTutorialLayer* getTutorialLayerForArcadeStageScene();
    CMOXTutorialLayer* getTutorialLayerForArcadeMenuScene();
    CMOXTutorialLayer* getTutorialLayerFordailyChallengeScene();
    CMOXTutorialLayer* getTutorialLayerForProfileScene();
    CMOXTutorialLayer* getTutorialLayerForShopScene();
    // The overlay's own call-back when a hint opened by no screen closes.
    void TutorialContinuePressed() {}

    // Forgets the singleton's state (tests that boot the game again).
    static void purgeSharedGameManager();

private:
    CMOXGameManager();
    ~CMOXGameManager() override;
    bool init();
    void fillTables();
    CMOXTutorialLayer* tutorialIf(const char* flag);
    void finishPendingLoad(eng::Scene* scene, float fade);
    // A new run's scene with its controller and HUD, shown with a fade of
    // `fade` seconds (none for 0).
    void BuildAndShowRun(float fade);
    CMOXGameHudLayer* hud() const;

    CMOXGameLayer* gameLayer = nullptr; // not retained: the run's scene owns it
    eng::RefPtr<eng::Layer> hudLayer;
    eng::RefPtr<CMOXTutorialLayer> tutorialLayer;
    ESceneType currentScene = SceneTitle;
    ESceneType lastScene = SceneTitle;
    ESceneType backgroundScene = SceneTitle;
    ESceneType lastPushedScene = SceneTitle;
    eng::RefPtr<eng::Scene> currentSceneInstance;
    eng::RefPtr<eng::Scene> lastSceneInstance;
    eng::RefPtr<eng::Scene> lastPushedSceneInstance;
    int currentLevel = 0;
    ECharacterType characterType = CharacterMungo;
    bool canShowTutorial = false;
    ECheckPointType checkPointType = 1;
    EGameModes gameMode = GameModeEndless;
    EArcadeThemes arcadeTheme = ThemePirate;
    ERevivalTypes revivalType = RevivalNone;
    eng::ValueMap gameInfo;
    eng::Size tileSize;
    std::map<std::string, int> tileTypeTable;
    std::map<std::string, int> foodTypeTable;
    bool quitAfterDailyPopup = false;
    bool restartAfterDailyPopup = false;
    std::function<void()> homeFallback;
};
