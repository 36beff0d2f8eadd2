// The equipped gadgets and their levels, read afresh from the profile store
// on every call (a level bought in the shop acts from the next call on).
#pragma once

#include "game/app/CMOXTypes.h"

class CMOXGadget {
public:
    // The profile key and "Gadgets.plist" key of a gadget; empty for none.
    static const char* GetNameForGadget(EGadgetType type);
    // True when one of the slots "kGadget1" to "kGadget3" holds the type
    // (an empty slot holds -1).
    static bool IsGadgetEnabled(EGadgetType type);
    // The level stored under the gadget's name, 0 when not bought.
    static int GetLevelForGadget(EGadgetType type);
    // The "value" of the gadget's current level in "Gadgets.plist" (level 0
    // reads "Level1"); -1 when the entry or its value is missing.
    static int GetValueForGadget(EGadgetType type);
};
