/*
 * Computes the larger rectangle and transform operations, each returning a new value and leaving
 * its operands unchanged.
 */
#include "engine/base/Geometry.h"

#include <algorithm>

namespace eng {

Rect Rect::unionWithRect(const Rect& r) const
{
    float minX = std::min(getMinX(), r.getMinX());
    float minY = std::min(getMinY(), r.getMinY());
    float maxX = std::max(getMaxX(), r.getMaxX());
    float maxY = std::max(getMaxY(), r.getMaxY());
    return {minX, minY, maxX - minX, maxY - minY};
}

// Any corner can become an extreme under rotation or a negative scale, so all four are mapped.
// With a=0, b=1, c=-1, d=0 (a quarter turn), the rectangle 0,0,2,1 becomes -1,0,1,2.
Rect AffineTransform::apply(const Rect& r) const
{
    Vec2 p[4] = {apply(Vec2{r.getMinX(), r.getMinY()}), apply(Vec2{r.getMaxX(), r.getMinY()}),
                 apply(Vec2{r.getMinX(), r.getMaxY()}), apply(Vec2{r.getMaxX(), r.getMaxY()})};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// Order matters: a translation by 3,0 followed by a scale of 2 gives tx = 6, while the reverse
// order gives 3.
AffineTransform AffineTransform::concat(const AffineTransform& t) const
{
    return {a * t.a + b * t.c,           a * t.b + b * t.d,           c * t.a + d * t.c,
            c * t.b + d * t.d,           tx * t.a + ty * t.c + t.tx, tx * t.b + ty * t.d + t.ty};
}

AffineTransform AffineTransform::invert() const
{
    float det = a * d - b * c;
    // A zero determinant, as from a scale of 0 on one axis, has no inverse; identity is returned
    // rather than dividing by zero.
    if (det == 0)
        return Identity;
    float inv = 1.0f / det;
    return {inv * d, -inv * b, -inv * c, inv * a, inv * (c * ty - d * tx), inv * (b * tx - a * ty)};
}

} // namespace eng
