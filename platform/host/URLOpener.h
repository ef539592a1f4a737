#pragma once

// Hands an address to the desktop's browser, as the handheld hands one to
// its URL opener. Only http and https addresses are opened, with
// "xdg-open" started directly with the address as its one argument (never
// through a shell), and the game goes on at once, however long the opener
// runs. A headless run opens nothing: it logs the address.

#include <functional>
#include <string>

namespace host {

/// Opens the address; false (logged) when it is not an http or https address.
bool openURL(const std::string& url);

/// Replaces what opening does (tests record the address); null restores it.
void setURLOpener(std::function<void(const std::string&)> opener);

} // namespace host
