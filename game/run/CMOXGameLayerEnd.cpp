// The fire and every way a run ends: the burner and its check, the red tint
// that warns of it, the black hole, the common end sequence and the writing
// of the run into the profile store.
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/io/UserDefault.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/app/CMOXGameUtils.h"
#include "game/app/CMOXSoundManager.h"
#include "game/character/CMOXCharacter.h"
#include "game/level/CMOXBlockLayer.h"
#include "game/level/CMOXScreenBurner.h"
#include "game/progression/CMOXGameManager.h"
#include "game/progression/CMOXMissionManager.h"
#include "game/progression/CMOXProfileKeys.h"
#include "game/run/CMOXGameLayer.h"
#include "game/run/CMOXScores.h"
#include "game/screens/CMOXRevivalPopup.h"

#include <algorithm>
#include <climits>

namespace {

eng::UserDefault& store()
{
    return eng::UserDefault::getInstance();
}

// A sum kept in the profile: a damaged store holding a value near the limit
// must not wrap around to a negative total.
int saturatingAdd(int a, int b)
{
    long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

void addToKey(const char* key, int amount)
{
    store().setIntegerForKey(key, saturatingAdd(store().getIntegerForKey(key, 0), amount));
}

void keepLarger(const char* key, int value)
{
    if (store().getIntegerForKey(key, 0) < value)
        store().setIntegerForKey(key, value);
}

const char* endName(CMOXGameLayer::RunEnd end)
{
    switch (end) {
    case CMOXGameLayer::RunEndBurned:
        return "burned";
    case CMOXGameLayer::RunEndBlackHole:
        return "swallowed by a black hole";
    case CMOXGameLayer::RunEndLevelEnd:
        return "at the end of the level";
    default:
        return "ended";
    }
}

constexpr float kBurnDistance = 60;  // points below the fire at which it burns
constexpr float kTintDistance = 450; // points below the fire at which the tint starts
constexpr float kTintOpacity = 80;
constexpr float kEndDelay = 2;         // seconds from the death to the results
constexpr float kBlackHoleSeconds = 2; // the character spirals into the hole
constexpr int kBlackHoleActionTag = 7301;
constexpr int kUnlockDistance = 9999; // a run reaching it opens the next stage

} // namespace

// --- The fire ------------------------------------------------------------------

CMOXScreenBurner* CMOXGameLayer::getScreenBurner() const
{
    return screenBurner.get();
}

void CMOXGameLayer::CreateScreenBurner()
{
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    CMOXScreenBurner* burner = CMOXScreenBurner::create(eng::Color4B(0, 0, 0, 125), visible.width, visible.height,
                                                        eng::Vec2(0, visible.height - 50));
    if (!burner) {
        eng::log("run: the fire could not be built; nothing chases the character");
        return;
    }
    burner->setDelegate(this);
    if (blockLayer)
        blockLayer->addChild(burner, 30);
    screenBurner = burner;
    burner->DisableScreenBurnerForSeconds(5);
}

void CMOXGameLayer::ScreenBurnerDidChangeSpeedLevel(int level)
{
    if (blockLayer)
        blockLayer->SetSpeedLevel(level);
}

void CMOXGameLayer::CheckCharacterAndScreenBurnerCollision()
{
    if (!character || !screenBurner || !character->getElementSprite() || !screenBurner->getCollisionEnabled())
        return;
    if (character->getElementSprite()->getPositionY() + kBurnDistance > screenBurner->getPositionY())
        CharacterDidBurn();
}

void CMOXGameLayer::UpdateTintLayer()
{
    if (!TintLayer || !blockLayer || !screenBurner || !character || !character->getElementSprite())
        return;
    // The character's node stays where it was made; its sprite is what falls.
    const float burner = blockLayer->convertToWorldSpace(screenBurner->getPosition()).y;
    const float hero = blockLayer->convertToWorldSpace(character->getElementSprite()->getPosition()).y;
    const float gap = burner - hero;
    float opacity = 0;
    if (gap < kTintDistance)
        opacity = std::min((1 - gap / kTintDistance) * kTintOpacity, kTintOpacity);
    TintLayer->setOpacity(static_cast<std::uint8_t>(opacity));
}

// --- Caught by the fire ------------------------------------------------------------

void CMOXGameLayer::CharacterDidBurn()
{
    ++burnerCatches;
    CMOXSoundManager::ShredSoundManager()->PlaySoundEffect(AudioBurn);
    EndGameIfNoGadgetsAvailable();
    if (character) {
        // The burn shows although the run may be stopped.
        if (eng::Sprite* sprite = character->getElementSprite())
            sprite->resumeSchedulerAndActions();
        if (!character->getIsHamsterballActive() && !character->getIsJetPackActive())
            character->StartBurnEffect();
    }
}

void CMOXGameLayer::EndGameIfNoGadgetsAvailable()
{
    if (character)
        character->setCanApplyDirectionAndMotion(true);
    if (screenBurner)
        screenBurner->DisableScreenBurner();
    bool lost = true;
    if (character) {
        lost = character->CaughtByBurner();
    } else {
        CMOXScores* scores = CMOXScores::getSharedScores();
        scores->setDidBurn(true);
        scores->setDistanceCharacterBurnt(scores->getDistance());
    }
    if (lost) {
        // A gadget that carries the character out of the fire is no death.
        CMOXMissionManager::sharedManager()->updateDeathData(1);
        endReason = RunEndBurned;
        EndgameSetup();
    } else if (character) {
        character->ResetCharacterColor();
    }
}

void CMOXGameLayer::HamsterBallShattered()
{
    EndGameIfNoGadgetsAvailable();
}

void CMOXGameLayer::StopJetPackEffect()
{
    CMOXGameManager::sharedGameManager()->setRevivalType(RevivalNone);
    EndGameIfNoGadgetsAvailable();
}

void CMOXGameLayer::StopAtomicBlastEffect()
{
    EndgameSetup();
    CMOXGameManager::sharedGameManager()->setRevivalType(RevivalNone);
}

// --- The black hole -------------------------------------------------------------------

void CMOXGameLayer::CharacterDidCollideWithEnemy()
{
    // One hole at a time: a second contact in the same step changes nothing.
    if (ended || swallowing)
        return;
    swallowing = true;
    CMOXSoundManager::ShredSoundManager()->PlaySoundEffect(AudioBlackHole);
    eng::Sprite* sprite = character ? character->getElementSprite() : nullptr;
    if (character) {
        character->CollidedWithEnemy();
        character->setCanApplyDirectionAndMotion(false);
        character->setCanUpdatePositions(false);
    }
    // The controller's own frame and actions stop; the level and the
    // character's sprite go on, so the spiral plays.
    pauseSchedulerAndActions();
    if (!sprite) {
        CharacterAnimationCompletedAfterCollisionWithBlackHole();
        return;
    }
    eng::Vec2 hole = sprite->getPosition();
    if (CMOXPhysicsElement* enemy = character->getCollidedElement())
        if (eng::Sprite* enemySprite = enemy->getElementSprite())
            hole = enemySprite->getPosition();
    swallowed = true;
    swallowedScaleX = sprite->getScaleX();
    swallowedScaleY = sprite->getScaleY();
    swallowedRotation = sprite->getRotation();
    eng::Action* spiral = eng::Sequence::create(
        eng::Spawn::create(eng::MoveTo::create(kBlackHoleSeconds, hole), eng::ScaleTo::create(kBlackHoleSeconds, 1e-4f),
                           eng::RotateBy::create(kBlackHoleSeconds, 720)),
        eng::CallFunc::create([this] { CharacterAnimationCompletedAfterCollisionWithBlackHole(); }));
    spiral->setTag(kBlackHoleActionTag);
    sprite->runAction(spiral);
}

void CMOXGameLayer::RestoreCharacterAfterBlackHole()
{
    swallowed = false;
    swallowing = false;
    if (!character)
        return;
    if (eng::Sprite* sprite = character->getElementSprite()) {
        sprite->stopActionByTag(kBlackHoleActionTag);
        sprite->setScaleX(swallowedScaleX);
        sprite->setScaleY(swallowedScaleY);
        sprite->setRotation(swallowedRotation);
    }
    // The sprite follows its body again, which never left the place of the catch.
    character->setCanUpdatePositions(true);
    character->setCanApplyDirectionAndMotion(true);
}

void CMOXGameLayer::CharacterAnimationCompletedAfterCollisionWithBlackHole()
{
    swallowing = false;
    if (character)
        character->setCanApplyDirectionAndMotion(true);
    CMOXMissionManager::sharedManager()->updateDeathData(1);
    if (screenBurner)
        screenBurner->DisableScreenBurner();
    endReason = RunEndBlackHole;
    EndgameSetup();
}

// --- The common end ------------------------------------------------------------------------

void CMOXGameLayer::EndgameSetup()
{
    ended = true;
    StopAllSchedulersAndLayers();
    CMOXGameManager::sharedGameManager()->GameWillEnd();
    // In Endless mode a player holding revival gifts may go on; without
    // them, or once the offer has passed, the run ends.
    if (!OfferRevival())
        ScheduleGameEnd();
}

void CMOXGameLayer::RevivalPopupTimedout()
{
    revivalPopup = nullptr;
    ScheduleGameEnd();
}

void CMOXGameLayer::ScheduleGameEnd()
{
    // Every way to the end meets here; the results are written once.
    if (gameEndScheduled)
        return;
    gameEndScheduled = true;
    CMOXSoundManager::ShredSoundManager()->StopBackgroundMusic();
    eng::Node* timer = eng::Node::create();
    addChild(timer);
    timer->runAction(
        eng::Sequence::create(eng::DelayTime::create(kEndDelay), eng::CallFunc::create([this] { EndGame(); })));
}

void CMOXGameLayer::EndGame()
{
    if (finished)
        return;
    finished = true;
    stopped = false;
    if (character)
        character->ResetCharacterColor();
    CMOXScores* scores = CMOXScores::getSharedScores();
    CMOXGameManager* manager = CMOXGameManager::sharedGameManager();
    store().setIntegerForKey(ProfileKeys::GCoins, scores->getNumberOfGCoins());
    if (scores->getNumberOfGCoins() == 0)
        UpdateUserDefaults();
    CMOXGameUtils::SetUpResoltionPolicy(1);
    auto& frames = eng::SpriteFrameCache::getInstance();
    frames.addSpriteFramesWithFile("user_interface/game_over/gameoverSprites.plist");
    frames.addSpriteFramesWithFile("user_interface/menuSprites.plist");
    eng::log("run: %s at %d m, score %d, %d cookies, %d lasagnas, %d free spins", endName(endReason),
             scores->getDistance(), scores->getScore(manager->getGameMode()), scores->getNumberOfCoins(),
             scores->getLasagnas(), scores->getNumberOfGCoins());
    manager->GameEnded();
}

void CMOXGameLayer::UpdateUserDefaults()
{
    using namespace ProfileKeys;
    CMOXScores* s = CMOXScores::getSharedScores();
    CMOXGameManager* manager = CMOXGameManager::sharedGameManager();
    const bool endless = manager->getGameMode() == GameModeEndless;

    store().setIntegerForKey(CurrentBobbinCoins, s->getNumberOfCoins());
    store().setIntegerForKey(CurrentLasagnas, s->getLasagnas());
    store().setIntegerForKey(CurrentDistance, s->getCurrentDistance());
    store().setIntegerForKey(GCoins, s->getNumberOfGCoins());

    const int score = s->getScore(manager->getGameMode());
    if (endless) {
        s->setPreviousScore(store().getIntegerForKey(KeyOfPreviousScore, 0));
        store().setIntegerForKey(KeyOfPreviousScore, score);
        keepLarger(KeyOfHighestScore, score);
    }
    store().setIntegerForKey(KeyOfCurrentScore, score);

    // The mode's top three, best first; a tie goes above the equal entry.
    const char* const* scoreKeys = endless ? HighScoreEndlessKeys : HighScoreArcadeKeys;
    const char* const* characterKeys = endless ? HighScoreEndlessCharacterKeys : HighScoreArcadeCharacterKeys;
    int table[3], who[3];
    for (int i = 0; i < 3; ++i) {
        table[i] = store().getIntegerForKey(scoreKeys[i], 0);
        who[i] = store().getIntegerForKey(characterKeys[i], 0);
    }
    int rank = 0;
    for (int i = 0; i < 3 && !rank; ++i)
        if (table[i] <= score)
            rank = i + 1;
    if (rank) {
        for (int i = 2; i >= rank; --i) {
            table[i] = table[i - 1];
            who[i] = who[i - 1];
        }
        table[rank - 1] = score;
        who[rank - 1] = static_cast<int>(manager->getCharacterType());
        for (int i = rank - 1; i < 3; ++i) {
            store().setIntegerForKey(scoreKeys[i], table[i]);
            store().setIntegerForKey(characterKeys[i], who[i]);
        }
        s->setCurrentHighScore(rank);
    }

    keepLarger(ItemCollectedDistance, s->getDistanceItemCollected());
    keepLarger(CoinCollectedDistance, s->getDistanceCoinCollected());
    keepLarger(CharacterBurnDistance, s->getDistanceCharacterBurnt());
    keepLarger(KeyOfNumberOfJetpacks, s->getNumberOfJetpacksUsed());
    addToKey(KeyOfNumberOfGravityBelt, s->getNumberOfGravityBelts());
    addToKey(KeyOfNumberOfSecretTunnels, s->getNumberOfSecretTunnels());

    if (endless) {
        addToKey(DistanceEndless, s->getCurrentDistance());
    } else {
        const int theme = static_cast<int>(manager->getArcadeTheme());
        if (theme >= ThemePirate && theme <= ThemeFuturisticCity) {
            addToKey(StageDistanceKeys[theme], s->getCurrentDistance());
            // Reaching the end opens the next stage; the last stage opens none.
            if (s->getDistance() >= kUnlockDistance && theme < ThemeFuturisticCity)
                store().setBoolForKey(StageUnlockedKeys[theme + 1], true);
        } else {
            eng::log("run: stage %d is not one of the five; its distance is not kept", theme);
        }
    }
    s->setHighScore(store().getIntegerForKey(KeyOfHighestScore, 0));
}
