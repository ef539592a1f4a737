/*
 * Keeps the device-facing state of the online layer in file-level variables: folders, clock
 * source, link opener, photo library, orientation and indicator. Setters in the vendrel namespace
 * replace the defaults, and the global functions read whatever is set at the time of the call.
 * Folder paths exist twice, as strings and as fixed char arrays that are refreshed from the
 * strings under one lock. A photo pick spans two calls: ShowPhotoLibrary remembers where the
 * result goes, and EndPhotoLibrary decodes, scales and delivers it.
 */
#include "VDRServices.h"

#include "CVendrel.h"
#include "URLOpener.h"
#include "VendrelSaveFiles.h"
#include "VendrelUtil.h"

#include <png.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>
#include <vector>

char g_vdrResourcePath[512] = "";
char g_vdrSavePath[512] = "";
bool vdr_isLandscapeRight = false;
char vdr_country[3] = "US";

namespace {

uint32_t (*g_timeSource)() = nullptr;
// Guards the folder strings and the rewriting of their char copies. It is not recursive, so a
// function that holds it must not call InitMacPathForVDR.
std::mutex g_pathLock;
std::string g_resourceFolder = "./";
std::string g_saveFolder = "./";
std::function<void(const std::string&)> g_linkOpener;
std::function<bool()> g_photoLibrary;

// Status bar: what the platform is asked to show, and what it showed before.
int g_statusBarOrientation = 3;
int g_savedStatusBarOrientation = 3;
bool g_indicatorShown = false;

// Kept from ShowPhotoLibrary until EndPhotoLibrary writes through them, so the caller's variables
// must live that long.
unsigned char** g_ppPicBuf = nullptr;
int* g_piPicLength = nullptr;
void (*g_pickDone)() = nullptr;

// Null or empty stays empty instead of becoming "/", so names joined to it are relative to the
// working directory and not to the root.
std::string WithSlash(const char* path)
{
    std::string folder = path ? path : "";
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

// The longest folder that fits has 511 characters, slash included, plus the zero.
void CopyPath(char (&out)[512], const std::string& folder)
{
    // A folder that does not fit is left out rather than cut.
    if (folder.size() < sizeof out)
        std::memcpy(out, folder.c_str(), folder.size() + 1);
    else
        out[0] = '\0';
}

int JoinPath(char* buffer, const char* folder, const char* name)
{
    if (!buffer)
        return -1;
    const int written = std::snprintf(buffer, 1024, "%s%s", folder, name ? name : "");
    // snprintf returns the length the whole text needs, so 1024 or more means it was cut; 1023
    // characters is the longest path accepted.
    if (written < 0 || written >= 1024) {
        buffer[0] = '\0';
        return -1;
    }
    return written;
}

} // namespace

uint32_t VDRGetMSTime()
{
    if (g_timeSource)
        return g_timeSource();
    // The steady clock does not jump when the wall clock is set. The cast to 32 bits keeps the low
    // part, which wraps after about 49.7 days.
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void InitMacPathForVDR()
{
    std::lock_guard<std::mutex> lock(g_pathLock);
    CopyPath(g_vdrResourcePath, g_resourceFolder);
    CopyPath(g_vdrSavePath, g_saveFolder);
}

int VDRGetSaveFilePath(char* buffer, const char* name)
{
    // Must come before the lock below, because InitMacPathForVDR takes the same mutex and would
    // deadlock.
    if (g_vdrSavePath[0] == '\0')
        InitMacPathForVDR();
    std::lock_guard<std::mutex> lock(g_pathLock);
    return JoinPath(buffer, g_vdrSavePath, name);
}

int VDRGetConfigFilePath(char* buffer, const char* name)
{
    std::lock_guard<std::mutex> lock(g_pathLock);
    // Reads the string rather than g_vdrResourcePath, so it works before InitMacPathForVDR has
    // run.
    return JoinPath(buffer, g_resourceFolder.c_str(), name);
}

void VDRGetUDID(char* buffer)
{
    if (!buffer)
        return;
    buffer[0] = '\0';
    char path[1024];
    if (VDRGetSaveFilePath(path, "udid.txt") < 0)
        return;
    char id[64] = "";
    if (FILE* file = std::fopen(path, "rb")) {
        const size_t n = std::fread(id, 1, sizeof id - 1, file);
        std::fclose(file);
        id[n] = '\0';
        // Only what a made identifier holds is taken from the file.
        size_t good = 0;
        while (good < n && ((id[good] >= '0' && id[good] <= '9') || (id[good] >= 'a' && id[good] <= 'f')))
            ++good;
        id[good] = '\0';
    }
    // Exactly 40 leading hex digits are accepted. A trailing newline in the file is dropped by the
    // cut above and does no harm, while 39 digits, 41 digits or a missing file lead to a new
    // identifier.
    if (std::strlen(id) != 40) {
        std::random_device source;
        static const char kHex[] = "0123456789abcdef";
        for (int i = 0; i < 40; ++i)
            id[i] = kHex[source() & 15];
        id[40] = '\0';
        // Written whole through a new temporary file: a link at the name is replaced.
        vendrel::WriteDocumentWhole("udid.txt", id, 40);
    }
    std::snprintf(buffer, 64, "%s", id);
}

// The first variable that is set and not empty decides alone: with LC_ALL "C" and LANG
// "de_DE.UTF-8" the result stays "US", because LANG is not reached.
void checkLocal()
{
    std::strcpy(vdr_country, "US");
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value)
            continue;
        // "ll_CC", maybe followed by ".charset" or "@variant".
        const char* under = std::strchr(value, '_');
        // "de_DE.UTF-8" gives "DE"; "de_DEU" fails the test on the fourth character. The checks
        // run left to right and stop at the terminating zero, so a short value is not read past
        // its end.
        if (under && under[1] >= 'A' && under[1] <= 'Z' && under[2] >= 'A' && under[2] <= 'Z'
            && (under[3] == '\0' || under[3] == '.' || under[3] == '@')) {
            vdr_country[0] = under[1];
            vdr_country[1] = under[2];
            vdr_country[2] = '\0';
        }
        return;
    }
}

bool isFW3()
{
    return true;
}

void changeIconBadgeNumber(int) {}

void VDRGoToLink(const char* url)
{
    if (!url)
        return;
    const std::string address = url;
    if (address.compare(0, 7, "http://") != 0 && address.compare(0, 8, "https://") != 0)
        return;
    // Control characters refuse the whole address. The unsigned type keeps bytes from 0x80 up, as
    // in UTF-8 text, from counting as negative and so below 0x20.
    for (unsigned char c : address)
        if (c < 0x20 || c == 0x7F)
            return;
    // The host's opener, as for every link the game opens: the game goes on
    // at once and the opener is reaped when it ends.
    if (g_linkOpener)
        g_linkOpener(address);
    else
        host::openURL(address);
}

void vdrSetOrientation(int landscapeRight)
{
    vdr_isLandscapeRight = landscapeRight != 0;
    g_statusBarOrientation = landscapeRight ? 4 : 3;
}

// Saves one value only: a second call before resetStatusBarOrientation would save the 3 set here
// and lose the earlier orientation.
void setStatusBarOrientation()
{
    g_savedStatusBarOrientation = g_statusBarOrientation;
    g_statusBarOrientation = 3;
}

void resetStatusBarOrientation()
{
    g_statusBarOrientation = g_savedStatusBarOrientation;
}

void DisplayIndicator(void*, bool show)
{
    g_indicatorShown = show;
}

void ShowPhotoLibrary(unsigned char** buffer, int* length, void (*done)())
{
    g_ppPicBuf = buffer;
    g_piPicLength = length;
    g_pickDone = done;
    g_statusBarOrientation = 1;
    // No photo library: nothing shown; the orientation stays until the pick ends.
    if (g_photoLibrary)
        g_photoLibrary();
    else
        VendrelUtil::startPhotoLibraryPiker(g_pVendrelInstance ? g_pVendrelInstance->m_pWindow : nullptr);
}

namespace {

// Scales an RGBA picture to 64 x 64 (each target pixel the average of the
// source pixels it covers) and encodes it as PNG.
bool ResizeToPng64(const std::vector<unsigned char>& rgba, int w, int h, std::vector<unsigned char>& out)
{
    constexpr int kSide = 64;
    std::vector<unsigned char> small(size_t(kSide) * kSide * 4);
    for (int ty = 0; ty < kSide; ++ty) {
        // The range covers at least one source row. With h = 100, target row 1 averages rows 1 and
        // 2; with h = 32, target rows 0 and 1 both take row 0, so small pictures are enlarged by
        // repetition.
        const int y0 = ty * h / kSide, y1 = std::max(y0 + 1, (ty + 1) * h / kSide);
        for (int tx = 0; tx < kSide; ++tx) {
            const int x0 = tx * w / kSide, x1 = std::max(x0 + 1, (tx + 1) * w / kSide);
            // EndPhotoLibrary limits sides to 8192, so a block is at most 128 x 128 pixels and a
            // sum at most 4,177,920, well within unsigned.
            unsigned sum[4] = {0, 0, 0, 0};
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    for (int c = 0; c < 4; ++c)
                        sum[c] += rgba[(size_t(y) * w + x) * 4 + c];
            const unsigned n = unsigned((y1 - y0) * (x1 - x0));
            for (int c = 0; c < 4; ++c)
                small[(size_t(ty) * kSide + tx) * 4 + c] = (unsigned char)(sum[c] / n);
        }
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = kSide;
    image.height = kSide;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // The first call, with no output memory, only finds the encoded size; the second writes into
    // the resized vector.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, small.data(), 0, nullptr))
        return false;
    out.resize(size);
    return png_image_write_to_memory(&image, out.data(), &size, 0, small.data(), 0, nullptr) != 0;
}

} // namespace

bool EndPhotoLibrary(const char* pictureFile)
{
    // Set before any return, so a cancelled or unreadable pick also ends portrait mode. In those
    // cases the caller's buffer is untouched and the callback is not called.
    g_statusBarOrientation = 3;
    if (!pictureFile)
        return false;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, pictureFile))
        return false;
    // Photos are scaled down to an avatar; huge ones are refused.
    if (image.width == 0 || image.height == 0 || image.width > 8192 || image.height > 8192) {
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    std::vector<unsigned char> png;
    if (!ResizeToPng64(rgba, int(image.width), int(image.height), png))
        return false;
    if (g_ppPicBuf && g_piPicLength) {
        // Allocated with new[] and handed over through the caller's pointer; nothing here frees
        // it, so the receiver must use delete[].
        unsigned char* bytes = new unsigned char[png.size()];
        std::memcpy(bytes, png.data(), png.size());
        *g_ppPicBuf = bytes;
        *g_piPicLength = int(png.size());
    }
    // Called after the picture and its length are stored, so the callback can already read them.
    if (g_pickDone)
        g_pickDone();
    return true;
}

namespace vendrel {

void VDRSetMSTimeSource(uint32_t (*source)())
{
    g_timeSource = source;
}

// String and char copy change under one lock, so they stay in step without a call to
// InitMacPathForVDR.
void VDRSetResourcePath(const char* path)
{
    std::lock_guard<std::mutex> lock(g_pathLock);
    g_resourceFolder = WithSlash(path);
    CopyPath(g_vdrResourcePath, g_resourceFolder);
}

void VDRSetSavePath(const char* path)
{
    std::lock_guard<std::mutex> lock(g_pathLock);
    g_saveFolder = WithSlash(path);
    CopyPath(g_vdrSavePath, g_saveFolder);
}

void VDRSetLinkOpener(std::function<void(const std::string&)> opener)
{
    g_linkOpener = std::move(opener);
}

void VDRSetPhotoLibrary(std::function<bool()> start)
{
    g_photoLibrary = std::move(start);
}

int VDRStatusBarOrientation()
{
    return g_statusBarOrientation;
}

bool VDRIndicatorShown()
{
    return g_indicatorShown;
}

} // namespace vendrel
