#pragma once

#include "zozTypes.h"

namespace zoz {
namespace video {

class IBatchStore;

/// A video driver's own data attached to one mesh buffer. The mesh buffer owns
/// it and deletes it through the virtual destructor.
class IDriverBinding {
public:
    virtual ~IDriverBinding() {}
    /// The driver type that made the binding.
    virtual u32 getDriverType() const = 0;
    /// Called from the mesh buffer's onDelete.
    virtual void onDelete() {}
};

/// A binding that may refer to a recorded static batch.
class IBatchBinding : public IDriverBinding {
public:
    /// The batch store the mesh buffer was recorded into; null when not recorded.
    IBatchStore* BatchStore = nullptr;
    s32 BatchId = 0;
    u32 Segment = 0;
};

/// The process-buffer part of a binding: a block of processed vertices kept
/// across frames. Final is the binding class that derives from this one; it
/// releases the kept block in its destructor.
template <class Final, class Base>
class SProcessBufferBindingBase : public Base {
public:
    /// The kept block's base pointer (block start minus Start x Stride), null when none.
    u8* Buffer = nullptr;
    u32 Start = 0;
    u32 End = 0;
    /// Vertex component mask of the kept block.
    u32 Components = 0;
    u32 Stride = 0;
};

} // namespace video
} // namespace zoz
