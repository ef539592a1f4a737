#include "matrix4.h"

namespace zoz {
namespace core {

// Made before the other static objects, which may read it during their own
// construction.
__attribute__((init_priority(101))) const matrix4 IdentityMatrix(matrix4::EM4CONST_IDENTITY);

} // namespace core
} // namespace zoz
