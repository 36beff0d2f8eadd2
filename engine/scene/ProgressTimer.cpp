#include "engine/scene/ProgressTimer.h"

namespace eng {

ProgressTimer* ProgressTimer::create(Sprite* sprite)
{
    return createAutoreleased<ProgressTimer>(sprite);
}

bool ProgressTimer::init(Sprite* sprite)
{
    if (!sprite || !Node::init())
        return false;
    setAnchorPoint({0.5f, 0.5f});
    m_percentage = 0;
    setSprite(sprite);
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite)
{
    m_sprite = sprite;
    setContentSize(sprite ? sprite->getContentSize() : Size::Zero);
}

void ProgressTimer::setMidpoint(const Vec2& midpoint)
{
    m_midpoint = {clampf(midpoint.x, 0, 1), clampf(midpoint.y, 0, 1)};
}

void ProgressTimer::setBarChangeRate(const Vec2& rate)
{
    m_barChangeRate = {clampf(rate.x, 0, 1), clampf(rate.y, 0, 1)};
}

void ProgressTimer::setPercentage(float percentage)
{
    if (!(percentage >= 0))
        percentage = 0; // also catches NaN
    m_percentage = percentage > 100 ? 100 : percentage;
}

Rect ProgressTimer::getFilledArea() const
{
    const float alpha = m_percentage / 100.0f;
    // Along an axis with change rate 0 the bar is always full.
    const Vec2 half((1.0f - m_barChangeRate.x + alpha * m_barChangeRate.x) * 0.5f,
                    (1.0f - m_barChangeRate.y + alpha * m_barChangeRate.y) * 0.5f);
    Vec2 lo = m_midpoint - half;
    Vec2 hi = m_midpoint + half;
    if (lo.x < 0) {
        hi.x -= lo.x;
        lo.x = 0;
    }
    if (hi.x > 1) {
        lo.x -= hi.x - 1;
        hi.x = 1;
    }
    if (lo.y < 0) {
        hi.y -= lo.y;
        lo.y = 0;
    }
    if (hi.y > 1) {
        lo.y -= hi.y - 1;
        hi.y = 1;
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool ProgressTimer::getFilledQuad(Vertex quad[4]) const
{
    if (!m_sprite || !m_sprite->getTexture())
        return false;
    const Rect area = getFilledArea();
    if (area.size.width <= 0 || area.size.height <= 0)
        return false;
    const Vertex* s = m_sprite->getLocalQuad();
    // Bilinear over the sprite's quad, so rotated and flipped frames stay right.
    auto at = [&](float ax, float ay) {
        auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
        Vertex v;
        const float bx = lerp(s[0].pos.x, s[1].pos.x, ax), tx = lerp(s[2].pos.x, s[3].pos.x, ax);
        const float by = lerp(s[0].pos.y, s[1].pos.y, ax), ty = lerp(s[2].pos.y, s[3].pos.y, ax);
        v.pos = {lerp(bx, tx, ay), lerp(by, ty, ay)};
        const float bu = lerp(s[0].u, s[1].u, ax), tu = lerp(s[2].u, s[3].u, ax);
        const float bv = lerp(s[0].v, s[1].v, ax), tv = lerp(s[2].v, s[3].v, ax);
        v.u = lerp(bu, tu, ay);
        v.v = lerp(bv, tv, ay);
        return v;
    };
    quad[0] = at(area.getMinX(), area.getMinY());
    quad[1] = at(area.getMaxX(), area.getMinY());
    quad[2] = at(area.getMinX(), area.getMaxY());
    quad[3] = at(area.getMaxX(), area.getMaxY());
    return true;
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& nodeToWorld)
{
    Vertex q[4];
    if (!getFilledQuad(q))
        return;
    const Color3B c = m_sprite->getColor();
    const Color3B own = getDisplayedColor();
    const auto opacity = static_cast<std::uint8_t>(getDisplayedOpacity() * m_sprite->getOpacity() / 255);
    if (opacity == 0)
        return;
    const Color4B color(static_cast<std::uint8_t>(c.r * own.r / 255), static_cast<std::uint8_t>(c.g * own.g / 255),
                        static_cast<std::uint8_t>(c.b * own.b / 255), opacity);
    for (auto& v : q) {
        v.pos = nodeToWorld.apply(v.pos);
        v.color = color;
    }
    renderer.drawQuad(m_sprite->getTexture(), q, m_sprite->getBlendMode());
}

// --- Actions ----------------------------------------------------------------

ProgressTo* ProgressTo::create(float duration, float percent)
{
    return createAutoreleased<ProgressTo>(duration, percent);
}

bool ProgressTo::init(float duration, float percent)
{
    m_to = percent;
    return initWithDuration(duration);
}

ProgressTo* ProgressTo::clone() const
{
    return create(m_duration, m_to);
}

void ProgressTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    auto* timer = dynamic_cast<ProgressTimer*>(target);
    m_from = timer ? timer->getPercentage() : 0;
}

void ProgressTo::update(float t)
{
    if (auto* timer = dynamic_cast<ProgressTimer*>(m_target))
        timer->setPercentage(m_from + (m_to - m_from) * t);
}

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercent, float toPercent)
{
    return createAutoreleased<ProgressFromTo>(duration, fromPercent, toPercent);
}

bool ProgressFromTo::init(float duration, float fromPercent, float toPercent)
{
    m_from = fromPercent;
    m_to = toPercent;
    return initWithDuration(duration);
}

ProgressFromTo* ProgressFromTo::clone() const
{
    return create(m_duration, m_from, m_to);
}

ProgressFromTo* ProgressFromTo::reverse() const
{
    return create(m_duration, m_to, m_from);
}

void ProgressFromTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
}

void ProgressFromTo::update(float t)
{
    if (auto* timer = dynamic_cast<ProgressTimer*>(m_target))
        timer->setPercentage(m_from + (m_to - m_from) * t);
}

} // namespace eng
