// A node whose children move at their own rate: each child is drawn at
// offset + ratio × the node's own position (in the node's parent's space), so
// layers of a background scroll slower or faster than the node itself.
#pragma once

#include "engine/core/Node.h"

#include <vector>

namespace eng {

class ParallaxNode : public Node {
public:
    static ParallaxNode* create();

    void addChild(Node* child, int zOrder, const Vec2& ratio, const Vec2& offset);
    // Children added without a ratio are ordinary children: they keep their
    // own positions and move with the node.
    using Node::addChild;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    // False when the node is not a child added here.
    bool getRatio(const Node* child, Vec2& ratio) const;
    bool getOffset(const Node* child, Vec2& offset) const;
    void setOffset(const Node* child, const Vec2& offset);
    void setRatio(const Node* child, const Vec2& ratio);
    // Shifts one child's offset by delta; nothing for a node not added here.
    void incrementOffset(const Vec2& delta, const Node* child);

    void visit(Renderer& renderer, const AffineTransform& parentToWorld, bool parentDirty) override;
    // Places every child for the node's current position; the draw traversal
    // calls it, tests and hit-tests may call it earlier.
    void updateChildPositions();

protected:
    ParallaxNode() = default;
    template <class T, class... A> friend T* createAutoreleased(A&&...);

    struct Entry {
        Node* child; // retained as a child of this node
        Vec2 ratio;
        Vec2 offset;
    };
    Entry* find(const Node* child);
    const Entry* find(const Node* child) const;

    std::vector<Entry> m_entries;
};

} // namespace eng
