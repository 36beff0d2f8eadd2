// The scene-graph node: a transform, a z-ordered list of retained children,
// colour and opacity, and the node's share of the scheduler and the action
// manager. Everything drawn or timed in the game is a node.
#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/RefVector.h"
#include "engine/core/Types.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng {

class Action;
class ActionManager;
class Renderer;
class Scheduler;
class Touch;

class Node : public Ref {
public:
    static Node* create();
    virtual bool init();

    // --- Children ---------------------------------------------------------
    // The child is retained; adding a node that already has a parent is refused.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int zOrder);
    virtual void addChild(Node* child, int zOrder, int tag);
    // With cleanup the child's timers and actions (and its subtree's) are stopped.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeFromParent();
    void removeFromParentAndCleanup(bool cleanup);
    void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    virtual void reorderChild(Node* child, int zOrder);
    // Sorts the children by z-order, then by the order they were added or
    // reordered. Reading the children sorts them first.
    virtual void sortAllChildren();

    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // In drawing order: by z-order, then by arrival.
    const RefVector<Node>& getChildren() const
    {
        sortChildrenIfNeeded();
        return m_children;
    }
    std::size_t getChildrenCount() const { return m_children.size(); }
    Node* getParent() const { return m_parent; }

    // --- Geometry ---------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return m_position; }
    void setPositionX(float x) { setPosition(Vec2(x, m_position.y)); }
    void setPositionY(float y) { setPosition(Vec2(m_position.x, y)); }
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }

    // Normalised (0..1 of the content size); default (0, 0).
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return m_anchorPoint; }
    const Vec2& getAnchorPointInPoints() const { return m_anchorPointInPoints; }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return m_contentSize; }
    // When set, the position places the node's bottom-left corner whatever the anchor.
    virtual void ignoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchorPointForPosition; }

    virtual void setScale(float scale);
    virtual void setScaleX(float sx);
    virtual void setScaleY(float sy);
    // The x scale; meaningful when both scales are equal.
    float getScale() const { return m_scaleX; }
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    // Degrees, clockwise.
    virtual void setRotation(float degrees);
    float getRotation() const { return m_rotation; }

    virtual void setVisible(bool visible);
    bool isVisible() const { return m_visible; }

    // Local z-order among siblings. On a child this re-sorts the parent.
    virtual void setZOrder(int z);
    int getZOrder() const { return m_zOrder; }
    void setTag(int tag) { m_tag = tag; }
    int getTag() const { return m_tag; }
    void setName(const std::string& name) { m_name = name; }
    const std::string& getName() const { return m_name; }
    void setUserData(void* data) { m_userData = data; }
    void* getUserData() const { return m_userData; }
    // Retained.
    void setUserObject(Ref* object) { m_userObject = object; }
    Ref* getUserObject() const { return m_userObject.get(); }

    // --- Colour and opacity -----------------------------------------------
    // The displayed values are the own values times the parent's displayed
    // values (÷ 255) when the parent cascades, else the own values.
    virtual void setOpacity(std::uint8_t opacity);
    std::uint8_t getOpacity() const { return m_realOpacity; }
    std::uint8_t getDisplayedOpacity() const { return m_displayedOpacity; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return m_realColor; }
    const Color3B& getDisplayedColor() const { return m_displayedColor; }
    // Whether this node passes its displayed opacity or colour on to its children.
    virtual void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return m_cascadeOpacity; }
    virtual void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return m_cascadeColor; }
    // Called when the parent's displayed value changes; subclasses that bake
    // colours into vertices override and call the base.
    virtual void updateDisplayedOpacity(std::uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Color3B& parentColor);

    // --- Transforms -------------------------------------------------------
    const AffineTransform& getNodeToParentTransform() const;
    const AffineTransform& getParentToNodeTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // As above, relative to the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    Vec2 convertTouchToNodeSpaceAR(const Touch* touch) const;
    // The content rectangle in the parent's space.
    Rect getBoundingBox() const;

    // --- Life cycle -------------------------------------------------------
    // onEnter runs when the node joins the running scene (parents before
    // children), onExit when it leaves (children first). While not running a
    // node's timers and actions are paused.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops every timer and action of the node and its subtree.
    virtual void cleanup();
    bool isRunning() const { return m_running; }

    // --- Actions ----------------------------------------------------------
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // --- Timers -----------------------------------------------------------
    // The per-frame update(dt); lower priorities run first.
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt);

    // Selector timers. Scheduling a selector that is already scheduled
    // restarts it with the new interval, repeat and delay. `repeat` counts the
    // calls after the first; kRepeatForever never stops.
    void schedule(SEL_SCHEDULE selector);
    void schedule(SEL_SCHEDULE selector, float interval);
    void schedule(SEL_SCHEDULE selector, float interval, unsigned repeat, float delay);
    void scheduleOnce(SEL_SCHEDULE selector, float delay);
    void unschedule(SEL_SCHEDULE selector);
    bool isScheduled(SEL_SCHEDULE selector) const;
    // Function timers, named by a key unique for this node.
    void schedule(std::function<void(float)> callback, const std::string& key, float interval = 0,
                  unsigned repeat = kRepeatForever, float delay = 0);
    void scheduleOnce(std::function<void(float)> callback, const std::string& key, float delay);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    // Every selector, function timer and the update of this node.
    void unscheduleAllSelectors();

    // --- Pausing ----------------------------------------------------------
    // Pauses the timers, update and actions of this node only. The pause
    // holds across onExit/onEnter: a node paused here stays paused when its
    // scene comes back on screen, until it is resumed.
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();
    // The same for the node and its whole subtree.
    void pauseSchedulerAndActionsRecursive();
    void resumeSchedulerAndActionsRecursive();
    bool isSchedulerAndActionsPaused() const { return m_userPaused; }

    // --- Drawing ----------------------------------------------------------
    // Draws children with negative z, then the node, then the other children.
    // `parentDirty` says the parent's world transform changed since the last visit.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld, bool parentDirty);
    // Draws the node's own content; nodeToWorld maps its local points to world points.
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld);

    // Live nodes in the process (tests of leaks after scene changes).
    static long getLiveNodeCount();

protected:
    Node();
    ~Node() override;
    template <class T, class... A> friend T* createAutoreleased(A&&...);

    Scheduler& scheduler() const;
    ActionManager& actionManager() const;
    // True while the node should run its timers and actions.
    bool isActive() const { return m_running && !m_userPaused; }
    void markTransformDirty() { m_transformDirty = m_inverseDirty = m_worldDirty = true; }
    // The world transform computed by the last visit.
    const AffineTransform& getVisitWorldTransform() const { return m_worldTransform; }

private:
    template <class F> void forEachChildSafely(F&& fn);
    void sortChildrenIfNeeded() const;
    void pauseActiveState();
    void resumeActiveState();
    void insertChild(Node* child, int z);
    void detachChild(Node* child, std::size_t index, bool cleanup);
    void setParent(Node* parent) { m_parent = parent; }

    Node* m_parent = nullptr;
    // Sorted lazily, also by the const readers.
    mutable RefVector<Node> m_children;
    mutable bool m_reorderChildDirty = false;
    unsigned long m_orderOfArrival = 0;

    Vec2 m_position;
    Vec2 m_anchorPoint;
    Vec2 m_anchorPointInPoints;
    Size m_contentSize;
    float m_scaleX = 1, m_scaleY = 1;
    float m_rotation = 0;
    bool m_ignoreAnchorPointForPosition = false;
    bool m_visible = true;
    int m_zOrder = 0;
    int m_tag = -1;
    std::string m_name;
    void* m_userData = nullptr;
    RefPtr<Ref> m_userObject;

    std::uint8_t m_realOpacity = 255, m_displayedOpacity = 255;
    Color3B m_realColor = Color3B::White, m_displayedColor = Color3B::White;
    bool m_cascadeOpacity = false, m_cascadeColor = false;

    mutable AffineTransform m_transform;
    mutable AffineTransform m_inverse;
    mutable bool m_transformDirty = true, m_inverseDirty = true;
    bool m_worldDirty = true;
    AffineTransform m_worldTransform;

    bool m_running = false;
    bool m_userPaused = false;
};

} // namespace eng
