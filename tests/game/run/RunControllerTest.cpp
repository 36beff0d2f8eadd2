// The run controller in a real Arcade or Endless run booted headless: the
// distance and its cap, checkpoints, the camera, the end of the level,
// controls, pausing and what a run leaves behind.
#include "engine/actions/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/io/UserDefault.h"
#include "engine/scene/Sprite.h"
#include "game/app/AppDelegate.h"
#include "game/character/CMOXCharacter.h"
#include "game/level/CMOXBlockLayer.h"
#include "game/progression/CMOXGameManager.h"
#include "game/run/CMOXCollisionFunctions.h"
#include "game/run/CMOXGameLayer.h"
#include "game/run/CMOXPhysicsElement.h"
#include "game/run/CMOXScores.h"
#include "tests/support/Harness.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>

using eng::test::Harness;
using eng::test::HarnessOptions;

namespace {

// An element that counts its repeating timer, its one-shot timer and an
// action on its own node.
class TimedElement : public CMOXPhysicsElement {
public:
    TimedElement() = default;
    bool init() { return initWithSpriteAndBody(nullptr, nullptr); }
    void tick(float) { ++ticks; }
    void once(float) { ++fired; }
    int ticks = 0;
    int fired = 0;
};

class RunController : public ::testing::Test {
protected:
    void TearDown() override
    {
        h.reset();
        CMOXGameManager::purgeSharedGameManager();
    }

    CMOXGameLayer* startRun(EGameModes mode = GameModeArcade)
    {
        h = std::make_unique<Harness>(HarnessOptions{.app = &app});
        CMOXGameManager* m = CMOXGameManager::sharedGameManager();
        m->setGameMode(mode);
        m->setArcadeTheme(ThemePirate);
        m->setCheckPointType(static_cast<ECheckPointType>(1));
        m->loadGame();
        CMOXGameLayer* run = m->getGameLayer();
        if (run) {
            sprite = run->getCharacter() ? run->getCharacter()->getElementSprite() : nullptr;
            startY = static_cast<int>(eng::Director::getInstance()->getVisibleSize().height * 0.5f);
        }
        return run;
    }

    // Puts the character sprite `points` below its start height and measures.
    void fallBy(CMOXGameLayer* run, int points)
    {
        sprite->setPositionY(static_cast<float>(startY - points));
        run->UpdateCharacter();
    }

    // Puts the character sprite at a screen-space height.
    void placeOnScreen(CMOXGameLayer* run, float screenY)
    {
        CMOXBlockLayer* blocks = run->getBlockLayer();
        sprite->setPosition(blocks->convertToNodeSpace(eng::Vec2(384, screenY)));
    }

    AppDelegate app;
    std::unique_ptr<Harness> h;
    eng::Sprite* sprite = nullptr;
    int startY = 0;
};

TEST_F(RunController, RunMetresAreWhole35PointFalls)
{
    CMOXGameLayer* run = startRun();
    ASSERT_NE(run, nullptr);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(CMOXGameLayer::runMetre(), 35);
    struct Case {
        int fall, metres;
    };
    // A rise counts nothing; a fall counts only whole metres.
    for (Case c : {Case{0, 0}, {34, 0}, {35, 1}, {69, 1}, {70, 2}, {-34, 0}, {-35, 0}}) {
        SCOPED_TRACE(c.fall);
        fallBy(run, c.fall);
        EXPECT_EQ(run->getFallenPoints(), c.fall);
        EXPECT_EQ(run->getDistance(), c.metres);
    }
}

TEST_F(RunController, ArcadeDistanceIsCappedAndEndlessIsNot)
{
    struct Case {
        EGameModes mode;
        int metres, shown;
    };
    for (Case c : {Case{GameModeArcade, 9999, 9999}, {GameModeArcade, 10005, 10000}, {GameModeEndless, 10005, 10005}}) {
        SCOPED_TRACE(c.metres);
        CMOXGameLayer* run = startRun(c.mode);
        ASSERT_NE(run, nullptr);
        ASSERT_NE(sprite, nullptr);
        fallBy(run, c.metres * 35);
        EXPECT_EQ(run->getDistance(), c.shown);
        h.reset();
        CMOXGameManager::purgeSharedGameManager();
    }
}

TEST_F(RunController, CheckpointsArePassedAtTheirDistances)
{
    CMOXGameLayer* run = startRun();
    ASSERT_NE(run, nullptr);
    ASSERT_NE(sprite, nullptr);
    eng::ValueVector checkPoints =
        eng::valueFor(CMOXGameManager::GetDictionaryForFilename("GameModes/Arcade/arcade.plist"), "CheckPoints")
            .asValueVector();
    ASSERT_GE(checkPoints.size(), 3u);
    auto blockCheckPoint = [&](std::size_t checkpoint, std::size_t index) {
        return checkPoints[checkpoint]["BlockCheckPoints"].at(index).asInt();
    };
    // The first checkpoint starts at its first block, so its second one is the next.
    const int first = blockCheckPoint(0, 1);
    const int second = blockCheckPoint(1, 0);
    EXPECT_EQ(run->getCheckpointIndex(), 1);
    EXPECT_EQ(run->getNextCheckpointDistance(), first);

    fallBy(run, (first - 1) * 35);
    EXPECT_EQ(run->getCheckpointsPassed(), 0);
    fallBy(run, first * 35);
    EXPECT_EQ(run->getCheckpointsPassed(), 1);
    EXPECT_EQ(run->getCheckpointIndex(), 2);
    EXPECT_EQ(run->getNextCheckpointDistance(), second);
    // Staying at the same distance passes nothing more.
    fallBy(run, first * 35 + 34);
    EXPECT_EQ(run->getCheckpointsPassed(), 1);
    fallBy(run, second * 35);
    EXPECT_EQ(run->getCheckpointsPassed(), 2);
    EXPECT_EQ(run->getCheckpointIndex(), 3);
    EXPECT_EQ(run->getNextCheckpointDistance(), blockCheckPoint(2, 0));
}

TEST_F(RunController, TheCameraOnlyEverMovesUp)
{
    CMOXGameLayer* run = startRun();
    ASSERT_NE(run, nullptr);
    ASSERT_NE(sprite, nullptr);
    const float middle = eng::Director::getInstance()->getVisibleSize().height * 0.5f;
    const float dt = 1.0f / 60;
    const float autoScroll = dt * 65;
    struct Case {
        float screenY; // the character's height on the screen
        float up;      // how far the level moves up this frame
    };
    // Below the middle the camera catches up at once; half a point is not
    // worth it; at or above the middle the world keeps scrolling on its own.
    for (Case c :
         {Case{middle - 200, 200}, {middle - 0.3f, autoScroll}, {middle, autoScroll}, {middle + 150, autoScroll}}) {
        SCOPED_TRACE(c.screenY);
        placeOnScreen(run, c.screenY);
        const float before = run->getBlockLayer()->getPositionY();
        run->UpdateBackgroundAndBlockLayer(dt);
        EXPECT_NEAR(run->getBlockLayer()->getPositionY() - before, c.up, 1e-3);
    }
    // A character high above the middle for a whole second: 65 points up.
    const float before = run->getBlockLayer()->getPositionY();
    for (int i = 0; i < 60; ++i) {
        placeOnScreen(run, middle + 300);
        run->UpdateBackgroundAndBlockLayer(dt);
    }
    EXPECT_NEAR(run->getBlockLayer()->getPositionY() - before, 65, 0.01);
}

TEST_F(RunController, AfterTheLastCheckpointTheRunEndsWhenTheSpriteHasLeftTheScreen)
{
    CMOXGameLayer* run = startRun();
    ASSERT_NE(run, nullptr);
    ASSERT_NE(sprite, nullptr);
    run->BlockLayerDidReachEndOfCheckPoint();
    EXPECT_FALSE(run->isScrollingEnabled());

    const float half = sprite->getBoundingBox().size.height * 0.5f;
    const float dt = 1.0f / 60;
    struct Case {
        float bottom; // the sprite's lowest screen y
        bool ended;
    };
    // The camera stays where it is, whatever the character does, and the run
    // goes on until the whole sprite is below the screen's bottom edge.
    for (Case c : {Case{300, false}, {0.5f, false}, {0, false}, {-0.5f, true}}) {
        SCOPED_TRACE(c.bottom);
        placeOnScreen(run, c.bottom + half);
        const float before = run->getBlockLayer()->getPositionY();
        run->UpdateBackgroundAndBlockLayer(dt);
        EXPECT_EQ(run->getBlockLayer()->getPositionY(), before);
        run->TrackCharacter();
        EXPECT_EQ(run->hasEnded(), c.ended);
        EXPECT_EQ(run->isStopped(), c.ended);
    }
    EXPECT_TRUE(run->IsGamePaused());
}

TEST_F(RunController, AfterTheLastCheckpointAFallingCharacterEndsTheRun)
{
    CMOXGameLayer* run = startRun();
    ASSERT_NE(run, nullptr);
    ASSERT_NE(sprite, nullptr);
    h->stepSeconds(1);
    run->getCharacter()->DisableCollission(); // nothing holds it up any more
    run->BlockLayerDidReachEndOfCheckPoint();
    const float blocks = run->getBlockLayer()->getPositionY();
    ASSERT_TRUE(h->stepUntil([&] { return run->hasEnded(); }, 10));
    EXPECT_EQ(run->getBlockLayer()->getPositionY(), blocks);
    const eng::Vec2 onScreen = run->getBlockLayer()->convertToWorldSpace(sprite->getPosition());
    EXPECT_LT(onScreen.y - sprite->getBoundingBox().size.height * 0.5f, 0);
    // Stopped: later frames change nothing.
    const float y = sprite->getPositionY();
    h->stepSeconds(1);
    EXPECT_EQ(sprite->getPositionY(), y);
}

TEST(RunControls, TiltGivesFullSpeedOneWay)
{
    struct Case {
        double ax;
        float sensitivity;
        float control;
    };
    // Only the sign of the tilt counts; a level device (v = 0.03) runs right.
    for (Case c : {Case{0.0, 1, 3.9f},
                   {0.5, 1, 3.9f},
                   {-0.5, 1, -3.9f},
                   {-0.02, 1, 3.9f},
                   {-0.04, 1, -3.9f},
                   {0.8, 2, 3.6f},
                   {-0.8, 2, -3.6f},
                   {-1.0, 0, -4.2f}}) {
        SCOPED_TRACE(c.ax);
        EXPECT_FLOAT_EQ(CMOXGameLayer::ControlInputForTilt(c.ax, c.sensitivity), c.control);
    }
    // Around the level point (-0.03 / 0.9 g) the value jumps from full left
    // to full right with nothing in between.
    int lefts = 0, rights = 0;
    for (double ax = -0.0334; ax < -0.0333; ax += 1e-7) {
        const float control = CMOXGameLayer::ControlInputForTilt(ax, 1);
        if (control == 0.0f)
            continue; // a quotient of exactly 0
        ASSERT_FLOAT_EQ(std::fabs(control), 3.9f) << ax;
        (control < 0 ? lefts : rights)++;
    }
    EXPECT_GT(lefts, 0);
    EXPECT_GT(rights, 0);
}

TEST_F(RunController, ButtonsFollowTheSensitivityAndKeepTheLastWay)
{
    CMOXGameLayer* run = startRun();
    ASSERT_NE(run, nullptr);
    struct Case {
        float sensitivity;
        float speed;
    };
    for (Case c : {Case{1.0f, 3.9f}, {2.0f, 3.6f}, {0.5f, 4.05f}}) {
        SCOPED_TRACE(c.sensitivity);
        eng::UserDefault::getInstance().setFloatForKey("KeyOfAccelerometer", c.sensitivity);
        run->LeftControlButtonPressed();
        EXPECT_FLOAT_EQ(run->getControlInput(), -c.speed);
        run->LeftControlButtonReleased();
        EXPECT_FLOAT_EQ(run->getControlInput(), -c.speed);
        run->RightControlButtonPressed();
        EXPECT_FLOAT_EQ(run->getControlInput(), c.speed);
        run->RightControlButtonReleased();
        EXPECT_FLOAT_EQ(run->getControlInput(), c.speed);
    }
    // A tilt sample goes through the same sensitivity.
    eng::UserDefault::getInstance().setFloatForKey("KeyOfAccelerometer", 2.0f);
    eng::Acceleration left{};
    left.x = -0.5;
    run->didAccelerate(&left);
    EXPECT_FLOAT_EQ(run->getControlInput(), -3.6f);
}

TEST_F(RunController, ATiltSampleFromTheDeviceSteersTheRun)
{
    CMOXGameLayer* run = startRun();
    ASSERT_NE(run, nullptr);
    h->step(2);
    EXPECT_EQ(run->getControlInput(), 0.0f); // nobody has steered yet
    h->tilt(-0.5);
    h->step(2);
    EXPECT_FLOAT_EQ(run->getControlInput(), -3.9f);
    h->tilt(0.2);
    h->step(2);
    EXPECT_FLOAT_EQ(run->getControlInput(), 3.9f);
}

TEST_F(RunController, PauseAndResumeInTheWrongStateAreIgnored)
{
    CMOXGameLayer* run = startRun();
    ASSERT_NE(run, nullptr);
    h->step(2);
    run->ResumeGame(); // while running
    EXPECT_FALSE(run->IsGamePaused());
    run->PauseGame();
    run->PauseGame();
    run->PauseGameForTutorial();
    EXPECT_TRUE(run->IsGamePaused());
    run->ResumeGame(); // one resume undoes any number of pauses
    EXPECT_FALSE(run->IsGamePaused());
    run->ResumeGameForTutorial();
    EXPECT_FALSE(run->IsGamePaused());
    // The frame runs again: the world steps and the level scrolls.
    const float before = run->getBlockLayer()->getPositionY();
    h->step(10);
    EXPECT_GT(run->getBlockLayer()->getPositionY(), before);
}

TEST_F(RunController, PausingStopsTheTimersAndActionsOfElementsAndTheSubtree)
{
    CMOXGameLayer* run = startRun();
    ASSERT_NE(run, nullptr);
    h->step(2);
    const std::size_t registered = CMOXGameLayer::getRegisteredElementCount();
    eng::RefPtr<TimedElement> element = eng::createAutoreleased<TimedElement>();
    ASSERT_TRUE(element);
    EXPECT_EQ(CMOXGameLayer::getRegisteredElementCount(), registered + 1);
    element->PerformSelectorRepeatForEver(0.1f, schedule_selector(TimedElement::tick));
    element->PerformSelector(0.5f, schedule_selector(TimedElement::once));
    // An action on a node in the controller's subtree.
    eng::Node* mover = eng::Node::create();
    run->addChild(mover);
    mover->runAction(eng::RepeatForever::create(eng::MoveBy::create(1, eng::Vec2(60, 0))));

    h->stepSeconds(0.25f);
    EXPECT_GE(element->ticks, 1);
    EXPECT_EQ(element->fired, 0);
    run->PauseGame();
    const int ticks = element->ticks;
    const float x = mover->getPositionX();
    h->stepSeconds(1);
    EXPECT_EQ(element->ticks, ticks);
    EXPECT_EQ(element->fired, 0);
    EXPECT_EQ(mover->getPositionX(), x);

    run->ResumeGame();
    h->stepSeconds(0.5f);
    EXPECT_GT(element->ticks, ticks);
    EXPECT_EQ(element->fired, 1); // the rest of its delay ran after the resume
    EXPECT_GT(mover->getPositionX(), x);

    // The level may have grown meanwhile; releasing the element takes only it away.
    const std::size_t live = CMOXGameLayer::getRegisteredElementCount();
    element = nullptr;
    EXPECT_EQ(CMOXGameLayer::getRegisteredElementCount(), live - 1);
}

TEST_F(RunController, ARunPausedDuringItsFadeInStaysPaused)
{
    CMOXGameLayer* run = startRun();
    ASSERT_NE(run, nullptr);
    run->PauseGame(); // before the scene has finished coming in
    const float before = run->getBlockLayer()->getPositionY();
    h->stepSeconds(2);
    EXPECT_TRUE(run->IsGamePaused());
    EXPECT_FALSE(run->isStopped());
    EXPECT_EQ(run->getBlockLayer()->getPositionY(), before);
    run->ResumeGame();
    EXPECT_FALSE(run->IsGamePaused());
    h->stepSeconds(0.5f);
    EXPECT_GT(run->getBlockLayer()->getPositionY(), before);
}

TEST_F(RunController, ACharacterThatNeverLandsLeavesTheRunGoingWithoutSteering)
{
    CMOXGameLayer* run = startRun();
    ASSERT_NE(run, nullptr);
    ASSERT_NE(run->getCharacter(), nullptr);
    run->getCharacter()->DisableCollission();
    h->stepSeconds(3);
    EXPECT_FALSE(run->hasLanded());
    EXPECT_EQ(run->getCharacter()->getCollidedElement(), nullptr);
    EXPECT_FALSE(run->IsGamePaused());
    EXPECT_EQ(run->getControlInput(), 0.0f);
    EXPECT_GT(run->getFallenPoints(), 0); // still falling, not stopped
}

TEST_F(RunController, ALandedCharacterStartsWithoutSteeringWhileNoTutorialIsDue)
{
    CMOXGameLayer* run = startRun();
    ASSERT_NE(run, nullptr);
    ASSERT_TRUE(h->stepUntil([&] { return run->hasLanded(); }, 10));
    EXPECT_NE(run->getCharacter()->getCollidedElement(), nullptr);
    EXPECT_FALSE(run->IsGamePaused());
    EXPECT_EQ(run->getControlInput(), 0.0f);
}

TEST_F(RunController, TheSameSeedAndInputsGiveTheSameRun)
{
    struct Snapshot {
        float x, y, blocks;
        int fallen;
        bool operator==(const Snapshot&) const = default;
    };
    auto play = [&] {
        CMOXGameLayer* run = startRun();
        EXPECT_NE(run, nullptr);
        Snapshot s{};
        if (!run)
            return s;
        h->stepSeconds(2);
        h->tilt(0.4);
        h->stepSeconds(3);
        h->tilt(-0.4);
        h->stepSeconds(3);
        const b2Vec2 p = run->getCharacter()->getElementBody()->GetPosition();
        s = {p.x, p.y, run->getBlockLayer()->getPositionY(), run->getFallenPoints()};
        h.reset();
        CMOXGameManager::purgeSharedGameManager();
        return s;
    };
    const Snapshot first = play();
    const Snapshot second = play();
    EXPECT_GT(first.fallen, 0);
    EXPECT_TRUE(first == second) << first.x << "," << first.y << " vs " << second.x << "," << second.y;
}

TEST_F(RunController, ARunStartedOverTheLastOneKeepsItsElementsRegistered)
{
    // A restart builds the new run while the old one is still on screen; the
    // old one goes only when the new scene has taken over.
    CMOXGameLayer* first = startRun();
    ASSERT_NE(first, nullptr);
    h->stepSeconds(1);
    CMOXGameManager* m = CMOXGameManager::sharedGameManager();
    m->loadGame();
    CMOXGameLayer* second = m->getGameLayer();
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);
    const std::size_t registered = CMOXGameLayer::getRegisteredElementCount();
    EXPECT_GT(registered, 0u);
    const int blocks = second->getBlockLayer()->getBlocksCreated();
    eng::RefPtr<TimedElement> element = eng::createAutoreleased<TimedElement>();
    ASSERT_TRUE(element);
    element->PerformSelectorRepeatForEver(0.1f, schedule_selector(TimedElement::tick));
    h->stepSeconds(2); // the first run's scene is gone by now
    if (second->getBlockLayer()->getBlocksCreated() == blocks)
        EXPECT_EQ(CMOXGameLayer::getRegisteredElementCount(), registered + 1);
    else // a block came in meanwhile, with elements of its own
        EXPECT_GT(CMOXGameLayer::getRegisteredElementCount(), registered + 1);
    // So pausing the new run still reaches its elements.
    second->PauseGame();
    const int ticks = element->ticks;
    h->stepSeconds(1);
    EXPECT_EQ(element->ticks, ticks);
    second->ResumeGame();
    element = nullptr;
}

TEST_F(RunController, RunsLeaveNoNodesBehind)
{
    CMOXScores::getSharedScores(); // lives for the whole process
    const long before = eng::Node::getLiveNodeCount();
    startRun();
    CMOXGameManager* m = CMOXGameManager::sharedGameManager();
    ASSERT_NE(m->getGameLayer(), nullptr);
    h->stepSeconds(2);
    m->loadGame();
    h->stepSeconds(2);
    h.reset();
    CMOXGameManager::purgeSharedGameManager();
    EXPECT_EQ(CMOXGameLayer::getRegisteredElementCount(), 0u);
    EXPECT_EQ(eng::Node::getLiveNodeCount(), before);
}

} // namespace
