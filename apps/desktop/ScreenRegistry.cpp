#include "apps/desktop/ScreenRegistry.h"

#include "engine/base/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/io/UserDefault.h"
#include "engine/scene/Sprite.h"
#include "game/app/CMOXGameUtils.h"
#include "game/app/CMOXTextProvider.h"
#include "game/app/CMOXVantorBridge.h"
#include "game/character/CMOXCharacter.h"
#include "game/items/CMOXItemSpawningHandler.h"
#include "game/level/CMOXBlockLayer.h"
#include "game/progression/CMOXDailyChallengeHandler.h"
#include "game/progression/CMOXGameManager.h"
#include "game/progression/CMOXMissionManager.h"
#include "game/progression/CMOXProfileKeys.h"
#include "game/run/CMOXGameLayer.h"
#include "game/run/CMOXScores.h"
#include "game/screens/CMOXCharacterInventory.h"
#include "game/screens/CMOXCharacterSelectLayer.h"
#include "game/screens/CMOXGameHudLayer.h"
#include "game/screens/CMOXGameMenuTitleScene.h"
#include "game/ui/CMOXTabView.h"
#include "game/ui/CMOXTutorialLayer.h"

#include <ctime>

namespace desktop {

namespace {

eng::UserDefault& store()
{
    return eng::UserDefault::getInstance();
}

bool arcade(const Options& o)
{
    return o.start && o.start->mode == StartRequest::Mode::Arcade;
}

void setCharacter(const Options& o)
{
    if (o.character >= 0)
        CMOXGameManager::sharedGameManager()->setCharacterType(static_cast<ECharacterType>(o.character));
}

// An Endless run that has just ended with revival gifts in hand: one atomic
// blast, two extra lives, no small blast.
bool openRevival(const Options& o)
{
    store().setIntegerForKey(ProfileKeys::DailyChallengeAtomicBlast, 1);
    store().setIntegerForKey(ProfileKeys::DailyChallengeRevival, 2);
    store().setIntegerForKey(ProfileKeys::DailyChallengeSmallBlast, 0);
    CMOXGameManager* m = CMOXGameManager::sharedGameManager();
    m->setGameMode(GameModeEndless);
    setCharacter(o);
    m->loadGame();
    CMOXGameLayer* run = m->getGameLayer();
    if (!run)
        return false;
    run->EndgameSetup();
    return run->getRevivalPopup() != nullptr;
}

// The results of a run that took second place in its mode's table: an
// Endless run of 1 234 m with 5 lasagnas (12 440 points), or with --start
// arcade an Arcade run of 1 234 m with 86 cookies in the stage asked for.
bool openGameOver(const Options& o)
{
    using namespace ProfileKeys;
    CMOXGameManager* m = CMOXGameManager::sharedGameManager();
    const bool isArcade = arcade(o);
    m->setGameMode(isArcade ? GameModeArcade : GameModeEndless);
    if (isArcade)
        m->setArcadeTheme(static_cast<EArcadeThemes>(o.start->stage - 1));
    setCharacter(o);
    const int score = isArcade ? 1234 : 12440;
    store().setIntegerForKey(CurrentDistance, 1234);
    store().setIntegerForKey(CurrentBobbinCoins, isArcade ? 86 : 0);
    store().setIntegerForKey(CurrentLasagnas, isArcade ? 0 : 5);
    store().setIntegerForKey(TotalBobbinCoins, 1520);
    store().setIntegerForKey(Lasagnas, 37);
    store().setIntegerForKey(KeyOfCurrentScore, score);
    store().setIntegerForKey(KeyOfHighestScore, isArcade ? 0 : 15230);
    const char* const* scores = isArcade ? HighScoreArcadeKeys : HighScoreEndlessKeys;
    const char* const* who = isArcade ? HighScoreArcadeCharacterKeys : HighScoreEndlessCharacterKeys;
    const int table[3] = {isArcade ? 2100 : 15230, score, isArcade ? 640 : 9800};
    const int characters[3] = {CharacterRusko, static_cast<int>(m->getCharacterType()), CharacterHank};
    for (int i = 0; i < 3; ++i) {
        store().setIntegerForKey(scores[i], table[i]);
        store().setIntegerForKey(who[i], characters[i]);
    }
    CMOXScores* s = CMOXScores::getSharedScores();
    s->reset();
    s->setCurrentDistance(1234);
    s->setDistance(1234);
    s->setNumberOfCoins(isArcade ? 86 : 0);
    s->setLasagnas(isArcade ? 0 : 5);
    s->setCurrentHighScore(2);
    m->loadScene(SceneGameOver);
    return m->getCurrentScene() == SceneGameOver && m->getCurrentSceneInstance() != nullptr;
}

// The first hint of a new player's first run: the veil over an Arcade run
// (or Endless with --start endless) with its spotlight and arrow on the
// cookie nearest the middle of the screen, the text and GOT IT.
bool openTutorial(const Options& o)
{
    CMOXGameManager* m = CMOXGameManager::sharedGameManager();
    const bool endless = o.start && o.start->mode == StartRequest::Mode::Endless;
    m->setGameMode(endless ? GameModeEndless : GameModeArcade);
    if (o.start && o.start->mode == StartRequest::Mode::Arcade)
        m->setArcadeTheme(static_cast<EArcadeThemes>(o.start->stage - 1));
    setCharacter(o);
    m->loadGame();
    CMOXGameLayer* run = m->getGameLayer();
    CMOXTutorialLayer* overlay = m->getTutorialLayer();
    if (!run || !overlay)
        return false;
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    const eng::Vec2 aim(win.width / 2, 0.45f * win.height);
    eng::Sprite* target = nullptr;
    eng::Vec2 at = aim;
    for (CMOXPhysicsElement* item : run->getBlockLayer()->getItemSpawner()->getRegularItems()) {
        eng::Sprite* sprite = item->getElementSprite();
        if (!sprite || !sprite->getParent())
            continue;
        const eng::Vec2 p = sprite->getParent()->convertToWorldSpace(sprite->getPosition());
        if (p.y < 0.2f * win.height || p.y > 0.9f * win.height)
            continue;
        if (!target || p.distance(aim) < at.distance(aim))
            target = sprite, at = p;
    }
    if (!target && run->getCharacter() && (target = run->getCharacter()->getElementSprite()))
        at = target->getParent()->convertToWorldSpace(target->getPosition());
    return target && overlay->ShowInstructionForCookiesAndLasagnas(at, target);
}

// The run the program was given (--start), or an Arcade run of the first
// stage from its first checkpoint.
CMOXGameLayer* startRun(const Options& o)
{
    const StartRequest start = o.start ? *o.start : StartRequest{};
    CMOXGameManager* m = CMOXGameManager::sharedGameManager();
    m->setGameMode(start.mode == StartRequest::Mode::Endless ? GameModeEndless : GameModeArcade);
    m->setArcadeTheme(static_cast<EArcadeThemes>(start.stage - 1));
    m->setCheckPointType(start.checkpoint);
    setCharacter(o);
    m->loadGame();
    return m->getGameLayer();
}

CMOXGameHudLayer* runHud()
{
    return dynamic_cast<CMOXGameHudLayer*>(CMOXGameManager::sharedGameManager()->getHudLayer());
}

// A run with its HUD and a booster's bar, so that every part of the HUD is on show.
bool openHud(const Options& o)
{
    CMOXGameHudLayer* hud = startRun(o) ? runHud() : nullptr;
    if (!hud)
        return false;
    hud->ShowTimerWithDuration(30);
    return true;
}

// A run paused under the pause screen.
bool openPause(const Options& o)
{
    CMOXGameHudLayer* hud = startRun(o) ? runHud() : nullptr;
    if (!hud)
        return false;
    hud->PlayPauseGame();
    return hud->getPauseScreen() != nullptr;
}

// The settings screen as the main menu opens it: closing it goes home.
bool openSettings(const Options&)
{
    CMOXGameManager* m = CMOXGameManager::sharedGameManager();
    eng::Scene* before = m->getCurrentSceneInstance();
    m->loadScene(SceneSettings);
    return m->getCurrentSceneInstance() && m->getCurrentSceneInstance() != before;
}

// A player some way in: 6200 cookies and 350 lasagnas, Pipkin bought and
// chosen, the Pirate stage done (Dottie open), four gadgets owned and slot 2
// bought, with Sneakers 1 in slot 1 and the jetpack in slot 2.
void sampleProfile()
{
    using namespace ProfileKeys;
    store().setIntegerForKey(TotalBobbinCoins, 6200);
    store().setIntegerForKey(Lasagnas, 350);
    store().setBoolForKey(IsPipkinUnlocked, true);
    store().setBoolForKey(IsDottieUnlocked, true);
    store().setBoolForKey(StageCompletedKeys[0], true);
    store().setIntegerForKey(KeyOfCharacterSelected, CharacterPipkin);
    store().setIntegerForKey(GadgetLevelKeys[GadgetLottoTicket], 3);
    store().setIntegerForKey(GadgetLevelKeys[GadgetSneakers1], 2);
    store().setIntegerForKey(GadgetLevelKeys[GadgetHamsterBall], 1);
    store().setIntegerForKey(GadgetLevelKeys[GadgetJetpack], 1);
    store().setBoolForKey(KeyOfUnlockedGadget2, true);
    store().setIntegerForKey(Gadget1, GadgetSneakers1);
    store().setIntegerForKey(Gadget2, GadgetJetpack);
    store().setIntegerForKey(Gadget3, GadgetNone);
}

// The character and inventory tabs under their two tab buttons, on the
// sky colour of the screens between runs; `tab` 0 is the character tab.
bool openProfileTabs(const Options& o, int tab)
{
    sampleProfile();
    setCharacter(o);
    CMOXCharacterSelectLayer* select = CMOXCharacterSelectLayer::create();
    CMOXCharacterInventory* inventory = CMOXCharacterInventory::create();
    if (!select || !inventory)
        return false;
    inventory->setVisible(false);
    CMOXButton* tabs[2] = {CMOXButton::create(CMOXTabView::kNormalTabPicture, "", "", nullptr, nullptr),
                           CMOXButton::create(CMOXTabView::kNormalTabPicture, "", "", nullptr, nullptr)};
    if (!tabs[0] || !tabs[1])
        return false;
    tabs[0]->setText(CMOXTextProvider::getLocalizedString(17));
    tabs[1]->setText(CMOXTextProvider::getLocalizedString(18));
    CMOXTabView* view = CMOXTabView::create({tabs[0], tabs[1]}, {select, inventory});
    eng::Scene* scene = eng::Scene::create();
    if (!view || !scene)
        return false;
    eng::Director* d = eng::Director::getInstance();
    const eng::Size win = d->getWinSize();
    // Inside the part of the window the frame shows (a tall phone crops its sides).
    const eng::Rect shown = CMOXGameUtils::getShownRect();
    const float ox = shown.getMinX(), vw = shown.size.width;
    tabs[0]->setPosition({ox + 0.3f * vw, 0.9f * win.height});
    tabs[1]->setPosition({ox + 0.7f * vw, 0.9f * win.height});
    scene->addChild(eng::LayerColor::create(eng::Color4B(104, 191, 246, 255), win.width, win.height), -5);
    scene->addChild(view, 10);
    view->setEnabledTab(tab);
    if (d->getRunningScene())
        d->replaceScene(scene);
    else
        d->runWithScene(scene);
    return true;
}

bool openMenuScreen(ESceneType type);

// The profile screen as the main menu's button opens it, on the same player.
bool openProfile(const Options& o)
{
    sampleProfile();
    setCharacter(o);
    return openMenuScreen(SceneProfile);
}

bool openInventory(const Options& o)
{
    return openProfileTabs(o, 1);
}

// An Endless run that has just ended with three free-spin coins: the slot
// machine over it, waiting for the first pull (a new profile's first spin wins).
bool openSlotMachine(const Options& o)
{
    CMOXGameManager* m = CMOXGameManager::sharedGameManager();
    m->setGameMode(GameModeEndless);
    setCharacter(o);
    m->loadGame();
    CMOXGameLayer* run = m->getGameLayer();
    if (!run)
        return false;
    CMOXScores::getSharedScores()->setNumberOfGCoins(3);
    run->EndgameSetup();
    run->EndGame();
    return m->getCurrentScene() == SceneSlotMachine;
}

// A menu screen as its button opens it; the scratch profile of --screen is a
// new player's, so the first-visit hints lock the screen as they would.
bool openMenuScreen(ESceneType type)
{
    CMOXGameManager* m = CMOXGameManager::sharedGameManager();
    if (type == SceneStageSelect || type == SceneCheckPointSelect)
        m->setGameMode(GameModeArcade);
    const eng::Scene* before = m->getCurrentSceneInstance();
    m->loadScene(type);
    return m->getCurrentScene() == type && m->getCurrentSceneInstance() != before;
}

bool openTitle(const Options&)
{
    // The launch shows it already.
    return CMOXGameManager::sharedGameManager()->getCurrentScene() == SceneTitle;
}

// The title screen after More Games found no network: the platform's answer
// that a phone without a connection gives, with its "Network" popup.
bool openNetwork(const Options&)
{
    CMOXGameManager* m = CMOXGameManager::sharedGameManager();
    eng::Scene* scene = m->getCurrentSceneInstance();
    CMOXGameMenuTitleScene* title = nullptr;
    if (scene)
        for (const auto& child : scene->getChildren())
            if ((title = dynamic_cast<CMOXGameMenuTitleScene*>(child.get())))
                break;
    if (m->getCurrentScene() != SceneTitle || !title)
        return false;
    title->MoreGamesCallback(nullptr);
    CMOXVantorBridge::postNoNetworkCallback("GameTitleMenu");
    return true;
}

bool openMenu(const Options&)
{
    return openMenuScreen(SceneMainMenu);
}

bool openStages(const Options&)
{
    return openMenuScreen(SceneStageSelect);
}

// With --start arcade:STAGE, that stage's checkpoints; the Pirate's otherwise.
bool openCheckpoints(const Options& o)
{
    CMOXGameManager::sharedGameManager()->setArcadeTheme(arcade(o) ? static_cast<EArcadeThemes>(o.start->stage - 1)
                                                                   : ThemePirate);
    return openMenuScreen(SceneCheckPointSelect);
}

// A player some way into the missions: the first cookie mission done and 25
// of the next 200 cookies collected, half of the first 10 lasagnas.
bool openMissions(const Options&)
{
    CMOXMissionManager* missions = CMOXMissionManager::sharedManager();
    missions->setLastAchievedCoinLevel(0);
    missions->setCurrentCoinCheckValue(200);
    missions->setTotalCollectedCoins(25);
    missions->setTotalCollectedLasagnas(5);
    // Kept as the scene change after a run keeps it.
    missions->writeMissionDictionaryToPlist();
    CMOXGameManager* m = CMOXGameManager::sharedGameManager();
    m->loadScene(SceneMissions);
    return m->getCurrentScene() == SceneMissions && m->getCurrentSceneInstance() != nullptr;
}

// The third day of the challenge with the two days before it won: today's
// column is the third, still to be won.
bool openDaily(const Options&)
{
    std::tm first = eng::Clock::localNow();
    first.tm_mday -= 2;
    first.tm_isdst = -1;
    std::mktime(&first);
    store().setStringForKey(ProfileKeys::DailyChallengeFirstDate, DailyChallengeDateString(first));
    store().setIntegerForKey(ProfileKeys::PreviousDailyChallengeWinDay, 2);
    store().setIntegerForKey(ProfileKeys::ContinuousDailyChallengeWins, 2);
    CMOXDailyChallengeHandler::SharedHandler()->UpdateDailyChallengePreferences();
    CMOXGameManager* m = CMOXGameManager::sharedGameManager();
    m->loadScene(SceneDailyChallenge);
    return m->getCurrentScene() == SceneDailyChallenge && m->getCurrentSceneInstance() != nullptr;
}

// The shop on its gadget tab with 2 400 cookies to spend: the lotto ticket
// bought, Sneakers 1 at level 1 and the Superman booster at level 2.
bool openShop(const Options&)
{
    using namespace ProfileKeys;
    store().setIntegerForKey(TotalBobbinCoins, 2400);
    store().setIntegerForKey(GadgetLevelKeys[GadgetLottoTicket], 3);
    store().setIntegerForKey(GadgetLevelKeys[GadgetSneakers1], 1);
    store().setIntegerForKey(BoosterLevelKeys[ItemSuperman - 1], 2);
    CMOXGameManager* m = CMOXGameManager::sharedGameManager();
    m->loadScene(SceneShop);
    return m->getCurrentScene() == SceneShop && m->getCurrentSceneInstance() != nullptr;
}

} // namespace

const std::vector<ScreenEntry>& screenRegistry()
{
    static const std::vector<ScreenEntry> screens = {
        {"title", "the title screen", openTitle},
        {"network", "the title screen whose More Games found no network", openNetwork},
        {"menu", "the main menu", openMenu},
        {"stages", "the stage screen of Arcade mode", openStages},
        {"checkpoints", "the checkpoint screen of a stage (--start arcade:STAGE chooses it)", openCheckpoints},
        {"hud", "a run with its HUD and a booster's bar", openHud},
        {"pause", "a run paused under the pause screen", openPause},
        {"settings", "the settings screen, as the main menu opens it", openSettings},
        {"revival", "the revival popup over an Endless run that has just ended", openRevival},
        {"gameover", "the game-over screen of a run that took second place", openGameOver},
        {"profile", "the profile screen on its Selection tab: Pipkin chosen and Dottie open", openProfile},
        {"inventory", "the inventory tab with two of three gadget slots filled", openInventory},
        {"slotmachine", "the slot machine after an Endless run with three free spins", openSlotMachine},
        {"missions", "the mission list of a player some way into the first missions", openMissions},
        {"daily", "the daily challenge on the third day of a streak", openDaily},
        {"shop", "the gadget shop with 2400 cookies, a gadget bought and one upgraded", openShop},
        {"tutorial", "the first hint of a new player's first run, pointing at a cookie", openTutorial},
    };
    return screens;
}

const ScreenEntry* findScreen(const std::string& name)
{
    for (const ScreenEntry& e : screenRegistry())
        if (name == e.name)
            return &e;
    return nullptr;
}

std::string screenNames()
{
    std::string out;
    for (const ScreenEntry& e : screenRegistry())
        out += (out.empty() ? "" : ", ") + std::string(e.name);
    return out;
}

} // namespace desktop
