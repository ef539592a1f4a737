#pragma once

#include <cstdio>

namespace vendrel {

/// A C file in the bundle's resource folder.
class CVendrelRawFile {
public:
    CVendrelRawFile();
    virtual ~CVendrelRawFile();

    /// Opens resource folder + `name`: mode bits 2 or 4 write ("wb"), else bit
    /// 8 appends ("ab"), else reads ("rb"). 1 when a file was opened; a path
    /// of 256 bytes or more is refused.
    int Open(const char* name, int mode);
    int Read(void* buffer, unsigned count);
    int Write(const void* buffer, unsigned count);
    /// whence 0 start, 1 current, 2 end; 1 when the move succeeded, 0 else
    /// (also for any other whence, which leaves the position as it was).
    int Seek(int offset, int whence);
    /// Length of the open file, 0 when none is open.
    int GetLength();
    void Close();

    FILE* m_pFile;
};

} // namespace vendrel
