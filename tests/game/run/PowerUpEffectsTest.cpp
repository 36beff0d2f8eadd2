// The run's side of pick-ups and timed effects in a real run booted
// headless: the score record's counters, the boosters' ends by time and by
// distance, the ice cube's freeze and frost, the speed-boost timers, the head
// start bought for a run and the continuation after a revival.
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/io/UserDefault.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/app/AppDelegate.h"
#include "game/character/CMOXCharacter.h"
#include "game/elements/CMOXSlowDownBomb.h"
#include "game/items/CMOXCollectableItem.h"
#include "game/items/CMOXItemLevels.h"
#include "game/items/CMOXItemSpawningHandler.h"
#include "game/level/CMOXBlockLayer.h"
#include "game/level/CMOXScreenBurner.h"
#include "game/progression/CMOXGameManager.h"
#include "game/progression/CMOXMissionManager.h"
#include "game/progression/CMOXProfileKeys.h"
#include "game/run/CMOXCollisionFunctions.h"
#include "game/run/CMOXContactListener.h"
#include "game/run/CMOXGameLayer.h"
#include "game/run/CMOXScores.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/Harness.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

using eng::test::Harness;
using eng::test::HarnessOptions;

namespace {

// Three mask bits tested as one group: ANDing a mask with this value gives 0 when all three are
// off and the value itself when all three are on. A mask with only some of them cleared fails both
// comparisons.
constexpr std::uint16_t kObstacleBits = 0x62;

// Reads the filter of the first fixture in Box2D's list only, so a change that reached some other
// fixture would go unnoticed here. The character must have a body with at least one fixture, as
// nothing is checked for null.
std::uint16_t maskOf(CMOXCharacter* c)
{
    return c->getElementBody()->GetFixtureList()->GetFilterData().maskBits;
}

// Each test starts its own run through startRun and then drives it in two ways: by stepping the
// harness clock for effects that end by time, and by fallTo for those that end by distance. Tests
// that loop over cases repeat the TearDown steps by hand at the end of each pass, so that no run
// inherits the store, score or manager state of the one before.
class PowerUpEffects : public ::testing::Test {
protected:
    // The harness goes first and the shared manager after it, the same order the looping tests
    // use. Running this again after such a loop is fine for the harness, as resetting an empty
    // unique_ptr does nothing.
    void TearDown() override
    {
        h.reset();
        CMOXGameManager::purgeSharedGameManager();
    }

    // An Arcade run of the first Pirate checkpoint; `before` sees the fresh
    // profile store before the run is built.
    CMOXGameLayer* startRun(const std::function<void(eng::UserDefault&)>& before = {}, EGameModes mode = GameModeArcade)
    {
        // The new harness is built before the assignment lets go of an old one. A test that starts
        // several runs therefore resets h first, or two harnesses would be alive at the same
        // moment.
        h = std::make_unique<Harness>(HarnessOptions{.app = &app});
        // The default argument is an empty std::function, and calling that would throw, hence the
        // check.
        if (before)
            before(h->profile());
        // Mode, theme and checkpoint are set before loadGame, and the game layer is fetched only
        // after it.
        CMOXGameManager* m = CMOXGameManager::sharedGameManager();
        m->setGameMode(mode);
        m->setArcadeTheme(ThemePirate);
        m->setCheckPointType(static_cast<ECheckPointType>(1));
        m->loadGame();
        run = m->getGameLayer();
        // With no run the character pointer keeps its former value, but the return below then
        // gives null, so a caller that asserts on the result stops before using it.
        if (run)
            character = run->getCharacter();
        // Half the visible height, cut down to a whole number of points, is the zero mark from
        // which fallTo counts.
        startY = static_cast<int>(eng::Director::getInstance()->getVisibleSize().height * 0.5f);
        return run && character ? run : nullptr;
    }

    // Puts the character `metres` run metres below its start and measures.
    void fallTo(int metres)
    {
        // A run metre is 35 points, so fallTo(12) puts the sprite 420 points below startY. The
        // depth is counted from the start and not from the last call: fallTo(12) and then
        // fallTo(30) ends at 30 metres, not 42. Only the sprite is placed here, not the physics
        // body, and UpdateCharacter then takes the new distance.
        character->getElementSprite()->setPositionY(static_cast<float>(startY - metres * 35));
        run->UpdateCharacter();
    }
    bool passThrough() const { return run->getContactListener()->getPassThrough(); }
    CMOXScores* scores() const { return CMOXScores::getSharedScores(); }

    // Declared before h because members are destroyed in reverse order: the harness holds a
    // pointer to the app and has to go first.
    AppDelegate app;
    std::unique_ptr<Harness> h;
    // Plain pointers that own nothing. After the harness is reset and the manager purged they must
    // not be used until startRun has filled them again.
    CMOXGameLayer* run = nullptr;
    CMOXCharacter* character = nullptr;
    int startY = 0;
};

// The first pick-up at 0 s sets the end at 5 s. The second comes at 3 s and must not move it: at
// 4.9 s the booster is still on, at 5.1 s it is off. A restarted timer would have lasted until 8
// s. Both pick-ups still count in the score.
TEST_F(PowerUpEffects, ASecondSupermanEndsAtTheFirstOnesTimer)
{
    ASSERT_NE(startRun([](eng::UserDefault& p) { p.setIntegerForKey("Superman", 1); }), nullptr);
    // Every step below is timed against these 5 s of level 1, so a changed duration stops the test
    // here instead of failing it further on with a puzzling result.
    ASSERT_EQ(GetDurationForSuperman(), 5);
    run->CharacterDidCollectSuperman();
    EXPECT_TRUE(passThrough());
    EXPECT_EQ(character->getActiveBooster(), ItemSuperman);
    EXPECT_EQ(character->getPowerOnType(), PowerOnSuperman);
    h->stepSeconds(3);
    run->CharacterDidCollectSuperman();
    h->stepSeconds(1.9f);
    EXPECT_EQ(character->getActiveBooster(), ItemSuperman);
    h->stepSeconds(0.2f);
    EXPECT_FALSE(passThrough());
    EXPECT_EQ(character->getActiveBooster(), ItemNone);
    EXPECT_EQ(character->getPowerOnType(), PowerOnNone);
    EXPECT_EQ(scores()->getNumberOfSupermans(), 2);
}

TEST_F(PowerUpEffects, SupermanAndAnchorClearTheBombsAway)
{
    for (bool superman : {true, false}) {
        SCOPED_TRACE(superman ? "superman" : "anchor");
        ASSERT_NE(startRun(), nullptr);
        CMOXBlockLayer* layer = run->getBlockLayer();
        // Emptied first, so that the bomb added below is the only one and an empty list afterwards
        // can only mean that this bomb was removed.
        layer->getBombs().clear();
        // The bomb's sprite becomes a child of the block layer, so the point is converted to that
        // layer's coordinates first.
        CMOXSlowDownBomb* bomb = CMOXSlowDownBomb::create(layer->convertToNodeSpace({300, 300}));
        ASSERT_NE(bomb, nullptr);
        // Two separate steps: the sprite goes into the scene graph and the bomb into the layer's
        // list. The check at the end looks at the list.
        layer->addChild(bomb->getElementSprite(), CMOXBlockLayer::BombZOrder);
        layer->getBombs().pushBack(bomb);
        if (superman)
            run->CharacterDidCollectSuperman();
        else
            run->CharacterDidCollectAnchor();
        h->stepSeconds(0.5f);
        EXPECT_TRUE(layer->getBombs().empty());
        h.reset();
        CMOXGameManager::purgeSharedGameManager();
    }
}

TEST_F(PowerUpEffects, DistanceBoostersEndTheirLengthBelowWhereTheyWerePickedUp)
{
    // The length of a booster is endsAt minus pickedUpAt: 250 metres for the anchor at level 1,
    // 200 at level 0, and 500 for the pogo stick at level 3. The different pick-up depths show
    // that the end is counted from the pick-up and not from the start of the run.
    struct Case {
        const char* what;
        EIngameItemType booster;
        const char* levelKey;
        int level, pickedUpAt, endsAt;
    };
    const Case cases[] = {
        {"anchor", ItemAnchor, "Anchor", 1, 1000, 1250},
        {"anchor", ItemAnchor, "Anchor", 0, 30, 230},
        {"pogo stick", ItemExtremePogoStick, "ExtremePogoStick", 3, 400, 900},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The level is stored before the run is built, under the key of the booster in question.
        ASSERT_NE(startRun([&](eng::UserDefault& p) { p.setIntegerForKey(c.levelKey, c.level); }), nullptr);
        fallTo(c.pickedUpAt);
        const bool anchor = c.booster == ItemAnchor;
        if (anchor) {
            run->CharacterDidCollectAnchor();
            EXPECT_EQ(run->getAnchorEndDistance(), c.endsAt);
            EXPECT_TRUE(passThrough());
        } else {
            run->CharacterDidCollectExtremePogoStick();
            EXPECT_EQ(run->getPogoEndDistance(), c.endsAt);
            EXPECT_TRUE(run->isPogoActive());
        }
        // The distance checks are called by hand, since this test never steps the clock: the
        // outcome depends on the depth alone.
        auto track = [&] {
            if (anchor)
                run->TrackCharacterDistanceAfterCollectingAnchor();
            else
                run->TrackCharacterDistanceAfterCollectingPogoStick();
        };
        // One metre short the booster must still be on. Exactly at endsAt it must be off, so the
        // limit itself already counts as reached. For the anchor from 1000 metres that means on at
        // 1249 and off at 1250.
        fallTo(c.endsAt - 1);
        track();
        EXPECT_EQ(character->getActiveBooster(), c.booster);
        EXPECT_EQ(character->getState(), CMOXCharacter::PoweredUp);
        fallTo(c.endsAt);
        track();
        EXPECT_EQ(character->getActiveBooster(), ItemNone);
        EXPECT_EQ(character->getPowerOnType(), PowerOnNone);
        // Both flags are checked for either booster, though each case above saw only its own
        // switched on.
        EXPECT_FALSE(passThrough());
        EXPECT_FALSE(run->isPogoActive());
        h.reset();
        CMOXGameManager::purgeSharedGameManager();
    }
}

TEST_F(PowerUpEffects, TheIceCubeFreezesForItsLevelsDuration)
{
    struct Case {
        int level;
        float seconds;
    };
    for (Case c : {Case{0, 4}, {3, 12}}) {
        SCOPED_TRACE(c.level);
        ASSERT_NE(startRun([&](eng::UserDefault& p) { p.setIntegerForKey("IceCube", c.level); }), nullptr);
        // The level is read back through GetItemLevel, so this also covers the way from the stored
        // value to the duration.
        const float d = static_cast<float>(GetDurationForIceCubeWithLevel(GetItemLevel(ItemIceCube)));
        EXPECT_FLOAT_EQ(d, c.seconds);
        run->FreezeScreenForDuration(d);
        EXPECT_TRUE(run->GetCanFreeze());
        EXPECT_TRUE(character->getFreezed());
        EXPECT_EQ(character->getActiveBooster(), ItemIceCube);
        EXPECT_FLOAT_EQ(run->getFreezeTimeLeft(), d);
        // Frost at the top and, flipped, at the bottom of the screen.
        eng::RefPtr<eng::Sprite> top = run->getFreezeTop(), bottom = run->getFreezeBottom();
        ASSERT_TRUE(top && bottom);
        const float visibleHeight = eng::Director::getInstance()->getVisibleSize().height;
        // The sprites are placed by their centres, half a height in from each edge. The bottom one
        // is measured with the top one's height, so the two must be equally tall.
        EXPECT_FLOAT_EQ(top->getPositionY(), visibleHeight - top->getContentSize().height / 2);
        EXPECT_FLOAT_EQ(bottom->getPositionY(), top->getContentSize().height / 2);
        EXPECT_TRUE(bottom->isFlipY());
        EXPECT_EQ(top->getParent(), run);
        EXPECT_EQ(top->getZOrder(), 11);

        h->stepSeconds(d - 0.1f);
        EXPECT_TRUE(run->GetCanFreeze());
        h->stepSeconds(0.2f);
        EXPECT_FALSE(run->GetCanFreeze());
        EXPECT_FALSE(character->getFreezed());
        EXPECT_EQ(character->getActiveBooster(), ItemNone);
        // The run drops its own pointer as soon as the freeze ends, while the sprite stays its
        // child until the fade is over. The references taken above keep both sprites alive, so
        // their parents can still be asked for afterwards.
        EXPECT_EQ(run->getFreezeTop(), nullptr);
        // The frost fades out, then goes.
        EXPECT_EQ(top->getParent(), run);
        h->stepSeconds(0.6f);
        EXPECT_EQ(top->getParent(), nullptr);
        EXPECT_EQ(bottom->getParent(), nullptr);
        // Let go before the harness is reset, so that these references do not carry the sprites
        // past the end of their run.
        top = bottom = nullptr;
        h.reset();
        CMOXGameManager::purgeSharedGameManager();
    }
}

TEST_F(PowerUpEffects, PickUpsMoveTheScoreRecord)
{
    ASSERT_NE(startRun(), nullptr);
    // The coin totals below rest on this value: one cookie gives 2, two give 4, and the giant coin
    // adds 10, which is five cookies' worth.
    ASSERT_EQ(run->getCoinValue(), 2);
    fallTo(12);
    run->CharacterDidCollectedBobbinCoin();
    EXPECT_EQ(scores()->getNumberOfCoins(), 2);
    EXPECT_TRUE(scores()->getDidCollectCoin());
    EXPECT_EQ(scores()->getDistanceCoinCollected(), 12);
    fallTo(30);
    run->CharacterDidCollectedBobbinCoin(); // only the first cookie's distance is kept
    EXPECT_EQ(scores()->getDistanceCoinCollected(), 12);
    run->CharacterDidCollectGiantBobbinCoin();
    EXPECT_EQ(scores()->getNumberOfCoins(), 4 + 10);

    // The character is still at 30 metres from the last fallTo, which is the distance the item
    // must report further down.
    run->CharacterDidCollectedLasagna();
    run->CharacterDidCollectedUSDollar();
    run->CharacterDidCollectedJetPack();
    run->CharacterDidActivateTunnel();
    run->CharacterDidCollectedItem();
    EXPECT_EQ(scores()->getLasagnas(), 1);
    EXPECT_EQ(scores()->getNumberOfUSDollar(), 1);
    EXPECT_EQ(scores()->getNumberOfJetpacksUsed(), 1);
    EXPECT_EQ(scores()->getNumberOfSecretTunnels(), 1);
    EXPECT_TRUE(scores()->getDidCollectItem());
    EXPECT_EQ(scores()->getDistanceItemCollected(), 30);

    // A free-spin coin shows the plain text, grows, shrinks and goes.
    run->CharacterDidCollectedGCoin();
    // The second coin comes while the first one's text is still fresh. The search for labels at
    // the end of the test shows that neither text is left behind in the run.
    run->CharacterDidCollectedGCoin();
    EXPECT_EQ(scores()->getNumberOfGCoins(), 2);
    // The reference keeps the label alive after the run has dropped it, so its missing parent can
    // be checked.
    eng::RefPtr<eng::Label> text = run->getCollectedText();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->getString(), "Free Spin");
    EXPECT_EQ(text->getParent(), run);
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    EXPECT_FLOAT_EQ(text->getPositionX(), eng::Director::getInstance()->getVisibleOrigin().x + visible.width / 2);
    h->stepSeconds(1.4f);
    EXPECT_EQ(run->getCollectedText(), nullptr);
    EXPECT_EQ(text->getParent(), nullptr);
    EXPECT_TRUE(h->findAll<eng::Label>(run).empty());
}

// The missions count pieces, not coin value: a cookie adds 1 here although it is worth 2 in the
// score, and a giant coin adds 5.
TEST_F(PowerUpEffects, PickUpsAndHazardsCountForTheMissions)
{
    ASSERT_NE(startRun(), nullptr);
    CMOXMissionManager* m = CMOXMissionManager::sharedManager();
    // Limits out of reach: a completed mission would start its count anew.
    constexpr int kFar = 1 << 30;
    m->setCurrentCoinCheckValue(kFar);
    m->setCurrentLasagnasCheckValue(kFar);
    m->setCurrentDollarCheckValue(kFar);
    m->setCurrentSupermanCheckValue(kFar);
    m->setCurrentThunderboltCheckValue(kFar);
    m->setCurrentTrapCheckValue(kFar);
    // The event and the counter it should move are stored as functions, so that one loop serves
    // calls on the run as well as on the character.
    struct Case {
        const char* what;
        std::function<void()> event;
        std::function<int()> total;
        int step;
    };
    const Case cases[] = {
        {"cookie", [&] { run->CharacterDidCollectedBobbinCoin(); }, [m] { return m->getTotalCollectedCoins(); }, 1},
        {"giant coin", [&] { run->CharacterDidCollectGiantBobbinCoin(); }, [m] { return m->getTotalCollectedCoins(); },
         5},
        {"lasagna", [&] { run->CharacterDidCollectedLasagna(); }, [m] { return m->getTotalCollectedLasagnas(); }, 1},
        {"dollar", [&] { run->CharacterDidCollectedUSDollar(); }, [m] { return m->getTotalCollectedDollar(); }, 1},
        {"superman", [&] { run->CharacterDidCollectSuperman(); }, [m] { return m->getTotalCollectedSuperman(); }, 1},
        {"thunderbolt", [&] { character->StartThunderBoltEffect(); }, [m] { return m->getTotalCollectedThunderbolt(); },
         1},
        {"trap", [&] { run->CharacterDidCollideWithTrap(); }, [m] { return m->getTotalCollectedTrap(); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the difference is compared, because all cases share one run and the cookie and the
        // giant coin move the same total. The trap comes last, with superman and thunderbolt
        // already started, and must still be counted.
        const int before = c.total();
        c.event();
        EXPECT_EQ(c.total() - before, c.step);
    }
}

// The report goes out once, when the total reaches 1000 in an Arcade run, and is held back if the
// profile says it was already sent or if the mode is Endless.
TEST_F(PowerUpEffects, AThousandCookiesInArcadeAreReportedToTheOfferNetwork)
{
    struct Case {
        EGameModes mode;
        bool alreadyReported;
        std::size_t events;
    };
    for (Case c : {Case{GameModeArcade, false, 1}, {GameModeArcade, true, 0}, {GameModeEndless, false, 0}}) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.alreadyReported);
        ASSERT_NE(startRun([&](eng::UserDefault& p) { p.setBoolForKey("CollectThousandCookies", c.alreadyReported); },
                           c.mode),
                  nullptr);
        // Capturing starts after the run is built, so only what is logged from here on is counted.
        eng::LogCapture log;
        // Each cookie is worth 2, so from 996 the first one falls short of the limit and the
        // second lands exactly on it. One event in total means that 998 did not trigger it.
        scores()->setNumberOfCoins(996);
        run->CharacterDidCollectedBobbinCoin(); // 998
        run->CharacterDidCollectedBobbinCoin(); // 1000
        EXPECT_EQ(log.count("platform: reportTapjoyEvent CollectThousandCookies"), c.events);
        h.reset();
        CMOXGameManager::purgeSharedGameManager();
    }
}

TEST_F(PowerUpEffects, TheGiantCoinBurstsIntoSevenCrumbsThatGo)
{
    ASSERT_NE(startRun(), nullptr);
    run->CharacterDidCollectGiantBobbinCoinInPosition(character->getElementSprite()->getPosition());
    ASSERT_EQ(run->getGiantCoinCoins().size(), 7u);
    for (eng::Sprite* crumb : run->getGiantCoinCoins()) {
        EXPECT_EQ(crumb->getParent(), run);
        EXPECT_EQ(crumb->getZOrder(), 30);
    }
    // Held by reference, because the run's list is expected to be empty afterwards and the crumb
    // must still exist to be asked for its parent.
    eng::RefPtr<eng::Sprite> first = run->getGiantCoinCoins()[0];
    h->stepSeconds(0.85f);
    EXPECT_TRUE(run->getGiantCoinCoins().empty());
    EXPECT_EQ(first->getParent(), nullptr);
}

// Unlike Superman's, the toy car's timer restarts: begun at 0 s and again at 2 s, it ends at 5 s
// and not at 3. The boost is still on at 4.9 s and gone at 5.1 s. The thunderbolt starts at 2 s as
// well and is over by the same check, so the factor falls straight back to 1.
TEST_F(PowerUpEffects, SpeedBoostTimersEndTheBoostsThroughTheRun)
{
    ASSERT_NE(startRun(), nullptr);
    character->StartToyCarEffect(); // 3 s at level 0
    h->stepSeconds(2);
    character->StartToyCarEffect(); // the timer starts again
    character->StartThunderBoltEffect();
    // The two boosts multiply: 1.5 for the thunderbolt, as the pause test below reads it, times
    // 1.5 for the toy car gives 2.25.
    EXPECT_FLOAT_EQ(character->getTurboSpeedFactor(), 2.25f);
    h->stepSeconds(2.9f);
    EXPECT_TRUE(character->getIsToyCarEnabled());
    EXPECT_FLOAT_EQ(character->getTurboSpeedFactor(), 2.25f);
    h->stepSeconds(0.2f);
    EXPECT_FALSE(character->getIsToyCarEnabled());
    EXPECT_FLOAT_EQ(character->getTurboSpeedFactor(), 1);
}

TEST_F(PowerUpEffects, TheDuckyPullsCookiesInReachBelowTheFireForItsTime)
{
    ASSERT_NE(startRun([](eng::UserDefault& p) { p.setIntegerForKey("Ducky", 1); }), nullptr);
    h->step(2);
    CMOXBlockLayer* layer = run->getBlockLayer();
    ASSERT_NE(layer->getItemSpawner(), nullptr);
    ASSERT_NE(run->getScreenBurner(), nullptr);
    const eng::Vec2 at = character->getElementSprite()->getPosition();
    const float fire = run->getScreenBurner()->getPositionY();
    // An item has to be in the spawner's regular list and in the layer. The returned reference
    // keeps it alive for the checks, whatever the run does with it in between.
    auto place = [&](CMOXCollectableItem* item) {
        layer->getItemSpawner()->getRegularItems().pushBack(item);
        layer->AddItem(item);
        return eng::RefPtr<CMOXCollectableItem>(item);
    };
    // The cases differ in distance, height and kind. The cookie beside the character lies about
    // 361 points away, the root of 300² + 200², well inside the reach. The free-spin coin and the
    // lasagna are only 200 points away, so it is their kind and not the distance that leaves them
    // alone.
    struct Case {
        const char* what;
        eng::RefPtr<CMOXCollectableItem> item;
        bool pulled;
    };
    // Level 1 reaches 700 points.
    const Case cases[] = {
        {"cookie in reach", place(CMOXCoin::create(at + eng::Vec2(0, -650))), true},
        {"cookie beside", place(CMOXCoin::create(at + eng::Vec2(-300, -200))), true},
        {"cookie out of reach", place(CMOXCoin::create(at + eng::Vec2(0, -750))), false},
        {"cookie above the fire", place(CMOXCoin::create(eng::Vec2(at.x, fire + 20))), false},
        {"free-spin coin", place(CMOXGCoin::create(at + eng::Vec2(0, -200))), false},
        {"lasagna in Arcade", place(CMOXLasagna::create(at + eng::Vec2(0, -200))), false},
    };
    // Makes sure the cookie above the fire is within reach by distance. Otherwise it would be left
    // alone for being too far away and the case would prove nothing about the fire.
    ASSERT_LT(fire + 20 - at.y, 700);
    run->CharacterDidCollectedDuckyItem();
    h->step();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.item);
        EXPECT_EQ(c.item->getIsMoveScheduled(), c.pulled);
    }
    // After its 5 s the float pulls nothing new.
    h->stepSeconds(4.8f);
    // Placed about 4.8 s after the pick-up, with the float still working. The later cookie comes
    // after the 5 s have passed. Both positions are read anew, as the character may have moved
    // since the pick-up.
    eng::RefPtr<CMOXCollectableItem> early =
        place(CMOXCoin::create(character->getElementSprite()->getPosition() + eng::Vec2(0, -300)));
    h->step();
    EXPECT_TRUE(early->getIsMoveScheduled());
    h->stepSeconds(0.3f);
    eng::RefPtr<CMOXCollectableItem> late =
        place(CMOXCoin::create(character->getElementSprite()->getPosition() + eng::Vec2(0, -300)));
    h->step();
    EXPECT_FALSE(late->getIsMoveScheduled());
}

// Four effects of different lengths run together when the game is paused. The 5 s of pause are
// longer than the longest of them, so a timer that ran on would have ended its effect by the
// checks. After resuming, 4.1 s are enough for even the 4 s freeze to finish.
TEST_F(PowerUpEffects, PausingTheRunHoldsEveryEffectsTimer)
{
    ASSERT_NE(startRun(), nullptr);
    h->step(2);
    character->getElementBody()->SetLinearDamping(1);
    run->CharacterDidCollectSuperman(); // 3 s
    run->FreezeScreenForDuration(4);
    character->StartThunderBoltEffect(); // 3 s
    character->CollidedWithTrap();       // 1.5 s
    run->PauseGame();
    h->stepSeconds(5);
    EXPECT_EQ(character->getPowerOnType(), PowerOnTrap);
    EXPECT_TRUE(passThrough());
    EXPECT_TRUE(run->GetCanFreeze());
    EXPECT_FLOAT_EQ(character->getThunderBoltFactor(), 1.5f);
    run->ResumeGame();
    h->stepSeconds(4.1f);
    EXPECT_NE(character->getPowerOnType(), PowerOnTrap);
    EXPECT_FALSE(passThrough());
    EXPECT_FALSE(run->GetCanFreeze());
    EXPECT_FLOAT_EQ(character->getThunderBoltFactor(), 1);
}

// Several effects are started together so that the checks have real work to do in each frame, and
// the counter then shows whether that work allocates memory.
TEST_F(PowerUpEffects, TheChecksOfRunningEffectsAllocateNothingPerFrame)
{
    ASSERT_NE(startRun([](eng::UserDefault& p) {
                  p.setIntegerForKey(ProfileKeys::HeadStart, 5000);
                  p.setIntegerForKey("kGadget1", GadgetJetpack);
                  p.setIntegerForKey("Jetpack", 3);
              }),
              nullptr);
    CMOXGameManager::sharedGameManager()->setRevivalType(RevivalAtomicBlast);
    // The anchor comes first and the pogo stick second, which is why the pogo stick is the active
    // booster expected at the end.
    run->CharacterDidCollectAnchor();
    run->CharacterDidCollectExtremePogoStick();
    ASSERT_FALSE(character->CaughtByBurner()); // the jetpack's flight
    character->StartAtomicRevival();
    character->setIsBombActive(true);
    character->setCharacterColor({50, 50, 50});
    // The checks are called directly instead of stepping the harness, so that allocations made
    // elsewhere in a full frame are not counted.
    auto frame = [&] {
        run->CheckHeadStart();
        run->TrackCharacterDistanceAfterCollectingAnchor();
        run->TrackCharacterDistanceAfterCollectingPogoStick();
        character->updatePositions();
        character->UpdateCharacterColor(1.0f / 60);
    };
    // One frame runs before the counter is created, which keeps allocations made only on first use
    // out of the result.
    frame();
    AllocationCounter allocations;
    for (int i = 0; i < 120; ++i)
        frame();
    EXPECT_EQ(allocations.count(), 0);
    // The effects must still be on after the counted frames. Had they ended early, the count of 0
    // could come from checks that had nothing to do.
    EXPECT_TRUE(character->getIsJetPackActive());
    EXPECT_EQ(character->getActiveBooster(), ItemExtremePogoStick);
}

// At its end the head start takes its 300 metres off whatever is stored by then, and the result
// does not go below zero: 500 leaves 200, 300 leaves 0, and 0 stays 0 instead of becoming -300.
TEST_F(PowerUpEffects, AHeadStartLeavesWhatWasStoredBeyondIt)
{
    struct Case {
        int storedAtTheEnd, left;
    };
    for (Case c : {Case{500, 200}, {0, 0}, {300, 0}}) {
        SCOPED_TRACE(c.storedAtTheEnd);
        ASSERT_NE(startRun([](eng::UserDefault& p) { p.setIntegerForKey(ProfileKeys::HeadStart, 300); }), nullptr);
        // The run spends what was bought at once.
        EXPECT_EQ(h->profileInt(ProfileKeys::HeadStart), 0);
        EXPECT_FLOAT_EQ(run->getHeadStartDistance(), 300);
        EXPECT_EQ(CMOXGameManager::sharedGameManager()->getRevivalType(), RevivalHeadStart);
        EXPECT_EQ(maskOf(character) & kObstacleBits, 0);

        // Written after the run has already emptied the entry, so this is a new amount that
        // arrives while the head start is under way.
        h->profile().setIntegerForKey(ProfileKeys::HeadStart, c.storedAtTheEnd);
        // At 299 metres the head start still holds. At exactly 300 it ends, and the obstacle bits
        // come back with it.
        fallTo(299);
        run->CheckHeadStart();
        EXPECT_EQ(CMOXGameManager::sharedGameManager()->getRevivalType(), RevivalHeadStart);
        fallTo(300);
        run->CheckHeadStart();
        EXPECT_EQ(CMOXGameManager::sharedGameManager()->getRevivalType(), RevivalNone);
        EXPECT_EQ(maskOf(character) & kObstacleBits, kObstacleBits);
        EXPECT_FLOAT_EQ(run->getHeadStartDistance(), 0);
        EXPECT_EQ(h->profileInt(ProfileKeys::HeadStart), c.left);
        // The check has stopped: the stored value stays.
        h->profile().setIntegerForKey(ProfileKeys::HeadStart, 77);
        h->step(3);
        EXPECT_EQ(h->profileInt(ProfileKeys::HeadStart), 77);
        h.reset();
        CMOXGameManager::purgeSharedGameManager();
    }
}

// The fire is reported only once. From then on the end of one gadget leads to the next: stopping
// the jetpack starts the hamster ball, and stopping the hamster ball, with nothing left to save
// the character, ends the run as burned.
TEST_F(PowerUpEffects, TheFireEndsTheRunOnlyOnceBothSavingGadgetsAreSpent)
{
    ASSERT_NE(startRun([](eng::UserDefault& p) {
                  // Gadget slots 2 and 3 are both unlocked and filled, and each gadget is given
                  // level 1, all before the run is built.
                  p.setBoolForKey(ProfileKeys::KeyOfUnlockedGadget2, true);
                  p.setBoolForKey(ProfileKeys::KeyOfUnlockedGadget3, true);
                  p.setIntegerForKey("kGadget2", GadgetJetpack);
                  p.setIntegerForKey("kGadget3", GadgetHamsterBall);
                  p.setIntegerForKey("Jetpack", 1);
                  p.setIntegerForKey("HamsterBall", 1);
              }),
              nullptr);
    h->step(2);
    run->CharacterDidBurn();
    EXPECT_FALSE(run->hasEnded());
    EXPECT_TRUE(character->getIsJetPackActive());
    EXPECT_EQ(scores()->getNumberOfJetpacksUsed(), 1);
    // White is the sprite's untinted colour, so a saved character shows no trace of the burn.
    EXPECT_EQ(character->getElementSprite()->getColor(), eng::Color3B(255, 255, 255));

    // The flight over, the hamster ball takes its turn.
    character->StopJetPackEffect();
    EXPECT_FALSE(run->hasEnded());
    EXPECT_TRUE(character->getIsHamsterballActive());

    character->StopHamsterBallEffect();
    EXPECT_TRUE(run->hasEnded());
    EXPECT_EQ(run->getEndReason(), CMOXGameLayer::RunEndBurned);
    // One save for the jetpack and one for the hamster ball.
    EXPECT_EQ(character->getBurnerSaves(), 2);
}

TEST_F(PowerUpEffects, AnExtraLifeDropsTheCharacterAndPassesObstaclesForASecond)
{
    ASSERT_NE(startRun(), nullptr);
    h->step(2);
    run->StopAllSchedulersAndLayers();
    b2Body* body = character->getElementBody();
    // A copy, not a reference, so it keeps the position from before the revival for the comparison
    // below.
    const b2Vec2 at = body->GetPosition();
    CMOXScreenBurner* fire = run->getScreenBurner();
    ASSERT_NE(fire, nullptr);
    fire->RestartScreenBurner();
    run->SelectedRevivalType(RevivalExtraLife);
    EXPECT_FALSE(run->isStopped());
    EXPECT_FALSE(fire->getCollisionEnabled());
    // Two Box2D units lower, not two points or run metres.
    EXPECT_FLOAT_EQ(body->GetPosition().y, at.y - 2);
    EXPECT_EQ(CMOXGameManager::sharedGameManager()->getRevivalType(), RevivalExtraLife);
    EXPECT_EQ(maskOf(character) & (kObstacleBits | CollisionCategory::Booster), 0);
    h->stepSeconds(0.9f);
    EXPECT_EQ(maskOf(character) & kObstacleBits, 0);
    h->stepSeconds(0.2f);
    // Compared with the whole group, so every one of these bits has to be back and not just some.
    EXPECT_EQ(maskOf(character) & (kObstacleBits | CollisionCategory::Booster),
              kObstacleBits | CollisionCategory::Booster);
    EXPECT_EQ(CMOXGameManager::sharedGameManager()->getRevivalType(), RevivalNone);
    // The fire rests for 2 s.
    EXPECT_FALSE(fire->getCollisionEnabled());
    h->stepSeconds(1);
    EXPECT_TRUE(fire->getCollisionEnabled());
}

// Here the sprite and the body are set apart on purpose of the check: fallTo(40) moves the sprite
// and the measured distance, while the body stays put. The pass-through must therefore start at 40
// metres, and the drop of 2 units is still counted from the body's old position.
TEST_F(PowerUpEffects, ABlastRevivalStartsThePassThroughBelow)
{
    ASSERT_NE(startRun(), nullptr);
    h->step(2);
    run->StopAllSchedulersAndLayers();
    b2Body* body = character->getElementBody();
    const b2Vec2 at = body->GetPosition();
    fallTo(40);
    run->getScreenBurner()->RestartScreenBurner();
    run->SelectedRevivalType(RevivalSmallBlast);
    EXPECT_FALSE(run->getScreenBurner()->getCollisionEnabled());
    EXPECT_FLOAT_EQ(body->GetPosition().y, at.y - 2);
    EXPECT_EQ(character->getAtomicStartDistance(), 40);
    EXPECT_EQ(maskOf(character) & kObstacleBits, 0);
}

} // namespace
