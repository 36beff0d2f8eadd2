// The shared banner that slides down from the top of the screen to announce
// things (a mission completed, an achievement). Announcements queue: one is
// shown at a time, for 2 s, and the next follows when it has gone back up.
// The panel joins whichever scene is running when an announcement is due and
// waits (checking every 0.5 s) while none is.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/core/Layer.h"
#include "engine/scene/Sprite.h"

#include <string>
#include <vector>

class CMOXNotificationPanel : public eng::LayerColor {
public:
    static constexpr const char* kBannerPicture = "notification_panel.png";
    static constexpr float kSlideSeconds = 0.5f;
    static constexpr float kShowSeconds = 2.0f;
    static constexpr float kRetrySeconds = 0.5f;
    // Above every screen and popup.
    static constexpr int kZOrder = 10000;

    static CMOXNotificationPanel* sharedPanel();
    // Drops the shared panel and its queue (tests; a new one is made on the next call).
    static void purgeSharedPanel();

    // Queues a layer to show after `delay` seconds (used only from 0 to 20 s).
    void AnimatePanelWithContentLayer(eng::Layer* layer, float delay);
    // A picture beside a text (size 30); either may be missing, and with
    // both missing nothing is shown.
    void AnimatePanelWithSpriteAndDescriptionString(eng::Sprite* sprite, const std::string& text, float delay = 0);
    void AnimatePanelWithStringAfterDelay(const std::string& text, float delay);

    eng::Sprite* getPanelSparite() const { return PanelSparite.get(); }
    bool getIsAnimationInProgress() const { return IsAnimationInProgress; }
    bool getIsContentDisplayed() const { return IsContentDisplayed; }
    std::size_t getQueuedCount() const { return m_queue.size(); }
    // The content being shown, or none.
    eng::Layer* getShownContent() const { return m_shown.get(); }

protected:
    CMOXNotificationPanel() = default;
    ~CMOXNotificationPanel() override;
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);

    bool init() override;
    // A scene change takes the panel away mid-slide: what was shown is dropped
    // and the queue goes on in the next scene.
    void onExit() override;
    void cleanup() override;
    // Shows the next announcement if none is on screen.
    void serve();
    void waitForScene();
    void retry(float dt);
    void finished();
    eng::Layer* contentFor(eng::Sprite* sprite, const std::string& text);

    struct Queued {
        eng::RefPtr<eng::Layer> layer;
        float delay;
    };
    eng::RefPtr<eng::Sprite> PanelSparite;
    std::vector<Queued> m_queue;
    eng::RefPtr<eng::Layer> m_shown;
    bool IsAnimationInProgress = false;
    bool IsContentDisplayed = false;
    bool m_waitingForScene = false;
};
