#pragma once

// The pointer position of the device.

#include "IReferenceCounted.h"
#include "position2d.h"
#include "rect.h"

namespace zoz {
namespace gui {

class ICursorControl : public virtual IReferenceCounted {
public:
    /// Keeps the flag; nothing is drawn from it.
    virtual void setVisible(bool visible) = 0;
    virtual bool isVisible() const = 0;
    /// Relative position, 0..1 over the window.
    virtual void setPosition(const core::position2d<f32>& pos) = 0;
    virtual void setPosition(f32 x, f32 y) = 0;
    /// Position in pixels.
    virtual void setPosition(const core::position2d<s32>& pos) = 0;
    virtual void setPosition(s32 x, s32 y) = 0;
    virtual core::position2d<s32> getPosition() = 0;
    /// The position relative to the window or to the reference rectangle.
    virtual core::position2d<f32> getRelativePosition() = 0;
    /// Relative positions refer to rect; null returns to the window.
    virtual void setReferenceRect(core::rect<s32>* rect = nullptr) = 0;

    virtual ~ICursorControl() {}
};

} // namespace gui
} // namespace zoz
