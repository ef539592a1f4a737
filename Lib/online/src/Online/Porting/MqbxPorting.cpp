#include "MqbxPorting.h"

#include "VDRServices.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vendrel {

namespace {

FILE* g_files[kMqbxFileSlots] = {};
uint64_t g_fieldCharactersScanned = 0;

FILE* FileOf(int handle)
{
    if (handle < 1 || handle > kMqbxFileSlots)
        return nullptr;
    return g_files[handle - 1];
}

// The extent of field n: its start offset and length, or false when the
// text has fewer fields.
bool FindField(const char* text, int n, char separator, size_t& start, size_t& length)
{
    if (!text || n < 0)
        return false;
    // Runs of characters up to the separator or the end of the text; a zero
    // separator is the end of the text itself, which no field lies beyond.
    const char stops[2] = {separator, '\0'};
    size_t pos = 0;
    for (int field = 0; field < n; ++field) {
        const size_t run = std::strcspn(text + pos, stops);
        if (text[pos + run] == '\0') {
            g_fieldCharactersScanned += pos + run + 1;
            return false;
        }
        pos += run + 1;
    }
    start = pos;
    length = std::strcspn(text + pos, stops);
    g_fieldCharactersScanned += start + length + 1;
    return true;
}

} // namespace

int Mqbx_API_FILE_OPEN(const char* path, const char* mode)
{
    if (!path || !mode)
        return 0;
    for (int i = 0; i < kMqbxFileSlots; ++i) {
        if (g_files[i])
            continue;
        g_files[i] = std::fopen(path, mode);
        return g_files[i] ? i + 1 : 0;
    }
    return 0;
}

void Mqbx_API_FILE_CLOSE(int handle)
{
    if (FILE* file = FileOf(handle)) {
        std::fclose(file);
        g_files[handle - 1] = nullptr;
    }
}

int Mqbx_API_FILE_READ(void* buffer, int size, int count, int handle)
{
    FILE* file = FileOf(handle);
    if (!file || !buffer || size <= 0 || count <= 0)
        return 0;
    return int(std::fread(buffer, size_t(size), size_t(count), file));
}

int Mqbx_API_FILE_WRITE(const void* buffer, int size, int count, int handle)
{
    FILE* file = FileOf(handle);
    if (!file || !buffer || size <= 0 || count <= 0)
        return 0;
    return int(std::fwrite(buffer, size_t(size), size_t(count), file));
}

int Mqbx_API_FILE_GET_LENGTH(int handle)
{
    FILE* file = FileOf(handle);
    if (!file || std::fseek(file, 0, SEEK_END) != 0)
        return -1;
    const long length = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    return length < 0 || length > 0x7fffffff ? -1 : int(length);
}

uint32_t Mqbx_API_GET_TIME()
{
    return VDRGetMSTime();
}

size_t Mqbx_API_STRLEN(const char* text) { return std::strlen(text); }
char* Mqbx_API_STRCPY(char* dst, const char* src) { return std::strcpy(dst, src); }
char* Mqbx_API_STRCAT(char* dst, const char* src) { return std::strcat(dst, src); }
char* Mqbx_API_STRNCPY(char* dst, const char* src, size_t n) { return std::strncpy(dst, src, n); }
int Mqbx_API_STRCMP(const char* a, const char* b) { return std::strcmp(a, b); }
int Mqbx_API_STRNCMP(const char* a, const char* b, size_t n) { return std::strncmp(a, b, n); }
void* Mqbx_API_MEMCPY(void* dst, const void* src, size_t n) { return std::memcpy(dst, src, n); }
void* Mqbx_API_MEMSET(void* dst, int value, size_t n) { return std::memset(dst, value, n); }

int Mqbx_API_STRICMP(const char* a, const char* b, int n)
{
    if (!a || !b)
        return -1;
    for (int i = 0; n < 0 || i < n; ++i) {
        const int ca = std::tolower(static_cast<unsigned char>(a[i]));
        const int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca == 0)
            break;
    }
    return 0;
}

char* Mqbx_API_STRCHR(const char* text, int ch, int direction)
{
    return const_cast<char*>(direction == 1 ? std::strchr(text, ch) : std::strrchr(text, ch));
}

int Mqbx_API_ATOI(const char* text)
{
    return text ? std::atoi(text) : 0;
}

double Mqbx_API_ATOF(const char* text)
{
    return std::atof(text);
}

char* Mqbx_API_STRNEW(const char* text)
{
    const size_t length = std::strlen(text);
    char* copy = new char[length + 1]();
    std::memcpy(copy, text, length);
    return copy;
}

char* Mqbx_API_STRSET(char* text, int ch)
{
    for (char* p = text; *p; ++p)
        *p = char(ch);
    return text;
}

char* Mqbx_API_STRNSET(char* text, int ch, int n)
{
    for (int i = 0; i < n; ++i)
        text[i] = char(ch);
    return text;
}

char* Mqbx_API_STRTRIM(char* text)
{
    size_t blanks = 0;
    while (text[blanks] == ' ')
        ++blanks;
    if (blanks)
        std::memmove(text, text + blanks, std::strlen(text + blanks) + 1);
    return text;
}

int Mqbx_API_PARSE_DATA(const char* text, char* out, int outSize, int n, char separator)
{
    if (out && outSize > 0)
        out[0] = '\0';
    size_t start = 0;
    size_t length = 0;
    if (!FindField(text, n, separator, start, length))
        return -1;
    if (out && outSize > 0) {
        const size_t copied = length < size_t(outSize - 1) ? length : size_t(outSize - 1);
        std::memcpy(out, text + start, copied);
        out[copied] = '\0';
    }
    return length == 0 ? -1 : int(start);
}

int getValue(const char* text, char* out, int outSize, int n, char separator)
{
    Mqbx_API_PARSE_DATA(text, out, outSize, n, separator);
    return 0;
}

int Mqbx_API_PARSE_DATA_NEW(const char* text, char** out, int n, char separator)
{
    size_t start = 0;
    size_t length = 0;
    const bool found = FindField(text, n, separator, start, length);
    if (!found)
        length = 0;
    // The field's characters, then its terminator.
    char* copy = new char[length + 1];
    for (size_t i = 0; i < length; ++i)
        copy[i] = text[start + i];
    copy[length] = '\0';
    if (out)
        *out = copy;
    else
        delete[] copy;
    return found && length ? int(start) : -1;
}

Mqbx_FieldReader::Mqbx_FieldReader(const char* text, char separator)
    : m_cursor(text)
    , m_separator(separator)
{
}

std::string Mqbx_FieldReader::Next(int size)
{
    if (!m_cursor)
        return std::string();
    const char* end = std::strchr(m_cursor, m_separator);
    const size_t length = end ? size_t(end - m_cursor) : std::strlen(m_cursor);
    g_fieldCharactersScanned += length + 1;
    std::string field(m_cursor, size > 0 && length > size_t(size - 1) ? size_t(size - 1) : size > 0 ? length : 0);
    m_cursor = end ? end + 1 : nullptr;
    return field;
}

void Mqbx_FieldReader::Skip(int count)
{
    for (int i = 0; i < count && m_cursor; ++i)
        Next(1);
}

uint64_t Mqbx_FieldCharactersScanned()
{
    return g_fieldCharactersScanned;
}

void Mqbx_DEBUG_OUT(const char*, ...) {}

void Mqbx_DEBUG_FINALIZE() {}

void Mqbx_CopyBounded(char* dst, size_t size, const char* src)
{
    if (!dst || size == 0)
        return;
    if (!src) {
        dst[0] = '\0';
        return;
    }
    const size_t length = std::strlen(src);
    const size_t copied = length < size - 1 ? length : size - 1;
    std::memcpy(dst, src, copied);
    dst[copied] = '\0';
}

} // namespace vendrel
