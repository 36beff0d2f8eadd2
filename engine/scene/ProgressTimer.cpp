/*
 * Cuts a sprite's quad down to the part a percentage covers, draws it, and animates that
 * percentage. Bars go through a rectangle in 0..1 of the sprite and come out as one quad; radial
 * timers go through border points and come out as a fan of separate triangles. Both turn 0..1
 * points into vertices by interpolating the sprite's own quad, which is read afresh on each draw.
 * The two actions at the end only compute a value and hand it to the timer's setter, which does
 * the clamping.
 */
#include "engine/scene/ProgressTimer.h"

#include <algorithm>
#include <cmath>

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
    // The sprite is kept as a source of quad, texture and tint, not added as a child. Null is
    // accepted here and simply draws nothing. The content size is copied once, so a sprite whose
    // size changes later has to be set again.
    m_sprite = sprite;
    setContentSize(sprite ? sprite->getContentSize() : Size::Zero);
}

void ProgressTimer::setMidpoint(const Vec2& midpoint)
{
    m_midpoint = {clampf(midpoint.x, 0, 1), clampf(midpoint.y, 0, 1)};
}

void ProgressTimer::setBarChangeRate(const Vec2& rate)
{
    // Rates within 0..1 keep the filled extent between nothing and the whole sprite. A rate of 0.5
    // still shows half of that axis at 0 percent.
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
    // The area is first centred on the midpoint, then slid back inside 0..1 without changing its
    // size. With midpoint (0.5, 0), rate (0, 1) and 25 percent, y spans -0.125..0.125 and is moved
    // to 0..0.25, while x stays 0..1. As the extent never exceeds 1, one slide per axis is enough.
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

Vertex ProgressTimer::spritePoint(float ax, float ay) const
{
    // The corners are ordered bottom-left, bottom-right, top-left, top-right. Callers must have
    // checked that there is a sprite, and the colour is left for draw to fill in.
    const Vertex* s = m_sprite->getLocalQuad();
    // Bilinear over the sprite's quad, so rotated and flipped frames stay right.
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
}

bool ProgressTimer::getFilledQuad(Vertex quad[4]) const
{
    if (!m_sprite || !m_sprite->getTexture())
        return false;
    const Rect area = getFilledArea();
    if (area.size.width <= 0 || area.size.height <= 0)
        return false;
    quad[0] = spritePoint(area.getMinX(), area.getMinY());
    quad[1] = spritePoint(area.getMaxX(), area.getMinY());
    quad[2] = spritePoint(area.getMinX(), area.getMaxY());
    quad[3] = spritePoint(area.getMaxX(), area.getMaxY());
    return true;
}

int ProgressTimer::getFilledSector(Vertex out[kMaxRadialVertices]) const
{
    if (!m_sprite || !m_sprite->getTexture() || m_percentage <= 0)
        return 0;
    // The sweep's edge, in 0..1 of the sprite: from the midpoint towards the
    // angle (clockwise from straight up) until it meets the sprite's border.
    const Vec2 c = m_midpoint;
    auto edge = [&](float angle) {
        const float dx = std::sin(angle), dy = std::cos(angle);
        // The nearest border hit wins. Near-zero components are skipped to avoid dividing by them;
        // sine and cosine are never both that small, so the starting value is always replaced.
        float t = 1e9f;
        if (dx > 1e-6f)
            t = std::min(t, (1 - c.x) / dx);
        else if (dx < -1e-6f)
            t = std::min(t, -c.x / dx);
        if (dy > 1e-6f)
            t = std::min(t, (1 - c.y) / dy);
        else if (dy < -1e-6f)
            t = std::min(t, -c.y / dy);
        return Vec2(clampf(c.x + dx * t, 0, 1), clampf(c.y + dy * t, 0, 1));
    };
    constexpr float kTurn = 6.28318530718f;
    // The atan2 arguments are x then y, which puts zero at the top and runs clockwise. Corners on
    // the left come out negative, so a full turn is added to keep the list ascending: 45, 135, 225
    // and 315 degrees for a centred midpoint.
    const float end = m_percentage / 100.0f * kTurn;
    // The border's corners as seen from the midpoint, clockwise from the top.
    const float corners[4] = {std::atan2(1 - c.x, 1 - c.y), std::atan2(1 - c.x, -c.y), std::atan2(-c.x, -c.y) + kTurn,
                              std::atan2(-c.x, 1 - c.y) + kTurn};
    const Vertex centre = spritePoint(c.x, c.y);
    Vec2 from = edge(0);
    int n = 0;
    auto add = [&](const Vec2& to) {
        out[n++] = centre;
        out[n++] = spritePoint(from.x, from.y);
        out[n++] = spritePoint(to.x, to.y);
        from = to;
    };
    // Each corner the sweep has passed needs its own triangle, or the fill would cut straight
    // across it. At 50 percent from the centre the stops are 45, 135 and 180 degrees, giving 9
    // vertices; four corners plus the end give at most 15, within the array.
    for (float corner : corners)
        if (corner > 0 && corner < end)
            add(edge(corner));
    add(edge(end));
    return n;
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& nodeToWorld)
{
    Vertex v[kMaxRadialVertices];
    int count = 0;
    if (m_type == Type::Radial) {
        count = getFilledSector(v);
    } else if (getFilledQuad(v)) {
        count = 4;
    }
    // This return also covers a missing sprite, so it must stay ahead of the sprite reads below.
    if (count == 0)
        return;
    const Color3B c = m_sprite->getColor();
    const Color3B own = getDisplayedColor();
    // The sprite's own opacity and colour are multiplied in by hand, with 255 as one. Opacities of
    // 128 and 128 give 64.
    const auto opacity = static_cast<std::uint8_t>(getDisplayedOpacity() * m_sprite->getOpacity() / 255);
    if (opacity == 0)
        return;
    const Color4B color(static_cast<std::uint8_t>(c.r * own.r / 255), static_cast<std::uint8_t>(c.g * own.g / 255),
                        static_cast<std::uint8_t>(c.b * own.b / 255), opacity);
    for (int i = 0; i < count; ++i) {
        v[i].pos = nodeToWorld.apply(v[i].pos);
        v[i].color = color;
    }
    if (m_type == Type::Radial) {
        // Vertices are already written out three per triangle, so the indices just count up and
        // the vertex count serves as the index count too.
        static constexpr std::uint16_t kIndices[kMaxRadialVertices] = {0, 1,  2,  3,  4,  5,  6,  7,  8,
                                                                       9, 10, 11, 12, 13, 14, 15, 16, 17};
        renderer.drawTriangles(m_sprite->getTexture(), v, count, kIndices, count, m_sprite->getBlendMode());
    } else
        renderer.drawQuad(m_sprite->getTexture(), v, m_sprite->getBlendMode());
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
    // The start value is not passed on, since the copy reads its own when it starts.
    return create(m_duration, m_to);
}

void ProgressTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    auto* timer = dynamic_cast<ProgressTimer*>(target);
    // Read at each start, so the action continues from whatever the timer shows then.
    m_from = timer ? timer->getPercentage() : 0;
}

void ProgressTo::update(float t)
{
    // Targets of another type are ignored. A t beyond 1 is harmless: 80 to 100 at 1.2 gives 104,
    // which the setter cuts to 100.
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
    // Swaps the ends and keeps the duration, so 20 to 80 becomes 80 to 20.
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
