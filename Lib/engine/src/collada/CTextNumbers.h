#pragma once

// Numbers for the texts of loaded documents, so that look-ups by id compare
// small numbers and a text is measured once per start, not once per record
// that points at it.

#include "zozTypes.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace zoz {
namespace collada {

/// Gives equal texts one number (texts equal but for ASCII case too, when
/// folding). Every start of text added is measured and hashed once however
/// many records share it; a start looked up is remembered too when its text
/// cannot change while the numbers are kept (it lies in the stable range).
class CTextNumbers {
public:
    explicit CTextNumbers(bool foldCase = false) : FoldCase(foldCase) {}

    /// Texts in [begin, begin + size) stay as they are while the numbers do.
    void setStableRange(const void* begin, size_t size)
    {
        StableBegin = static_cast<const c8*>(begin);
        StableEnd = StableBegin + size;
    }

    /// The text's number, given it when new; -1 for null.
    s32 add(const c8* text);
    /// The text's number, or -1 for null or a text never added.
    s32 find(const c8* text) const;
    void clear();

private:
    std::string key(const c8* text) const;

    bool FoldCase;
    const c8* StableBegin = nullptr;
    const c8* StableEnd = nullptr;
    s32 Next = 0;
    /// By start: the number, or -1 with the count of numbers when it missed
    /// (a miss holds until a new text is added).
    mutable std::unordered_map<const c8*, std::pair<s32, s32>> ByStart;
    std::unordered_map<std::string, s32> ByText;
};

} // namespace collada
} // namespace zoz
