// The wall clock the game reads (the daily challenge's calendar). Tests and
// the desktop program's --date option fix it.
#pragma once

#include <ctime>

namespace eng {

class Clock {
public:
    // Seconds since 1970-01-01 UTC: the fixed time if one is set, else the system's.
    static std::time_t now();
    static void setFixed(std::time_t t);
    static void clearFixed();
    static bool isFixed();
    // Moves a fixed clock on (tests of day changes); no effect otherwise.
    static void advance(std::time_t seconds);
    // Local calendar time of now().
    static std::tm localNow();
};

} // namespace eng
