#include "apps/desktop/ScreenRegistry.h"

#include "engine/core/Director.h"
#include "engine/io/UserDefault.h"
#include "engine/scene/Sprite.h"
#include "game/character/CMOXCharacter.h"
#include "game/items/CMOXItemSpawningHandler.h"
#include "game/level/CMOXBlockLayer.h"
#include "game/progression/CMOXGameManager.h"
#include "game/progression/CMOXProfileKeys.h"
#include "game/run/CMOXGameLayer.h"
#include "game/run/CMOXScores.h"
#include "game/ui/CMOXTutorialLayer.h"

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

} // namespace

const std::vector<ScreenEntry>& screenRegistry()
{
    static const std::vector<ScreenEntry> screens = {
        {"revival", "the revival popup over an Endless run that has just ended", openRevival},
        {"gameover", "the game-over screen of a run that took second place", openGameOver},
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
