#include "CFPSCounter.h"

#include <cmath>

namespace zoz {
namespace video {

CFPSCounter::CFPSCounter()
    : FPS(60), Primitive(0), StartTime(0), FramesCounted(0), PrimitivesCounted(0), PrimitiveAverage(0),
      PrimitiveTotal(0), DrawCalls(0), DrawCalls2D(0), TextureBindings(0)
{
}

void CFPSCounter::registerFrame(u32 now, u32 primitives, u32 drawCalls, u32 drawCalls2D, u32 textureBindings)
{
    Primitive = primitives;
    DrawCalls = drawCalls;
    DrawCalls2D = drawCalls2D;
    TextureBindings = textureBindings;
    PrimitiveTotal += primitives;
    PrimitivesCounted += primitives;
    ++FramesCounted;

    // Unsigned difference: correct across the wrap of the 32-bit clock.
    const u32 elapsed = now - StartTime;
    if (elapsed <= 1499)
        return;

    const f32 inv = 1.0f / (f32)elapsed;
    FPS = (s32)std::ceil((f32)(1000 * FramesCounted) * inv);
    // In float: 1000 x a large primitive count overflows 32 bits.
    PrimitiveAverage = (u32)(s32)std::ceil(1000.0f * (f32)PrimitivesCounted * inv);
    FramesCounted = 0;
    PrimitivesCounted = 0;
    StartTime = now;
}

} // namespace video
} // namespace zoz
