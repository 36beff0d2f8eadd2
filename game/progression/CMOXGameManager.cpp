/*
 * Keeps the state that outlives a single screen: current and previous scene, the run's layer and
 * HUD, the tutorial overlay, and access to unlock flags in the profile. loadScene() and
 * PushScene() both build screens through GetSceneWithType(), which puts the needed sprite sheets
 * in place first, and then move currentScene into lastScene. A run leaves through GameEnded(),
 * RestartLevel() or QuitGame(); outside arcade mode a pending daily prize is shown first, and
 * DailyChallengePopupCallback() resumes the step that waited. Calls meant for the HUD go through
 * hud(), which may give null.
 */
#include "game/progression/CMOXGameManager.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/core/Transition.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "game/app/CMOXGameUtils.h"
#include "game/app/CMOXSoundManager.h"
#include "game/progression/CMOXDailyChallengeHandler.h"
#include "game/progression/CMOXDailyChallengePopup.h"
#include "game/progression/CMOXMissionManager.h"
#include "game/progression/CMOXProfileKeys.h"
#include "game/progression/CMOXSlotMachine.h"
#include "game/run/CMOXGameLayer.h"
#include "game/run/CMOXGameScene.h"
#include "game/run/CMOXScores.h"
#include "game/screens/CMOXCharacterSelectLayer.h"
#include "game/screens/CMOXCheckPointSelectionScene.h"
#include "game/screens/CMOXDailyChallange.h"
#include "game/screens/CMOXGameHudLayer.h"
#include "game/screens/CMOXGameMenuTitleScene.h"
#include "game/screens/CMOXGameOverScene.h"
#include "game/screens/CMOXMainMenuScene.h"
#include "game/screens/CMOXMissionScene.h"
#include "game/screens/CMOXProfileScene.h"
#include "game/screens/CMOXSettingsLayer.h"
#include "game/screens/CMOXShopScene.h"
#include "game/screens/CMOXStageSelectScene.h"
#include "game/ui/CMOXTutorialLayer.h"

#include <cfloat>

namespace {

// Owns the reference that comes from new; purgeSharedGameManager() gives it back.
CMOXGameManager* g_shared = nullptr;

eng::UserDefault& store()
{
    return eng::UserDefault::getInstance();
}
eng::SpriteFrameCache& frames()
{
    return eng::SpriteFrameCache::getInstance();
}

} // namespace

CMOXGameManager::CMOXGameManager() : tileSize(FLT_MAX, FLT_MAX) {}

CMOXGameManager::~CMOXGameManager() = default;

CMOXGameManager* CMOXGameManager::sharedGameManager()
{
    if (!g_shared) {
        // The pointer is set before init() runs, so code reached from init() that asks for the
        // manager gets this instance instead of starting a second one.
        g_shared = new CMOXGameManager();
        g_shared->init();
    }
    return g_shared;
}

// Never creates the manager: the result is null before the first sharedGameManager() and after a
// purge.
CMOXGameManager* CMOXGameManager::peekSharedGameManager()
{
    return g_shared;
}

void CMOXGameManager::purgeSharedGameManager()
{
    if (g_shared) {
        CMOXGameManager* m = g_shared;
        // Cleared before the release, so code that runs during the teardown cannot pick up the
        // dying manager.
        g_shared = nullptr;
        m->release();
    }
}

bool CMOXGameManager::init()
{
    fillTables();
    // The title's generic sheets and pictures decode beside the menu sheet.
    frames().prefetchSpriteFramesWithFiles({{"user_interface/menuSprites.plist", ""},
                                            {"user_interface/genericSprites.plist", ""},
                                            {"user_interface/missions/missionSprites.plist", ""},
                                            {"objects/in_game_items/itemSprites.plist", ""},
                                            {"objects/gadgets/gadgetSprites.plist", ""}});
    eng::TextureCache::getInstance().prefetchImages(CMOXGameMenuTitleScene::Pictures());
    frames().addSpriteFramesWithFile("user_interface/menuSprites.plist");
    // Brings the streak missions up to date with the stored wins at every start.
    CheckDailyChallengeMission();
    // The stored choice passes the unlock check before it becomes the character in play.
    setCharacterType(ReadSelectedCharacter());
    return true;
}

void CMOXGameManager::fillTables()
{
    // One table serves several sets of words, so codes repeat: "platform" and "left" both give 1,
    // "move" and "right" both give 3. The caller has to know which kind of word it looked up. The
    // words "1" and "2" are names like the rest and give 15 and 16.
    tileTypeTable = {{"platform", 1}, {"appear", 2}, {"move", 3},   {"disappear", 4}, {"break", 5},  {"int", 6},
                     {"ice", 7},      {"sand", 8},   {"ltbelt", 9}, {"rtbelt", 10},   {"lbelt", 11}, {"rbelt", 12},
                     {"ladder", 13},  {"coin", 14},  {"1", 15},     {"2", 16},        {"box", 17},   {"tunnel", 18},
                     {"button", 19},  {"door", 20},  {"left", 1},   {"middle", 2},    {"right", 3}};
    // Inserted in code order; "coke_can" and "fries" come twice and keep the
    // later code, so no name yields 2 or 3.
    const std::pair<const char*, int> meals[] = {{"cheeseburger", 1},
                                                 {"coke_can", 2},
                                                 {"fries", 3},
                                                 {"strawberry_sundae", 4},
                                                 {"coffee", 5},
                                                 {"blueberry_muffin", 6},
                                                 {"sausage_roll", 7},
                                                 {"cheese_cake", 8},
                                                 {"borsch_soup", 9},
                                                 {"salad_bowl", 10},
                                                 {"meatloaf", 11},
                                                 {"spagetti_bowl", 12},
                                                 {"orange_juice", 13},
                                                 {"sunny_eggs", 14},
                                                 {"sausage", 15},
                                                 {"toast", 16},
                                                 {"grape_fanta", 17},
                                                 {"chocolate_donut", 18},
                                                 {"handful_skittles", 19},
                                                 {"chips_bag", 20},
                                                 {"coke_can", 21},
                                                 {"pretzel", 22},
                                                 {"hot_dog", 23},
                                                 {"fries", 24},
                                                 {"apple_juice", 25},
                                                 {"banana_bread", 26},
                                                 {"apple", 27},
                                                 {"pbj_sandwich", 28}};
    // Assigning through the index lets a later row replace an earlier one, so "coke_can" goes from
    // 2 to 21. An emplace would keep the first code instead.
    for (const auto& [name, code] : meals)
        foodTypeTable[name] = code;
}

// An unknown word gives -1, which cannot be mistaken for a tile because the codes start at 1.
int CMOXGameManager::GetTileEnumFromString(const std::string& word) const
{
    auto it = tileTypeTable.find(word);
    return it == tileTypeTable.end() ? -1 : it->second;
}

// Gives -1 for a meal that is not in the table. Looking up with find leaves the table as it is,
// where the index operator would add the unknown name with code 0.
int CMOXGameManager::GetFoodItemEnumFromString(const std::string& name) const
{
    auto it = foodTypeTable.find(name);
    return it == foodTypeTable.end() ? -1 : it->second;
}

// The manager holds the scene through a smart pointer, so setting another one lets go of the scene
// held before. Passing null just lets go.
void CMOXGameManager::setCurrentSceneInstance(eng::Scene* scene)
{
    if (currentSceneInstance.get() != scene)
        currentSceneInstance = scene;
}

void CMOXGameManager::setLastPushedSceneInstance(eng::Scene* scene)
{
    if (lastPushedSceneInstance.get() != scene)
        lastPushedSceneInstance = scene;
}

void CMOXGameManager::setLastSceneInstance(eng::Scene* scene)
{
    if (lastSceneInstance.get() != scene)
        lastSceneInstance = scene;
}

// --- Sprite sheets ----------------------------------------------------------

// Sheets loaded together have their pictures decoded side by side.

void CMOXGameManager::LoadGenericSpritesheet()
{
    frames().addSpriteFramesWithFiles({{"user_interface/genericSprites.plist", ""},
                                       {"user_interface/missions/missionSprites.plist", ""},
                                       {"objects/in_game_items/itemSprites.plist", ""},
                                       {"objects/gadgets/gadgetSprites.plist", ""}});
}

// Loading and prefetching share this list, so what is decoded ahead of a run is exactly what the
// run asks for. A sheet added here reaches both.
std::vector<std::pair<std::string, std::string>> CMOXGameManager::GameplaySpriteSheets()
{
    return {{"objects/food/foodSprites.plist", ""},
            {"user_interface/game_play/gameplaySprites.plist", ""},
            {"user_interface/genericSprites.plist", ""},
            {"user_interface/missions/missionSprites.plist", ""},
            {"objects/in_game_items/itemSprites.plist", ""},
            {"objects/obstacles/obstacles.plist", ""},
            {"objects/platforms/platform.plist", "objects/platforms/platform.png"}};
}

void CMOXGameManager::LoadGameplaySpriteSheet()
{
    frames().addSpriteFramesWithFiles(GameplaySpriteSheets());
}

// Dropping the generic sheet first makes its frames register anew. The mission, item and gadget
// sheets are not dropped, just added again.
void CMOXGameManager::LoadUISpriteSheet()
{
    UnloadGenericSpritesheet();
    LoadGenericSpritesheet();
    frames().addSpriteFramesWithFile("user_interface/menuSprites.plist");
}

void CMOXGameManager::LoadStageSpritesheet()
{
    frames().addSpriteFramesWithFile("user_interface/stage/stageSprites.plist");
}

void CMOXGameManager::UnloadStageSpritesheet()
{
    frames().removeSpriteFramesFromFile("user_interface/stage/stageSprites.plist");
}

// Not the full reverse of LoadGenericSpritesheet(): that loads four sheets, and this removes the
// frames of one. The mission, item and gadget frames stay registered.
void CMOXGameManager::UnloadGenericSpritesheet()
{
    frames().removeSpriteFramesFromFile("user_interface/genericSprites.plist");
}

void CMOXGameManager::UnloadUISpritesheet()
{
    frames().removeSpriteFramesFromFile("user_interface/menuSprites.plist");
}

// Drops the food, obstacle and platform frames. The other sheets of GameplaySpriteSheets() stay,
// among them the generic, mission and item sheets that the menus also use.
void CMOXGameManager::UnloadGamePlaySpritesheet()
{
    eng::TextureCache::getInstance().removeUnusedTextures();
    for (const char* sheet :
         {"objects/food/foodSprites.plist", "objects/obstacles/obstacles.plist", "objects/platforms/platform.plist"})
        frames().removeSpriteFramesFromFile(sheet);
}

// The argument is the screen now on show, not the one to fetch for. A case that breaks goes on to
// the common menu sheets below; a case that returns skips them. GameWillEnd() passes SceneGameplay
// while the run is still on screen, to get a head start on the results.
void CMOXGameManager::PrefetchPicturesAhead(ESceneType shown)
{
    switch (shown) {
    case SceneStageSelect:
        // The checkpoint pages of the stage last played, the likely pick.
        eng::TextureCache::getInstance().prefetchImages(CMOXCheckPointSelectionScene::Pictures());
        break;
    case SceneTitle:
    case SceneMainMenu:
    case SceneProfile:
    case SceneGameOver:
    case SceneSettings:
    case SceneShop:
    case SceneMissions:
    case SceneDailyChallenge:
    case SceneShopBoosters:
        break;
    case SceneCheckPointSelect:
        // The next step is a run.
        frames().prefetchSpriteFramesWithFiles(GameplaySpriteSheets());
        break;
    case SceneGameplay:
        // A run that ends: its results follow (the run dropped the menu sheet).
        frames().prefetchSpriteFramesWithFiles(
            {{"user_interface/game_over/gameoverSprites.plist", ""}, {"user_interface/menuSprites.plist", ""}});
        return;
    default:
        return; // the slot machine: the results come after it
    }
    // Every screen between runs is two taps away at most: their sheets and
    // their larger pictures (the stage sheet, the shop's gameplay sheet, the
    // daily challenge's meals, the menu's frame and the backgrounds).
    frames().prefetchSpriteFramesWithFiles({{"user_interface/genericSprites.plist", ""},
                                            {"user_interface/missions/missionSprites.plist", ""},
                                            {"objects/in_game_items/itemSprites.plist", ""},
                                            {"objects/gadgets/gadgetSprites.plist", ""},
                                            {"user_interface/menuSprites.plist", ""},
                                            {"user_interface/stage/stageSprites.plist", ""},
                                            {"user_interface/game_play/gameplaySprites.plist", ""},
                                            {"objects/food/foodSprites.plist", ""}});
    eng::TextureCache::getInstance().prefetchImages(
        {"user_interface/edge01.png", "user_interface/background_screens/bg01.png",
         "user_interface/background_screens/bg02.png", "user_interface/background_screens/bg03.png"});
    eng::TextureCache::getInstance().prefetchImages(CMOXCharacterSelectLayer::Pictures());
}

// --- Scene switching ----------------------------------------------------------

eng::Scene* CMOXGameManager::GetSceneWithType(ESceneType type)
{
    // Callers move lastScene on after this returns, so here it still names the screen before the
    // one being left. Going from the results to the shop and then to the main menu, the test holds
    // while the main menu is built.
    if (lastScene == SceneGameOver) {
        UnloadGenericSpritesheet();
        LoadGenericSpritesheet();
    }
    // This switch prepares the sheets, because frames must be in the cache before a screen looks
    // them up by name. Most cases build their screen right here; the main menu, stage and
    // checkpoint cases break and are built by the second switch.
    switch (type) {
    case SceneMainMenu:
        LoadUISpriteSheet();
        frames().addSpriteFramesWithFile("user_interface/menuSprites.plist");
        break;
    case SceneShop:
        LoadUISpriteSheet();
        return CMOXShopScene::GetScene();
    case SceneShopBoosters:
        LoadUISpriteSheet();
        return CMOXShopScene::GetBoostersTab();
    case SceneMissions:
        LoadUISpriteSheet();
        return CMOXMissionScene::GetScene();
    case SceneDailyChallenge:
        LoadUISpriteSheet();
        return CMOXDailyChallange::GetScene();
    case SceneProfile:
        LoadUISpriteSheet();
        return CMOXProfileScene::GetScene();
    case SceneStageSelect:
    case SceneCheckPointSelect:
        LoadUISpriteSheet();
        LoadStageSpritesheet();
        break;
    case SceneSettings:
        LoadUISpriteSheet();
        return CMOXSettingsLayer::GetScene();
    case SceneGameOver:
        // The run is over by now, so its own sheets can go before the results are built.
        UnloadGamePlaySpritesheet();
        return CMOXGameOverScene::GetScene();
    default:
        break;
    }
    // No sheet is loaded or dropped for the slot machine: GameEndSetup() pushes it on top of a run
    // that still uses its own.
    if (type == SceneSlotMachine)
        return CMOXSlotMachine::GetScene();
    switch (type) {
    case SceneTitle:
        return CMOXGameMenuTitleScene::GetScene();
    case SceneMainMenu:
        return CMOXMainMenuScene::GetScene();
    case SceneStageSelect:
        return CMOXStageSelectScene::GetScene();
    case SceneCheckPointSelect:
        return CMOXCheckPointSelectionScene::GetScene();
    default:
        break;
    }
    // The screens themselves register here as they are built; until a
    // screen exists its identifier builds nothing.
    eng::log("game manager: no screen is available for scene %d", static_cast<int>(type));
    // Callers must expect null: PushScene() turns it into false, and both forms of loadScene()
    // then leave the running scene in place.
    return nullptr;
}

void CMOXGameManager::finishPendingLoad(eng::Scene* scene, float fade)
{
    auto* director = eng::Director::getInstance();
    if (!scene)
        return;
    // A fade needs a running scene to start from. The first scene of the app has none, so it
    // starts directly and the fade time is ignored.
    if (director->getRunningScene()) {
        if (fade > 0)
            director->replaceScene(eng::TransitionFade::create(fade, scene));
        else
            director->replaceScene(scene);
    } else {
        director->runWithScene(scene);
    }
}

// The full change of screen: build, record, save, switch the music, then swap with a fade. The
// order matters, since GetSceneWithType() reads lastScene before it is moved on.
void CMOXGameManager::loadScene(ESceneType type)
{
    ClearCaches();
    // Set before the scene is built, so that whatever is measured during the building already
    // follows this policy.
    CMOXGameUtils::SetUpResoltionPolicy(1);
    eng::Scene* scene = GetSceneWithType(type);
    // Holds the new scene through the saving and the music change until the director has taken it
    // over. A null scene is fine here.
    eng::RefPtr<eng::Scene> keep(scene);
    lastScene = currentScene;
    currentScene = type;
    backgroundScene = SceneTitle;

    // Missions and profile are written at every change of screen, so progress made up to here
    // survives if the app is killed on the next one.
    CMOXMissionManager::sharedManager()->writeMissionDictionaryToPlist();
    store().flush();

    CMOXSoundManager* sound = CMOXSoundManager::ShredSoundManager();
    if (type == SceneGameOver) {
        sound->PlayBackgroundMusic(AudioScoreAndSlotMachine, true);
    } else if (type == SceneSlotMachine || type == SceneGameplay) {
        sound->StopBackgroundMusic();
    } else {
        // The menu screens share one track. It is started only if it isn't already playing, so the
        // music runs on from screen to screen instead of starting over.
        bool playing = eng::AudioEngine::getInstance().isBackgroundMusicPlaying();
        if (!(playing && sound->getCurrentBackGroundMusic() == AudioTitleAndMenu))
            sound->PlayBackgroundMusic(AudioTitleAndMenu, true);
    }

    // Cleared before the swap, because the run's layer may go away with its scene and the forwards
    // below test this pointer before they use it.
    gameLayer = nullptr;
    finishPendingLoad(scene, 0.6f);
    if (scene) {
        setCurrentSceneInstance(scene);
        PrefetchPicturesAhead(type);
    }
    ClearCaches();
    // The last resort when the main menu itself cannot be built. It runs at the very end, when the
    // scene types are recorded and the profile is saved.
    if (!scene && type == SceneMainMenu && homeFallback)
        homeFallback();
}

// A plainer switch than the one above: no fade, no change of music or resolution policy, and no
// prefetch. With clearStack set, scenes waiting under the running one are dropped too; otherwise
// just the running one is replaced.
void CMOXGameManager::loadScene(ESceneType type, bool clearStack)
{
    ClearCaches();
    eng::Scene* scene = GetSceneWithType(type);
    eng::RefPtr<eng::Scene> keep(scene);
    lastScene = currentScene;
    currentScene = type;
    gameLayer = nullptr;
    CMOXMissionManager::sharedManager()->writeMissionDictionaryToPlist();
    store().flush();
    if (scene) {
        auto* director = eng::Director::getInstance();
        if (!director->getRunningScene())
            director->runWithScene(scene);
        else if (clearStack)
            director->replaceSceneClearingStack(scene);
        else
            director->replaceScene(scene);
        setCurrentSceneInstance(scene);
    }
    ClearCaches();
}

// Puts a screen on top and leaves the one below alive, so unlike loadScene() it keeps gameLayer
// and the HUD. False means that nothing was pushed and the caller has to go on another way, as
// GameEndSetup() does.
bool CMOXGameManager::PushScene(ESceneType type)
{
    backgroundScene = currentScene;
    eng::Scene* scene = GetSceneWithType(type);
    eng::RefPtr<eng::Scene> keep(scene);
    lastScene = currentScene;
    currentScene = type;
    if (!scene)
        return false;
    eng::Director::getInstance()->pushScene(scene);
    setLastPushedSceneInstance(scene);
    lastPushedScene = type;
    return true;
}

void CMOXGameManager::PopTopScene()
{
    // Undoes the bookkeeping of one PushScene(): with the slot machine over a run, current and
    // last go from (slot machine, run) back to (run, slot machine). It remembers a single level.
    std::swap(currentScene, lastScene);
    eng::Director::getInstance()->popScene();
}

// --- Runs -------------------------------------------------------------------

eng::ValueMap CMOXGameManager::GetDictionaryForFilename(const char* name)
{
    // A null name gives an empty map, which FetchGameInfo() would report as a failure.
    if (!name)
        return {};
    return eng::FileUtils::getInstance().getValueMapFromFile(name);
}

// The string is static, so the returned reference stays valid for callers that keep it. The
// closing slash lets a file name be appended directly.
const std::string& CMOXGameManager::getBlockDirectoryPath()
{
    static const std::string path = "TmxFiles/";
    return path;
}

const char* CMOXGameManager::GetGameModeFileName(EGameModes mode)
{
    // Every mode other than endless gets the arcade file.
    return mode == GameModeEndless ? "GameModes/Endless/endless.plist" : "GameModes/Arcade/arcade.plist";
}

bool CMOXGameManager::FetchGameInfo()
{
    // Replaced even when the file cannot be read: after a false result gameInfo is empty and does
    // not keep the data of the mode before.
    gameInfo = GetDictionaryForFilename(GetGameModeFileName(gameMode));
    return !gameInfo.empty();
}

void CMOXGameManager::CreateHUDLayer()
{
    // The old HUD goes first, so a failed create leaves null and the forwards turn into no-ops
    // instead of reaching the HUD of an earlier run.
    hudLayer = nullptr;
    CMOXGameHudLayer* layer = CMOXGameHudLayer::create();
    if (!layer) {
        eng::log("game manager: the HUD could not be built; the run goes on without it");
        return;
    }
    // The run's layer has to be set before this call, or the new HUD gets no delegate.
    if (gameLayer)
        layer->setDelegate(gameLayer);
    hudLayer = layer;
}

// Null when there is no HUD, and also when hudLayer holds some other kind of layer. PauseGame()
// therefore tests hudLayer itself before it decides that a run has no HUD.
CMOXGameHudLayer* CMOXGameManager::hud() const
{
    return dynamic_cast<CMOXGameHudLayer*>(hudLayer.get());
}

// Lets go of the manager's reference and no more; it does not take the layer out of its parent.
void CMOXGameManager::DestroyHUDLayer()
{
    hudLayer = nullptr;
}

namespace {
// Whether the daily challenge has a prize to show.
bool dailyPrizePending()
{
    return CMOXDailyChallengeHandler::SharedHandler()->getCurrentDailyChallengePrizeType() != PrizeNone;
}
} // namespace

void CMOXGameManager::ShowDailyChallengePopup()
{
    // Over the HUD of the run, or over the run's scene while it has none.
    eng::Node* host = hudLayer.get();
    if (!host && gameLayer)
        host = gameLayer->getParent();
    if (!host)
        host = eng::Director::getInstance()->getRunningScene();
    // Without a host no popup is even created, because creating it on a cookie day already
    // collects the prize, which the player would then never see.
    CMOXDailyChallengePopup* popup = host ? CMOXDailyChallengePopup::create() : nullptr;
    if (!popup) {
        eng::log("game manager: the daily-challenge prize cannot be shown; the game goes on without it");
        // Stands in for the popup's own call, so the restart, quit or end that is waiting still
        // happens.
        DailyChallengePopupCallback();
        return;
    }
    // The high order keeps the popup above the HUD's other children.
    host->addChild(popup, 100);
}

void CMOXGameManager::RestartLevel()
{
    // An abandoned run counts for no mission.
    CMOXMissionManager::sharedManager()->resetToLastState();
    if (gameMode == GameModeArcade || !dailyPrizePending()) {
        GameRestartSetup();
        return;
    }
    // Set before the popup is asked for: if it cannot be shown, the callback runs inside that very
    // call and must already know that a restart is waiting.
    restartAfterDailyPopup = true;
    ShowDailyChallengePopup();
}

void CMOXGameManager::GameEnded()
{
    // No flag is set for a run that ended by itself; DailyChallengePopupCallback() takes that as
    // its default.
    if (gameMode == GameModeArcade || !dailyPrizePending())
        GameEndSetup();
    else
        ShowDailyChallengePopup();
}

void CMOXGameManager::GameEndSetup()
{
    // Arcade runs and runs without free spins go straight to the results. With, say, 3 spins after
    // an endless run, the slot machine is pushed over the run first.
    if (store().getIntegerForKey(ProfileKeys::GCoins, 0) < 1 || gameMode == GameModeArcade) {
        CMOXGameUtils::SetUpResoltionPolicy(1);
        DestroyHUDLayer();
        loadScene(SceneGameOver);
    } else if (!PushScene(SceneSlotMachine)) {
        // The slot machine writes the run when it closes; when it cannot be
        // built the run is written now and the spins wait in the profile.
        eng::log("game manager: no slot machine for %d free spins; the run's results are written now",
                 store().getIntegerForKey(ProfileKeys::GCoins, 0));
        // Has to come before loadScene(), which clears gameLayer; after that the run's results
        // could no longer be written from here.
        if (gameLayer)
            gameLayer->UpdateUserDefaults();
        CMOXGameUtils::SetUpResoltionPolicy(1);
        DestroyHUDLayer();
        loadScene(SceneGameOver);
    }
}

void CMOXGameManager::QuitGame()
{
    // Quitting gives up the run, so its mission progress is taken back, as on a restart. This
    // precedes the popup, which may end this call in a change of scene.
    CMOXMissionManager::sharedManager()->resetToLastState();
    if (gameMode == GameModeEndless && dailyPrizePending()) {
        if (gameLayer && hudLayer) {
            // As with the restart flag, this must be in place before the popup, or an immediate
            // callback would treat the quit as a run that ended and show the results.
            quitAfterDailyPopup = true;
            ShowDailyChallengePopup();
        }
        return;
    }
    CMOXGameUtils::SetUpResoltionPolicy(1);
    GameQuitSetup();
}

void CMOXGameManager::GameQuitSetup()
{
    CMOXSoundManager::ShredSoundManager()->StopBackgroundMusic();
    // If this stayed set, the prize popup at the end of a later run would lead to the main menu
    // instead of the results.
    quitAfterDailyPopup = false;
    DestroyHUDLayer();
    loadScene(SceneMainMenu);
}

// Reached from the popup after it has removed itself, or directly when it could not be shown. The
// two flags tell which step was waiting; with neither set, the run had ended by itself.
void CMOXGameManager::DailyChallengePopupCallback()
{
    if (restartAfterDailyPopup)
        GameRestartSetup();
    else if (quitAfterDailyPopup)
        GameQuitSetup();
    else
        GameEndSetup();
}

// --- Characters and stages ----------------------------------------------------

bool CMOXGameManager::GetIsRuskoUnlocked() const
{
    // A key missing from the profile reads as locked, here and in the getters below, so a fresh
    // profile starts with Mungo alone.
    return store().getBoolForKey(ProfileKeys::IsRuskoUnlocked, false);
}
bool CMOXGameManager::GetIsPipkinUnlocked() const
{
    return store().getBoolForKey(ProfileKeys::IsPipkinUnlocked, false);
}
bool CMOXGameManager::GetIsHankUnlocked() const
{
    return store().getBoolForKey(ProfileKeys::IsHankUnlocked, false);
}
bool CMOXGameManager::GetIsDottieUnlocked() const
{
    return store().getBoolForKey(ProfileKeys::IsDottieUnlocked, false);
}
bool CMOXGameManager::GetIsBarleyUnlocked() const
{
    return store().getBoolForKey(ProfileKeys::IsBarleyUnlocked, false);
}
bool CMOXGameManager::GetIsNimboUnlocked() const
{
    return store().getBoolForKey(ProfileKeys::IsNimboUnlocked, false);
}
bool CMOXGameManager::GetIsBobbinUnlocked() const
{
    return store().getBoolForKey(ProfileKeys::IsBobbinUnlocked, false);
}
bool CMOXGameManager::IsCharacterUnlocked(ECharacterType type) const
{
    switch (type) {
    case CharacterMungo:
        return true;
    case CharacterRusko:
        return GetIsRuskoUnlocked();
    case CharacterPipkin:
        return GetIsPipkinUnlocked();
    case CharacterHank:
        return GetIsHankUnlocked();
    case CharacterDottie:
        return GetIsDottieUnlocked();
    case CharacterBarley:
        return GetIsBarleyUnlocked();
    case CharacterNimbo:
        return GetIsNimboUnlocked();
    case CharacterBobbin:
        return GetIsBobbinUnlocked();
    // Catches numbers that are no character at all, which can arrive because
    // ReadSelectedCharacter() casts whatever the profile holds.
    default:
        return false;
    }
}

ECharacterType CMOXGameManager::ReadSelectedCharacter() const
{
    // The cast itself checks nothing. A stored number that fits no character falls into the
    // default case of IsCharacterUnlocked(), counts as locked, and ends in Mungo like a locked
    // character does.
    const auto type = static_cast<ECharacterType>(ProfileKeys::ReadCharacterSelected());
    if (IsCharacterUnlocked(type))
        return type;
    // Only a damaged profile selects a character it has not unlocked; playing
    // it would give the character away.
    eng::log("game manager: character %d is selected but not unlocked; Mungo is played", static_cast<int>(type));
    // The profile is not corrected here: the stored choice stays, and the next read falls back in
    // the same way.
    return CharacterMungo;
}

// Missions count character unlocks.
void CMOXGameManager::SetRuskoUnlocked()
{
    // The flag is written before the missions are told, here and in the setters below, so that a
    // count of unlocked characters made during the update includes the new one.
    store().setBoolForKey(ProfileKeys::IsRuskoUnlocked, true);
    CMOXMissionManager::sharedManager()->updateUnlockAllCharsData(0);
}
void CMOXGameManager::SetPipkinUnlocked()
{
    store().setBoolForKey(ProfileKeys::IsPipkinUnlocked, true);
    CMOXMissionManager::sharedManager()->updateUnlockAllCharsData(0);
}
void CMOXGameManager::SetHankUnlocked()
{
    store().setBoolForKey(ProfileKeys::IsHankUnlocked, true);
    CMOXMissionManager::sharedManager()->updateUnlockAllCharsData(0);
}
void CMOXGameManager::SetDottieUnlocked()
{
    store().setBoolForKey(ProfileKeys::IsDottieUnlocked, true);
    CMOXMissionManager::sharedManager()->updateUnlockAllCharsData(0);
}
void CMOXGameManager::SetBarleyUnlocked()
{
    store().setBoolForKey(ProfileKeys::IsBarleyUnlocked, true);
    CMOXMissionManager::sharedManager()->updateUnlockAllCharsData(0);
    // Barley's unlock goes to a second mission record besides the one shared by the unlocks.
    CMOXMissionManager::sharedManager()->updateBarleyData(0);
}
void CMOXGameManager::SetNimboUnlocked()
{
    store().setBoolForKey(ProfileKeys::IsNimboUnlocked, true);
    CMOXMissionManager::sharedManager()->updateUnlockAllCharsData(0);
}
void CMOXGameManager::SetBobbinUnlocked()
{
    store().setBoolForKey(ProfileKeys::IsBobbinUnlocked, true);
    CMOXMissionManager::sharedManager()->updateUnlockAllCharsData(0);
}

bool CMOXGameManager::GetIsPirateCompleted() const
{
    // The completion keys are spelled out in both getter and setter. The two must match to the
    // letter, since a key that was never written simply reads as false.
    return store().getBoolForKey("PirateCompleted", false);
}
bool CMOXGameManager::GetIsStoneAgeCompleted() const
{
    return store().getBoolForKey("StoneAgeCompleted", false);
}
bool CMOXGameManager::GetIsEgyptianCompleted() const
{
    return store().getBoolForKey("EgyptianCompleted", false);
}
bool CMOXGameManager::GetIsFoodFactoryCompleted() const
{
    return store().getBoolForKey("FoodFactoryCompleted", false);
}
bool CMOXGameManager::GetIsFuturisticCompleted() const
{
    return store().getBoolForKey("FuturisticCompleted", false);
}
void CMOXGameManager::SetPirateCompleted()
{
    store().setBoolForKey("PirateCompleted", true);
}
void CMOXGameManager::SetStoneAgeCompleted()
{
    store().setBoolForKey("StoneAgeCompleted", true);
}
void CMOXGameManager::SetEgyptianCompleted()
{
    store().setBoolForKey("EgyptianCompleted", true);
}
void CMOXGameManager::SetFoodFactoryCompleted()
{
    store().setBoolForKey("FoodFactoryCompleted", true);
}
void CMOXGameManager::SetFuturisticCompleted()
{
    store().setBoolForKey("FuturisticCompleted", true);
}

void CMOXGameManager::StageCompleted()
{
    // Arcade stages alone mark a theme as completed. Two themes also bring a character: the pirate
    // theme unlocks Dottie and the desert theme unlocks Hank. The flags are written before the
    // mission update that follows the switch.
    if (gameMode == GameModeArcade) {
        switch (arcadeTheme) {
        case ThemePirate:
            SetPirateCompleted();
            SetDottieUnlocked();
            break;
        case ThemeStoneAge:
            SetStoneAgeCompleted();
            break;
        case ThemeEgyptianDesert:
            SetHankUnlocked();
            SetEgyptianCompleted();
            break;
        case ThemeFoodFactory:
            SetFoodFactoryCompleted();
            break;
        case ThemeFuturisticCity:
            SetFuturisticCompleted();
            break;
        }
        CMOXMissionManager::sharedManager()->updateCompleteThemeData(0);
    }
    // Tested after the flags above are set, so whichever theme is finished fifth unlocks Bobbin in
    // the same call. The order in which the themes are played makes no difference.
    if (GetIsPirateCompleted() && GetIsStoneAgeCompleted() && GetIsFoodFactoryCompleted() &&
        GetIsFuturisticCompleted() && GetIsEgyptianCompleted())
        SetBobbinUnlocked();
}

void CMOXGameManager::CheckDailyChallengeMission()
{
    // The streak comes from the daily challenge's own record of wins.
    int wins = store().getIntegerForKey(ProfileKeys::ContinuousDailyChallengeWins, 0);
    // Progress can rise but not fall. With 3 stored, a streak of 4 raises it to 4, while a broken
    // streak of 1 leaves 3. From 5 on the value is frozen; a stored 4 and a streak of 7 store 7,
    // so it may end above 5.
    int five = store().getIntegerForKey(ProfileKeys::FiveDailyChallenge, 0);
    if (five <= 4 && five < wins)
        store().setIntegerForKey(ProfileKeys::FiveDailyChallenge, wins);
    // The same rule with a limit of 20: a stored 19 can still rise, a stored 20 no longer changes.
    int twenty = store().getIntegerForKey(ProfileKeys::TwentyDailyChallenge, 0);
    if (twenty < 20 && twenty < wins)
        store().setIntegerForKey(ProfileKeys::TwentyDailyChallenge, wins);
}

// --- Forwarding ---------------------------------------------------------------
// The HUD forwards land here once it exists; without a HUD each is a no-op,
// but for the pause of a run whose app leaves the screen.

void CMOXGameManager::PauseGame()
{
    // Leaving the app must not leave the run going: the HUD pauses it with
    // its pause screen; a run without a HUD pauses itself and waits for the
    // player to resume it.
    if (CMOXGameHudLayer* h = hud(); gameLayer && h)
        h->PauseGamePlay();
    else if (gameLayer && !hudLayer)
        gameLayer->PauseGame();
}
void CMOXGameManager::PauseGameWithNoPauseScene()
{
    if (CMOXGameHudLayer* h = hud(); gameLayer && h)
        h->PauseGameWithNoPauseScene();
}
void CMOXGameManager::ResumeGame()
{
    if (CMOXGameHudLayer* h = hud(); gameLayer && h)
        h->ResumeGamePlay();
}
void CMOXGameManager::ResumeGameWithoutContdown()
{
    if (CMOXGameHudLayer* h = hud(); gameLayer && h)
        h->ResumeGamePlayWithoutCountdown();
}
bool CMOXGameManager::IsGamePaused() const
{
    // Asks the run itself and not the HUD, so the answer also holds for a run that was paused
    // without one. With no run it is false.
    return gameLayer && gameLayer->IsGamePaused();
}
void CMOXGameManager::ShowControllsInstruction()
{
    if (CMOXGameHudLayer* h = hud(); h)
        h->ShowInstruction();
}

void CMOXGameManager::ShowGameplayInstruction()
{
    CMOXGameHudLayer* h = hud();
    if (!h)
        return;
    // As with the mode files, every mode but arcade counts as endless.
    if (gameMode == GameModeArcade)
        h->ShowArcadeInstruction();
    else
        h->ShowEndlessInstruction();
}
void CMOXGameManager::ChangeControlSettings()
{
    // The run and the HUD are told separately, because either one can exist without the other.
    if (gameLayer)
        gameLayer->ChangeGameLayerControls();
    if (CMOXGameHudLayer* h = hud(); h)
        h->ChangeHudLayerControlls();
}
void CMOXGameManager::UpdateDistanceValue(int metres)
{
    if (CMOXGameHudLayer* h = hud(); h)
        h->SetDistance(metres);
    // Outside the HUD check on purpose: the scores need the distance even when no HUD is there to
    // show it.
    CMOXScores::getSharedScores()->setDistance(metres);
}
void CMOXGameManager::UpdateCoinsValue(int coins)
{
    if (CMOXGameHudLayer* h = hud(); h)
        h->SetCoins(coins);
}
void CMOXGameManager::UpdateLasagnasValue(int lasagnas)
{
    if (CMOXGameHudLayer* h = hud(); h)
        h->SetLasangas(lasagnas);
}
void CMOXGameManager::UpdateHUDLayer(int coins, int metres, int lasagnas)
{
    UpdateCoinsValue(coins);
    UpdateDistanceValue(metres);
    // Arcade runs ignore the lasagna count; the HUD is not told about it.
    if (gameMode == GameModeEndless)
        UpdateLasagnasValue(lasagnas);
}
void CMOXGameManager::GameWillEnd()
{
    // The results come a moment later.
    PrefetchPicturesAhead(SceneGameplay);
    // Keeps the player from pausing or steering between the end of the run and the results.
    // GameWillContinue() turns the controls back on if the run goes on after all.
    if (CMOXGameHudLayer* h = hud(); h)
        h->DisableButtonsAndControlls();
}
void CMOXGameManager::GameWillContinue()
{
    if (CMOXGameHudLayer* h = hud(); h)
        h->EnableButtonsAndControlls();
}

// --- Tutorial overlay ---------------------------------------------------------

void CMOXGameManager::PrepareTutorialLayer()
{
    // The daily challenge's second and third hints count too: a player who
    // opens that screen after every other hint is done still gets them.
    bool anyDue = canShowTutorial;
    // A single hint still due is enough to keep the overlay. Once one is found, the short-circuit
    // skips the remaining profile reads.
    for (const char* flag :
         {ProfileKeys::CanShowShopTutorail, ProfileKeys::CanShowInventoryTutorial,
          ProfileKeys::CanShowDailyChallengeTutorial, ProfileKeys::CanShowDailyChallengeTutorial2,
          ProfileKeys::CanShowDailyChallengeTutorial3, ProfileKeys::KeyCanShowArcadeTutorialMainMenu,
          ProfileKeys::KeyCanShowArcadeTutorialGameplay, ProfileKeys::KeyCanShowEndlessTutorialMainMenu,
          ProfileKeys::KeyCanShowEndlessTutorialGameplay})
        anyDue = anyDue || store().getBoolForKey(flag, ProfileKeys::TutorialFlagDefault);
    // With no hint left the overlay is let go, so callers get null from then on.
    if (!anyDue) {
        tutorialLayer = nullptr;
        return;
    }
    // Made once and shared by the screens. After a failed create the pointer stays null, so the
    // next request tries again.
    if (!tutorialLayer) {
        tutorialLayer = CMOXTutorialLayer::create(this, callfunc_selector(CMOXGameManager::TutorialContinuePressed));
        if (!tutorialLayer)
            eng::log("game manager: the tutorial overlay cannot be made");
    }
}

// The overlay is prepared before the flag is read, because preparing may create or drop it. Null
// means that the hint is done or that there is no overlay, so callers must check. A flag missing
// from the profile counts as due.
CMOXTutorialLayer* CMOXGameManager::tutorialIf(const char* flag)
{
    PrepareTutorialLayer();
    return store().getBoolForKey(flag, true) ? tutorialLayer.get() : nullptr;
}

CMOXTutorialLayer* CMOXGameManager::getTutorialLayer()
{
    PrepareTutorialLayer();
    // During a run the overlay is handed out if the endless gameplay hint is due in endless mode,
    // or else if canShowTutorial is set. On other screens it is given whenever
    // PrepareTutorialLayer() kept one.
    if (currentScene == SceneGameplay) {
        if (gameMode == GameModeEndless && store().getBoolForKey(ProfileKeys::KeyCanShowEndlessTutorialGameplay, true))
            return tutorialLayer.get();
        return canShowTutorial ? tutorialLayer.get() : nullptr;
    }
    return tutorialLayer.get();
}

CMOXTutorialLayer* CMOXGameManager::getTutorialLayerForFirstShopScene()
{
    return tutorialIf(ProfileKeys::KeyCanShowFirstShopTutorial);
}
CMOXTutorialLayer* CMOXGameManager::getTutorialLayerForEndlessGameplayScene()
{
    return tutorialIf(ProfileKeys::KeyCanShowEndlessTutorialGameplay);
}
CMOXTutorialLayer* CMOXGameManager::getTutorialLayerForEndlessMenuScene()
{
    return tutorialIf(ProfileKeys::KeyCanShowEndlessTutorialMainMenu);
}
CMOXTutorialLayer* CMOXGameManager::getTutorialLayerForArcadeGameplayScene()
{
    return tutorialIf(ProfileKeys::KeyCanShowArcadeTutorialGameplay);
}
CMOXTutorialLayer* CMOXGameManager::getTutorialLayerForArcadeCheckPointScene()
{
    // The checkpoint, stage and arcade menu screens share this one flag, so clearing it ends the
    // hints on all three together.
    return tutorialIf(ProfileKeys::KeyCanShowArcadeTutorialMainMenu);
}
CMOXTutorialLayer* CMOXGameManager::getTutorialLayerForArcadeStageScene()
{
    return tutorialIf(ProfileKeys::KeyCanShowArcadeTutorialMainMenu);
}
CMOXTutorialLayer* CMOXGameManager::getTutorialLayerForArcadeMenuScene()
{
    return tutorialIf(ProfileKeys::KeyCanShowArcadeTutorialMainMenu);
}
CMOXTutorialLayer* CMOXGameManager::getTutorialLayerFordailyChallengeScene()
{
    // Depends on the third daily-challenge flag alone: while that is set the first two make no
    // difference here, though they do help to keep the overlay alive in PrepareTutorialLayer().
    return tutorialIf(ProfileKeys::CanShowDailyChallengeTutorial3);
}
CMOXTutorialLayer* CMOXGameManager::getTutorialLayerForProfileScene()
{
    return tutorialIf(ProfileKeys::CanShowInventoryTutorial);
}
CMOXTutorialLayer* CMOXGameManager::getTutorialLayerForShopScene()
{
    return tutorialIf(ProfileKeys::CanShowShopTutorail);
}
