#pragma once

#include "IWriteFile.h"
#include "IXMLWriter.h"

namespace zoz {
namespace io {

/// Writes XML as 4-byte little-endian characters; indents tags with tabs.
class CXMLWriter : public IXMLWriter {
public:
    /// Grabs the file when not null; a null file writes nothing.
    explicit CXMLWriter(IWriteFile* file);
    ~CXMLWriter() override;

    void writeXMLHeader() override;
    void writeElement(const wchar_t* name, bool empty = false,
                      const wchar_t* attr1Name = 0, const wchar_t* attr1Value = 0,
                      const wchar_t* attr2Name = 0, const wchar_t* attr2Value = 0,
                      const wchar_t* attr3Name = 0, const wchar_t* attr3Value = 0,
                      const wchar_t* attr4Name = 0, const wchar_t* attr4Value = 0,
                      const wchar_t* attr5Name = 0, const wchar_t* attr5Value = 0) override;
    void writeElement(const wchar_t* name, bool empty, core::array<core::stringw>& names,
                      core::array<core::stringw>& values) override;
    void writeComment(const wchar_t* comment) override;
    void writeClosingTag(const wchar_t* name) override;
    void writeText(const wchar_t* text) override;
    void writeLineBreak() override;
    bool hasWriteError() const override { return WriteError; }

private:
    void writeAttribute(const wchar_t* att, const wchar_t* name);
    /// Writes `count` characters; a short write sets the sticky error.
    void put(const wchar_t* chars, u32 count);
    void put(const wchar_t* text);
    void putTabs();

    IWriteFile* File;
    s32 Tabs;
    bool TextWrittenLast;
    bool WriteError;
};

/// The characters the writer escapes, each with its replacement; ends with a 0 character.
struct XMLSpecialCharacters {
    wchar_t Character;
    const wchar_t* Symbol;
};
extern const XMLSpecialCharacters XMLWSChar[];

} // namespace io
} // namespace zoz
