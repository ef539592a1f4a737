#pragma once

#include "zozTypes.h"

namespace zoz {
namespace ps {

/// Park and Miller's minimal-standard generator (multiplier 48271, modulus
/// 2^31 - 1, Schrage's method). Its state is the seed.
class PSRandom
{
public:
    explicit PSRandom(s32 seed = 123456789) : Seed(seed) {}

    /// Advances the seed one step.
    s32 next()
    {
        Seed = 48271 * (Seed % 44488) - 3399 * (Seed / 44488);
        if (Seed < 0)
            Seed += 2147483647;
        return Seed;
    }

    /// A uniform number strictly between 0 and 1.
    f32 draw() { return (f32)((f64)next() / 2147483647.0); }

    s32 Seed;
};

} // namespace ps
} // namespace zoz
