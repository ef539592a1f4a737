#pragma once

// The single point at which the device's parts are made. An application (or
// a test) that stores its own factory in s_instance before the first device
// is created replaces every creation below. Each creation returns a new
// object with one reference for the caller, or null.

#include "SVudoredeCreationParameters.h"
#include "dimension2d.h"

namespace zoz {

class IOSOperator;
class VudoredeDevice;

namespace collada {
class CResFileManager;
}
namespace gui {
class ICursorControl;
class IGUIEnvironment;
} // namespace gui
namespace io {
class IFileSystem;
}
namespace scene {
class ISceneManager;
}
namespace video {
class CNullDriver;
class CTextureManager;
class IVideoDriver;
} // namespace video

class CZozFactory {
public:
    virtual ~CZozFactory() {}

    /// The device's file system, empty (no archive mounted).
    virtual io::IFileSystem* createFileSystem();

    /// The scene manager over these parts, with no mesh cache.
    virtual scene::ISceneManager* createSceneManager(video::IVideoDriver* driver, io::IFileSystem* fs,
                                                     gui::ICursorControl* cursorControl, gui::IGUIEnvironment* gui);

    /// The GUI environment over these parts.
    virtual gui::IGUIEnvironment* createGUIEnvironment(io::IFileSystem* fs, video::IVideoDriver* driver, IOSOperator* op);

    /// The null driver's texture table.
    virtual video::CTextureManager* createTextureManager(video::CNullDriver* driver);

    /// The driver that draws nothing.
    virtual video::IVideoDriver* createNullDriver(io::IFileSystem* fs, const core::dimension2d<s32>& screenSize);

    /// The OpenGL ES 1.x driver; null when the renderer cannot start.
    virtual video::IVideoDriver* createOpenGLES1Driver(const SVudoredeCreationParameters& params, io::IFileSystem* fs,
                                                       VudoredeDevice* device);

    /// The device's cache of binary Collada resource files.
    virtual collada::CResFileManager* createResFileManager(VudoredeDevice* device);

    /// Gives back the device's reference to the cache (null does nothing).
    virtual void releaseResFileManager(collada::CResFileManager* cache);

    /// s_instance when set; otherwise a factory made once, whose address is
    /// stored in s_instance.
    static CZozFactory* getInstance();

    static CZozFactory* s_instance;
};

} // namespace zoz
