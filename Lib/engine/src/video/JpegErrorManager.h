#pragma once

// libjpeg's error handling for the JPEG loader and writer: messages go to the
// engine log, and an error jumps back to the caller's setjmp point instead of
// ending the process.

#include <csetjmp>
#include <cstdio>

extern "C" {
#include <jpeglib.h>
}

namespace zoz {
namespace video {

struct SJpegErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf setjmpBuffer;
};

/// Fills `err` with the standard manager and our two hooks; the result goes
/// into the compress or decompress structure's `err`. The caller sets the
/// jump point with setjmp(err.setjmpBuffer) before the first libjpeg call.
jpeg_error_mgr* installJpegErrorManager(SJpegErrorManager& err);

} // namespace video
} // namespace zoz
