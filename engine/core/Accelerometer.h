// Accelerometer samples, handed to every enabled delegate.
#pragma once

#include "engine/core/DelegateList.h"
#include "engine/core/Types.h"

#include <cstddef>

namespace eng {

class Ref;

class AccelerometerDelegate {
public:
    virtual ~AccelerometerDelegate() = default;
    virtual void didAccelerate(Acceleration* acceleration) = 0;
    // Kept alive while the accelerometer calls the delegate.
    virtual Ref* getAccelerometerDelegateObject() { return nullptr; }
};

class Accelerometer {
public:
    void addDelegate(AccelerometerDelegate* delegate) { m_delegates.add(delegate); }
    void removeDelegate(AccelerometerDelegate* delegate) { m_delegates.remove(delegate); }
    void removeAllDelegates() { m_delegates.clear(); }
    bool hasDelegate(const AccelerometerDelegate* delegate) const { return m_delegates.contains(delegate); }

    // Seconds between samples the platform is asked for; samples are
    // delivered as they come.
    void setAccelerometerInterval(float seconds) { m_interval = seconds; }
    float getAccelerometerInterval() const { return m_interval; }

    void update(const Acceleration& sample);
    const Acceleration& getLastSample() const { return m_last; }

private:
    DelegateList<AccelerometerDelegate> m_delegates;
    float m_interval = 1.0f / 60;
    Acceleration m_last;
};

} // namespace eng
