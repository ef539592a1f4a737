/*
 * Keeps three process-wide path strings behind setters and getters, storing null as an empty
 * string, and normalises folder endings.
 */
#include "PlatformPaths.h"

#include <climits>
#include <unistd.h>

namespace {

// A function-local static is built on first use, so a call during another file's static
// initialisation still finds a live string.
std::string& bundlePath()
{
    static std::string path;
    return path;
}

std::string& documentsPath()
{
    static std::string path;
    return path;
}

std::string& executablePath()
{
    static std::string path;
    return path;
}

} // namespace

void SetPlatformBundlePath(const char* folder) { bundlePath() = folder ? folder : ""; }
void SetPlatformDocumentsPath(const char* folder) { documentsPath() = folder ? folder : ""; }
void SetPlatformExecutablePath(const char* path) { executablePath() = path ? path : ""; }

const std::string& GetPlatformBundlePath() { return bundlePath(); }
const std::string& GetPlatformDocumentsPath() { return documentsPath(); }

const std::string& GetPlatformExecutablePath()
{
    std::string& path = executablePath();
    if (path.empty()) {
        char buffer[PATH_MAX];
        // readlink adds no terminator, so the returned length bounds the copy; on failure the path
        // stays empty and the next call tries again.
        const ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
        if (length > 0)
            path.assign(buffer, static_cast<size_t>(length));
    }
    return path;
}

std::string PlatformFolderWithSlash(const std::string& folder)
{
    if (folder.empty())
        return folder;
    std::string result = folder;
    // The size test keeps the root: "data//" becomes "data/", while "//" stops at "/".
    while (result.size() > 1 && result.back() == '/')
        result.pop_back();
    if (result != "/")
        result += '/';
    return result;
}
