#pragma once

#include "CVendrelStream.h"

namespace vendrel {

class CVendrelResourceManager;

/// A stream over a buffer in memory. Reads and writes stay inside the
/// buffer: what does not fit is neither read nor written.
class CVendrelMemoryStream : public CVendrelStream {
public:
    /// Loads the named resource from the host's packs, else from the loose
    /// file of that name in the resource folder; empty when found nowhere.
    explicit CVendrelMemoryStream(const char* name);
    /// The same, searching the packs of `packs` (none when null).
    CVendrelMemoryStream(const char* name, CVendrelResourceManager* packs);
    /// A stream over `length` bytes at `buffer`, freed by the stream when `owned`
    /// (it must then come from new[]).
    CVendrelMemoryStream(char* buffer, int length, bool owned);
    ~CVendrelMemoryStream() override;

    int GetLength() override;
    int GetPosition() override;
    int SetPosition(int position) override;
    int Skip(int count) override;
    bool IsReadOnly() override;
    int Read(void* buffer, int count) override;
    int Write(const void* buffer, int count) override;
    void Close() override;

    char* m_pStart;
    char* m_pCur;
    int m_length;
    bool m_bOwned;

private:
    void Load(const char* name, CVendrelResourceManager* packs);
    /// Copies `n` bytes at the pointer into `out` and advances; false (and
    /// nothing moved) when fewer than `n` remain.
    bool Take(unsigned char* out, int n) override;
    /// All `n` bytes or none.
    int Put(const unsigned char* in, int n) override;
    int Remaining() const { return m_pStart ? m_length - int(m_pCur - m_pStart) : 0; }
};

} // namespace vendrel
