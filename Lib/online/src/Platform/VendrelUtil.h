#pragma once

// The photo library of this platform: the engine's own file-open dialog.
// While it is open it covers the online screens: it takes the online layer's
// touches and is drawn in their place, in the same landscape frame. A file
// chosen with OK ends the pick through `EndPhotoLibrary`; Cancel and the
// close button end it with nothing picked.

namespace zoz {
namespace gui {
class IGUIFileOpenDialog;
}
} // namespace zoz

namespace vendrel {
struct _event;
}

class VendrelUtil {
public:
    /// Opens the picker over `view` (the host's window; the dialog needs
    /// none of its own). False when no dialog can be shown: no GL context to
    /// draw it with.
    static bool startPhotoLibraryPiker(void* view);
    /// The picker is open: the host hands it the touches and the painting.
    static bool IsPickerShown();
    /// One touch of the online layer (landscape 480 x 320 pixels); a press
    /// is the mouse's left button going down, a release its going up.
    static void HandlePickerEvent(const vendrel::_event& event);
    /// Draws the dialog over a black screen.
    static void PaintPicker();
    /// Closes an open picker without a pick (the host is going away).
    static void ClosePicker();
    /// The open dialog, null when none.
    static zoz::gui::IGUIFileOpenDialog* GetPickerDialog();
};
