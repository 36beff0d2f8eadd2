#include "engine/actions/ActionManager.h"

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Node.h"

#include <algorithm>
#include <utility>

namespace eng {

namespace {
// Emptied elements kept for reuse, so that nodes coming and going (items,
// effects) do not allocate a fresh action list each time.
constexpr std::size_t MaxSpareElements = 1024;
// Entries made up front, each with room for a few actions, so that nodes
// starting their first action do not reach the heap in a running game.
constexpr std::size_t WarmElements = 512;
} // namespace

struct ActionManager::Slot {
    RefPtr<Action> action;
    // The pass during which the action was added (0: between passes); such an
    // action waits for the next pass.
    std::uint64_t addedInPass = 0;
};

struct ActionManager::Element {
    RefPtr<Node> target;
    // A removed action leaves an empty slot until the next tidy, so indices
    // held by a running pass stay valid.
    std::vector<Slot> actions;
    std::size_t live = 0; // actions that are not empty slots
    bool paused = false;
};

ActionManager* ActionManager::create()
{
    return createAutoreleased<ActionManager>();
}

ActionManager::ActionManager()
{
    m_spare.reserve(MaxSpareElements);
    m_elements.reserve(WarmElements);
    for (std::size_t i = 0; i < WarmElements; ++i) {
        auto e = std::make_unique<Element>();
        e->actions.reserve(4);
        m_spare.push_back(std::move(e));
    }
}

ActionManager::~ActionManager()
{
    m_updating = false;
    removeAllActions();
}

ActionManager::Element* ActionManager::find(const Node* target) const
{
    return m_byTarget.find(target);
}

bool ActionManager::runs(const Element* e, const Action* action)
{
    if (e)
        for (const Slot& slot : e->actions)
            if (slot.action.get() == action)
                return true;
    return false;
}

void ActionManager::addAction(Action* action, Node* target, bool paused)
{
    if (!action || !target) {
        eng::log("ActionManager: an action needs both an action and a target");
        return;
    }
    // One action holds the progress of one run: a second target would share it.
    if (runs(find(action->getOriginalTarget()), action) || runs(find(target), action)) {
        eng::log("ActionManager: this action already runs on a node");
        return;
    }
    Element* e = find(target);
    if (!e) {
        std::unique_ptr<Element> fresh;
        if (!m_spare.empty()) {
            fresh = std::move(m_spare.back());
            m_spare.pop_back();
        } else {
            fresh = std::make_unique<Element>();
        }
        e = fresh.get();
        e->target = target;
        e->paused = paused;
        m_elements.push_back(std::move(fresh));
        m_byTarget.insert(target, e);
    }
    e->actions.push_back(Slot{action, m_updating ? m_pass : 0});
    ++e->live;
    action->startWithTarget(target);
}

void ActionManager::removeSlot(Element* e, std::size_t index)
{
    // Empty the slot before the release: the action's destructor may release
    // objects whose own clean-up calls back into the manager.
    RefPtr<Action> dying = std::move(e->actions[index].action);
    --e->live;
    m_needsTidy = true;
}

void ActionManager::removeAllActions()
{
    for (std::size_t i = 0; i < m_elements.size(); ++i) {
        Element* e = m_elements[i].get();
        for (std::size_t j = 0; j < e->actions.size(); ++j)
            if (e->actions[j].action)
                removeSlot(e, j);
    }
    tidy();
}

void ActionManager::removeAllActionsFromTarget(Node* target)
{
    Element* e = find(target);
    if (!e)
        return;
    for (std::size_t j = 0; j < e->actions.size(); ++j)
        if (e->actions[j].action)
            removeSlot(e, j);
    tidy();
}

void ActionManager::removeAction(Action* action)
{
    if (!action)
        return;
    Element* e = find(action->getOriginalTarget());
    if (!e)
        return;
    for (std::size_t j = 0; j < e->actions.size(); ++j) {
        if (e->actions[j].action.get() == action) {
            removeSlot(e, j);
            tidy();
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target)
{
    Element* e = find(target);
    if (!e)
        return;
    for (std::size_t j = 0; j < e->actions.size(); ++j) {
        if (e->actions[j].action && e->actions[j].action->getTag() == tag) {
            removeSlot(e, j);
            tidy();
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target)
{
    Element* e = find(target);
    if (!e)
        return;
    for (std::size_t j = 0; j < e->actions.size(); ++j)
        if (e->actions[j].action && e->actions[j].action->getTag() == tag)
            removeSlot(e, j);
    tidy();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const
{
    if (const Element* e = find(target))
        for (const Slot& slot : e->actions)
            if (slot.action && slot.action->getTag() == tag)
                return slot.action.get();
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const
{
    const Element* e = find(target);
    return e ? e->live : 0;
}

std::size_t ActionManager::getNumberOfTargets() const
{
    std::size_t n = 0;
    for (const auto& e : m_elements)
        if (e->live > 0)
            ++n;
    return n;
}

void ActionManager::pauseTarget(Node* target)
{
    if (Element* e = find(target))
        e->paused = true;
}

void ActionManager::resumeTarget(Node* target)
{
    if (Element* e = find(target))
        e->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const
{
    const Element* e = find(target);
    return e && e->paused;
}

std::vector<Node*> ActionManager::pauseAllRunningActions()
{
    std::vector<Node*> paused;
    for (const auto& e : m_elements) {
        if (e->live > 0 && !e->paused) {
            e->paused = true;
            paused.push_back(e->target.get());
        }
    }
    return paused;
}

void ActionManager::resumeTargets(const std::vector<Node*>& targets)
{
    for (Node* target : targets)
        resumeTarget(target);
}

void ActionManager::update(float dt)
{
    if (m_updating) {
        eng::log("ActionManager: update called from inside an action");
        return;
    }
    // A bad frame time (negative, or NaN from a broken clock) would poison
    // every action's elapsed time for good.
    if (!(dt > 0))
        dt = 0;
    m_updating = true;
    ++m_pass;
    // Indices, not iterators: call-backs may append elements and actions.
    // Elements themselves stay put until tidy().
    for (std::size_t i = 0; i < m_elements.size(); ++i) {
        Element* e = m_elements[i].get();
        for (std::size_t j = 0; j < e->actions.size() && !e->paused; ++j) {
            Action* a = e->actions[j].action.get();
            // Actions added by this pass's call-backs take their first step
            // on the next frame, wherever their target sits in the order.
            if (!a || e->actions[j].addedInPass == m_pass)
                continue;
            RefPtr<Action> hold(a); // the step may remove the action
            a->step(dt);
            if (e->actions[j].action.get() == a && a->isDone()) {
                a->stop();
                if (e->actions[j].action.get() == a)
                    removeSlot(e, j);
            }
        }
    }
    m_updating = false;
    tidy();
}

void ActionManager::tidy()
{
    // The running pass (or the outer tidy) comes back to it.
    if (m_updating || m_tidying)
        return;
    m_tidying = true;
    while (m_needsTidy) {
        m_needsTidy = false;
        for (std::size_t i = 0; i < m_elements.size();) {
            Element* e = m_elements[i].get();
            std::erase_if(e->actions, [](const Slot& slot) { return !slot.action; });
            if (!e->actions.empty()) {
                ++i;
                continue;
            }
            RefPtr<Node> target = std::move(e->target);
            m_byTarget.erase(target.get());
            std::unique_ptr<Element> emptied = std::move(m_elements[i]);
            m_elements.erase(m_elements.begin() + static_cast<std::ptrdiff_t>(i));
            emptied->live = 0;
            emptied->paused = false;
            if (m_spare.size() < MaxSpareElements)
                m_spare.push_back(std::move(emptied));
            // Last: this may destroy the node, whose clean-up may call back in.
            target.reset();
        }
    }
    m_tidying = false;
}

} // namespace eng
