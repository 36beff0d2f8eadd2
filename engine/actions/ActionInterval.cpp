/*
 * Runs actions that last, and the containers that combine them. startWithTarget records the node
 * and, where needed, its starting values; step turns frame time into progress from 0 to 1; update
 * applies it; isDone reports the end and stop lets go of the node. Sequence, Spawn and Repeat
 * start their children themselves and drive them through update with rescaled progress, while
 * RepeatForever forwards step instead. Under an ease, progress can leave the range 0 to 1, so the
 * update methods have to cope with such values.
 */
#include "engine/actions/ActionInterval.h"

#include "engine/base/Log.h"
#include "engine/core/Node.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// Opacity and colour channels from a float that eased progress may push out
// of range (or make NaN).
std::uint8_t toByte(float v)
{
    // Converting a float that does not fit the byte to an integer is undefined, so both ends are
    // cut off first; NaN fails v > 0 and becomes 0.
    if (!(v > 0))
        return 0;
    if (v >= 255)
        return 255;
    return static_cast<std::uint8_t>(v);
}

// Interpolation that lands exactly on the end value at t = 1.
float lerp(float from, float to, float t)
{
    // Rounding can make from + (to - from) miss the end: going from 100000000 to 1, it gives 0 in
    // float.
    return t == 1.0f ? to : from + (to - from) * t;
}

std::uint8_t lerpByte(std::uint8_t from, std::uint8_t to, float t)
{
    return t == 1.0f ? to : toByte(from + (float(to) - float(from)) * t);
}

// Sequence and Spawn call this before storing anything. It also catches a child whose clone()
// returned none, so a container is not copied with a gap.
bool checkList(const char* what, const std::vector<FiniteTimeAction*>& actions)
{
    if (actions.empty()) {
        eng::log("%s: no actions to run", what);
        return false;
    }
    if (std::find(actions.begin(), actions.end(), nullptr) != actions.end()) {
        eng::log("%s: a missing action in the list", what);
        return false;
    }
    return true;
}

// The variadic lists end at the first none; an action after it would be
// silently lost, so say so.
std::vector<FiniteTimeAction*> takeList(const char* what, FiniteTimeAction* const* list, std::size_t count)
{
    std::vector<FiniteTimeAction*> actions;
    // One index runs through both loops: the first copies up to the first none, the second scans
    // the rest just to log. If the list begins with none, the result is empty and checkList
    // refuses it.
    std::size_t i = 0;
    for (; i < count && list[i]; ++i)
        actions.push_back(list[i]);
    for (; i < count; ++i) {
        if (list[i]) {
            eng::log("%s: actions after a missing one are left out", what);
            break;
        }
    }
    return actions;
}

} // namespace

// ---- ActionInterval ----

bool ActionInterval::initWithDuration(float duration)
{
    m_duration = duration > 0 ? duration : 0; // also maps NaN to 0
    return true;
}

bool ActionInterval::isDone() const
{
    // Without the m_firstTick test, a zero-length action would count as done before its first
    // update.
    return !m_firstTick && m_elapsed >= m_duration;
}

void ActionInterval::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    m_elapsed = 0;
    m_firstTick = true;
}

void ActionInterval::step(float dt)
{
    // The first step after a start drops dt and shows the start state. With a duration of 0.2 and
    // steps of 0.1, progress runs 0, 0.5, 1.
    if (m_firstTick) {
        m_firstTick = false;
        m_elapsed = 0;
    } else {
        m_elapsed += dt;
    }
    // A zero duration goes straight to 1, which also avoids dividing by it. A long last frame is
    // cut to 1, so the end state is applied exactly.
    const float t = m_duration > 0 ? std::clamp(m_elapsed / m_duration, 0.0f, 1.0f) : 1.0f;
    update(t);
}

ActionInterval* ActionInterval::reverse() const
{
    logNoReverse();
    return nullptr;
}

// ---- DelayTime ----

DelayTime* DelayTime::create(float duration)
{
    return createAutoreleased<DelayTime>(duration);
}

DelayTime* DelayTime::clone() const
{
    return create(m_duration);
}

DelayTime* DelayTime::reverse() const
{
    return create(m_duration);
}

// ---- Sequence ----

Sequence* Sequence::createFromList(FiniteTimeAction* const* list, std::size_t count)
{
    return create(takeList("Sequence", list, count));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions)
{
    return createAutoreleased<Sequence>(actions);
}

// Fixes the time table when the sequence is built: durations 1, 0 and 2 give starts 0, 1 and 1 and
// a total of 3. Changing a child's duration afterwards does not update m_starts, so set durations
// first.
bool Sequence::init(const std::vector<FiniteTimeAction*>& actions)
{
    if (!checkList("Sequence", actions))
        return false;
    m_actions.reserve(actions.size());
    m_starts.reserve(actions.size());
    float end = 0;
    for (FiniteTimeAction* a : actions) {
        m_actions.emplace_back(a);
        m_starts.push_back(end);
        end += a->getDuration();
    }
    return initWithDuration(end);
}

Sequence* Sequence::clone() const
{
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(m_actions.size());
    for (const auto& a : m_actions)
        copies.push_back(a->clone());
    return create(copies);
}

// Reverses both the children and their order. One child without a reverse, such as a JumpTo,
// leaves the whole sequence without one.
Sequence* Sequence::reverse() const
{
    std::vector<FiniteTimeAction*> reversed;
    reversed.reserve(m_actions.size());
    for (auto it = m_actions.rbegin(); it != m_actions.rend(); ++it) {
        FiniteTimeAction* r = (*it)->reverse();
        if (!r)
            return nullptr;
        reversed.push_back(r);
    }
    return create(reversed);
}

void Sequence::startWithTarget(Node* target)
{
    // A restart in mid-run has to stop the child under way before m_current is reset; otherwise a
    // Blink, for one, would not restore the node's visibility.
    if (m_currentStarted && m_current < m_actions.size())
        m_actions[m_current]->stop();
    ActionInterval::startWithTarget(target);
    m_current = 0;
    m_currentStarted = false;
}

void Sequence::stop()
{
    // Children before m_current were stopped by finishCurrent and those after it have not started,
    // so one stop is enough.
    if (m_currentStarted && m_current < m_actions.size())
        m_actions[m_current]->stop();
    m_currentStarted = false;
    ActionInterval::stop();
}

// Ends the current child at full progress. A child that was passed over within one frame, or has
// no length, is started first, so it reads the node as its predecessors left it.
void Sequence::finishCurrent()
{
    FiniteTimeAction* a = m_actions[m_current];
    if (!m_currentStarted)
        a->startWithTarget(m_target);
    a->update(1.0f);
    a->stop();
    ++m_current;
    m_currentStarted = false;
}

// Maps the sequence's progress to one child. With durations 1, 0 and 2, t = 0.5 is time 1.5: the
// first two children are finished in order, and the third is started and given (1.5 - 1) / 2 =
// 0.25.
void Sequence::update(float t)
{
    if (!m_target)
        return;
    const std::size_t n = m_actions.size();
    const float time = t * m_duration;
    auto end = [&](std::size_t i) { return i + 1 < n ? m_starts[i + 1] : m_duration; };

    // k: the action that owns this moment (n when all have ended). An action
    // ends as soon as time reaches its end, so zero-length ones never own one.
    std::size_t k = 0;
    // checkList refuses empty lists, so n - 1 is a valid index. With two children of 1 second, t =
    // 1.1 is time 2.2 and the last child gets 1.2.
    if (t > 1.0f && m_actions[n - 1]->getDuration() > 0) {
        k = n - 1; // eased overshoot: the last action carries it
    } else if (t >= 1.0f) {
        k = n;
    } else {
        // Comparing with >= lets leading instants, whose end is 0, run on the first update at t =
        // 0.
        while (k < n && time >= end(k))
            ++k;
    }

    if (k < m_current) {
        // Eased progress swung back over an action that has ended. Ended
        // actions are not replayed (a call-back would run twice, a relative
        // move would restart from the wrong place): the current action takes
        // the swing, running back past its own start.
        if (m_current < n && m_currentStarted)
            m_actions[m_current]->update((time - m_starts[m_current]) / m_actions[m_current]->getDuration());
        return;
    }
    while (m_current < k)
        finishCurrent();
    if (k < n) {
        FiniteTimeAction* a = m_actions[k];
        const float d = a->getDuration();
        if (d > 0) {
            if (!m_currentStarted) {
                a->startWithTarget(m_target);
                m_currentStarted = true;
            }
            a->update((time - m_starts[k]) / d);
        }
    }
}

// ---- Spawn ----

Spawn* Spawn::createFromList(FiniteTimeAction* const* list, std::size_t count)
{
    return create(takeList("Spawn", list, count));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions)
{
    return createAutoreleased<Spawn>(actions);
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions)
{
    if (!checkList("Spawn", actions))
        return false;
    float longest = 0;
    m_actions.reserve(actions.size());
    for (FiniteTimeAction* a : actions) {
        m_actions.emplace_back(a);
        longest = std::max(longest, a->getDuration());
    }
    m_ended.assign(actions.size(), 0);
    return initWithDuration(longest);
}

Spawn* Spawn::clone() const
{
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(m_actions.size());
    for (const auto& a : m_actions)
        copies.push_back(a->clone());
    return create(copies);
}

Spawn* Spawn::reverse() const
{
    // Backwards, a shorter action ends with the longest one, so it waits first.
    std::vector<FiniteTimeAction*> reversed;
    reversed.reserve(m_actions.size());
    for (const auto& a : m_actions) {
        FiniteTimeAction* r = a->reverse();
        if (!r)
            return nullptr;
        // For children of 1 and 3 seconds, the reversed short one gets a wait of 2 in front of it.
        const float wait = m_duration - a->getDuration();
        if (wait > 0)
            r = Sequence::create(DelayTime::create(wait), r, nullptr);
        reversed.push_back(r);
    }
    return create(reversed);
}

void Spawn::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    for (std::size_t i = 0; i < m_actions.size(); ++i) {
        m_ended[i] = 0;
        m_actions[i]->startWithTarget(target);
    }
}

void Spawn::stop()
{
    for (std::size_t i = 0; i < m_actions.size(); ++i) {
        // Children that ended were already stopped in update; marking the rest keeps a second
        // stop() from reaching them again.
        if (!m_ended[i]) {
            m_actions[i]->stop();
            m_ended[i] = 1;
        }
    }
    ActionInterval::stop();
}

// Children run side by side on their own share of the time. With 1 and 2 seconds, t = 0.25 gives
// them 0.5 and 0.25; at t = 0.75 the short one has ended and the long one gets 0.75.
void Spawn::update(float t)
{
    if (!m_target)
        return;
    const float time = t * m_duration;
    for (std::size_t i = 0; i < m_actions.size(); ++i) {
        if (m_ended[i])
            continue;
        FiniteTimeAction* a = m_actions[i];
        const float d = a->getDuration();
        // The exact comparison works because m_duration was copied from the longest child's own
        // duration.
        if (t > 1.0f && d == m_duration && d > 0) {
            a->update(t); // eased overshoot reaches the longest actions
        } else if (d <= 0 || time >= d) {
            // Instants and children whose time is up get their end state once and are stopped; a
            // later swing back does not revive them.
            a->update(1.0f);
            a->stop();
            m_ended[i] = 1;
        } else {
            a->update(time / d);
        }
    }
}

// ---- Repeat ----

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times)
{
    return createAutoreleased<Repeat>(action, times);
}

// times may be 0: the duration is then 0, the inner action is not started and update does nothing.
bool Repeat::init(FiniteTimeAction* action, unsigned times)
{
    if (!action) {
        eng::log("Repeat: no action to repeat");
        return false;
    }
    m_inner = action;
    m_times = times;
    return initWithDuration(action->getDuration() * static_cast<float>(times));
}

Repeat* Repeat::clone() const
{
    return create(m_inner->clone(), m_times);
}

Repeat* Repeat::reverse() const
{
    FiniteTimeAction* r = m_inner->reverse();
    return r ? create(r, m_times) : nullptr;
}

void Repeat::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_completed = 0;
    if (m_times > 0)
        m_inner->startWithTarget(target);
}

void Repeat::stop()
{
    // finishCycle has already stopped the inner action after the last cycle, and with 0 times it
    // was not started.
    if (m_completed < m_times)
        m_inner->stop();
    ActionInterval::stop();
}

void Repeat::finishCycle()
{
    m_inner->update(1.0f);
    m_inner->stop();
    ++m_completed;
    if (m_completed < m_times)
        m_inner->startWithTarget(m_target); // relative actions go on from here
}

// With 3 repeats, t = 0.5 is 1.5 cycles: one cycle is finished and the inner action gets 0.5 of
// the second. If eased progress swings back, the running cycle gets a negative value rather than
// an ended one being replayed.
void Repeat::update(float t)
{
    if (!m_target || m_completed >= m_times)
        return;
    const float cycles = t * static_cast<float>(m_times);
    unsigned due = 0;
    // An inner action without length has its full count due in one update. The cycles > 0 test
    // keeps negative progress out of the conversion to unsigned, which is undefined from -1 down.
    if (t >= 1.0f || m_inner->getDuration() <= 0)
        due = m_times;
    else if (cycles > 0)
        due = std::min(m_times, static_cast<unsigned>(cycles));
    while (m_completed < due && m_target)
        finishCycle();
    if (m_completed < m_times && m_target)
        m_inner->update(cycles - static_cast<float>(m_completed));
}

// ---- RepeatForever ----

RepeatForever* RepeatForever::create(ActionInterval* action)
{
    return createAutoreleased<RepeatForever>(action);
}

bool RepeatForever::init(ActionInterval* action)
{
    if (!action) {
        eng::log("RepeatForever: no action to repeat");
        return false;
    }
    m_inner = action;
    // A Sequence or Spawn therefore counts this action as 0 seconds in its total.
    return initWithDuration(0);
}

RepeatForever* RepeatForever::clone() const
{
    return create(m_inner->clone());
}

RepeatForever* RepeatForever::reverse() const
{
    ActionInterval* r = m_inner->reverse();
    return r ? create(r) : nullptr;
}

void RepeatForever::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void RepeatForever::stop()
{
    m_inner->stop();
    ActionInterval::stop();
}

// Forwards frame time to the inner action's own clock. If that action lasts 1 second and stands at
// 0 after its first step, dt = 2.5 leaves 1.5 over; the second cycle uses 1 of it and the third
// gets 0.5.
void RepeatForever::step(float dt)
{
    if (!m_target)
        return;
    m_inner->step(dt);
    // A long frame may hold several cycles; each restarts where the last ended.
    while (m_target && m_inner->isDone()) {
        // Has to be read before the restart, which sets the elapsed time back to 0.
        const float over = m_inner->getElapsed() - m_inner->getDuration();
        m_inner->startWithTarget(m_target);
        if (m_inner->getDuration() <= 0)
            break;           // runs again on the next step, not again within this one
        m_inner->step(0.0f); // applies the start state of the new cycle
        if (!(over > 0))
            break;
        // The step(0.0f) above used up the first tick, which ignores its dt, so this time is
        // counted in full.
        m_inner->step(over);
    }
}

// ---- MoveBy ----

MoveBy* MoveBy::create(float duration, const Vec2& delta)
{
    return createAutoreleased<MoveBy>(duration, delta);
}

bool MoveBy::init(float duration, const Vec2& delta)
{
    m_delta = delta;
    return initWithDuration(duration);
}

MoveBy* MoveBy::clone() const
{
    return create(m_duration, m_delta);
}

MoveBy* MoveBy::reverse() const
{
    return create(m_duration, -m_delta);
}

void MoveBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // The target must not be null here, as its position is read at once.
    m_start = m_previous = target->getPosition();
}

void MoveBy::update(float t)
{
    if (!m_target)
        return;
    // Whatever moved the node since our last step moves our path with it.
    m_start += m_target->getPosition() - m_previous;
    // Working from a shifting m_start lets several moves share a node. With a delta of 100 from 0,
    // an outside push of 10 at t = 0.5 turns 50 into 60; m_start becomes 10 and the move ends at
    // 110.
    m_previous = m_start + m_delta * t;
    m_target->setPosition(m_previous);
}

// ---- MoveTo ----

MoveTo* MoveTo::create(float duration, const Vec2& position)
{
    return createAutoreleased<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, const Vec2& position)
{
    m_end = position;
    return initWithDuration(duration);
}

MoveTo* MoveTo::clone() const
{
    return create(m_duration, m_end);
}

void MoveTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
}

// Sets the position outright, so moves made on the node in the meantime are overwritten, unlike
// with MoveBy.
void MoveTo::update(float t)
{
    if (m_target)
        m_target->setPosition(Vec2(lerp(m_start.x, m_end.x, t), lerp(m_start.y, m_end.y, t)));
}

// ---- JumpBy / JumpTo ----

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps)
{
    return createAutoreleased<JumpBy>(duration, delta, height, jumps);
}

bool JumpBy::init(float duration, const Vec2& delta, float height, int jumps)
{
    m_delta = delta;
    m_height = height;
    // With 0 jumps the fraction in offsetAt is 0, which gives a straight move without hops.
    m_jumps = std::max(jumps, 0);
    return initWithDuration(duration);
}

JumpBy* JumpBy::clone() const
{
    return create(m_duration, m_delta, m_height, m_jumps);
}

JumpBy* JumpBy::reverse() const
{
    return create(m_duration, -m_delta, m_height, m_jumps);
}

void JumpBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_start = m_previous = target->getPosition();
}

Vec2 JumpBy::offsetAt(float t) const
{
    // Each hop is the parabola 4h·f·(1 − f) over its share f of the time.
    const float f = std::fmod(t * static_cast<float>(m_jumps), 1.0f);
    // For height 40 and 2 jumps, t = 0.25 gives f = 0.5 and a lift of 40, the top of the first
    // hop. At t = 1, f is 0 and the offset is m_delta.
    return {m_delta.x * t, m_height * 4.0f * f * (1.0f - f) + m_delta.y * t};
}

void JumpBy::update(float t)
{
    if (!m_target)
        return;
    m_start += m_target->getPosition() - m_previous;
    m_previous = m_start + offsetAt(t);
    m_target->setPosition(m_previous);
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps)
{
    return createAutoreleased<JumpTo>(duration, position, height, jumps);
}

bool JumpTo::init(float duration, const Vec2& position, float height, int jumps)
{
    m_end = position;
    // The distance depends on where the node stands, so it stays zero until startWithTarget works
    // it out.
    return JumpBy::init(duration, Vec2::Zero, height, jumps);
}

JumpTo* JumpTo::clone() const
{
    return create(m_duration, m_end, m_height, m_jumps);
}

// Overridden because JumpBy::reverse would return a relative jump by -m_delta, which is zero
// before the first start.
JumpTo* JumpTo::reverse() const
{
    logNoReverse();
    return nullptr;
}

void JumpTo::startWithTarget(Node* target)
{
    JumpBy::startWithTarget(target);
    // Needs the m_start that JumpBy's start has just read. Working it out per start lets a restart
    // from another place still end at m_end.
    m_delta = m_end - m_start;
}

// Leaves out JumpBy's correction for outside moves, and uses m_end itself at t = 1 so that
// rounding cannot shift the landing.
void JumpTo::update(float t)
{
    if (m_target)
        m_target->setPosition(t == 1.0f ? m_end : m_start + offsetAt(t));
}

// ---- ScaleTo / ScaleBy ----

ScaleTo* ScaleTo::create(float duration, float scale)
{
    return createAutoreleased<ScaleTo>(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY)
{
    return createAutoreleased<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY)
{
    m_endX = scaleX;
    m_endY = scaleY;
    return initWithDuration(duration);
}

ScaleTo* ScaleTo::clone() const
{
    return create(m_duration, m_endX, m_endY);
}

void ScaleTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
}

void ScaleTo::update(float t)
{
    if (!m_target)
        return;
    m_target->setScaleX(lerp(m_startX, m_endX, t));
    m_target->setScaleY(lerp(m_startY, m_endY, t));
}

ScaleBy* ScaleBy::create(float duration, float scale)
{
    return createAutoreleased<ScaleBy>(duration, scale, scale);
}

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY)
{
    return createAutoreleased<ScaleBy>(duration, scaleX, scaleY);
}

bool ScaleBy::init(float duration, float scaleX, float scaleY)
{
    // The factors are kept apart because startWithTarget overwrites the end scales that
    // ScaleTo::init fills from them; clone and reverse need the factors.
    m_byX = scaleX;
    m_byY = scaleY;
    return ScaleTo::init(duration, scaleX, scaleY);
}

ScaleBy* ScaleBy::clone() const
{
    return create(m_duration, m_byX, m_byY);
}

ScaleBy* ScaleBy::reverse() const
{
    // A factor of 0 has no inverse. A factor of 2 reverses to 0.5, which brings the scale back
    // when run from where the original ended.
    if (m_byX == 0 || m_byY == 0) {
        logNoReverse();
        return nullptr;
    }
    return create(m_duration, 1.0f / m_byX, 1.0f / m_byY);
}

void ScaleBy::startWithTarget(Node* target)
{
    ScaleTo::startWithTarget(target);
    // From a scale of 2, a factor of 1.5 ends at 3. Another start multiplies the scale the node
    // has by then.
    m_endX = m_startX * m_byX;
    m_endY = m_startY * m_byY;
}

// ---- RotateTo / RotateBy ----

RotateTo* RotateTo::create(float duration, float angle)
{
    return createAutoreleased<RotateTo>(duration, angle);
}

bool RotateTo::init(float duration, float angle)
{
    m_angle = angle;
    return initWithDuration(duration);
}

RotateTo* RotateTo::clone() const
{
    return create(m_duration, m_angle);
}

void RotateTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_start = target->getRotation();
    // From 350 to 10 the plain difference is -340; the remainder is 20, so the node turns on
    // towards 370.
    m_diff = std::remainder(m_angle - m_start, 360.0f); // the short way, in [-180, 180]
}

// m_start + m_diff may lie a full turn away from the requested angle, 370 instead of 10, so the
// end sets m_angle itself.
void RotateTo::update(float t)
{
    if (m_target)
        m_target->setRotation(t == 1.0f ? m_angle : m_start + m_diff * t);
}

RotateBy* RotateBy::create(float duration, float angle)
{
    return createAutoreleased<RotateBy>(duration, angle);
}

bool RotateBy::init(float duration, float angle)
{
    m_angle = angle;
    return initWithDuration(duration);
}

RotateBy* RotateBy::clone() const
{
    return create(m_duration, m_angle);
}

RotateBy* RotateBy::reverse() const
{
    return create(m_duration, -m_angle);
}

void RotateBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_start = target->getRotation();
}

// The angle is not reduced, so 720 makes two full turns.
void RotateBy::update(float t)
{
    if (m_target)
        m_target->setRotation(m_start + m_angle * t);
}

// ---- Fades ----

FadeTo* FadeTo::create(float duration, std::uint8_t opacity)
{
    return createAutoreleased<FadeTo>(duration, opacity);
}

bool FadeTo::init(float duration, std::uint8_t opacity)
{
    m_to = opacity;
    return initWithDuration(duration);
}

FadeTo* FadeTo::clone() const
{
    return create(m_duration, m_to);
}

void FadeTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_from = target->getOpacity();
}

void FadeTo::update(float t)
{
    if (m_target)
        m_target->setOpacity(lerpByte(m_from, m_to, t));
}

FadeIn* FadeIn::create(float duration)
{
    return createAutoreleased<FadeIn>(duration);
}

FadeIn* FadeIn::clone() const
{
    return create(m_duration);
}

ActionInterval* FadeIn::reverse() const
{
    return FadeOut::create(m_duration);
}

// Starts from 0 whatever opacity the node had, and at t = 1 reaches 255.
void FadeIn::update(float t)
{
    if (m_target)
        m_target->setOpacity(toByte(255.0f * t));
}

FadeOut* FadeOut::create(float duration)
{
    return createAutoreleased<FadeOut>(duration);
}

FadeOut* FadeOut::clone() const
{
    return create(m_duration);
}

// The reverse ends at full opacity, not at the opacity the node had before the fade.
ActionInterval* FadeOut::reverse() const
{
    return FadeIn::create(m_duration);
}

void FadeOut::update(float t)
{
    if (m_target)
        m_target->setOpacity(toByte(255.0f * (1.0f - t)));
}

// ---- Tints ----

TintTo* TintTo::create(float duration, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return createAutoreleased<TintTo>(duration, r, g, b);
}

bool TintTo::init(float duration, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    m_to = Color3B(r, g, b);
    return initWithDuration(duration);
}

TintTo* TintTo::clone() const
{
    return create(m_duration, m_to.r, m_to.g, m_to.b);
}

void TintTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_from = target->getColor();
}

void TintTo::update(float t)
{
    if (m_target)
        m_target->setColor(
            Color3B(lerpByte(m_from.r, m_to.r, t), lerpByte(m_from.g, m_to.g, t), lerpByte(m_from.b, m_to.b, t)));
}

TintBy* TintBy::create(float duration, std::int16_t dr, std::int16_t dg, std::int16_t db)
{
    return createAutoreleased<TintBy>(duration, dr, dg, db);
}

bool TintBy::init(float duration, std::int16_t dr, std::int16_t dg, std::int16_t db)
{
    // Beyond ±255 a channel only saturates; clamping keeps the reverse exact.
    auto channel = [](std::int16_t d) { return static_cast<std::int16_t>(std::clamp<int>(d, -255, 255)); };
    m_dr = channel(dr);
    m_dg = channel(dg);
    m_db = channel(db);
    return initWithDuration(duration);
}

TintBy* TintBy::clone() const
{
    return create(m_duration, m_dr, m_dg, m_db);
}

// The clamp in init keeps the values within ±255, so their negatives fit back into 16 bits; the
// negative of -32768 would not.
TintBy* TintBy::reverse() const
{
    return create(m_duration, static_cast<std::int16_t>(-m_dr), static_cast<std::int16_t>(-m_dg),
                  static_cast<std::int16_t>(-m_db));
}

void TintBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_from = target->getColor();
}

// Computed from m_from each time, so a channel that was cut off still follows the curve: 200 with
// +100 gives 250 at t = 0.5 and 255 at t = 1.
void TintBy::update(float t)
{
    if (!m_target)
        return;
    m_target->setColor(Color3B(toByte(float(m_from.r) + float(m_dr) * t), toByte(float(m_from.g) + float(m_dg) * t),
                               toByte(float(m_from.b) + float(m_db) * t)));
}

// ---- Blink ----

Blink* Blink::create(float duration, int times)
{
    return createAutoreleased<Blink>(duration, times);
}

bool Blink::init(float duration, int times)
{
    // Negative counts become 0, and update then leaves the visibility alone.
    m_times = std::max(times, 0);
    return initWithDuration(duration);
}

Blink* Blink::clone() const
{
    return create(m_duration, m_times);
}

Blink* Blink::reverse() const
{
    return create(m_duration, m_times);
}

void Blink::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_originalVisible = target->isVisible();
}

void Blink::stop()
{
    // Has to come before the base stop, which clears m_target. It gives back the visibility found
    // at the start, whichever half the blink was in.
    if (m_target)
        m_target->setVisible(m_originalVisible);
    ActionInterval::stop();
}

void Blink::update(float t)
{
    if (!m_target || m_times <= 0)
        return;
    // Each blink is a hidden half followed by a shown half.
    const float slice = 1.0f / static_cast<float>(m_times);
    // For 2 blinks a slice is 0.5: t = 0.1 is hidden, and t = 0.3 is shown because it is past
    // 0.25.
    m_target->setVisible(std::fmod(t, slice) > slice / 2.0f);
}

} // namespace eng
