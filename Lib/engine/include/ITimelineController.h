#pragma once

#include "IReferenceCounted.h"
#include "zozTypes.h"

namespace zoz {
namespace scene {

/// A clip controller that drives animators along named clips of a timeline.
/// The binary scene runtime implements it; animators only select clips.
class ITimelineController : public virtual IReferenceCounted
{
public:
    virtual ~ITimelineController() {}

    /// Plays the clip at this index.
    virtual void setClip(s32 clipIndex) = 0;

    /// Plays the clip of this name.
    virtual void setClip(const char* clipName) = 0;

    /// The index of the clip of this name, -1 when there is none.
    virtual s32 getClipIndex(const char* clipName) const = 0;
};

} // namespace scene
} // namespace zoz
