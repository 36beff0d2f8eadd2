// What the device reports of its screen: the density in dots per inch, the
// diagonal in whole inches and the screen size in pixels. The desktop
// program and the test harness set it; the game's device-information
// service reads it.
#pragma once

#include "engine/base/Geometry.h"

namespace eng {

struct DeviceInfo {
    int densityDpi = 320;
    int diagonalInches = 5;
    Size screenPixels{768, 1024};

    static DeviceInfo& current();
};

} // namespace eng
