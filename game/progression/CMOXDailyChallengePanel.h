// The strip of the day's meals, shown on the notification panel: the meals in
// equal cells with a plus between neighbours, a tick on each meal caught.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/core/Layer.h"
#include "engine/scene/Sprite.h"

#include <string>
#include <vector>

class CMOXDailyChallengePanel : public eng::LayerColor {
public:
    static constexpr const char* kStripFrame = "d_c_box.png";
    static constexpr const char* kPlusFrame = "d_c_plus.png";
    static constexpr const char* kTickFrame = "d_c_right_mark.png";
    // Share of the strip's width kept free on each side.
    static constexpr float kMargin = 0.06f;
    static constexpr float kSlideSeconds = 0.5f;
    static constexpr float kHoldSeconds = 2.0f;

    static CMOXDailyChallengePanel* createWithArray(const std::vector<std::string>& meals);

    // Ticks meal `index` (out of range: ignored).
    void UpdatePanelForCollectedItemIndex(int index);
    // Ticks it and slides the strip down and back; refused while sliding.
    void AnimatePanelForCollectedItemIndex(int index);
    void PanelAnimationEnded();

    bool getIsAnimating() const { return animating; }
    bool IsItemTicked(int index) const;
    int getItemCount() const { return int(items.size()); }
    eng::Sprite* getItemSprite(int index) const;

protected:
    CMOXDailyChallengePanel() = default;
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);
    bool initWithArray(const std::vector<std::string>& meals);

private:
    std::vector<eng::RefPtr<eng::Sprite>> items; // one per meal; none where a picture is missing
    std::vector<bool> ticked;
    eng::RefPtr<eng::Sprite> strip;
    bool animating = false;
};
