#pragma once

// The OS operator: the system's version text, its clock tick rate and the
// clipboard (the host's when it offers one, else one kept in memory).

#include "IOSOperator.h"
#include "zozString.h"

namespace zoz {

class COSOperator : public IOSOperator {
public:
    /// osVersion is widened byte by byte.
    explicit COSOperator(const c8* osVersion);

    const wchar_t* getOperationSystemVersion() const override;
    /// Hands the text to the host's clipboard, or keeps it here.
    void copyToClipboard(const c8* text) const override;
    /// The clipboard's text, valid until the next clipboard call; null
    /// while nothing has been copied.
    c8* getTextFromClipboard() const override;
    /// The kernel's clock tick frequency.
    bool getProcessorSpeedMHz(u32* MHz) const override;
    /// False: not known here.
    bool getSystemMemory(u32* Total, u32* Avail) const override;

    /// A system clipboard the host offers (a window's). Each call answers
    /// false when the host cannot serve it at the moment; the operator then
    /// uses its own in-memory clipboard.
    struct SHostClipboard {
        bool (*copy)(const c8* text);
        /// The text in memory from malloc (the operator frees it), or null.
        c8* (*paste)();
    };
    /// Installs the host's clipboard for every operator (null removes it).
    static void setHostClipboard(const SHostClipboard* host);

private:
    core::stringw OperatingSystem;
    mutable core::stringc Clipboard;
    mutable bool HasClipboard = false;
};

} // namespace zoz
