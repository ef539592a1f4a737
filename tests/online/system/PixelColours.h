#pragma once

// The plain colours that the GL canvas and image tests read back.

#include "GLTestContext.h"

namespace systemtest {

inline const testsupport::RGBA kRed{255, 0, 0, 255};
inline const testsupport::RGBA kGreen{0, 255, 0, 255};
inline const testsupport::RGBA kBlue{0, 0, 255, 255};
inline const testsupport::RGBA kWhite{255, 255, 255, 255};

} // namespace systemtest
