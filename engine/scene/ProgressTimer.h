// Shows part of a sprite as a percentage. A bar grows from the midpoint along
// the change rate as the percentage rises; a radial timer sweeps clockwise
// around the midpoint from twelve o'clock. Only the filled part is drawn, by
// cutting the sprite's quad and its texture coordinates together.
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Node.h"
#include "engine/scene/Sprite.h"

namespace eng {

class ProgressTimer : public Node {
public:
    enum class Type { Bar, Radial };

    // None without a sprite.
    static ProgressTimer* create(Sprite* sprite);
    using Node::init;
    bool init(Sprite* sprite);

    Sprite* getSprite() const { return m_sprite.get(); }
    void setSprite(Sprite* sprite);
    void setType(Type type) { m_type = type; }
    Type getType() const { return m_type; }
    // Where the bar starts, in 0..1 of the sprite (0.5, 0) fills upward from the bottom.
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return m_midpoint; }
    // Which axes the bar grows along: (1, 0) horizontally, (0, 1) vertically.
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return m_barChangeRate; }
    // 0 to 100; values outside are clamped.
    void setPercentage(float percentage);
    float getPercentage() const { return m_percentage; }

    // The filled part in 0..1 of the sprite, origin bottom left.
    Rect getFilledArea() const;
    // The filled quad in node space with texture coordinates (corners
    // bottom-left, bottom-right, top-left, top-right); false when nothing shows.
    bool getFilledQuad(Vertex quad[4]) const;
    // The filled sector of a radial timer as triangles in node space (three
    // vertices each, at most kMaxRadialVertices); returns the vertex count, 0
    // when nothing shows.
    static constexpr int kMaxRadialVertices = 18;
    int getFilledSector(Vertex out[kMaxRadialVertices]) const;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    ProgressTimer() = default;
    template <class T, class... A> friend T* createAutoreleased(A&&...);

    // A point of the sprite's quad, at (ax, ay) in 0..1 of it.
    Vertex spritePoint(float ax, float ay) const;

    RefPtr<Sprite> m_sprite;
    Type m_type = Type::Bar;
    Vec2 m_midpoint{0.5f, 0.5f};
    Vec2 m_barChangeRate{1, 1};
    float m_percentage = 0;
};

// Moves a progress timer's percentage to a value over time.
class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float duration, float percent);
    bool init(float duration, float percent);

    ProgressTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ProgressTo() = default;
    template <class T, class... A> friend T* createAutoreleased(A&&...);

    float m_to = 0, m_from = 0;
};

// Moves a progress timer's percentage from one value to another over time.
class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float fromPercent, float toPercent);
    bool init(float duration, float fromPercent, float toPercent);

    ProgressFromTo* clone() const override;
    ProgressFromTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ProgressFromTo() = default;
    template <class T, class... A> friend T* createAutoreleased(A&&...);

    float m_from = 0, m_to = 0;
};

} // namespace eng
