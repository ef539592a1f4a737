/*
 * Implements the engine's device for iOS: it creates the operator, cursor control, video driver
 * and scene, and runs the timer and the main loop's flag. The caller loops on run(), which returns
 * true until closeDevice() clears Running. Window calls have fixed answers, as there is no desktop
 * window to manage. The cursor control keeps one position in pixels and converts to and from
 * relative coordinates. The creation functions at the end turn a missing driver into a null
 * device, except when the null driver was asked for.
 */
#include "CZozDeviceIPhoneOS.h"

#include <sched.h>
#include <sys/utsname.h>
#include <time.h>

#include "COSOperator.h"
#include "CZozFactory.h"
#include "IVideoDriver.h"
#include "os.h"
#include "zoz.h"

namespace zoz {

CZozDeviceIPhoneOS::CZozDeviceIPhoneOS(const SVudoredeCreationParameters& params)
    : CZozDeviceStub(params), Running(true)
{
    utsname info;
    // Stays an empty string if uname() fails.
    const c8* version = "";
    if (uname(&info) == 0)
        version = info.version;
    Operator = new COSOperator(version);
    os::Printer::log(version, ELL_INFORMATION);

    CursorControl = new CCursorControl(CreationParams.WindowSize, this);

    switch (CreationParams.DriverType) {
    case video::EDT_NULL:
        VideoDriver = Factory->createNullDriver(FileSystem, CreationParams.WindowSize);
        // A missing null driver is worth just a warning, and createDeviceEx() accepts such a
        // device. In the other cases a missing driver makes creation fail there.
        if (!VideoDriver)
            os::Printer::log("No null driver: the device runs without a video driver.", ELL_WARNING);
        break;
    case video::EDT_OGLES1:
        VideoDriver = Factory->createOpenGLES1Driver(CreationParams, FileSystem, this);
        break;
    case video::EDT_DIRECT3D8:
    case video::EDT_DIRECT3D9:
        os::Printer::log("This driver is not available in OSX. Try OpenGL or Software renderer.", ELL_ERROR);
        break;
    default:
        os::Printer::log("Unable to create video driver of unknown type.", ELL_ERROR);
        break;
    }

    // Reached whatever the switch did, so it also runs when no video driver was created.
    createGUIAndScene();
}

CZozDeviceIPhoneOS::~CZozDeviceIPhoneOS() {}

bool CZozDeviceIPhoneOS::run()
{
    // The engine's time advances here, so the caller has to call run() once per frame even if it
    // ignores the result.
    os::Timer::tick();
    return Running;
}

void CZozDeviceIPhoneOS::yield()
{
    sched_yield();
}

void CZozDeviceIPhoneOS::sleep(u32 timeMs, bool pauseTimer)
{
    // A missing timer counts as stopped, which keeps the branch below from using a null pointer.
    const bool wasStopped = Timer ? Timer->isStopped() : true;

    timespec ts;
    ts.tv_sec = (time_t)(timeMs / 1000);
    // nanosleep() wants the nanoseconds below one second, hence the split: 1500 ms becomes 1 s and
    // 500,000,000 ns.
    ts.tv_nsec = (long)(timeMs % 1000) * 1000000;

    // The timer is restarted only if it was stopped here; one that the caller had already stopped
    // stays stopped.
    if (pauseTimer && !wasStopped) {
        Timer->stop();
        nanosleep(&ts, nullptr);
        Timer->start();
    } else
        nanosleep(&ts, nullptr);
}

void CZozDeviceIPhoneOS::setWindowCaption(const wchar_t*) {}

bool CZozDeviceIPhoneOS::isWindowActive() const
{
    return true;
}

bool CZozDeviceIPhoneOS::isWindowFocused() const
{
    return true;
}

bool CZozDeviceIPhoneOS::isWindowMinimized() const
{
    return false;
}

// Just clears the flag. The device lives on until it is dropped, and the next run() returns false.
void CZozDeviceIPhoneOS::closeDevice()
{
    Running = false;
}

void CZozDeviceIPhoneOS::setResizeAble(bool) {}

video::IVideoModeList* CZozDeviceIPhoneOS::getVideoModeList()
{
    // There is no mode list on this device, so callers have to be ready for null.
    return nullptr;
}

bool CZozDeviceIPhoneOS::present()
{
    return true;
}

// ---------------------------------------------------------------- cursor

CZozDeviceIPhoneOS::CCursorControl::CCursorControl(const core::dimension2d<s32>& windowSize, CZozDeviceIPhoneOS* device)
    : CursorPos(0, 0), WindowSize(windowSize), InvWindowSize(0.0f, 0.0f), ReferenceRect(0, 0, 0, 0), Device(device),
      IsVisible(true), UseReferenceRect(false)
{
    // For a window of zero width the inverse stays 0, so relative positions come out as 0 instead
    // of a division by zero.
    if (WindowSize.Width != 0)
        InvWindowSize.Width = 1.0f / (f32)WindowSize.Width;
    if (WindowSize.Height != 0)
        InvWindowSize.Height = 1.0f / (f32)WindowSize.Height;
}

void CZozDeviceIPhoneOS::CCursorControl::setVisible(bool visible)
{
    IsVisible = visible;
}

bool CZozDeviceIPhoneOS::CCursorControl::isVisible() const
{
    return IsVisible;
}

void CZozDeviceIPhoneOS::CCursorControl::setPosition(const core::position2d<f32>& pos)
{
    setPosition(pos.X, pos.Y);
}

void CZozDeviceIPhoneOS::CCursorControl::setPosition(f32 x, f32 y)
{
    // Relative to pixel coordinates: 0.5 in a window 320 wide gives 160, with fractions cut off.
    // The casts also choose the overload; without them the float version would call itself without
    // end.
    setPosition((s32)(x * (f32)WindowSize.Width), (s32)(y * (f32)WindowSize.Height));
}

void CZozDeviceIPhoneOS::CCursorControl::setPosition(const core::position2d<s32>& pos)
{
    if (CursorPos.X != pos.X || CursorPos.Y != pos.Y)
        setPosition(pos.X, pos.Y);
}

// The other overloads end up here, the one place that writes the position. Nothing clamps it to
// the window.
void CZozDeviceIPhoneOS::CCursorControl::setPosition(s32 x, s32 y)
{
    CursorPos.X = x;
    CursorPos.Y = y;
}

core::position2d<s32> CZozDeviceIPhoneOS::CCursorControl::getPosition()
{
    return CursorPos;
}

core::position2d<f32> CZozDeviceIPhoneOS::CCursorControl::getRelativePosition()
{
    // The same pixel position reads differently by reference: x = 80 is 0.25 in a window 320 wide,
    // but 0.5 with a reference rectangle 160 wide.
    if (!UseReferenceRect)
        return core::position2d<f32>(CursorPos.X * InvWindowSize.Width, CursorPos.Y * InvWindowSize.Height);
    return core::position2d<f32>(CursorPos.X / (f32)ReferenceRect.getWidth(), CursorPos.Y / (f32)ReferenceRect.getHeight());
}

void CZozDeviceIPhoneOS::CCursorControl::setReferenceRect(core::rect<s32>* rect)
{
    // Null switches back to the window size as the reference.
    if (!rect) {
        UseReferenceRect = false;
        return;
    }
    // The rectangle is copied, so the caller's may go away afterwards.
    ReferenceRect = *rect;
    UseReferenceRect = true;
    // Both dimensions become even and non-zero.
    if (ReferenceRect.getHeight() == 0 || ReferenceRect.getHeight() % 2)
        ReferenceRect.LowerRightCorner.Y += 1;
    // A width of 15 becomes 16 by moving the right edge. A zero width grows as well, which keeps
    // getRelativePosition() from dividing by zero.
    if (ReferenceRect.getWidth() == 0 || ReferenceRect.getWidth() % 2)
        ReferenceRect.LowerRightCorner.X += 1;
}

// ---------------------------------------------------------------- creation

VudoredeDevice* createDeviceEx(const SVudoredeCreationParameters& params)
{
    CZozDeviceIPhoneOS* dev = new CZozDeviceIPhoneOS(params);
    if (!dev->getVideoDriver() && params.DriverType != video::EDT_NULL) {
        // Releases the half-built device with drop(), since it is reference counted and this
        // function holds the one reference.
        dev->drop();
        return nullptr;
    }
    return dev;
}

VudoredeDevice* createDevice(video::E_DRIVER_TYPE driverType, const core::dimension2d<s32>& windowSize, u32 bits,
                             bool fullscreen, bool stencilbuffer, bool vsync, IEventReceiver* res)
{
    // Fields not set below keep the defaults of the parameter structure.
    SVudoredeCreationParameters p;
    p.DriverType = driverType;
    p.WindowSize = windowSize;
    p.Bits = (u8)bits;
    p.ZBufferBits = 16;
    p.Fullscreen = fullscreen;
    p.Stencilbuffer = stencilbuffer;
    p.Vsync = vsync;
    p.EventReceiver = res;
    p.SDK_version_do_not_use = ZOZ_SDK_VERSION;
    return createDeviceEx(p);
}

} // namespace zoz
