/*
 * Reads one HTTP reply from bytes that arrive in pieces of any size. `Feed` adds them to
 * `m_pending`, and `Step` consumes them phase by phase: the head, then the body as its length, its
 * chunks or the connection's end frames it. A phase that lacks bytes returns and is taken up again
 * at the next `Feed`. Complete and Refused are final until `Reset`, and a body without declared
 * framing is completed only by `Close`.
 */
#include "TamblorHttpReply.h"

#include "MqbxPorting.h"

#include <vector>

namespace vendrel {

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

int HexValue(char c)
{
    if (IsDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string Trimmed(const std::string& text)
{
    size_t start = 0, end = text.size();
    while (start < end && IsBlank(text[start]))
        ++start;
    while (end > start && IsBlank(text[end - 1]))
        --end;
    return text.substr(start, end - start);
}

// Compares without regard to ASCII case, whatever the locale; a name that is only the beginning of
// the other does not match.
bool SameName(const std::string& a, const char* b)
{
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i) {
        const char x = a[i] >= 'A' && a[i] <= 'Z' ? char(a[i] - 'A' + 'a') : a[i];
        const char y = b[i] >= 'A' && b[i] <= 'Z' ? char(b[i] - 'A' + 'a') : b[i];
        if (x != y)
            return false;
    }
    return i == a.size() && !b[i];
}

// The elements of a comma-separated field value, blanks trimmed and empty
// elements left out.
std::vector<std::string> ListElements(const std::string& value)
{
    std::vector<std::string> elements;
    size_t start = 0;
    for (;;) {
        // "gzip,, chunked" gives "gzip" and "chunked". After a comma at the very end, `start`
        // equals the size, for which `substr` still gives an empty text.
        const size_t comma = value.find(',', start);
        const std::string element = Trimmed(value.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (!element.empty())
            elements.push_back(element);
        if (comma == std::string::npos)
            return elements;
        start = comma + 1;
    }
}

} // namespace

TamblorHttpReply::TamblorHttpReply(size_t maxBody)
    : m_maxBody(maxBody)
{
}

// Needed before another reply can be read, since `Feed` ignores bytes once the status is final.
// The body's bound stays as constructed.
void TamblorHttpReply::Reset()
{
    m_phase = Head;
    m_status = Incomplete;
    m_pending.clear();
    m_body.clear();
    m_remaining = 0;
}

// Drops the body read so far, so that a part of a reply is not taken for a whole one.
TamblorHttpReply::Status TamblorHttpReply::Refuse()
{
    m_status = Refused;
    m_pending.clear();
    m_body.clear();
    return m_status;
}

TamblorHttpReply::Status TamblorHttpReply::Feed(const char* data, size_t length)
{
    if (m_status != Incomplete)
        return m_status;
    m_pending.append(data, length);
    Step();
    return m_status;
}

TamblorHttpReply::Status TamblorHttpReply::Close()
{
    if (m_status != Incomplete)
        return m_status;
    // Only a body framed by the connection's end may finish here. In other phases the reply was
    // cut short: 7 bytes of a declared 10, or no head at all, are refused.
    if (m_phase != UntilClose)
        return Refuse();
    m_phase = Done;
    m_status = Complete;
    return m_status;
}

bool TamblorHttpReply::ReadHead(const std::string& head, bool& interim)
{
    interim = false;
    // Lines of the head, each without its CR LF.
    std::vector<std::string> lines;
    // `Step` passes the head with the CR LF of its last line, so `find` succeeds for every line;
    // without it `end + 2` would wrap around and the loop would not end.
    for (size_t start = 0; start < head.size();) {
        const size_t end = head.find("\r\n", start);
        lines.push_back(head.substr(start, end - start));
        start = end + 2;
    }
    // "HTTP/" digit "." digit, a blank, three digits of status.
    const std::string& status = lines.empty() ? std::string() : lines[0];
    // In "HTTP/1.1 200 OK" the version digits are at 5 and 7 and the status at 9 to 11. The
    // shortest line accepted is the 12 characters of "HTTP/1.1 200", without a reason.
    if (status.size() < 12 || status.compare(0, 5, "HTTP/") != 0 || !IsDigit(status[5]) || status[6] != '.'
        || !IsDigit(status[7]) || status[8] != ' ' || !IsDigit(status[9]) || !IsDigit(status[10]) || !IsDigit(status[11])
        || (status.size() > 12 && status[12] != ' '))
        return false;
    const int code = (status[9] - '0') * 100 + (status[10] - '0') * 10 + (status[11] - '0');
    if (code >= 100 && code < 200) {
        // No request asks to switch protocols; other interim replies precede the real one.
        interim = code != 101;
        // `m_phase` is still Head after an interim reply, so `Step` goes on to look for the next
        // head; a 101 returns false and is refused.
        return interim;
    }
    std::vector<std::pair<std::string, std::string>> fields;
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (!line.empty() && IsBlank(line[0])) {
            // A folded line continues the field before it.
            if (fields.empty())
                return false;
            fields.back().second += " " + Trimmed(line);
            continue;
        }
        const size_t colon = line.find(':');
        if (colon == std::string::npos || colon == 0)
            return false;
        const std::string name = line.substr(0, colon);
        // "Content-Length : 5" is refused here: read as an unknown field, it would silently change
        // how the body is framed.
        for (char c : name)
            if (IsBlank(c))
                return false;
        fields.emplace_back(name, Trimmed(line.substr(colon + 1)));
    }
    bool hasLength = false, chunked = false;
    std::vector<std::string> codings;
    size_t length = 0;
    for (const auto& field : fields) {
        if (SameName(field.first, "content-length")) {
            // One length, however often repeated; anything else is no length.
            const std::vector<std::string> values = ListElements(field.second);
            if (values.empty())
                return false;
            for (const std::string& value : values) {
                size_t n = 0;
                for (char c : value) {
                    if (!IsDigit(c))
                        return false;
                    // The bound is checked at every digit, so a long number is refused before it
                    // can grow until it wraps. With a bound of 1000, "5000" passes 5, 50 and 500
                    // and fails at 5000.
                    n = n * 10 + size_t(c - '0');
                    if (n > m_maxBody)
                        return false;
                }
                // "5, 5" or two fields of 5 agree and are accepted; "5, 6" is refused.
                if (hasLength && n != length)
                    return false;
                hasLength = true;
                length = n;
            }
        } else if (SameName(field.first, "transfer-encoding")) {
            const std::vector<std::string> values = ListElements(field.second);
            if (values.empty())
                return false;
            // Codings of repeated fields add up, so "gzip" in one field and "chunked" in another
            // count as two and are refused below.
            codings.insert(codings.end(), values.begin(), values.end());
        }
    }
    if (!codings.empty()) {
        // Only the chunked coding is read (no request offers another), and a
        // length beside it would frame the same bytes twice.
        if (codings.size() != 1 || !SameName(codings[0], "chunked") || hasLength)
            return false;
        chunked = true;
    }
    // These two statuses have no body in HTTP, whatever length or coding the head declares, so
    // they are decided first.
    if (code == 204 || code == 304)
        m_phase = Done;
    else if (chunked)
        m_phase = ChunkSize;
    else if (hasLength)
        m_phase = length ? LengthBody : Done;
    else
        m_phase = UntilClose;
    m_remaining = length;
    return true;
}

bool TamblorHttpReply::ReadChunkSize(const std::string& line)
{
    size_t at = 0, size = 0;
    for (; at < line.size() && HexValue(line[at]) >= 0; ++at) {
        size = size * 16 + size_t(HexValue(line[at]));
        // The bound is what the earlier chunks left over, and this check keeps the body within
        // `m_maxBody`, so the subtraction cannot wrap. With a bound of 1000 and 900 bytes read,
        // "64" (100) is accepted and "65" (101) refused.
        if (size > m_maxBody - m_body.size())
            return false;
    }
    if (at == 0)
        return false;
    while (at < line.size() && IsBlank(line[at]))
        ++at;
    // Chunk extensions carry nothing this reader uses.
    if (at < line.size() && line[at] != ';')
        return false;
    m_remaining = size;
    // A chunk of size 0 is the last one: trailers follow it, not data.
    m_phase = size ? ChunkData : Trailers;
    return true;
}

void TamblorHttpReply::Step()
{
    // Each round handles one phase: `break` goes on with the bytes left over, `return` waits for
    // more or ends the reading. One `Feed` can therefore pass through several phases.
    for (;;) {
        switch (m_phase) {
        case Head: {
            const size_t blank = m_pending.find("\r\n\r\n");
            if (blank == std::string::npos) {
                if (m_pending.size() > kMaxHeaderLength)
                    Refuse();
                return;
            }
            // Holds the same bound for a head that arrives whole in a single read, its blank line
            // included.
            if (blank + 4 > kMaxHeaderLength) {
                Refuse();
                return;
            }
            const std::string head = m_pending.substr(0, blank + 2);
            m_pending.erase(0, blank + 4);
            bool interim = false;
            if (!ReadHead(head, interim)) {
                Mqbx_DEBUG_OUT("[TamblorHttpReply] reply header refused");
                Refuse();
                return;
            }
            break;
        }
        case LengthBody:
        case ChunkData: {
            // Takes no more than the body or chunk still lacks: with 10 missing and 4 pending, 6
            // remain for later reads. Bytes beyond it stay for the next phase. The size was
            // checked against `m_maxBody` when it was declared.
            const size_t n = m_remaining < m_pending.size() ? m_remaining : m_pending.size();
            m_body.append(m_pending, 0, n);
            m_pending.erase(0, n);
            m_remaining -= n;
            if (m_remaining)
                return;
            m_phase = m_phase == LengthBody ? Done : ChunkEnd;
            break;
        }
        case ChunkSize: {
            const size_t end = m_pending.find("\r\n");
            // A line without its end may still be completed by later bytes, so it is refused only
            // once more than the bound is pending.
            if (end == std::string::npos || end > kMaxHeaderLength) {
                if (m_pending.size() > kMaxHeaderLength || end != std::string::npos)
                    Refuse();
                return;
            }
            const std::string line = m_pending.substr(0, end);
            m_pending.erase(0, end + 2);
            if (!ReadChunkSize(line)) {
                Mqbx_DEBUG_OUT("[TamblorHttpReply] chunk size refused");
                Refuse();
                return;
            }
            break;
        }
        case ChunkEnd:
            if (m_pending.size() < 2)
                return;
            // Data longer than its declared size shows here: after "3" and "abcd", the next two
            // bytes are "d" and CR.
            if (m_pending.compare(0, 2, "\r\n") != 0) {
                Refuse();
                return;
            }
            m_pending.erase(0, 2);
            m_phase = ChunkSize;
            break;
        case Trailers: {
            // Trailer fields are read past, within the header's bound.
            if (m_pending.size() < 2)
                return;
            // A CR LF right away means no trailers, and 2 bytes go. Otherwise all goes up to and
            // including the blank line: for "X: 1" `end` is 4, and 8 bytes go. The search cannot
            // itself give 0, as the first test catches that case.
            size_t end = m_pending.compare(0, 2, "\r\n") == 0 ? 0 : m_pending.find("\r\n\r\n");
            if (end == std::string::npos || end > kMaxHeaderLength) {
                if (m_pending.size() > kMaxHeaderLength || end != std::string::npos)
                    Refuse();
                return;
            }
            m_pending.erase(0, end == 0 ? 2 : end + 4);
            m_phase = Done;
            break;
        }
        case UntilClose:
            m_body += m_pending;
            m_pending.clear();
            // No size was declared, so the bound is checked after each read is added. The status
            // stays Incomplete until `Close`.
            if (m_body.size() > m_maxBody)
                Refuse();
            return;
        case Done:
            // The reply ends where its framing says. Bytes after it in this
            // read are dropped as those of a later read would be, never read.
            m_pending.clear();
            m_status = Complete;
            return;
        }
    }
}

} // namespace vendrel
