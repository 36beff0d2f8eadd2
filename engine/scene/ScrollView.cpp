/*
 * Scrolls by moving a container child, whose position is the content offset, under a fixed view
 * rectangle. Dragging, gliding, animating, zooming and direct offset changes all go through
 * moveContainerTo, which also informs the delegate. ccTouchMoved leaves its last step in
 * m_scrollDistance, ccTouchEnded starts a glide from it, and update carries that on until it is
 * slow or outside the limits, when relocateContainer animates the container back. A new touch
 * stops both glide and animation.
 */
#include "engine/scene/ScrollView.h"

#include "engine/core/Touch.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace eng {

ScrollView* ScrollView::create()
{
    return create(Size(200, 200), nullptr);
}

ScrollView* ScrollView::create(const Size& viewSize, Node* container)
{
    auto* v = createAutoreleased<ScrollView>();
    return v && v->initWithViewSize(viewSize, container) ? v : nullptr;
}

bool ScrollView::init()
{
    if (!Layer::init())
        return false;
    setSwallowsTouches(false);
    return true;
}

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container)
{
    if (!container)
        container = Node::create();
    setContainer(container);
    setViewSize(viewSize);
    setTouchEnabled(true);
    m_direction = Direction::Both;
    m_bounceable = true;
    m_clipping = true;
    return true;
}

void ScrollView::setContainer(Node* container)
{
    // Null is ignored, so a view that has a container keeps one until it is replaced.
    if (!container || container == m_container.get())
        return;
    if (m_container && m_container->getParent() == this)
        removeChild(m_container.get(), true);
    // The reference is taken before the old parent lets go, which might otherwise drop the last
    // one.
    m_container = container;
    if (container->getParent())
        container->removeFromParentAndCleanup(false);
    container->ignoreAnchorPointForPosition(false);
    // With the anchor at zero the position is the bottom-left corner, which the limits and the
    // zoom arithmetic rely on.
    container->setAnchorPoint(Vec2::Zero);
    addChild(container);
}

void ScrollView::setViewSize(const Size& size)
{
    m_viewSize = size;
    // The base version is called on purpose: this class's own setContentSize resizes the
    // container.
    Layer::setContentSize(size);
}

void ScrollView::setContentSize(const Size& size)
{
    if (m_container) {
        m_container->setContentSize(size);
        // During a drag, glide or animation the offset is left to that movement, so the container
        // does not jump.
        if (!m_dragging && !isScrolling())
            moveContainerTo(clampOffset(getContentOffset()));
    }
}

const Size& ScrollView::getContentSize() const
{
    return m_container ? m_container->getContentSize() : Layer::getContentSize();
}

Vec2 ScrollView::getContentOffset() const
{
    return m_container ? m_container->getPosition() : Vec2::Zero;
}

Vec2 ScrollView::minContainerOffset() const
{
    if (!m_container)
        return Vec2::Zero;
    // In a 200 point view, a container 500 points high gives -300, and one of 120 points gives 80,
    // which is above the maximum of zero.
    const Size c = m_container->getContentSize();
    return {m_viewSize.width - c.width * m_container->getScaleX(),
            m_viewSize.height - c.height * m_container->getScaleY()};
}

Vec2 ScrollView::maxContainerOffset() const
{
    return Vec2::Zero;
}

Vec2 ScrollView::clampOffset(const Vec2& o) const
{
    // The minimum may exceed the maximum, which std::clamp does not allow, so the lower limit is
    // applied last and wins.
    const Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    // A container smaller than the view rests at the minimum: its top edge at the view's top.
    return {std::max(std::min(o.x, hi.x), lo.x), std::max(std::min(o.y, hi.y), lo.y)};
}

void ScrollView::moveContainerTo(const Vec2& offset)
{
    if (!m_container)
        return;
    // An unchanged position is not set again, but the delegate is still told.
    if (m_container->getPosition() != offset)
        m_container->setPosition(offset);
    scrolled();
}

void ScrollView::scrolled()
{
    if (m_delegate)
        m_delegate->scrollViewDidScroll(this);
}

void ScrollView::setContentOffset(const Vec2& offset, bool animated)
{
    if (animated) {
        setContentOffsetInDuration(offset, kBounceDuration);
        return;
    }
    m_animating = false;
    moveContainerTo(m_bounceable ? offset : clampOffset(offset));
}

void ScrollView::setContentOffsetInDuration(const Vec2& offset, float duration)
{
    // Zero, negative and NaN durations move at once, which also keeps update from dividing by
    // zero.
    if (!(duration > 0)) {
        setContentOffset(offset, false);
        return;
    }
    m_decelerating = false;
    m_animating = true;
    // Starting from the current offset lets a new animation take over from a running one without a
    // jump.
    m_animFrom = getContentOffset();
    m_animTo = offset;
    m_animElapsed = 0;
    m_animDuration = duration;
}

void ScrollView::setZoomScale(float scale)
{
    if (!m_container)
        return;
    // The two limits may be given in either order. Both start at 1, so zooming has no effect until
    // one is changed.
    scale = clampf(scale, std::min(m_minScale, m_maxScale), std::max(m_minScale, m_maxScale));
    if (scale == m_container->getScale())
        return;
    // Keep the point at the centre of the view where it is.
    const Vec2 centre(m_viewSize.width * 0.5f, m_viewSize.height * 0.5f);
    // Example for a 200 point wide view at offset -100 and scale 1: the centre, 100, lies over
    // container point 200. At scale 2 the offset becomes 100 - 400 = -300, then is clamped.
    const Vec2 inContainer = (centre - getContentOffset()) / m_container->getScale();
    m_container->setScale(scale);
    // The delegate hears of the zoom while the offset is still the old one; scrollViewDidScroll
    // follows from moveContainerTo.
    if (m_delegate)
        m_delegate->scrollViewDidZoom(this);
    moveContainerTo(clampOffset(centre - inContainer * scale));
}

float ScrollView::getZoomScale() const
{
    return m_container ? m_container->getScale() : 1.0f;
}

Rect ScrollView::getViewRect() const
{
    const Vec2 a = convertToWorldSpace(Vec2::Zero);
    const Vec2 b = convertToWorldSpace(Vec2(m_viewSize.width, m_viewSize.height));
    // Taking minimum and absolute difference keeps the size positive when an ancestor mirrors the
    // view.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

bool ScrollView::isNodeVisible(const Node* node) const
{
    if (!node || !m_container)
        return false;
    // This is the visible part in container coordinates: offset -300 at scale 2 in a 200 point
    // view starts at 150 and spans 100. The node's box must be in that same space.
    const Rect view(-getContentOffset() / getZoomScale(), m_viewSize / getZoomScale());
    return view.intersectsRect(node->getBoundingBox());
}

void ScrollView::relocateContainer(bool animated)
{
    const Vec2 target = clampOffset(getContentOffset());
    if (target != getContentOffset())
        setContentOffset(target, animated);
}

bool ScrollView::ccTouchBegan(Touch* touch, Event*)
{
    // A view under a hidden ancestor must not take touches, even if it is itself visible.
    for (Node* n = this; n; n = n->getParent())
        if (!n->isVisible())
            return false;
    // Only one touch is followed at a time; -1 means none, and a second finger is refused until
    // the first is released.
    if (m_touchId != -1 || !getViewRect().containsPoint(touch->getLocation()))
        return false;
    m_touchId = touch->getID();
    // Kept in the view's space, because the container moves with the finger and would distort the
    // measured steps.
    m_touchPoint = convertTouchToNodeSpace(touch);
    m_touchMoved = false;
    m_dragging = true;
    m_decelerating = false;
    m_animating = false;
    m_scrollDistance = Vec2::Zero;
    return true;
}

void ScrollView::ccTouchMoved(Touch* touch, Event*)
{
    if (!m_dragging || touch->getID() != m_touchId)
        return;
    const Vec2 point = convertTouchToNodeSpace(touch);
    Vec2 move = point - m_touchPoint;
    // Only travel along the scroll direction counts, so a sideways swipe on a vertical view
    // remains a tap.
    const float distance = m_direction == Direction::Vertical     ? move.y
                           : m_direction == Direction::Horizontal ? move.x
                                                                  : move.length();
    if (!m_touchMoved && std::fabs(distance) < kMoveThreshold)
        return;
    if (!m_touchMoved)
        move = Vec2::Zero; // the threshold itself does not scroll
    // Updated even when the finger is outside the view, so coming back in does not scroll by the
    // distance covered out there.
    m_touchPoint = point;
    m_touchMoved = true;
    if (!getViewRect().containsPoint(touch->getLocation()))
        return;
    switch (m_direction) {
    case Direction::Vertical:
        move.x = 0;
        break;
    case Direction::Horizontal:
        move.y = 0;
        break;
    case Direction::None:
        move = Vec2::Zero;
        break;
    case Direction::Both:
        break;
    }
    // The last step taken becomes the starting speed of the glide.
    m_scrollDistance = move;
    Vec2 next = getContentOffset() + move;
    if (!m_bounceable)
        next = clampOffset(next);
    moveContainerTo(next);
}

void ScrollView::ccTouchEnded(Touch* touch, Event*)
{
    if (touch->getID() != m_touchId)
        return;
    m_touchId = -1;
    // Read before the flag is reset below. A touch that never moved may have halted a bounce
    // midway, so that case goes back to the limits directly.
    const bool glide = m_touchMoved;
    m_dragging = false;
    m_touchMoved = false;
    if (glide)
        m_decelerating = true;
    else
        relocateContainer(true);
}

void ScrollView::ccTouchCancelled(Touch* touch, Event*)
{
    if (touch->getID() != m_touchId)
        return;
    m_touchId = -1;
    m_dragging = false;
    m_touchMoved = false;
    relocateContainer(true);
}

void ScrollView::onEnter()
{
    Layer::onEnter();
    scheduleUpdate();
}

void ScrollView::onExit()
{
    unscheduleUpdate();
    // A stale id left here would make ccTouchBegan refuse new touches after the view returns.
    m_touchId = -1;
    m_dragging = false;
    m_touchMoved = false;
    Layer::onExit();
}

void ScrollView::update(float dt)
{
    if (m_animating) {
        m_animElapsed += dt;
        // Capped so that a long frame cannot overshoot the target.
        const float t = std::min(1.0f, m_animElapsed / m_animDuration);
        // Cleared before the move, so a delegate told of the last step sees the animation finished
        // and can start another.
        if (t >= 1.0f)
            m_animating = false;
        moveContainerTo(m_animFrom + (m_animTo - m_animFrom) * t);
        return;
    }
    if (!m_decelerating || m_dragging)
        return;
    const Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    // The distance is per 1/60 s, so a step of 10 becomes 20 in a frame of 1/30 s.
    Vec2 next = getContentOffset() + m_scrollDistance * (dt * 60.0f);
    if (!m_bounceable)
        next = clampOffset(next);
    // Past the limits the glide is braked much harder, so it turns into a bounce.
    const bool outside =
        next.x < std::min(lo.x, hi.x) || next.x > hi.x || next.y < std::min(lo.y, hi.y) || next.y > hi.y;
    // The power makes braking independent of the frame rate: a 1/30 s frame keeps 0.95 squared,
    // about 0.90.
    m_scrollDistance *= std::pow(outside ? 0.5f : kDecelerationRate, dt * 60.0f);
    moveContainerTo(next);
    // Leaving the limits ends the glide in the same frame, and the way back is an animation.
    if (m_scrollDistance.length() <= kDecelerationStop || outside) {
        m_decelerating = false;
        relocateContainer(true);
    }
}

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentToWorld, bool parentDirty)
{
    if (!isVisible())
        return;
    if (!m_clipping) {
        Layer::visit(renderer, parentToWorld, parentDirty);
        return;
    }
    // The view rectangle in world points, from the transform this visit uses.
    const AffineTransform toWorld = getNodeToParentTransform().concat(parentToWorld);
    const Rect clip = toWorld.apply(Rect(0, 0, m_viewSize.width, m_viewSize.height));
    // Push and pop must stay paired around the visit, or the clip would carry over to nodes drawn
    // later.
    renderer.pushClip(clip);
    Layer::visit(renderer, parentToWorld, parentDirty);
    renderer.popClip();
}

} // namespace eng
