// How fast each screen opens: for every scene change, the time from the
// input that caused it (the tap's release, the back key) to the end of the
// first frame with the new scene on stage, and how long the frame took in
// which the new scene first showed (under a fade, half-way through it).
// A change that no input caused (a run that ended, a timer) is timed from
// the start of the frame that asked for it; the first screen from the
// program's start, when that is given.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace eng {
class Scene;
}

namespace desktop {

class ScreenTimer {
public:
    struct Change {
        std::string from, to;      // screen names; empty when the game has none for it
        double firstFrameMs = 0;   // cause -> end of the first frame with the scene on stage
        double visibleFrameMs = 0; // the frame in which the scene first showed
        bool byInput = false;
        bool atLaunch = false; // timed from the program's start
    };

    // `nowMs`: a steady clock in milliseconds (the real one when empty);
    // `screenName`: the name of the screen the game shows; `startedAt`: the
    // program's start on that clock (negative: unknown).
    explicit ScreenTimer(std::function<double()> nowMs = {}, std::function<std::string()> screenName = {},
                         double startedAt = -1);
    // The real clock's reading of a time point, in milliseconds.
    static double steadyMs(std::chrono::steady_clock::time_point t);

    // An input handed to the director for the next frame.
    void inputGiven();
    void frameStarted();
    // After the frame: notes a new scene on stage, and one that shows for
    // the first time; returns true when a change was completed (`last()`).
    bool frameEnded();

    const Change& last() const { return m_last; }
    const std::vector<Change>& changes() const { return m_changes; }
    // "screen menu (from title): 31.2 ms from the tap to its first frame, its first visible frame 3.1 ms"
    static std::string describe(const Change& c);

private:
    double now() const;

    std::function<double()> m_nowMs;
    std::function<std::string()> m_screenName;
    double m_startedAt = -1;
    double m_inputAt = -1; // the latest input not yet dispatched
    double m_frameStart = 0;
    double m_causeAt = -1; // of the input the current frame dispatches
    // The scene last put on stage; only compared, never dereferenced after
    // it left: a new scene is always made while the one it replaces lives,
    // so two successive scenes never share an address.
    const eng::Scene* m_shown = nullptr;
    bool m_waitingToShow = false;
    bool m_shownBefore = false;
    Change m_pending, m_last;
    std::vector<Change> m_changes;
};

} // namespace desktop
