#include "URLOpener.h"

#include "CleanSpawn.h"
#include "GLBackend.h"
#include "HostLog.h"
#include "LogLine.h"
#include "NSURLConnection.h"
#include "RunLoop.h"
#include "UIApplication.h"

#include <cerrno>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace host {

namespace {

std::function<void(const std::string&)>& opener()
{
    static std::function<void(const std::string&)> f;
    return f;
}

ThreadStarter& waiterStarter()
{
    static ThreadStarter f;
    return f;
}

bool startThread(std::function<void()> task)
{
    try {
        std::thread(std::move(task)).detach();
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

/// The address as the opener is handed it, printable ASCII only, as a URL
/// made from the text: each byte of a UTF-8 character past ASCII is
/// percent-encoded. False when the text holds what no address holds: a
/// space, a control character (C0, DEL, or C1, U+0080 to U+009F), or bytes
/// that are not UTF-8 and so make no text at all.
bool asciiAddress(const std::string& url, std::string& address)
{
    static const char kHex[] = "0123456789ABCDEF";
    const unsigned char* s = reinterpret_cast<const unsigned char*>(url.data());
    address.clear();
    for (size_t i = 0; i < url.size();) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            if (c <= 0x20 || c == 0x7F)
                return false;
            address += static_cast<char>(c);
            ++i;
            continue;
        }
        const size_t length = zoz::os::LogLine::utf8Length(s + i, url.size() - i);
        if (length == 0 || (c == 0xC2 && s[i + 1] <= 0x9F))
            return false;
        for (size_t k = i; k < i + length; ++k) {
            address += '%';
            address += kHex[s[k] >> 4];
            address += kHex[s[k] & 0xF];
        }
        i += length;
    }
    return true;
}

/// Logs how an opener that failed ended; one that succeeded says nothing.
/// Called from the opener's waiter thread too: the log writes each line in
/// one piece.
void reportEnd(const std::string& url, int status)
{
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
        logf(LOG_WARNING, "xdg-open for %s failed with exit status %d", url.c_str(), WEXITSTATUS(status));
    else if (WIFSIGNALED(status))
        logf(LOG_WARNING, "xdg-open for %s was ended by signal %d", url.c_str(), WTERMSIG(status));
}

/// Openers that no thread waits for, looked at between frames (main thread
/// only) and reaped as they end; the look never waits.
struct Unwaited {
    struct Opener {
        pid_t pid;
        std::string url;
    };
    std::vector<Opener> openers;
    NSTimerRef poll;
};

Unwaited& unwaited()
{
    static Unwaited u;
    return u;
}

void reapUnwaited()
{
    std::vector<Unwaited::Opener>& openers = unwaited().openers;
    for (size_t i = 0; i < openers.size();) {
        int status = 0;
        const pid_t done = waitpid(openers[i].pid, &status, WNOHANG);
        if (done == 0 || (done < 0 && errno == EINTR)) {
            ++i;
            continue;
        }
        if (done == openers[i].pid)
            reportEnd(openers[i].url, status);
        openers.erase(openers.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (openers.empty() && unwaited().poll) {
        unwaited().poll->invalidate();
        unwaited().poll.reset();
    }
}

void reapBetweenFrames(pid_t pid, const std::string& url)
{
    unwaited().openers.push_back({pid, url});
    if (!unwaited().poll || !unwaited().poll->isValid())
        unwaited().poll = NSTimer::scheduledTimerWithTimeInterval(0.5, reapUnwaited, true);
}

void launchBrowser(const std::string& url)
{
    UIApplication* app = UIApplication::sharedApplication();
    if (!app || !app->backend() || app->backend()->isHeadless()) {
        logf(LOG_INFO, "headless: not opening %s", url.c_str());
        return;
    }
    std::string program = "xdg-open";
    char* argv[] = {&program[0], const_cast<char*>(url.c_str()), nullptr};
    // The opener, and the browser it may start, keep the desktop's
    // environment but nothing else of the game: not its sockets, files,
    // terminal or terminal input, nor the signals it blocks or ignores.
    CleanSpawn spawn(CleanSpawn::OWN_SESSION);
    posix_spawn_file_actions_addopen(spawn.files(), 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    if (const int error = spawn.spawn(&pid, "xdg-open", argv, environ, true)) {
        logf(LOG_WARNING, "cannot start xdg-open for %s: %s", url.c_str(), std::strerror(error));
        return;
    }
    // The opener is never waited on here: where it knows no desktop it may
    // run the browser itself and end only when the browser is closed. A
    // thread of its own reaps it whenever it ends, so that no zombie stays;
    // where no thread can be made, the run loop looks for its end instead.
    const ThreadStarter& start = waiterStarter() ? waiterStarter() : ThreadStarter(startThread);
    const bool waited = start([pid, url] {
        int status = 0;
        pid_t done;
        while ((done = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
        }
        if (done == pid)
            reportEnd(url, status);
    });
    if (!waited)
        reapBetweenFrames(pid, url);
}

} // namespace

bool openURL(const std::string& url)
{
    // Control characters and what is not text never reach the browser's
    // command line.
    std::string address;
    if (!isWebAddress(url)) {
        logf(LOG_WARNING, "not opening \"%s\": only http and https addresses are opened", url.c_str());
        return false;
    }
    if (!asciiAddress(url, address)) {
        logf(LOG_WARNING, "not opening \"%s\": it holds a space, a control character or bytes that are not UTF-8",
             url.c_str());
        return false;
    }
    if (opener())
        opener()(address);
    else
        launchBrowser(address);
    return true;
}

void setURLOpener(std::function<void(const std::string&)> f)
{
    opener() = std::move(f);
}

void setOpenerWaiterStarter(ThreadStarter start)
{
    waiterStarter() = std::move(start);
}

} // namespace host
