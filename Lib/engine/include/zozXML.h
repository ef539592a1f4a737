#pragma once

// The engine's pull XML reader, for 1-byte and 4-byte characters.

#include "IReferenceCounted.h"

namespace zoz {
namespace io {

class IReadFile;

/// Encodings of an XML text.
enum ETEXT_FORMAT {
    ETF_ASCII = 0,
    ETF_UTF8,
    ETF_UTF16_BE,
    ETF_UTF16_LE,
    ETF_UTF32_BE,
    ETF_UTF32_LE
};
typedef ETEXT_FORMAT E_XML_TEXT_FORMAT;

/// Kinds of the node the reader stands on.
enum EXML_NODE {
    EXN_NONE = 0,
    EXN_ELEMENT,
    EXN_ELEMENT_END,
    EXN_TEXT,
    EXN_COMMENT,
    EXN_CDATA,
    /// A node that begins with "<?", such as the XML declaration.
    EXN_UNKNOWN
};
typedef EXML_NODE E_XML_NODE_TYPE;

/// The source of a reader's text.
class IFileReadCallBack {
public:
    virtual ~IFileReadCallBack() {}
    /// Reads up to `sizeToRead` bytes; returns the count read.
    virtual int read(void* buffer, int sizeToRead) = 0;
    /// Size of the source in bytes.
    virtual int getSize() = 0;
};

/// A pull reader: `read` moves to the next node, the getters describe it.
template <class char_type, class super_class>
class IZozXMLReader : public super_class {
public:
    virtual ~IZozXMLReader() {}

    /// Moves to the next node; false at the end of the text.
    virtual bool read() = 0;
    virtual EXML_NODE getNodeType() const = 0;
    virtual int getAttributeCount() const = 0;
    /// Name or value of the attribute at `idx`; null when out of range.
    virtual const char_type* getAttributeName(int idx) const = 0;
    virtual const char_type* getAttributeValue(int idx) const = 0;
    /// Value of the first attribute of that name, or null.
    virtual const char_type* getAttributeValue(const char_type* name) const = 0;
    /// As getAttributeValue, but an empty string instead of null.
    virtual const char_type* getAttributeValueSafe(const char_type* name) const = 0;
    /// The value read as a float and truncated toward zero; 0 when absent.
    virtual int getAttributeValueAsInt(const char_type* name) const = 0;
    virtual int getAttributeValueAsInt(int idx) const = 0;
    virtual float getAttributeValueAsFloat(const char_type* name) const = 0;
    virtual float getAttributeValueAsFloat(int idx) const = 0;
    /// Name of an element, or the text of a text, comment or CDATA node.
    virtual const char_type* getNodeName() const = 0;
    virtual const char_type* getNodeData() const = 0;
    /// True while the current element was closed by "/>".
    virtual bool isEmptyElement() const = 0;
    /// The encoding found in the source.
    virtual ETEXT_FORMAT getSourceFormat() const = 0;
    /// The encoding the reader works in (UTF-8 narrow, UTF-32 LE wide).
    virtual ETEXT_FORMAT getParserFormat() const = 0;
};

typedef IZozXMLReader<wchar_t, IReferenceCounted> IXMLReader;
typedef IZozXMLReader<char, IReferenceCounted> IXMLReaderUTF8;

/// A wide-character reader over the whole file, or null for a null file.
/// The reader reads the file at once and does not keep it.
IXMLReader* createIXMLReader(IReadFile* file);

/// A 1-byte-character reader over the whole file, or null for a null file.
IXMLReaderUTF8* createIXMLReaderUTF8(IReadFile* file);

} // namespace io
} // namespace zoz
