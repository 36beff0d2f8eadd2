/*
 * Serves the time from one flag and one stored value shared by the whole process: a fixed time
 * stands still until it is set, advanced or cleared.
 */
#include "engine/base/Clock.h"

namespace eng {

namespace {
bool g_fixed = false;
std::time_t g_time = 0;
} // namespace

std::time_t Clock::now() { return g_fixed ? g_time : std::time(nullptr); }
void Clock::setFixed(std::time_t t)
{
    g_fixed = true;
    g_time = t;
}
void Clock::clearFixed() { g_fixed = false; }
bool Clock::isFixed() { return g_fixed; }
void Clock::advance(std::time_t s)
{
    if (g_fixed)
        g_time += s;
}
std::tm Clock::localNow()
{
    std::time_t t = now();
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}

} // namespace eng
