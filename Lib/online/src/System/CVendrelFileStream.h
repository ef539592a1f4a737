#pragma once

#include "CVendrelRawFile.h"
#include "CVendrelStream.h"

namespace vendrel {

/// A stream over a file of the resource folder.
class CVendrelFileStream : public CVendrelStream {
public:
    CVendrelFileStream();
    ~CVendrelFileStream() override;

    /// Opens the file (open modes of `CVendrelRawFile::Open`); 1 when open.
    int Open(const char* name, int mode);

    int GetLength() override;
    int GetPosition() override;
    int SetPosition(int position) override;
    int Skip(int count) override;
    bool IsReadOnly() override;
    int Read(void* buffer, int count) override;
    int Write(const void* buffer, int count) override;
    void Close() override;

    CVendrelRawFile m_rawFile;
    int m_openMode;

private:
    /// Reads `n` bytes; false (the bytes zero) when the file ends first.
    bool Take(unsigned char* out, int n) override;
    int Put(const unsigned char* in, int n) override;
};

} // namespace vendrel
