#include "COSOperator.h"

#include <unistd.h>

namespace zoz {

COSOperator::COSOperator(const c8* osVersion) : OperatingSystem(osVersion) {}

const wchar_t* COSOperator::getOperationSystemVersion() const
{
    return OperatingSystem.c_str();
}

void COSOperator::copyToClipboard(const c8*) const {}

c8* COSOperator::getTextFromClipboard() const
{
    return nullptr;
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
