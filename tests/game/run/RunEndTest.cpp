// The end of a run: the fire catching the character, the black hole, the
// end of the level, the score and top-three tables, best marks, stage
// distances and unlocking, all as they land in the profile store.
#include "engine/core/Director.h"
#include "engine/io/UserDefault.h"
#include "engine/scene/Sprite.h"
#include "game/app/AppDelegate.h"
#include "game/character/CMOXCharacter.h"
#include "game/level/CMOXBlockLayer.h"
#include "game/level/CMOXScreenBurner.h"
#include "game/progression/CMOXGameManager.h"
#include "game/progression/CMOXProfileKeys.h"
#include "game/progression/CMOXSlotMachine.h"
#include "game/run/CMOXGameLayer.h"
#include "game/run/CMOXScores.h"
#include "tests/support/Harness.h"

#include <array>
#include <gtest/gtest.h>
#include <memory>

using eng::test::Harness;
using eng::test::HarnessOptions;
namespace keys = ProfileKeys;

namespace {

// Looked up again on each call, so a test that boots one harness after another never keeps a
// reference from an earlier one.
eng::UserDefault& store()
{
    return eng::UserDefault::getInstance();
}

// The harness is made in startRun and not in a SetUp, so that each test, or each case of a loop,
// picks its own mode, checkpoint and character. The sprite pointer is only borrowed from the run
// and must not be used once the harness has been reset.
class RunEnd : public ::testing::Test {
protected:
    // Tests that loop over cases also call this by hand at the end of each case, and the framework
    // then calls it once more, so both steps have to bear running twice in a row.
    void TearDown() override
    {
        h.reset();
        CMOXGameManager::purgeSharedGameManager();
    }

    // The mode, theme, checkpoint and character are set before loadGame, and the run is fetched
    // after it. The result may be null, and the sprite is set only when the run has a character,
    // which is why the tests assert on both before going on.
    CMOXGameLayer* startRun(EGameModes mode, int checkpoint = 1, ECharacterType who = CharacterMungo)
    {
        // Assigning over a live harness would build the new one before the old one is destroyed,
        // so loops tear down between their cases.
        h = std::make_unique<Harness>(HarnessOptions{.app = &app});
        CMOXGameManager* m = CMOXGameManager::sharedGameManager();
        m->setGameMode(mode);
        m->setArcadeTheme(ThemePirate);
        // Checkpoints count from 1. Starting at 5 puts the run 4000 metres down, so 6000 metres of
        // its own bring the total distance to 10000.
        m->setCheckPointType(static_cast<ECheckPointType>(checkpoint));
        m->setCharacterType(who);
        m->loadGame();
        CMOXGameLayer* run = m->getGameLayer();
        if (run && run->getCharacter())
            sprite = run->getCharacter()->getElementSprite();
        return run;
    }

    // Puts the character sprite `metres` run metres below its start and measures.
    void fallBy(CMOXGameLayer* run, int metres)
    {
        const float startY = eng::Director::getInstance()->getVisibleSize().height * 0.5f;
        // Down is negative y. With 35 points to a metre, 3 metres put the sprite 105 points below
        // half the screen height.
        sprite->setPositionY(startY - static_cast<float>(metres * CMOXGameLayer::runMetre()));
        // The distance is taken from the sprite's height at this call, so no frame has to be
        // stepped.
        run->UpdateCharacter();
    }

    static CMOXScores* scores() { return CMOXScores::getSharedScores(); }

    AppDelegate app;
    std::unique_ptr<Harness> h;
    eng::Sprite* sprite = nullptr;
};

// Places the sprite against the fire and calls the collision check directly, so the result depends
// on the gap alone and not on how the character happens to fall. Frames are stepped only to let
// time pass: first the fire's harmless seconds, then the delay before the results.
TEST_F(RunEnd, TheFireBurnsWithinSixtyPointsOnceItsFirstFiveSecondsAreOver)
{
    CMOXGameLayer* run = startRun(GameModeArcade);
    ASSERT_NE(run, nullptr);
    ASSERT_NE(sprite, nullptr);
    CMOXScreenBurner* fire = run->getScreenBurner();
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->getParent(), run->getBlockLayer());
    EXPECT_FALSE(fire->getCollisionEnabled());
    // A run still at 0 metres could not tell a stored burn distance from the default of 0 used
    // when it is read back below.
    fallBy(run, 3);

    // In the fire during its first seconds: nothing happens.
    sprite->setPositionY(fire->getPositionY());
    run->CheckCharacterAndScreenBurnerCollision();
    EXPECT_FALSE(run->hasEnded());
    // A tenth of a second over the five, so that frame rounding cannot leave the fire still
    // harmless.
    h->stepSeconds(5.1f);
    ASSERT_TRUE(fire->getCollisionEnabled());

    // Exactly 60 points below is safe; closer burns.
    for (float gap : {200.0f, 60.0f}) {
        sprite->setPositionY(fire->getPositionY() - gap);
        run->CheckCharacterAndScreenBurnerCollision();
        EXPECT_FALSE(run->hasEnded()) << gap;
    }
    sprite->setPositionY(fire->getPositionY() - 59);
    run->CheckCharacterAndScreenBurnerCollision();
    EXPECT_TRUE(run->hasEnded());
    EXPECT_TRUE(run->isStopped());
    EXPECT_EQ(run->getEndReason(), CMOXGameLayer::RunEndBurned);
    EXPECT_EQ(run->getBurnerCatches(), 1);
    EXPECT_FALSE(fire->getCollisionEnabled());
    EXPECT_TRUE(scores()->getDidBurn());
    EXPECT_EQ(scores()->getDistanceCharacterBurnt(), scores()->getDistance());
    // Noted at the moment of the catch, so the stored value is held against that and not against
    // whatever the scores contain two seconds later.
    const int burntAt = scores()->getDistance();

    // The burn shows on the stopped run; two seconds on the results are in.
    h->stepSeconds(1);
    EXPECT_EQ(sprite->getColor(), eng::Color3B(20, 20, 20));
    EXPECT_FALSE(run->hasFinished());
    h->stepSeconds(1.1f);
    EXPECT_TRUE(run->hasFinished());
    EXPECT_EQ(sprite->getColor(), eng::Color3B(255, 255, 255));
    EXPECT_EQ(store().getIntegerForKey(keys::CharacterBurnDistance, 0), burntAt);
    // The default of -1 can't be a score, so a key that was never written fails here even for a
    // run of 0 metres.
    EXPECT_EQ(store().getIntegerForKey(keys::KeyOfCurrentScore, -1), scores()->getCurrentDistance());
    EXPECT_EQ(run->getBurnerCatches(), 1);
}

// The cases fit a straight line from 80 at the fire to 0 at 450 points away: at 225 points it is
// 80 * (1 - 225 / 450) = 40. Beyond either end the value is held, so 600 gives 0 and a character
// 100 points above the fire still gives 80.
TEST_F(RunEnd, TheRedTintDeepensAsTheCharacterNearsTheFire)
{
    CMOXGameLayer* run = startRun(GameModeArcade);
    ASSERT_NE(run, nullptr);
    ASSERT_NE(sprite, nullptr);
    const float fire = run->getScreenBurner()->getPositionY();
    struct Case {
        float gap; // points from the character sprite up to the fire
        int opacity;
    };
    for (Case c : {Case{600, 0}, Case{450, 0}, Case{225, 40}, Case{0, 80}, Case{-100, 80}}) {
        sprite->setPositionY(fire - c.gap);
        run->UpdateTintLayer();
        EXPECT_EQ(run->getTintLayer()->getOpacity(), c.opacity) << c.gap;
    }
}

// While the jet pack carries the character, the check records the burn but does not end the run.
// Stopping the flight is what brings the end that was put off, with the fire still as its reason.
TEST_F(RunEnd, AGadgetCarryingTheCharacterPutsTheEndOffUntilItRunsOut)
{
    CMOXGameLayer* run = startRun(GameModeArcade);
    ASSERT_NE(run, nullptr);
    ASSERT_NE(sprite, nullptr);
    h->stepSeconds(5.1f);
    CMOXCharacter* c = run->getCharacter();
    c->setIsJetPackActive(true);
    // Set so that the test can see it go back to RevivalNone once the flight has stopped and the
    // run has ended.
    CMOXGameManager::sharedGameManager()->setRevivalType(RevivalExtraLife);
    sprite->setPositionY(run->getScreenBurner()->getPositionY());
    run->CheckCharacterAndScreenBurnerCollision();
    EXPECT_FALSE(run->hasEnded());
    EXPECT_TRUE(scores()->getDidBurn());
    h->stepSeconds(0.5f);
    EXPECT_EQ(sprite->getColor(), eng::Color3B(255, 255, 255)); // no burn while carried
    // The flight is over and nothing else saves the character.
    c->setIsJetPackActive(false);
    run->StopJetPackEffect();
    EXPECT_TRUE(run->hasEnded());
    EXPECT_EQ(run->getEndReason(), CMOXGameLayer::RunEndBurned);
    EXPECT_EQ(CMOXGameManager::sharedGameManager()->getRevivalType(), RevivalNone);
    h->stepSeconds(2.1f);
    EXPECT_TRUE(run->hasFinished());
}

// The contact itself does not end the run. It takes steering away at once and starts a shrink of
// about two seconds: after one second the sprite is smaller but the run goes on, after 2.1 it has
// ended. The results follow about two seconds after that.
TEST_F(RunEnd, ABlackHoleSwallowsTheCharacterAndEndsTheRun)
{
    CMOXGameLayer* run = startRun(GameModeEndless);
    ASSERT_NE(run, nullptr);
    ASSERT_NE(sprite, nullptr);
    h->stepSeconds(0.5f);
    run->CharacterDidCollideWithEnemy();
    run->CharacterDidCollideWithEnemy(); // a second contact changes nothing
    EXPECT_FALSE(run->getCharacter()->getCanApplyDirectionAndMotion());
    h->stepSeconds(1);
    EXPECT_FALSE(run->hasEnded());
    EXPECT_LT(sprite->getScale(), 1);
    h->stepSeconds(1.1f);
    EXPECT_TRUE(run->hasEnded());
    EXPECT_EQ(run->getEndReason(), CMOXGameLayer::RunEndBlackHole);
    // The tolerance is a tenth of the value, so a scale of exactly 0 would fail as well.
    EXPECT_NEAR(sprite->getScale(), 1e-4f, 1e-5f);
    EXPECT_FALSE(run->getScreenBurner()->getCollisionEnabled());
    EXPECT_FALSE(scores()->getDidBurn());
    h->stepSeconds(2.1f);
    EXPECT_TRUE(run->hasFinished());
    EXPECT_EQ(run->getBurnerCatches(), 0);
}

TEST_F(RunEnd, AnArcadeRunFromFourThousandMetresToTheEndOpensTheNextStageWithItsOwnMetresAsScore)
{
    CMOXGameLayer* run = startRun(GameModeArcade, 5, CharacterRusko);
    ASSERT_NE(run, nullptr);
    ASSERT_NE(sprite, nullptr);
    // Metres from earlier runs of this stage. The run's 6000 are added to them, which gives the
    // 6700 checked below.
    store().setIntegerForKey(keys::StageDistanceKeys[ThemePirate], 700);
    fallBy(run, 6000);
    EXPECT_EQ(scores()->getCurrentDistance(), 6000);
    EXPECT_EQ(scores()->getDistance(), 10000);
    // The column is built down to the end of its last checkpoint, as the
    // camera would have done on the way.
    CMOXBlockLayer* blocks = run->getBlockLayer();
    const float camera = blocks->getPositionY();
    // Each pass lifts the layer by 1024 points and lets it add blocks underneath, until it reports
    // that it has stopped creating them.
    while (!blocks->getCreatingStopped()) {
        blocks->setPositionY(blocks->getPositionY() + 1024);
        blocks->updateBlocks();
    }
    ASSERT_TRUE(blocks->getReachedEndOfLevel());
    // Lifting the layer carried the sprite up with it. With the old height back, the sprite is
    // again 210000 points below its start and far off the screen, which TrackCharacter needs to
    // end the run.
    blocks->setPositionY(camera);
    run->BlockLayerDidReachEndOfCheckPoint();
    run->TrackCharacter(); // far below the screen's bottom
    ASSERT_TRUE(run->hasEnded());
    EXPECT_EQ(run->getEndReason(), CMOXGameLayer::RunEndLevelEnd);
    h->stepSeconds(2.1f);
    ASSERT_TRUE(run->hasFinished());
    EXPECT_EQ(store().getIntegerForKey(keys::KeyOfCurrentScore, 0), 6000);
    // The game-over screen that follows banks the run's metres.
    EXPECT_EQ(store().getIntegerForKey(keys::TotalDistance, 0), 6000);
    // Banking resets this to 0, and the default of -1 shows that the 0 was really written.
    EXPECT_EQ(store().getIntegerForKey(keys::CurrentDistance, -1), 0);
    EXPECT_EQ(store().getIntegerForKey(keys::StageDistanceKeys[ThemePirate], 0), 6700);
    EXPECT_TRUE(store().getBoolForKey(keys::StageUnlockedKeys[ThemeStoneAge], false));
    EXPECT_TRUE(store().getBoolForKey("PirateCompleted", false));
    EXPECT_EQ(store().getIntegerForKey(keys::HighScoreArcadeKeys[0], 0), 6000);
    EXPECT_EQ(store().getIntegerForKey(keys::HighScoreArcadeCharacterKeys[0], -1), CharacterRusko);
    EXPECT_EQ(scores()->getCurrentHighScore(), 1);
    // The Endless table and marks are not touched by an Arcade run.
    EXPECT_EQ(store().getIntegerForKey(keys::KeyOfHighestScore, 0), 0);
    EXPECT_EQ(store().getIntegerForKey(keys::HighScoreEndlessKeys[0], 0), 0);
}

// The limit applies to the total distance, not to the run's own metres. From checkpoint 5, 5998
// metres make 9998 and open nothing, while 5999 make 9999 and open the stage after the current
// theme.
TEST_F(RunEnd, OnlyADistanceOf9999OrMoreOpensTheNextStageAndTheLastStageOpensNothing)
{
    struct Case {
        EArcadeThemes theme;
        int checkpoint, metres;
        const char* opened; // none: nothing opens
    };
    for (Case c :
         {Case{ThemePirate, 5, 5998, nullptr}, Case{ThemePirate, 5, 5999, keys::StageUnlockedKeys[1]},
          Case{ThemeFoodFactory, 5, 5999, keys::StageUnlockedKeys[4]}, Case{ThemeFuturisticCity, 5, 5999, nullptr}}) {
        SCOPED_TRACE(c.metres);
        CMOXGameLayer* run = startRun(GameModeArcade, c.checkpoint);
        ASSERT_NE(run, nullptr);
        // Changed only after the run was built, so each case plays the Pirate level while the
        // profile is updated for the case's own theme.
        CMOXGameManager::sharedGameManager()->setArcadeTheme(c.theme);
        fallBy(run, c.metres);
        run->UpdateUserDefaults();
        for (int stage = 1; stage < 5; ++stage) {
            const char* key = keys::StageUnlockedKeys[stage];
            // The null test comes first because a std::string must not be built from a null
            // pointer. Comparing with each key also shows that no stage other than the expected
            // one was opened.
            EXPECT_EQ(store().getBoolForKey(key, false), c.opened && std::string(c.opened) == key) << key;
        }
        EXPECT_EQ(store().getIntegerForKey(keys::StageDistanceKeys[c.theme], 0), c.metres);
        // The next case needs an empty profile: the second Pirate case expects 5999 stage metres,
        // not 5998 + 5999.
        TearDown();
    }
}

// A new score goes in above the first entry it equals or beats, and the entries below move down,
// the last one dropping out. So 5000 takes second place, the old 5000 becomes third and 1000 is
// gone. Each character has to move along with its score.
TEST_F(RunEnd, TheTopThreeTableTakesTheScoreAboveAnEqualEntry)
{
    struct Case {
        int score;
        std::array<int, 3> table, characters; // afterwards
        // Place in the table counted from 1, or 0 when the score did not get in.
        int rank;
    };
    // Before each run: 9000 by Rusko, 5000 by Pipkin, 1000 by Hank; the run is Dottie's.
    const int D = CharacterDottie;
    for (Case c : {Case{9500, {9500, 9000, 5000}, {D, 1, 2}, 1}, Case{9000, {9000, 9000, 5000}, {D, 1, 2}, 1},
                   Case{5000, {9000, 5000, 5000}, {1, D, 2}, 2}, Case{1000, {9000, 5000, 1000}, {1, 2, D}, 3},
                   Case{999, {9000, 5000, 1000}, {1, 2, 3}, 0}}) {
        SCOPED_TRACE(c.score);
        CMOXGameLayer* run = startRun(GameModeArcade, 1, CharacterDottie);
        ASSERT_NE(run, nullptr);
        const std::array<int, 3> before{9000, 5000, 1000};
        for (int i = 0; i < 3; ++i) {
            store().setIntegerForKey(keys::HighScoreArcadeKeys[i], before[i]);
            store().setIntegerForKey(keys::HighScoreArcadeCharacterKeys[i], i + 1);
        }
        // An Arcade score is the run's own metres, so setting the distance sets the score without
        // any falling.
        scores()->setCurrentDistance(c.score);
        run->UpdateUserDefaults();
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(store().getIntegerForKey(keys::HighScoreArcadeKeys[i], 0), c.table[i]) << i;
            EXPECT_EQ(store().getIntegerForKey(keys::HighScoreArcadeCharacterKeys[i], 0), c.characters[i]) << i;
        }
        EXPECT_EQ(scores()->getCurrentHighScore(), c.rank);
        TearDown();
    }
}

// The score is 1234 * 10 + 5 * 20 = 12440, below the stored best of 20000, so the best stays. The
// profile is filled beforehand to tell apart the values that are replaced, those that keep the
// larger number and those that add up.
TEST_F(RunEnd, AnEndlessRunScoresTenPerMetreAndTwentyPerLasagnaAndKeepsItsMarks)
{
    CMOXGameLayer* run = startRun(GameModeEndless, 1, CharacterPipkin);
    ASSERT_NE(run, nullptr);
    store().setIntegerForKey(keys::KeyOfPreviousScore, 700);
    store().setIntegerForKey(keys::KeyOfHighestScore, 20000);
    store().setIntegerForKey(keys::DistanceEndless, 100);
    store().setIntegerForKey(keys::CoinCollectedDistance, 50);
    store().setIntegerForKey(keys::ItemCollectedDistance, 900);
    store().setIntegerForKey(keys::KeyOfNumberOfSecretTunnels, 4);
    scores()->setCurrentDistance(1234);
    scores()->setDistance(1234);
    scores()->setLasagnas(5);
    scores()->setNumberOfCoins(33);
    scores()->setDistanceCoinCollected(80);
    scores()->setDistanceItemCollected(400);
    scores()->setNumberOfSecretTunnels(2);
    run->UpdateUserDefaults();
    EXPECT_EQ(scores()->getScore(GameModeEndless), 12440);
    EXPECT_EQ(store().getIntegerForKey(keys::KeyOfCurrentScore, 0), 12440);
    EXPECT_EQ(store().getIntegerForKey(keys::KeyOfPreviousScore, 0), 12440);
    // The old previous score has to be read into the scores before the store is overwritten with
    // the new one, otherwise both would show 12440.
    EXPECT_EQ(scores()->getPreviousScore(), 700);
    EXPECT_EQ(store().getIntegerForKey(keys::KeyOfHighestScore, 0), 20000);
    EXPECT_EQ(scores()->getHighScore(), 20000);
    EXPECT_EQ(store().getIntegerForKey(keys::HighScoreEndlessKeys[0], 0), 12440);
    EXPECT_EQ(store().getIntegerForKey(keys::HighScoreEndlessCharacterKeys[0], -1), CharacterPipkin);
    EXPECT_EQ(store().getIntegerForKey(keys::HighScoreArcadeKeys[0], 0), 0);
    EXPECT_EQ(store().getIntegerForKey(keys::CurrentBobbinCoins, 0), 33);
    EXPECT_EQ(store().getIntegerForKey(keys::CurrentLasagnas, 0), 5);
    // The earlier 100 metres plus this run's 1234.
    EXPECT_EQ(store().getIntegerForKey(keys::DistanceEndless, 0), 1334);
    // Best marks keep the larger value; sums add up.
    EXPECT_EQ(store().getIntegerForKey(keys::CoinCollectedDistance, 0), 80);
    EXPECT_EQ(store().getIntegerForKey(keys::ItemCollectedDistance, 0), 900);
    EXPECT_EQ(store().getIntegerForKey(keys::KeyOfNumberOfSecretTunnels, 0), 6);

    // A better run raises the best score; the Arcade table stays empty.
    scores()->setCurrentDistance(3000);
    // Without lasagnas the second score is exactly 3000 * 10 = 30000. It takes first place in the
    // Endless table and pushes 12440 down to second.
    scores()->setLasagnas(0);
    run->UpdateUserDefaults();
    EXPECT_EQ(store().getIntegerForKey(keys::KeyOfHighestScore, 0), 30000);
    EXPECT_EQ(scores()->getHighScore(), 30000);
    EXPECT_EQ(scores()->getPreviousScore(), 12440);
    EXPECT_EQ(store().getIntegerForKey(keys::HighScoreEndlessKeys[1], 0), 12440);
    EXPECT_EQ(store().getIntegerForKey(keys::HighScoreArcadeKeys[0], 0), 0);
}

// The run counts as finished once the slot machine is up, although its score is not in the store
// yet. Code that reads the profile must not take hasFinished as a sign that the results are
// written.
TEST_F(RunEnd, AnEndlessRunWithFreeSpinsOpensTheSlotMachineBeforeItsResultsAreWritten)
{
    CMOXGameLayer* run = startRun(GameModeEndless);
    ASSERT_NE(run, nullptr);
    // These metres would be stored as a score of 1000, so the 0 read at the end shows that nothing
    // has been written.
    scores()->setCurrentDistance(100);
    scores()->setNumberOfGCoins(2);
    run->EndgameSetup();
    h->stepSeconds(2.1f);
    ASSERT_TRUE(run->hasFinished());
    auto* machine = h->findFirst<CMOXSlotMachine>();
    ASSERT_NE(machine, nullptr);
    // The spins moved from the profile into the machine; the run is written
    // when the machine closes.
    EXPECT_EQ(machine->getRemainingSpins(), 2);
    // A default of -1 tells spins that were set to 0 from a key that is missing.
    EXPECT_EQ(store().getIntegerForKey(keys::GCoins, -1), 0);
    EXPECT_EQ(store().getIntegerForKey(keys::KeyOfCurrentScore, 0), 0);
}

} // namespace
