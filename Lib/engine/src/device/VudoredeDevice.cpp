#include "VudoredeDevice.h"

#include "CProcessBufferHeap.h"
#include "os.h"

namespace zoz {

namespace {

// Number of engine devices alive; the first makes the process-buffer heap,
// the last releases it.
s32 ProcessBufferInitCount = 0;

const int PROCESS_BUFFER_HEAP_SIZE = 0x10000;

} // namespace

VudoredeDevice::VudoredeDevice() : ResFileManager(nullptr)
{
    if (ProcessBufferInitCount == 0)
        setProcessBufferHeapSize(PROCESS_BUFFER_HEAP_SIZE);
    ++ProcessBufferInitCount;
}

VudoredeDevice::~VudoredeDevice()
{
    --ProcessBufferInitCount;
    if (ProcessBufferInitCount == 0 && setProcessBufferHeapSize(0) == 1) {
        os::Printer::log("Failed to free process buffer heap due to the following allocated blocks:", ELL_ERROR);
        if (os::Printer::Logger)
            dumpProcessBufferAllocations(os::Printer::Logger, ELL_ERROR);
    }
}

s32 VudoredeDevice::getDeviceCount()
{
    return ProcessBufferInitCount;
}

} // namespace zoz
