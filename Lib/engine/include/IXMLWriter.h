#pragma once

#include "IReferenceCounted.h"
#include "zozArray.h"
#include "zozString.h"

namespace zoz {
namespace io {

/// Writes XML as UTF-32 little-endian text into a write file.
class IXMLWriter : public virtual IReferenceCounted {
public:
    /// Byte-order mark, the XML declaration and a line break.
    virtual void writeXMLHeader() = 0;

    /// An element with up to five attributes (pairs with a null part are left out);
    /// `empty` writes " />" and keeps the depth, else ">" and one level deeper.
    virtual void writeElement(const wchar_t* name, bool empty = false,
                              const wchar_t* attr1Name = 0, const wchar_t* attr1Value = 0,
                              const wchar_t* attr2Name = 0, const wchar_t* attr2Value = 0,
                              const wchar_t* attr3Name = 0, const wchar_t* attr3Value = 0,
                              const wchar_t* attr4Name = 0, const wchar_t* attr4Value = 0,
                              const wchar_t* attr5Name = 0, const wchar_t* attr5Value = 0) = 0;

    /// An element with the attributes taken pairwise from the two arrays.
    virtual void writeElement(const wchar_t* name, bool empty,
                              core::array<core::stringw>& names,
                              core::array<core::stringw>& values) = 0;

    virtual void writeComment(const wchar_t* comment) = 0;
    virtual void writeClosingTag(const wchar_t* name) = 0;
    /// Text with &, <, > and " escaped.
    virtual void writeText(const wchar_t* text) = 0;
    /// A single carriage return.
    virtual void writeLineBreak() = 0;

    /// True once any write to the file came up short; it stays set.
    virtual bool hasWriteError() const = 0;
};

} // namespace io
} // namespace zoz
