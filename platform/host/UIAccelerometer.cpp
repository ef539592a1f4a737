#include "UIAccelerometer.h"

#include "GLBackend.h"
#include "UIApplication.h"
#include "UIDevice.h"

#include <cmath>

namespace host {

namespace {
/// The tilt one arrow key gives: 30 degrees.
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

void UIAccelerometer::keyChanged(HostKey key, bool down)
{
    if (key > KEY_NONE && key <= KEY_DOWN)
        m_keys[key] = down;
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
    // The arrows tilt the device as the player sees it: right lowers the
    // right-hand edge, up lowers the far edge. Held with the home button on
    // the left, the player's right is the portrait +y axis and up is -x.
    double right = (m_keys[KEY_RIGHT] ? kKeyTilt : 0.0) - (m_keys[KEY_LEFT] ? kKeyTilt : 0.0);
    double up = (m_keys[KEY_UP] ? kKeyTilt : 0.0) - (m_keys[KEY_DOWN] ? kKeyTilt : 0.0);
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
    for (bool& k : m_keys)
        k = false;
    m_hasReading = false;
}

} // namespace host
