/*
 * Exercises the concrete attribute classes one at a time through the IAttribute interface, with no
 * surrounding list. Most tests create an attribute with new, hand it to Attr, which gives the
 * reference back at the end of the scope, and then compare getters directly or read the text back
 * after a setter. Tables hold lambdas instead of objects, so a row starts from a fresh attribute
 * and sees nothing an earlier row changed. Tests that look at reference counts or use a concrete
 * class directly keep a raw pointer and call drop themselves.
 */
#include <cmath>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "CAttributeImpl.h"
#include "ITexture.h"

using namespace zoz;
using namespace zoz::io;

namespace {

/// Holds one reference to an attribute.
struct Attr {
    // Takes over the reference that new gives and adds none, so the drop in the destructor is the
    // matching release. Keep an Attr as a local and do not copy it: a copy would drop the same
    // reference a second time.
    explicit Attr(IAttribute* a) : p(a) {}
    ~Attr() { p->drop(); }
    IAttribute* operator->() const { return p; }
    IAttribute* p;
};

// The nullptr marks the end of the literals, since no count is passed along with the list.
// Positions count from 0, so "high" is 1 and position 5 lies outside.
const c8* const kLevels[] = {"low", "high", nullptr};
// Just its address matters. It is a global so that the table's lambda and the expected integer
// name the same object without a capture.
int gTarget = 0;

// Gives a std::string so that EXPECT_EQ compares characters, not pointers, and prints readable
// text on failure.
std::string narrow(const core::stringc& s) { return s.c_str(); }

TEST(AttributeKinds, ScalarGettersOfEveryKind)
{
    // Captured by reference in the "binary" row, so it has to live until the loop below has run
    // that row.
    unsigned char blob[] = {0x0A, 0xFF};
    struct Case {
        const char* what;
        // Called inside the loop, so the attribute exists for the length of its row and is
        // released by Attr even when an expectation fails.
        std::function<IAttribute*()> make;
        // Fractions are cut toward zero, not rounded down: -2.75 gives -2 here while asFloat keeps
        // -2.75.
        s32 asInt;
        f32 asFloat;
        // For numbers this means non-zero, so -3 and the enum position -1 are both true. Text
        // follows another rule: "TRUE" is true, but "12.5abc" is false although it reads as 12.5.
        bool asBool;
        const char* asString;
        E_ATTRIBUTE_TYPE type;
        const wchar_t* typeString;
    };
    // The colour rows share one worked value. Alpha 255, red 255, green 127, blue 0 form the word
    // 0xFFFF7F00, which is 4294934272 unsigned (asFloat) and -33024 signed (asInt). The colorf row
    // reaches the same word because 0.5 * 255 = 127.5 is cut to 127, yet its text keeps 0.500000
    // where the byte colour shows 127 / 255 = 0.498039. An enum finds "HIGH" at position 1 without
    // regard to case but keeps the text as given; "mid" has no position and gives -1.
    const Case cases[] = {
        {"int", [] { return new CIntAttribute("a", 7); }, 7, 7.f, true, "7", EAT_INT, L"int"},
        {"negative int", [] { return new CIntAttribute("a", -3); }, -3, -3.f, true, "-3", EAT_INT, L"int"},
        {"float", [] { return new CFloatAttribute("a", -2.75f); }, -2, -2.75f, true, "-2.750000", EAT_FLOAT, L"float"},
        {"zero float", [] { return new CFloatAttribute("a", 0.f); }, 0, 0.f, false, "0.000000", EAT_FLOAT, L"float"},
        {"bool", [] { return new CBoolAttribute("a", true); }, 1, 1.f, true, "true", EAT_BOOL, L"bool"},
        {"number text", [] { return new CStringAttribute("a", "12.5abc"); }, 12, 12.5f, false, "12.5abc", EAT_STRING, L"string"},
        {"true text", [] { return new CStringAttribute("a", L"TRUE"); }, 0, 0.f, true, "TRUE", EAT_STRING, L"string"},
        {"enum literal", [] { return new CEnumAttribute("a", "HIGH", kLevels); }, 1, 1.f, true, "HIGH", EAT_ENUM, L"enum"},
        {"enum outside", [] { return new CEnumAttribute("a", "mid", kLevels); }, -1, -1.f, true, "mid", EAT_ENUM, L"enum"},
        {"color", [] { return new CColorAttribute("a", video::SColor(255, 255, 127, 0)); }, -33024, 4294934272.f, true,
         "1.000000, 0.498039, 0.000000, 1.000000", EAT_COLOR, L"color"},
        {"colorf", [] { return new CColorfAttribute("a", video::SColorf(1.f, 0.5f, 0.f, 1.f)); }, -33024, 4294934272.f,
         true, "1.000000, 0.500000, 0.000000, 1.000000", EAT_COLORF, L"colorf"},
        {"vector3d", [] { return new CVector3DAttribute("a", core::vector3df(1.5f, -2.f, 3.f)); }, 1, 1.5f, true,
         "1.500000, -2.000000, 3.000000", EAT_VECTOR3D, L"vector3d"},
        {"position", [] { return new CPosition2DAttribute("a", core::position2di(4, 6)); }, 4, 4.f, true, "4, 6",
         EAT_POSITION2D, L"position"},
        {"zero rect", [] { return new CRectAttribute("a", core::recti()); }, 0, 0.f, false, "0, 0, 0, 0", EAT_RECT, L"rect"},
        {"binary", [&] { return new CBinaryAttribute("a", blob, 2); }, 0, 0.f, false, "0aff", EAT_BINARY, L"binary"},
        {"texture", [] { return new CTextureAttribute("a", nullptr, nullptr); }, 0, 0.f, false, "", EAT_TEXTURE, L"texture"},
        {"user pointer", [] { return new CUserPointerAttribute("a", &gTarget); }, (s32)(u32)(uintptr_t)&gTarget, 0.f,
         true, "", EAT_USER_POINTER, L"userPointer"},
        {"text array", [] { return new CStringWArrayAttribute("a", core::array<core::stringw>()); }, 0, 0.f, false, "",
         EAT_STRINGWARRAY, L"stringwarray"},
    };
    // The row's name goes into each failure message, since the line number alone would not tell
    // which kind failed.
    for (const Case& c : cases) {
        Attr a(c.make());
        EXPECT_EQ(a->getInt(), c.asInt) << c.what;
        EXPECT_FLOAT_EQ(a->getFloat(), c.asFloat) << c.what;
        EXPECT_EQ(a->getBool(), c.asBool) << c.what;
        EXPECT_EQ(narrow(a->getString()), c.asString) << c.what;
        EXPECT_EQ(a->getType(), c.type) << c.what;
        // Both sides are plain wchar_t pointers, so one becomes a std::wstring to get a comparison
        // of contents.
        EXPECT_EQ(std::wstring(a->getTypeString()), c.typeString) << c.what;
    }
}

// An integer has no meaning as a colour, vector or matrix, so these getters fall back to the
// answers of the interface. They are not all zeros: lines end at 1, the box starts at -1 and the
// quaternion is the identity. CAttributes gives different defaults for names it does not hold, so
// the two sets must not be merged.
TEST(AttributeKinds, KindsWithoutAConversionGiveTheInterfaceAnswers)
{
    Attr a(new CIntAttribute("a", 5));
    const video::SColorf cf = a->getColorf();
    EXPECT_EQ(cf, video::SColorf(1.f, 1.f, 1.f, 1.f));
    EXPECT_EQ(a->getColor().color, 0xFFFFFFFFu);
    EXPECT_EQ(a->getVector(), core::vector3df());
    EXPECT_EQ(a->getQuaternion(), core::quaternion(0.f, 0.f, 0.f, 1.f));
    EXPECT_TRUE(a->getMatrix().getDefinitelyIdentityMatrix());
    EXPECT_EQ(a->getLine2d().end, core::vector2df(1.f, 1.f));
    EXPECT_EQ(a->getLine3d().end, core::vector3df(1.f, 1.f, 1.f));
    EXPECT_EQ(a->getBBox().MinEdge, core::vector3df(-1.f, -1.f, -1.f));
    EXPECT_EQ(a->getPlane().Normal, core::vector3df(0.f, 1.f, 0.f));
    // D is negative zero. It compares equal to 0, so an ordinary EXPECT_EQ could not tell the
    // sign; signbit can.
    EXPECT_TRUE(std::signbit(a->getPlane().D));
    EXPECT_EQ(a->getRect().LowerRightCorner, core::position2di());
    EXPECT_EQ(a->getTexture(), nullptr);
    EXPECT_EQ(a->getEnum(), nullptr);
    EXPECT_EQ(a->getUserPointer(), nullptr);
    EXPECT_EQ(a->getArray().size(), 0u);
    a->setVector(core::vector3df(9.f, 9.f, 9.f)); // ignored
    EXPECT_EQ(a->getInt(), 5);
}

// Applies one setter per row and reads the result as text, so that a single expected column serves
// integers, floats, bools, strings and enums alike.
TEST(AttributeKinds, ScalarSetters)
{
    struct Case {
        const char* what;
        std::function<IAttribute*()> make;
        std::function<void(IAttribute*)> set;
        const char* expected;
    };
    // The parsers differ on purpose-relevant details. An integer skips leading blanks and stops at
    // the first character that does not fit, so "  -12x" gives -12, while a float does not skip
    // them, so " 5" gives 0. A bool takes 0.5 as true because the float itself is tested; cutting
    // it to an integer first would give false. An enum set by number goes through the position:
    // 1.9 is cut to 1 and gives "high", and 5 is outside and gives the empty text.
    const Case cases[] = {
        {"int from text", [] { return new CIntAttribute("a", 0); }, [](IAttribute* a) { a->setString("  -12x"); }, "-12"},
        {"int from wide text", [] { return new CIntAttribute("a", 0); }, [](IAttribute* a) { a->setString(L"42"); }, "42"},
        {"int from float", [] { return new CIntAttribute("a", 0); }, [](IAttribute* a) { a->setFloat(-7.9f); }, "-7"},
        {"int from huge float", [] { return new CIntAttribute("a", 0); }, [](IAttribute* a) { a->setFloat(1e20f); }, "2147483647"},
        {"int ignores bools", [] { return new CIntAttribute("a", 3); }, [](IAttribute* a) { a->setBool(false); }, "3"},
        {"int from null text", [] { return new CIntAttribute("a", 3); }, [](IAttribute* a) { a->setString((const c8*)nullptr); }, "0"},
        {"float from text", [] { return new CFloatAttribute("a", 0.f); }, [](IAttribute* a) { a->setString("1.5e2"); }, "150.000000"},
        {"float skips nothing", [] { return new CFloatAttribute("a", 1.f); }, [](IAttribute* a) { a->setString(" 5"); }, "0.000000"},
        {"float from int", [] { return new CFloatAttribute("a", 0.f); }, [](IAttribute* a) { a->setInt(-4); }, "-4.000000"},
        {"bool is case-sensitive", [] { return new CBoolAttribute("a", true); }, [](IAttribute* a) { a->setString("True"); }, "false"},
        {"bool from text", [] { return new CBoolAttribute("a", false); }, [](IAttribute* a) { a->setString("true"); }, "true"},
        {"bool from float", [] { return new CBoolAttribute("a", false); }, [](IAttribute* a) { a->setFloat(0.5f); }, "true"},
        {"text from int", [] { return new CStringAttribute("a", ""); }, [](IAttribute* a) { a->setInt(-5); }, "-5"},
        {"text from float", [] { return new CStringAttribute("a", L""); }, [](IAttribute* a) { a->setFloat(0.25f); }, "0.250000"},
        {"enum by index", [] { return new CEnumAttribute("a", "low", kLevels); }, [](IAttribute* a) { a->setInt(1); }, "high"},
        {"enum out of range", [] { return new CEnumAttribute("a", "low", kLevels); }, [](IAttribute* a) { a->setInt(5); }, ""},
        {"enum any text", [] { return new CEnumAttribute("a", "low", kLevels); }, [](IAttribute* a) { a->setString("other"); }, "other"},
        {"enum by float", [] { return new CEnumAttribute("a", "low", kLevels); }, [](IAttribute* a) { a->setFloat(1.9f); }, "high"},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that the attribute is dropped before the next row makes its
        // own.
        Attr a(c.make());
        c.set(a.p);
        EXPECT_EQ(narrow(a->getString()), c.expected) << c.what;
    }
}

// Values beyond the integer range, read from a file or set as floats, land at
// the ends of the range; NaN gives 0. None of them is undefined.
TEST(AttributeKinds, OutOfRangeFloatsBecomeTheIntegerEnds)
{
    const f32 inf = HUGE_VALF;
    const f32 nan = std::nanf("");
    Attr i(new CIntAttribute("i", 1));
    i->setFloat(inf);
    EXPECT_EQ(i->getInt(), 2147483647);
    i->setFloat(-inf);
    // Written as a subtraction because 2147483648 does not fit an int, so the lowest value cannot
    // be spelled as one int literal with a minus sign.
    EXPECT_EQ(i->getInt(), -2147483647 - 1);
    i->setFloat(nan);
    EXPECT_EQ(i->getInt(), 0);

    Attr f(new CFloatAttribute("f", 0.f));
    // Both texts exceed what an f32 can hold, about 3.4e38. The sign in the first character
    // chooses which end of the integer range is expected.
    for (const char* text : {"1.0e99", "-1.0e99"}) {
        f->setString(text);
        EXPECT_EQ(f->getInt(), text[0] == '-' ? -2147483647 - 1 : 2147483647) << text;
    }
    f->setFloat(nan);
    EXPECT_EQ(f->getInt(), 0);

    Attr pos(new CPosition2DAttribute("p", core::position2di(4, 6)));
    // The two numbers are limited one by one: the first lands at the top of the range and the
    // second at the bottom.
    pos->setString("1.0e99, -1.0e99");
    EXPECT_EQ(pos->getPosition(), core::position2di(2147483647, -2147483647 - 1));
    // X is NaN and becomes 0, Y is infinite and becomes the maximum, and Z has no place in a
    // position and is dropped.
    pos->setVector(core::vector3df(nan, inf, 0.f));
    EXPECT_EQ(pos->getPosition(), core::position2di(0, 2147483647));

    Attr colour(new CColorfAttribute("c", video::SColorf(1.f, 1.f, 1.f, 1.f)));
    // A single float fills all the channels, so the word is 0 including its alpha byte.
    colour->setFloat(nan);
    EXPECT_EQ(colour->getInt(), 0);
    // The product with 255 lies below the integer range and lands at its lowest value, 0x80000000.
    // The low byte of that is 0, which is why a channel ends at 0 here as well.
    colour->setFloat(-1.0e30f);
    EXPECT_EQ(colour->getInt(), 0);
}

// Bytes are written as two lower-case hex digits with the high half first, so 0x0A, 0xFF becomes
// "0aff". The buffers start out filled with 9 to show which bytes getBinary wrote.
TEST(AttributeKinds, BinaryDataAsHexText)
{
    unsigned char bytes[] = {0x0A, 0xFF};
    Attr a(new CBinaryAttribute("b", bytes, 2));
    EXPECT_EQ(narrow(a->getString()), "0aff");
    unsigned char out[3] = {9, 9, 9};
    // Asks for one byte more than is held: the two bytes are copied and the rest of the request is
    // filled with 0.
    a->getBinary(out, 3);
    EXPECT_EQ(out[0], 0x0A);
    EXPECT_EQ(out[1], 0xFF);
    EXPECT_EQ(out[2], 0);

    unsigned char one[2] = {9, 9};
    // A request smaller than the data copies just that many bytes, so the second 9 has to survive.
    a->getBinary(one, 1);
    EXPECT_EQ(one[0], 0x0A);
    EXPECT_EQ(one[1], 9);

    a->setString("0AFF"); // capitals are no digits here
    unsigned char caps[2] = {9, 9};
    a->getBinary(caps, 2);
    EXPECT_EQ(caps[0], 0);
    EXPECT_EQ(caps[1], 0);

    // The missing last digit counts as 0: "ab" gives 0xAB, and the lone "c" gives 0xC0, not 0x0C.
    a->setString("abc"); // an odd digit count ends on a high nibble
    unsigned char odd[2] = {9, 9};
    a->getBinary(odd, 2);
    EXPECT_EQ(odd[0], 0xAB);
    EXPECT_EQ(odd[1], 0xC0);

    // Size 0 empties the attribute although the pointer is valid, and empty data gives the empty
    // text.
    a->setBinary(bytes, 0);
    EXPECT_EQ(narrow(a->getString()), "");
}

// The addresses here are mere numbers that nothing dereferences. Text is accepted with a leading
// 0x; "1234" lacks it and leaves the old pointer in place.
TEST(AttributeKinds, UserPointersAsHexText)
{
    CUserPointerAttribute* a = new CUserPointerAttribute("p", (void*)0x10);
    a->setString("1234");
    EXPECT_EQ(a->getUserPointer(), (void*)0x10);
    a->setString("0xff0");
    EXPECT_EQ(a->getUserPointer(), (void*)0xff0);
    c8 buf[32];
    // The buffer form gives the address as text, unlike getString() without arguments, which the
    // first table shows to be empty for this kind.
    a->getString(buf, sizeof(buf));
    EXPECT_STREQ(buf, "0xff0");
    c8 tiny[3];
    // The size includes the terminator, so 3 leaves room for the two characters "0x".
    a->getString(tiny, 3);
    EXPECT_STREQ(tiny, "0x");
    a->drop();
}

// A texture without a driver or pixels. The tests need just its name and its reference count; the
// overrides exist because the class must be concrete to be created.
class FakeTexture : public video::ITexture {
public:
    explicit FakeTexture(const char* name) : ITexture(name) {}
    void* lock(bool) override { return nullptr; }
    void unlock() override {}
    // Both size getters return a reference, so they need a member to refer to; a temporary would
    // be gone before the caller could read it.
    const core::dimension2d<s32>& getOriginalSize() const override { return Size; }
    const core::dimension2d<s32>& getSize() const override { return Size; }
    video::E_DRIVER_TYPE getDriverType() const override { return video::E_DRIVER_TYPE(0); }
    video::ECOLOR_FORMAT getColorFormat() const override { return video::ECF_A8R8G8B8; }
    u32 getPitch() const override { return 0; }
    void regenerateMipMapLevels() override {}
    core::dimension2d<s32> Size;
};

// Follows the reference count through the life of a texture attribute. The count of 2 is one
// reference from new, held by this test, and one held by the attribute.
TEST(AttributeKinds, TexturesAreHeldAndNamed)
{
    FakeTexture* t = new FakeTexture("Stone.png");
    CTextureAttribute* a = new CTextureAttribute("t", t, nullptr);
    EXPECT_EQ(t->getReferenceCount(), 2);
    EXPECT_TRUE(a->getBool());
    // The name comes back in lower case, although the texture was made as "Stone.png".
    EXPECT_EQ(narrow(a->getString()), "stone.png");
    c8 buf[6];
    // Six places hold five characters and the terminator, so the text is cut just before the dot.
    a->getString(buf, 6);
    EXPECT_STREQ(buf, "stone");
    a->setTexture(t); // the same texture again stays alive
    // Setting the held texture again must leave the count balanced. A lost reference would show as
    // 1, an extra one as 3.
    EXPECT_EQ(t->getReferenceCount(), 2);
    a->setString("other.png"); // without a driver nothing changes
    EXPECT_EQ(a->getTexture(), t);
    // Setting null releases the attribute's reference, which leaves the one from new.
    a->setTexture(nullptr);
    EXPECT_EQ(t->getReferenceCount(), 1);
    a->drop();
    // This is the last reference and it deletes the texture, so nothing may use t afterwards.
    t->drop();
}

// A number list scans for the next digit or minus sign and treats other characters as separators.
// The letter e is one of them, so "1e5, 2, 3" reads as 1, 5, 2. A point does not start a number,
// so ".5" reads as 5, while "-.5" is -0.5 because the minus has already started it. Numbers beyond
// the list's size are ignored, and places without a number become 0.
TEST(AttributeKinds, NumberListsReadTextLoosely)
{
    struct Case {
        const char* text;
        f32 x, y, z;
    };
    const Case cases[] = {
        {"1.5, -2, 3", 1.5f, -2.f, 3.f},
        {"7", 7.f, 0.f, 0.f},
        {"1e5, 2, 3", 1.f, 5.f, 2.f},
        {".5", 5.f, 0.f, 0.f},
        {"-.5", -0.5f, 0.f, 0.f},
        {"x=1;y=2;z=3;w=4", 1.f, 2.f, 3.f},
        {"", 0.f, 0.f, 0.f},
        {"- - -", -0.f, -0.f, -0.f},
    };
    for (const Case& c : cases) {
        // Starting from 9 shows that places the text does not reach are set to 0 and do not keep
        // their old value.
        Attr a(new CVector3DAttribute("v", core::vector3df(9.f, 9.f, 9.f)));
        a->setString(c.text);
        // Negative zero equals zero in this comparison, so the "- - -" row shows that a lone minus
        // counts as a number of value 0 but does not prove its sign.
        EXPECT_EQ(a->getVector(), core::vector3df(c.x, c.y, c.z)) << c.text;
    }
    Attr p(new CPosition2DAttribute("p", core::position2di()));
    // An integer list reads the decimals and then cuts them toward zero: 10.9 becomes 10 and -3.7
    // becomes -3.
    p->setString(L"10.9, -3.7");
    EXPECT_EQ(p->getPosition(), core::position2di(10, -3));
    EXPECT_EQ(narrow(p->getString()), "10, -3");
}

// Shows how values of one shape go into and come out of lists of another length. As a rule numbers
// are matched by position, surplus ones are dropped and missing ones count as 0; the rectangle of
// a position and the matrix of a vector are special.
TEST(AttributeKinds, NumberListConversions)
{
    Attr pos(new CPosition2DAttribute("p", core::position2di(4, 6)));
    // A position holds two numbers where a rectangle needs four. It is used for both corners,
    // which gives an empty rectangle at that point and not one that ends at 0, 0.
    const core::recti r = pos->getRect();
    EXPECT_EQ(r.UpperLeftCorner, core::position2di(4, 6));
    EXPECT_EQ(r.LowerRightCorner, core::position2di(4, 6));
    pos->setVector(core::vector3df(1.9f, -2.9f, 3.f));
    EXPECT_EQ(pos->getPosition(), core::position2di(1, -2));
    // Channels are scaled to bytes for an integer list: 0.5 * 255 = 127.5 is cut to 127 for X, and
    // green 1.0 gives 255 for Y.
    pos->setColor(video::SColorf(0.5f, 1.f, 0.f, 0.f));
    EXPECT_EQ(pos->getPosition(), core::position2di(127, 255));
    pos->setFloat(2.5f);
    EXPECT_EQ(pos->getPosition(), core::position2di(2, 2));

    Attr vec(new CVector3DAttribute("v", core::vector3df(1.f, 2.f, 3.f)));
    EXPECT_EQ(vec->getQuaternion(), core::quaternion(1.f, 2.f, 3.f, 0.f));
    EXPECT_EQ(vec->getColorf().a, 0.f);
    // A three-number vector becomes a translation in cells 12 to 14 of an identity matrix. Longer
    // lists fill the cells from 0 upwards instead, as the next test shows.
    const core::matrix4 m = vec->getMatrix();
    EXPECT_FALSE(m.getDefinitelyIdentityMatrix());
    EXPECT_EQ(m[12], 1.f);
    EXPECT_EQ(m[14], 3.f);
    EXPECT_EQ(m[0], 1.f);
    // A float list takes the bytes divided by 255, so red 51 gives 0.2 and blue 255 gives 1. Alpha
    // has no place among three numbers.
    vec->setColor(video::SColor(255, 51, 102, 255));
    EXPECT_NEAR(vec->getVector().X, 0.2f, 1e-6f);
    EXPECT_NEAR(vec->getVector().Z, 1.f, 1e-6f);
    EXPECT_TRUE(vec->getBool());
    vec->setInt(0);
    EXPECT_FALSE(vec->getBool());

    Attr tri(new CTriangleAttribute("t", core::triangle3df(core::vector3df(1, 2, 3), core::vector3df(4, 5, 6),
                                                          core::vector3df(7, 8, 9))));
    const core::triangle3df t = tri->getTriangle();
    EXPECT_EQ(t.pointB, core::vector3df(4, 5, 6));
    EXPECT_EQ(t.pointC, core::vector3df(7, 8, 9));
    // The box supplies six of the nine numbers. The last three are cleared, so pointC becomes 0,
    // 0, 0 and does not stay 7, 8, 9.
    tri->setBBox(core::aabbox3df(core::vector3df(1, 1, 1), core::vector3df(2, 2, 2)));
    EXPECT_EQ(tri->getTriangle().pointB, core::vector3df(2, 2, 2));
    EXPECT_EQ(tri->getTriangle().pointC, core::vector3df());

    Attr line(new CLine3dAttribute("l", core::line3df(1, 2, 3, 4, 5, 6)));
    line->setLine3d(core::line3df(0, 0, 0, 9, 9, 9)); // number lists ignore it
    EXPECT_EQ(line->getLine3d().end, core::vector3df(4, 5, 6));

    Attr colorf(new CColorfAttribute("c", video::SColorf(1.5f, 0.f, 0.f, 1.f)));
    EXPECT_EQ(colorf->getColor().getRed(), 126u); // 382 cut to its low byte

    // The last argument chooses floats (true) or integers (false), and the second fixes the
    // length. That length holds from then on: two values set below still read back as three.
    CNumbersAttribute* list = new CNumbersAttribute("f", 3, true);
    EXPECT_EQ(list->getType(), EAT_FLOATARRAY);
    core::array<f32> values;
    values.push_back(1.5f);
    values.push_back(-2.5f);
    list->setFloatArray(values);
    const core::array<s32> ints = list->getIntArray();
    ASSERT_EQ(ints.size(), 3u);
    EXPECT_EQ(ints[0], 1);
    EXPECT_EQ(ints[1], -2);
    EXPECT_EQ(ints[2], 0);
    EXPECT_EQ(narrow(list->getString()), "1.500000, -2.500000, 0.000000");
    list->drop();
    CNumbersAttribute* intList = new CNumbersAttribute("i", 2, false);
    EXPECT_EQ(intList->getType(), EAT_INTARRAY);
    EXPECT_EQ(std::wstring(intList->getTypeString()), L"intlist");
    // Two places take red 10 and green 20; blue and alpha are dropped.
    intList->setColor(video::SColor(255, 10, 20, 30));
    EXPECT_EQ(intList->getFloatArray()[1], 20.f);
    intList->drop();
}

TEST(AttributeKinds, NumberListsAnswerEveryStructuredGetter)
{
    // A float list of six and an integer list of four, read through every getter.
    Attr f(new CLine3dAttribute("l", core::line3df(1, 2, 3, 4, 5, 6)));
    EXPECT_EQ(f->getVector(), core::vector3df(1, 2, 3));
    EXPECT_EQ(f->getPosition(), core::position2di(1, 2));
    EXPECT_EQ(f->getRect(), core::recti(1, 2, 3, 4));
    EXPECT_EQ(f->getQuaternion(), core::quaternion(1, 2, 3, 4));
    // Six numbers fill the first two points, and the third reads as zeros.
    const core::triangle3df t = f->getTriangle();
    EXPECT_EQ(t.pointA, core::vector3df(1, 2, 3));
    EXPECT_EQ(t.pointB, core::vector3df(4, 5, 6));
    EXPECT_EQ(t.pointC, core::vector3df(0, 0, 0));
    EXPECT_EQ(f->getLine2d().start, core::vector2df(1, 2));
    EXPECT_EQ(f->getLine2d().end, core::vector2df(3, 4));
    EXPECT_EQ(f->getBBox().MaxEdge, core::vector3df(4, 5, 6));
    EXPECT_EQ(f->getPlane().Normal, core::vector3df(1, 2, 3));
    EXPECT_EQ(f->getPlane().D, 4.f);
    EXPECT_EQ(f->getColorf(), video::SColorf(1, 2, 3, 4));
    const video::SColor c = f->getColor(); // each channel times 255, cut to its low byte
    EXPECT_EQ(c.getRed(), 255u);
    // Green is 2 * 255 = 510, or 0x1FE, and its low byte is 254. Likewise 765 gives 253 and 1020
    // gives 252; the values wrap and are not limited to 255.
    EXPECT_EQ(c.getGreen(), 254u);
    EXPECT_EQ(c.getBlue(), 253u);
    EXPECT_EQ(c.getAlpha(), 252u);
    // The six numbers fill cells 0 to 5 and the remaining cells keep their identity values, so
    // cell 6 is 0 while the diagonal cells 10 and 15 are 1.
    const core::matrix4 m = f->getMatrix();
    EXPECT_FALSE(m.getDefinitelyIdentityMatrix());
    EXPECT_EQ(m[5], 6.f);
    EXPECT_EQ(m[6], 0.f);
    EXPECT_EQ(m[10], 1.f);
    EXPECT_EQ(m[15], 1.f);
    EXPECT_EQ(f->getVector2d(), core::vector2df()); // no number-list answer

    // Integer lists count colour channels in bytes. getColorf divides by 255, so 51 gives 0.2,
    // while getColor takes 51 unchanged.
    Attr i(new CRectAttribute("r", core::recti(51, 102, 3, 4)));
    EXPECT_NEAR(i->getColorf().r, 0.2f, 1e-6f);
    EXPECT_NEAR(i->getColorf().g, 0.4f, 1e-6f);
    EXPECT_EQ(i->getColor().getRed(), 51u);
    EXPECT_EQ(i->getVector(), core::vector3df(51, 102, 3));
    EXPECT_EQ(i->getPlane().D, 4.f);
    // The second point begins at the fourth number, so it gets the 4 and two missing numbers as 0.
    EXPECT_EQ(i->getTriangle().pointB, core::vector3df(4, 0, 0));
    EXPECT_EQ(i->getMatrix()[3], 4.f);
    EXPECT_EQ(i->getMatrix()[4], 0.f);
    EXPECT_EQ(narrow(i->getString()), "51, 102, 3, 4");
}

// The two text forms differ for a byte colour: getString gives four decimals, as in the first
// table, and getStringW gives eight hex digits with alpha first. A colorf gives decimals in both.
TEST(AttributeKinds, ColourWordsAndTexts)
{
    Attr c(new CColorAttribute("c", video::SColor(255, 255, 127, 0)));
    EXPECT_EQ(std::wstring(c->getStringW().c_str()), L"ffff7f00");
    // Digits are read as alpha, red, green, blue, so 80 is the alpha of 128 out of 255 and ff is
    // full red.
    c->setString("80ff0000");
    const video::SColorf f = c->getColorf();
    EXPECT_NEAR(f.a, 128.f / 255.f, 1e-6f);
    EXPECT_NEAR(f.r, 1.f, 1e-6f);
    EXPECT_EQ(f.g, 0.f);
    c->setString(L"no digits");
    // Text that does not start with a hex digit leaves the colour alone, so alpha is still the 128
    // set above.
    EXPECT_NEAR(c->getColorf().a, 128.f / 255.f, 1e-6f);
    // A colour word sets each channel to its byte times the float nearest to 1/255.
    c->setInt(0x11223344);
    const video::SColorf w = c->getColorf();
    // Compared exactly, not with a tolerance: dividing by 255 can differ in the last bit from this
    // product, and the test fixes the product.
    EXPECT_EQ(w.a, f32(0x11) * 0.003921569f);
    EXPECT_EQ(w.r, f32(0x22) * 0.003921569f);
    EXPECT_EQ(w.g, f32(0x33) * 0.003921569f);
    EXPECT_EQ(w.b, f32(0x44) * 0.003921569f);
    c->setInt(-33024);
    // 0xFFFF7F00 needs 24 significant bits, which is what an f32 holds, so the trip is exact. The
    // value is above the signed maximum, so a setter that limited it to 2147483647 would lose the
    // colour.
    c->setFloat(c->getFloat()); // the unsigned word survives the float
    EXPECT_EQ(std::wstring(c->getStringW().c_str()), L"ffff7f00");

    Attr cf(new CColorfAttribute("f", video::SColorf(1.f, 0.5f, 0.f, 1.f)));
    EXPECT_EQ(std::wstring(cf->getStringW().c_str()), L"1.000000, 0.500000, 0.000000, 1.000000");
    cf->setString("0.25, 0.5, 0.75, 1");
    EXPECT_EQ(cf->getColorf(), video::SColorf(0.25f, 0.5f, 0.75f, 1.f));
}

// Turns quaternions into matrices and back. The conversion back depends on the diagonal: a quarter
// turn has trace 1, while a half turn has trace -1 and its greatest diagonal element on the
// turning axis. The rows cover the positive trace and each of the three axes.
TEST(AttributeKinds, RotationsBetweenMatricesAndQuaternions)
{
    // Equal Z and W of about 0.7071 describe a quarter turn about Z.
    const f32 s = std::sqrt(0.5f);
    struct Case {
        core::quaternion q;
    };
    const Case cases[] = {
        {core::quaternion(0.f, 0.f, s, s)},  // positive trace
        {core::quaternion(1.f, 0.f, 0.f, 0.f)}, // half turn about X
        {core::quaternion(0.f, 1.f, 0.f, 0.f)}, // half turn about Y
        {core::quaternion(0.f, 0.f, 1.f, 0.f)}, // half turn about Z
    };
    for (const Case& c : cases) {
        Attr q(new CQuaternionAttribute("q", c.q));
        const core::matrix4 m = q->getMatrix();
        EXPECT_FALSE(m.getDefinitelyIdentityMatrix());
        Attr mat(new CMatrixAttribute("m", m));
        const core::quaternion back = mat->getQuaternion();
        // A quaternion and its negative mean the same rotation, so these checks also fix the sign.
        // The tolerance allows for rounding on the way there and back.
        EXPECT_NEAR(back.X, c.q.X, 1e-5f);
        EXPECT_NEAR(back.Y, c.q.Y, 1e-5f);
        EXPECT_NEAR(back.Z, c.q.Z, 1e-5f);
        EXPECT_NEAR(back.W, c.q.W, 1e-5f);
    }
    Attr q(new CQuaternionAttribute("q", core::quaternion(0.f, 0.f, s, s)));
    const core::matrix4 m = q->getMatrix();
    // Fixes the direction of the rotation. The round trip above could not notice if both
    // conversions used the transposed matrix, but these two cells would change sign.
    EXPECT_NEAR(m[1], -1.f, 1e-6f);
    EXPECT_NEAR(m[4], 1.f, 1e-6f);
    EXPECT_NEAR(m[10], 1.f, 1e-6f);

    // A uniform scale of 2 without any rotation must still give the unit identity quaternion, so
    // the scale may not leak into W.
    core::matrix4 scaled;
    scaled[0] = scaled[5] = scaled[10] = 2.f;
    Attr sm(new CMatrixAttribute("m", scaled));
    EXPECT_EQ(sm->getQuaternion(), core::quaternion(0.f, 0.f, 0.f, 1.f));
}

// A triangle works out its plane from its points instead of taking its first four numbers. The
// edges along X and Y give a normal of 0, 0, -1, and D follows from normal * point + D = 0: with Z
// at 5, -5 + D = 0 gives 5.
TEST(AttributeKinds, TrianglePlane)
{
    Attr t(new CTriangleAttribute("t", core::triangle3df(core::vector3df(0, 0, 5), core::vector3df(1, 0, 5),
                                                        core::vector3df(0, 1, 5))));
    const core::plane3df p = t->getPlane();
    EXPECT_EQ(p.Normal, core::vector3df(0.f, 0.f, -1.f));
    EXPECT_FLOAT_EQ(p.D, 5.f);
    // Three equal points span no plane. The normal must come out as zero, not as NaN from dividing
    // by a length of 0.
    Attr flat(new CTriangleAttribute("t", core::triangle3df(core::vector3df(), core::vector3df(), core::vector3df())));
    EXPECT_EQ(flat->getPlane().Normal, core::vector3df());
}

} // namespace
