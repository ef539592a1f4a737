/*
 * Creates the platform file access, then uses its resource path to set the engine's working
 * directory.
 */
#include "Application.h"

#include "FileSystemIPhone.h"
#include "IFileSystem.h"
#include "ILogger.h"
#include "VudoredeDevice.h"

Application* Application::GetInstance()
{
    static Application instance;
    return &instance;
}

Application::~Application()
{
    delete m_pFileSystem;
    m_pFileSystem = nullptr;
}

void Application::Init(zoz::VudoredeDevice* device, float, float, float, float)
{
    // A repeated Init replaces the object, so pointers taken earlier from GetFileSystem must not
    // be used afterwards.
    delete m_pFileSystem;
    m_pFileSystem = new FileSystemIPhone();
    m_pDevice = device;
    // With a null device the file access still exists; only the engine setup is skipped.
    if (!device)
        return;
    if (zoz::ILogger* logger = device->getLogger())
        logger->setLogLevel(zoz::ELL_WARNING);
    if (zoz::io::IFileSystem* fs = device->getFileSystem())
        fs->changeWorkingDirectoryTo(m_pFileSystem->getResourcesPath());
}
