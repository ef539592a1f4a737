/*
 * Turns the command line into a HostOptions and then settles the folders it names. Parsing only
 * records values and reports the first bad argument through the error string; it touches no files.
 * The folder step comes after it, because it treats an empty bundle or documents as not given, and
 * it is the part that reads the environment and creates folders.
 */
#include "HostOptions.h"

#include "HostLog.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace host {

namespace {

// Accepts a whole decimal number from 0 up and leaves the value untouched on failure. "12x" is
// refused because strtol stops at the x instead of the terminator, and so is a number too large
// for a long.
bool parseCount(const char* text, long& value)
{
    if (!text || !*text)
        return false;
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so an older error would otherwise make a
    // good number fail.
    errno = 0;
    long v = std::strtol(text, &end, 10);
    if (errno != 0 || *end != '\0' || v < 0)
        return false;
    value = v;
    return true;
}

} // namespace

const char* hostUsage()
{
    return "usage: thorsk [--bundle DIR] [--documents DIR] [--headless] [--frames N]\n"
           "              [--screenshot-every N DIR] [--input-script FILE] [--audio-wav SECONDS FILE]\n"
           "              [--debug-overlay] [-v] [--help]\n"
           "  --bundle DIR            the game's data (default: the sample bundle of the build)\n"
           "  --documents DIR         where saves go (default: $XDG_DATA_HOME/thorsk)\n"
           "  --headless              no window: offscreen drawing on a virtual clock\n"
           "  --frames N              stop after N game frames\n"
           "  --screenshot-every N DIR  write the picture as PNG every N pictures (game frames and movie pictures)\n"
           "  --input-script FILE     timed touches, moves, releases, tilts and keys (headless)\n"
           "  --audio-wav SECONDS FILE  write the first SECONDS of the mixed sound to a WAV file\n"
           "  --debug-overlay         start with the debug overlay shown\n"
           "  -v                      log everything, not only warnings and errors\n";
}

bool parseHostOptions(int argc, char** argv, HostOptions& options, std::string& error)
{
    // A repeated option overwrites its earlier value, and options read before a bad argument stay
    // set even though the result is false.
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the next argument and moves i past it, so the loop does not read a value as an
        // option. Whatever follows is taken, even if it starts with a dash. The message uses arg,
        // a copy of the option's name, which still holds after i has moved.
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                error = arg + " needs " + what;
                return nullptr;
            }
            return argv[++i];
        };
        if (arg == "--bundle") {
            const char* v = value("a folder");
            if (!v)
                return false;
            options.bundle = v;
        } else if (arg == "--documents") {
            const char* v = value("a folder");
            if (!v)
                return false;
            options.documents = v;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--frames") {
            const char* v = value("a count");
            if (!v)
                return false;
            if (!parseCount(v, options.frames)) {
                error = "--frames needs a count, not \"" + std::string(v) + "\"";
                return false;
            }
        } else if (arg == "--screenshot-every") {
            const char* n = value("a count and a folder");
            if (!n)
                return false;
            // Zero is refused here because in the options it means that no pictures are written;
            // --frames accepts it, where it means no limit.
            if (!parseCount(n, options.screenshotEvery) || options.screenshotEvery == 0) {
                error = "--screenshot-every needs a count above 0, not \"" + std::string(n) + "\"";
                return false;
            }
            // The second call continues after the count: for "--screenshot-every 10 shots", i now
            // stands on "10" and moves to "shots".
            const char* dir = value("a folder");
            if (!dir)
                return false;
            options.screenshotDir = dir;
        } else if (arg == "--input-script") {
            const char* v = value("a file");
            if (!v)
                return false;
            options.inputScript = v;
        } else if (arg == "--audio-wav") {
            const char* n = value("a count of seconds and a file");
            if (!n)
                return false;
            if (!parseCount(n, options.audioWavSeconds) || options.audioWavSeconds == 0) {
                error = "--audio-wav needs a count of seconds above 0, not \"" + std::string(n) + "\"";
                return false;
            }
            const char* file = value("a file");
            if (!file)
                return false;
            options.audioWav = file;
        } else if (arg == "--debug-overlay") {
            options.debugOverlay = true;
        } else if (arg == "-h" || arg == "--help") {
            // Parsing goes on after this, so a bad argument further along still makes the whole
            // command line fail.
            options.help = true;
        } else if (arg == "-v" || arg == "--verbose") {
            options.verbose = true;
        } else {
            error = "unknown argument \"" + arg + "\"";
            return false;
        }
    }
    return true;
}

bool applyDefaultFolders(HostOptions& options)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    if (options.bundle.empty()) {
        // The link names the running executable. Dropping the file name and then its folder turns
        // /x/build/bin/thorsk into /x/build/bundle. If the link cannot be read, a plain "bundle"
        // is used, relative to the current folder until it is made absolute below.
        fs::path exe = fs::read_symlink("/proc/self/exe", ec);
        options.bundle = ec ? std::string("bundle") : (exe.parent_path().parent_path() / "bundle").string();
    }
    // A missing bundle is only a warning, unlike a missing saves folder, which ends the function
    // with false.
    if (!fs::is_directory(options.bundle, ec))
        logf(LOG_WARNING, "bundle folder %s does not exist", options.bundle.c_str());
    if (options.documents.empty()) {
        const char* data = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        fs::path base;
        // A relative XDG_DATA_HOME is ignored, as the base directory convention asks, and HOME is
        // tried next. With neither usable, the saves go under the temporary folder.
        if (data && *data == '/')
            base = data;
        else if (home && *home)
            base = fs::path(home) / ".local" / "share";
        else
            base = fs::temp_directory_path(ec);
        options.documents = (base / "thorsk").string();
    }
    // The game changes its working directory; keep the folders absolute.
    // The saves folder is named as it is made and checked, so that the folder
    // the saves go to is the one made here.
    options.documents = fs::absolute(options.documents, ec).lexically_normal().string();
    fs::create_directories(options.documents, ec);
    // This check decides rather than the result of create_directories, which also returns false
    // when the folder was already there.
    if (!fs::is_directory(options.documents)) {
        logf(LOG_ERROR, "cannot make the saves folder %s", options.documents.c_str());
        return false;
    }
    options.bundle = fs::absolute(options.bundle, ec).lexically_normal().string();
    if (!options.audioWav.empty())
        options.audioWav = fs::absolute(options.audioWav, ec).string();
    if (!options.screenshotDir.empty()) {
        fs::create_directories(options.screenshotDir, ec);
        options.screenshotDir = fs::absolute(options.screenshotDir, ec).string();
    }
    return true;
}

} // namespace host
