#include "apps/desktop/ScreenRegistry.h"

#include "engine/io/UserDefault.h"
#include "game/progression/CMOXGameManager.h"
#include "game/progression/CMOXProfileKeys.h"
#include "game/run/CMOXGameLayer.h"
#include "game/run/CMOXScores.h"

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
        {"revival", "the revival popup over an Endless run that has just ended", openRevival},
        {"gameover", "the game-over screen of a run that took second place", openGameOver},
        {"slotmachine", "the slot machine after an Endless run with three free spins", openSlotMachine},
        {"shop", "the gadget shop with 2400 cookies, a gadget bought and one upgraded", openShop},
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
