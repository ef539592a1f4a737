#include "PageExchange.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>

#include <unistd.h>

namespace host {

namespace {

// The exchange's numbers are 32-bit, least significant byte first.
void putNumber(std::string& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xff);
}

void putText(std::string& out, const std::string& text)
{
    putNumber(out, static_cast<uint32_t>(text.size()));
    out += text;
}

/// Reads the bytes of an exchange in order; every read checks what is left.
struct Reader {
    std::string_view bytes;
    size_t at = 0;

    bool number(uint32_t& value)
    {
        if (bytes.size() - at < 4)
            return false;
        value = 0;
        for (int i = 0; i < 4; ++i)
            value |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
        at += 4;
        return true;
    }
    bool signedNumber(int& value)
    {
        uint32_t raw = 0;
        if (!number(raw))
            return false;
        value = static_cast<int>(static_cast<int64_t>(raw) - (raw > INT32_MAX ? (int64_t{1} << 32) : 0));
        return true;
    }
    bool text(std::string& out, size_t limit)
    {
        uint32_t size = 0;
        if (!number(size) || size > limit || size > bytes.size() - at)
            return false;
        out.assign(bytes.data() + at, size);
        at += size;
        return true;
    }
    bool magic(const char* word)
    {
        const size_t n = std::strlen(word);
        if (bytes.compare(at, n, word) != 0)
            return false;
        at += n;
        return true;
    }
};

/// True for a byte no address holds as it is: a control character or DEL.
bool isControl(char c)
{
    const unsigned char byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
}

const char kHexDigits[] = "0123456789ABCDEF";

void putEscaped(std::string& out, char c)
{
    const unsigned char byte = static_cast<unsigned char>(c);
    out += '%';
    out += kHexDigits[byte >> 4];
    out += kHexDigits[byte & 15];
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

const char kRequestMagic[] = "THORSK-PAGE-REQUEST-1\n";
const char kAnswerMagic[] = "THORSK-PAGE-ANSWER-1\n";

} // namespace

int pictureRowsFor(int width)
{
    if (width <= 0)
        return 0;
    return static_cast<int>(std::min<size_t>(kMaxPictureHeight, kMaxPicturePixels / static_cast<size_t>(width)));
}

std::string encodePageRequest(const PageRequest& request)
{
    std::string out = kRequestMagic;
    putNumber(out, static_cast<uint32_t>(request.width));
    putNumber(out, static_cast<uint32_t>(request.height));
    putText(out, request.base);
    putText(out, request.html);
    return out;
}

bool decodePageRequest(std::string_view bytes, PageRequest& request)
{
    Reader in{bytes};
    uint32_t width = 0, height = 0;
    if (!in.magic(kRequestMagic) || !in.number(width) || !in.number(height) || width == 0 || width > kMaxPageWidth ||
        height == 0 || height > kMaxViewHeight || !in.text(request.base, kMaxPageFileBytes) ||
        !in.text(request.html, kMaxPageFileBytes) || in.at != bytes.size())
        return false;
    request.width = static_cast<int>(width);
    request.height = static_cast<int>(height);
    return true;
}

std::string encodeRenderedPage(const RenderedPage& page)
{
    std::string out = kAnswerMagic;
    putNumber(out, static_cast<uint32_t>(page.width));
    putNumber(out, static_cast<uint32_t>(page.height));
    putNumber(out, static_cast<uint32_t>(page.contentHeight));
    putText(out, page.text);
    putNumber(out, static_cast<uint32_t>(page.links.size()));
    for (const PageLink& link : page.links) {
        putText(out, link.url);
        putNumber(out, static_cast<uint32_t>(link.boxes.size()));
        for (const PageBox& box : link.boxes)
            for (int v : {box.x, box.y, box.width, box.height})
                putNumber(out, static_cast<uint32_t>(v));
    }
    out.append(reinterpret_cast<const char*>(page.rgba.data()), page.rgba.size());
    return out;
}

bool decodeRenderedPage(std::string_view bytes, int width, RenderedPage& page)
{
    Reader in{bytes};
    uint32_t w = 0, h = 0, content = 0, links = 0;
    RenderedPage read;
    if (!in.magic(kAnswerMagic) || !in.number(w) || !in.number(h) || !in.number(content) ||
        static_cast<int>(w) != width || width <= 0 || width > kMaxPageWidth || h == 0 ||
        h > static_cast<uint32_t>(pictureRowsFor(width)) || content > INT32_MAX ||
        !in.text(read.text, kMaxPageFileBytes) || !in.number(links) || links > kMaxPageLinks)
        return false;
    read.width = width;
    read.height = static_cast<int>(h);
    read.contentHeight = static_cast<int>(content);
    // Each link takes at least eight bytes, so a count beyond what is left is false.
    if (links > (bytes.size() - in.at) / 8)
        return false;
    read.links.resize(links);
    size_t allBoxes = 0;
    for (PageLink& link : read.links) {
        uint32_t boxes = 0;
        // A renderer writes its addresses with control bytes escaped: one
        // as it is (a NUL ending a path early) is no address of a page's.
        if (!in.text(link.url, kMaxPageFileBytes) ||
            std::any_of(link.url.begin(), link.url.end(), isControl) || !in.number(boxes) || boxes > kMaxLinkBoxes ||
            boxes > (bytes.size() - in.at) / 16 || (allBoxes += boxes) > kMaxPageLinkBoxes)
            return false;
        link.boxes.resize(boxes);
        for (PageBox& box : link.boxes)
            if (!in.signedNumber(box.x) || !in.signedNumber(box.y) || !in.signedNumber(box.width) ||
                !in.signedNumber(box.height))
                return false;
    }
    const size_t pixels = static_cast<size_t>(w) * h * 4;
    if (bytes.size() - in.at != pixels)
        return false;
    read.rgba.assign(reinterpret_cast<const uint8_t*>(bytes.data()) + in.at,
                     reinterpret_cast<const uint8_t*>(bytes.data()) + bytes.size());
    page = std::move(read);
    return true;
}
bool writeWhole(int fd, const std::string& data)
{
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

std::string pageFilePath(const std::string& url)
{
    if (url.compare(0, 7, "file://") != 0)
        return std::string();
    const size_t end = std::min(url.find_first_of("?#", 7), url.size());
    // An escape stands for its byte; a '%' not followed by two hex digits
    // stands for itself.
    std::string path;
    for (size_t i = 7; i < end; ++i) {
        const int high = url[i] == '%' && i + 2 < end ? hexValue(url[i + 1]) : -1;
        const int low = high >= 0 ? hexValue(url[i + 2]) : -1;
        if (low >= 0) {
            path += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            path += url[i];
        }
    }
    return path;
}

std::string fileURLForPath(const std::string& path)
{
    // Letters, digits, '/' and the marks a path part may hold as they are;
    // every other byte escaped ('%', '?' and '#' among them).
    std::string url = "file://";
    for (char c : path) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           (c != '\0' && std::strchr("/-._~!$&'()*+,;=:@", c));
        if (plain)
            url += c;
        else
            putEscaped(url, c);
    }
    return url;
}

namespace {

std::string resolveUnescaped(const std::string& base, const std::string& relative)
{
    if (relative.empty())
        return base;
    // An address with a scheme of its own stands as it is.
    const size_t colon = relative.find(':');
    if (colon != std::string::npos && relative.find_first_of("/?#") > colon) {
        bool scheme = colon > 0;
        for (size_t i = 0; i < colon; ++i)
            scheme = scheme && (std::isalnum(static_cast<unsigned char>(relative[i])) || relative[i] == '+' ||
                                relative[i] == '-' || relative[i] == '.');
        if (scheme)
            return relative;
    }
    const size_t schemeEnd = base.find("://");
    const size_t pathStart = schemeEnd == std::string::npos ? 0 : base.find('/', schemeEnd + 3);
    const std::string origin = pathStart == std::string::npos ? base : base.substr(0, pathStart);
    if (relative[0] == '/')
        return origin + relative;
    std::string path = pathStart == std::string::npos ? "/" : base.substr(pathStart);
    const size_t cut = path.find_first_of("?#");
    if (relative[0] == '#')
        return origin + path.substr(0, path.find('#')) + relative;
    if (relative[0] == '?')
        return origin + path.substr(0, cut) + relative;
    if (cut != std::string::npos)
        path.erase(cut);
    path.erase(path.rfind('/') + 1);
    // Drop "." and ".." segments.
    std::vector<std::string> parts;
    std::string joined = path + relative;
    std::string query;
    const size_t q = joined.find_first_of("?#");
    if (q != std::string::npos) {
        query = joined.substr(q);
        joined.erase(q);
    }
    size_t from = 1;
    const bool trailing = !joined.empty() && joined.back() == '/';
    while (from <= joined.size()) {
        size_t to = joined.find('/', from);
        if (to == std::string::npos)
            to = joined.size();
        const std::string part = joined.substr(from, to - from);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        from = to + 1;
    }
    std::string out = origin;
    for (const std::string& part : parts)
        out += "/" + part;
    if (parts.empty() || trailing)
        out += "/";
    return out + query;
}

} // namespace

namespace {

/// Spaces past the host escaped, and control bytes too when `controls`, as
/// a browser's address parser escapes them. A space in the host names no
/// host a browser opens, and stays for the opener to refuse.
std::string escapeBlanks(std::string_view address, bool controls)
{
    size_t hostEnd = 0;
    const size_t marks = address.find("//");
    if (marks != std::string_view::npos && marks > 0 && address[marks - 1] == ':' &&
        address.find_first_of("/?#") == marks) {
        hostEnd = std::min(address.find_first_of("/?#", marks + 2), address.size());
    }
    std::string out;
    out.reserve(address.size());
    for (size_t i = 0; i < address.size(); ++i) {
        const char c = address[i];
        if ((controls && isControl(c)) || (c == ' ' && i >= hostEnd))
            putEscaped(out, c);
        else
            out += c;
    }
    return out;
}

} // namespace

std::string browserAddress(std::string_view text)
{
    // What a browser's address parser does first: C0 controls and spaces
    // at either end go, then every tab, line feed and carriage return.
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
    size_t from = 0, to = text.size();
    while (from < to && blank(text[from]))
        ++from;
    while (to > from && blank(text[to - 1]))
        --to;
    std::string kept;
    kept.reserve(to - from);
    for (size_t i = from; i < to; ++i)
        if (text[i] != '\t' && text[i] != '\n' && text[i] != '\r')
            kept += text[i];
    // A control byte left inside is kept as it is: an address from text
    // that holds one is refused by whatever opens it.
    return escapeBlanks(kept, false);
}

std::string resolvePageURL(const std::string& base, const std::string& relative)
{
    // The page's own addresses escape their control bytes, as a browser's
    // address parser escapes them: no address made here holds one as it is.
    return escapeBlanks(resolveUnescaped(base, browserAddress(relative)), true);
}

} // namespace host
