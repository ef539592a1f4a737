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
    int ReadByte() override;
    int ReadUByte() override;
    int ReadShortLE() override;
    int ReadUShortLE() override;
    int ReadIntLE() override;
    int ReadUIntLE() override;
    int ReadShortBE() override;
    int ReadUShortBE() override;
    int ReadIntBE() override;
    int ReadUIntBE() override;
    int Write(const void* buffer, int count) override;
    int WriteByte(int value) override;
    int WriteShortLE(int value) override;
    int WriteIntLE(int value) override;
    int WriteShortBE(int value) override;
    int WriteIntBE(int value) override;
    void Close() override;

    CVendrelRawFile m_rawFile;
    int m_openMode;

private:
    /// Reads `n` bytes; false (the bytes zero) when the file ends first.
    bool Take(unsigned char* out, int n);
};

} // namespace vendrel
