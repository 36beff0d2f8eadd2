#include "apps/desktop/ScreenRegistry.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/io/UserDefault.h"
#include "game/app/CMOXTextProvider.h"
#include "game/progression/CMOXGameManager.h"
#include "game/progression/CMOXProfileKeys.h"
#include "game/run/CMOXGameLayer.h"
#include "game/run/CMOXScores.h"
#include "game/screens/CMOXCharacterInventory.h"
#include "game/screens/CMOXCharacterSelectLayer.h"
#include "game/ui/CMOXTabView.h"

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
    const float ox = d->getVisibleOrigin().x, vw = d->getVisibleSize().width;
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

bool openProfile(const Options& o)
{
    return openProfileTabs(o, 0);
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

} // namespace

const std::vector<ScreenEntry>& screenRegistry()
{
    static const std::vector<ScreenEntry> screens = {
        {"revival", "the revival popup over an Endless run that has just ended", openRevival},
        {"gameover", "the game-over screen of a run that took second place", openGameOver},
        {"profile", "the character tab of a player with Pipkin chosen and Dottie open", openProfile},
        {"inventory", "the inventory tab with two of three gadget slots filled", openInventory},
        {"slotmachine", "the slot machine after an Endless run with three free spins", openSlotMachine},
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
