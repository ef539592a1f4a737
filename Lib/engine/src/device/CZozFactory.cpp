/*
 * Supplies the standard creation methods, each of which builds one concrete engine object or
 * forwards to a driver creation function. Callers reach them through getInstance, and because the
 * methods are virtual, a derived factory can replace single creations and inherit the rest.
 */
#include "CZozFactory.h"

#include "CFileSystem.h"
#include "CResFileManager.h"
#include "CGUIEnvironment.h"
#include "CNullDriver.h"
#include "COpenGLESDriver.h"
#include "CSceneManager.h"
#include "CTextureManager.h"

namespace zoz {

CZozFactory* CZozFactory::s_instance = nullptr;

CZozFactory* CZozFactory::getInstance()
{
    if (s_instance)
        return s_instance;
    // Built the first time control gets here, so it is not constructed when another factory was
    // stored beforehand. It has static storage and must not be deleted by callers.
    static CZozFactory factory;
    s_instance = &factory;
    return s_instance;
}

io::IFileSystem* CZozFactory::createFileSystem()
{
    return new (EMH_DEFAULT) io::CFileSystem();
}

scene::ISceneManager* CZozFactory::createSceneManager(video::IVideoDriver* driver, io::IFileSystem* fs,
                                                      gui::ICursorControl* cursor, gui::IGUIEnvironment* gui)
{
    return new (EMH_DEFAULT) scene::CSceneManager(driver, fs, cursor, nullptr, gui);
}

gui::IGUIEnvironment* CZozFactory::createGUIEnvironment(io::IFileSystem* fs, video::IVideoDriver* driver, IOSOperator* op)
{
    return new (EMH_DEFAULT) gui::CGUIEnvironment(fs, driver, op);
}

video::CTextureManager* CZozFactory::createTextureManager(video::CNullDriver* driver)
{
    return new (EMH_DEFAULT) video::CTextureManager(driver);
}

video::IVideoDriver* CZozFactory::createNullDriver(io::IFileSystem* fs, const core::dimension2d<s32>& screenSize)
{
    return video::createNullDriver(fs, screenSize);
}

video::IVideoDriver* CZozFactory::createOpenGLES1Driver(const SVudoredeCreationParameters& params, io::IFileSystem* fs,
                                                       VudoredeDevice* device)
{
    return video::createOpenGLES1Driver(params, fs, device);
}

collada::CResFileManager* CZozFactory::createResFileManager(VudoredeDevice* device)
{
    return new collada::CResFileManager(device);
}

void CZozFactory::releaseResFileManager(collada::CResFileManager* cache)
{
    // Dropping gives up one reference instead of deleting outright, so a cache that is still held
    // elsewhere outlives this call.
    if (cache)
        cache->drop();
}

} // namespace zoz
