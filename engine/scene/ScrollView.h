// A window onto a larger container node: the container is dragged by touch,
// keeps gliding after release, bounces back inside its limits, and is drawn
// clipped to the view rectangle.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/core/Layer.h"

namespace eng {

class ScrollView;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView* view) = 0;
    virtual void scrollViewDidZoom(ScrollView* view) = 0;
};

class ScrollView : public Layer {
public:
    enum class Direction { None = -1, Horizontal = 0, Vertical = 1, Both = 2 };

    // A drag shorter than this (points) is still a tap.
    static constexpr float kMoveThreshold = 7.0f;
    // Seconds of an animated offset change or a bounce back.
    static constexpr float kBounceDuration = 0.15f;
    // Speed kept per 1/60 s while gliding, and the speed (points per 1/60 s) at which it stops.
    static constexpr float kDecelerationRate = 0.95f;
    static constexpr float kDecelerationStop = 1.0f;

    static ScrollView* create();
    // A new container node is made when none is given.
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    bool init() override;
    virtual bool initWithViewSize(const Size& viewSize, Node* container = nullptr);

    // The container's position. Without bouncing, offsets are kept inside the limits.
    void setContentOffset(const Vec2& offset, bool animated = false);
    void setContentOffsetInDuration(const Vec2& offset, float duration);
    Vec2 getContentOffset() const;
    // Limits of the offset: the container's far corner at the view's far corner, and (0, 0).
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;

    void setZoomScale(float scale);
    float getZoomScale() const;
    void setMinScale(float s) { m_minScale = s; }
    void setMaxScale(float s) { m_maxScale = s; }

    void setViewSize(const Size& size);
    const Size& getViewSize() const { return m_viewSize; }
    Node* getContainer() const { return m_container.get(); }
    void setContainer(Node* container);
    // The container's size.
    void setContentSize(const Size& size) override;
    const Size& getContentSize() const;

    void setDirection(Direction d) { m_direction = d; }
    Direction getDirection() const { return m_direction; }
    void setBounceable(bool b) { m_bounceable = b; }
    bool isBounceable() const { return m_bounceable; }
    void setClippingToBounds(bool c) { m_clipping = c; }
    bool isClippingToBounds() const { return m_clipping; }
    void setDelegate(ScrollViewDelegate* d) { m_delegate = d; }
    ScrollViewDelegate* getDelegate() const { return m_delegate; }

    bool isDragging() const { return m_dragging; }
    bool isTouchMoved() const { return m_touchMoved; }
    // True while gliding or animating.
    bool isScrolling() const { return m_decelerating || m_animating; }
    // Whether a node inside the container shows in the view.
    bool isNodeVisible(const Node* node) const;
    // The view rectangle in world points.
    Rect getViewRect() const;

    // Touches beginning inside the view are claimed; the scroll view never swallows.
    bool ccTouchBegan(Touch* touch, Event* event) override;
    void ccTouchMoved(Touch* touch, Event* event) override;
    void ccTouchEnded(Touch* touch, Event* event) override;
    void ccTouchCancelled(Touch* touch, Event* event) override;

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld, bool parentDirty) override;

protected:
    ScrollView() = default;
    template <class T, class... A> friend T* createAutoreleased(A&&...);

    // Called after every change of the offset; tells the delegate.
    virtual void scrolled();
    void moveContainerTo(const Vec2& offset);
    // Brings the container back inside its limits.
    void relocateContainer(bool animated);
    Vec2 clampOffset(const Vec2& offset) const;

    RefPtr<Node> m_container;
    Size m_viewSize;
    Direction m_direction = Direction::Both;
    bool m_bounceable = true;
    bool m_clipping = true;
    ScrollViewDelegate* m_delegate = nullptr;
    float m_minScale = 1, m_maxScale = 1;

    int m_touchId = -1;
    Vec2 m_touchPoint;
    bool m_dragging = false;
    bool m_touchMoved = false;
    Vec2 m_scrollDistance;

    bool m_decelerating = false;
    bool m_animating = false;
    Vec2 m_animFrom, m_animTo;
    float m_animElapsed = 0, m_animDuration = 0;
};

} // namespace eng
