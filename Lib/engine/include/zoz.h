#pragma once

// The engine's entry: device creation and the device's main interfaces.

#include "EDriverTypes.h"
#include "IEventReceiver.h"
#include "ILogger.h"
#include "IOSOperator.h"
#include "IReferenceCounted.h"
#include "ITimer.h"
#include "SVudoredeCreationParameters.h"
#include "VudoredeDevice.h"
#include "dimension2d.h"
#include "os.h"
#include "zozTypes.h"

namespace zoz {

/// Makes the engine device; the caller owns the one reference. Null when the
/// video driver cannot be made (the null driver always can).
VudoredeDevice* createDevice(video::E_DRIVER_TYPE deviceType = video::EDT_NULL,
                             const core::dimension2d<s32>& windowSize = core::dimension2d<s32>(320, 480), u32 bits = 16,
                             bool fullscreen = false, bool stencilbuffer = false, bool vsync = false,
                             IEventReceiver* receiver = nullptr);

/// Makes the engine device from full parameters; see createDevice.
VudoredeDevice* createDeviceEx(const SVudoredeCreationParameters& parameters);

} // namespace zoz
