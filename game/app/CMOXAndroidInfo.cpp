#include "game/app/CMOXAndroidInfo.h"

#include "engine/base/Log.h"
#include "engine/core/DeviceInfo.h"

#include <cmath>

int CMOXAndroidInfo::calculateDPI()
{
    return eng::DeviceInfo::current().densityDpi;
}

int CMOXAndroidInfo::screenSize()
{
    // The platform's layout classes: 1 small, 2 normal, 3 large, 4 extra large.
    int inches = static_cast<int>(screenSizeInches());
    if (inches >= 7)
        return 4;
    if (inches >= 5)
        return 3;
    return inches >= 4 ? 2 : 1;
}

double CMOXAndroidInfo::screenSizeInches()
{
    return std::floor(static_cast<double>(eng::DeviceInfo::current().diagonalInches));
}

double CMOXAndroidInfo::getScreenHeight()
{
    return eng::DeviceInfo::current().screenPixels.height;
}

double CMOXAndroidInfo::getScreenWidth()
{
    return eng::DeviceInfo::current().screenPixels.width;
}

void CMOXAndroidInfo::openURL(const char* url)
{
    // Never handed to a shell: the desktop stand-in only reports it.
    eng::log("MungoAndroidInfo.openURL: would open %s", url ? url : "(none)");
}
