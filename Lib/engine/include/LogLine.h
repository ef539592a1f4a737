#pragma once

// The one way a log line leaves the program: the engine's printer, the
// host's log and the game's own messages all write their lines here.

#include "zozTypes.h"

#include <cstddef>
#include <cstdio>

namespace zoz {
namespace os {

class LogLine {
public:
    /// Writes the text and a line break to the stream as one line. Control
    /// characters (below 0x20, DEL, and U+0080 to U+009F in UTF-8) and bytes
    /// that are not UTF-8 are written as escapes ("\n", "\x1b", "\u009b",
    /// "\xff"), so that no text a line quotes (a page's link, a server's
    /// answer, a file name) can start another line or reach a terminal as a
    /// sequence; other text, UTF-8 letters included, is written as it is.
    static void write(std::FILE* stream, const c8* text);
    /// Length of the well-formed UTF-8 sequence of two or more bytes at `s`
    /// (no overlong form, no surrogate, nothing past U+10FFFF) within the
    /// `left` bytes there, or 0.
    static size_t utf8Length(const unsigned char* s, size_t left);
};

} // namespace os
} // namespace zoz
