#pragma once

// The settings with which an engine device is made.

#include "EDriverTypes.h"
#include "dimension2d.h"
#include "zozTypes.h"

namespace zoz {

class IEventReceiver;

/// The engine's version text.
#define ZOZ_SDK_VERSION "1.4.2"

struct SVudoredeCreationParameters {
    /// The values that createDevice puts in, with the null driver.
    SVudoredeCreationParameters()
        : DriverType(video::EDT_NULL), WindowSize(320, 480), Bits(16), ZBufferBits(16), Fullscreen(false),
          Stencilbuffer(false), Vsync(false), RendererFlag(false), ReservedWord(0), ReservedFlag1(false),
          ReservedFlag2(false), ReservedFlag3(false), EventReceiver(nullptr), ReservedPointer(nullptr),
          ReservedNumber1(-1), ReservedNumber2(-1), SDK_version_do_not_use(ZOZ_SDK_VERSION)
    {
    }

    video::E_DRIVER_TYPE DriverType;
    core::dimension2d<s32> WindowSize;
    /// Colour bits.
    u8 Bits;
    /// Depth-buffer bits.
    u8 ZBufferBits;
    bool Fullscreen;
    bool Stencilbuffer;
    bool Vsync;
    /// Reserved; the renderer keeps a copy.
    bool RendererFlag;
    u32 ReservedWord;
    bool ReservedFlag1;
    bool ReservedFlag2;
    bool ReservedFlag3;
    /// The user event receiver (not counted).
    IEventReceiver* EventReceiver;
    void* ReservedPointer;
    s32 ReservedNumber1;
    s32 ReservedNumber2;
    /// The engine version the application was built against.
    const c8* SDK_version_do_not_use;
};

} // namespace zoz
