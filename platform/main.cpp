// The process entry: installs the window's clipboard for the engine and
// hands control to the application with the main interface (the window,
// the GL view and the delegate).

#include "COSOperator.h"
#include "HostClipboard.h"
#include "ThorskAppDelegate.h"
#include "UIApplication.h"

int main(int argc, char** argv)
{
    // Copy and paste go through the window's clipboard while a window
    // exists; headless the engine keeps its own.
    static const zoz::COSOperator::SHostClipboard clipboard = {host::copyToWindowClipboard,
                                                                host::textFromWindowClipboard};
    zoz::COSOperator::setHostClipboard(&clipboard);
    host::setMainInterface(LoadMainWindow);
    return host::UIApplicationMain(argc, argv, nullptr, nullptr);
}
