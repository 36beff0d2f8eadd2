// The fire at the top of the screen: its speed by distance, the ramp toward
// a level's speed, the drop to the home line when the character is stuck,
// the clamped drawing and its enabling and disabling.
#include "game/level/CMOXScreenBurner.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "game/app/AppDelegate.h"
#include "game/progression/CMOXGameManager.h"
#include "game/run/CMOXScores.h"
#include "tests/support/Harness.h"
#include "tests/support/NullPhysicsElementDelegate.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

using eng::test::Harness;
using eng::test::HarnessOptions;

namespace {

class FireWatcher : public NullPhysicsElementDelegate {
public:
    bool GetCanFreeze() override { return frozen; }
    eng::Vec2 ScreenBurnerGetCharacterPosition() override { return character; }
    void ScreenBurnerDidChangeSpeedLevel(int level) override { levels.push_back(level); }
    bool frozen = false;
    eng::Vec2 character{384, 300};
    std::vector<int> levels;
};

constexpr float kDt = 1.0f / 60;
constexpr float kHome = 1024 - 50; // the home line the run gives the fire

class ScreenBurner : public ::testing::Test {
protected:
    void SetUp() override
    {
        h = std::make_unique<Harness>(HarnessOptions{.app = &app});
        scores()->reset();
        scores()->setDistance(0);
        level = eng::Node::create();
        burner = CMOXScreenBurner::create(eng::Color4B(0, 0, 0, 125), 768, 1024, eng::Vec2(0, kHome));
        ASSERT_NE(burner, nullptr);
        burner->setDelegate(&watcher);
        level->addChild(burner, 30);
        burner->unscheduleUpdate(); // the tests give the frames themselves
    }
    void TearDown() override
    {
        level = nullptr;
        burner = nullptr;
        h.reset();
        CMOXGameManager::purgeSharedGameManager();
        CMOXScores::purgeSharedScores();
    }
    static CMOXScores* scores() { return CMOXScores::getSharedScores(); }
    void frameAt(int metres)
    {
        scores()->setDistance(metres);
        burner->update(kDt);
    }
    // Past the start and the initial phase, into the levels.
    void leaveInitialPhase()
    {
        frameAt(60);
        ASSERT_FALSE(burner->isInitialPhase());
    }
    float drawnWorldY() const { return level->convertToWorldSpace(burner->getPosition()).y; }

    AppDelegate app;
    std::unique_ptr<Harness> h;
    FireWatcher watcher;
    eng::RefPtr<eng::Node> level;
    eng::RefPtr<CMOXScreenBurner> burner;
};

TEST_F(ScreenBurner, WaitsUntilFiftyMetresPastItsStartThenRunsTheInitialPhaseAtSeventy)
{
    EXPECT_FLOAT_EQ(burner->getStartDistance(), 50);
    EXPECT_TRUE(burner->isInitialPhase());
    EXPECT_FLOAT_EQ(burner->getSpeed(), 70);
    EXPECT_EQ(burner->getLastReportedLevel(), 0); // told at set-up to the run's controller
    for (int m : {0, 20, 50}) {
        frameAt(m);
        EXPECT_FLOAT_EQ(burner->getLogicalPosition().y, kHome) << m;
    }
    frameAt(51);
    // 5 points per second for each unit of speed.
    EXPECT_NEAR(burner->getLogicalPosition().y, kHome - 5 * 70 * kDt, 1e-3);
}

TEST_F(ScreenBurner, PassingTwoLevelDistancesInOneFrameReportsOnlyTheLastAndRampsFromThePreviousTarget)
{
    leaveInitialPhase();
    frameAt(1001);
    EXPECT_EQ(burner->getLevelIndex(), 2);
    EXPECT_EQ(burner->getNextLevelDistance(), 2000);
    EXPECT_FLOAT_EQ(burner->getSpeed(), 71);
    EXPECT_FLOAT_EQ(burner->getCurrentSpeed(), 70.5f);
    EXPECT_FLOAT_EQ(burner->getCatchUpDistance(), 1026);
    EXPECT_EQ(watcher.levels, std::vector<int>{2});
    // Far on, the last level holds for good.
    frameAt(20000);
    EXPECT_EQ(burner->getLevelIndex(), CMOXScreenBurner::kSpeedLevels - 1);
    EXPECT_FLOAT_EQ(burner->getSpeed(), 75);
    EXPECT_EQ(watcher.levels.back(), CMOXScreenBurner::kSpeedLevels - 1);
}

TEST_F(ScreenBurner, TheSpeedClimbsATenthAndAHalfEveryTenMetresAndNeverPassesTheTarget)
{
    struct Case {
        int enter; // metres at which the level changes
        float from, to;
        int steps;
    };
    for (Case c : {Case{501, 70, 70.5f, 3}, Case{8001, 74, 75, 5}}) {
        TearDown();
        SetUp();
        leaveInitialPhase();
        frameAt(c.enter);
        ASSERT_FLOAT_EQ(burner->getCurrentSpeed(), c.from) << c.enter;
        ASSERT_FLOAT_EQ(burner->getSpeed(), c.to) << c.enter;
        int steps = 0;
        float last = burner->getCurrentSpeed();
        for (int m = c.enter + 1; m < c.enter + 200; ++m) {
            frameAt(m);
            EXPECT_LE(burner->getCurrentSpeed(), c.to) << m;
            if (burner->getCurrentSpeed() != last) {
                ++steps;
                // One step per ten metres.
                EXPECT_NEAR(burner->getCurrentSpeed() - last, 0.2f, 0.1f + 1e-4f) << m;
                last = burner->getCurrentSpeed();
            }
        }
        EXPECT_EQ(steps, c.steps) << c.enter;
        EXPECT_FLOAT_EQ(burner->getCurrentSpeed(), c.to) << c.enter;
    }
}

TEST_F(ScreenBurner, ACharacterStuckForTwoSecondsBringsALaggingFireToItsHomeLine)
{
    leaveInitialPhase();
    // The level has scrolled far up: the fire's place in it is off the top.
    level->setPositionY(3000);
    burner->MoveBy(eng::Vec2(0, 0));
    EXPECT_FLOAT_EQ(drawnWorldY(), kHome);
    watcher.character = level->convertToNodeSpace(eng::Vec2(384, 300));
    frameAt(61);
    int frames = 0;
    while (burner->getIdleTime() < 2.0f && frames < 600) {
        EXPECT_GT(level->convertToWorldSpace(burner->getLogicalPosition()).y, kHome + 1000) << frames;
        frameAt(61);
        ++frames;
    }
    EXPECT_NEAR(frames * kDt, 2.0f, 2 * kDt);
    // At once on the home line, and coming down from there.
    EXPECT_LE(level->convertToWorldSpace(burner->getLogicalPosition()).y, kHome);
    EXPECT_GT(level->convertToWorldSpace(burner->getLogicalPosition()).y, kHome - 10);
    // Progress again resets the count.
    frameAt(62);
    frameAt(62);
    EXPECT_LT(burner->getIdleTime(), 0.1f);
}

TEST_F(ScreenBurner, TheDrawnFireStaysBetweenItsHomeLineAndTheBottomOfTheScreen)
{
    struct Case {
        float levelY, logicalY, drawnY;
    };
    for (Case c : {Case{3000, kHome, kHome}, Case{0, 500, 500}, Case{-2000, kHome, 0}, Case{0, -40, 0}}) {
        level->setPositionY(c.levelY);
        burner->MoveBy(eng::Vec2(0, c.logicalY - burner->getLogicalPosition().y));
        EXPECT_FLOAT_EQ(burner->getLogicalPosition().y, c.logicalY);
        EXPECT_FLOAT_EQ(drawnWorldY(), c.drawnY) << c.levelY << " " << c.logicalY;
    }
    burner->ResetScreenBurner();
    EXPECT_FLOAT_EQ(drawnWorldY(), kHome);
    EXPECT_EQ(burner->getLogicalPosition(), burner->getPosition());
}

TEST_F(ScreenBurner, AFrozenScreenHoldsTheFire)
{
    leaveInitialPhase();
    const float y = burner->getLogicalPosition().y;
    watcher.frozen = true;
    for (int m = 61; m < 120; ++m)
        frameAt(m);
    EXPECT_FLOAT_EQ(burner->getLogicalPosition().y, y);
    watcher.frozen = false;
    frameAt(121);
    EXPECT_LT(burner->getLogicalPosition().y, y);
}

TEST_F(ScreenBurner, PausesAndDisablesLastTheirTimeAndTheRunsEndDisablesForGood)
{
    auto* scene = eng::Scene::create();
    scene->addChild(level);
    h->show(scene);
    burner->RestartScreenBurner();

    burner->StopScreenBurnerForSeconds(1);
    EXPECT_FALSE(burner->isUpdating());
    EXPECT_TRUE(burner->getCollisionEnabled());
    h->stepSeconds(1.1f);
    EXPECT_TRUE(burner->isUpdating());

    burner->DisableScreenBurnerForSeconds(5);
    EXPECT_FALSE(burner->getCollisionEnabled());
    // Already disabled: a shorter pause does not shorten it.
    burner->StopScreenBurnerForSeconds(1);
    h->stepSeconds(4.5f);
    EXPECT_FALSE(burner->getCollisionEnabled());
    h->stepSeconds(0.6f);
    EXPECT_TRUE(burner->getCollisionEnabled());
    EXPECT_TRUE(burner->isUpdating());

    // The run ends while the fire is paused or disabled for a while: the
    // pending restart must not bring it back.
    for (bool disabled : {false, true}) {
        burner->RestartScreenBurner();
        if (disabled)
            burner->DisableScreenBurnerForSeconds(2);
        else
            burner->StopScreenBurnerForSeconds(2);
        burner->DisableScreenBurner();
        h->stepSeconds(3);
        EXPECT_FALSE(burner->getCollisionEnabled()) << disabled;
        EXPECT_FALSE(burner->isUpdating()) << disabled;
    }
}

} // namespace
