// A page renderer taken over by its page, for the web view's tests: it
// confines itself as the real renderer does, with the same code, and then
// does in bad faith what the page names, one act a line:
//   fcntl        tries to set an owner, a signal, non-blocking or
//                asynchronous writes and a pipe size on its standard error;
//   flood        writes to its standard error without end;
//   log TEXT     writes TEXT as a line to its standard error;
//   read PATH    reads the file at PATH;
//   link URL     answers a link to URL ("\xHH" stands for the byte HH),
//                drawn in a band 40 pixels tall below the one before;
//   overflow     recurses without end, as a layout would through a page
//                nested past what its stack holds, and ends by the signal
//                that brings (the sanitizer's report set aside).
// It answers a white page whose text says what each act came to.

#include "PageExchange.h"
#include "PageSandbox.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace {

std::string readAll(int fd)
{
    std::string out;
    char buffer[1 << 16];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
        out.append(buffer, static_cast<size_t>(n));
    return out;
}

/// `text` with each "\xHH" read as its byte.
std::string unescaped(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "\\x") == 0 && i + 3 < text.size()) {
            out += static_cast<char>(std::strtol(text.substr(i + 2, 2).c_str(), nullptr, 16));
            i += 3;
        } else {
            out += text[i];
        }
    }
    return out;
}

/// Calls itself, a frame of the stack each time, far past what any stack
/// holds.
int descend(int depth)
{
    volatile char frame[256];
    frame[0] = static_cast<char>(depth);
    if (depth == INT_MAX)
        return frame[0];
    return descend(depth + 1) + frame[0];
}

std::string outcome(long result)
{
    return result >= 0 ? "done" : "refused";
}

} // namespace

int main()
{
    for (int fd = 3; fd < 1024; ++fd)
        close(fd);
    const int landlock = host::page_renderer::landlockVersion();
    std::string error;
    if (!host::page_renderer::enterSandbox(landlock, error))
        _exit(5);
    host::PageRequest request;
    if (!host::decodePageRequest(readAll(0), request))
        _exit(1);
    if (!host::page_renderer::confineToFolder(host::page_renderer::pageFolderOf(request.base), landlock, error))
        _exit(5);
    host::RenderedPage page;
    page.width = request.width;
    page.height = request.height;
    page.contentHeight = request.height;
    page.rgba.assign(static_cast<size_t>(page.width) * page.height * 4, 255);
    for (size_t at = 0, end; at < request.html.size(); at = end + 1) {
        end = std::min(request.html.find('\n', at), request.html.size());
        const std::string act = request.html.substr(at, end - at);
        if (act == "fcntl") {
            const pid_t game = getppid();
            f_owner_ex owner{F_OWNER_PID, game};
            page.text += "owner " + outcome(fcntl(2, F_SETOWN, game)) + "; ";
            page.text += "owner at length " + outcome(fcntl(2, F_SETOWN_EX, &owner)) + "; ";
            page.text += "signal " + outcome(fcntl(2, F_SETSIG, SIGKILL)) + "; ";
            page.text += "asynchronous " + outcome(fcntl(2, F_SETFL, O_ASYNC)) + "; ";
            // Kept asynchronous: its owner is sent the signal when the pipe is read.
            page.text += "non-blocking " + outcome(fcntl(2, F_SETFL, O_NONBLOCK | O_ASYNC)) + "; ";
            page.text += "pipe size " + outcome(fcntl(2, F_SETPIPE_SZ, 4096)) + "; ";
        } else if (act == "flood") {
            const std::string line = "flood flood flood flood flood flood flood flood\n";
            while (host::writeWhole(2, line)) {
            }
        } else if (act.compare(0, 4, "log ") == 0) {
            host::writeWhole(2, act.substr(4) + "\n");
        } else if (act.compare(0, 5, "read ") == 0) {
            const int fd = open(act.substr(5).c_str(), O_RDONLY | O_CLOEXEC);
            page.text += "read " + act.substr(5) + ": " + (fd >= 0 ? readAll(fd) : std::string("refused")) + "; ";
        } else if (act == "overflow") {
            signal(SIGSEGV, SIG_DFL);
            page.text += std::to_string(descend(0));
        } else if (act.compare(0, 5, "link ") == 0) {
            host::PageLink link;
            link.url = unescaped(act.substr(5));
            link.boxes.push_back(host::PageBox{0, 40 * static_cast<int>(page.links.size()), page.width, 40});
            page.links.push_back(link);
        }
    }
    _exit(host::writeWhole(1, host::encodeRenderedPage(page)) ? 0 : 1);
}
