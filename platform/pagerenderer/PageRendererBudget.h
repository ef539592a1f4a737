#pragma once

// The page renderer's budget, which the renderer sets on itself before it
// reads a page and the web view holds it to. An ordinary catalogue page
// lays out and draws in a few milliseconds; each figure is many times that.

#include <cstddef>

namespace host {
namespace page_renderer {

/// The renderer's file name, beside the executable that starts it.
const char* const kFileName = "thorsk-page-renderer";
/// Processor time, in seconds; past it the system ends the renderer.
const unsigned kCpuSeconds = 1;
/// Wall-clock time from the start until the web view ends the renderer.
const int kDeadlineMillis = 2000;
/// Address space: the program, its libraries and a page's layout.
const size_t kAddressSpaceBytes = size_t{512} << 20;
/// Largest answer the renderer may write (a picture of the largest size and
/// its texts), and the largest the view reads.
const size_t kMaxAnswerBytes = size_t{48} << 20;
/// Open descriptors: the request, the answer, standard error and one file
/// of the page at a time.
const unsigned kMaxDescriptors = 8;

} // namespace page_renderer
} // namespace host
