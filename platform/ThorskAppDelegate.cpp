#include "ThorskAppDelegate.h"

#include "Application.h"
#include "CDevice.h"
#include "CZozDevice.h"
#include "CGame.h"
#include "EAGLView.h"
#include "GameStart.h"
#include "HostLabels.h"
#include "HostLogger.h"
#include "PlatformPaths.h"
#include "VDRServices.h"
#include "MoviePlayback.h"
#include "kpbhtmlViewController.h"
#include "VideoSubtitles.h"

ThorskAppDelegate* appDelegatePtr = nullptr;
host::UIApplication* _application = nullptr;
host::UIWindow* _window = nullptr;
EAGLView* _glView = nullptr;

namespace {

// The engine device holder lives in the game library, which cannot call the
// platform; it reports each new engine device through this hook.
void bindEngineDevice(zoz::VudoredeDevice* device)
{
    Application::GetInstance()->Init(device, 0.0f, 0.0f, 0.0f, 0.0f);
    // The overlay is otherwise toggled only by the developer's pad key.
    if (_application && _application->options().debugOverlay)
        if (CGame* game = CGame::GetGame())
            game->m_bDebugInfo = true;
}

} // namespace

ThorskAppDelegate::ThorskAppDelegate() = default;

ThorskAppDelegate::~ThorskAppDelegate()
{
    delete m_viewController;
    m_viewController = nullptr;
    delete m_glView;
    m_glView = nullptr;
    m_window.reset();
    if (appDelegatePtr == this) {
        appDelegatePtr = nullptr;
        _application = nullptr;
        _window = nullptr;
        _glView = nullptr;
    }
    // The handheld frees the game object when the process ends; here the
    // process may go on (tests), so it is freed with the interface.
    if (CGame* game = CGame::GetGame()) {
        delete game;
        m_pMyGame = nullptr;
    }
    if (CZozDevice::OnDeviceCreated == &bindEngineDevice)
        CZozDevice::OnDeviceCreated = nullptr;
    HostLogger::RemoveEngineHooks();
}

void ThorskAppDelegate::setWindow(std::unique_ptr<host::UIWindow> window) { m_window = std::move(window); }

void ThorskAppDelegate::setGlView(EAGLView* view)
{
    if (view != m_glView)
        delete m_glView;
    m_glView = view;
}

void ThorskAppDelegate::setViewController(kpbhtmlViewController* controller)
{
    if (controller != m_viewController)
        delete m_viewController;
    m_viewController = controller;
}

void ThorskAppDelegate::applicationDidFinishLaunching(host::UIApplication* application)
{
    isKPBRunning = false;
    appDelegatePtr = this;
    CZozDevice::OnDeviceCreated = &bindEngineDevice;
    _application = application;
    _window = m_window.get();
    _glView = m_glView;
    application->setIdleTimerDisabled(false);
    application->setStatusBarOrientation(host::UIInterfaceOrientationPortrait);
    application->setStatusBarHidden(true);
    host::UIAccelerometer* accelerometer = host::UIAccelerometer::sharedAccelerometer();
    accelerometer->setUpdateInterval(1.0 / 15.0);
    accelerometer->setDelegate(this);
    if (m_glView)
        m_glView->setAnimationInterval(0.005);
}

void ThorskAppDelegate::applicationWillResignActive(host::UIApplication*)
{
    if (!isInitilized)
        return;
    g_bDisplaySubtitle = false;
    GamePause();
    if (m_glView) {
        m_glView->stopAnimation();
        m_glView->setAnimationInterval(0.2);
    }
}

void ThorskAppDelegate::applicationDidBecomeActive(host::UIApplication*)
{
    if (!isInitilized)
        return;
    if (m_nMoviePlayState != 2)
        GameResume();
    if (m_glView) {
        m_glView->startAnimation();
        m_glView->setAnimationInterval(0.005);
    }
}

void ThorskAppDelegate::applicationWillTerminate(host::UIApplication*)
{
    if (!isInitilized)
        return;
    if (CGame* game = CGame::GetGame())
        game->OnDestroy();
}

void ThorskAppDelegate::accelerometerDidAccelerate(host::UIAccelerometer*, host::UIAcceleration* acceleration)
{
    if (!isInitilized || !acceleration)
        return;
    CGame* game = CGame::GetGame();
    if (game && game->m_pDevice)
        game->m_pDevice->SetAccelerometer(acceleration->x, acceleration->y, acceleration->z);
}

std::unique_ptr<host::UIApplicationDelegate> LoadMainWindow(host::UIApplication* application)
{
    const host::HostOptions& options = application->options();
    SetPlatformBundlePath(options.bundle.c_str());
    SetPlatformDocumentsPath(options.documents.c_str());
    vendrel::VDRSetResourcePath(options.bundle.c_str());
    vendrel::VDRSetSavePath(options.documents.c_str());
    InstallHostLabels();
    HostLogger::InstallEngineHooks();

    std::unique_ptr<ThorskAppDelegate> delegate(new ThorskAppDelegate());
    delegate->setWindow(std::unique_ptr<host::UIWindow>(
        new host::UIWindow(host::CGRectMake(0, 0, host::kViewWidth, host::kViewHeight))));
    EAGLView* view = (new EAGLView(host::CGRectMake(0, 0, host::kViewWidth, host::kViewHeight)))->initWithCoder();
    if (!view)
        return nullptr;
    delegate->setGlView(view);
    delegate->window()->addSubview(view);
    delegate->window()->makeKeyAndVisible();
    return delegate;
}
