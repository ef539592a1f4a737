#include "Application.h"

#include "FileSystemIPhone.h"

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
    delete m_pFileSystem;
    m_pFileSystem = new FileSystemIPhone();
    m_pDevice = device;
    // Stand-in: once the engine device exists, this sets its logger's level
    // to 1 when it has a logger, and moves the engine file system's working
    // directory to m_pFileSystem->getResourcesPath(). Until then the device
    // is only recorded.
}
