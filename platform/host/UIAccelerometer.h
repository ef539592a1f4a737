#pragma once

// The accelerometer: readings in g on the device's portrait axes, delivered
// to a delegate on the main run loop at the update interval. A reading
// comes from the machine's sensor when it has one; otherwise from the tilt
// the arrow keys give, or from the last reading an input script set.

#include "HostTypes.h"
#include "InputEvent.h"
#include "RunLoop.h"

namespace host {

class UIAccelerometer;

struct UIAcceleration {
    double x = 0.0;
    double y = 0.0;
    double z = -1.0;
    /// Host time of the reading, in seconds.
    double timestamp = 0.0;
};

class UIAccelerometerDelegate {
public:
    virtual ~UIAccelerometerDelegate() = default;
    virtual void accelerometerDidAccelerate(UIAccelerometer* accelerometer, UIAcceleration* acceleration) = 0;
};

class UIAccelerometer {
public:
    static UIAccelerometer* sharedAccelerometer();

    double updateInterval() const { return m_interval; }
    /// Sets the interval between readings (re-arms delivery when running).
    void setUpdateInterval(double seconds);
    UIAccelerometerDelegate* delegate() const { return m_delegate; }
    /// Sets the receiver of the readings; null stops the readings.
    void setDelegate(UIAccelerometerDelegate* delegate);

    /// An arrow key going down or up (tilt while no sensor is present).
    void keyChanged(HostKey key, bool down);
    /// A reading set from outside (an input script); kept until a key changes.
    void setReading(double x, double y, double z);
    /// The reading the next delivery hands out.
    UIAcceleration currentReading() const;

    /// Drops the delegate and the keys; for a new run in the same process.
    void reset();

private:
    void restart();
    void deliver();

    double m_interval = 0.1;
    UIAccelerometerDelegate* m_delegate = nullptr;
    NSTimerRef m_timer;
    bool m_keys[5] = {false, false, false, false, false};
    bool m_hasReading = false;
    UIAcceleration m_reading;
};

} // namespace host
