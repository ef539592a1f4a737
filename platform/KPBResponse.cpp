/*
 * Turns promotion text into lists, pages and rewritten links, working purely on strings and
 * keeping no state between calls. A caller walks the header by passing each position returned by
 * readHeaderList into the next call, checks the names with isPlainName, then rewrites the text and
 * cuts it with splitPages. Rewriting comes before cutting because its end-of-text limits count
 * from the end of the whole text.
 */
#include "KPBResponse.h"

namespace kpb {

namespace {

// An array rather than a pointer, so sizeof gives the length: 12 with the closing zero, 11
// without.
const char kSeparator[] = "<SEPARATOR>";

bool at(const std::string& text, size_t pos, char c)
{
    return pos < text.size() && text[pos] == c;
}

} // namespace

std::vector<std::string> HeaderList::used() const
{
    if (overflow || entries.empty())
        return {};
    return std::vector<std::string>(entries.begin(), entries.end() - 1);
}

// For ";;a;;b;;\n##" with ";" the entries are "a", "b" and "", and the result is 9, the first "#".
// If the line ends in "\r\n", the closing entry is "\r" instead of empty.
size_t readHeaderList(const std::string& text, size_t start, char separator, size_t maxLength, HeaderList& list)
{
    size_t pos = start;
    while (pos < text.size() && text[pos] != '\n') {
        if (!(text[pos] == separator && at(text, pos + 1, separator))) {
            ++pos;
            continue;
        }
        // Four in a row end the list without adding an entry.
        if (at(text, pos + 2, separator) && at(text, pos + 3, separator))
            return pos + 3;
        const size_t begin = pos + 2;
        size_t end = begin;
        // A single separator also ends an entry: in ";;a;b;;" the entry is "a", and "b" is passed
        // over.
        while (end < text.size() && text[end] != separator && text[end] != '\n')
            ++end;
        // Scanning goes on after an overflow, so the returned position is still that of the next
        // list.
        if (end - begin > maxLength || list.entries.size() >= kMaxEntries)
            list.overflow = true;
        else
            list.entries.push_back(text.substr(begin, end - begin));
        pos = end;
    }
    while (pos < text.size() && (text[pos] == '\n' || text[pos] == '\r'))
        ++pos;
    return pos;
}

std::string bundleVersion(const std::string& text)
{
    const size_t equals = text.rfind('=');
    if (equals == std::string::npos)
        return std::string();
    size_t end = equals + 1;
    while (end < text.size() && text[end] != '\n' && text[end] != '\x0e' && end - (equals + 1) < 19)
        ++end;
    return text.substr(equals + 1, end - (equals + 1));
}

// The header before the first mark and anything after the last are dropped, so three marks give
// two pages and one mark gives none. Adjacent marks give an empty page, which keeps later pages
// matched to their names.
std::vector<std::string> splitPages(const std::string& text)
{
    std::vector<std::string> pages;
    const size_t mark = sizeof(kSeparator) - 1;
    size_t from = text.find(kSeparator);
    if (from == std::string::npos)
        return pages;
    from += mark;
    for (size_t next = text.find(kSeparator, from); next != std::string::npos;
         next = text.find(kSeparator, from)) {
        pages.push_back(text.substr(from, next - from));
        from = next + mark;
    }
    return pages;
}

bool isPlainName(const std::string& name)
{
    if (name.empty() || name.find("..") != std::string::npos)
        return false;
    // Unsigned, so bytes from 0x80 up, as in UTF-8 names, do not count as negative and fail the
    // control-byte test.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f || c == '/' || c == '\\')
            return false;
    return true;
}

std::string rewriteBundlePages(const std::string& text, const std::string& folder,
                               const std::vector<std::string>& linkPrefixes, const std::string& deviceQuery)
{
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t left = text.size() - pos;
        // Only the folder is added here; "RES/" itself is copied below, one byte at a time. With
        // the folder "/b/html", "RES/a.jpg" becomes "/b/html/RES/a.jpg". Inserted text goes to
        // `out` and is not scanned again.
        if (left > 5 && text.compare(pos, 4, "RES/") == 0) {
            out += folder;
            out += '/';
        }
        bool linked = false;
        if (left > 80) {
            for (const std::string& prefix : linkPrefixes) {
                if (!prefix.empty() && text.compare(pos, prefix.size(), prefix) == 0) {
                    out += prefix;
                    out += deviceQuery;
                    pos += prefix.size();
                    linked = true;
                    break;
                }
            }
        }
        if (!linked)
            out += text[pos++];
    }
    return out;
}

std::string rewriteReplyPages(const std::string& text, const std::string& folder)
{
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        if (text.size() - pos > 5 && text.compare(pos, 4, "RE_/") == 0) {
            out += folder;
            out += "/RES/";
            pos += 4;
        } else {
            out += text[pos++];
        }
    }
    return out;
}

// An empty field divides the two groups: A, B with free X, Y gives "A,B,,X,Y", free X alone gives
// ",,X", and no codes at all give ",".
std::string bundleList(const std::vector<std::string>& listed, const std::vector<std::string>& free)
{
    std::string list;
    for (const std::string& code : listed)
        list += code + ",";
    if (listed.empty())
        list += ",";
    if (!free.empty())
        list += ",";
    for (size_t i = 0; i < free.size(); ++i) {
        if (i)
            list += ",";
        list += free[i];
    }
    return list;
}

} // namespace kpb
