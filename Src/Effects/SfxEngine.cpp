/*
 * Hands the effects a scene manager and a video driver, each taken from the pointer set through
 * SfxUseEngine or, while that is null, from CZozDevice at the time of the call.
 */
#include "SfxEngine.h"

#include "CZozDevice.h"

namespace {

zoz::scene::ISceneManager* g_pSceneManager = nullptr;
zoz::video::IVideoDriver* g_pVideoDriver = nullptr;

} // namespace

zoz::scene::ISceneManager* SfxSceneManager()
{
    return g_pSceneManager ? g_pSceneManager : CZozDevice::GetSceneManager();
}

zoz::video::IVideoDriver* SfxVideoDriver()
{
    return g_pVideoDriver ? g_pVideoDriver : CZozDevice::GetVideoDriver();
}

void SfxUseEngine(zoz::scene::ISceneManager* sceneManager, zoz::video::IVideoDriver* driver)
{
    g_pSceneManager = sceneManager;
    g_pVideoDriver = driver;
}
