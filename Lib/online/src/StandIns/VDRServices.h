#pragma once

// Stand-in: the online social interface's platform glue provides the
// millisecond clock, the path of the bundle's configuration files and the
// orientation flag; until it exists they live here with their real names.

#include <cstdint>

/// Milliseconds of a monotonic clock, as a 32-bit value that wraps modulo
/// 2^32; readings are compared by unsigned subtraction.
uint32_t VDRGetMSTime();

/// Writes the bundle's resource folder followed by `name` into `buffer`
/// (1,024 bytes, always zero-terminated; a longer path is refused with an
/// empty text and -1). Returns the number of characters written.
int VDRGetConfigFilePath(char* buffer, const char* name);

namespace vendrel {

/// Replaces the clock (null restores the real one): tests step a virtual clock.
void VDRSetMSTimeSource(uint32_t (*source)());

/// Sets the bundle's resource folder (a trailing '/' is added when missing).
void VDRSetResourcePath(const char* path);

} // namespace vendrel

/// The device is held landscape-right: the canvas turns its output by 180
/// degrees more and the touch pad mirrors touches.
extern bool vdr_isLandscapeRight;
