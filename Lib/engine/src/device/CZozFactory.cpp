#include "CZozFactory.h"

#include "CGUIEnvironment.h"

namespace zoz {

CZozFactory* CZozFactory::s_instance = nullptr;

CZozFactory* CZozFactory::getInstance()
{
    if (s_instance)
        return s_instance;
    static CZozFactory factory;
    s_instance = &factory;
    return s_instance;
}

io::IFileSystem* CZozFactory::createFileSystem()
{
    // Stand-in: the real factory returns a new io::CFileSystem (empty, no
    // archive mounted).
    return nullptr;
}

scene::ISceneManager* CZozFactory::createSceneManager(video::IVideoDriver*, io::IFileSystem*, gui::ICursorControl*,
                                                      gui::IGUIEnvironment*)
{
    // Stand-in: the real factory returns a new scene::CSceneManager (driver,
    // file system, cursor control, no mesh cache, GUI environment).
    return nullptr;
}

gui::IGUIEnvironment* CZozFactory::createGUIEnvironment(io::IFileSystem* fs, video::IVideoDriver* driver, IOSOperator* op)
{
    return new (EMH_DEFAULT) gui::CGUIEnvironment(fs, driver, op);
}

video::CTextureManager* CZozFactory::createTextureManager(video::CNullDriver*)
{
    // Stand-in: the real factory returns a new video::CTextureManager over
    // the null driver.
    return nullptr;
}

video::IVideoDriver* CZozFactory::createNullDriver(io::IFileSystem*, const core::dimension2d<s32>&)
{
    // Stand-in: the real factory returns video::createNullDriver(fs, screenSize).
    return nullptr;
}

video::IVideoDriver* CZozFactory::createOpenGLES1Driver(const SVudoredeCreationParameters&, io::IFileSystem*, VudoredeDevice*)
{
    // Stand-in: the real factory returns video::createOpenGLES1Driver(params,
    // fs, device), null when the renderer cannot start.
    return nullptr;
}

collada::CResFileManager* CZozFactory::createResFileManager(VudoredeDevice*)
{
    // Stand-in: the real factory returns a new collada::CResFileManager for
    // the device, which installs itself as the process-wide cache.
    return nullptr;
}

void CZozFactory::releaseResFileManager(collada::CResFileManager*)
{
    // Stand-in: the real factory drops the cache (cache->drop()).
}

} // namespace zoz
