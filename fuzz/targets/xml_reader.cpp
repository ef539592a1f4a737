// XML reader: walks every node of the input with the 8-bit and the wide
// reader, asking each node for its name, data and every attribute in each of
// its forms. The seeds cover 8-bit text and UTF-16 and UTF-32 of both byte
// orders.

#include "FuzzTarget.h"

#include "IReadFile.h"
#include "XmlWriter.h"
#include "zozXML.h"

using namespace zoz;

namespace {

template <class Reader>
void walk(Reader* reader)
{
    if (!reader)
        return;
    while (reader->read()) {
        (void)reader->getNodeType();
        (void)reader->getNodeName();
        (void)reader->getNodeData();
        (void)reader->isEmptyElement();
        const int count = reader->getAttributeCount();
        for (int i = 0; i < count; ++i) {
            (void)reader->getAttributeValue(reader->getAttributeName(i));
            (void)reader->getAttributeValueSafe(reader->getAttributeName(i));
            (void)reader->getAttributeValueAsInt(i);
            (void)reader->getAttributeValueAsFloat(reader->getAttributeName(i));
        }
        (void)reader->getAttributeValue(-1);
        (void)reader->getAttributeName(count);
    }
    reader->drop();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    io::IReadFile* file = io::createMemoryReadFile(const_cast<uint8_t*>(data), long(size), "fuzz.xml", false);
    walk(io::createIXMLReaderUTF8(file));
    file->seek(0);
    walk(io::createIXMLReader(file));
    file->drop();
    return 0;
}

std::vector<std::string> ThorskFuzzSeeds()
{
    using fixtures::XmlEncoding;
    fixtures::XmlNode scene("scene");
    scene.attr("version", "1.0").attr("title", "A & B <\"quoted\">");
    scene.child("node").attr("id", "3").attr("scale", "1.5e3").attr("big", "1.0e99").text("some text & more");
    scene.child("empty");
    scene.comment(" a comment ");
    scene.cdata("raw <data> & stuff");
    scene.child("value").attr("n", "-2147483649").attr("nan", "nan");
    std::vector<std::string> seeds;
    for (XmlEncoding e : {XmlEncoding::Bytes, XmlEncoding::Utf16LE, XmlEncoding::Utf16BE, XmlEncoding::Utf32LE,
                          XmlEncoding::Utf32BE})
        seeds.push_back(fixtures::xmlDocument(scene, e));
    seeds.push_back(fixtures::xmlDocument(scene, XmlEncoding::Bytes, false).substr(0, 40));

    // Sizes at the far end: many attributes, long names and values, numbers
    // beyond every type, and deep nesting.
    fixtures::XmlNode wide("wide");
    const char* const numbers[] = {"0", "1", "-1", "2147483647", "-2147483648", "4294967296", "1e39", "-1e39",
                                   "340282346638528859811704183484516925440", "0x7fffffff"};
    for (int i = 0; i < 300; ++i)
        wide.attr("a" + std::to_string(i), numbers[i % 10]);
    wide.child(std::string(1000, 'n')).attr(std::string(1000, 'k'), std::string(2000, 'v'));
    fixtures::XmlNode* level = &wide;
    // The writer indents each level: fifty levels stay a small file.
    for (int i = 0; i < 50; ++i)
        level = &level->child("d");
    seeds.push_back(fixtures::xmlDocument(wide));
    seeds.push_back(fixtures::xmlDocument(wide, XmlEncoding::Utf16BE));
    return seeds;
}
