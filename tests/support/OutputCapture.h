#pragma once

// What the program writes to its standard output or standard error while a
// capture lives, every byte as a terminal would get it; and a test of such
// text for bytes a terminal would act on.

#include <cstdio>
#include <string>

#include <unistd.h>

namespace testsupport {

class OutputCapture {
public:
    /// Captures `stream` (stdout or stderr) until the capture goes.
    explicit OutputCapture(std::FILE* stream) : m_stream(stream)
    {
        std::fflush(m_stream);
        m_file = std::tmpfile();
        m_saved = dup(fileno(m_stream));
        if (m_file)
            dup2(fileno(m_file), fileno(m_stream));
    }
    ~OutputCapture()
    {
        std::fflush(m_stream);
        dup2(m_saved, fileno(m_stream));
        close(m_saved);
        if (m_file)
            std::fclose(m_file);
    }
    OutputCapture(const OutputCapture&) = delete;
    OutputCapture& operator=(const OutputCapture&) = delete;

    /// Everything written so far.
    std::string text() const
    {
        std::fflush(m_stream);
        std::string out;
        if (!m_file)
            return out;
        std::rewind(m_file);
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, m_file)) > 0;)
            out.append(buffer, n);
        return out;
    }

private:
    std::FILE* m_stream;
    std::FILE* m_file = nullptr;
    int m_saved = -1;
};

/// The first byte of `text` at which a terminal would do more than show a
/// letter (a control other than the line breaks ending lines, DEL, a C1
/// control in UTF-8 or a byte that is not UTF-8), as "byte 0x1b at 12";
/// empty when there is none.
inline std::string firstUnreadableByte(const std::string& text)
{
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        size_t length = 1;
        bool readable = (c >= 0x20 && c < 0x7F) || c == '\n';
        if (c >= 0xC2 && c <= 0xF4) {
            length = c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            readable = i + length <= text.size();
            for (size_t k = 1; readable && k < length; ++k)
                readable = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
            if (readable && c == 0xC2)
                readable = static_cast<unsigned char>(text[i + 1]) >= 0xA0;
        }
        if (!readable) {
            char where[48];
            std::snprintf(where, sizeof where, "byte 0x%02x at %zu", c, i);
            return where;
        }
        i += length;
    }
    return std::string();
}

/// The number of lines of `text` (each ended by a line feed) that hold `part`.
inline int linesWith(const std::string& text, const std::string& part)
{
    int count = 0;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        if (text.substr(at, end - at).find(part) != std::string::npos)
            ++count;
        at = end + 1;
    }
    return count;
}

} // namespace testsupport
