#pragma once

// Stand-ins for the platform pieces that later work builds: the promotion
// web view controller and its information request.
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
