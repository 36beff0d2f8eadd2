/*
 * Keeps a table of children with a ratio and an offset, and places them from the node's own
 * position. Each visit recomputes the places before drawing, so the setters just change the table
 * and the result appears at the next visit or updateChildPositions() call. The table holds plain
 * pointers, so both removal methods drop entries before the base class lets the children go.
 */
#include "engine/scene/ParallaxNode.h"

#include <algorithm>

namespace eng {

ParallaxNode* ParallaxNode::create()
{
    return createAutoreleased<ParallaxNode>();
}

void ParallaxNode::addChild(Node* child, int zOrder, const Vec2& ratio, const Vec2& offset)
{
    // A null child or one that already has a parent is ignored, which also keeps a child from
    // being entered twice.
    if (!child || child->getParent())
        return;
    m_entries.push_back({child, ratio, offset});
    Node::addChild(child, zOrder, child->getTag());
    updateChildPositions();
}

void ParallaxNode::removeChild(Node* child, bool cleanup)
{
    // A child added without a ratio has no entry; the erase then changes nothing and the base call
    // still removes it.
    m_entries.erase(
        std::remove_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.child == child; }),
        m_entries.end());
    Node::removeChild(child, cleanup);
}

void ParallaxNode::removeAllChildrenWithCleanup(bool cleanup)
{
    m_entries.clear();
    Node::removeAllChildrenWithCleanup(cleanup);
}

ParallaxNode::Entry* ParallaxNode::find(const Node* child)
{
    for (auto& e : m_entries)
        if (e.child == child)
            return &e;
    return nullptr;
}

const ParallaxNode::Entry* ParallaxNode::find(const Node* child) const
{
    for (const auto& e : m_entries)
        if (e.child == child)
            return &e;
    return nullptr;
}

bool ParallaxNode::getRatio(const Node* child, Vec2& ratio) const
{
    const Entry* e = find(child);
    // The output is left untouched when the child has no entry.
    if (e)
        ratio = e->ratio;
    return e != nullptr;
}

bool ParallaxNode::getOffset(const Node* child, Vec2& offset) const
{
    const Entry* e = find(child);
    if (e)
        offset = e->offset;
    return e != nullptr;
}

void ParallaxNode::setOffset(const Node* child, const Vec2& offset)
{
    if (Entry* e = find(child))
        e->offset = offset;
}

void ParallaxNode::setRatio(const Node* child, const Vec2& ratio)
{
    if (Entry* e = find(child))
        e->ratio = ratio;
}

void ParallaxNode::incrementOffset(const Vec2& delta, const Node* child)
{
    if (Entry* e = find(child))
        e->offset = e->offset + delta;
}

void ParallaxNode::updateChildPositions()
{
    const Vec2 pos = getPosition();
    // With the node at x 100, ratio 0.5 and offset 10, the local x is 50 + 10 - 100 = -40. The
    // node's own 100 brings it back to 60 in the parent's space, if the node is not scaled or
    // rotated.
    for (const Entry& e : m_entries) {
        // Local position: the child lands at offset + ratio × position in the parent's space.
        const Vec2 p(pos.x * e.ratio.x + e.offset.x - pos.x, pos.y * e.ratio.y + e.offset.y - pos.y);
        if (e.child->getPosition() != p)
            e.child->setPosition(p);
    }
}

void ParallaxNode::visit(Renderer& renderer, const AffineTransform& parentToWorld, bool parentDirty)
{
    // Done before the base traversal, so the children are drawn for the node's position in this
    // frame.
    updateChildPositions();
    Node::visit(renderer, parentToWorld, parentDirty);
}

} // namespace eng
