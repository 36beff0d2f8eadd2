// A count out of a total as a row of segments: the first `filled` are orange,
// the rest show the empty segment picture; a title stands above them.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/core/Layer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

#include <string>

class CMOXMeter : public eng::LayerColor {
public:
    static constexpr const char* kSegmentPicture = "meter_segment.png";
    static constexpr int kSegmentTag = 0x5E6;
    static constexpr int kFillTag = 0x5E7;

    // None when the segment picture is missing.
    static CMOXMeter* create();

    // Builds the row again; a total below 0 counts as 0, `filled` is kept within 0 .. total.
    void SetMeterWithValues(int total, int filled, const std::string& title);

    eng::Label* getTitleLabel() const { return TitleLabel.get(); }
    eng::Sprite* getEmptySprite() const { return EmptySprite.get(); }
    int getTotal() const { return m_total; }
    int getFilled() const { return m_filled; }

protected:
    CMOXMeter() = default;
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);

    bool init() override;

    eng::RefPtr<eng::Label> TitleLabel;
    eng::RefPtr<eng::Sprite> EmptySprite;
    int m_total = 0;
    int m_filled = 0;
};
