// Actions that happen at once: visibility, placement, removal and call-backs.
// Inside a sequence each runs exactly once, when the sequence reaches it.
#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Types.h"

#include <functional>

namespace eng {

class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override { return true; }
    void step(float dt) override;

    ActionInstant* clone() const override = 0;
    // Without time to run backwards an instant is its own reverse.
    ActionInstant* reverse() const override { return clone(); }

protected:
    ActionInstant() = default;
};

class Show : public ActionInstant {
public:
    static Show* create();
    bool init() { return true; }
    Show* clone() const override { return create(); }
    ActionInstant* reverse() const override; // a Hide
    void update(float t) override;

protected:
    Show() = default;
    template <class T, class... A> friend T* createAutoreleased(A&&...);
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    bool init() { return true; }
    Hide* clone() const override { return create(); }
    ActionInstant* reverse() const override; // a Show
    void update(float t) override;

protected:
    Hide() = default;
    template <class T, class... A> friend T* createAutoreleased(A&&...);
};

class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
    bool init() { return true; }
    ToggleVisibility* clone() const override { return create(); }
    void update(float t) override;

protected:
    ToggleVisibility() = default;
    template <class T, class... A> friend T* createAutoreleased(A&&...);
};

// Sets the node's position.
class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    bool init(const Vec2& position);
    Place* clone() const override { return create(m_position); }
    void update(float t) override;

protected:
    Place() = default;
    template <class T, class... A> friend T* createAutoreleased(A&&...);

    Vec2 m_position;
};

// Removes the node from its parent. Safe inside the action manager's step:
// the manager keeps the node alive until the step is over.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    bool init(bool cleanup);
    RemoveSelf* clone() const override { return create(m_cleanup); }
    void update(float t) override;

protected:
    RemoveSelf() = default;
    template <class T, class... A> friend T* createAutoreleased(A&&...);

    bool m_cleanup = true;
};

// Calls a member function of an object, or a function. The object is
// retained for as long as the action lives, so the call never reaches a
// destroyed object (an object that keeps such an action of its own forms a
// cycle: keep the action only while it runs).
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(Ref* selectorTarget, SEL_CallFunc selector);
    static CallFunc* create(std::function<void()> function);
    bool init(Ref* selectorTarget, SEL_CallFunc selector);
    bool init(std::function<void()> function);

    Ref* getSelectorTarget() const { return m_selectorTarget.get(); }

    CallFunc* clone() const override;
    void update(float t) override;

protected:
    CallFunc() = default;
    template <class T, class... A> friend T* createAutoreleased(A&&...);

    RefPtr<Ref> m_selectorTarget;
    SEL_CallFunc m_selector = nullptr;
    std::function<void()> m_function;
};

// As CallFunc, passing the node the action runs on.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(Ref* selectorTarget, SEL_CallFuncN selector);
    static CallFuncN* create(std::function<void(Node*)> function);
    bool init(Ref* selectorTarget, SEL_CallFuncN selector);
    bool init(std::function<void(Node*)> function);

    Ref* getSelectorTarget() const { return m_selectorTarget.get(); }

    CallFuncN* clone() const override;
    void update(float t) override;

protected:
    CallFuncN() = default;
    template <class T, class... A> friend T* createAutoreleased(A&&...);

    RefPtr<Ref> m_selectorTarget;
    SEL_CallFuncN m_selector = nullptr;
    std::function<void(Node*)> m_function;
};

} // namespace eng
