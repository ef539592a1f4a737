#pragma once

// How the online layer reaches the device: the millisecond clock, the bundle
// and Documents folders, the device identifier and country, the orientation
// the keyboard follows, the activity indicator, web links, the photo picker.
// The platform layer chooses the folders and may replace the link opener and
// the photo picker; everything runs on the main thread except the clock and
// the configuration path, which the services' resolver thread also reads.

#include <cstdint>
#include <functional>
#include <string>

/// Milliseconds of a monotonic clock, as a 32-bit value that wraps modulo
/// 2^32; readings are compared by unsigned subtraction, so a wait that spans
/// the wrap still measures right.
uint32_t VDRGetMSTime();

/// The bundle's resource folder and the Documents folder, each followed by '/'.
extern char g_vdrResourcePath[512];
extern char g_vdrSavePath[512];
/// The device is held landscape-right: the canvas turns its output by 180
/// degrees more and the touch pad mirrors touches.
extern bool vdr_isLandscapeRight;
/// The device's two-letter country code.
extern char vdr_country[3];

/// Fills both folders from the ones the platform chose ("./" when none).
void InitMacPathForVDR();
/// Writes the Documents folder followed by `name` into `buffer` (1,024
/// bytes, always zero-terminated; a longer path is refused with an empty text
/// and -1). Returns the number of characters written.
int VDRGetSaveFilePath(char* buffer, const char* name);
/// The same with the bundle's resource folder.
int VDRGetConfigFilePath(char* buffer, const char* name);

/// The device identifier: made once and kept in the Documents folder
/// ("udid.txt"); at most 63 characters and a zero go to `buffer`.
void VDRGetUDID(char* buffer);
/// Sets `vdr_country` from the locale (LC_ALL, LC_MESSAGES, LANG: "ll_CC"),
/// "US" when it names none.
void checkLocal();
bool isFW3();
void changeIconBadgeNumber(int count);
/// Opens an http or https address in the desktop's browser through the
/// host's opener (host::openURL), as every link of the game; anything else is
/// refused. The browser is started directly, never through a shell.
void VDRGoToLink(const char* url);

void vdrSetOrientation(int landscapeRight);
void setStatusBarOrientation();
void resetStatusBarOrientation();
void DisplayIndicator(void* view, bool show);

/// Starts a photo pick: the picked picture arrives later through
/// `EndPhotoLibrary`, as a 64 x 64 PNG stored through `buffer` and `length`,
/// and `done` is called; a cancelled pick calls nothing.
void ShowPhotoLibrary(unsigned char** buffer, int* length, void (*done)());
/// Ends the pick with the picture file the user chose (null: cancelled).
/// PNG files are read; false when the pick was cancelled or unreadable.
bool EndPhotoLibrary(const char* pictureFile);

namespace vendrel {

/// Replaces the clock (null restores the real one): tests step a virtual clock.
void VDRSetMSTimeSource(uint32_t (*source)());
/// Sets the bundle's resource folder (a trailing '/' is added when missing).
void VDRSetResourcePath(const char* path);
/// Sets the Documents folder (a trailing '/' is added when missing).
void VDRSetSavePath(const char* path);
/// Replaces what opening a link does (tests record it); null restores it.
void VDRSetLinkOpener(std::function<void(const std::string&)> opener);
/// Replaces the photo library (tests start a pick of their own): started
/// with `ShowPhotoLibrary`, false when there is none. Null restores the
/// platform's own, the engine's file-open dialog.
void VDRSetPhotoLibrary(std::function<bool()> start);

/// The status-bar orientation the platform is asked for (1 portrait, 3 and 4
/// landscape), and whether the activity indicator shows.
int VDRStatusBarOrientation();
bool VDRIndicatorShown();

} // namespace vendrel
