// The run's frame profile: off, a run records nothing; on, every part the run
// does gets its time, and the parts stay within the frames they belong to.
#include "engine/base/Log.h"
#include "game/app/AppDelegate.h"
#include "game/progression/CMOXGameManager.h"
#include "game/run/CMOXFrameProfile.h"
#include "game/run/CMOXGameLayer.h"
#include "tests/support/Harness.h"

#include <chrono>
#include <gtest/gtest.h>

using eng::test::Harness;
using eng::test::HarnessOptions;

namespace {

TEST(FrameProfile, ARunAttributesItsFrameTimeToItsPartsOnlyWhileSwitchedOn)
{
    // Declared outside the inner block so that it outlives the harness, which points to it. The
    // manager is purged only after that block has ended.
    AppDelegate app;
    {
        Harness h(HarnessOptions{.app = &app});
        CMOXGameManager* m = CMOXGameManager::sharedGameManager();
        m->setGameMode(GameModeArcade);
        m->setArcadeTheme(ThemePirate);
        m->setCheckPointType(static_cast<ECheckPointType>(1));
        m->loadGame();
        ASSERT_NE(m->getGameLayer(), nullptr);
        h.step(30);

        // The recorded times are static and shared by the whole process, so they are cleared
        // first; the zeros below then speak for these 30 frames alone.
        CMOXFrameProfile::reset();
        h.step(30);
        for (int p = 0; p < CMOXFrameProfile::PartCount; ++p)
            EXPECT_EQ(CMOXFrameProfile::samples(static_cast<CMOXFrameProfile::Part>(p)), 0) << p;

        CMOXFrameProfile::setEnabled(true);
        const auto start = std::chrono::steady_clock::now();
        h.step(60);
        const double wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        // Switched off before the figures are read, so that they cover the same 60 frames as the
        // wall time.
        CMOXFrameProfile::setEnabled(false);
        double parts = 0;
        for (CMOXFrameProfile::Part p : {CMOXFrameProfile::Step, CMOXFrameProfile::Elements, CMOXFrameProfile::Spawning,
                                         CMOXFrameProfile::Burner, CMOXFrameProfile::Background}) {
            SCOPED_TRACE(CMOXFrameProfile::nameOf(p));
            EXPECT_GE(CMOXFrameProfile::samples(p), 60); // at least once a frame
            EXPECT_GT(CMOXFrameProfile::milliseconds(p), 0);
            parts += CMOXFrameProfile::milliseconds(p);
        }
        // The sum can stay below the wall time only if the parts do not contain one another: a
        // part timed inside another would be counted twice.
        EXPECT_LT(parts, wall);
        // Leaves no figures behind for tests that run later in the same process.
        CMOXFrameProfile::reset();
    }
    CMOXGameManager::purgeSharedGameManager();
}

} // namespace
