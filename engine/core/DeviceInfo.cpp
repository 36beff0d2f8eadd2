/*
 * Holds the one shared record, built on first use.
 */
#include "engine/core/DeviceInfo.h"

namespace eng {

DeviceInfo& DeviceInfo::current()
{
    static DeviceInfo info;
    return info;
}

} // namespace eng
