#pragma once

#include "zozTypes.h"

namespace zoz {
namespace io {

/// Hands an error message with a hint (usually a file name) to the engine log.
void logError(const c8* text, const c8* hint);

} // namespace io
} // namespace zoz
