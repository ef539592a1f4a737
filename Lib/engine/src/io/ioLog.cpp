#include "ioLog.h"

#include "os.h"

namespace zoz {
namespace io {

void logError(const c8* text, const c8* hint)
{
    os::Printer::log(text, hint, ELL_ERROR);
}

} // namespace io
} // namespace zoz
