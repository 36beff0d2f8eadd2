/*
 * Zeroes the timing totals and counts and gives each part a printable name; resetting leaves the
 * on/off switch as it is.
 */
#include "game/run/CMOXFrameProfile.h"

void CMOXFrameProfile::reset()
{
    for (double& total : totals)
        total = 0;
    for (long& count : counts)
        count = 0;
}

const char* CMOXFrameProfile::nameOf(Part part)
{
    switch (part) {
    case Step:
        return "step";
    case Elements:
        return "elements";
    case Spawning:
        return "spawning";
    case Burner:
        return "burner";
    case Background:
        return "background";
    case PartCount:
        break;
    }
    return "unknown";
}
