// The game's file streams: the binary file stream over the engine's file
// system and the platform layer's file handle, both reading one file with
// a sequence of reads, seeks and skips taken from the input. The first byte
// gives the length of that sequence; the rest of the input is the file.

#include "FuzzFiles.h"
#include "FuzzTarget.h"

#include "CFileSystem.h"
#include "CNDSFile.h"
#include "CZozDevice.h"
#include "FileSystemIPhone.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Runs one script of operations twice over the same file, first through CNDSFile and then through
// the _FileHandle, and aborts when a size or a read count doesn't fit the bytes that were written.
// The entry point splits the input, writes the file part into a scratch folder and gives each
// runner a fresh Script, so both start at the first operation. The runners map operation bytes
// differently, so one script means different things to each. The global file system is set just
// for the CNDSFile pass.
void require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "file stream: %s\n", what);
        std::abort();
    }
}

// Reads the operations' arguments from the script.
class Script {
public:
    Script(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool done() const { return m_pos >= m_size; }
    // Past the end this gives 0 without moving, so an operation cut short by the end of the script
    // still gets its arguments.
    uint8_t byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    int32_t int32()
    {
        uint32_t v = 0;
        // Lowest byte first: FE FF FF FF becomes 0xFFFFFFFE and is returned as -2.
        for (int i = 0; i < 4; ++i)
            v |= uint32_t(byte()) << (8 * i);
        return int32_t(v);
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

// The most a read can ask for: a count byte of 255 times 3. Both runners rely on that factor, so
// raise the two together or reads run past the buffer.
const long kBuffer = 3 * 255;

void runStream(CNDSFile& file, Script script, long fileSize)
{
    char buffer[kBuffer];
    require(file.GetFileSize() == fileSize, "size of the stream");
    while (!script.done()) {
        switch (script.byte() % 6) {
        case 0: {
            const long count = script.byte() * 3;
            const long got = file.Read(buffer, count);
            // A short count is accepted, since a read may meet the end of the file.
            require(got >= 0 && got <= count, "read count");
            break;
        }
        case 1: file.ReadShort(); break;
        case 2: file.ReadUnsignedShort(); break;
        case 3: file.ReadUnsignedByte(); break;
        case 4: {
            // Taken in its own statement because the order in which call arguments are evaluated
            // is not fixed; the origin byte must leave the script before the offset.
            const int origin = script.byte() % 3;
            file.Seek(origin, script.int32());
            break;
        }
        default: require(file.GetFileSize() == fileSize, "size after seeks"); break;
        }
    }
}

void runHandle(FileSystemIPhone::_FileHandle& handle, Script script, uint64_t fileSize)
{
    char buffer[kBuffer];
    require(handle.size() == fileSize, "size of the handle");
    while (!script.done()) {
        switch (script.byte() % 8) {
        case 0: {
            const uint64_t count = script.byte() * 3;
            handle.read(buffer, count);
            break;
        }
        case 1: handle.readByte(); break;
        case 2: handle.readShort(); break;
        case 3: handle.readInt(); break;
        case 4: handle.readFloat(); break;
        // The offset is unsigned here, so -1 seeks to 4294967295, while skip gets the signed
        // value.
        case 5: handle.seek(uint32_t(script.int32())); break;
        case 6: handle.skip(script.int32()); break;
        default: {
            const uint64_t at = handle.tell();
            // The offset is noted before size() is called, so a size() that moves it and doesn't
            // put it back is caught.
            require(handle.size() == fileSize && handle.tell() == at, "size keeps the offset");
            break;
        }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzScratchFolder folder("stream");
    static zoz::io::IFileSystem* fs = zoz::io::createFileSystem();
    // An empty input has to leave here: data[0] would not exist and size - 1 would wrap around.
    if (folder.path().empty() || size == 0)
        return 0;
    // With 10 input bytes, a first byte of 4 gives 4 script bytes and a 5-byte file; a first byte
    // of 200 is cut to 9 and leaves the file empty.
    const size_t scriptSize = data[0] < size - 1 ? data[0] : size - 1;
    const uint8_t* script = data + 1;
    const uint8_t* content = script + scriptSize;
    const size_t contentSize = size - 1 - scriptSize;
    if (!writeFuzzFile(folder.file("data.bin"), content, contentSize))
        return 0;

    g_zozFileSystem = fs;
    {
        // The inner scope destroys the stream while the global file system is still set.
        CNDSFile file;
        if (file.Open(folder.file("data.bin").c_str()))
            runStream(file, Script(script, scriptSize), long(contentSize));
    }
    g_zozFileSystem = nullptr;

    FileSystemIPhone::_FileHandle handle((folder.path() + "/").c_str(), "data.bin", false);
    if (handle.isOpen())
        runHandle(handle, Script(script, scriptSize), contentSize);
    return 0;
}

std::vector<std::string> ThorskFuzzSeeds()
{
    std::vector<std::string> seeds;
    // The length goes into one byte, so a script may have at most 255 bytes; a longer one would be
    // split at the wrong place.
    auto seed = [&](const std::string& script, const std::string& content) {
        seeds.push_back(std::string(1, char(script.size())) + script + content);
    };
    // Lengths are given because the text holds zero bytes. The content is 4 + 60 + 4 = 68 bytes,
    // so the offsets 0x44 and 0x43 below are its end and its last byte; the final four bytes are
    // the float 1.0.
    const std::string content = std::string("\x34\x12\xFE\xFF", 4) + std::string(60, 'x') + std::string("\0\0\x80\x3F", 4);
    // Reads of each width, then from the end and back.
    seed(std::string("\x00\x05\x01\x02\x03\x05", 6), content);
    // As the stream reads it: seek with origin 2 by 4, read a short, seek with origin 1 by -2,
    // read an unsigned short, check the size.
    seed(std::string("\x04\x02\x04\x00\x00\x00\x01\x04\x01\xFE\xFF\xFF\xFF\x02\x05", 15), content);
    // As the handle reads it: seek to 16, skip 10, read an int and a float, check the size.
    seed(std::string("\x05\x10\x00\x00\x00\x06\x0A\x00\x00\x00\x03\x04\x07", 13), content);
    seed("", "");
    // Seeks and skips to 0, 1, the largest and the most negative offsets
    // from each origin, then reads of every width there; the longest script.
    for (const char* at : {"\x00\x00\x00\x00", "\x01\x00\x00\x00", "\xFF\xFF\xFF\x7F", "\x00\x00\x00\x80",
                           "\xFF\xFF\xFF\xFF", "\x44\x00\x00\x00", "\x43\x00\x00\x00"})
        for (char origin : {'\0', '\1', '\2'}) {
            std::string script = std::string("\x04", 1) + origin + std::string(at, 4) + std::string("\x00\xFF\x01\x02\x03\x05", 6);
            // This half is laid out for the handle's operations, the one before for the stream's;
            // each runner still goes through both halves with its own modulus.
            script += std::string("\x06", 1) + std::string(at, 4) + std::string("\x03\x04\x07\x05", 4) + std::string(at, 4);
            seed(script, content);
            seed(script, "");
            seed(script, "\x01");
        }
    std::string longest;
    for (int i = 0; i < 255; ++i)
        longest += char(i % 8 == 0 ? 0 : i % 8);
    seed(longest, content);
    return seeds;
}
