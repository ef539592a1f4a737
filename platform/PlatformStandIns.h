#pragma once

// Stand-ins for the platform pieces that later work builds: the promotion
// web view controller and its information request, and the sharing and
// more-games link requests. The
// online interface's host object is the game's (CVendrel.h).
// Each keeps the real names so the GL view and the delegate call them as
// they will call the real ones.

#include "HostTypes.h"

#include <cstdint>
#include <map>
#include <string>

namespace host {
class UIView;
} // namespace host

// Stand-in: the promotion web view controller. The real one shows the
// promotion pages in a web view over the window and removes its view when the
// player leaves them. No web view exists here: its view leaves the window as
// soon as the page is started, so the promotion state ends on the next frame.
class kpbhtmlViewController {
public:
    kpbhtmlViewController();
    ~kpbhtmlViewController();
    host::UIView* view() { return m_view; }
    void startKpbHtmlWithLanguage(int language);

private:
    host::UIView* m_view;
};

// Stand-in: the game-information request of the promotion view. The real one
// sends the game's facts to the promotion server on a background thread.
class sendInfoInterface {
public:
    static void KPBSendGameInfo(int language, const char* version);
};

// Stand-in: the sharing and more-games link requests. The real ones fetch the
// link over the network with a spinner over the GL view and open it in the
// browser. Without them a request fails at once, as with no network: the
// flag is cleared and nothing is opened.
class TwitterUtilityDelegate {};
class MoreThorskDelegate {};
extern TwitterUtilityDelegate* g_pTwDelegate;
extern MoreThorskDelegate* g_pMSDelegate;
void TwitterInitialize();
void TouchTwitter();
void MoreThorskInitialize();
void TouchMoreThorsk();
