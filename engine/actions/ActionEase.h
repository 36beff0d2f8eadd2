// Easing: runs an interval action on a curved time line. The eased action
// lasts as long as the one it wraps; its progress is mapped through the curve
// (elastic curves overshoot, so the wrapped action sees values beyond 1).
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace eng {

class ActionEase : public ActionInterval {
public:
    ActionInterval* getInnerAction() const { return m_inner.get(); }

    // Progress in, eased progress out; 0 and 1 are kept exactly, so eased
    // actions start and end on their values. A reversed ease plays the same
    // curve backwards around the reversed inner action, so that it retraces
    // the original exactly.
    float ease(float t) const
    {
        if (t == 0.0f || t == 1.0f)
            return t;
        return m_mirrored ? 1.0f - curve(1.0f - t) : curve(t);
    }

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    ActionEase* clone() const override;
    ActionEase* reverse() const override;

protected:
    ActionEase() = default;
    bool initWithAction(ActionInterval* action);
    virtual float curve(float t) const = 0;
    // The same kind of ease with the same settings around another action.
    virtual ActionEase* createWith(ActionInterval* action) const = 0;

    RefPtr<ActionInterval> m_inner;
    bool m_mirrored = false;
};

// Polynomial curves: t^rate, starting slow (In), ending slow (Out) or both.
class EaseIn : public ActionEase {
public:
    static EaseIn* create(ActionInterval* action, float rate);
    bool init(ActionInterval* action, float rate);
    float getRate() const { return m_rate; }

protected:
    EaseIn() = default;
    template <class T, class... A> friend T* createAutoreleased(A&&...);
    float curve(float t) const override;
    ActionEase* createWith(ActionInterval* action) const override { return create(action, m_rate); }

    float m_rate = 2.0f;
};

class EaseOut : public ActionEase {
public:
    static EaseOut* create(ActionInterval* action, float rate);
    bool init(ActionInterval* action, float rate);
    float getRate() const { return m_rate; }

protected:
    EaseOut() = default;
    template <class T, class... A> friend T* createAutoreleased(A&&...);
    float curve(float t) const override;
    ActionEase* createWith(ActionInterval* action) const override { return create(action, m_rate); }

    float m_rate = 2.0f;
};

class EaseInOut : public ActionEase {
public:
    static EaseInOut* create(ActionInterval* action, float rate);
    bool init(ActionInterval* action, float rate);
    float getRate() const { return m_rate; }

protected:
    EaseInOut() = default;
    template <class T, class... A> friend T* createAutoreleased(A&&...);
    float curve(float t) const override;
    ActionEase* createWith(ActionInterval* action) const override { return create(action, m_rate); }

    float m_rate = 2.0f;
};

// Quarter sine curves.
class EaseSineIn : public ActionEase {
public:
    static EaseSineIn* create(ActionInterval* action);
    bool init(ActionInterval* action) { return initWithAction(action); }

protected:
    EaseSineIn() = default;
    template <class T, class... A> friend T* createAutoreleased(A&&...);
    float curve(float t) const override;
    ActionEase* createWith(ActionInterval* action) const override { return create(action); }
};

class EaseSineOut : public ActionEase {
public:
    static EaseSineOut* create(ActionInterval* action);
    bool init(ActionInterval* action) { return initWithAction(action); }

protected:
    EaseSineOut() = default;
    template <class T, class... A> friend T* createAutoreleased(A&&...);
    float curve(float t) const override;
    ActionEase* createWith(ActionInterval* action) const override { return create(action); }
};

class EaseSineInOut : public ActionEase {
public:
    static EaseSineInOut* create(ActionInterval* action);
    bool init(ActionInterval* action) { return initWithAction(action); }

protected:
    EaseSineInOut() = default;
    template <class T, class... A> friend T* createAutoreleased(A&&...);
    float curve(float t) const override;
    ActionEase* createWith(ActionInterval* action) const override { return create(action); }
};

// Spring curves: a decaying sine with the given period (in units of the
// action's duration). Out springs past the end and settles on it; In winds up
// before the start; InOut does both.
class EaseElasticIn : public ActionEase {
public:
    static EaseElasticIn* create(ActionInterval* action, float period = 0.3f);
    bool init(ActionInterval* action, float period);
    float getPeriod() const { return m_period; }

protected:
    EaseElasticIn() = default;
    template <class T, class... A> friend T* createAutoreleased(A&&...);
    float curve(float t) const override;
    ActionEase* createWith(ActionInterval* action) const override { return create(action, m_period); }

    float m_period = 0.3f;
};

class EaseElasticOut : public ActionEase {
public:
    static EaseElasticOut* create(ActionInterval* action, float period = 0.3f);
    bool init(ActionInterval* action, float period);
    float getPeriod() const { return m_period; }

protected:
    EaseElasticOut() = default;
    template <class T, class... A> friend T* createAutoreleased(A&&...);
    float curve(float t) const override;
    ActionEase* createWith(ActionInterval* action) const override { return create(action, m_period); }

    float m_period = 0.3f;
};

class EaseElasticInOut : public ActionEase {
public:
    static EaseElasticInOut* create(ActionInterval* action, float period = 0.3f);
    bool init(ActionInterval* action, float period);
    float getPeriod() const { return m_period; }

protected:
    EaseElasticInOut() = default;
    template <class T, class... A> friend T* createAutoreleased(A&&...);
    float curve(float t) const override;
    ActionEase* createWith(ActionInterval* action) const override { return create(action, m_period); }

    float m_period = 0.3f;
};

} // namespace eng
