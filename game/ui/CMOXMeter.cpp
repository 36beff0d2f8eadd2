/*
 * Draws a count as a row of small sprites with orange rectangles over the first ones. create runs
 * init, which loads one segment sprite as a pattern and does not add it as a child;
 * SetMeterWithValues reads that sprite's size and frame on each rebuild, so init must have
 * succeeded first.
 */
#include "game/ui/CMOXMeter.h"

#include "game/ui/CMOXButton.h"

#include <algorithm>

namespace {
constexpr float kSegmentScale = 0.7f;
}

CMOXMeter* CMOXMeter::create()
{
    auto* meter = eng::createAutoreleased<CMOXMeter>();
    return meter && meter->init() ? meter : nullptr;
}

bool CMOXMeter::init()
{
    if (!initWithColor(eng::Color4B(0, 0, 0, 0), 0, 0))
        return false;
    EmptySprite = CMOXButton::spriteForPicture(kSegmentPicture);
    TitleLabel = eng::Label::create("", "Common/Mungo.ttf", 26);
    if (!EmptySprite || !TitleLabel)
        return false;
    addChild(TitleLabel.get(), 2);
    return true;
}

void CMOXMeter::SetMeterWithValues(int total, int filled, const std::string& title)
{
    m_total = std::max(0, total);
    // m_total must be set first: std::clamp needs an upper bound that is not below 0. With a total
    // of 5, a filled of 8 becomes 5.
    m_filled = std::clamp(filled, 0, m_total);
    while (eng::Node* old = getChildByTag(kSegmentTag))
        removeChild(old, true);
    while (eng::Node* old = getChildByTag(kFillTag))
        removeChild(old, true);

    const eng::Size segment = EmptySprite->getContentSize();
    changeWidthAndHeight((m_total + 1) * segment.width, 2 * segment.height);
    const eng::Size meter = getContentSize();
    TitleLabel->setString(title);
    TitleLabel->setPosition({0.4f * TitleLabel->getContentSize().width, 1.1f * meter.height});

    eng::SpriteFrame* frame = EmptySprite->getSpriteFrame();
    for (int i = 0; i < m_total; ++i) {
        eng::Sprite* piece = frame ? eng::Sprite::createWithSpriteFrame(frame) : nullptr;
        if (!piece)
            break;
        piece->setScale(kSegmentScale);
        const eng::Vec2 at{kSegmentScale * segment.width * 1.05f * i, meter.height / 2};
        piece->setPosition(at);
        addChild(piece, 0, kSegmentTag);
        if (i < m_filled) {
            const float w = 0.93f * kSegmentScale * segment.width;
            const float h = 0.87f * kSegmentScale * segment.height;
            eng::LayerColor* fill = eng::LayerColor::create(eng::Color4B(255, 150, 0, 255), w, h);
            // The piece is placed by its centre, a colour layer by its lower left corner, hence
            // the half sizes. A segment 100 wide gives pieces 73.5 apart and fills 65.1 wide.
            fill->setPosition({at.x - w / 2, at.y - h / 2});
            addChild(fill, 1, kFillTag);
        }
    }
}
