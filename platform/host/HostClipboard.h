#pragma once

// The window's clipboard, through SDL. The engine's OS operator is given
// these two functions by the shell; while no window exists (headless runs)
// they decline and the operator keeps its own in-memory clipboard.

namespace host {

/// Puts the text on the window's clipboard; false when SDL's video is not
/// running or refuses it.
bool copyToWindowClipboard(const char* text);

/// The window clipboard's text in memory from malloc, for the caller to
/// free; null when SDL's video is not running or the clipboard holds no text.
char* textFromWindowClipboard();

} // namespace host
