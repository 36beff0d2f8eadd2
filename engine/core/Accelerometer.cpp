#include "engine/core/Accelerometer.h"

namespace eng {

void Accelerometer::update(const Acceleration& sample)
{
    m_last = sample;
    m_delegates.forEach([](AccelerometerDelegate* d) { return d->getAccelerometerDelegateObject(); },
                        [&sample](AccelerometerDelegate* d) {
                            // Each delegate gets its own copy: one may not change what the next sees.
                            Acceleration copy = sample;
                            d->didAccelerate(&copy);
                        });
}

} // namespace eng
