#include "CXMLWriter.h"

#include <cwchar>

namespace zoz {
namespace io {

const XMLSpecialCharacters XMLWSChar[] = {
    {L'&', L"&amp;"},
    {L'<', L"&lt;"},
    {L'>', L"&gt;"},
    {L'"', L"&quot;"},
    {L'\0', 0},
};

CXMLWriter::CXMLWriter(IWriteFile* file) : File(file), Tabs(0), TextWrittenLast(false), WriteError(false)
{
    if (File)
        File->grab();
}

CXMLWriter::~CXMLWriter()
{
    if (File)
        File->drop();
}

void CXMLWriter::put(const wchar_t* chars, u32 count)
{
    if (!count)
        return;
    const u32 bytes = count * (u32)sizeof(wchar_t);
    if (File->write(chars, bytes) != (s32)bytes)
        WriteError = true;
}

void CXMLWriter::put(const wchar_t* text)
{
    put(text, (u32)std::wcslen(text));
}

void CXMLWriter::putTabs()
{
    const wchar_t tab = L'\t';
    for (s32 i = 0; i < Tabs; ++i)
        put(&tab, 1);
}

void CXMLWriter::writeXMLHeader()
{
    if (!File)
        return;
    const wchar_t bom = (wchar_t)0xFEFF;
    put(&bom, 1);
    put(L"<?xml version=\"1.0\"?>");
    writeLineBreak();
    TextWrittenLast = false;
}

void CXMLWriter::writeElement(const wchar_t* name, bool empty,
                              const wchar_t* attr1Name, const wchar_t* attr1Value,
                              const wchar_t* attr2Name, const wchar_t* attr2Value,
                              const wchar_t* attr3Name, const wchar_t* attr3Value,
                              const wchar_t* attr4Name, const wchar_t* attr4Value,
                              const wchar_t* attr5Name, const wchar_t* attr5Value)
{
    if (!File || !name)
        return;
    putTabs();
    put(L"<");
    put(name);
    writeAttribute(attr1Name, attr1Value);
    writeAttribute(attr2Name, attr2Value);
    writeAttribute(attr3Name, attr3Value);
    writeAttribute(attr4Name, attr4Value);
    writeAttribute(attr5Name, attr5Value);
    if (empty) {
        put(L" />");
    } else {
        put(L">");
        ++Tabs;
    }
    TextWrittenLast = false;
}

void CXMLWriter::writeElement(const wchar_t* name, bool empty, core::array<core::stringw>& names,
                              core::array<core::stringw>& values)
{
    if (!File || !name)
        return;
    putTabs();
    put(L"<");
    put(name);
    for (u32 i = 0; i < names.size() && i < values.size(); ++i)
        writeAttribute(names[i].c_str(), values[i].c_str());
    if (empty) {
        put(L" />");
    } else {
        put(L">");
        ++Tabs;
    }
    TextWrittenLast = false;
}

void CXMLWriter::writeAttribute(const wchar_t* name, const wchar_t* value)
{
    if (!name || !value)
        return;
    put(L" ");
    put(name);
    put(L"=\"");
    writeText(value);
    put(L"\"");
}

void CXMLWriter::writeComment(const wchar_t* comment)
{
    if (!File || !comment)
        return;
    put(L"<!--");
    writeText(comment);
    put(L"-->");
}

void CXMLWriter::writeClosingTag(const wchar_t* name)
{
    if (!File || !name)
        return;
    --Tabs;
    if (Tabs > 0 && !TextWrittenLast)
        putTabs();
    put(L"</");
    put(name);
    put(L">");
    TextWrittenLast = false;
}

void CXMLWriter::writeText(const wchar_t* text)
{
    if (!File || !text)
        return;
    // Size the escaped text once, so appending never reallocates.
    u32 length = 0;
    for (const wchar_t* p = text; *p; ++p) {
        u32 add = 1;
        for (const XMLSpecialCharacters* c = XMLWSChar; c->Character; ++c)
            if (*p == c->Character)
                add = (u32)std::wcslen(c->Symbol);
        length += add;
    }
    core::stringw s;
    s.reallocate(length + 1);
    for (const wchar_t* p = text; *p; ++p) {
        const XMLSpecialCharacters* special = 0;
        for (const XMLSpecialCharacters* c = XMLWSChar; c->Character; ++c) {
            if (*p == c->Character) {
                special = c;
                break;
            }
        }
        if (special)
            s.append(special->Symbol);
        else
            s.append(*p);
    }
    put(s.c_str(), s.size());
    TextWrittenLast = true;
}

void CXMLWriter::writeLineBreak()
{
    if (!File)
        return;
    put(L"\r");
}

} // namespace io
} // namespace zoz
