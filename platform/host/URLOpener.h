#pragma once

// Hands an address to the desktop's browser, as the handheld hands one to
// its URL opener. Only http and https addresses are opened, with
// "xdg-open" started directly with the address as its one argument (never
// through a shell), and the game goes on at once, however long the opener
// runs. A headless run opens nothing: it logs the address.

#include <functional>
#include <string>

namespace host {

/// Opens the address as printable ASCII: UTF-8 text past ASCII is
/// percent-encoded ("café" becomes "caf%C3%A9"). False (logged) when it is
/// not an http or https address, or holds a space, a control character
/// (C0, DEL or C1) or bytes that are not UTF-8.
bool openURL(const std::string& url);

/// Replaces what opening does (tests record the address); null restores it.
void setURLOpener(std::function<void(const std::string&)> opener);

/// Starts a thread running the task, detached; false when none can be made.
using ThreadStarter = std::function<bool(std::function<void()>)>;
/// Replaces how the thread that waits for an opener is started (tests
/// refuse it); null restores it.
void setOpenerWaiterStarter(ThreadStarter start);

} // namespace host
