// The promotion web view over the window: helpers kept with the delegate,
// which reach it through the process-wide pointers set at launch.

#include "CGame.h"
#include "EAGLView.h"
#include "LabelDrawing.h"
#include "ThorskAppDelegate.h"
#include "kpbhtmlViewController.h"

#include "GLFramebufferOES.h"

#include <GLES/gl.h>

using namespace host::oes;

void createKPB(int language)
{
    if (!appDelegatePtr || !_glView || !_window)
        return;
    // The fingers on the game belong to its screen: the game hears them
    // cancelled before the promotion view takes it.
    if (_application)
        _application->cancelTouches();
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
    if (controller && controller->view()->window()) {
        // The window shows the promotion view: its picture goes to the screen.
        std::vector<uint8_t> picture;
        if (_glView && controller->renderScreen(picture))
            _glView->showWindowPicture(picture);
        return !isKPBRunning;
    }
    isKPBRunning = false;
    // A finger put down between the pages leaving the window and this frame
    // landed on no view: it belongs to neither screen, so the game that
    // comes back hears it cancelled and nothing after.
    if (_application)
        _application->cancelTouches();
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

void EAGLView::showWindowPicture(const std::vector<uint8_t>& rgba)
{
    if (!m_context || rgba.size() != static_cast<size_t>(m_backingWidth) * m_backingHeight * 4)
        return;
    host::EAGLContext::setCurrentContext(m_context);
    glBindFramebufferOES(GL_FRAMEBUFFER_OES, viewFramebuffer);
    host::drawPicture(rgba, m_backingWidth, m_backingHeight);
    if (host::UIWindow* key = host::UIWindow::keyWindow())
        host::drawLabels(*key, m_backingWidth, m_backingHeight);
    glBindRenderbufferOES(GL_RENDERBUFFER_OES, viewRenderbuffer);
    m_context->presentRenderbuffer(GL_RENDERBUFFER_OES);
}
