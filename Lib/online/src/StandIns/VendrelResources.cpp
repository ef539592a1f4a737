// Stand-in: the host's resource manager and image cache, until the host
// object exists.

#include "VendrelResources.h"

#include <cstring>

namespace vendrel {

namespace {

constexpr int kCacheSlots = 20;
constexpr int kNameBytes = 20;

CVendrelResourceManager* g_manager = nullptr;
// The two arrays run in parallel: entry i of one belongs to entry i of the other, and just the
// first g_imageCount entries count. The cache keeps plain pointers and never deletes an image.
char g_imageNames[kCacheSlots][kNameBytes];
CVendrelImage* g_images[kCacheSlots];
int g_imageCount = 0;

} // namespace

CVendrelResourceManager* GetHostResourceManager()
{
    return g_manager;
}

void SetHostResourceManager(CVendrelResourceManager* manager)
{
    g_manager = manager;
}

CVendrelImage* GetImageByName(const char* name)
{
    if (!name)
        return nullptr;
    // The search runs in the order of adding, and adding does not look for duplicates, so of two
    // equal names the earlier one is found.
    for (int i = 0; i < g_imageCount; ++i)
        if (std::strcmp(g_imageNames[i], name) == 0)
            return g_images[i];
    return nullptr;
}

bool AddImageToCache(const char* name, CVendrelImage* image)
{
    // A name of 19 characters and its terminator fill the 20 bytes exactly, which is what makes
    // the strcpy below fit.
    if (!name || !image || g_imageCount >= kCacheSlots || std::strlen(name) >= size_t(kNameBytes))
        return false;
    std::strcpy(g_imageNames[g_imageCount], name);
    g_images[g_imageCount] = image;
    ++g_imageCount;
    return true;
}

void RemoveImageFromCache(CVendrelImage* image)
{
    for (int i = 0; i < g_imageCount; ++i) {
        if (g_images[i] != image)
            continue;
        // Later entries move down one place, so the used part stays without gaps and in order.
        for (int j = i + 1; j < g_imageCount; ++j) {
            std::memcpy(g_imageNames[j - 1], g_imageNames[j], kNameBytes);
            g_images[j - 1] = g_images[j];
        }
        --g_imageCount;
        return;
    }
}

} // namespace vendrel

namespace vendrel {

namespace {
int g_language = 0;
StringManager* g_strings = nullptr;
} // namespace

int GetHostLanguage()
{
    return g_language;
}

void SetHostLanguage(int language)
{
    g_language = language;
}

StringManager* GetHostStringManager()
{
    return g_strings;
}

void SetHostStringManager(StringManager* strings)
{
    g_strings = strings;
}

} // namespace vendrel
