// The page renderer: a process of its own that lays out and draws one page
// for the web view. It reads the request from standard input, sets its
// budget and confines itself (PageSandbox.h) before it reads a byte of it,
// confines its files to the page's folder before it reads any of them, and
// writes the answer to standard output and what went wrong, a line at a
// time, to standard error, which the view writes into the game's log. Exit status: 0 with the answer
// written, 3 with the reason a page was refused written, 4 when the page
// outgrew the memory budget, 5 when it could not confine itself, 1 for a
// request it could not read.

#include "PageRenderer.h"
#include "PageRendererBudget.h"
#include "PageSandbox.h"

#include <cerrno>
#include <new>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define THORSK_PAGE_RENDERER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define THORSK_PAGE_RENDERER_ASAN 1
#endif
#endif

namespace {

bool limit(int resource, rlim_t soft, rlim_t hard)
{
    const rlimit value{soft, hard};
    return setrlimit(resource, &value) == 0;
}

bool setBudget()
{
    using namespace host::page_renderer;
    bool ok = limit(RLIMIT_CORE, 0, 0) && limit(RLIMIT_CPU, kCpuSeconds, kCpuSeconds + 1) &&
              limit(RLIMIT_FSIZE, kMaxAnswerBytes, kMaxAnswerBytes) && limit(RLIMIT_NOFILE, kMaxDescriptors, kMaxDescriptors) &&
              limit(RLIMIT_NPROC, 0, 0);
#ifndef THORSK_PAGE_RENDERER_ASAN
    // AddressSanitizer's shadow memory alone is terabytes of address space:
    // a sanitized renderer keeps its CPU and wall-clock budget only.
    ok = ok && limit(RLIMIT_AS, kAddressSpaceBytes, kAddressSpaceBytes);
#endif
    return ok;
}

bool readAll(int fd, std::string& out, size_t limitBytes)
{
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        if (out.size() + static_cast<size_t>(n) > limitBytes)
            return false;
        out.append(buffer, static_cast<size_t>(n));
    }
}

int run()
{
    // Only the request, the answer and standard error are open: anything
    // else handed down is closed before the page is read.
    for (int fd = 3; fd < 1024; ++fd)
        close(fd);
    // The font is the system's, read before the budget's descriptor limit.
    host::loadPageFont();
    if (!setBudget())
        return 1;
    // Whether files can be confined to the page's folder is known before
    // the filter goes in: without Landlock the filter opens no file.
    const int landlock = host::page_renderer::landlockVersion();
    std::string confined;
    if (!host::page_renderer::enterSandbox(landlock, confined)) {
        host::writeWhole(2, confined + "\n");
        return 5;
    }
    std::string bytes;
    host::PageRequest request;
    if (!readAll(0, bytes, 2 * host::kMaxPageFileBytes + 4096) || !host::decodePageRequest(bytes, request))
        return 1;
    bytes.clear();
    bytes.shrink_to_fit();
    // The layout reads files only beneath an absolute page's folder; any
    // other page keeps no folder readable.
    if (!host::page_renderer::confineToFolder(host::page_renderer::pageFolderOf(request.base), landlock, confined)) {
        host::writeWhole(2, confined + "\n");
        return 5;
    }
    if (landlock == 0)
        host::writeWhole(2, "this kernel cannot confine files to a folder: the page's style sheets and pictures are "
                            "not read\n");
    host::RenderedPage page;
    std::string error;
    if (!host::layOutPage(request, page, error))
        return host::writeWhole(1, error) ? 3 : 1;
    return host::writeWhole(1, host::encodeRenderedPage(page)) ? 0 : 1;
}

} // namespace

int main()
{
    int status = 1;
    try {
        status = run();
    } catch (const std::bad_alloc&) {
        status = 4;
    } catch (...) {
        // The core ends every page the layout fails on as a refusal: this is
        // a fault of the renderer's own, ended as plainly as a crash.
        status = 1;
    }
    // No destructors and no exit handlers: the answer is written, and the
    // page's tree goes with the process.
    _exit(status);
}
