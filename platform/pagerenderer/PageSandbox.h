#pragma once

// The page renderer's confinement, which it puts itself in before it reads
// a page: no new privileges, and a filter of system calls that lets it read
// files, manage its memory, tell the time, write its answer and standard
// error and end itself, and nothing else. Sockets, starting programs,
// tracing and reading or writing other processes end it; any other call
// (new processes or threads, signals to others, writes to other files,
// executable memory) fails.

#include <string>

namespace host {
namespace page_renderer {

/// Confines this process for good; false, with the reason, when it could
/// not (the caller must then not read the page).
bool enterSandbox(std::string& error);

} // namespace page_renderer
} // namespace host
