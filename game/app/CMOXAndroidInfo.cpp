#include "game/app/CMOXAndroidInfo.h"

#include "engine/core/DeviceInfo.h"
#include "game/app/CMOXPlatformCall.h"

#include <cmath>

namespace {

constexpr const char* kInfoClass = "com/quillstone/google/zurizaVazurareda/MungoAndroidInfo";

// The stand-in's layout class from the diagonal: 1 small, 2 normal, 3 large,
// 4 extra large, as the platform names them.
int layoutForInches(int inches)
{
    if (inches >= 7)
        return 4;
    if (inches >= 5)
        return 3;
    return inches >= 4 ? 2 : 1;
}

} // namespace

int CMOXAndroidInfo::calculateDPI()
{
    return mox::platform::callStaticInt(kInfoClass, "calculateDPIValue", eng::DeviceInfo::current().densityDpi);
}

int CMOXAndroidInfo::screenSize()
{
    return mox::platform::callStaticInt(kInfoClass, "calculateScreenLayout",
                                        layoutForInches(eng::DeviceInfo::current().diagonalInches));
}

double CMOXAndroidInfo::screenSizeInches()
{
    double inches = mox::platform::callStaticDouble(kInfoClass, "calculateScreenSizeInInches",
                                                    eng::DeviceInfo::current().diagonalInches);
    // A broken answer counts as unknown rather than as a huge or negative screen.
    if (!std::isfinite(inches) || inches < 0)
        return 0;
    return std::trunc(inches);
}

double CMOXAndroidInfo::getScreenHeight()
{
    return mox::platform::callStaticDouble(kInfoClass, "getScreenHeight",
                                           eng::DeviceInfo::current().screenPixels.height);
}

double CMOXAndroidInfo::getScreenWidth()
{
    return mox::platform::callStaticDouble(kInfoClass, "getScreenWidth", eng::DeviceInfo::current().screenPixels.width);
}

void CMOXAndroidInfo::openURL(const char* url)
{
    // Handed to the Java side as a string, never to a shell.
    mox::platform::callStaticVoidString(kInfoClass, "openURL", url);
}
