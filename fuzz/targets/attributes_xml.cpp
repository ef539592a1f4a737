// Attributes read from XML: reads an attribute document with the wide reader,
// then asks every attribute for its value in each form, so that each kind
// converts text it did not write itself, and looks each one up by its name.

#include "FuzzTarget.h"

#include "CAttributes.h"
#include "IReadFile.h"
#include "XmlWriter.h"
#include "zozXML.h"

using namespace zoz;

// Answers 0 for every input, a refused document included. The getters are called for their
// conversions alone, so their results are cast to void.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The bytes belong to libFuzzer, so the file must not take them over; that is what the last
    // argument is for.
    io::IReadFile* file = io::createMemoryReadFile(const_cast<uint8_t*>(data), long(size), "fuzz.xml", false);
    io::IXMLReader* reader = io::createIXMLReader(file);
    // The reader holds what it needs of the file from here on. Dropping the file before the null
    // test lets the early return leave without further cleanup.
    file->drop();
    if (!reader)
        return 0;
    io::CAttributes* attributes = new io::CAttributes();
    attributes->read(reader);
    for (u32 i = 0; i < attributes->getAttributeCount(); ++i) {
        // The getters take either an index or a name; the signed index selects the first form.
        const s32 index = s32(i);
        (void)attributes->getAttributeName(index);
        (void)attributes->getAttributeTypeString(index);
        (void)attributes->getAttributeAsInt(index);
        (void)attributes->getAttributeAsFloat(index);
        (void)attributes->getAttributeAsString(index);
        (void)attributes->getAttributeAsStringW(index);
        (void)attributes->getAttributeAsBool(index);
        (void)attributes->getAttributeAsArray(index);
        (void)attributes->getAttributeAsEnumeration(index);
        (void)attributes->getAttributeAsColor(index);
        (void)attributes->getAttributeAsColorf(index);
        (void)attributes->getAttributeAsVector3d(index);
        (void)attributes->getAttributeAsPosition2d(index);
        (void)attributes->getAttributeAsRect(index);
        (void)attributes->getAttributeAsMatrix(index);
        (void)attributes->getAttributeAsQuaternion(index);
        (void)attributes->getAttributeAsBox3d(index);
        (void)attributes->getAttributeAsPlane3d(index);
        (void)attributes->getAttributeAsTriangle3d(index);
        (void)attributes->getAttributeAsLine2d(index);
        (void)attributes->getAttributeAsLine3d(index);
        // The document decides how long a binary value is, so the buffer's size goes with it as
        // the limit of what may be written.
        u8 binary[64];
        attributes->getAttributeAsBinaryData(index, binary, sizeof binary);

        // The name is copied before the lookups. Where names repeat, a lookup by name can lead to
        // another entry than the one at index.
        const core::stringc name(attributes->getAttributeName(index));
        (void)attributes->findAttribute(name.c_str());
        (void)attributes->getAttributeAsInt(name.c_str());
        (void)attributes->getAttributeAsStringW(name.c_str());
    }
    attributes->drop();
    reader->drop();
    return 0;
}

// Builds two documents: one of plausible values, given in two encodings, and one of edge values.
std::vector<std::string> ThorskFuzzSeeds()
{
    using fixtures::XmlNode;
    struct Kind {
        const char* element;
        const char* value;
    };
    // Some texts do not suit their kind on purpose: 1.0e99 is no int and exceeds a float's largest
    // value of about 3.4e38, and the string holds characters that XML must escape.
    const Kind kinds[] = {
        {"int", "42"},
        {"int", "1.0e99"},
        {"float", "-3.25"},
        {"float", "nan"},
        {"bool", "true"},
        {"string", "text & <more>"},
        {"enum", "second"},
        {"color", "ff336699"},
        {"colorf", "0.5, 0.25, 1.0e99, 1.0"},
        {"vector3d", "1.500000, -2.000000, 3.000000"},
        {"position", "-1e99, 7"},
        {"rect", "0, 0, 640, 480"},
        {"matrix", "1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1"},
        {"quaternion", "0, 0, 0, 1"},
        {"box3d", "-1, -1, -1, 1, 1, 1"},
        {"plane", "0, 1, 0, -2"},
        {"triangle", "0, 0, 0, 1, 0, 0, 0, 1, 0"},
        {"line2d", "0, 0, 1, 1"},
        {"line3d", "0, 0, 0, 1, 1, 1"},
        {"binary", "00ff10"},
        {"texture", "missing.png"},
    };
    XmlNode all("attributes");
    for (const Kind& k : kinds)
        all.child(k.element).attr("name", std::string("a_") + k.element).attr("value", k.value);
    // The count promises four values, but value3 is absent, value1 comes after value2, value2 is
    // given twice and value01 differs from value1 only by its zero.
    XmlNode& lines = all.child("stringwarray");
    lines.attr("name", "Lines").attr("count", "4").attr("value0", "zero").attr("value2", "two");
    lines.attr("value1", "one").attr("value01", "not one").attr("value2", "second two");
    std::vector<std::string> seeds;
    seeds.push_back(fixtures::xmlDocument(all));
    seeds.push_back(fixtures::xmlDocument(all, fixtures::XmlEncoding::Utf16LE));

    // Numbers and counts at the edges of their range and beyond, names that
    // repeat, and many attributes of one name.
    const char* const numbers[] = {"0", "1", "-1", "2147483647", "-2147483648", "4294967296", "1e39", "-1e39"};
    // Every kind gets every number under the one name "same". Kinds of several components, such as
    // matrix, so get a single one.
    XmlNode edges("attributes");
    for (const char* n : numbers) {
        for (const Kind& k : kinds)
            edges.child(k.element).attr("name", "same").attr("value", n);
        // The rect gets all four components, and the number serves as its name too: "-1" holds
        // "-1, -1, -1, -1".
        edges.child("rect").attr("name", n).attr("value", std::string(n) + ", " + n + ", " + n + ", " + n);
    }
    // Array counts: none, one, and far more than the values behind them.
    for (const char* n : {"0", "1", "-1", "2147483647"})
        edges.child("stringwarray").attr("name", "same").attr("count", n).attr("value0", n);
    // Each name comes twice with different values: text5 is 5 at first and 69 later.
    for (int i = 0; i < 128; ++i)
        edges.child("int").attr("name", "text" + std::to_string(i % 64)).attr("value", std::to_string(i));
    seeds.push_back(fixtures::xmlDocument(edges));
    return seeds;
}
