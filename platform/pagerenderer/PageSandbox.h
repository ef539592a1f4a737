#pragma once

// The page renderer's confinement, which it puts itself in before it reads
// a page: no capabilities, no new privileges, and a filter of system calls
// that lets it read files, manage its memory, write its answer and
// standard error and end itself, and nothing else. Sockets, starting
// programs, tracing and reading or writing other processes end it; any
// other call (new processes or threads, signals to others, writes to other
// files, executable memory, a path's file facts, changing a descriptor)
// fails. Once it knows the page's folder it confines its files too, with
// Landlock: it can read beneath that folder, open nothing else and signal
// or reach no process outside its own confinement. A kernel without
// Landlock cannot confine a path: there the filter lets it open no file.

#include <cstdint>
#include <string>

#include <seccomp.h>
#include <sys/types.h>

namespace host {
namespace page_renderer {

/// The version of Landlock this kernel offers, 0 where it has none (not
/// built in, turned off, or unknown to the system call library).
int landlockVersion();

/// Confines this process for good: drops every capability, sets no new
/// privileges and installs the filter. `landlock` is the version
/// `confineToFolder` will confine its files with; with 0 the filter lets
/// no file be opened at all. False, with the reason, when it could not
/// (the caller must then not read the page).
bool enterSandbox(int landlock, std::string& error);

/// Adds the filter's rules for architecture `arch` (a libseccomp token) to
/// `ctx`, which holds that architecture; calls the architecture lacks are
/// left out. `self` is the process its signals may reach; `openFiles`
/// whether files may be opened (for reading). 0, or the first failure as
/// a negative errno.
int addSandboxRules(scmp_filter_ctx ctx, uint32_t arch, pid_t self, bool openFiles);

/// The folder whose files a page at `base` may read: that of an absolute
/// "file://" page, empty for any other page.
std::string pageFolderOf(const std::string& base);

/// Confines this process's file access for good, with Landlock of version
/// `landlock` (landlockVersion()), to reading beneath `folder` (nothing at
/// all when it is empty), and its signals and abstract sockets to itself
/// where that version can; files already open stay readable. With version
/// 0 it does nothing: the filter already opens no file. False, with the
/// reason, when it could not, or for a folder naming a NUL byte.
bool confineToFolder(const std::string& folder, int landlock, std::string& error);

} // namespace page_renderer
} // namespace host
