/*
 * Wraps an interval action and bends its progress. A step of the ease reaches update, which sends
 * t through ease() and the subclass's curve() and hands the result to the inner action's update.
 * Start and stop are passed on as well, so both act on the same node. Copies and reverses are
 * built by createWith and so go through the same init checks as a new ease.
 */
#include "engine/actions/ActionEase.h"

#include "engine/base/Log.h"

#include <cmath>
#include <numbers>

namespace eng {

namespace {
constexpr float Pi = std::numbers::pi_v<float>;
} // namespace

// The inner action's duration is copied once, so a later setDuration on it does not change how
// long the ease lasts.
bool ActionEase::initWithAction(ActionInterval* action)
{
    if (!action) {
        eng::log("ActionEase: no action to ease");
        return false;
    }
    m_inner = action;
    return initWithDuration(action->getDuration());
}

void ActionEase::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void ActionEase::stop()
{
    m_inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t)
{
    if (m_target)
        m_inner->update(ease(t));
}

ActionEase* ActionEase::clone() const
{
    // createWith starts with m_mirrored false, so the copy of a reversed ease needs the flag
    // carried over.
    ActionEase* copy = createWith(m_inner->clone());
    if (copy)
        copy->m_mirrored = m_mirrored;
    return copy;
}

ActionEase* ActionEase::reverse() const
{
    ActionInterval* inner = m_inner->reverse();
    ActionEase* reversed = inner ? createWith(inner) : nullptr;
    // With EaseIn at rate 2, the mirrored curve at t = 0.25 gives 1 - 0.75² = 0.4375. There the
    // reversed inner action stands where the original stood at progress 0.5625, its value at t =
    // 0.75. Reversing twice restores the flag.
    if (reversed)
        reversed->m_mirrored = !m_mirrored;
    return reversed;
}

// ---- Polynomial ----

namespace {
bool checkPositive(const char* what, const char* name, float value)
{
    // EaseOut divides by the rate and the elastic curves by the period, so 0 must not pass; NaN
    // fails this test too.
    if (value > 0)
        return true;
    eng::log("%s: the %s must be above 0 (got %g)", what, name, static_cast<double>(value));
    return false;
}
} // namespace

EaseIn* EaseIn::create(ActionInterval* action, float rate)
{
    return createAutoreleased<EaseIn>(action, rate);
}

bool EaseIn::init(ActionInterval* action, float rate)
{
    m_rate = rate;
    return checkPositive("EaseIn", "rate", rate) && initWithAction(action);
}

float EaseIn::curve(float t) const
{
    return std::pow(t, m_rate);
}

EaseOut* EaseOut::create(ActionInterval* action, float rate)
{
    return createAutoreleased<EaseOut>(action, rate);
}

bool EaseOut::init(ActionInterval* action, float rate)
{
    m_rate = rate;
    return checkPositive("EaseOut", "rate", rate) && initWithAction(action);
}

float EaseOut::curve(float t) const
{
    return std::pow(t, 1.0f / m_rate);
}

EaseInOut* EaseInOut::create(ActionInterval* action, float rate)
{
    return createAutoreleased<EaseInOut>(action, rate);
}

bool EaseInOut::init(ActionInterval* action, float rate)
{
    m_rate = rate;
    return checkPositive("EaseInOut", "rate", rate) && initWithAction(action);
}

float EaseInOut::curve(float t) const
{
    const float u = t * 2.0f;
    // Two half-size curves meet at 0.5: at rate 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
    return u < 1.0f ? 0.5f * std::pow(u, m_rate) : 1.0f - 0.5f * std::pow(2.0f - u, m_rate);
}

// ---- Sine ----

EaseSineIn* EaseSineIn::create(ActionInterval* action)
{
    return createAutoreleased<EaseSineIn>(action);
}

float EaseSineIn::curve(float t) const
{
    return 1.0f - std::cos(t * Pi / 2.0f);
}

EaseSineOut* EaseSineOut::create(ActionInterval* action)
{
    return createAutoreleased<EaseSineOut>(action);
}

float EaseSineOut::curve(float t) const
{
    return std::sin(t * Pi / 2.0f);
}

EaseSineInOut* EaseSineInOut::create(ActionInterval* action)
{
    return createAutoreleased<EaseSineInOut>(action);
}

float EaseSineInOut::curve(float t) const
{
    return 0.5f * (1.0f - std::cos(t * Pi));
}

// ---- Elastic ----
// The spring's phase is shifted by a quarter period so that it leaves (or
// reaches) its rest position at the ends.

EaseElasticIn* EaseElasticIn::create(ActionInterval* action, float period)
{
    return createAutoreleased<EaseElasticIn>(action, period);
}

bool EaseElasticIn::init(ActionInterval* action, float period)
{
    m_period = period;
    return checkPositive("EaseElasticIn", "period", period) && initWithAction(action);
}

float EaseElasticIn::curve(float t) const
{
    const float u = t - 1.0f;
    // At t = 0 the decay is 2^-10, not 0, so the curve itself may start slightly off; ease()
    // returns 0 there without calling it.
    return -std::exp2(10.0f * u) * std::sin((u - m_period / 4.0f) * 2.0f * Pi / m_period);
}

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period)
{
    return createAutoreleased<EaseElasticOut>(action, period);
}

bool EaseElasticOut::init(ActionInterval* action, float period)
{
    m_period = period;
    return checkPositive("EaseElasticOut", "period", period) && initWithAction(action);
}

float EaseElasticOut::curve(float t) const
{
    // Reaches 1 first at a quarter period. With period 0.3, t = 0.15 gives about 1.35, inside the
    // first overshoot.
    return std::exp2(-10.0f * t) * std::sin((t - m_period / 4.0f) * 2.0f * Pi / m_period) + 1.0f;
}

EaseElasticInOut* EaseElasticInOut::create(ActionInterval* action, float period)
{
    return createAutoreleased<EaseElasticInOut>(action, period);
}

bool EaseElasticInOut::init(ActionInterval* action, float period)
{
    m_period = period;
    return checkPositive("EaseElasticInOut", "period", period) && initWithAction(action);
}

float EaseElasticInOut::curve(float t) const
{
    const float u = t * 2.0f - 1.0f;
    const float wave = std::sin((u - m_period / 4.0f) * 2.0f * Pi / m_period);
    // Both branches give 0.5 at u = 0, where wave is -1, so the halves join without a jump.
    return u < 0 ? -0.5f * std::exp2(10.0f * u) * wave : 0.5f * std::exp2(-10.0f * u) * wave + 1.0f;
}

} // namespace eng
