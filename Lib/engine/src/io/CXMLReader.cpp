#include "CXMLReaderImpl.h"

#include <climits>
#include <cstring>

#include "IReadFile.h"
#include "zozAllocator.h"
#include "zozFloatCast.h"

namespace zoz {
namespace io {

namespace {

u16 swap16(u16 v) { return u16((v >> 8) | (v << 8)); }
u32 swap32(u32 v) { return (v >> 24) | ((v >> 8) & 0xff00u) | ((v << 8) & 0xff0000u) | (v << 24); }

} // namespace

template <class char_type, class super_class>
CXMLReaderImpl<char_type, super_class>::CXMLReaderImpl(IFileReadCallBack* callback)
    : Storage(0), P(0), TextBegin(0), TextSize(0), TextEnd(0), CurrentNodeType(EXN_NONE),
      SourceFormat(ETF_ASCII), TargetFormat(sizeof(char_type) == 1 ? ETF_UTF8 : ETF_UTF32_LE),
      IsEmptyElement(false)
{
    if (!callback || !readFile(callback))
        return;
    createSpecialCharacterList();
    P = TextBegin;
}

template <class char_type, class super_class>
CXMLReaderImpl<char_type, super_class>::~CXMLReaderImpl()
{
    delete[] Storage;
}

template <class char_type, class super_class>
bool CXMLReaderImpl<char_type, super_class>::readFile(IFileReadCallBack* callback)
{
    const int size = callback->getSize();
    if (size < 0 || size > XML_MAX_SOURCE_SIZE)
        return false;
    // Eight zero bytes after the data end every encoding in a whole zero unit.
    const u32 storageSize = u32(size) + 8u;
    u8* data8 = new (EMH_DEFAULT) u8[storageSize];
    if (!data8)
        return false;
    const int got = callback->read(data8, size);
    if (got <= 0 || got > size) {
        delete[] data8;
        return false;
    }
    const u32 n = u32(got);
    std::memset(data8 + n, 0, storageSize - n);

    if (data8[0] == 0x00 && data8[1] == 0x00 && data8[2] == 0xFE && data8[3] == 0xFF)
        SourceFormat = ETF_UTF32_BE;
    else if (data8[0] == 0xFF && data8[1] == 0xFE && data8[2] == 0x00 && data8[3] == 0x00)
        SourceFormat = ETF_UTF32_LE;
    else if (data8[0] == 0xFE && data8[1] == 0xFF)
        SourceFormat = ETF_UTF16_BE;
    else if (data8[0] == 0xFF && data8[1] == 0xFE)
        SourceFormat = ETF_UTF16_LE;
    else
        SourceFormat = ETF_ASCII;

    u32 count = 0;          // characters after the mark, terminating zeros included
    u8* converted = 0;

    if (SourceFormat == ETF_UTF32_BE || SourceFormat == ETF_UTF32_LE) {
        u32* src = reinterpret_cast<u32*>(data8);
        const u32 units = (n + 3u) / 4u + 1u;
        u32 i = 1;
        for (; i < units && src[i] != 0; ++i)
            if (SourceFormat == ETF_UTF32_BE)
                src[i] = swap32(src[i]);
        // The parser stops at the first zero: the text ends there.
        count = i;
        if (sizeof(char_type) == 4) {
            Storage = data8;
            TextBegin = reinterpret_cast<char_type*>(data8) + 1;
        } else {
            converted = new (EMH_DEFAULT) u8[count * sizeof(char_type)];
            if (converted) {
                char_type* dst = reinterpret_cast<char_type*>(converted);
                for (u32 i = 0; i < count; ++i)
                    dst[i] = (char_type)(src[i + 1] & 0xffu);
            }
        }
    } else if (SourceFormat == ETF_UTF16_BE || SourceFormat == ETF_UTF16_LE) {
        u16* src = reinterpret_cast<u16*>(data8);
        const u32 units = (n + 1u) / 2u + 1u;
        u32 i = 1;
        for (; i < units && src[i] != 0; ++i)
            if (SourceFormat == ETF_UTF16_BE)
                src[i] = swap16(src[i]);
        count = i;
        converted = new (EMH_DEFAULT) u8[count * sizeof(char_type)];
        if (converted) {
            char_type* dst = reinterpret_cast<char_type*>(converted);
            for (u32 i = 0; i < count; ++i)
                dst[i] = sizeof(char_type) == 1 ? (char_type)(src[i + 1] & 0xffu) : (char_type)src[i + 1];
        }
    } else {
        const void* zero = std::memchr(data8, 0, n);
        count = (zero ? u32(static_cast<const u8*>(zero) - data8) : n) + 1u;
        if (sizeof(char_type) == 1) {
            Storage = data8;
            TextBegin = reinterpret_cast<char_type*>(data8);
        } else {
            converted = new (EMH_DEFAULT) u8[count * sizeof(char_type)];
            if (converted) {
                char_type* dst = reinterpret_cast<char_type*>(converted);
                for (u32 i = 0; i < count; ++i)
                    dst[i] = (char_type)(s8)data8[i];
            }
        }
    }

    if (!Storage) {
        delete[] data8;
        if (!converted)
            return false;
        Storage = converted;
        TextBegin = reinterpret_cast<char_type*>(converted);
    }
    TextSize = count;
    TextEnd = TextBegin + (TextSize - 1);
    return true;
}

template <class char_type, class super_class>
void CXMLReaderImpl<char_type, super_class>::createSpecialCharacterList()
{
    static const char* const entities[] = {"&amp;", "<lt;", ">gt;", "\"quot;", "'apos;"};
    for (const char* e : entities)
        SpecialCharacters.push_back(string_type(e));
}

template <class char_type, class super_class>
bool CXMLReaderImpl<char_type, super_class>::read()
{
    if (IsEmptyElement) {
        CurrentNodeType = EXN_ELEMENT_END;
        IsEmptyElement = false;
        Attributes.clear();
        return true;
    }
    if (!P || (u32)(P - TextBegin) >= TextSize - 1 || *P == 0)
        return false;
    return parseCurrentNode();
}

template <class char_type, class super_class>
bool CXMLReaderImpl<char_type, super_class>::parseCurrentNode()
{
    char_type* start = P;
    while (*P != '<' && *P)
        ++P;
    if (!*P)
        return false;
    if (P - start > 0 && setText(start, P))
        return true;
    ++P;
    switch (*P) {
    case '/':
        parseClosingXMLElement();
        break;
    case '?':
        ignoreDefinition();
        break;
    case '!':
        if (!parseCDATA())
            parseComment();
        break;
    default:
        parseOpeningXMLElement();
        break;
    }
    return true;
}

template <class char_type, class super_class>
bool CXMLReaderImpl<char_type, super_class>::setText(const char_type* start, const char_type* end)
{
    // One or two blank characters between tags are not a text node.
    if (end - start < 3) {
        const char_type* p = start;
        while (p != end && isWhiteSpace(*p))
            ++p;
        if (p == end)
            return false;
    }
    NodeName = replaceSpecialCharacters(string_type(start, (u32)(end - start)));
    CurrentNodeType = EXN_TEXT;
    return true;
}

template <class char_type, class super_class>
void CXMLReaderImpl<char_type, super_class>::ignoreDefinition()
{
    CurrentNodeType = EXN_UNKNOWN;
    while (P < TextEnd && *P != '>')
        ++P;
    if (P < TextEnd)
        ++P;
}

template <class char_type, class super_class>
void CXMLReaderImpl<char_type, super_class>::parseComment()
{
    CurrentNodeType = EXN_COMMENT;
    const char_type* bang = P;
    ++P;
    int count = 1;
    while (count && P < TextEnd) {
        if (*P == '>')
            --count;
        else if (*P == '<')
            ++count;
        ++P;
    }
    // Text between "<!--" and "-->"; the dashes are assumed, not compared.
    const char_type* gt = count ? TextEnd : P - 1;
    const long length = long(gt - bang) - 5;
    if (length > 0)
        NodeName = string_type(bang + 3, (u32)length);
    else
        NodeName = string_type();
}

template <class char_type, class super_class>
void CXMLReaderImpl<char_type, super_class>::parseClosingXMLElement()
{
    CurrentNodeType = EXN_ELEMENT_END;
    IsEmptyElement = false;
    Attributes.clear();
    ++P;
    const char_type* begin = P;
    while (P < TextEnd && *P != '>')
        ++P;
    NodeName = string_type(begin, (u32)(P - begin));
    if (P < TextEnd)
        ++P;
}

template <class char_type, class super_class>
bool CXMLReaderImpl<char_type, super_class>::parseCDATA()
{
    if (*(P + 1) != '[')
        return false;
    CurrentNodeType = EXN_CDATA;
    // Skip the characters "![CDATA[" would take; they are not compared.
    for (int i = 0; i < 8 && *P; ++i)
        ++P;
    if (!*P)
        return true;
    const char_type* cDataBegin = P;
    const char_type* cDataEnd = 0;
    while (*P && !cDataEnd) {
        if (*P == '>' && P - cDataBegin >= 2 && P[-1] == ']' && P[-2] == ']')
            cDataEnd = P - 2;
        ++P;
    }
    if (cDataEnd)
        NodeName = string_type(cDataBegin, (u32)(cDataEnd - cDataBegin));
    else
        NodeName = string_type();
    return true;
}

template <class char_type, class super_class>
void CXMLReaderImpl<char_type, super_class>::parseOpeningXMLElement()
{
    CurrentNodeType = EXN_ELEMENT;
    IsEmptyElement = false;
    Attributes.clear();

    const char_type* startName = P;
    while (P < TextEnd && *P != '>' && !isWhiteSpace(*P))
        ++P;
    const char_type* endName = P;

    while (P < TextEnd && *P != '>') {
        if (isWhiteSpace(*P)) {
            ++P;
            continue;
        }
        if (*P == '/') {
            IsEmptyElement = true;
            ++P;
            break;
        }
        const char_type* attributeNameBegin = P;
        while (P < TextEnd && !isWhiteSpace(*P) && *P != '=')
            ++P;
        const char_type* attributeNameEnd = P;
        if (P < TextEnd)
            ++P;
        while (P < TextEnd && *P != '"' && *P != '\'')
            ++P;
        if (P >= TextEnd)
            return; // no value: the element ends here, named as before
        const char_type quote = *P;
        ++P;
        const char_type* valueBegin = P;
        while (P < TextEnd && *P != quote)
            ++P;
        if (P >= TextEnd)
            return; // value not closed
        const char_type* valueEnd = P;
        ++P;

        SAttribute attr;
        attr.Name = string_type(attributeNameBegin, (u32)(attributeNameEnd - attributeNameBegin));
        attr.Value = replaceSpecialCharacters(string_type(valueBegin, (u32)(valueEnd - valueBegin)));
        Attributes.push_back(attr);
    }

    if (endName > startName && *(endName - 1) == '/') {
        --endName;
        IsEmptyElement = true;
    }
    NodeName = string_type(startName, (u32)(endName - startName));
    if (P < TextEnd)
        ++P;
}

template <class char_type, class super_class>
typename CXMLReaderImpl<char_type, super_class>::string_type
CXMLReaderImpl<char_type, super_class>::replaceSpecialCharacters(const string_type& origstr) const
{
    s32 pos = origstr.findFirst('&');
    if (pos == -1)
        return origstr;
    // The text is built in one pass into a scratch block of the original's
    // size (a replaced entity only shortens it) and becomes a string once:
    // appending piece by piece would reallocate the string for every entity.
    const u32 len = origstr.size();
    const char_type* src = origstr.c_str();
    core::array<char_type> out;
    out.set_used(len + 1);
    char_type* dst = out.pointer();
    u32 n = 0;
    u32 i = 0;
    // An '&' among the last two characters is copied as it stands.
    while (i < len) {
        if (src[i] != '&' || i + 2 >= len) {
            dst[n++] = src[i++];
            continue;
        }
        s32 specialChar = -1;
        for (u32 k = 0; k < SpecialCharacters.size() && specialChar == -1; ++k) {
            const string_type& sc = SpecialCharacters[k];
            const char_type* p = src + i + 1;
            bool match = true;
            // Stops at the first difference, at the latest at the terminator.
            for (u32 c = 0; c + 1 < sc.size(); ++c) {
                if (p[c] != sc[c + 1]) {
                    match = false;
                    break;
                }
            }
            if (match)
                specialChar = (s32)k;
        }
        if (specialChar != -1) {
            dst[n++] = SpecialCharacters[(u32)specialChar][0];
            i += SpecialCharacters[(u32)specialChar].size();
        } else {
            dst[n++] = src[i++];
        }
    }
    return string_type(dst, n);
}

template <class char_type, class super_class>
const typename CXMLReaderImpl<char_type, super_class>::SAttribute*
CXMLReaderImpl<char_type, super_class>::getAttributeByName(const char_type* name) const
{
    if (!name)
        return 0;
    for (u32 i = 0; i < Attributes.size(); ++i)
        if (Attributes[i].Name == name)
            return &Attributes[i];
    return 0;
}

template <class char_type, class super_class>
const char_type* CXMLReaderImpl<char_type, super_class>::getAttributeName(int idx) const
{
    if (idx < 0 || idx >= (int)Attributes.size())
        return 0;
    return Attributes[(u32)idx].Name.c_str();
}

template <class char_type, class super_class>
const char_type* CXMLReaderImpl<char_type, super_class>::getAttributeValue(int idx) const
{
    if (idx < 0 || idx >= (int)Attributes.size())
        return 0;
    return Attributes[(u32)idx].Value.c_str();
}

template <class char_type, class super_class>
const char_type* CXMLReaderImpl<char_type, super_class>::getAttributeValue(const char_type* name) const
{
    const SAttribute* attr = getAttributeByName(name);
    return attr ? attr->Value.c_str() : 0;
}

template <class char_type, class super_class>
const char_type* CXMLReaderImpl<char_type, super_class>::getAttributeValueSafe(const char_type* name) const
{
    const SAttribute* attr = getAttributeByName(name);
    return attr ? attr->Value.c_str() : EmptyString.c_str();
}

template <class char_type, class super_class>
float CXMLReaderImpl<char_type, super_class>::toFloat(const char_type* value)
{
    if (!value)
        return 0.f;
    const core::stringc narrow(value);
    f32 f = 0.f;
    core::parseFloatFast(narrow.c_str(), f);
    return f;
}

template <class char_type, class super_class>
float CXMLReaderImpl<char_type, super_class>::getAttributeValueAsFloat(const char_type* name) const
{
    return toFloat(getAttributeValue(name));
}

template <class char_type, class super_class>
float CXMLReaderImpl<char_type, super_class>::getAttributeValueAsFloat(int idx) const
{
    return toFloat(getAttributeValue(idx));
}

template <class char_type, class super_class>
int CXMLReaderImpl<char_type, super_class>::getAttributeValueAsInt(const char_type* name) const
{
    return core::checkedFloatToInt<int>(getAttributeValueAsFloat(name));
}

template <class char_type, class super_class>
int CXMLReaderImpl<char_type, super_class>::getAttributeValueAsInt(int idx) const
{
    return core::checkedFloatToInt<int>(getAttributeValueAsFloat(idx));
}

template class CXMLReaderImpl<char, IReferenceCounted>;
template class CXMLReaderImpl<wchar_t, IReferenceCounted>;

CZozXMLFileReadCallBack::CZozXMLFileReadCallBack(IReadFile* file) : File(file)
{
    if (File)
        File->grab();
}

CZozXMLFileReadCallBack::~CZozXMLFileReadCallBack()
{
    if (File)
        File->drop();
}

int CZozXMLFileReadCallBack::read(void* buffer, int sizeToRead)
{
    if (!File || sizeToRead <= 0)
        return 0;
    return File->read(buffer, (u32)sizeToRead);
}

int CZozXMLFileReadCallBack::getSize()
{
    if (!File)
        return -1;
    const long size = File->getSize();
    return size > (long)INT_MAX ? -1 : (int)size;
}

IXMLReader* createIXMLReader(IReadFile* file)
{
    if (!file)
        return 0;
    CZozXMLFileReadCallBack callback(file);
    return new (EMH_DEFAULT) CXMLReaderImpl<wchar_t, IReferenceCounted>(&callback);
}

IXMLReaderUTF8* createIXMLReaderUTF8(IReadFile* file)
{
    if (!file)
        return 0;
    CZozXMLFileReadCallBack callback(file);
    return new (EMH_DEFAULT) CXMLReaderImpl<char, IReferenceCounted>(&callback);
}

} // namespace io
} // namespace zoz
