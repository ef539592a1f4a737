/*
 * Creates the engine device, prepares its video driver and publishes the device's main objects
 * through static accessors. The constructor runs Initialize, then the platform's creation hook,
 * and then publishes the file system. BeginScene and EndScene bracket a frame. If the device
 * cannot be made, the pointers stay null and both brackets skip the driver.
 */
#include "CZozDevice.h"

#include "CCommonGLDriver.h"
#include "CMCMaterialRenderer_CONST_COLOR.h"
#include "IGUIEnvironment.h"
#include "IVideoDriver.h"
#include "VudoredeDevice.h"
#include "os.h"
#include "zoz.h"

CZozDevice* g_pZozDevice = nullptr;
zoz::io::IFileSystem* g_zozFileSystem = nullptr;
void (*CZozDevice::OnDeviceCreated)(zoz::VudoredeDevice* device) = nullptr;

using namespace zoz;

CZozDevice::CZozDevice()
{
    // Set before anything else, so the static accessors already answer while the creation hook
    // runs.
    g_pZozDevice = this;
    Initialize();
    if (m_pVudoredeDevice)
        m_pFileSystem = m_pVudoredeDevice->getFileSystem();
    // g_zozFileSystem is assigned after this call, so the hook has to reach the file system
    // through the device it is given.
    if (OnDeviceCreated && m_pVudoredeDevice)
        OnDeviceCreated(m_pVudoredeDevice);
    g_zozFileSystem = m_pFileSystem;
    if (m_pVudoredeDevice && m_pGUIEnvironment)
        m_pFPSText = m_pGUIEnvironment->addStaticText(L"", core::rect<s32>(370, 70, 480, 320), false, true, nullptr,
                                                      -1, false);
}

CZozDevice::~CZozDevice()
{
    // Only the registered holder clears the global, so destroying another one leaves it alone.
    if (g_pZozDevice == this)
        g_pZozDevice = nullptr;
    // The file system goes with the device: nobody may reach it afterwards.
    if (g_zozFileSystem == m_pFileSystem)
        g_zozFileSystem = nullptr;
    // Dropping the device gives up the one owned reference; the driver, scene manager and GUI
    // pointers were only borrowed from it.
    if (m_pVudoredeDevice)
        m_pVudoredeDevice->drop();
    m_pVudoredeDevice = nullptr;
}

void CZozDevice::Initialize()
{
    m_pVudoredeDevice = createDevice(video::EDT_OGLES1, core::dimension2d<s32>(320, 480), 16, false, false, false,
                                     nullptr);
    if (!m_pVudoredeDevice) {
        // Without a device the holder keeps null objects: every accessor
        // answers null and the frame brackets do nothing.
        os::Printer::log("Could not create the engine device", ELL_ERROR);
        return;
    }
    m_pVideoDriver = m_pVudoredeDevice->getVideoDriver();
    m_pSceneManager = m_pVudoredeDevice->getSceneManager();
    m_pGUIEnvironment = m_pVudoredeDevice->getGUIEnvironment();
    video::IVideoDriver* driver = m_pVideoDriver;
    if (!driver)
        return;
    if (video::CNullDriver* base = dynamic_cast<video::CNullDriver*>(driver))
        base->setTextureFullPathMode(false);

    driver->setOrientation3D(video::EOO_90);
    driver->setOrthoOrientation(video::EOO_90);

    // Left-handed perspective: vertical field of view 0.6041525 rad, aspect
    // 320/480, near plane 1, far plane about 100000 away.
    core::CMatrix4<f32> projection(core::CMatrix4<f32>::EM4CONST_NOTHING);
    f32* m = projection.pointer();
    for (int i = 0; i < 16; ++i)
        m[i] = 0.f;
    // m[0] is m[5] times 480 / 320. m[11] copies the view depth into w, and m[10] with m[14] maps
    // depth 1 to 0 and the far plane to 1.
    m[0] = 4.8136687f;
    m[5] = 3.2091124f;
    m[10] = 1.00001f;
    m[11] = 1.0f;
    m[14] = -1.00001f;
    // The elements were written through the raw pointer, so the matrix is told explicitly that it
    // is not the identity.
    projection.setDefinitelyIdentityMatrix(false);
    driver->setTransform(video::ETS_PROJECTION, projection);

    video::SLight light;
    light.AmbientColor = video::SColorf(0.2f, 0.2f, 0.2f, 0.2f);
    light.DiffuseColor = video::SColorf(1.f, 1.f, 1.f, 1.f);
    light.SpecularColor = video::SColorf(0.6f, 0.6f, 0.6f, 0.6f);
    light.Attenuation = core::vector3d<f32>(1.f, 0.f, 0.f);
    light.Radius = 100.f;
    light.OuterCone = 45.f;
    light.InnerCone = 0.f;
    light.Falloff = 2.f;
    light.Position = core::vector3d<f32>(0.f, 0.f, 0.f);
    // Each component is 1 / √3 in size, which makes the direction a unit vector.
    light.Direction = core::vector3d<f32>(0.57735026f, -0.57735026f, 0.57735026f);
    light.Type = video::ELT_DIRECTIONAL;
    light.CastShadows = false;
    driver->addDynamicLight(light);

    driver->setOption(video::EDO_CREATE_MIP_MAPS, false);
    if (video::CCommonGLDriver* gl = dynamic_cast<video::CCommonGLDriver*>(driver)) {
        video::CMCMaterialRenderer_CONST_COLOR* renderer = new video::CMCMaterialRenderer_CONST_COLOR(gl);
        driver->addMaterialRenderer(renderer, "MC_EMT_CONST_COLOR");
        // Gives up the reference that came with new, now that the renderer has been handed to the
        // driver.
        renderer->drop();
    }
    driver->setOption(video::EDO_CREATE_MIP_MAPS, false);
    driver->setFog(video::SColor(0x00FFFFFF), true, 5000.f, 6000.f, 0.01f, false, false);
}

void CZozDevice::BeginScene()
{
    // The clock ticks before the driver check, so time advances even when nothing can be drawn.
    os::Timer::tick();
    if (!m_pVideoDriver)
        return;
    m_pVideoDriver->clearBuffers(video::ECBF_DEPTH);
    m_pVideoDriver->beginScene();
}

void CZozDevice::EndScene()
{
    if (!m_pVideoDriver)
        return;
    m_pVideoDriver->endScene();
    m_pVideoDriver->swapBuffers(0);
}

// The accessors answer null before a holder exists and after it has been destroyed, so callers
// have to check.
zoz::io::IFileSystem* CZozDevice::GetFileSystem() { return g_pZozDevice ? g_pZozDevice->m_pFileSystem : nullptr; }
zoz::video::IVideoDriver* CZozDevice::GetVideoDriver() { return g_pZozDevice ? g_pZozDevice->m_pVideoDriver : nullptr; }
zoz::scene::ISceneManager* CZozDevice::GetSceneManager() { return g_pZozDevice ? g_pZozDevice->m_pSceneManager : nullptr; }
zoz::scene::ISceneManager* CZozDevice::GetSceneManagerBackup()
{
    return g_pZozDevice ? g_pZozDevice->m_pSceneManagerBackup : nullptr;
}
zoz::VudoredeDevice* CZozDevice::GetVudoredeDevice() { return g_pZozDevice ? g_pZozDevice->m_pVudoredeDevice : nullptr; }
zoz::gui::IGUIEnvironment* CZozDevice::GetGUIEnvironment()
{
    return g_pZozDevice ? g_pZozDevice->m_pGUIEnvironment : nullptr;
}
zoz::gui::IGUIStaticText* CZozDevice::GetFPSText() { return g_pZozDevice ? g_pZozDevice->m_pFPSText : nullptr; }
