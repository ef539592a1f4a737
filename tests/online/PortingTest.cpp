// The porting layer: field splitting, the string helpers, the file table,
// the clock, and the packed request form.

#include "MqbxPorting.h"
#include "OnlineTestSupport.h"
#include "SSEncDec.h"
#include "WebTestServer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace vendrel;

TEST(MqbxPorting, FieldSplittingCopiesTheFieldAndGivesItsOffset)
{
    struct Case {
        const char* text;
        int field;
        int outSize;
        const char* expected;
        int offset;
    };
    // The offset is counted in the whole text: in "a|b|cd" two fields and two separators come
    // before "cd", which gives 4. An empty field gives -1 just like a missing one, so the return
    // value cannot tell them apart.
    const Case cases[] = {
        {"a|b|c", 1, 16, "b", 2},
        {"a|b|c", 0, 16, "a", 0},
        {"a|b|c", 2, 16, "c", 4},
        {"a|b|c", 3, 16, "", -1},
        {"a||c", 1, 16, "", -1},
        {"a|b|cd", 2, 16, "cd", 4},
        {"", 0, 16, "", -1},
        {"abcdef|x", 0, 4, "abc", 0},  // cut to the buffer less one
        {"x|abcdef", 1, 1, "", 2},     // a one-byte buffer holds the zero only
    };
    for (const Case& c : cases) {
        char out[16];
        // Filled with a visible letter, so the comparison fails if the function forgets to write
        // the closing zero, also for a missing field.
        std::memset(out, 'Z', sizeof out);
        EXPECT_EQ(Mqbx_API_PARSE_DATA(c.text, out, c.outSize, c.field, '|'), c.offset) << c.text << " " << c.field;
        EXPECT_STREQ(out, c.expected) << c.text << " " << c.field;
        // getValue writes the same text but returns 0 in each of these cases, even where the other
        // function reports -1.
        EXPECT_EQ(getValue(c.text, out, c.outSize, c.field, '|'), 0);
        EXPECT_STREQ(out, c.expected);
    }
}

TEST(MqbxPorting, FieldSplittingIntoANewCopy)
{
    char* out = nullptr;
    EXPECT_EQ(Mqbx_API_PARSE_DATA_NEW("a|b|cd", &out, 2, '|'), 4);
    EXPECT_STREQ(out, "cd");
    delete[] out;
    // A missing field still gives an allocated empty string along with the -1, so the caller has
    // to delete[] the result either way.
    EXPECT_EQ(Mqbx_API_PARSE_DATA_NEW("a|b|cd", &out, 7, '|'), -1);
    EXPECT_STREQ(out, "");
    delete[] out;
}

TEST(MqbxPorting, StringHelpers)
{
    // An array and not a pointer to a literal, since the helper works in place. It removes leading
    // blanks and leaves the trailing one.
    char trimmed[] = "  x ";
    EXPECT_STREQ(Mqbx_API_STRTRIM(trimmed), "x ");
    // The last argument limits the comparison to that many characters, and -1 compares the whole
    // strings. "ABC" and "abd" agree in the first two and differ in the third.
    EXPECT_EQ(Mqbx_API_STRICMP("ABC", "abd", 2), 0);
    EXPECT_NE(Mqbx_API_STRICMP("ABC", "abd", -1), 0);
    EXPECT_EQ(Mqbx_API_STRICMP("ABC", "abc", -1), 0);
    EXPECT_EQ(Mqbx_API_STRICMP(nullptr, "abc", -1), -1);
    EXPECT_EQ(Mqbx_API_ATOI(nullptr), 0);
    EXPECT_EQ(Mqbx_API_ATOI("42x"), 42);
    const char* text = "a/b/c";
    // The last argument picks the end to search from: 1 finds the first slash, 0 the last one.
    EXPECT_EQ(Mqbx_API_STRCHR(text, '/', 1), text + 1);
    EXPECT_EQ(Mqbx_API_STRCHR(text, '/', 0), text + 3);
    EXPECT_EQ(Mqbx_API_STRCHR(text, '#', 1), nullptr);
    char secret[] = "hunter2";
    EXPECT_STREQ(Mqbx_API_STRSET(secret, '*'), "*******");
    char partly[] = "abcdef";
    EXPECT_STREQ(Mqbx_API_STRNSET(partly, '-', 2), "--cdef");
    EXPECT_STREQ(Mqbx_API_STRNSET(partly, '+', 0), "--cdef");
    char* copy = Mqbx_API_STRNEW("copy");
    EXPECT_STREQ(copy, "copy");
    delete[] copy;
}

TEST(MqbxPorting, FileTableHoldsEightFiles)
{
    onlinetest::TempBundle bundle;
    const std::string path = bundle.dir() + "/oconf.bar";
    fixtures::OnlineConfig().set("QGI", "12345").save(path);
    int handles[kMqbxFileSlots];
    for (int i = 0; i < kMqbxFileSlots; ++i) {
        handles[i] = Mqbx_API_FILE_OPEN(path.c_str(), "r");
        // Handles are the slot number plus one, which leaves 0 free to mean failure, both for a
        // full table and for a file that does not exist.
        EXPECT_EQ(handles[i], i + 1);
    }
    EXPECT_EQ(Mqbx_API_FILE_OPEN(path.c_str(), "r"), 0);
    // "QGI:12345" and its line end are 3 + 1 + 5 + 1 = 10 bytes. The read below asks for 16 and
    // gets those 10, and the zeroed buffer supplies the end of the string.
    EXPECT_EQ(Mqbx_API_FILE_GET_LENGTH(handles[0]), 10);
    char text[16] = {};
    EXPECT_EQ(Mqbx_API_FILE_READ(text, 1, 16, handles[0]), 10);
    EXPECT_STREQ(text, "QGI:12345\n");
    Mqbx_API_FILE_CLOSE(handles[3]);
    // The freed slot is used again and gives the same handle, 4. The loop below therefore closes
    // the reopened file through the old entry in the array.
    EXPECT_EQ(Mqbx_API_FILE_OPEN(path.c_str(), "r"), 4);
    for (int h : handles)
        Mqbx_API_FILE_CLOSE(h);
    EXPECT_EQ(Mqbx_API_FILE_OPEN((bundle.dir() + "/missing").c_str(), "r"), 0);
}

TEST(MqbxPorting, ClockDifferencesHoldAcrossTheWrap)
{
    // Starts 500 ticks before the 32-bit counter returns to 0, so after 1500 ticks it reads 1000.
    // The unsigned difference 1000 - start wraps in the same way and still gives 1500.
    onlinetest::VirtualClock clock(0xFFFFFFFFu - 499);
    const uint32_t start = Mqbx_API_GET_TIME();
    clock.advance(1500);
    EXPECT_LT(Mqbx_API_GET_TIME(), start);
    EXPECT_EQ(Mqbx_TimeSince(start), 1500u);
}

TEST(SSEncDec, PacksSixBitsPerSymbolLeastSignificantFirst)
{
    struct Case {
        std::string input;
        std::vector<int> indices;
    };
    // "abc" is 61 62 63 in hex. The low six bits of 61 give 33, its top two bits with the low four
    // of 62 give 9, the next four with the low two of 63 give 54, and the remaining six give 24.
    const Case cases[] = {
        {"abc", {33, 9, 54, 24}},
        {"a", {33, 1}},
        {"", {}},
        // A byte of 0x80 or more fills every bit beyond it with ones.
        {"\x80", {0, 62}},
        {"\xC1\x01", {1, 63, 0}},
    };
    for (const Case& c : cases) {
        std::vector<char> out(SSEncDec_PackedLength(c.input.size()) + 2, 'Z');
        EXPECT_EQ(SSEncDec_String2Blob(c.input.data(), c.input.size(), out.data()), c.indices.size());
        for (size_t i = 0; i < c.indices.size(); ++i)
            EXPECT_EQ(out[i], kSSEncDecSymbols[c.indices[i]]) << "symbol " << i << " of " << c.input.size() << " bytes";
        // The result ends with a zero after the last symbol, which the count does not include. The
        // buffer must have room for it.
        EXPECT_EQ(out[c.indices.size()], '\0');
    }
}

TEST(SSEncDec, TestServerUnpacksWhatTheClientPacks)
{
    const std::string text = "f|15|i|3|u|Hero|p|secret|";
    std::vector<char> out(SSEncDec_PackedLength(text.size()) + 2);
    SSEncDec_String2Blob(text.data(), text.size(), out.data());
    EXPECT_EQ(onlinetest::UnpackRequestText(out.data()), text);
}

TEST(MqbxPorting, TheFieldReaderGivesTheFieldsInTurnAsTheLookUpByNumberDoes)
{
    const struct {
        const char* text;
        int size;
    } cases[] = {{"a|b|c", 16}, {"a||c|", 16}, {"", 16}, {"|", 16}, {"long|x", 3}, {"ab|cd", 1}};
    for (const auto& c : cases) {
        Mqbx_FieldReader reader(c.text, '|');
        // Six calls go past the last field of each text, so the reader must keep giving empty
        // strings at the end. "long|x" with size 3 shows that cutting a field to "lo" does not
        // shift the next one, which is still "x".
        for (int n = 0; n < 6; ++n) {
            char out[16];
            Mqbx_API_PARSE_DATA(c.text, out, c.size, n, '|');
            EXPECT_EQ(reader.Next(c.size), out) << c.text << " field " << n;
        }
    }
    // A null text behaves like an empty one.
    Mqbx_FieldReader none(nullptr, '|');
    EXPECT_EQ(none.Next(8), "");
    Mqbx_FieldReader skipping("a|b|c", '|');
    skipping.Skip(2);
    EXPECT_EQ(skipping.Next(8), "c");
}
