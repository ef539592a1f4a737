#pragma once

// The engine device: the root object that owns the video driver, the file
// system, the GUI environment, the scene manager, the timer, the cursor
// control and the OS operator, and routes input events to them.

#include "EDriverTypes.h"
#include "IEventReceiver.h"
#include "ILogger.h"
#include "IOSOperator.h"
#include "IReferenceCounted.h"
#include "ITimer.h"
#include "SColor.h"
#include "dimension2d.h"

namespace zoz {

namespace collada {
class CResFileManager;
}
namespace io {
class IFileSystem;
}
namespace gui {
class ICursorControl;
class IGUIEnvironment;
} // namespace gui
namespace scene {
class ISceneManager;
}
namespace video {
class IVideoDriver;
class IVideoModeList;
} // namespace video

class VudoredeDevice : public virtual IReferenceCounted {
public:
    /// The first device makes the process-buffer heap; every device counts.
    VudoredeDevice();
    /// The last device releases the process-buffer heap.
    virtual ~VudoredeDevice();

    /// Advances the engine clock; false once the device was closed.
    virtual bool run() = 0;
    /// Gives the processor away once.
    virtual void yield() = 0;
    /// Pauses; with pauseTimer the virtual clock does not move meanwhile.
    virtual void sleep(u32 timeMs, bool pauseTimer = false) = 0;

    virtual video::IVideoDriver* getVideoDriver() = 0;
    virtual io::IFileSystem* getFileSystem() = 0;
    virtual gui::IGUIEnvironment* getGUIEnvironment() = 0;
    virtual scene::ISceneManager* getSceneManager() = 0;
    virtual gui::ICursorControl* getCursorControl() = 0;
    virtual ILogger* getLogger() = 0;
    virtual video::IVideoModeList* getVideoModeList() = 0;
    virtual IOSOperator* getOSOperator() = 0;
    virtual ITimer* getTimer() = 0;

    virtual void setWindowCaption(const wchar_t* text) = 0;
    virtual bool isWindowActive() const = 0;
    virtual bool isWindowFocused() const = 0;
    virtual bool isWindowMinimized() const = 0;
    virtual bool isFullscreen() const = 0;
    virtual video::ECOLOR_FORMAT getColorFormat() const = 0;
    /// Makes run return false from now on.
    virtual void closeDevice() = 0;
    /// The engine version text.
    virtual const c8* getVersion() const = 0;

    /// The user receiver, offered every event first (not counted).
    virtual void setEventReceiver(IEventReceiver* receiver) = 0;
    virtual IEventReceiver* getEventReceiver() = 0;
    /// Offers an event to the user receiver, the GUI and the scene, in that
    /// order, until one absorbs it.
    virtual bool postEventFromUser(const SEvent& event) = 0;
    /// Input goes to this scene manager instead of the device's own (null: the own).
    virtual void setInputReceivingSceneManager(scene::ISceneManager* sceneManager) = 0;
    virtual void setResizeAble(bool resize = false) = 0;
    /// Does nothing.
    virtual void setScreenCapture(bool enable) {}

    /// The device's cache of binary Collada resource files (null until made).
    collada::CResFileManager* getResFileManager() const { return ResFileManager; }

    /// Number of devices alive.
    static s32 getDeviceCount();

protected:
    collada::CResFileManager* ResFileManager;
};

} // namespace zoz
