/*
 * Measures scene changes across frames. An input's time is kept until the next frame starts, which
 * takes it as that frame's cause; the end of the frame then compares the scene on stage with the
 * last one noted. A new scene opens a pending change, which is recorded once that scene is
 * visible, perhaps many frames later. The calls must therefore come in the order input, frame
 * start, frame end, with all times on one clock.
 */
#include "apps/desktop/ScreenTimer.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Transition.h"

#include <chrono>
#include <cstdio>

namespace desktop {

namespace {

// The scene a frame puts on stage: the new one of a transition under way.
const eng::Scene* sceneOnStage(const eng::Scene** visibleOut)
{
    eng::Scene* running = eng::Director::getInstance()->getRunningScene();
    // During a transition the running scene is the transition itself, so without this step the
    // incoming scene would be noticed late.
    eng::Scene* target = running;
    if (auto* t = dynamic_cast<eng::TransitionScene*>(running); t && t->getInScene())
        target = t->getInScene();
    *visibleOut = target && target->isVisible() ? target : nullptr;
    return target;
}

} // namespace

ScreenTimer::ScreenTimer(std::function<double()> nowMs, std::function<std::string()> screenName, double startedAt)
    : m_nowMs(std::move(nowMs)), m_screenName(std::move(screenName)), m_startedAt(startedAt)
{
}

double ScreenTimer::steadyMs(std::chrono::steady_clock::time_point t)
{
    return std::chrono::duration<double, std::milli>(t.time_since_epoch()).count();
}

double ScreenTimer::now() const
{
    return m_nowMs ? m_nowMs() : steadyMs(std::chrono::steady_clock::now());
}

void ScreenTimer::inputGiven()
{
    m_inputAt = now();
}

void ScreenTimer::frameStarted()
{
    m_frameStart = now();
    // The input given since the last frame is what this frame dispatches.
    m_causeAt = m_inputAt;
    // Cleared so that an input counts for one frame; a scene change in a later frame is not timed
    // from it.
    m_inputAt = -1;
}

bool ScreenTimer::frameEnded()
{
    const double end = now();
    const eng::Scene* visible = nullptr;
    const eng::Scene* target = sceneOnStage(&visible);
    if (target && target != m_shown) {
        m_shown = target;
        m_pending = Change{};
        // Taken from the last completed change, so a scene replaced before it became visible is
        // not named here.
        m_pending.from = m_last.to;
        m_pending.to = m_screenName ? m_screenName() : std::string();
        m_pending.byInput = m_causeAt >= 0;
        m_pending.atLaunch = !m_pending.byInput && !m_shownBefore && m_startedAt >= 0;
        // With an input at 100, a frame start at 110 and an end at 130 this gives 30, and the
        // frame's own time below is 20.
        m_pending.firstFrameMs = end - (m_pending.byInput    ? m_causeAt
                                        : m_pending.atLaunch ? m_startedAt
                                                             : m_frameStart);
        m_shownBefore = true;
        m_waitingToShow = true;
    }
    if (!m_waitingToShow || !visible || visible != m_shown)
        return false;
    m_waitingToShow = false;
    m_pending.visibleFrameMs = end - m_frameStart;
    // The name as the game has it once the scene shows (a fade settles it).
    if (m_screenName)
        m_pending.to = m_screenName();
    m_last = m_pending;
    m_changes.push_back(m_last);
    return true;
}

std::string ScreenTimer::describe(const Change& c)
{
    char text[192];
    std::snprintf(text, sizeof text,
                  "screen %s (from %s): %.1f ms from the %s to its first frame, its first visible "
                  "frame %.1f ms",
                  c.to.empty() ? "?" : c.to.c_str(), c.from.empty() ? (c.atLaunch ? "launch" : "none") : c.from.c_str(),
                  c.firstFrameMs,
                  c.byInput    ? "input"
                  : c.atLaunch ? "program's start"
                               : "frame that asked",
                  c.visibleFrameMs);
    return text;
}

} // namespace desktop
