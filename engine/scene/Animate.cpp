/*
 * Turns the progress of a timed action into frame changes on a sprite. init() works out when each
 * frame starts within one loop, and update() moves m_nextFrame forward through those starts, going
 * back to the first frame when a new loop begins. startWithTarget() resets that position for each
 * run, and stop() puts back the sprite's earlier frame when the animation asks for it.
 */
#include "engine/scene/Animate.h"

#include "engine/scene/Sprite.h"

#include <cmath>

namespace eng {

Animate* Animate::create(Animation* animation)
{
    return createAutoreleased<Animate>(animation);
}

bool Animate::init(Animation* animation)
{
    if (!animation)
        return false;
    const unsigned loops = animation->getLoops();
    if (!initWithDuration(animation->getDuration() * static_cast<float>(loops)))
        return false;
    m_animation = animation;
    const auto& frames = animation->getFrames();
    m_splitTimes.clear();
    m_splitTimes.reserve(frames.size());
    const float total = animation->getTotalDelayUnits();
    float accumulated = 0;
    // Delays of 1, 2 and 1 units give starts of 0, 0.25 and 0.75. With no delay at all every start
    // is 0, which avoids dividing by zero.
    for (const auto& f : frames) {
        m_splitTimes.push_back(total > 0 ? accumulated / total : 0);
        accumulated += f->getDelayUnits();
    }
    return true;
}

Animate* Animate::clone() const
{
    return create(m_animation->clone());
}

Animate* Animate::reverse() const
{
    RefVector<AnimationFrame> reversed;
    const auto& frames = m_animation->getFrames();
    for (std::size_t i = frames.size(); i-- > 0;)
        reversed.pushBack(AnimationFrame::create(frames[i]->getSpriteFrame(), frames[i]->getDelayUnits()));
    Animation* a = Animation::create(reversed, m_animation->getDelayPerUnit(), m_animation->getLoops());
    a->setRestoreOriginalFrame(m_animation->getRestoreOriginalFrame());
    return create(a);
}

void Animate::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // Cleared first, so that stop() cannot restore a frame remembered from an earlier run.
    m_originalFrame = nullptr;
    if (m_animation->getRestoreOriginalFrame())
        if (auto* sprite = dynamic_cast<Sprite*>(target))
            m_originalFrame = sprite->getSpriteFrame();
    m_nextFrame = 0;
    m_executedLoops = 0;
}

void Animate::stop()
{
    if (m_originalFrame && m_animation->getRestoreOriginalFrame())
        if (auto* sprite = dynamic_cast<Sprite*>(m_target))
            sprite->setSpriteFrame(m_originalFrame.get());
    m_originalFrame = nullptr;
    ActionInterval::stop();
}

void Animate::update(float t)
{
    auto* sprite = dynamic_cast<Sprite*>(m_target);
    if (!sprite)
        return;
    const unsigned loops = m_animation->getLoops();
    // With 2 loops, 0.75 becomes 1.5: loop 1 begins, the position returns to 0 and 0.5 remains. At
    // 1 the scaling is skipped, since the remainder would wrap to 0 and the last frames would not
    // be reached.
    if (t < 1.0f) {
        t *= static_cast<float>(loops);
        const auto loop = static_cast<unsigned>(t);
        if (loop > m_executedLoops) {
            m_nextFrame = 0;
            m_executedLoops = loop;
        }
        t = std::fmod(t, 1.0f);
    }
    const auto& frames = m_animation->getFrames();
    // A long step may pass several starts; their frames are set in turn and the last one stays.
    for (std::size_t i = m_nextFrame; i < frames.size(); ++i) {
        if (m_splitTimes[i] <= t) {
            sprite->setSpriteFrame(frames[i]->getSpriteFrame());
            m_nextFrame = i + 1;
        } else {
            break;
        }
    }
}

} // namespace eng
