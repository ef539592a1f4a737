/*
 * Accepts names containing ".pcx" in lower case, but writing only logs a warning and returns
 * false, with the file and the image left untouched.
 */
#include "CImageWriterPCX.h"

#include "os.h"
#include "zozAllocator.h"

#include <cstring>

namespace zoz {
namespace video {

bool CImageWriterPCX::isAWriteableFileExtension(const c8* fileName) const
{
    return fileName && std::strstr(fileName, ".pcx");
}

bool CImageWriterPCX::writeImage(io::IWriteFile*, IImage*, u32) const
{
    os::Printer::log("PCX writer not yet implemented. Image not written.", ELL_WARNING);
    return false;
}

IImageWriter* createImageWriterPCX() { return new (EMH_DEFAULT) CImageWriterPCX(); }

} // namespace video
} // namespace zoz
