/*
 * Offers display modes by index, with the desktop's mode held apart from them. SVideoMode supplies
 * the comparisons that addMode relies on to refuse duplicates and keep the order.
 */
#pragma once

// The device's list of display modes; empty on this platform.

#include "IVideoModeList.h"
#include "zozArray.h"

namespace zoz {
namespace video {

class CVideoModeList : public IVideoModeList {
public:
    CVideoModeList();

    s32 getVideoModeCount() const override;
    core::dimension2d<s32> getVideoModeResolution(s32 modeNumber) const override;
    s32 getVideoModeDepth(s32 modeNumber) const override;
    const core::dimension2d<s32>& getDesktopResolution() const override;
    s32 getDesktopDepth() const override;

    /// Adds a mode (kept sorted by size, then depth).
    void addMode(const core::dimension2d<s32>& size, s32 depth);
    void setDesktop(s32 desktopDepth, const core::dimension2d<s32>& desktopSize);

private:
    struct SVideoMode {
        core::dimension2d<s32> size;
        s32 depth;

        bool operator==(const SVideoMode& other) const { return size == other.size && depth == other.depth; }
        // Size here means pixel area: 800 x 600 (480000) comes before 1024 x 768 (786432). Shapes
        // of equal area, such as 1200 x 800 and 1000 x 960, are ordered by depth alone, though
        // operator== still tells them apart.
        bool operator<(const SVideoMode& other) const
        {
            const s32 a = size.Width * size.Height;
            const s32 b = other.size.Width * other.size.Height;
            return a < b || (a == b && depth < other.depth);
        }
    };

    core::array<SVideoMode> VideoModes;
    // Stays 0 x 0, with depth 0, until setDesktop is called.
    core::dimension2d<s32> Desktop;
    s32 DesktopDepth;
};

} // namespace video
} // namespace zoz
