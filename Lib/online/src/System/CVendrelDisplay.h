#pragma once

namespace vendrel {

class CVendrelImage;

struct ScreenSize {
    int width;
    int height;
};

/// Width and height of each display mode; mode 0 is the 480 x 320 landscape screen.
extern const ScreenSize kScreenSize[1];

/// The display the canvas paints: one mode.
class CVendrelDisplay {
public:
    CVendrelDisplay();
    virtual ~CVendrelDisplay();

    int InitializeScreen();
    int GetDisplayMode();

    int m_mode;
    /// Owned; never set on this platform.
    CVendrelImage* m_pSurface;
};

} // namespace vendrel
