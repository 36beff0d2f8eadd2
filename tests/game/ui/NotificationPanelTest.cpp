// The shared banner: queued announcements, one at a time, each 2 s on screen.
#include "engine/core/Director.h"
#include "game/ui/CMOXNotificationPanel.h"
#include "tests/game/ui/UiFixture.h"

namespace {

// Steps the shared banner frame by frame and checks when it is down, what is still queued and
// which scene it hangs on. Announcements go into one panel for the whole process, so the fixture
// purges it after each test, ahead of the base teardown. timeline() turns the panel's position
// into a list of down and up events, and the other tests read the panel's state after fixed waits.
class Panel : public uitest::Widgets {
protected:
    void TearDown() override
    {
        CMOXNotificationPanel::purgeSharedPanel();
        uitest::Widgets::TearDown();
    }
    // The time (frames of 1/60 s) at which each announcement comes on screen and goes.
    std::vector<std::pair<int, std::string>> timeline(int frames)
    {
        std::vector<std::pair<int, std::string>> out;
        CMOXNotificationPanel* panel = CMOXNotificationPanel::sharedPanel();
        const float top = eng::Director::getInstance()->getVisibleSize().height;
        bool wasDown = false;
        for (int f = 0; f < frames; ++f) {
            // The step comes before the reading, so index 0 is the state after one frame; the
            // tolerance of 2 frames in the checks absorbs this.
            h->step();
            // The content size leaves out the node's own scale, so the height on screen needs the
            // factor.
            const float height = panel->getContentSize().height * panel->getScaleY();
            // Half a point of slack allows for rounding at the end of the slide. A panel without a
            // parent counts as up.
            const bool down = panel->getParent() && panel->getPositionY() <= top - height + 0.5f;
            // Only changes are recorded, and the panel starts as up, so the first event is a down.
            if (down != wasDown)
                out.push_back({f, down ? "down" : "up"});
            wasDown = down;
        }
        return out;
    }
};

} // namespace

TEST_F(Panel, TwoAnnouncementsAreShownOneAfterTheOther)
{
    CMOXNotificationPanel* panel = CMOXNotificationPanel::sharedPanel();
    ASSERT_NE(panel, nullptr);
    panel->AnimatePanelWithStringAfterDelay("Mission completed", 0);
    panel->AnimatePanelWithStringAfterDelay("Achievement unlocked", 0);
    EXPECT_TRUE(panel->getIsAnimationInProgress());
    // The first announcement leaves the queue as soon as it starts, which leaves the second one
    // waiting.
    EXPECT_EQ(panel->getQueuedCount(), 1u);
    EXPECT_EQ(panel->getParent(), scene);

    // Both announcements with their slides take 6 s, so 8 s leave time for the panel to come to
    // rest.
    const auto events = timeline(60 * 8);
    // Slide 0.5 s, 2 s down, slide 0.5 s: the first is fully down from 0.5 s
    // to 2.5 s, the second from 3.5 s to 5.5 s.
    std::vector<int> downs, ups;
    for (const auto& [frame, what] : events)
        (what == "down" ? downs : ups).push_back(frame);
    ASSERT_EQ(downs.size(), 2u);
    EXPECT_NEAR(downs[0], 30, 2);
    // A full turn is 0.5 + 2 + 0.5 s, or 180 frames, so the second is down at 30 + 180 = 210.
    EXPECT_NEAR(downs[1], 210, 2);
    ASSERT_GE(ups.size(), 2u);
    EXPECT_NEAR(ups[0] - downs[0], 120, 2); // 2 s down
    EXPECT_FALSE(panel->getIsAnimationInProgress());
    EXPECT_FALSE(panel->getIsContentDisplayed());
    EXPECT_EQ(panel->getQueuedCount(), 0u);
}

TEST_F(Panel, TheSameLayerIsQueuedOnceAndEmptyAnnouncementsNotAtAll)
{
    CMOXNotificationPanel* panel = CMOXNotificationPanel::sharedPanel();
    panel->AnimatePanelWithStringAfterDelay("first", 0);
    eng::Layer* layer = eng::Layer::create();
    panel->AnimatePanelWithContentLayer(layer, 1);
    panel->AnimatePanelWithContentLayer(layer, 1);
    panel->AnimatePanelWithSpriteAndDescriptionString(nullptr, "", 0);
    // The first announcement is already on its way, so the one entry is the layer; its second call
    // and the empty announcement added nothing.
    EXPECT_EQ(panel->getQueuedCount(), 1u);
}

TEST_F(Panel, AnAnnouncementWaitsForAScene)
{
    // The old harness is destroyed before the new one is built; assigning directly would have both
    // alive at once.
    h.reset();
    h = std::make_unique<eng::test::Harness>(); // no scene running
    eng::FileUtils::getInstance().setSearchPaths({"xhdpi", "Common"});
    CMOXNotificationPanel* panel = CMOXNotificationPanel::sharedPanel();
    panel->AnimatePanelWithStringAfterDelay("waiting", 25); // a delay outside 0 .. 20 s counts as none
    h->step(90);
    EXPECT_FALSE(panel->getIsContentDisplayed());
    EXPECT_EQ(panel->getQueuedCount(), 1u);
    eng::Scene* later = eng::Scene::create();
    h->show(later);
    h->stepSeconds(0.6f);
    // Only about 2 s have passed since the call, so a delay of 25 s that was taken at its word
    // would still be running.
    EXPECT_TRUE(panel->getIsContentDisplayed());
    EXPECT_EQ(panel->getParent(), later);
}

TEST_F(Panel, AScreenChangeMidwayDoesNotStopTheQueue)
{
    CMOXNotificationPanel* panel = CMOXNotificationPanel::sharedPanel();
    panel->AnimatePanelWithStringAfterDelay("one", 0);
    panel->AnimatePanelWithStringAfterDelay("two", 0);
    // At 1 s the first announcement is fully down, so the scene changes in the middle of its 2 s.
    h->stepSeconds(1);
    eng::Scene* next = eng::Scene::create();
    h->show(next);
    h->stepSeconds(1.2f);
    EXPECT_EQ(panel->getParent(), next);
    EXPECT_TRUE(panel->getIsContentDisplayed());
    // The three waits add up to 5.7 s, less than the 6 s of two undisturbed announcements, so the
    // change must not make the queue start over.
    h->stepSeconds(3.5f);
    EXPECT_FALSE(panel->getIsAnimationInProgress());
    EXPECT_EQ(panel->getQueuedCount(), 0u);
}
