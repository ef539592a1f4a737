/*
 * Tests CAttributes, an ordered list of attributes found by name or by position, and its XML form.
 * The helpers make up a loop that stays in memory: fillGoldenList builds a fixed list, writeList
 * sends a list through CXMLWriter and returns the bytes, and readerOver turns bytes back into a
 * reader. A stored golden file pins the exact bytes, while short hand-written documents cover
 * reading. Objects are reference counted, and a test drops what it creates with new or gets from
 * readerOver.
 */
#include "TestPaths.h"
#include <cstdio>
#include <string>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "CAttributes.h"
#include "CXMLWriter.h"
#include "IoTestHelpers.h"

using namespace zoz;
using namespace zoz::io;

namespace {

// Ends with nullptr like all enumeration lists here. Positions count from 0: "box" is 1 and
// "frustum_box" is 2.
const c8* const kCulling[] = {"false", "box", "frustum_box", nullptr};

/// The attribute list of the golden file, one attribute of every written kind.
void fillGoldenList(CAttributes* a)
{
    // The order and values below are fixed by the golden file, which has to change together with
    // them. The names must stay unique, because the round trip compares attributes by name.
    a->addInt("Id", -1);
    a->addFloat("Scale", 1.5f);
    // Contains all five characters that XML has predefined entities for, so both the writing and
    // the reading of entities are tested.
    a->addString("Name", "a&b<c>\"q'");
    a->addBool("Visible", true);
    a->addEnum("Culling", "box", kCulling);
    a->addColor("Ambient", video::SColor(255, 255, 127, 0));
    a->addColorf("Diffuse", video::SColorf(0.25f, 0.5f, 1.f, 1.f));
    a->addVector3d("Position", core::vector3df(1.5f, -2.f, 3.f));
    a->addPosition2d("Pos", core::position2di(4, 6));
    a->addRect("Area", core::recti(1, 2, 3, 4));
    a->addMatrix("M", core::matrix4());
    a->addQuaternion("Q", core::quaternion(0.f, 0.f, 0.f, 1.f));
    a->addBox3d("Box", core::aabbox3df(core::vector3df(-1.f, -1.f, -1.f), core::vector3df(1.f, 1.f, 1.f)));
    a->addPlane3d("Plane", core::plane3df());
    a->addTriangle3d("Tri", core::triangle3df(core::vector3df(1, 2, 3), core::vector3df(4, 5, 6),
                                              core::vector3df(7, 8, 9)));
    a->addLine2d("L2", core::line2df(0.f, 0.f, 1.f, 1.f));
    a->addLine3d("L3", core::line3df(1.f, 2.f, 3.f, 4.f, 5.f, 6.f));
    core::array<core::stringw> tags;
    tags.push_back(L"x");
    tags.push_back(L"y&z");
    a->addArray("Tags", tags);
    // An array without entries must be written and read as an attribute of its own, not left out.
    a->addArray("Empty", core::array<core::stringw>());
    unsigned char blob[] = {0x0A, 0xFF};
    a->addBinary("Blob", blob, 2);
    a->addTexture("Tex", nullptr);
    // A local's address can change from run to run, so the written text must not depend on it or
    // the golden comparison would fail. The pointer outlives its target once this function returns
    // and may not be dereferenced.
    int target = 0;
    a->addUserPointer("Ptr", &target);
}

// Gives an empty string when the file cannot be opened, so the caller has to check for that before
// comparing.
std::string goldenBytes()
{
    // Binary mode keeps the line ends and the wide characters of the file untouched; text mode
    // could translate bytes on some platforms.
    std::ifstream in(std::string(THORSK_SOURCE_DIR) + "/tests/engine/io/golden/attributes.xml", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Returns the bytes that a->write produces. A null element leaves the choice of the enclosing name
// to write, which then uses "attributes". The success flag goes out through result, where a caller
// asks for it.
std::string writeList(CAttributes* a, bool header, const wchar_t* element = nullptr, bool* result = nullptr)
{
    iotest::MemoryWriteFile* file = new iotest::MemoryWriteFile();
    CXMLWriter* w = new CXMLWriter(file);
    const bool ok = a->write(w, header, element);
    if (result)
        *result = ok;
    // The writer goes first, while this function still holds the file. The bytes are copied before
    // the file is dropped, because data belongs to it.
    w->drop();
    const std::string out = file->data;
    file->drop();
    return out;
}

// Gives a reader over a copy held in memory. The caller owns the reader and must drop it; the file
// is released here already, so callers have just one object to care for.
IXMLReader* readerOver(const std::string& bytes)
{
    IReadFile* f = iotest::memoryFile(bytes, "attributes.xml");
    IXMLReader* r = createIXMLReader(f);
    f->drop();
    return r;
}

TEST(Attributes, WrittenListMatchesTheGoldenFile)
{
    CAttributes* a = new CAttributes();
    fillGoldenList(a);
    const std::string golden = goldenBytes();
    // Stops on a missing golden file, which would otherwise show up as a long and misleading
    // difference of contents.
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(writeList(a, true), golden);
    a->drop();
}

// Writes the golden list, reads it into a second list and compares the two by name. This finds
// values that are lost on reading, which the golden file alone cannot show.
TEST(Attributes, ListsRoundTripThroughTheXmlForm)
{
    CAttributes* a = new CAttributes();
    fillGoldenList(a);
    IXMLReader* r = readerOver(writeList(a, true));
    CAttributes* b = new CAttributes();
    EXPECT_TRUE(b->read(r));
    r->drop();

    // Binary data and user pointers are written but not read back.
    ASSERT_EQ(b->getAttributeCount(), a->getAttributeCount() - 2);
    for (u32 i = 0; i < b->getAttributeCount(); ++i) {
        const c8* name = b->getAttributeName(s32(i));
        EXPECT_TRUE(a->existsAttribute(name)) << name;
        EXPECT_EQ(b->getAttributeType(name), a->getAttributeType(name)) << name;
        // The text of an array is empty whatever it holds, so this line proves nothing about
        // entries; "Tags" and "Empty" are compared separately below.
        EXPECT_EQ(b->getAttributeAsStringW(name), a->getAttributeAsStringW(name)) << name;
    }
    EXPECT_FALSE(b->existsAttribute("Blob"));
    EXPECT_FALSE(b->existsAttribute("Ptr"));
    EXPECT_EQ(b->getAttributeAsArray("Tags"), a->getAttributeAsArray("Tags"));
    EXPECT_EQ(b->getAttributeAsArray("Empty").size(), 0u);
    // Looks up the text that was read in the list passed here, which gives the position 1 of
    // "box".
    EXPECT_EQ(b->getAttributeAsEnumeration("Culling", kCulling), 1);
    EXPECT_EQ(b->getAttributeAsString("Name"), core::stringc("a&b<c>\"q'"));
    a->drop();
    b->drop();
}

// Adding does not replace: equal names sit side by side, and a lookup by name gives the earliest.
// Names differ by case, so "Name" and "name" are two attributes.
TEST(Attributes, NamesAreNotUniqueAndLookupsFindTheFirst)
{
    CAttributes* a = new CAttributes();
    a->addInt("x", 1);
    a->addInt("x", 2);
    a->addInt("Name", 3);
    a->addInt("name", 4);
    EXPECT_EQ(a->getAttributeCount(), 4u);
    EXPECT_EQ(a->getAttributeAsInt("x"), 1);
    EXPECT_EQ(a->findAttribute("x"), 0);
    EXPECT_EQ(a->getAttributeAsInt("Name"), 3);
    EXPECT_EQ(a->getAttributeAsInt("name"), 4);
    // The second "x" is hidden from lookups by name but can still be reached by its position.
    EXPECT_EQ(a->getAttributeAsInt(1), 2);
    // Positions below 0 or at the count have no name. Valid ones run from 0 to 3 here.
    EXPECT_EQ(a->getAttributeName(-1), nullptr);
    EXPECT_EQ(a->getAttributeName(4), nullptr);
    EXPECT_EQ(a->findAttribute(nullptr), -1);
    a->drop();
}

TEST(Attributes, LookupsByNameInALargeListFindTheFirstOfEachName)
{
    // A GUI file's list box looks up each of its items by name.
    const u32 count = 20000;
    // Built with unique names whose number equals their position, so a wrong lookup shows at once.
    CAttributes* a = new CAttributes();
    for (u32 i = 0; i < count; ++i)
        a->addInt(("text" + std::to_string(i)).c_str(), (s32)i);
    // A second "text7" at position 20000. It must stay hidden until the first one is removed.
    a->addInt("text7", -1);
    // Counts the correct answers and checks once, so that a broken lookup gives one failure and
    // not thousands.
    s32 found = 0;
    for (u32 i = 0; i < count; ++i)
        found += a->findAttribute(("text" + std::to_string(i)).c_str()) == (s32)i;
    EXPECT_EQ(found, (s32)count);

    // Removing one keeps the order and the first of a repeated name.
    a->setAttribute("text3", (const c8*)nullptr);
    // "text4" moves from 4 to 3 because the attributes behind a removed one close up. Whatever
    // speeds up lookups has to follow that shift.
    EXPECT_EQ(a->findAttribute("text4"), 3);
    EXPECT_EQ(a->getAttributeAsInt("text7"), 7);
    a->setAttribute("text7", (const c8*)nullptr);
    // With the first "text7" gone, the one added later answers with its -1.
    EXPECT_EQ(a->getAttributeAsInt("text7"), -1);
    // It was at 20000 and two attributes before it were removed, which gives 19998.
    EXPECT_EQ(a->findAttribute("text7"), (s32)count - 2);
    EXPECT_FALSE(a->existsAttribute("text3"));
    // Clearing must forget the names as well. If an old position survived, the "text4" added next
    // would not be found at 0.
    a->clear();
    EXPECT_FALSE(a->existsAttribute("text4"));
    a->addInt("text4", 4);
    EXPECT_EQ(a->findAttribute("text4"), 0);
    a->drop();
}

TEST(Attributes, NamesOfEveryLengthThatDifferInOneByteAreToldApart)
{
    // For each length from 0 to 40 bytes a name, and the names that differ
    // from it in one byte at each place (a letter or a byte above 127); each
    // added twice, so that the first of each name answers.
    std::vector<std::string> names;
    // The names with one changed byte use 'Z' or 0xE9, which the base of small letters lacks, so
    // no name occurs twice in the vector. That makes 41 bases and 820 variants.
    for (size_t length = 0; length <= 40; ++length) {
        std::string base;
        for (size_t k = 0; k < length; ++k)
            base.push_back(char('a' + k % 26));
        names.push_back(base);
        for (size_t at = 0; at < length; ++at) {
            std::string other = base;
            other[at] = at % 2 ? char(0xE9) : 'Z';
            names.push_back(other);
        }
    }
    CAttributes* a = new CAttributes();
    // The second round adds 100000 to the values, far more than the 861 names, so a value tells
    // both the name and the round it came from.
    for (int round = 0; round < 2; ++round)
        for (size_t i = 0; i < names.size(); ++i)
            a->addInt(names[i].c_str(), s32(i) + round * 100000);
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(a->findAttribute(names[i].c_str()), s32(i)) << names[i];
        EXPECT_EQ(a->getAttributeAsInt(names[i].c_str()), s32(i)) << names[i];
    }
    // One byte more or less than a held name is another name.
    EXPECT_EQ(a->findAttribute(std::string(41, 'a').c_str()), -1);
    // This is the whole 40-byte base with one byte more, so a comparison that stops at the shorter
    // length would wrongly accept it.
    EXPECT_EQ(a->findAttribute("abcdefghijklmnopqrstuvwxyzabcdefghijklmnZ"), -1);
    // The last name is the 40-byte base with its final byte changed. Without that byte it equals
    // the 39-byte base, which is in the list and must be found at its own position.
    const std::string shorter = names.back().substr(0, 39);
    EXPECT_EQ(a->findAttribute(shorter.c_str()), s32(std::find(names.begin(), names.end(), shorter) - names.begin()));

    // After a removal every name still finds its first attribute.
    a->setAttribute(names[5].c_str(), (const c8*)nullptr);
    // The first round's attribute is gone, so the second round's answers with its larger value.
    // The next name moves down from 6 to 5.
    EXPECT_EQ(a->getAttributeAsInt(names[5].c_str()), s32(5) + 100000);
    EXPECT_EQ(a->findAttribute(names[6].c_str()), 5);
    a->drop();
}

// A setter converts the value to the kind already there, and a null text removes the attribute. An
// unknown name adds an attribute whose kind follows the value.
TEST(Attributes, SettersKeepTheKindAndRemoveWithNullTexts)
{
    CAttributes* a = new CAttributes();
    a->addString("x", "text");
    a->addTexture("t", nullptr);
    a->addString("y", "behind");
    a->addString("x", "second x");

    a->setAttribute("x", 5);
    EXPECT_EQ(a->getAttributeType("x"), EAT_STRING);
    EXPECT_EQ(a->getAttributeAsString("x"), core::stringc("5"));
    // A texture has no use for a number, so the call changes nothing and does not turn the
    // attribute into an integer.
    a->setAttribute("t", 5);
    EXPECT_EQ(a->getAttributeAsTexture("t"), nullptr);
    EXPECT_EQ(a->getAttributeAsInt("t"), 0);

    // Removes just the first "x". The others keep their order as t, y, x, so the second "x" now
    // answers.
    a->setAttribute("x", (const c8*)nullptr);
    ASSERT_EQ(a->getAttributeCount(), 3u);
    EXPECT_STREQ(a->getAttributeName(0), "t");
    EXPECT_STREQ(a->getAttributeName(1), "y");
    EXPECT_EQ(a->getAttributeAsString("x"), core::stringc("second x"));
    // Removing a name that is not there neither fails nor adds an empty attribute.
    a->setAttribute("nothing", (const wchar_t*)nullptr);
    EXPECT_EQ(a->getAttributeCount(), 3u);

    a->setAttribute("new", 1.5f);
    EXPECT_EQ(a->getAttributeType("new"), EAT_FLOAT);
    // A null name is stored as the empty name and can be found as such. It is the fifth attribute,
    // after t, y, x and new.
    a->setAttribute((const c8*)nullptr, 7);
    EXPECT_STREQ(a->getAttributeName(4), "");
    EXPECT_EQ(a->getAttributeAsInt(""), 7);
    a->setAttribute(99, 1); // bad positions do nothing
    EXPECT_EQ(a->getAttributeCount(), 5u);
    a->drop();
}

// Fixes what callers get for names that are not in the list. Several values differ from those an
// attribute gives for a conversion it lacks: the colour word is 0 and not white, the quaternion is
// 0, 1, 0, 0, and the box and line end at 0.
TEST(Attributes, MissingNamesGiveTheDefaults)
{
    CAttributes* a = new CAttributes();
    EXPECT_EQ(a->getAttributeType("no"), EAT_UNKNOWN);
    EXPECT_EQ(a->getAttributeType(0), EAT_UNKNOWN);
    EXPECT_EQ(std::wstring(a->getAttributeTypeString("no")), L"unknown");
    EXPECT_EQ(a->getAttributeAsInt("no"), 0);
    EXPECT_EQ(a->getAttributeAsFloat("no"), 0.f);
    EXPECT_TRUE(a->getAttributeAsString("no").empty());
    EXPECT_TRUE(a->getAttributeAsStringW("no").empty());
    EXPECT_FALSE(a->getAttributeAsBool("no"));
    EXPECT_EQ(a->getAttributeAsEnumeration("no"), nullptr);
    EXPECT_EQ(a->getAttributeAsEnumeration("no", kCulling), -1);
    EXPECT_EQ(a->getAttributeAsColor("no").color, 0u);
    const video::SColorf cf = a->getAttributeAsColorf("no");
    // The float colour is opaque black, while the byte colour above is 0 with its alpha included.
    EXPECT_EQ(cf.a, 1.f);
    EXPECT_EQ(cf.r, 0.f);
    const core::quaternion q = a->getAttributeAsQuaternion("no");
    EXPECT_EQ(q, core::quaternion(0.f, 1.f, 0.f, 0.f));
    const core::plane3df p = a->getAttributeAsPlane3d("no");
    EXPECT_EQ(p.Normal, core::vector3df(0.f, 1.f, 0.f));
    EXPECT_TRUE(a->getAttributeAsMatrix("no").getDefinitelyIdentityMatrix());
    const core::aabbox3df box = a->getAttributeAsBox3d("no");
    EXPECT_EQ(box.MinEdge, core::vector3df());
    EXPECT_EQ(box.MaxEdge, core::vector3df());
    const core::line2df l2 = a->getAttributeAsLine2d("no");
    EXPECT_EQ(l2.end, core::vector2df());
    EXPECT_EQ(a->getAttributeAsTexture("no"), nullptr);
    EXPECT_EQ(a->getAttributeAsUserPointer("no"), nullptr);
    EXPECT_EQ(a->getAttributeAsArray("no").size(), 0u);

    unsigned char out[2] = {7, 7};
    // The two copying getters treat a missing name differently. Binary data leaves the buffer as
    // it was, so callers must fill it beforehand, whereas the text getter writes an empty string.
    a->getAttributeAsBinaryData("no", out, 2);
    EXPECT_EQ(out[0], 7);
    c8 text[8] = "xxxxxxx";
    a->getAttributeAsString("no", text, 8);
    EXPECT_STREQ(text, "");
    a->drop();
}

// The size counts characters, the terminator among them, so six places give "a lon" and four wide
// ones give "a l". It is not a size in bytes, which matters for wchar_t.
TEST(Attributes, CopyingGettersStayInsideTheBuffer)
{
    CAttributes* a = new CAttributes();
    a->addString("s", "a longer text than the buffer");
    c8 narrow[6];
    a->getAttributeAsString("s", narrow, 6);
    EXPECT_STREQ(narrow, "a lon");
    wchar_t wide[4];
    a->getAttributeAsStringW("s", wide, 4);
    EXPECT_EQ(std::wstring(wide), L"a l");
    a->getAttributeAsString("s", narrow, 0); // nothing written
    a->drop();
}

// Covers enumerations by position, by text and with their literals. Text and position are linked
// by the list of literals: without one, the position is -1.
TEST(Attributes, EnumerationOperations)
{
    CAttributes* a = new CAttributes();
    a->addEnum("c", 2, kCulling);
    EXPECT_STREQ(a->getAttributeAsEnumeration("c"), "frustum_box");
    EXPECT_EQ(a->getAttributeAsEnumeration("c", kCulling), 2);
    EXPECT_EQ(a->getAttributeAsEnumeration("c", nullptr), -1);
    // Position 9 lies beyond the three literals. The search has to stop at the nullptr, and the
    // attribute is still added with an empty text.
    a->addEnum("bad", 9, kCulling);
    EXPECT_STREQ(a->getAttributeAsEnumeration("bad"), "");

    core::array<core::stringc> literals;
    // Copies the literals without the closing nullptr, hence three entries.
    a->getAttributeEnumerationLiteralsOfEnumeration("c", literals);
    ASSERT_EQ(literals.size(), 3u);
    EXPECT_EQ(literals[1], core::stringc("box"));
    a->addInt("i", 1);
    core::array<core::stringc> untouched;
    untouched.push_back("keep");
    // An integer has no literals, and the caller's array keeps its contents instead of being
    // emptied.
    a->getAttributeEnumerationLiteralsOfEnumeration("i", untouched);
    EXPECT_EQ(untouched.size(), 1u);
    a->setAttribute("c", "box", kCulling);
    EXPECT_EQ(a->getAttributeAsEnumeration(0, kCulling), 1);
    a->drop();
}

// Literals given on setting must take the place of the old ones and not be added to them.
TEST(Attributes, SettingAnEnumerationReplacesItsLiterals)
{
    static const c8* const kLevels[] = {"low", "high", 0};
    static const c8* const kLetters[] = {"a", "b", "c", 0};
    struct Case {
        const char* what;
        const c8* value;
        const c8* const* literals;
        s32 index;
        // Tells replacing from appending: appending kLevels to itself twice would give 6 literals,
        // not 2.
        u32 literalCount;
    };
    // Each row sets the attribute made from kLevels with "high" once more.
    const Case cases[] = {
        {"the same list again", "high", kLevels, 1, 2},
        {"a longer list", "b", kLetters, 1, 3},
        {"no list keeps the literals", "low", nullptr, 0, 2},
    };
    for (const Case& c : cases) {
        CAttributes* a = new CAttributes();
        a->addEnum("e", "high", kLevels);
        a->setAttribute("e", c.value, c.literals);
        // Done twice on purpose, as a list that grows with each call would otherwise be easier to
        // miss.
        a->setAttribute("e", c.value, c.literals);
        core::array<core::stringc> literals;
        a->getAttributeEnumerationLiteralsOfEnumeration("e", literals);
        EXPECT_EQ(literals.size(), c.literalCount) << c.what;
        EXPECT_EQ(a->getAttributeAsInt("e"), c.index) << c.what;
        a->drop();
    }
}

// Feeds short documents to read and checks its result and the number of attributes. Unknown
// elements do not make it fail; they are skipped, and so are the binary, user pointer and intlist
// kinds.
TEST(Attributes, ReadingFromXml)
{
    struct Case {
        const char* what;
        const char* xml;
        // With true, read expects the reader to stand on the enclosing element already; with false
        // it looks for that element itself.
        bool currentOnly;
        bool result;
        unsigned count;
    };
    const Case cases[] = {
        {"plain list", "<attributes><int name=\"a\" value=\"3\"/><float name=\"b\" value=\"2.5\"/></attributes>",
         false, true, 2},
        {"unknown and unreadable kinds are skipped",
         "<attributes><binary name=\"x\" value=\"00\"/><userPointer name=\"p\" value=\"0x1\"/>"
         "<foo name=\"f\"/><intlist name=\"l\"/><int name=\"a\" value=\"1\"/></attributes>",
         false, true, 1},
        {"reading stops at the enclosing end", "<attributes><int name=\"a\"/></attributes><int name=\"b\"/>",
         false, true, 1},
        {"an unclosed list reads to its end", "<attributes><int name=\"a\"/><int name=\"b\"/>", false, true, 2},
        {"the reader must stand on the enclosing element", "<other><int name=\"a\"/></other>", true, false, 0},
        {"missing value", "<attributes><vector3d name=\"v\"/></attributes>", false, true, 1},
    };
    for (const Case& c : cases) {
        IXMLReader* r = readerOver(c.xml);
        if (c.currentOnly) {
            // Moves the reader onto the first element, here "other", which is not the enclosing
            // name, so read has to refuse.
            ASSERT_TRUE(r->read());
        }
        CAttributes* a = new CAttributes();
        // Shows that read empties the list first. It does so even in the row where it returns
        // false, which is why a caller cannot count on old contents after a failure.
        a->addInt("stale", 1);
        EXPECT_EQ(a->read(r, c.currentOnly), c.result) << c.what;
        EXPECT_EQ(a->getAttributeCount(), c.count) << c.what;
        EXPECT_FALSE(a->existsAttribute("stale")) << c.what;
        a->drop();
        r->drop();
    }
    CAttributes* a = new CAttributes();
    EXPECT_FALSE(a->read(nullptr));
    a->drop();
}

// Covers values that are missing or incomplete. Such an attribute is still added with the kind of
// its element.
TEST(Attributes, ReadingKeepsTheFirstValuesOfEachKind)
{
    IXMLReader* r = readerOver(
        "<attributes><quaternion name=\"q\"/><box3d name=\"b\"/><line2d name=\"l\"/>"
        "<stringwarray name=\"s\" count=\"3\" value0=\"a\" value2=\"c\"/>"
        "<stringwarray name=\"n\" count=\"-4\"/><color name=\"c\" value=\"80ff0000\"/></attributes>");
    CAttributes* a = new CAttributes();
    ASSERT_TRUE(a->read(r));
    r->drop();
    // A missing value reads as the empty text, which the number lists take as zeros.
    EXPECT_EQ(a->getAttributeAsQuaternion("q"), core::quaternion(0.f, 0.f, 0.f, 0.f));
    EXPECT_EQ(a->getAttributeAsBox3d("b").MaxEdge, core::vector3df());
    const core::array<core::stringw> s = a->getAttributeAsArray("s");
    // The count decides the length, so "value1" without a value leaves an empty entry in the
    // middle and "value2" keeps its place.
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0], core::stringw(L"a"));
    EXPECT_TRUE(s[1].empty());
    EXPECT_EQ(s[2], core::stringw(L"c"));
    // A negative count gives an empty array. It must not reach an unsigned size, where -4 would be
    // huge.
    EXPECT_EQ(a->getAttributeAsArray("n").size(), 0u);
    EXPECT_EQ(a->getAttributeAsColor("c").getAlpha(), 128u);
    a->drop();
}

// A reader that passes every call on and counts how many attributes the
// calls look at: a lookup by name scans the element's attributes, a lookup by
// index looks at one.
class CountingReader : public IXMLReader {
public:
    // Takes over the caller's reference and adds none, so dropping the counter also drops the
    // reader inside.
    explicit CountingReader(IXMLReader* inner) : Inner(inner) {}
    ~CountingReader() override { Inner->drop(); }

    bool read() override { return Inner->read(); }
    EXML_NODE getNodeType() const override { return Inner->getNodeType(); }
    int getAttributeCount() const override { return Inner->getAttributeCount(); }
    // The comma counts first and then returns the inner result.
    const wchar_t* getAttributeName(int idx) const override { return ++Looked, Inner->getAttributeName(idx); }
    const wchar_t* getAttributeValue(int idx) const override { return ++Looked, Inner->getAttributeValue(idx); }
    const wchar_t* getAttributeValue(const wchar_t* name) const override
    {
        return scan(), Inner->getAttributeValue(name);
    }
    const wchar_t* getAttributeValueSafe(const wchar_t* name) const override
    {
        return scan(), Inner->getAttributeValueSafe(name);
    }
    int getAttributeValueAsInt(const wchar_t* name) const override
    {
        return scan(), Inner->getAttributeValueAsInt(name);
    }
    int getAttributeValueAsInt(int idx) const override { return ++Looked, Inner->getAttributeValueAsInt(idx); }
    float getAttributeValueAsFloat(const wchar_t* name) const override
    {
        return scan(), Inner->getAttributeValueAsFloat(name);
    }
    float getAttributeValueAsFloat(int idx) const override { return ++Looked, Inner->getAttributeValueAsFloat(idx); }
    const wchar_t* getNodeName() const override { return Inner->getNodeName(); }
    const wchar_t* getNodeData() const override { return Inner->getNodeData(); }
    bool isEmptyElement() const override { return Inner->isEmptyElement(); }
    ETEXT_FORMAT getSourceFormat() const override { return Inner->getSourceFormat(); }
    ETEXT_FORMAT getParserFormat() const override { return Inner->getParserFormat(); }

    // Mutable because the counting happens in const getters.
    mutable long Looked = 0;

private:
    // Charges a lookup by name with all the attributes of the element, which is its greatest cost,
    // even if the inner reader finds the name early.
    void scan() const { Looked += Inner->getAttributeCount(); }
    IXMLReader* Inner;
};

TEST(Attributes, TextArraysAreReadInOnePassOverTheirValues)
{
    // Values in any order; a name other than "value" and a number without
    // leading zeros is no entry; the first of two equal names wins; entries
    // without a value are empty; names at or beyond the count are ignored.
    IXMLReader* r = readerOver(
        "<attributes><stringwarray name=\"s\" count=\"5\" value3=\"d\" value0=\"a\" value01=\"x\" "
        "value1=\"b\" value1=\"second b\" Value2=\"y\" value5=\"beyond\" value=\"z\" value4x=\"w\" "
        "value-1=\"v\"/></attributes>");
    CAttributes* a = new CAttributes();
    ASSERT_TRUE(a->read(r));
    r->drop();
    const core::array<core::stringw> s = a->getAttributeAsArray("s");
    ASSERT_EQ(s.size(), 5u);
    // Entry 2 is empty because "Value2" differs in case, and entry 4 because "value4x" does not
    // end with its number. Entry 1 keeps "b", as neither "value01" nor the later "value1" counts.
    const wchar_t* const expected[] = {L"a", L"b", L"", L"d", L""};
    for (u32 i = 0; i < 5; ++i)
        EXPECT_EQ(s[i], core::stringw(expected[i])) << i;
    a->drop();

    // Reading 4,000 values looks at each attribute a few times, not at every
    // attribute once per value.
    const int count = 4000;
    std::string doc = "<attributes><stringwarray name=\"big\" count=\"" + std::to_string(count) + "\"";
    // Writes the values from last to first, so a reader cannot gain by expecting them in order.
    for (int i = count - 1; i >= 0; --i)
        doc += " value" + std::to_string(i) + "=\"v" + std::to_string(i) + "\"";
    doc += "/></attributes>";
    CountingReader* counting = new CountingReader(readerOver(doc));
    a = new CAttributes();
    ASSERT_TRUE(a->read(counting));
    // The limit is 40,000. The element has 4,002 attributes, so one lookup by name per value would
    // cost about 16 million and fail clearly, while a few passes stay far below. Read before the
    // drop, since the counter belongs to the reader.
    EXPECT_LT(counting->Looked, 10L * count);
    counting->drop();
    const core::array<core::stringw> big = a->getAttributeAsArray("big");
    ASSERT_EQ(big.size(), u32(count));
    EXPECT_EQ(big[0], core::stringw(L"v0"));
    // Builds "v3999", the value written first in the document but belonging last in the array.
    EXPECT_EQ(big[count - 1], core::stringw(std::to_wstring(count - 1).insert(0, L"v").c_str()));
    a->drop();
}

// Fixes the bytes of an empty list, with a carriage return as the line end and four bytes per
// character, and checks that a failed write is reported.
TEST(Attributes, WritingEmptyListsAndFailures)
{
    CAttributes* a = new CAttributes();
    EXPECT_EQ(writeList(a, false), iotest::utf32le("<attributes>\r</attributes>\r"));
    EXPECT_EQ(writeList(a, false, L"params"), iotest::utf32le("<params>\r</params>\r"));
    EXPECT_FALSE(a->write(nullptr));

    a->addString("s", "value that will not fit");
    // A file that cannot take the list: the opening tag alone is 12 characters, or 48 bytes in
    // this encoding, so the failure has to reach the result of write.
    iotest::MemoryWriteFile* full = new iotest::MemoryWriteFile(40);
    CXMLWriter* w = new CXMLWriter(full);
    EXPECT_FALSE(a->write(w));
    w->drop();
    full->drop();
    // Starts as false so that the expectation holds just when writeList has set it. The same list
    // succeeds with an unlimited file, which shows that the failure above came from the file.
    bool ok = false;
    writeList(a, false, nullptr, &ok);
    EXPECT_TRUE(ok);
    a->drop();
}

} // namespace
