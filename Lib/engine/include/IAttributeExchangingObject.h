#pragma once

#include "IReferenceCounted.h"

namespace zoz {
namespace io {

class IAttributes;

/// Options handed through unchanged to serializeAttributes and deserializeAttributes.
struct SAttributeReadWriteOptions {
    SAttributeReadWriteOptions() : Flags(0) {}
    /// Flags word; scene nodes compare it with 2.
    s32 Flags;
};

/// An object that writes its settings into an attribute list and reads them back.
class IAttributeExchangingObject : public virtual IReferenceCounted {
public:
    virtual void serializeAttributes(IAttributes* out, SAttributeReadWriteOptions* options = 0) const
    {
        (void)out;
        (void)options;
    }
    virtual void deserializeAttributes(IAttributes* in, SAttributeReadWriteOptions* options = 0)
    {
        (void)in;
        (void)options;
    }
};

} // namespace io
} // namespace zoz
