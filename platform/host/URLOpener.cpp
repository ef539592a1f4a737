#include "URLOpener.h"

#include "CleanSpawn.h"
#include "GLBackend.h"
#include "HostLog.h"
#include "NSURLConnection.h"
#include "UIApplication.h"

#include <cerrno>
#include <system_error>
#include <thread>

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
    if (spawn.spawn(&pid, "xdg-open", argv, environ, true) != 0) {
        logf(LOG_WARNING, "cannot start xdg-open for %s", url.c_str());
        return;
    }
    // The opener is never waited on here: where it knows no desktop it may
    // run the browser itself and end only when the browser is closed. A
    // thread of its own reaps it whenever it ends, so that no zombie stays.
    try {
        std::thread([pid] {
            int status = 0;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
        logf(LOG_WARNING, "xdg-open for %s is not reaped: no thread for it", url.c_str());
    }
}

} // namespace

bool openURL(const std::string& url)
{
    // Control characters never reach the browser's command line.
    bool clean = isWebAddress(url);
    for (unsigned char c : url)
        clean = clean && c > 0x20 && c != 0x7F;
    if (!clean) {
        logf(LOG_WARNING, "not opening \"%s\": only http and https addresses are opened", url.c_str());
        return false;
    }
    if (opener())
        opener()(url);
    else
        launchBrowser(url);
    return true;
}

void setURLOpener(std::function<void(const std::string&)> f)
{
    opener() = std::move(f);
}

} // namespace host
