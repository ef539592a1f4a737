// The process entry: hands control to the application with the main
// interface (the window, the GL view and the delegate).

#include "ThorskAppDelegate.h"
#include "UIApplication.h"

int main(int argc, char** argv)
{
    host::setMainInterface(LoadMainWindow);
    return host::UIApplicationMain(argc, argv, nullptr, nullptr);
}
