// Where the time of a run's frames goes, part by part, for benchmarks and
// timed headless runs. Off until switched on; while on, every timed scope adds
// its wall time to its part's total. Main thread only; nothing is allocated.
#pragma once

#include <chrono>

class CMOXFrameProfile {
public:
    enum Part {
        Step,       // the physics world's step alone
        Elements,   // sprites following bodies, contact dispatch, destroying elements
        Spawning,   // items, obstacles and bombs placed into new blocks, and their upkeep each frame
        Burner,     // the fire's motion and its check against the character
        Background, // the themed backdrop's scroll and recycling
        PartCount
    };

    static void setEnabled(bool on) { enabled = on; }
    static bool isEnabled() { return enabled; }
    // Totals since the last reset, in milliseconds.
    static double milliseconds(Part part) { return part >= 0 && part < PartCount ? totals[part] : 0; }
    // How many timed scopes of the part ran: 0 for a part the run never does.
    static long samples(Part part) { return part >= 0 && part < PartCount ? counts[part] : 0; }
    static void add(Part part, double ms)
    {
        if (enabled && part >= 0 && part < PartCount) {
            totals[part] += ms;
            ++counts[part];
        }
    }
    static void reset();
    static const char* nameOf(Part part);

    // Times the enclosing block for one part while profiling is on.
    class Scope {
    public:
        explicit Scope(Part part) : part(part), on(enabled)
        {
            if (on)
                start = std::chrono::steady_clock::now();
        }
        ~Scope()
        {
            if (on)
                add(part, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Part part;
        bool on;
        std::chrono::steady_clock::time_point start;
    };

private:
    static inline bool enabled = false;
    static inline double totals[PartCount] = {};
    static inline long counts[PartCount] = {};
};
