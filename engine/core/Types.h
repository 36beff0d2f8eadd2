// Selector types for timers, call-backs and menus, and the macros that turn
// a member function of any Ref subclass into one.
#pragma once

#include <climits>

namespace eng {

class Ref;
class Node;

using SEL_SCHEDULE = void (Ref::*)(float);
using SEL_CallFunc = void (Ref::*)();
using SEL_CallFuncN = void (Ref::*)(Node*);
using SEL_MenuHandler = void (Ref::*)(Ref*);

// A timer's repeat count that never runs out.
inline constexpr unsigned kRepeatForever = UINT_MAX - 1;
// Update priority of the engine's own per-frame work (the action manager):
// before every other update.
inline constexpr int kPrioritySystem = INT_MIN;

// One accelerometer sample: x, y, z in g, timestamp in seconds.
struct Acceleration {
    double x = 0, y = 0, z = 0, timestamp = 0;
};

} // namespace eng

#define schedule_selector(_SELECTOR) static_cast<eng::SEL_SCHEDULE>(&_SELECTOR)
#define callfunc_selector(_SELECTOR) static_cast<eng::SEL_CallFunc>(&_SELECTOR)
#define callfuncN_selector(_SELECTOR) static_cast<eng::SEL_CallFuncN>(&_SELECTOR)
#define menu_selector(_SELECTOR) static_cast<eng::SEL_MenuHandler>(&_SELECTOR)
