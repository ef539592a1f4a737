#pragma once

// Reference counting shared by every engine object. Engine interfaces inherit
// it as a virtual base, so an object with several interfaces has one counter.

#include "zozTypes.h"

namespace zoz {

class IReferenceCounted {
public:
    IReferenceCounted() : ReferenceCounter(1), DebugName(nullptr) {}

    virtual ~IReferenceCounted() {}

    /// Takes one more reference.
    void grab() const { ++ReferenceCounter; }

    /// Releases one reference; at zero runs onDelete, deletes the object and
    /// returns true.
    bool drop() const
    {
        --ReferenceCounter;
        if (ReferenceCounter == 0) {
            IReferenceCounted* self = const_cast<IReferenceCounted*>(this);
            self->onDelete();
            delete self;
            return true;
        }
        return false;
    }

    s32 getReferenceCount() const { return ReferenceCounter; }

    const c8* getDebugName() const { return DebugName; }

    /// Runs when the last reference goes, before any destructor: a class
    /// releases here what must go while the whole object still exists.
    virtual void onDelete() {}

protected:
    void setDebugName(const c8* newName) { DebugName = newName; }

private:
    IReferenceCounted(const IReferenceCounted&) = delete;
    IReferenceCounted& operator=(const IReferenceCounted&) = delete;

    mutable s32 ReferenceCounter;
    const c8* DebugName;
};

} // namespace zoz
