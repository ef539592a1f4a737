#pragma once

// The page renderer's confinement, which it puts itself in before it reads
// a page: no new privileges, and a filter of system calls that lets it read
// files, manage its memory, tell the time, write its answer and standard
// error and end itself, and nothing else. Sockets, starting programs,
// tracing and reading or writing other processes end it; any other call
// (new processes or threads, signals to others, writes to other files,
// executable memory) fails. Once it knows the page's folder it confines
// its files too: it can read beneath that folder and open nothing else.

#include <cstdint>
#include <string>

#include <seccomp.h>
#include <sys/types.h>

namespace host {
namespace page_renderer {

/// Confines this process for good; false, with the reason, when it could
/// not (the caller must then not read the page).
bool enterSandbox(std::string& error);

/// Adds the filter's rules for architecture `arch` (a libseccomp token) to
/// `ctx`, which holds that architecture; calls the architecture lacks are
/// left out. `self` is the process its signals may reach. 0, or the first
/// failure as a negative errno.
int addSandboxRules(scmp_filter_ctx ctx, uint32_t arch, pid_t self);

/// Confines this process's file access for good to reading beneath
/// `folder` (nothing at all when it is empty); files already open stay
/// readable. True with `unsupported` set when the kernel cannot confine
/// files, which leaves the filter alone in place; false, with the reason,
/// when it could not.
bool confineToFolder(const std::string& folder, std::string& error, bool& unsupported);

} // namespace page_renderer
} // namespace host
