#include "LogLine.h"

#include <cstring>
#include <string>

namespace zoz {
namespace os {

namespace {

void appendHex(std::string& out, const char* prefix, unsigned value, int digits)
{
    static const char kDigits[] = "0123456789abcdef";
    out += prefix;
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        out += kDigits[(value >> shift) & 0xF];
}

} // namespace

size_t LogLine::utf8Length(const unsigned char* s, size_t left)
{
    const unsigned char lead = s[0];
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (length > left)
        return 0;
    // Only the second byte has a narrower range; the rest are continuations.
    if (s[1] < low || s[1] > high)
        return 0;
    for (size_t i = 2; i < length; ++i)
        if (s[i] < 0x80 || s[i] > 0xBF)
            return 0;
    return length;
}

void LogLine::write(std::FILE* stream, const c8* text)
{
    const unsigned char* s = reinterpret_cast<const unsigned char*>(text ? text : "");
    const size_t size = std::strlen(reinterpret_cast<const char*>(s));
    std::string line;
    line.reserve(size + 1);
    for (size_t i = 0; i < size;) {
        const unsigned char c = s[i];
        if (c >= 0x20 && c < 0x7F) {
            line += static_cast<char>(c);
            ++i;
            continue;
        }
        if (c == '\n' || c == '\r' || c == '\t') {
            line += c == '\n' ? "\\n" : c == '\r' ? "\\r" : "\\t";
            ++i;
            continue;
        }
        if (c < 0x80) {
            appendHex(line, "\\x", c, 2);
            ++i;
            continue;
        }
        const size_t length = LogLine::utf8Length(s + i, size - i);
        if (length == 0) {
            // Not UTF-8: a terminal reading the line as Latin-1 would take
            // 0x80 to 0x9f for controls, so every such byte is escaped.
            appendHex(line, "\\x", c, 2);
            ++i;
        } else if (c == 0xC2 && s[i + 1] <= 0x9F) {
            appendHex(line, "\\u", s[i + 1], 4);
            i += 2;
        } else {
            line.append(reinterpret_cast<const char*>(s + i), length);
            i += length;
        }
    }
    line += '\n';
    // One write a line, so that lines from several threads never interleave.
    std::fwrite(line.data(), 1, line.size(), stream);
}

} // namespace os
} // namespace zoz
