#pragma once

// The display modes of the device.

#include "IReferenceCounted.h"
#include "dimension2d.h"

namespace zoz {
namespace video {

class IVideoModeList : public virtual IReferenceCounted {
public:
    virtual s32 getVideoModeCount() const = 0;
    /// The mode's size, or 0 x 0 for an index out of range.
    virtual core::dimension2d<s32> getVideoModeResolution(s32 modeNumber) const = 0;
    /// The mode's colour depth, or 0 for an index out of range.
    virtual s32 getVideoModeDepth(s32 modeNumber) const = 0;
    virtual const core::dimension2d<s32>& getDesktopResolution() const = 0;
    virtual s32 getDesktopDepth() const = 0;

    virtual ~IVideoModeList() {}
};

} // namespace video
} // namespace zoz
