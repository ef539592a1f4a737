/*
 * Answers questions about the system and moves text to and from the clipboard. The host's
 * clipboard is tried first, and the operator's own string serves when there is no host or it
 * declines. The host pointer is shared by all operators, while the fallback text belongs to each
 * one.
 */
#include "COSOperator.h"

#include <cstdlib>
#include <unistd.h>

namespace zoz {

namespace {
// Only the pointer is kept, so the installed struct must stay alive until it is replaced or
// removed.
const COSOperator::SHostClipboard* HostClipboard = nullptr;
}

COSOperator::COSOperator(const c8* osVersion) : OperatingSystem(osVersion) {}

void COSOperator::setHostClipboard(const SHostClipboard* host)
{
    HostClipboard = host;
}

const wchar_t* COSOperator::getOperationSystemVersion() const
{
    return OperatingSystem.c_str();
}

void COSOperator::copyToClipboard(const c8* text) const
{
    if (!text)
        return;
    if (HostClipboard && HostClipboard->copy(text))
        return;
    Clipboard = text;
    HasClipboard = true;
}

c8* COSOperator::getTextFromClipboard() const
{
    if (HostClipboard) {
        if (c8* text = HostClipboard->paste()) {
            // The text is copied before its malloc buffer is freed; the caller gets a pointer into
            // the copy.
            Clipboard = text;
            std::free(text);
            return &Clipboard[0];
        }
    }
    return HasClipboard ? &Clipboard[0] : nullptr;
}

bool COSOperator::getProcessorSpeedMHz(u32* MHz) const
{
    const long ticks = sysconf(_SC_CLK_TCK);
    if (ticks <= 0)
        return false;
    if (MHz)
        *MHz = (u32)ticks;
    return true;
}

bool COSOperator::getSystemMemory(u32*, u32*) const
{
    return false;
}

} // namespace zoz
