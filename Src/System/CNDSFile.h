#pragma once

// The game's binary file stream. Bundle files are opened by name through the
// engine file system (the mounted archives answer first); save files are
// opened in the Documents folder. The stream has no format of its own:
// callers read raw blocks and 1- and 2-byte values, all little-endian.

namespace zoz {
namespace io {
class IReadFile;
class IWriteFile;
} // namespace io
} // namespace zoz

class CNDSFile {
public:
    CNDSFile();
    virtual ~CNDSFile();

    /// Opens a bundle file for reading; true when it was found.
    bool Open(const char* name);
    /// Opens a file of the Documents folder: for reading, or for writing
    /// (created or emptied) when write is set; true when it was obtained.
    bool OpenSaveFile(const char* name, bool write);
    /// Reads up to count bytes; returns the number that arrived.
    long Read(void* destination, long count);
    int GetFileSize();
    /// Writes count bytes to the open save file; returns the number written.
    long Write(void* source, long count);
    /// Missing bytes at the end of the file read as 0.
    short ReadShort();
    unsigned short ReadUnsignedShort();
    unsigned char ReadUnsignedByte();
    /// origin 0: from the start; 2: offset bytes before the end; other: from here.
    void Seek(int origin, int offset);
    /// Lets go of the open files; a second call does nothing.
    void Close();

    /// Writes a save file whole or not at all: the bytes go to a temporary
    /// file beside it, always newly created (whatever stood at its name,
    /// a link included, is removed, never written through), which then
    /// replaces the save in one rename. A failure leaves the previous save
    /// as it was. True when the save was replaced.
    static bool WriteSaveFileWhole(const char* name, const void* data, long size);

    /// Full path of a file of the Documents folder.
    static const char* GetSaveFilePath(const char* name, char* buffer, unsigned long bufferSize);

private:
    zoz::io::IReadFile* m_pReadFile;
    zoz::io::IWriteFile* m_pWriteFile;
};
