#pragma once

// Turns the driver's per-frame counts into frames and primitives per second
// over measuring spans of at least 1.5 s, and keeps the last frame's counts.

#include "zozTypes.h"

namespace zoz {
namespace video {

class CFPSCounter {
public:
    CFPSCounter();

    /// Frames per second of the last closed span (60 before the first).
    s32 getFPS() const { return FPS; }
    /// Primitives of the last frame.
    u32 getPrimitive() const { return Primitive; }
    /// Primitives per second of the last closed span.
    u32 getPrimitiveAverage() const { return PrimitiveAverage; }
    u32 getPrimitiveTotal() const { return PrimitiveTotal; }
    u32 getDrawCalls() const { return DrawCalls; }
    u32 getDrawCalls2D() const { return DrawCalls2D; }
    u32 getTextureBindings() const { return TextureBindings; }

    // The names under which the video driver reads the same counts.
    u32 getDrawCallCount() const { return DrawCalls; }
    u32 getDrawCall2DCount() const { return DrawCalls2D; }
    u32 getTextureBindingCount() const { return TextureBindings; }

    /// Counts one frame drawn at real time now (milliseconds).
    void registerFrame(u32 now, u32 primitives, u32 drawCalls, u32 drawCalls2D, u32 textureBindings);

private:
    s32 FPS;
    u32 Primitive;
    u32 StartTime;
    u32 FramesCounted;
    u32 PrimitivesCounted;
    u32 PrimitiveAverage;
    u32 PrimitiveTotal;
    u32 DrawCalls;
    u32 DrawCalls2D;
    u32 TextureBindings;
};

} // namespace video
} // namespace zoz
