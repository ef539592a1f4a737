#pragma once

// Reading a page's files: a plain file beneath a folder, opened once,
// without following a link on the way and without blocking, and checked as
// it was opened.

#include <string>

namespace host {

/// Reads the file at `path` when it lies beneath `folder` (both absolute;
/// `path` without "." or ".." parts) and is a plain file of at most
/// kMaxPageFileBytes. Every part of the path is opened from the one before
/// it without following a link. False, with the reason, otherwise.
bool readFileBeneath(const std::string& folder, const std::string& path, std::string& data, std::string& error);

/// The folder of an absolute path ("/a/b/c.htm" gives "/a/b").
std::string folderOf(const std::string& path);

} // namespace host
