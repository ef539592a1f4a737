#pragma once

// The OS operator: the system's version text and its clock tick rate.

#include "IOSOperator.h"
#include "zozString.h"

namespace zoz {

class COSOperator : public IOSOperator {
public:
    /// osVersion is widened byte by byte.
    explicit COSOperator(const c8* osVersion);

    const wchar_t* getOperationSystemVersion() const override;
    /// Does nothing: there is no clipboard.
    void copyToClipboard(const c8* text) const override;
    /// Null: there is no clipboard.
    c8* getTextFromClipboard() const override;
    /// The kernel's clock tick frequency.
    bool getProcessorSpeedMHz(u32* MHz) const override;
    /// False: not known here.
    bool getSystemMemory(u32* Total, u32* Avail) const override;

private:
    core::stringw OperatingSystem;
};

} // namespace zoz
