#include "UIAccelerometer.h"

#include "GLBackend.h"
#include "UIApplication.h"
#include "UIDevice.h"

#include <algorithm>
#include <cmath>

namespace host {

namespace {
/// The full tilt of a key or a stick pushed to its rim: 30 degrees.
const double kKeyTilt = 0.5;
} // namespace

UIAccelerometer* UIAccelerometer::sharedAccelerometer()
{
    static UIAccelerometer accelerometer;
    return &accelerometer;
}

void UIAccelerometer::setUpdateInterval(double seconds)
{
    m_interval = seconds > 0.0 ? seconds : 0.1;
    if (m_timer && m_timer->isValid())
        restart();
}

void UIAccelerometer::setDelegate(UIAccelerometerDelegate* delegate)
{
    m_delegate = delegate;
    restart();
}

void UIAccelerometer::restart()
{
    if (m_timer)
        m_timer->invalidate();
    m_timer.reset();
    if (m_delegate && RunLoop::mainRunLoop())
        m_timer = NSTimer::scheduledTimerWithTimeInterval(m_interval, [this] { deliver(); }, true);
}

void UIAccelerometer::setTilt(double right, double up)
{
    m_tiltRight = std::max(-1.0, std::min(1.0, right));
    m_tiltUp = std::max(-1.0, std::min(1.0, up));
    m_hasReading = false;
}

void UIAccelerometer::setReading(double x, double y, double z)
{
    m_reading.x = x;
    m_reading.y = y;
    m_reading.z = z;
    m_hasReading = true;
}

UIAcceleration UIAccelerometer::currentReading() const
{
    UIAcceleration a;
    RunLoop* loop = RunLoop::mainRunLoop();
    a.timestamp = loop ? loop->clock().nowMicros() / 1e6 : 0.0;
    UIApplication* app = UIApplication::sharedApplication();
    if (app && app->backend() && app->backend()->readAccelerometer(a.x, a.y, a.z))
        return a;
    if (m_hasReading) {
        a.x = m_reading.x;
        a.y = m_reading.y;
        a.z = m_reading.z;
        return a;
    }
    // The tilt turns the device as the player sees it: right lowers the
    // right-hand edge, up lowers the far edge. Held with the home button on
    // the left, the player's right is the portrait +y axis and up is -x.
    double right = m_tiltRight * kKeyTilt;
    double up = m_tiltUp * kKeyTilt;
    double sign = UIDevice::currentDevice()->heldOrientation() == UIInterfaceOrientationLandscapeRight ? -1.0 : 1.0;
    a.x = -up * sign;
    a.y = right * sign;
    a.z = -std::sqrt(std::max(0.0, 1.0 - a.x * a.x - a.y * a.y));
    return a;
}

void UIAccelerometer::deliver()
{
    if (!m_delegate)
        return;
    UIAcceleration a = currentReading();
    m_delegate->accelerometerDidAccelerate(this, &a);
}

void UIAccelerometer::reset()
{
    if (m_timer)
        m_timer->invalidate();
    m_timer.reset();
    m_delegate = nullptr;
    m_tiltRight = 0.0;
    m_tiltUp = 0.0;
    m_hasReading = false;
}

} // namespace host
