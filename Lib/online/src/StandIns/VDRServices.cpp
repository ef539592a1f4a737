// Stand-in: the clock, the resource path and the orientation flag of the
// online social interface.

#include "VDRServices.h"

#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>

namespace {

// While this is null, VDRGetMSTime reads the steady clock.
uint32_t (*g_timeSource)() = nullptr;
std::mutex g_pathLock;
std::string g_resourcePath = "./";

} // namespace

bool vdr_isLandscapeRight = false;

uint32_t VDRGetMSTime()
{
    if (g_timeSource)
        return g_timeSource();
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    // The cast keeps the low 32 bits, so a count of 4294967297 ms comes back as 1.
    return uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

int VDRGetConfigFilePath(char* buffer, const char* name)
{
    if (!buffer)
        return -1;
    // The lock is held while the text is formatted, so VDRSetResourcePath cannot change the string
    // under the read.
    std::lock_guard<std::mutex> lock(g_pathLock);
    const int written = std::snprintf(buffer, 1024, "%s%s", g_resourcePath.c_str(), name ? name : "");
    // snprintf returns the length it needed without the terminator: 1023 characters fit, 1024 do
    // not.
    if (written < 0 || written >= 1024) {
        buffer[0] = '\0';
        return -1;
    }
    return written;
}

namespace vendrel {

void VDRSetMSTimeSource(uint32_t (*source)())
{
    g_timeSource = source;
}

void VDRSetResourcePath(const char* path)
{
    std::lock_guard<std::mutex> lock(g_pathLock);
    g_resourcePath = path ? path : "";
    // An empty path stays empty, while "res" becomes "res/".
    if (!g_resourcePath.empty() && g_resourcePath.back() != '/')
        g_resourcePath += '/';
}

} // namespace vendrel
