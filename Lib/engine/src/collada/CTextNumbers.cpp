/*
 * Finds a text's number by address first and by content only when that fails, so equal texts at
 * different addresses share one number and repeated look-ups can skip the hashing.
 */
#include "CTextNumbers.h"

namespace zoz {
namespace collada {

std::string CTextNumbers::key(const c8* text) const
{
    std::string k(text);
    if (FoldCase)
        for (char& c : k)
            if (c >= 'A' && c <= 'Z')
                c = (char)(c - 'A' + 'a');
    return k;
}

s32 CTextNumbers::add(const c8* text)
{
    if (!text)
        return -1;
    const auto known = ByStart.find(text);
    if (known != ByStart.end() && known->second.first >= 0)
        return known->second.first;
    const auto entry = ByText.emplace(key(text), Next);
    if (entry.second)
        ++Next;
    // Remembered by address even outside the stable range, so the text has to stay unchanged until
    // clear.
    ByStart[text] = {entry.first->second, 0};
    return entry.first->second;
}

s32 CTextNumbers::find(const c8* text) const
{
    if (!text)
        return -1;
    const auto known = ByStart.find(text);
    // A miss stored when Next was 5 counts only while Next is still 5, since a text added later
    // may be the one missed.
    if (known != ByStart.end() && (known->second.first >= 0 || known->second.second == Next))
        return known->second.first;
    const auto found = ByText.find(key(text));
    const s32 number = found == ByText.end() ? -1 : found->second;
    if (text >= StableBegin && text < StableEnd)
        ByStart[text] = {number, Next};
    return number;
}

void CTextNumbers::clear()
{
    Next = 0;
    ByStart.clear();
    ByText.clear();
}

} // namespace collada
} // namespace zoz
