#pragma once

// The application delegate: where the application's life events (launch,
// resign active, become active, terminate) and the accelerometer's readings
// reach the game. It owns the main window, the GL view and, once shown, the
// promotion web view's controller.

#include "UIAccelerometer.h"
#include "UIApplication.h"
#include "UIView.h"

#include <memory>

class EAGLView;
class kpbhtmlViewController;

class ThorskAppDelegate : public host::UIApplicationDelegate, public host::UIAccelerometerDelegate {
public:
    ThorskAppDelegate();
    ~ThorskAppDelegate() override;

    void applicationDidFinishLaunching(host::UIApplication* application) override;
    void applicationWillResignActive(host::UIApplication* application) override;
    void applicationDidBecomeActive(host::UIApplication* application) override;
    void applicationWillTerminate(host::UIApplication* application) override;
    void accelerometerDidAccelerate(host::UIAccelerometer* accelerometer, host::UIAcceleration* acceleration) override;

    host::UIWindow* window() const { return m_window.get(); }
    void setWindow(std::unique_ptr<host::UIWindow> window);
    EAGLView* glView() const { return m_glView; }
    /// Takes the GL view (deleted with the delegate).
    void setGlView(EAGLView* view);
    kpbhtmlViewController* viewController() const { return m_viewController; }
    /// Takes the promotion controller (deleted with the delegate or when replaced).
    void setViewController(kpbhtmlViewController* controller);

private:
    std::unique_ptr<host::UIWindow> m_window;
    EAGLView* m_glView = nullptr;
    kpbhtmlViewController* m_viewController = nullptr;
};

/// Kept at launch for code that has no delegate at hand.
extern ThorskAppDelegate* appDelegatePtr;
extern host::UIApplication* _application;
extern host::UIWindow* _window;
extern EAGLView* _glView;

/// The main interface: the window filling the portrait screen, the GL view
/// inside it, and the delegate holding both. Null when the GL view cannot
/// get a context.
std::unique_ptr<host::UIApplicationDelegate> LoadMainWindow(host::UIApplication* application);
