#pragma once

// Questions about the operating system.

#include "IReferenceCounted.h"

namespace zoz {

class IOSOperator : public virtual IReferenceCounted {
public:
    virtual ~IOSOperator() {}

    /// The system's version text.
    virtual const wchar_t* getOperationSystemVersion() const = 0;
    virtual void copyToClipboard(const c8* text) const = 0;
    /// The clipboard's text, or null.
    virtual c8* getTextFromClipboard() const = 0;
    /// The processor clock; false when it cannot be read.
    virtual bool getProcessorSpeedMHz(u32* MHz) const = 0;
    /// Total and available memory; false when they cannot be read.
    virtual bool getSystemMemory(u32* Total, u32* Avail) const = 0;
};

} // namespace zoz
