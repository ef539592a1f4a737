#pragma once

// The accelerometer: readings in g on the device's portrait axes, delivered
// to a delegate on the main run loop at the update interval. A reading
// comes from the machine's sensor when it has one; otherwise from the tilt
// the direction keys or a game controller's stick give, or from the last
// reading an input script set.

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

    /// The tilt the keys or a stick give while no sensor is present: towards
    /// the player's right and away from him, each -1..1 of the full tilt.
    void setTilt(double right, double up);
    /// A reading set from outside (an input script); kept until the tilt changes.
    void setReading(double x, double y, double z);
    /// The reading the next delivery hands out.
    UIAcceleration currentReading() const;

    /// Drops the delegate and the tilt; for a new run in the same process.
    void reset();

private:
    void restart();
    void deliver();

    double m_interval = 0.1;
    UIAccelerometerDelegate* m_delegate = nullptr;
    NSTimerRef m_timer;
    double m_tiltRight = 0.0;
    double m_tiltUp = 0.0;
    bool m_hasReading = false;
    UIAcceleration m_reading;
};

} // namespace host
