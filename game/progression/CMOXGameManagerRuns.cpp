#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Transition.h"
#include "engine/io/UserDefault.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/app/CMOXGameUtils.h"
#include "game/app/CMOXSoundManager.h"
#include "game/character/CMOXCharacters.h"
#include "game/progression/CMOXGameManager.h"
#include "game/progression/CMOXProfileKeys.h"
#include "game/run/CMOXGameLayer.h"
#include "game/run/CMOXGameScene.h"
#include "game/screens/CMOXCheckPointSelectionScene.h"

// Starting and restarting runs: kept apart from the rest of the manager so
// that only what builds a run needs the run controller.

namespace {
eng::UserDefault& store()
{
    return eng::UserDefault::getInstance();
}
eng::SpriteFrameCache& frames()
{
    return eng::SpriteFrameCache::getInstance();
}
} // namespace

void CMOXGameManager::loadGame()
{
    canShowTutorial = store().getBoolForKey(ProfileKeys::CanShowTutorial, true);
    store().setBoolForKey(ProfileKeys::CanShowTutorial, false);
    const ESceneType wasCurrent = currentScene, wasLast = lastScene;
    lastScene = currentScene;
    currentScene = SceneGameplay;
    CMOXSoundManager::ShredSoundManager()->StopBackgroundMusic();
    ClearCaches();

    // A run that does not start leaves the current screen current.
    auto notStarted = [&] {
        currentScene = wasCurrent;
        lastScene = wasLast;
        gameLayer = nullptr;
    };
    if (!FetchGameInfo()) {
        eng::log("game manager: the mode file \"%s\" is missing or empty; the run does not start",
                 GetGameModeFileName(gameMode));
        notStarted();
        return;
    }
    const eng::Value& checkPoints = eng::valueFor(gameInfo, "CheckPoints");
    if (static_cast<int>(checkPoints.asValueVector().size()) < checkPointType) {
        eng::log("game manager: the mode file \"%s\" has %zu checkpoints, fewer than checkpoint %d; the run does "
                 "not start",
                 GetGameModeFileName(gameMode), checkPoints.asValueVector().size(), checkPointType);
        notStarted();
        return;
    }

    frames().removeSpriteFramesFromFile("user_interface/menuSprites.plist");
    if (gameMode == GameModeEndless)
        checkPointType = 1;
    // The gameplay sheets, and with them the selected character's, are
    // decoded side by side.
    std::vector<std::pair<std::string, std::string>> sheets = GameplaySpriteSheets();
    if (CMOXCharacterDataFor(characterType))
        sheets.emplace_back(CMOXCharacterSheetFile(characterType), "");
    frames().addSpriteFramesWithFiles(sheets);

    BuildAndShowRun(0.7f);
    if (!gameLayer)
        notStarted();
}

void CMOXGameManager::GameRestartSetup()
{
    canShowTutorial = store().getBoolForKey(ProfileKeys::CanShowTutorial, true);
    store().setBoolForKey(ProfileKeys::CanShowTutorial, false);
    CMOXSoundManager::ShredSoundManager()->StopBackgroundMusic();
    restartAfterDailyPopup = false;
    ClearCaches();
    if (gameMode == GameModeEndless) {
        checkPointType = 1;
    } else {
        // A count out of range opens nothing more than the first checkpoint.
        const int unlocked = GetNumberOfCheckPointsUnlocked(arcadeTheme);
        if (checkPointType > unlocked)
            checkPointType = unlocked;
    }
    if (gameLayer)
        gameLayer->GameWillRestart();

    BuildAndShowRun(0);
}

void CMOXGameManager::BuildAndShowRun(float fade)
{
    CMOXGameScene* scene = CMOXGameScene::create();
    CMOXGameLayer* layer = CMOXGameLayer::create();
    if (!scene || !layer) {
        eng::log("game manager: the run could not be built");
        return;
    }
    gameLayer = layer;
    // The HUD is made first: the run asks for it when it decides who starts
    // an Endless run (the HUD, after its "Go"). It is laid out in the run's
    // window, full width and as tall as the phone, which the run would only
    // set up once the HUD was already placed for the menus' 768 x 1024.
    CMOXGameUtils::SetUpResoltionPolicy(3);
    CreateHUDLayer();
    layer->LoadGame();
    if (!layer->getCharacter()) {
        // Like a missing mode file: a run without its character does not start.
        eng::log("game manager: the character of the run could not be built; the run does not start");
        gameLayer = nullptr;
        DestroyHUDLayer();
        return;
    }
    scene->addChild(layer);
    scene->setGameLayer(layer);
    if (hudLayer) {
        hudLayer->setPosition(0, 0);
        scene->addChild(hudLayer);
    }
    finishPendingLoad(scene, fade);
    setCurrentSceneInstance(scene);
    ClearCaches();
}
