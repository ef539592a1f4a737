#include "VendrelBase64.h"

#include <cstring>

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Value(unsigned char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

} // namespace

void base64_decode(const char* text, int len, char*& out, int& outLen)
{
    delete[] out;
    out = nullptr;
    outLen = -1;
    if (!text)
        return;
    // A length past the text's end is cut to the text.
    size_t n = len > 0 ? size_t(len) : 0;
    const void* zero = std::memchr(text, 0, n);
    if (zero)
        n = size_t(static_cast<const char*>(zero) - text);
    out = new char[n / 4 * 3 + 4];
    size_t written = 0;
    unsigned bits = 0;
    int count = 0;
    for (size_t i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '=')
            break;
        const int v = Value(c);
        if (v < 0)
            continue;
        bits = (bits << 6) | unsigned(v);
        if (++count == 4) {
            out[written++] = char(bits >> 16);
            out[written++] = char(bits >> 8);
            out[written++] = char(bits);
            bits = 0;
            count = 0;
        }
    }
    if (count == 2) {
        out[written++] = char(bits >> 4);
    } else if (count == 3) {
        out[written++] = char(bits >> 10);
        out[written++] = char(bits >> 2);
    }
    out[written] = 0;
    outLen = int(written);
}

void base64_encode(const char* data, int len, char*& out, int& outLen)
{
    delete[] out;
    out = nullptr;
    outLen = -1;
    if (!data)
        return;
    const size_t n = len > 0 ? size_t(len) : 0;
    out = new char[(n + 2) / 3 * 4 + 1];
    size_t written = 0;
    for (size_t i = 0; i < n; i += 3) {
        const unsigned b0 = static_cast<unsigned char>(data[i]);
        const unsigned b1 = i + 1 < n ? static_cast<unsigned char>(data[i + 1]) : 0;
        const unsigned b2 = i + 2 < n ? static_cast<unsigned char>(data[i + 2]) : 0;
        const unsigned bits = b0 << 16 | b1 << 8 | b2;
        out[written++] = kAlphabet[(bits >> 18) & 63];
        out[written++] = kAlphabet[(bits >> 12) & 63];
        out[written++] = i + 1 < n ? kAlphabet[(bits >> 6) & 63] : '=';
        out[written++] = i + 2 < n ? kAlphabet[bits & 63] : '=';
    }
    out[written] = 0;
    outLen = int(written);
}
