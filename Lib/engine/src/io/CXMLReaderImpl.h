#pragma once

#include "fast_atof.h"
#include "zozArray.h"
#include "zozString.h"
#include "zozXML.h"

namespace zoz {
namespace io {

/// Largest XML source the reader takes, in bytes: the engine's scene, GUI and
/// font files are tens of kilobytes. Its wide text takes at most four times as
/// much.
const int XML_MAX_SOURCE_SIZE = 8 * 1024 * 1024;

/// The pull XML reader over the whole text, converted once at creation to the
/// reader's character type and parsed in place. Every scan stops at the end of
/// the text, which always ends in a zero character.
template <class char_type, class super_class>
class CXMLReaderImpl : public IZozXMLReader<char_type, super_class> {
public:
    /// Reads the whole source through the callback; the callback is not kept.
    explicit CXMLReaderImpl(IFileReadCallBack* callback);
    ~CXMLReaderImpl() override;

    bool read() override;
    EXML_NODE getNodeType() const override { return CurrentNodeType; }
    int getAttributeCount() const override { return (int)Attributes.size(); }
    const char_type* getAttributeName(int idx) const override;
    const char_type* getAttributeValue(int idx) const override;
    const char_type* getAttributeValue(const char_type* name) const override;
    const char_type* getAttributeValueSafe(const char_type* name) const override;
    int getAttributeValueAsInt(const char_type* name) const override;
    int getAttributeValueAsInt(int idx) const override;
    float getAttributeValueAsFloat(const char_type* name) const override;
    float getAttributeValueAsFloat(int idx) const override;
    const char_type* getNodeName() const override { return NodeName.c_str(); }
    const char_type* getNodeData() const override { return NodeName.c_str(); }
    bool isEmptyElement() const override { return IsEmptyElement; }
    ETEXT_FORMAT getSourceFormat() const override { return SourceFormat; }
    ETEXT_FORMAT getParserFormat() const override { return TargetFormat; }

private:
    typedef core::string<char_type> string_type;

    struct SAttribute {
        string_type Name;
        string_type Value;
    };

    bool readFile(IFileReadCallBack* callback);
    void createSpecialCharacterList();
    bool parseCurrentNode();
    bool setText(const char_type* start, const char_type* end);
    void ignoreDefinition();
    void parseComment();
    void parseOpeningXMLElement();
    void parseClosingXMLElement();
    bool parseCDATA();
    string_type replaceSpecialCharacters(const string_type& origstr) const;
    const SAttribute* getAttributeByName(const char_type* name) const;
    static bool isWhiteSpace(char_type c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
    static float toFloat(const char_type* value);

    u8* Storage;                ///< owned storage of the text (null when loading failed)
    char_type* P;               ///< next character to parse
    char_type* TextBegin;       ///< first character after a byte-order mark
    unsigned int TextSize;      ///< characters from TextBegin, terminating zeros included
    const char_type* TextEnd;   ///< the last character, always zero
    EXML_NODE CurrentNodeType;
    ETEXT_FORMAT SourceFormat;
    ETEXT_FORMAT TargetFormat;
    string_type NodeName;
    string_type EmptyString;
    bool IsEmptyElement;
    core::array<string_type> SpecialCharacters;
    core::array<SAttribute> Attributes;
};

/// Source over an engine read file; grabs the file while it lives.
class CZozXMLFileReadCallBack : public IFileReadCallBack {
public:
    explicit CZozXMLFileReadCallBack(IReadFile* file);
    ~CZozXMLFileReadCallBack() override;
    int read(void* buffer, int sizeToRead) override;
    int getSize() override;

private:
    IReadFile* File;
};

} // namespace io
} // namespace zoz
