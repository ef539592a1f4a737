#include "CZozDevice.h"

CZozDevice* g_pZozDevice = nullptr;
zoz::io::IFileSystem* g_zozFileSystem = nullptr;

CZozDevice::CZozDevice()
{
    g_pZozDevice = this;
    Initialize();
    g_zozFileSystem = m_pFileSystem;
}

CZozDevice::~CZozDevice()
{
    if (g_pZozDevice == this)
        g_pZozDevice = nullptr;
}

void CZozDevice::Initialize()
{
    // Stand-in: the real one creates the engine device here.
}

void CZozDevice::BeginScene()
{
    ++m_nBeginSceneCount;
}

void CZozDevice::EndScene()
{
    ++m_nEndSceneCount;
}

zoz::io::IFileSystem* CZozDevice::GetFileSystem() { return g_pZozDevice ? g_pZozDevice->m_pFileSystem : nullptr; }
zoz::video::IVideoDriver* CZozDevice::GetVideoDriver() { return g_pZozDevice ? g_pZozDevice->m_pVideoDriver : nullptr; }
zoz::scene::ISceneManager* CZozDevice::GetSceneManager() { return g_pZozDevice ? g_pZozDevice->m_pSceneManager : nullptr; }
zoz::scene::ISceneManager* CZozDevice::GetSceneManagerBackup() { return g_pZozDevice ? g_pZozDevice->m_pSceneManagerBackup : nullptr; }
zoz::VudoredeDevice* CZozDevice::GetVudoredeDevice() { return g_pZozDevice ? g_pZozDevice->m_pVudoredeDevice : nullptr; }
zoz::gui::IGUIEnvironment* CZozDevice::GetGUIEnvironment() { return g_pZozDevice ? g_pZozDevice->m_pGUIEnvironment : nullptr; }
zoz::gui::IGUIStaticText* CZozDevice::GetFPSText() { return g_pZozDevice ? g_pZozDevice->m_pFPSText : nullptr; }
