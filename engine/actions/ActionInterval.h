// Actions that take time: the timing base, the containers that compose
// actions (sequence, spawn, repeat, repeat-forever) and the actions that
// animate one property of a node (position, scale, rotation, opacity, colour,
// visibility).
//
// Progress is elapsed ÷ duration clamped to [0, 1]. The first step after a
// start applies the start state only (an action started during a frame has
// not lived through that frame's time); a zero duration completes on its
// first step. "To" actions end exactly on their target value; "By" moves and
// jumps add up with whatever else moves the node meanwhile.
#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"

#include <cstdint>
#include <vector>

namespace eng {

class ActionInterval : public FiniteTimeAction {
public:
    float getElapsed() const { return m_elapsed; }

    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;

    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override;

protected:
    ActionInterval() = default;
    bool initWithDuration(float duration);

    float m_elapsed = 0;
    bool m_firstTick = true;
};

// Waits.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    bool init(float duration) { return initWithDuration(duration); }

    DelayTime* clone() const override;
    DelayTime* reverse() const override;

protected:
    DelayTime() = default;
    template <class T, class... A> friend T* createAutoreleased(A&&...);
};

// Runs its actions one after the other. Time left over when one ends in the
// middle of a frame goes to the next; zero-length actions (call-backs) run
// exactly once, in order, when the sequence reaches them.
class Sequence : public ActionInterval {
public:
    // Sequence::create(a, b, c, nullptr): the list ends at the first none.
    template <class... More> static Sequence* create(FiniteTimeAction* first, More... more)
    {
        FiniteTimeAction* list[] = {first, static_cast<FiniteTimeAction*>(more)...};
        return createFromList(list, sizeof...(More) + 1);
    }
    // Every entry must be an action; none when the list is empty or holds none.
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    bool init(const std::vector<FiniteTimeAction*>& actions);

    const std::vector<RefPtr<FiniteTimeAction>>& getActions() const { return m_actions; }

    Sequence* clone() const override;
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    Sequence() = default;
    template <class T, class... A> friend T* createAutoreleased(A&&...);

private:
    static Sequence* createFromList(FiniteTimeAction* const* list, std::size_t count);
    void finishCurrent();

    std::vector<RefPtr<FiniteTimeAction>> m_actions;
    std::vector<float> m_starts; // start time of each action
    std::size_t m_current = 0;   // actions before this one have ended
    bool m_currentStarted = false;
};

// Runs its actions together; the sequence lasts as long as the longest, and
// the shorter ones hold their end state until then.
class Spawn : public ActionInterval {
public:
    template <class... More> static Spawn* create(FiniteTimeAction* first, More... more)
    {
        FiniteTimeAction* list[] = {first, static_cast<FiniteTimeAction*>(more)...};
        return createFromList(list, sizeof...(More) + 1);
    }
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    bool init(const std::vector<FiniteTimeAction*>& actions);

    const std::vector<RefPtr<FiniteTimeAction>>& getActions() const { return m_actions; }

    Spawn* clone() const override;
    Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    Spawn() = default;
    template <class T, class... A> friend T* createAutoreleased(A&&...);

private:
    static Spawn* createFromList(FiniteTimeAction* const* list, std::size_t count);

    std::vector<RefPtr<FiniteTimeAction>> m_actions;
    std::vector<std::uint8_t> m_ended;
};

// Runs an action a fixed number of times, restarting it on the target each
// time (so relative actions accumulate).
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    bool init(FiniteTimeAction* action, unsigned times);

    FiniteTimeAction* getInnerAction() const { return m_inner.get(); }
    unsigned getTimes() const { return m_times; }

    Repeat* clone() const override;
    Repeat* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    Repeat() = default;
    template <class T, class... A> friend T* createAutoreleased(A&&...);

private:
    void finishCycle();

    RefPtr<FiniteTimeAction> m_inner;
    unsigned m_times = 0;
    unsigned m_completed = 0;
};

// Runs an action again and again until it is stopped. Time left over at the
// end of a cycle goes to the next, so long frames keep the rhythm; an inner
// action of zero length runs once per step.
class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(ActionInterval* action);
    bool init(ActionInterval* action);

    ActionInterval* getInnerAction() const { return m_inner.get(); }

    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;

protected:
    RepeatForever() = default;
    template <class T, class... A> friend T* createAutoreleased(A&&...);

private:
    RefPtr<ActionInterval> m_inner;
};

// Moves the node by a distance. Stacks: moves made meanwhile by other actions
// or by the game are kept and added to.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    bool init(float duration, const Vec2& delta);

    MoveBy* clone() const override;
    MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveBy() = default;
    template <class T, class... A> friend T* createAutoreleased(A&&...);

    Vec2 m_delta;
    Vec2 m_start;
    Vec2 m_previous;
};

// Moves the node to a point, ending exactly on it.
class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);
    bool init(float duration, const Vec2& position);

    MoveTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveTo() = default;
    template <class T, class... A> friend T* createAutoreleased(A&&...);

    Vec2 m_end;
    Vec2 m_start;
};

// Moves the node by a distance along `jumps` parabolic hops of the given
// height. Stacks like MoveBy.
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    bool init(float duration, const Vec2& delta, float height, int jumps);

    JumpBy* clone() const override;
    JumpBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    JumpBy() = default;
    template <class T, class... A> friend T* createAutoreleased(A&&...);

    Vec2 offsetAt(float t) const;

    Vec2 m_delta;
    float m_height = 0;
    int m_jumps = 1;
    Vec2 m_start;
    Vec2 m_previous;
};

// Jumps to a point, ending exactly on it.
class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    bool init(float duration, const Vec2& position, float height, int jumps);

    JumpTo* clone() const override;
    JumpTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    JumpTo() = default;
    template <class T, class... A> friend T* createAutoreleased(A&&...);

    Vec2 m_end;
};

// Scales the node to the given factors.
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);

    ScaleTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ScaleTo() = default;
    template <class T, class... A> friend T* createAutoreleased(A&&...);

    float m_endX = 1, m_endY = 1;
    float m_startX = 1, m_startY = 1;
};

// Multiplies the node's scale by the given factors.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);

    ScaleBy* clone() const override;
    ScaleBy* reverse() const override;
    void startWithTarget(Node* target) override;

protected:
    ScaleBy() = default;
    template <class T, class... A> friend T* createAutoreleased(A&&...);

    float m_byX = 1, m_byY = 1;
};

// Turns the node to an angle (degrees, clockwise) the short way round.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float angle);
    bool init(float duration, float angle);

    RotateTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RotateTo() = default;
    template <class T, class... A> friend T* createAutoreleased(A&&...);

    float m_angle = 0;
    float m_start = 0;
    float m_diff = 0;
};

// Turns the node by an angle (degrees, clockwise).
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float angle);
    bool init(float duration, float angle);

    RotateBy* clone() const override;
    RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RotateBy() = default;
    template <class T, class... A> friend T* createAutoreleased(A&&...);

    float m_angle = 0;
    float m_start = 0;
};

// Changes the node's opacity from its value at the start to the given one.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, std::uint8_t opacity);
    bool init(float duration, std::uint8_t opacity);

    FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    FadeTo() = default;
    template <class T, class... A> friend T* createAutoreleased(A&&...);

    std::uint8_t m_to = 255;
    std::uint8_t m_from = 255;
};

// Fades from fully transparent to opaque, whatever the opacity at the start.
class FadeIn : public ActionInterval {
public:
    static FadeIn* create(float duration);
    bool init(float duration) { return initWithDuration(duration); }

    FadeIn* clone() const override;
    ActionInterval* reverse() const override; // a FadeOut
    void update(float t) override;

protected:
    FadeIn() = default;
    template <class T, class... A> friend T* createAutoreleased(A&&...);
};

// Fades from opaque to fully transparent, whatever the opacity at the start.
class FadeOut : public ActionInterval {
public:
    static FadeOut* create(float duration);
    bool init(float duration) { return initWithDuration(duration); }

    FadeOut* clone() const override;
    ActionInterval* reverse() const override; // a FadeIn
    void update(float t) override;

protected:
    FadeOut() = default;
    template <class T, class... A> friend T* createAutoreleased(A&&...);
};

// Tints the node from its colour at the start to the given one.
class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, std::uint8_t r, std::uint8_t g, std::uint8_t b);
    bool init(float duration, std::uint8_t r, std::uint8_t g, std::uint8_t b);

    TintTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    TintTo() = default;
    template <class T, class... A> friend T* createAutoreleased(A&&...);

    Color3B m_to;
    Color3B m_from;
};

// Adds signed amounts to the node's colour channels (each kept in 0..255).
class TintBy : public ActionInterval {
public:
    static TintBy* create(float duration, std::int16_t dr, std::int16_t dg, std::int16_t db);
    bool init(float duration, std::int16_t dr, std::int16_t dg, std::int16_t db);

    TintBy* clone() const override;
    TintBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    TintBy() = default;
    template <class T, class... A> friend T* createAutoreleased(A&&...);

    std::int16_t m_dr = 0, m_dg = 0, m_db = 0;
    Color3B m_from;
};

// Shows and hides the node `times` times; restores its visibility when it
// ends or is stopped.
class Blink : public ActionInterval {
public:
    static Blink* create(float duration, int times);
    bool init(float duration, int times);

    Blink* clone() const override;
    Blink* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    Blink() = default;
    template <class T, class... A> friend T* createAutoreleased(A&&...);

    int m_times = 1;
    bool m_originalVisible = true;
};

} // namespace eng
