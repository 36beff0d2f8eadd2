/*
 * Keeps the scene tree: children, geometry, cascaded colour and opacity, life cycle, timers,
 * actions and drawing. The child list holds the children and each child points back at its parent;
 * addChild and detachChild keep both sides in step. Setters store a value and mark caches dirty,
 * and visit rebuilds world transforms on its way down, drawing children in z-order around their
 * parent. Timers and actions live in the director's scheduler and action manager under the node's
 * address, resumed on entering the running scene and paused on leaving it. Life-cycle walks go
 * over snapshots, since call-backs may change the tree.
 */
#include "engine/core/Node.h"

#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Touch.h"

#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace eng {

namespace {

// Atomic, so the count stays right even if nodes are made or freed on different threads.
std::atomic<long> s_liveNodes{0};
// Ties between equal z-orders go to the node added (or reordered) first.
unsigned long s_globalOrderOfArrival = 1;

// Keeps a node alive across a call that may remove it from its parent.
struct Hold {
    explicit Hold(Node* n) : node(n) { node->retain(); }
    ~Hold() { node->release(); }
    // A copy would release the node a second time for a single retain.
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    Node* node;
};

// The life-cycle walks copy a node's children before calling them. The
// copies live in buffers kept per depth of the walk, so that nodes joining
// and leaving the tree allocate nothing once the buffers have grown.
class SnapshotBuffers {
public:
    ~SnapshotBuffers() { s_gone = true; }
    // Hands out the buffer for the current depth, creating it the first time that depth is
    // reached. The vectors sit behind unique_ptr, so when a deeper walk grows m_buffers, the
    // vector an outer walk is still reading does not move.
    std::vector<RefPtr<Node>>* push()
    {
        if (m_depth == m_buffers.size())
            m_buffers.push_back(std::make_unique<std::vector<RefPtr<Node>>>());
        return m_buffers[m_depth++].get();
    }
    // Buffers go back in the reverse order of push. The caller clears the vector first; its
    // capacity stays for the next walk at this depth.
    void pop() { --m_depth; }
    // True once the thread's buffers are destroyed (at exit, before the
    // statics that may still walk their trees).
    static thread_local bool s_gone;

private:
    std::vector<std::unique_ptr<std::vector<RefPtr<Node>>>> m_buffers;
    std::size_t m_depth = 0;
};
thread_local bool SnapshotBuffers::s_gone = false;
thread_local SnapshotBuffers t_snapshotBuffers;

class ChildSnapshot {
public:
    explicit ChildSnapshot(const RefVector<Node>& children)
        : m_nodes(SnapshotBuffers::s_gone ? &m_own : t_snapshotBuffers.push())
    {
        // Copying into RefPtr takes a reference to each child, so none can be freed while the walk
        // runs.
        m_nodes->assign(children.begin(), children.end());
    }
    ~ChildSnapshot()
    {
        // Releasing may free a node whose clean-up walks its own children:
        // that walk takes the next buffer, as this one is still held.
        m_nodes->clear();
        // Only a buffer that came from push is given back; a snapshot using its own vector never
        // raised the depth.
        if (m_nodes != &m_own)
            t_snapshotBuffers.pop();
    }
    ChildSnapshot(const ChildSnapshot&) = delete;
    ChildSnapshot& operator=(const ChildSnapshot&) = delete;
    const std::vector<RefPtr<Node>>& nodes() const { return *m_nodes; }

private:
    // Stands in for the shared buffers once the thread has destroyed them.
    std::vector<RefPtr<Node>> m_own;
    std::vector<RefPtr<Node>>* m_nodes;
};

} // namespace

Node::Node()
{
    ++s_liveNodes;
}

Node::~Node()
{
    // Children outlive nothing of ours: they only lose their parent link.
    for (Node* child : m_children)
        child->setParent(nullptr);
    // The scheduler and the action manager know the node by its address, so both must forget it
    // before the memory goes. Each is checked for null, as there is then nothing to remove from
    // it.
    if (Director* d = Director::getInstance()) {
        if (Scheduler* s = d->getScheduler())
            s->removeTarget(this);
        if (ActionManager* am = d->getActionManager())
            am->removeAllActionsFromTarget(this);
    }
    --s_liveNodes;
}

long Node::getLiveNodeCount()
{
    return s_liveNodes.load();
}

Node* Node::create()
{
    return createAutoreleased<Node>();
}

bool Node::init()
{
    return true;
}

Scheduler& Node::scheduler() const
{
    return *Director::getInstance()->getScheduler();
}

ActionManager& Node::actionManager() const
{
    return *Director::getInstance()->getActionManager();
}

// --- Children ---------------------------------------------------------------

void Node::addChild(Node* child)
{
    // The child keeps the z-order and tag it already has. Null is passed on, so that the full
    // overload reports it.
    addChild(child, child ? child->m_zOrder : 0, child ? child->m_tag : -1);
}

void Node::addChild(Node* child, int zOrder)
{
    addChild(child, zOrder, child ? child->m_tag : -1);
}

void Node::addChild(Node* child, int zOrder, int tag)
{
    if (!child) {
        log("Node::addChild: no child given");
        return;
    }
    if (child->m_parent) {
        log("Node::addChild: the child already has a parent");
        return;
    }
    // The walk starts at this node itself, so adding a node to itself is refused as well. A cycle
    // would make the walks up and down the tree endless.
    for (const Node* n = this; n; n = n->m_parent) {
        if (n == child) {
            log("Node::addChild: a node cannot be its own descendant");
            return;
        }
    }
    insertChild(child, zOrder);
    child->m_tag = tag;
    child->setParent(this);
    // A fresh arrival number puts the child after its siblings of equal z-order, so it is drawn on
    // top of them.
    child->m_orderOfArrival = s_globalOrderOfArrival++;
    // Brings the whole subtree in line with the new parent before it enters. A parent that does
    // not cascade passes 255 and white, which change nothing.
    child->updateDisplayedOpacity(m_cascadeOpacity ? m_displayedOpacity : 255);
    child->updateDisplayedColor(m_cascadeColor ? m_displayedColor : Color3B::White);
    // The cached world transform does not belong to this parent, so visit must rebuild it even if
    // nothing has moved.
    child->m_worldDirty = true;
    // Under a running parent the child enters at once; otherwise it waits for this node's own
    // onEnter.
    if (m_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child, int z)
{
    // The child goes to the end whatever its z-order; the flag leaves the sorting to the next
    // visit or life-cycle walk.
    m_reorderChildDirty = true;
    m_children.pushBack(child);
    child->m_zOrder = z;
}

void Node::removeChild(Node* child, bool cleanup)
{
    if (!child)
        return;
    auto index = m_children.indexOf(child);
    if (index < 0)
        return;
    detachChild(child, static_cast<std::size_t>(index), cleanup);
}

void Node::detachChild(Node* child, std::size_t index, bool cleanup)
{
    // The child may be freed once it leaves the list; keep it for the calls.
    Hold hold(child);
    // The exit calls run while the child is still linked, so its call-backs can reach the parent.
    // The link and the list entry go only afterwards.
    if (child->m_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup the timers and actions stay registered, paused by onExit, and carry on if
    // the child enters again.
    if (cleanup)
        child->cleanup();
    // onExit may have rearranged the children.
    if (index >= m_children.size() || m_children[index] != child) {
        auto i = m_children.indexOf(child);
        // A call-back has already removed the child, so there is nothing left to undo.
        if (i < 0)
            return;
        index = static_cast<std::size_t>(i);
    }
    child->setParent(nullptr);
    // With no parent to cascade from, the child shows its own opacity and colour again.
    child->updateDisplayedOpacity(255);
    child->updateDisplayedColor(Color3B::White);
    m_children.erase(index);
}

void Node::removeChildByTag(int tag, bool cleanup)
{
    // Removes one child per call, the first with the tag, even if several share it.
    if (Node* child = getChildByTag(tag))
        removeChild(child, cleanup);
    else
        log("Node::removeChildByTag: no child with tag %d", tag);
}

void Node::removeFromParent()
{
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanup)
{
    // The parent may hold the last reference, so this node may be gone when the call returns;
    // nothing here may touch a member after it.
    if (m_parent)
        m_parent->removeChild(this, cleanup);
}

void Node::removeAllChildren()
{
    removeAllChildrenWithCleanup(true);
}

void Node::removeAllChildrenWithCleanup(bool cleanup)
{
    // The list is read afresh on each turn, so children added by exit call-backs are removed too.
    // Taking the last one avoids shifting the rest.
    while (!m_children.empty()) {
        Node* child = m_children.back();
        detachChild(child, m_children.size() - 1, cleanup);
    }
}

void Node::reorderChild(Node* child, int zOrder)
{
    if (!child || child->m_parent != this)
        return;
    m_reorderChildDirty = true;
    // The new number is taken even if zOrder is unchanged, so the child moves above its siblings
    // of the same z-order.
    child->m_orderOfArrival = s_globalOrderOfArrival++;
    child->m_zOrder = zOrder;
}

void Node::sortAllChildren()
{
    sortChildrenIfNeeded();
}

void Node::sortChildrenIfNeeded() const
{
    if (!m_reorderChildDirty)
        return;
    // Insertion sort: stable, allocation-free and quick on the nearly sorted
    // lists of a frame.
    auto less = [](const Node* a, const Node* b) {
        // Arrival numbers decide between equal z-orders: (z 0, arrival 5), (z 0, arrival 3), (z
        // -1, arrival 9) sorts to arrivals 9, 3, 5.
        return a->m_zOrder < b->m_zOrder || (a->m_zOrder == b->m_zOrder && a->m_orderOfArrival < b->m_orderOfArrival);
    };
    auto& items = m_children;
    for (std::size_t i = 1; i < items.size(); ++i) {
        for (std::size_t j = i; j > 0 && less(items[j], items[j - 1]); --j)
            std::swap(*(items.begin() + static_cast<std::ptrdiff_t>(j)),
                      *(items.begin() + static_cast<std::ptrdiff_t>(j - 1)));
    }
    m_reorderChildDirty = false;
}

Node* Node::getChildByTag(int tag) const
{
    // Looks at direct children only. If a tag is shared, the first in list order wins, and sorting
    // can change which one that is.
    for (Node* child : m_children)
        if (child->m_tag == tag)
            return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const
{
    for (Node* child : m_children)
        if (child->m_name == name)
            return child;
    return nullptr;
}

// --- Geometry ---------------------------------------------------------------

namespace {
// A value set again to the same bits leaves the cached transforms valid;
// -0 against 0 still counts as a change.
bool sameBits(float a, float b)
{
    // Comparing bits also lets a NaN set twice count as unchanged, which == would not.
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}
} // namespace

void Node::setPosition(const Vec2& position)
{
    // Physics-driven sprites are placed every frame, mostly where they were.
    if (sameBits(position.x, m_position.x) && sameBits(position.y, m_position.y))
        return;
    m_position = position;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchor)
{
    if (anchor == m_anchorPoint)
        return;
    m_anchorPoint = anchor;
    // The anchor is a fraction of the size, kept in points as well: (0.5, 0.5) on a 200 by 100
    // node gives (100, 50). setContentSize must update it too, as the transform reads only the
    // points.
    m_anchorPointInPoints = Vec2(m_contentSize.width * anchor.x, m_contentSize.height * anchor.y);
    markTransformDirty();
}

void Node::setContentSize(const Size& size)
{
    if (size == m_contentSize)
        return;
    m_contentSize = size;
    m_anchorPointInPoints = Vec2(size.width * m_anchorPoint.x, size.height * m_anchorPoint.y);
    markTransformDirty();
}

void Node::ignoreAnchorPointForPosition(bool ignore)
{
    if (ignore == m_ignoreAnchorPointForPosition)
        return;
    m_ignoreAnchorPointForPosition = ignore;
    markTransformDirty();
}

void Node::setScale(float scale)
{
    m_scaleX = m_scaleY = scale;
    markTransformDirty();
}

void Node::setScaleX(float sx)
{
    m_scaleX = sx;
    markTransformDirty();
}

void Node::setScaleY(float sy)
{
    m_scaleY = sy;
    markTransformDirty();
}

void Node::setRotation(float degrees)
{
    if (sameBits(degrees, m_rotation))
        return;
    m_rotation = degrees;
    markTransformDirty();
}

void Node::setVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    // visit skips a hidden node, so changes passed down from its parents were missed meanwhile.
    // The flag forces a rebuild when it is shown again.
    m_worldDirty = true;
}

void Node::setZOrder(int z)
{
    // Under a parent the change must also mark the list for sorting and renew the arrival number,
    // so the parent does it.
    if (m_parent)
        m_parent->reorderChild(this, z);
    else
        m_zOrder = z;
}

// --- Colour and opacity -----------------------------------------------------

void Node::setOpacity(std::uint8_t opacity)
{
    // The node's own opacity is kept apart from the displayed one, so it is not lost when a parent
    // fades and comes back.
    m_realOpacity = opacity;
    std::uint8_t parentOpacity = 255;
    if (m_parent && m_parent->m_cascadeOpacity)
        parentOpacity = m_parent->m_displayedOpacity;
    updateDisplayedOpacity(parentOpacity);
}

void Node::setColor(const Color3B& color)
{
    m_realColor = color;
    Color3B parentColor = Color3B::White;
    if (m_parent && m_parent->m_cascadeColor)
        parentColor = m_parent->m_displayedColor;
    updateDisplayedColor(parentColor);
}

void Node::updateDisplayedOpacity(std::uint8_t parentOpacity)
{
    // The product is taken in int and rounded down: 128 under a parent's 128 gives 16384 / 255 =
    // 64. A parent value of 255 leaves the node's own unchanged.
    m_displayedOpacity = static_cast<std::uint8_t>(m_realOpacity * parentOpacity / 255);
    std::uint8_t passOn = m_cascadeOpacity ? m_displayedOpacity : 255;
    for (Node* child : m_children)
        child->updateDisplayedOpacity(passOn);
}

void Node::updateDisplayedColor(const Color3B& parentColor)
{
    // Scaled per channel like the opacity: (255, 128, 0) under (128, 128, 128) shows as (128, 64,
    // 0).
    m_displayedColor = Color3B(static_cast<std::uint8_t>(m_realColor.r * parentColor.r / 255),
                               static_cast<std::uint8_t>(m_realColor.g * parentColor.g / 255),
                               static_cast<std::uint8_t>(m_realColor.b * parentColor.b / 255));
    Color3B passOn = m_cascadeColor ? m_displayedColor : Color3B::White;
    for (Node* child : m_children)
        child->updateDisplayedColor(passOn);
}

void Node::setCascadeOpacityEnabled(bool enabled)
{
    if (enabled == m_cascadeOpacity)
        return;
    m_cascadeOpacity = enabled;
    // Only the children change here; the switch decides what is passed down, not how this node
    // itself looks.
    std::uint8_t passOn = enabled ? m_displayedOpacity : 255;
    for (Node* child : m_children)
        child->updateDisplayedOpacity(passOn);
}

void Node::setCascadeColorEnabled(bool enabled)
{
    if (enabled == m_cascadeColor)
        return;
    m_cascadeColor = enabled;
    Color3B passOn = enabled ? m_displayedColor : Color3B::White;
    for (Node* child : m_children)
        child->updateDisplayedColor(passOn);
}

// --- Transforms -------------------------------------------------------------

const AffineTransform& Node::getNodeToParentTransform() const
{
    if (!m_transformDirty)
        return m_transform;
    float x = m_position.x, y = m_position.y;
    if (m_ignoreAnchorPointForPosition) {
        // Adding the anchor here cancels the shift at the end when the node is neither scaled nor
        // rotated, so its origin lands on the position.
        x += m_anchorPointInPoints.x;
        y += m_anchorPointInPoints.y;
    }
    // Rotation is clockwise in degrees; y points up, so it turns by -angle.
    float c = 1, s = 0;
    if (m_rotation != 0) {
        float r = -degToRad(m_rotation);
        c = std::cos(r);
        s = std::sin(r);
    }
    AffineTransform t;
    // At 90 degrees and scale 1, a and d come to about 0, b to -1 and c to 1: the node's x axis
    // points down, a clockwise turn with y up.
    t.a = c * m_scaleX;
    t.b = s * m_scaleX;
    t.c = -s * m_scaleY;
    t.d = c * m_scaleY;
    // The anchor stays at the position: move it back after scaling and rotating.
    float ax = m_anchorPointInPoints.x, ay = m_anchorPointInPoints.y;
    // With position (100, 50), anchor (20, 10) in points, scale 2 and no rotation, tx is 100 - 40
    // = 60 and ty is 50 - 20 = 30. The anchor point then maps to (100, 50) again.
    t.tx = x - (t.a * ax + t.c * ay);
    t.ty = y - (t.b * ax + t.d * ay);
    m_transform = t;
    m_transformDirty = false;
    return m_transform;
}

const AffineTransform& Node::getParentToNodeTransform() const
{
    // Has a flag of its own, so the inversion is done only when somebody asks for it.
    if (m_inverseDirty) {
        m_inverse = getNodeToParentTransform().invert();
        m_inverseDirty = false;
    }
    return m_inverse;
}

AffineTransform Node::getNodeToWorldTransform() const
{
    // Built by climbing the parents rather than read from m_worldTransform, which only visit
    // refreshes and which may lag behind a move made this frame.
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = m_parent; p; p = p->m_parent)
        t = t.concat(p->getNodeToParentTransform());
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const
{
    return getNodeToWorldTransform().invert();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const
{
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const
{
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const
{
    // Measured from the anchor instead of the node's origin: with the anchor at (20, 10), node
    // point (25, 10) becomes (5, 0).
    return convertToNodeSpace(worldPoint) - m_anchorPointInPoints;
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const
{
    return convertToWorldSpace(nodePoint + m_anchorPointInPoints);
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const
{
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2();
}

Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch) const
{
    return touch ? convertToNodeSpaceAR(touch->getLocation()) : Vec2();
}

Rect Node::getBoundingBox() const
{
    // The result is in the parent's space, and the children's extents are not included.
    return getNodeToParentTransform().apply(Rect(0, 0, m_contentSize.width, m_contentSize.height));
}

// --- Life cycle -------------------------------------------------------------

// The life-cycle calls walk a snapshot of the children: a call-back may add
// or remove nodes anywhere in the tree, the node being called included. A
// child removed meanwhile is skipped; one added meanwhile was already told
// by addChild.
template <class F> void Node::forEachChildSafely(F&& fn)
{
    if (m_children.empty())
        return;
    // In drawing order, so that of two layers with the same touch priority
    // the one drawn on top registers last and is asked first.
    sortChildrenIfNeeded();
    // The snapshot's references keep a child valid even if a call-back removes it, so its parent
    // link can still be read below.
    ChildSnapshot snapshot(m_children);
    for (const RefPtr<Node>& child : snapshot.nodes())
        if (child->m_parent == this)
            fn(child.get());
}

void Node::onEnter()
{
    // Set before the walk, so a child added by a call-back enters through addChild. The check on
    // m_running below keeps a child that has already entered from entering twice.
    m_running = true;
    forEachChildSafely([](Node* c) {
        if (!c->m_running)
            c->onEnter();
    });
    // The node's own timers and actions start after its children have entered, and not at all if
    // they were paused by hand.
    if (!m_userPaused)
        resumeActiveState();
}

void Node::onEnterTransitionDidFinish()
{
    forEachChildSafely([](Node* c) { c->onEnterTransitionDidFinish(); });
}

void Node::onExitTransitionDidStart()
{
    forEachChildSafely([](Node* c) { c->onExitTransitionDidStart(); });
}

void Node::onExit()
{
    pauseActiveState();
    // Cleared before the walk, so a child added by an exit call-back does not enter a tree that is
    // leaving.
    m_running = false;
    forEachChildSafely([](Node* c) {
        if (c->m_running)
            c->onExit();
    });
}

void Node::cleanup()
{
    // Removes timers and actions for good through the whole subtree, whereas onExit only pauses
    // them.
    stopAllActions();
    unscheduleAllSelectors();
    forEachChildSafely([](Node* c) { c->cleanup(); });
}

void Node::pauseActiveState()
{
    // Leaves m_userPaused alone, so that a pause made by onExit is not taken for one made by hand
    // and ends on the next onEnter.
    scheduler().pauseTarget(this);
    actionManager().pauseTarget(this);
}

void Node::resumeActiveState()
{
    scheduler().resumeTarget(this);
    actionManager().resumeTarget(this);
}

// --- Actions ----------------------------------------------------------------

Action* Node::runAction(Action* action)
{
    if (!action) {
        log("Node::runAction: no action given");
        return nullptr;
    }
    // On an inactive node the action is added paused and waits for resumeActiveState.
    actionManager().addAction(action, this, !isActive());
    return action;
}

void Node::stopAllActions()
{
    actionManager().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action)
{
    // The action alone is handed over, without this node as its target, unlike the removal by tag
    // below.
    actionManager().removeAction(action);
}

void Node::stopActionByTag(int tag)
{
    actionManager().removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const
{
    return actionManager().getActionByTag(tag, this);
}

std::size_t Node::getNumberOfRunningActions() const
{
    return static_cast<std::size_t>(actionManager().getNumberOfRunningActionsInTarget(this));
}

// --- Timers -----------------------------------------------------------------

void Node::scheduleUpdate()
{
    scheduleUpdateWithPriority(0);
}

void Node::scheduleUpdateWithPriority(int priority)
{
    // The lambda holds a plain pointer to the node; the destructor's removeTarget is what keeps it
    // from being called after the node is gone.
    scheduler().scheduleUpdate(this, priority, !isActive(), [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate()
{
    scheduler().unscheduleUpdate(this);
}

void Node::update(float dt) {}

void Node::schedule(SEL_SCHEDULE selector)
{
    schedule(selector, 0, kRepeatForever, 0);
}

void Node::schedule(SEL_SCHEDULE selector, float interval)
{
    schedule(selector, interval, kRepeatForever, 0);
}

void Node::schedule(SEL_SCHEDULE selector, float interval, unsigned repeat, float delay)
{
    scheduler().schedule(selector, this, interval, repeat, delay, !isActive());
}

void Node::scheduleOnce(SEL_SCHEDULE selector, float delay)
{
    // Repeats are counted after the first run, so 0 gives a single call once the delay has passed.
    schedule(selector, 0, 0, delay);
}

void Node::unschedule(SEL_SCHEDULE selector)
{
    scheduler().unschedule(selector, this);
}

bool Node::isScheduled(SEL_SCHEDULE selector) const
{
    return scheduler().isScheduled(selector, this);
}

void Node::schedule(std::function<void(float)> callback, const std::string& key, float interval, unsigned repeat,
                    float delay)
{
    // Function objects cannot be compared with each other, so the key is what unschedule and
    // isScheduled use to find this timer.
    scheduler().schedule(std::move(callback), this, key, interval, repeat, delay, !isActive());
}

void Node::scheduleOnce(std::function<void(float)> callback, const std::string& key, float delay)
{
    schedule(std::move(callback), key, 0, 0, delay);
}

void Node::unschedule(const std::string& key)
{
    scheduler().unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const
{
    return scheduler().isScheduled(key, this);
}

void Node::unscheduleAllSelectors()
{
    scheduler().unscheduleAllForTarget(this);
}

// --- Pausing ----------------------------------------------------------------

void Node::pauseSchedulerAndActions()
{
    // Remembered across leaving and entering, so a node paused by hand stays paused when it comes
    // back on the scene.
    m_userPaused = true;
    pauseActiveState();
}

void Node::resumeSchedulerAndActions()
{
    m_userPaused = false;
    // A node off the running scene stays paused until it enters.
    if (m_running)
        resumeActiveState();
}

void Node::pauseSchedulerAndActionsRecursive()
{
    // The flag is set on each present descendant by itself. A child added later is not covered and
    // runs as soon as it enters.
    pauseSchedulerAndActions();
    for (Node* child : m_children)
        child->pauseSchedulerAndActionsRecursive();
}

void Node::resumeSchedulerAndActionsRecursive()
{
    resumeSchedulerAndActions();
    for (Node* child : m_children)
        child->resumeSchedulerAndActionsRecursive();
}

// --- Drawing ----------------------------------------------------------------

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld, bool parentDirty)
{
    // Hides the whole subtree, as the children are reached only through this call.
    if (!m_visible)
        return;
    // Handed down to the children, so a rebuilt node makes all its visible descendants rebuild,
    // while an unchanged branch reuses its cached transforms.
    bool dirty = parentDirty || m_worldDirty;
    if (dirty) {
        m_worldTransform = getNodeToParentTransform().concat(parentToWorld);
        m_worldDirty = false;
    }
    // The split below relies on sorted children: the first one with a z-order of 0 or more ends
    // the group drawn behind this node.
    sortAllChildren();
    std::size_t i = 0;
    // Drawing does not change the tree; the guard only keeps a faulty draw
    // from freeing the node being drawn.
    for (; i < m_children.size(); ++i) {
        Node* child = m_children[i];
        if (child->m_zOrder >= 0)
            break;
        Hold hold(child);
        child->visit(renderer, m_worldTransform, dirty);
    }
    draw(renderer, m_worldTransform);
    // Goes on from the same index. With z-orders -2, -1, 0, 3 the first two are drawn, then this
    // node, then 0 and 3 on top.
    for (; i < m_children.size(); ++i) {
        Node* child = m_children[i];
        Hold hold(child);
        child->visit(renderer, m_worldTransform, dirty);
    }
}

void Node::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {}

} // namespace eng
