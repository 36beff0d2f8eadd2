// Runs the actions of every node, once per frame: targets in the order they
// got their first running action, and per target the actions in the order
// they were added. The director's scheduler calls update() each frame, before
// any other update; actions added during update() take their first step in
// the next one.
//
// A target is retained while it has actions, so an action may remove its own
// node from the tree (or remove any action, or every action of any target)
// during update(): removals take effect at once for lookups and counts, and
// the storage is tidied after the pass. A target whose last action goes is
// released and forgets its paused state (a node passes its state again with
// its next action). Stepping allocates nothing.
#pragma once

#include "engine/base/PointerMap.h"
#include "engine/base/Ref.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace eng {

class Action;
class Node;

class ActionManager : public Ref {
public:
    static ActionManager* create();
    bool init() { return true; }
    ~ActionManager() override;

    // Starts the action on the target. `paused` applies when the target has
    // no actions yet; otherwise the target keeps its paused state. An action
    // runs on one target at a time: adding it while it runs is refused
    // (logged).
    void addAction(Action* action, Node* target, bool paused);

    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    // Removes the target's first action with the tag.
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);

    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    std::size_t getNumberOfTargets() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;
    // Pauses every running target and returns them (to resume later).
    std::vector<Node*> pauseAllRunningActions();
    void resumeTargets(const std::vector<Node*>& targets);

    // Steps every action of every unpaused target by dt seconds; actions that
    // are done are stopped and removed.
    void update(float dt);

protected:
    ActionManager();
    template <class T, class... A> friend T* createAutoreleased(A&&...);

private:
    struct Slot;
    struct Element;

    Element* find(const Node* target) const;
    static bool runs(const Element* element, const Action* action);
    void removeSlot(Element* element, std::size_t index);
    void tidy();

    std::vector<std::unique_ptr<Element>> m_elements; // insertion order
    PointerMap<const Node*, Element*> m_byTarget;
    std::vector<std::unique_ptr<Element>> m_spare; // emptied elements, reused
    std::uint64_t m_pass = 0;                      // numbers the update passes
    bool m_updating = false;
    bool m_tidying = false;
    bool m_needsTidy = false;
};

} // namespace eng
