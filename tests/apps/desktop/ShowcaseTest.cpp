#include "apps/desktop/Showcase.h"

#include "tests/support/Harness.h"

#include <gtest/gtest.h>

using namespace eng;

// Escape is the back key on a desktop: in the showcase it is the way out.
TEST(Showcase, TheBackKeyEndsTheShowcase)
{
    desktop::ShowcaseDelegate showcase;
    test::Harness h({.app = &showcase});
    ASSERT_TRUE(h.launched());
    h.step(2);
    EXPECT_FALSE(Director::getInstance()->isEnded());
    h.back();
    h.step();
    EXPECT_TRUE(Director::getInstance()->isEnded());
}
