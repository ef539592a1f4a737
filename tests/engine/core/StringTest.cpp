/*
 * Checks the string class for its storage, conversions, comparisons and ownership of memory. Short
 * texts live inside the object and longer ones in a heap block of exactly the needed size, so the
 * tests watch isInline, allocated_size and the address of the text as well as its characters. A
 * block can be marked as not to be freed; the tests then act as its owner and release it
 * themselves. Several mistakes, such as reading a freed block, may become visible only under the
 * address sanitizer.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>
#include <utility>

#include "zozString.h"

using namespace zoz;
using core::stringc;
using core::stringw;

namespace {

std::string repeat(char c, u32 n)
{
    return std::string(n, c);
}

TEST(String, ShortTextsStayInTheObjectLongerOnesTakeAnExactBlock)
{
    struct Case {
        u32 length;
        bool inlineStorage;
        u32 allocated;
    };
    // The allocated size includes the terminator, so 14 characters fill the 15 inline places and
    // the 15th forces a block of 16.
    const Case cases[] = {
        {0, true, 1}, {1, true, 2}, {14, true, 15}, {15, false, 16}, {16, false, 17}, {40, false, 41},
    };
    for (const Case& c : cases) {
        const std::string text = repeat('x', c.length);
        stringc fromText(text.c_str());
        EXPECT_EQ(c.inlineStorage, fromText.isInline()) << c.length;
        EXPECT_EQ(c.allocated, fromText.allocated_size()) << c.length;
        EXPECT_EQ(c.length, fromText.size());
        EXPECT_STREQ(text.c_str(), fromText.c_str());

        stringc copy;
        copy = fromText;
        EXPECT_EQ(c.inlineStorage, copy.isInline()) << c.length;
        EXPECT_STREQ(text.c_str(), copy.c_str());

        stringw wide(text.c_str());
        // The inline limit counts characters and not bytes, so wide strings switch to the heap at
        // the same length.
        EXPECT_EQ(c.inlineStorage, wide.isInline()) << c.length;
        EXPECT_EQ(c.length, wide.size());
    }
}

TEST(String, NullTextGivesEmptyStringAndKeepsTheBlock)
{
    // A typed null pointer selects the constructor and the assignment that take text.
    const c8* none = nullptr;
    stringc fromNull(none);
    EXPECT_EQ(0u, fromNull.size());
    EXPECT_STREQ("", fromNull.c_str());

    stringc s("a text long enough for a heap block");
    const c8* block = s.c_str();
    s = none;
    EXPECT_EQ(0u, s.size());
    EXPECT_STREQ("", s.c_str());
    // Assigning null just empties the text. The address stays the same and the string remains on
    // the heap, ready for reuse.
    EXPECT_EQ(block, s.c_str());
    EXPECT_FALSE(s.isInline());
    // An empty string is not equal to a null pointer, although it was made empty by one.
    EXPECT_FALSE(s == none);
}

TEST(String, AssignmentFromItsOwnTextWorks)
{
    stringc heap("0123456789abcdefghij");
    // The source lies inside the block being replaced, so its characters must be copied before
    // that block is freed.
    heap = heap.c_str() + 3;
    EXPECT_STREQ("3456789abcdefghij", heap.c_str());
    heap = heap.c_str() + 10;
    EXPECT_STREQ("defghij", heap.c_str());
    // Seven characters are left, so the text moves from the heap into the object while its source
    // is still in the old block.
    EXPECT_TRUE(heap.isInline());
    // Source and target now overlap within the inline storage, so the copy must not overwrite
    // characters it has yet to read.
    heap = heap.c_str() + 1;
    EXPECT_STREQ("efghij", heap.c_str());
    heap = heap.c_str();
    EXPECT_STREQ("efghij", heap.c_str());

    stringc self("abc");
    self = self;
    EXPECT_STREQ("abc", self.c_str());
    // Appending needs the old length and text even if the storage changes, or the loop would chase
    // its own end.
    self.append(self);
    EXPECT_STREQ("abcabc", self.c_str());
    self += self.c_str() + 4;
    EXPECT_STREQ("abcabcbc", self.c_str());
}

TEST(String, SubStringClipsToTheText)
{
    struct Case {
        u32 begin;
        s32 length;
        const c8* expected;
    };
    // Too long a length is cut, so 100 from index 2 gives 4 characters. A start at or past the
    // end, or a length of zero or less, gives an empty string.
    const Case cases[] = {
        {2, 100, "cdef"}, {6, 1, ""}, {0, 0, ""}, {0, -3, ""}, {1, 2, "bc"}, {0, 6, "abcdef"}, {5, 1, "f"}, {7, 2, ""},
    };
    const stringc text("abcdef");
    for (const Case& c : cases) {
        const stringc part = text.subString(c.begin, c.length);
        EXPECT_STREQ(c.expected, part.c_str()) << c.begin << "," << c.length;
        EXPECT_EQ(std::strlen(c.expected), part.size());
    }
    const stringc longText("0123456789abcdefghijklmnop");
    EXPECT_STREQ("23456789abcdefg", longText.subString(2, 15).c_str());
    // The block fits the 15 characters and the terminator, not the longer text it was taken from.
    EXPECT_EQ(16u, longText.subString(2, 15).allocated_size());
    EXPECT_TRUE(longText.subString(2, 14).isInline());
}

TEST(String, OrderComparesSignedCharactersThenLength)
{
    struct Case {
        const c8* a;
        const c8* b;
        bool less;
    };
    const Case cases[] = {
        {"ab", "abc", true},  {"abc", "abd", true},    {"b", "abc", false}, {"abc", "ab", false},
        {"abc", "abc", false}, {"", "a", true},         {"a", "", false},
        // 0xE9 is negative as a signed char, so it sorts before 'a'.
        {"\xE9", "a", true},   {"a", "\xE9", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.less, stringc(c.a) < stringc(c.b)) << c.a << " < " << c.b;

    // Wide characters at both ends of the signed range.
    const wchar_t low[] = {(wchar_t)(-2147483647 - 1), 0};
    const wchar_t high[] = {(wchar_t)2147483647, 0};
    EXPECT_TRUE(stringw(low) < stringw(high));
    EXPECT_FALSE(stringw(high) < stringw(low));
}

TEST(String, EqualityAgainstCStrings)
{
    const stringc s("abc");
    EXPECT_TRUE(s == "abc");
    // A text that is a prefix of the other must not match, whichever of the two is shorter.
    EXPECT_FALSE(s == "ab");
    EXPECT_FALSE(s == "abcd");
    EXPECT_FALSE(s == "abd");
    EXPECT_TRUE(stringc() == "");
    EXPECT_TRUE(s == stringc("abc"));
    EXPECT_TRUE(s != stringc("abC"));
}

TEST(String, NumbersAsText)
{
    struct Case {
        u32 value;
        const c8* text;
    };
    // The largest value needs ten digits, and zero must still produce one.
    const Case cases[] = {{0, "0"}, {7, "7"}, {10, "10"}, {4294967295u, "4294967295"}, {1000000, "1000000"}};
    for (const Case& c : cases) {
        stringc appended("n=");
        appended += c.value;
        EXPECT_EQ(std::string("n=") + c.text, appended.c_str());
        EXPECT_STREQ(c.text, stringc(c.value).c_str());
    }

    struct SignedCase {
        s32 value;
        const c8* text;
    };
    // The smallest value has no positive counterpart in 32 bits, so simply negating it before
    // writing the digits would overflow.
    const SignedCase signedCases[] = {{0, "0"}, {-5, "-5"}, {123, "123"}, {-2147483647 - 1, "-2147483648"}};
    for (const SignedCase& c : signedCases) {
        stringc appended;
        appended += c.value;
        EXPECT_STREQ(c.text, appended.c_str());
        EXPECT_STREQ(c.text, stringc(c.value).c_str());
    }

    stringw wide(L"v");
    wide += 1.5f;
    // Fractions are written with six decimals, padded with zeros.
    EXPECT_TRUE(wide == L"v1.500000");
    stringw negative;
    negative += -0.25f;
    EXPECT_TRUE(negative == L"-0.250000");
}

TEST(String, ConversionBetweenCharacterTypes)
{
    // Bytes widen as signed values; wide characters narrow to their low byte.
    const stringw wide("a\xE9");
    EXPECT_EQ((wchar_t)'a', wide[0]);
    // The byte 0xE9 is 233 unsigned and 233 - 256 = -23 as a signed character.
    EXPECT_EQ((wchar_t)-23, wide[1]);

    // Static: GCC 12 at -O3 takes this short local array for unset once the
    // conversion loop is inlined and vectorised.
    static const wchar_t text[] = {L'A', (wchar_t)0x141, (wchar_t)0x1FF, 0};
    const stringc narrow(text);
    EXPECT_EQ('A', narrow[0]);
    // 0x141 keeps its low byte 0x41, which is 'A'; nothing replaces or rejects a character that
    // does not fit.
    EXPECT_EQ('A', narrow[1]);
    EXPECT_EQ((c8)0xFF, narrow[2]);
    EXPECT_EQ(3u, narrow.size());

    const stringc back(wide);
    // Widening and narrowing again restores the byte, since the low byte of -23 is 0xE9.
    EXPECT_STREQ("a\xE9", back.c_str());

    // A character of the other type is appended as a character, not as the
    // number it would promote to.
    stringw path(L"dir");
    path += '/';
    EXPECT_TRUE(path == L"dir/");
    stringc name("file");
    name += L'.';
    EXPECT_STREQ("file.", name.c_str());
    stringc count("n");
    count += 7;
    EXPECT_STREQ("n7", count.c_str());
}

TEST(String, AppendingGrowsToExactlyTheNewSize)
{
    stringc s("0123456789");
    // Ten characters and four more make 14, the most that fits inline with a terminator.
    s += "abcd";
    EXPECT_TRUE(s.isInline());
    EXPECT_EQ(15u, s.allocated_size());
    s += "e";
    EXPECT_FALSE(s.isInline());
    EXPECT_EQ(16u, s.allocated_size());
    EXPECT_STREQ("0123456789abcde", s.c_str());
    s.append('f');
    // One more character asks for one more place. No slack is kept, so adding characters one by
    // one to a heap string needs new storage each time.
    EXPECT_EQ(17u, s.allocated_size());
    EXPECT_STREQ("0123456789abcdef", s.c_str());

    const stringc sum = stringc("left ") + "right";
    EXPECT_STREQ("left right", sum.c_str());
}

TEST(String, CutByReallocateKeepsATerminator)
{
    stringc s("abcdefghijklmnopqrstuvwxyz");
    // The argument counts the terminator too, so 5 places keep 4 characters, and a text that fits
    // again returns to the inline storage.
    s.reallocate(5);
    EXPECT_EQ(4u, s.size());
    EXPECT_STREQ("abcd", s.c_str());
    EXPECT_TRUE(s.isInline());

    stringc inlineText("abcdefgh");
    inlineText.reallocate(3);
    EXPECT_STREQ("ab", inlineText.c_str());

    stringc zero("abc");
    // Even with no places requested a terminator must remain, so that c_str stays readable.
    zero.reallocate(0);
    EXPECT_EQ(0u, zero.size());
    EXPECT_STREQ("", zero.c_str());

    stringc grown("abc");
    grown.reallocate(40);
    EXPECT_STREQ("abc", grown.c_str());
    // Growing reserves room without changing the text or its size.
    EXPECT_EQ(40u, grown.allocated_size());
}

TEST(String, StorageMarkedDoNotFreeIsNeverFreed)
{
    // The block is read after each replacement: freeing it would be caught
    // by the address sanitizer as a use after free.
    const struct {
        const c8* replacement;
    } cases[] = {{"short"}, {"a replacement long enough for the heap"}};
    for (const auto& c : cases) {
        stringc owner("a block that someone else owns here");
        const c8* block = owner.c_str();
        owner.setDoNotFree(true);
        // The two replacements cover both ways of taking new text, inline and as a heap block;
        // neither may release the marked one.
        owner = stringc(c.replacement);
        EXPECT_STREQ(c.replacement, owner.c_str());
        // The mark belongs to the old block. Left in place it would make the string leak the new
        // one.
        EXPECT_FALSE(owner.getDoNotFree());
        EXPECT_EQ('a', block[0]);
        ::operator delete(const_cast<c8*>(block));
    }

    stringc fromText("another block that someone else owns");
    const c8* block = fromText.c_str();
    fromText.setDoNotFree(true);
    fromText = "new text that also needs a heap block";
    EXPECT_EQ('a', block[0]);
    ::operator delete(const_cast<c8*>(block));

    stringc destroyed("a third block that someone else owns");
    block = destroyed.c_str();
    destroyed.setDoNotFree(true);
    // The destructor is called by hand so that the block can be examined afterwards.
    destroyed.~stringc();
    EXPECT_EQ('a', block[0]);
    ::operator delete(const_cast<c8*>(block));
    // A fresh string is built in the same place because the destructor runs again at the end of
    // the scope and needs a live object.
    new (&destroyed) stringc();
}

TEST(String, SearchesEraseAndCase)
{
    stringc path("dir/sub/file.ext");
    EXPECT_EQ(7, path.findLast('/'));
    EXPECT_EQ(3, path.findFirst('/'));
    EXPECT_EQ(-1, path.findLast('#'));
    // The search starts at index 4, just past the first slash at 3, so it finds the second.
    EXPECT_EQ(7, path.findNext('/', 4));
    path.erase(0);
    EXPECT_STREQ("ir/sub/file.ext", path.c_str());
    path.erase(path.size() - 1);
    EXPECT_STREQ("ir/sub/file.ex", path.c_str());

    // The bracket directly follows 'Z' in ASCII, so an upper limit that is one too high would
    // change it.
    stringc mixed("AbC-Z[");
    mixed.make_lower();
    EXPECT_STREQ("abc-z[", mixed.c_str());
    EXPECT_TRUE(stringc("ABC").equals_ignore_case(stringc("abc")));
    EXPECT_FALSE(stringc("ABC").equals_ignore_case(stringc("abd")));
}

} // namespace

namespace {

TEST(String, MovingHandsOnTheBlockAndEmptiesTheSource)
{
    struct Case {
        const c8* text;
        bool heap;
    };
    const Case cases[] = {{"", false}, {"short", false}, {"a text long enough to need a heap block", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        stringc source(c.text);
        const c8* block = source.c_str();
        stringc moved(std::move(source));
        EXPECT_STREQ(c.text, moved.c_str());
        // A heap text changes hands by its pointer and keeps its address. An inline text has to be
        // copied, so its address differs.
        EXPECT_EQ(c.heap, moved.c_str() == block);
        EXPECT_EQ(c.heap, !moved.isInline());
        // Reading the source after the move is intended: the class promises an empty inline string
        // there, not merely some valid state.
        EXPECT_TRUE(source.empty());
        EXPECT_TRUE(source.isInline());

        // Assignment frees the target's own block first (the leak checker
        // would see it otherwise) and leaves the source usable.
        stringc target("the target's own long text, freed on assignment");
        target = std::move(moved);
        EXPECT_STREQ(c.text, target.c_str());
        EXPECT_EQ(c.heap, target.c_str() == block);
        EXPECT_TRUE(moved.empty());
        moved = "usable again after the move, with a block of its own";
        EXPECT_STREQ("usable again after the move, with a block of its own", moved.c_str());
    }

    // A block marked not to be freed stays so marked with its new holder.
    stringc owner("a block that someone else owns, moved");
    const c8* block = owner.c_str();
    owner.setDoNotFree(true);
    stringc holder(std::move(owner));
    // The mark travels with the block. Were it lost, the new holder would free memory it does not
    // own when it is replaced below.
    EXPECT_TRUE(holder.getDoNotFree());
    EXPECT_FALSE(owner.getDoNotFree());
    holder = "replaced";
    EXPECT_EQ('a', block[0]);
    ::operator delete(const_cast<c8*>(block));
}

} // namespace
