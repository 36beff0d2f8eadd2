// The run controller in a real Arcade or Endless run booted headless: the
// distance and its cap, checkpoints, the camera, the end of the level,
// controls, pausing and what a run leaves behind.
#include "engine/actions/ActionInterval.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/scene/Sprite.h"
#include "game/app/AppDelegate.h"
#include "game/character/CMOXCharacter.h"
#include "game/level/CMOXBlockLayer.h"
#include "game/progression/CMOXDailyChallengeHandler.h"
#include "game/progression/CMOXGameManager.h"
#include "game/progression/CMOXMissionManager.h"
#include "game/run/CMOXCollisionFunctions.h"
#include "game/run/CMOXGameLayer.h"
#include "game/run/CMOXPhysicsElement.h"
#include "game/run/CMOXScores.h"
#include "game/screens/CMOXGameHudLayer.h"
#include "game/screens/CMOXPauseScreen.h"
#include "game/screens/CMOXSettingsManager.h"
#include "tests/support/Harness.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <unistd.h>
#include <vector>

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

TEST_F(RunController, CheckpointsArePassedWhereTheBlockLayerStartsThem)
{
    // A whole stage of the shipped mode file: the character goes down metre
    // by metre, the camera follows and the column is built underneath.
    CMOXGameLayer* run = startRun();
    ASSERT_NE(run, nullptr);
    ASSERT_NE(sprite, nullptr);
    CMOXBlockLayer* blocks = run->getBlockLayer();
    const int count = blocks->getCheckPointCount();
    ASSERT_GE(count, 2);
    std::vector<int> passedAt;     // run metres at which the controller passed a checkpoint
    std::vector<int> indexAfter;   // its checkpoint after each pass
    std::vector<float> blocksFrom; // run metres at which the column's next checkpoint begins
    int placing = blocks->getCheckPoint();
    const float dt = 1.0f / 60;
    for (int metres = 0; metres <= 10000 && !blocks->getCreatingStopped(); ++metres) {
        fallBy(run, metres * 35);
        if (run->getCheckpointsPassed() > int(passedAt.size())) {
            passedAt.push_back(run->getDistance());
            indexAfter.push_back(run->getCheckpointIndex());
        }
        run->UpdateBackgroundAndBlockLayer(dt);
        blocks->updateBlocks();
        if (blocks->getCheckPoint() != placing) {
            placing = blocks->getCheckPoint();
            blocksFrom.push_back(float(blocks->GetLastBlockCheckPointOfPreviousLevelCheckPoint()) +
                                 blocks->getDistanceCoveredForLastCheckPoint());
        }
    }
    ASSERT_FALSE(blocks->getLevelFailed());
    ASSERT_EQ(int(blocksFrom.size()), count - 1);
    ASSERT_EQ(int(passedAt.size()), count - 1);
    for (int n = 1; n < count; ++n) {
        SCOPED_TRACE(n);
        const int boundary = blocks->lastBlockCheckPointOf(n);
        // Both count checkpoint n as ending at the same distance: the
        // controller passes it there, and the first block of the next one is
        // the first block whose top lies at or past it.
        EXPECT_EQ(passedAt[std::size_t(n - 1)], boundary);
        EXPECT_EQ(indexAfter[std::size_t(n - 1)], n + 1);
        EXPECT_GE(blocksFrom[std::size_t(n - 1)], float(boundary));
        EXPECT_LT(blocksFrom[std::size_t(n - 1)], float(boundary) + 20 * 76.8f / 35);
    }
    // The end of the last checkpoint is the end of the stage, not a pass.
    EXPECT_EQ(run->getNextCheckpointDistance(), blocks->lastBlockCheckPointOf(count));
    fallBy(run, (blocks->lastBlockCheckPointOf(count) + 5) * 35);
    EXPECT_EQ(run->getCheckpointsPassed(), count - 1);
}

TEST_F(RunController, ALaterStartCheckpointIsPassedAtItsOwnEnd)
{
    h = std::make_unique<Harness>(HarnessOptions{.app = &app});
    CMOXGameManager* m = CMOXGameManager::sharedGameManager();
    m->setGameMode(GameModeArcade);
    m->setArcadeTheme(ThemePirate);
    m->setCheckPointType(static_cast<ECheckPointType>(4));
    m->loadGame();
    CMOXGameLayer* run = m->getGameLayer();
    ASSERT_NE(run, nullptr);
    CMOXBlockLayer* blocks = run->getBlockLayer();
    EXPECT_EQ(run->getCheckpointIndex(), 4);
    EXPECT_EQ(blocks->GetLastBlockCheckPointOfPreviousLevelCheckPoint(), blocks->lastBlockCheckPointOf(3));
    EXPECT_EQ(run->getNextCheckpointDistance(), blocks->lastBlockCheckPointOf(4));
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

// An Arcade checkpoint of the mode file: its block checkpoints and one bag
// entry per block name, the same weight in every stretch.
eng::ValueMap arcadeCheckpoint(const std::vector<int>& blockCheckPoints,
                               const std::vector<std::pair<std::string, int>>& blocks)
{
    eng::ValueVector values;
    for (int v : blockCheckPoints)
        values.emplace_back(std::to_string(v));
    eng::ValueVector kinds;
    for (const auto& [name, variants] : blocks) {
        eng::ValueVector occurance;
        for (std::size_t i = 0; i < blockCheckPoints.size(); ++i)
            occurance.emplace_back(eng::ValueMap{{"Probability", eng::Value("100")}});
        kinds.emplace_back(eng::ValueMap{{"BlockName", eng::Value(name)},
                                         {"AvailableBlocks", eng::Value(std::to_string(variants))},
                                         {"Occurance", eng::Value(occurance)}});
    }
    return {{"Lasagnas", eng::Value("10")}, {"BlockCheckPoints", eng::Value(values)}, {"Blocks", eng::Value(kinds)}};
}

TEST(RunStageEnd, OnlyAColumnThatRanOutAfterItsLastCheckpointCompletesTheStage)
{
    // A short stage over the shipped blocks: its first checkpoint is sound,
    // its second one is whatever the case gives.
    struct Case {
        const char* name;
        eng::ValueMap second;
        bool completed;
        const char* logged; // names the file that failed
    };
    const Case cases[] = {
        {"sound", arcadeCheckpoint({60}, {{"Plain", 6}}), true, nullptr},
        {"unreadable blocks", arcadeCheckpoint({60}, {{"Broken", 2}}), false, "TmxFiles/Broken_"},
        {"empty bag", arcadeCheckpoint({60}, {}), false, "GameModes/Arcade/arcade.plist"},
        {"no block checkpoints", arcadeCheckpoint({}, {{"Plain", 6}}), false, "GameModes/Arcade/arcade.plist"},
    };
    const char* assets = std::getenv("MUNGO_ASSETS");
    ASSERT_TRUE(assets && *assets);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path scratch =
            std::filesystem::temp_directory_path() / ("mungo-stage-end-" + std::to_string(::getpid()));
        std::filesystem::create_directories(scratch / "Common/GameModes/Arcade");
        std::filesystem::create_directories(scratch / "xhdpi/TmxFiles");
        std::ofstream(scratch / "xhdpi/TmxFiles/Broken_1.tmx") << "not a map";
        AppDelegate app;
        {
            Harness h({.app = &app, .assetRoots = {scratch.string(), assets}});
            eng::ValueVector checkpoints{eng::Value(arcadeCheckpoint({30}, {{"Plain", 6}})), eng::Value(c.second)};
            ASSERT_TRUE(
                eng::FileUtils::getInstance().writeToFile({{"CheckPoints", eng::Value(checkpoints)}},
                                                          (scratch / "Common/GameModes/Arcade/arcade.plist").string()));
            eng::FileUtils::getInstance().purgeCachedEntries();
            eng::LogCapture log;
            CMOXGameManager* m = CMOXGameManager::sharedGameManager();
            m->setGameMode(GameModeArcade);
            m->setArcadeTheme(ThemePirate);
            m->setCheckPointType(1);
            m->loadGame();
            CMOXGameLayer* run = m->getGameLayer();
            ASSERT_NE(run, nullptr);
            ASSERT_NE(run->getCharacter(), nullptr);
            run->getCharacter()->DisableCollission(); // straight down to wherever the column ends
            ASSERT_TRUE(h.stepUntil([&] { return run->hasEnded(); }, 30));
            EXPECT_EQ(m->GetIsPirateCompleted(), c.completed);
            EXPECT_EQ(m->GetIsDottieUnlocked(), c.completed);
            EXPECT_EQ(run->getBlockLayer()->getLevelFailed(), !c.completed);
            if (c.logged) {
                EXPECT_TRUE(log.contains(c.logged));
                EXPECT_TRUE(log.contains("without reward"));
            }
        }
        CMOXGameManager::purgeSharedGameManager();
        std::filesystem::remove_all(scratch);
    }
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

TEST_F(RunController, ASensitivityOutOfRangeReadsAsTheDefault)
{
    CMOXGameLayer* run = startRun();
    ASSERT_NE(run, nullptr);
    CMOXGameManager* m = CMOXGameManager::sharedGameManager();
    const float inf = std::numeric_limits<float>::infinity();
    for (float s : {inf, -inf, std::numeric_limits<float>::quiet_NaN(), 1e30f, -0.5f, 14.5f}) {
        SCOPED_TRACE(s);
        eng::UserDefault::getInstance().setFloatForKey("KeyOfAccelerometer", s);
        run->LeftControlButtonPressed();
        EXPECT_FLOAT_EQ(run->getControlInput(), -3.9f);
        run->RightControlButtonPressed();
        EXPECT_FLOAT_EQ(run->getControlInput(), 3.9f);
        // A new run's character gets the default too, and the world stays finite.
        m->loadGame();
        run = m->getGameLayer();
        ASSERT_NE(run, nullptr);
        ASSERT_NE(run->getCharacter(), nullptr);
        EXPECT_FLOAT_EQ(run->getCharacter()->getSensitivityFactor(), 1.5f);
        h->step(90);
        const b2Vec2 p = run->getCharacter()->getElementBody()->GetPosition();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    }
}

TEST_F(RunController, ATiltSampleFromTheDeviceSteersTheRun)
{
    CMOXGameLayer* run = startRun();
    ASSERT_NE(run, nullptr);
    CMOXSettingsManager::SharedSettingsManager()->SetTypeOfControl(ControlTilt);
    CMOXGameManager::sharedGameManager()->ChangeControlSettings();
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

TEST_F(RunController, ElementsLeavingInAnyOrderTakeOnlyThemselvesFromTheRun)
{
    CMOXGameLayer* run = startRun();
    ASSERT_NE(run, nullptr);
    h->step(2);
    const std::size_t base = CMOXGameLayer::getRegisteredElementCount();
    std::vector<eng::RefPtr<TimedElement>> elements;
    {
        eng::AutoreleasePool pool; // the list holds the last reference
        for (int i = 0; i < 12; ++i)
            elements.push_back(eng::createAutoreleased<TimedElement>());
    }
    ASSERT_EQ(CMOXGameLayer::getRegisteredElementCount(), base + elements.size());
    // A block's worth going from its end, then from its start, then apart.
    std::size_t live = elements.size();
    for (int i : {11, 10, 0, 1, 6, 3, 9}) {
        elements[std::size_t(i)] = nullptr;
        --live;
        EXPECT_EQ(CMOXGameLayer::getRegisteredElementCount(), base + live) << "after element " << i;
    }
    // The run reaches exactly the elements still there.
    run->FreezeAllRegisteredElements();
    for (auto& e : elements) {
        if (e) {
            EXPECT_TRUE(e->getFreezed());
        }
    }
    run->UnfreezeAllRegisteredElements();
    elements.clear();
    EXPECT_EQ(CMOXGameLayer::getRegisteredElementCount(), base);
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

TEST_F(RunController, LeavingTheAppPausesTheRunUntilThePlayerResumesIt)
{
    // It comes back with the pause screen; resumed by its resume button or
    // by the back key, each after the countdown.
    for (bool tap : {true, false}) {
        SCOPED_TRACE(tap ? "the resume button" : "the back key");
        CMOXGameLayer* run = startRun();
        ASSERT_NE(run, nullptr);
        h->stepSeconds(2);
        eng::RefPtr<TimedElement> element = eng::createAutoreleased<TimedElement>();
        ASSERT_TRUE(element);
        element->PerformSelectorRepeatForEver(0.1f, schedule_selector(TimedElement::tick));
        h->stepSeconds(0.3f);

        h->enterBackground();
        EXPECT_TRUE(run->IsGamePaused());
        EXPECT_FALSE(run->isStopped());
        h->enterForeground();
        const float blocks = run->getBlockLayer()->getPositionY();
        const b2Vec2 body = run->getCharacter()->getElementBody()->GetPosition();
        const int ticks = element->ticks;
        h->stepSeconds(2);
        // Back on screen it waits: no timers, no scrolling, no physics.
        EXPECT_TRUE(run->IsGamePaused());
        EXPECT_EQ(element->ticks, ticks);
        EXPECT_EQ(run->getBlockLayer()->getPositionY(), blocks);
        EXPECT_EQ(run->getCharacter()->getElementBody()->GetPosition(), body);

        auto* hud = dynamic_cast<CMOXGameHudLayer*>(CMOXGameManager::sharedGameManager()->getHudLayer());
        ASSERT_NE(hud, nullptr);
        ASSERT_NE(hud->getPauseScreen(), nullptr);
        // The pause screen takes every touch: a tap beside its buttons does nothing.
        h->tap({700, 100});
        EXPECT_TRUE(run->IsGamePaused());
        if (tap)
            h->tapNode(hud->getPauseScreen()->getResumeButton()->getMenuItem());
        else
            h->back();
        EXPECT_TRUE(run->IsGamePaused()); // 3, 2, 1, Go first
        EXPECT_TRUE(hud->isCountingDown());
        h->stepSeconds(4);
        EXPECT_FALSE(run->IsGamePaused());
        EXPECT_EQ(hud->getPauseScreen(), nullptr);
        const int ticksAfterCountdown = element->ticks;
        h->stepSeconds(0.5f);
        EXPECT_GT(element->ticks, ticksAfterCountdown);
        EXPECT_GT(element->ticks, ticks);
        EXPECT_GT(run->getBlockLayer()->getPositionY(), blocks);
        // Once running, a tap is the game's again, not a resume.
        h->tap({384, 512});
        EXPECT_FALSE(run->IsGamePaused());
        element = nullptr;
        h.reset();
        CMOXGameManager::purgeSharedGameManager();
    }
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
    eng::RefPtr<TimedElement> element = eng::createAutoreleased<TimedElement>();
    ASSERT_TRUE(element);
    element->PerformSelectorRepeatForEver(0.1f, schedule_selector(TimedElement::tick));
    h->stepSeconds(2); // the first run's scene is gone by now
    // So pausing the new run still reaches its elements.
    second->PauseGame();
    const int ticks = element->ticks;
    h->stepSeconds(1);
    EXPECT_EQ(element->ticks, ticks);
    second->ResumeGame();
    // It is still on the list: letting it go takes exactly it off (the new
    // run's blocks bring their own items meanwhile).
    const std::size_t withElement = CMOXGameLayer::getRegisteredElementCount();
    element = nullptr;
    EXPECT_EQ(CMOXGameLayer::getRegisteredElementCount(), withElement - 1);
}

TEST_F(RunController, RunsLeaveNoNodesBehind)
{
    CMOXScores::getSharedScores(); // these live for the whole process
    CMOXMissionManager::sharedManager();
    CMOXDailyChallengeHandler::SharedHandler();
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

TEST_F(RunController, RestartsFasterThanTheFadeHoldNoMoreThanTwoRuns)
{
    startRun();
    CMOXGameManager* m = CMOXGameManager::sharedGameManager();
    h->step();
    m->loadGame();
    h->step();
    // Two runs on stage: the one leaving and the one arriving.
    const long twoRuns = eng::Node::getLiveNodeCount();
    for (int i = 0; i < 20; ++i) {
        m->loadGame();
        h->step(); // far less than the fade takes
        ASSERT_NE(m->getGameLayer(), nullptr);
    }
    EXPECT_LE(eng::Node::getLiveNodeCount(), twoRuns + twoRuns / 4);
    h->stepSeconds(1.5f);
    EXPECT_EQ(eng::Director::getInstance()->getRunningScene(), m->getCurrentSceneInstance());
}

} // namespace
