// The promotion web view over the window: helpers kept with the delegate,
// which reach it through the process-wide pointers set at launch.

#include "CGame.h"
#include "EAGLView.h"
#include "kpbhtmlViewController.h"
#include "ThorskAppDelegate.h"

void createKPB(int language)
{
    if (!appDelegatePtr || !_glView || !_window)
        return;
    _glView->setHidden(true);
    kpbhtmlViewController* controller = appDelegatePtr->viewController();
    if (!controller) {
        controller = new kpbhtmlViewController();
        appDelegatePtr->setViewController(controller);
    }
    _window->addSubview(controller->view());
    _window->makeKeyAndVisible();
    sendInfoInterface::KPBSendGameInfo(language, "1.0.0");
    controller->startKpbHtmlWithLanguage(language);
    isKPBRunning = true;
    if (_application)
        _application->setStatusBarOrientationAnimated(host::UIInterfaceOrientationPortrait, false);
}

bool paintKPB()
{
    kpbhtmlViewController* controller = appDelegatePtr ? appDelegatePtr->viewController() : nullptr;
    if (controller && controller->view()->window())
        return !isKPBRunning;
    isKPBRunning = false;
    if (_glView)
        _glView->setHidden(false);
    return true;
}

void releaseKPB()
{
    kpbhtmlViewController* controller = appDelegatePtr ? appDelegatePtr->viewController() : nullptr;
    if (controller)
        controller->view()->removeFromSuperview();
}
