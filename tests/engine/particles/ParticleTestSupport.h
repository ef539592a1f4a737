#pragma once

// Colours shared by the particle tests.

#include "SColor.h"

namespace particletest {

const zoz::video::SColor kBlack(255, 0, 0, 0);
const zoz::video::SColor kWhite(255, 255, 255, 255);

} // namespace particletest
