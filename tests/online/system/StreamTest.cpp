// Memory and file streams: typed reads and writes, bounds, positions.

#include "CVendrelFileStream.h"
#include "CVendrelMemoryStream.h"
#include "CVendrelRawFile.h"
#include "SystemTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace vendrel;

namespace {

// The first byte has its top bit set and its neighbour differs, so signed, unsigned and both byte
// orders can be told apart: 80 FF is 0xFF80 (LE) or 0x80FF (BE), negative as a short.
const unsigned char kBytes[] = {0x80, 0xFF, 0xFE, 0x7F, 0x01, 0x02, 0x03, 0x84};

struct ReadCase {
    const char* what;
    // Takes the base class, so one table serves memory and file streams.
    std::function<int(CVendrelStream&)> read;
    int value;
    int advance;
};

const ReadCase kReads[] = {
    {"Byte", [](CVendrelStream& s) { return s.ReadByte(); }, -128, 1},
    {"UByte", [](CVendrelStream& s) { return s.ReadUByte(); }, 0x80, 1},
    {"ShortLE", [](CVendrelStream& s) { return s.ReadShortLE(); }, int16_t(0xFF80), 2},
    {"UShortLE", [](CVendrelStream& s) { return s.ReadUShortLE(); }, 0xFF80, 2},
    {"ShortBE", [](CVendrelStream& s) { return s.ReadShortBE(); }, int16_t(0x80FF), 2},
    {"UShortBE", [](CVendrelStream& s) { return s.ReadUShortBE(); }, 0x80FF, 2},
    {"IntLE", [](CVendrelStream& s) { return s.ReadIntLE(); }, int32_t(0x7FFEFF80), 4},
    {"UIntLE", [](CVendrelStream& s) { return s.ReadUIntLE(); }, int32_t(0x7FFEFF80), 4},
    {"IntBE", [](CVendrelStream& s) { return s.ReadIntBE(); }, int32_t(0x80FFFE7Fu), 4},
    {"UIntBE", [](CVendrelStream& s) { return s.ReadUIntBE(); }, int32_t(0x80FFFE7Fu), 4},
};

// The caller gets a new[] block; the tests hand it to a stream with true as the last argument and
// do not free it themselves.
char* CopyOf(const unsigned char* bytes, size_t n)
{
    char* out = new char[n];
    std::memcpy(out, bytes, n);
    return out;
}

} // namespace

TEST(MemoryStream, TypedReadsDecodeAndStopAtTheEnd)
{
    for (const ReadCase& c : kReads) {
        CVendrelMemoryStream stream(CopyOf(kBytes, sizeof kBytes), sizeof kBytes, true);
        EXPECT_EQ(c.read(stream), c.value) << c.what;
        EXPECT_EQ(stream.GetPosition(), c.advance) << c.what;

        // Too few bytes left: nothing is read and the position holds.
        ASSERT_EQ(stream.SetPosition(int(sizeof kBytes) - c.advance + 1), 1);
        const int before = stream.GetPosition();
        EXPECT_EQ(c.read(stream), 0) << c.what;
        EXPECT_EQ(stream.GetPosition(), before) << c.what;
    }
}

TEST(MemoryStream, WritesEncodeAndStayInsideTheBuffer)
{
    char* buffer = new char[12]();
    CVendrelMemoryStream stream(buffer, 12, true);
    // Values wider than the field lose their high bits: 0x1FF is written as FF, 0x12345 as 45 23.
    EXPECT_EQ(stream.WriteByte(0x1FF), 1);
    EXPECT_EQ(stream.WriteShortLE(0x12345), 2);
    EXPECT_EQ(stream.WriteShortBE(0x1234), 2);
    EXPECT_EQ(stream.WriteIntLE(int(0xA1B2C3D4u)), 4);
    // 9 bytes are used by now. A typed write that does not fit writes nothing, while a raw Write
    // stores what fits, here 3 of 4.
    EXPECT_EQ(stream.WriteIntBE(0x01020304), 0) << "needs 4 bytes, 3 are left";
    EXPECT_EQ(stream.Write("xyzw", 4), 3);
    EXPECT_EQ(stream.GetPosition(), 12);
    const unsigned char expected[] = {0xFF, 0x45, 0x23, 0x12, 0x34, 0xD4, 0xC3, 0xB2, 0xA1, 'x', 'y', 'z'};
    EXPECT_EQ(std::memcmp(buffer, expected, sizeof expected), 0);

    ASSERT_EQ(stream.SetPosition(0), 1);
    char out[20];
    EXPECT_EQ(stream.Read(out, 20), 12);
    EXPECT_EQ(stream.Read(out, 20), 0);
    EXPECT_FALSE(stream.IsReadOnly());
}

TEST(MemoryStream, PositionsOutsideTheBufferAreRefused)
{
    CVendrelMemoryStream stream(CopyOf(kBytes, sizeof kBytes), sizeof kBytes, true);
    struct Case {
        bool skip;
        int amount;
        int result;
        int position;
    };
    // The cases share one stream, so each starts where the one before ended; do not reorder them.
    // Skipping -9 from 8 would reach -1, and 0x7FFFFFFF added to 8 overflows int, so the bound has
    // to hold without that sum wrapping.
    const Case cases[] = {
        {false, 3, 1, 3}, {true, 5, 1, 8}, {true, 1, 0, 8}, {true, -9, 0, 8}, {true, -8, 1, 0},
        {false, -1, 0, 0}, {false, 9, 0, 0}, {false, 8, 1, 8}, {true, 0x7FFFFFFF, 0, 8},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.skip ? stream.Skip(c.amount) : stream.SetPosition(c.amount), c.result) << c.amount;
        EXPECT_EQ(stream.GetPosition(), c.position) << c.amount;
    }
    stream.Close();
    EXPECT_EQ(stream.GetLength(), 0);
    EXPECT_EQ(stream.ReadIntLE(), 0);
}

TEST(FileStream, WritesThenReadsEveryTypedValue)
{
    // Declared first so that it is destroyed last, after the streams that open files in it.
    systemtest::ResourceFolder folder;
    {
        CVendrelFileStream out;
        ASSERT_EQ(out.Open("values.bin", 2), 1);
        EXPECT_FALSE(out.IsReadOnly());
        EXPECT_EQ(out.Write(kBytes, sizeof kBytes), int(sizeof kBytes));
        // Closed before the file is opened again, so buffered bytes are in it for the readers.
        out.Close();
    }
    for (const ReadCase& c : kReads) {
        CVendrelFileStream in;
        ASSERT_EQ(in.Open("values.bin", 1), 1);
        EXPECT_TRUE(in.IsReadOnly());
        EXPECT_EQ(in.GetLength(), int(sizeof kBytes));
        EXPECT_EQ(c.read(in), c.value) << c.what;
        EXPECT_EQ(in.GetPosition(), c.advance) << c.what;
        ASSERT_EQ(in.SetPosition(int(sizeof kBytes) - c.advance + 1), 1);
        EXPECT_EQ(c.read(in), 0) << c.what << " at the end";
    }

    // Appending (mode 8) adds after what is there; writing (mode 2) starts anew.
    {
        CVendrelFileStream more;
        ASSERT_EQ(more.Open("values.bin", 8), 1);
        EXPECT_EQ(more.WriteIntBE(0x0A0B0C0D), 4);
        EXPECT_EQ(more.WriteShortLE(0x0E0F), 2);
        EXPECT_EQ(more.WriteByte(0x10), 1);
        more.Close();
        CVendrelFileStream in;
        ASSERT_EQ(in.Open("values.bin", 1), 1);
        // 4 + 2 + 1 = 7 bytes follow the first 8.
        EXPECT_EQ(in.GetLength(), int(sizeof kBytes) + 7);
        ASSERT_EQ(in.Skip(int(sizeof kBytes)), 1);
        EXPECT_EQ(in.ReadUIntBE(), 0x0A0B0C0D);
        EXPECT_EQ(in.ReadUShortLE(), 0x0E0F);
        EXPECT_EQ(in.ReadUByte(), 0x10);
    }
    {
        CVendrelFileStream fresh;
        // Mode 4 starts anew as well: the 15 bytes are gone and the length is 4.
        ASSERT_EQ(fresh.Open("values.bin", 4), 1);
        EXPECT_EQ(fresh.WriteIntLE(7), 4);
        fresh.Close();
        CVendrelFileStream in;
        ASSERT_EQ(in.Open("values.bin", 1), 1);
        EXPECT_EQ(in.GetLength(), 4);
    }
}

TEST(RawFile, SeeksAndOpensWithinBounds)
{
    systemtest::ResourceFolder folder;
    folder.write("ten.bin", std::string("0123456789"));
    CVendrelRawFile file;
    // Length and seek on a file that is not open give 0 and need no handle.
    EXPECT_EQ(file.GetLength(), 0);
    EXPECT_EQ(file.Seek(0, 0), 0);
    ASSERT_EQ(file.Open("ten.bin", 1), 1);
    EXPECT_EQ(file.GetLength(), 10);

    struct Case {
        int offset, whence, result;
        long position;
    };
    // Each case starts at the position the last one left. Whence 0, 1 and 2 count from the start,
    // the current position and the end: 4, then 4 + 2 = 6, then 10 - 1 = 9. An unknown whence or a
    // target before the start is refused and leaves 9.
    const Case cases[] = {
        {4, 0, 1, 4}, {2, 1, 1, 6}, {-1, 2, 1, 9}, {0, 3, 0, 9}, {1, -1, 0, 9}, {-20, 0, 0, 9},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(file.Seek(c.offset, c.whence), c.result) << c.offset << "," << c.whence;
        EXPECT_EQ(std::ftell(file.m_pFile), c.position) << c.offset << "," << c.whence;
    }
    EXPECT_EQ(file.GetLength(), 10);
    EXPECT_EQ(std::ftell(file.m_pFile), 9) << "measuring keeps the position";
    file.Close();
    EXPECT_EQ(file.m_pFile, nullptr);

    EXPECT_EQ(file.Open("missing.bin", 1), 0);
    EXPECT_EQ(file.Open(nullptr, 1), 0);
    // Paths of 256 bytes or more are refused, not cut.
    const std::string longName(300, 'x');
    // Mode 2 creates files, so opening a cut name could succeed and write to the wrong path.
    EXPECT_EQ(file.Open(longName.c_str(), 2), 0);
    EXPECT_EQ(file.m_pFile, nullptr);
}
