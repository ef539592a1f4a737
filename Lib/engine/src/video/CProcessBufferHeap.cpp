#include "CProcessBufferHeap.h"

#include "ILogger.h"
#include "os.h"
#include "zozAllocator.h"

#include <cstdint>
#include <cstdio>
#include <new>

namespace zoz {

namespace {

// Blocks are counted in 32-bit words: a header word holding the block's length
// in words (negated while free), the payload, and a trailer word equal to the
// header. Lengths are rounded to whole 16-byte units and the header sits one
// word before a 16-byte boundary, so every payload is 16-byte aligned.
constexpr int kAlignWords = 4;

class CProcessBufferHeap {
public:
    ~CProcessBufferHeap();

    void* alloc(int bytes);
    void release(void* p);
    int setSize(int bytes);
    int dump(ILogger* logger, ELOG_LEVEL level) const;

private:
    void freeArea();

    char* m_raw = nullptr;     // the block as allocated
    int32_t* m_begin = nullptr;
    int32_t* m_end = nullptr;
    int32_t* m_top = nullptr;
    int m_defaultSize = 0;     // no allocation ever creates the area itself
};

CProcessBufferHeap ProcessBufferHeap;

int32_t roundedNeed(int bytes)
{
    int64_t words = (static_cast<int64_t>(bytes) + 3) / 4 + 2;
    words = (words + kAlignWords - 1) / kAlignWords * kAlignWords;
    return words > INT32_MAX ? INT32_MAX : static_cast<int32_t>(words);
}

void logBlock(ILogger* logger, ELOG_LEVEL level, const int32_t* header)
{
    char text[64];
    std::snprintf(text, sizeof(text), "0x%08llx: %8d",
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(header + 1)),
                  header[0] * 4 - 8);
    logger->log(text, level);
}

CProcessBufferHeap::~CProcessBufferHeap()
{
    if (!m_begin || m_end <= m_begin)
        return;
    if (m_begin < m_top) {
        os::Printer::log("Destroying process buffer heap with allocated blocks:", ELL_ERROR);
        if (os::Printer::Logger)
            dump(os::Printer::Logger, ELL_ERROR);
    }
    freeArea();
}

void* CProcessBufferHeap::alloc(int bytes)
{
    if (!m_begin && m_defaultSize > 0)
        setSize(m_defaultSize);
    if (bytes < 0)
        bytes = 0;
    const int32_t need = roundedNeed(bytes);
    if (!m_begin || need > m_end - m_top)
        return new (EMH_DEFAULT) char[bytes > 0 ? bytes : 1];
    m_top[0] = need;
    m_top[need - 1] = need;
    void* p = m_top + 1;
    m_top += need;
    return p;
}

void CProcessBufferHeap::release(void* pv)
{
    int32_t* p = static_cast<int32_t*>(pv);
    if (!m_begin || p < m_begin || p >= m_end) {
        delete[] static_cast<char*>(pv);
        return;
    }
    // Only a block this heap handed out is taken back: a pointer into the
    // area that is no block's payload (inside a block, past top, misaligned)
    // would otherwise rewrite tags in the middle of live blocks.
    if (p >= m_top || reinterpret_cast<uintptr_t>(p) % (kAlignWords * 4) != 0) {
        os::Printer::log("releaseProcessBuffer: not a block of the process buffer heap", ELL_ERROR);
        return;
    }
    int32_t* header = p - 1;
    const int32_t len = header[0];
    if (len <= 0)
        return; // already free: a second release is ignored
    // Lengths are whole 16-byte units with matching tags, and the block below
    // (when there is one) ends with a trailer that matches its own header.
    const int32_t below = header > m_begin ? (header[-1] < 0 ? -header[-1] : header[-1]) : 0;
    if (len < kAlignWords || len % kAlignWords != 0 || len > m_top - header || header[len - 1] != len ||
        (header > m_begin && (below < kAlignWords || below > header - m_begin || header[-below] != header[-1]))) {
        os::Printer::log("releaseProcessBuffer: not a block of the process buffer heap", ELL_ERROR);
        return;
    }
    header[0] = -len;
    header[len - 1] = -len;

    if (m_top[-1] < 0) {
        // The released block was the top one: lower top over it, then over a
        // free block below it.
        m_top += m_top[-1];
        if (m_top > m_begin && m_top[-1] < 0)
            m_top += m_top[-1];
        return;
    }

    int32_t* start = header;
    int32_t total = len;
    if (start > m_begin && start[-1] < 0) {
        const int32_t prev = -start[-1];
        start -= prev;
        total += prev;
        start[0] = -total;
        start[total - 1] = -total;
    }
    int32_t* after = start + total;
    if (after < m_top && after[0] < 0) {
        total += -after[0];
        start[0] = -total;
        start[total - 1] = -total;
    }
}

int CProcessBufferHeap::setSize(int bytes)
{
    const uint32_t words = (static_cast<uint32_t>(bytes) + 3) / 4;
    if (m_begin) {
        if (static_cast<uint32_t>(m_end - m_begin) == words)
            return 0;
        if (m_begin < m_top)
            return 1;
        freeArea();
    }
    if (words == 0)
        return 0;
    // One sentinel word before begin, and room to place the first header one
    // word before a 16-byte boundary.
    const size_t rawBytes = (static_cast<size_t>(words) + 1 + kAlignWords) * 4;
    char* raw = new (EMH_DEFAULT) char[rawBytes];
    if (!raw)
        return 2;
    uintptr_t b = reinterpret_cast<uintptr_t>(raw) + 4;           // room for the sentinel
    while ((b + 4) % (kAlignWords * 4) != 0)
        b += 4;
    m_raw = raw;
    m_begin = reinterpret_cast<int32_t*>(b);
    m_begin[-1] = 0;
    m_top = m_begin;
    m_end = m_begin + words;
    return 0;
}

int CProcessBufferHeap::dump(ILogger* logger, ELOG_LEVEL level) const
{
    int count = 0;
    for (const int32_t* b = m_begin; b && b < m_top;) {
        const int32_t len = b[0];
        if (len > 0) {
            ++count;
            if (logger)
                logBlock(logger, level, b);
            b += len;
        } else {
            b += -len;
        }
        if (len == 0)
            break;
    }
    return count;
}

void CProcessBufferHeap::freeArea()
{
    delete[] m_raw;
    m_raw = nullptr;
    m_begin = m_end = m_top = nullptr;
}

} // namespace

void* allocProcessBuffer(int bytes) { return ProcessBufferHeap.alloc(bytes); }
void releaseProcessBuffer(void* block) { ProcessBufferHeap.release(block); }
int setProcessBufferHeapSize(int bytes) { return ProcessBufferHeap.setSize(bytes); }
int dumpProcessBufferAllocations(ILogger* logger, int level)
{
    return ProcessBufferHeap.dump(logger, static_cast<ELOG_LEVEL>(level));
}

} // namespace zoz
