/*
 * Accepts names containing ".psd" or ".PSD", but writing only logs a warning and returns false,
 * with the file and the image left untouched.
 */
#include "CImageWriterPSD.h"

#include "os.h"
#include "zozAllocator.h"

#include <cstring>

namespace zoz {
namespace video {

bool CImageWriterPSD::isAWriteableFileExtension(const c8* fileName) const
{
    return fileName && (std::strstr(fileName, ".psd") || std::strstr(fileName, ".PSD"));
}

bool CImageWriterPSD::writeImage(io::IWriteFile*, IImage*, u32) const
{
    os::Printer::log("PSD writer not yet implemented. Image not written.", ELL_WARNING);
    return false;
}

IImageWriter* createImageWriterPSD() { return new (EMH_DEFAULT) CImageWriterPSD(); }

} // namespace video
} // namespace zoz
