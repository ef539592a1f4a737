/*
 * Stores display modes without duplicates and in sorted order, and answers queries by index. The
 * desktop's size and depth are set separately and need not match a listed mode.
 */
#include "CVideoModeList.h"

namespace zoz {
namespace video {

CVideoModeList::CVideoModeList() : Desktop(0, 0), DesktopDepth(0) {}

s32 CVideoModeList::getVideoModeCount() const
{
    return (s32)VideoModes.size();
}

core::dimension2d<s32> CVideoModeList::getVideoModeResolution(s32 modeNumber) const
{
    // A bad index, which includes every index of an empty list, gives 0 x 0 instead of reading
    // past the array.
    if (modeNumber < 0 || modeNumber >= (s32)VideoModes.size())
        return core::dimension2d<s32>(0, 0);
    return VideoModes[(u32)modeNumber].size;
}

s32 CVideoModeList::getVideoModeDepth(s32 modeNumber) const
{
    if (modeNumber < 0 || modeNumber >= (s32)VideoModes.size())
        return 0;
    return VideoModes[(u32)modeNumber].depth;
}

// The reference is to the member itself, so a later setDesktop changes what the caller sees
// through it.
const core::dimension2d<s32>& CVideoModeList::getDesktopResolution() const
{
    return Desktop;
}

s32 CVideoModeList::getDesktopDepth() const
{
    return DesktopDepth;
}

void CVideoModeList::addMode(const core::dimension2d<s32>& size, s32 depth)
{
    SVideoMode m;
    m.size = size;
    m.depth = depth;
    if (VideoModes.linear_search(m) != -1)
        return;
    VideoModes.push_back(m);
    // Sorting after each insertion can move existing modes to other indices.
    VideoModes.sort();
}

void CVideoModeList::setDesktop(s32 desktopDepth, const core::dimension2d<s32>& desktopSize)
{
    DesktopDepth = desktopDepth;
    Desktop = desktopSize;
}

} // namespace video
} // namespace zoz
