#pragma once

// The online layer's only way to the C library, files and the clock. Each
// function is a thin call of the standard one with the null handling, the
// open-file table and the field splitting that the online code relies on.

#include <cstddef>
#include <cstdint>
#include <string>

namespace vendrel {

/// Number of files that can be open at once; handles are 1 to this, 0 is none.
constexpr int kMqbxFileSlots = 8;

/// Opens `path` with the C `mode` in the first free slot; the handle, or 0.
int Mqbx_API_FILE_OPEN(const char* path, const char* mode);
void Mqbx_API_FILE_CLOSE(int handle);
/// Items read; 0 for a bad handle.
int Mqbx_API_FILE_READ(void* buffer, int size, int count, int handle);
/// Items written; 0 for a bad handle.
int Mqbx_API_FILE_WRITE(const void* buffer, int size, int count, int handle);
/// The file's size in bytes, with the position left at the start; -1 for a bad handle.
int Mqbx_API_FILE_GET_LENGTH(int handle);

/// Milliseconds of the online clock (wraps modulo 2^32; compare with `Mqbx_TimeSince`).
uint32_t Mqbx_API_GET_TIME();
/// Milliseconds from `start` to now, correct across the clock's wrap.
inline uint32_t Mqbx_TimeSince(uint32_t start)
{
    return uint32_t(Mqbx_API_GET_TIME() - start);
}

size_t Mqbx_API_STRLEN(const char* text);
char* Mqbx_API_STRCPY(char* dst, const char* src);
char* Mqbx_API_STRCAT(char* dst, const char* src);
char* Mqbx_API_STRNCPY(char* dst, const char* src, size_t n);
int Mqbx_API_STRCMP(const char* a, const char* b);
int Mqbx_API_STRNCMP(const char* a, const char* b, size_t n);
void* Mqbx_API_MEMCPY(void* dst, const void* src, size_t n);
void* Mqbx_API_MEMSET(void* dst, int value, size_t n);

/// ASCII case-insensitive comparison of the whole texts (n < 0) or at most n
/// characters; -1 when either text is null.
int Mqbx_API_STRICMP(const char* a, const char* b, int n);
/// First (direction 1) or last (any other direction) `ch` in `text`, or null.
char* Mqbx_API_STRCHR(const char* text, int ch, int direction);
/// Decimal value by the C rules; 0 for a null text.
int Mqbx_API_ATOI(const char* text);
double Mqbx_API_ATOF(const char* text);
/// A zero-filled heap copy (new[]) of the text; the caller deletes it with delete[].
char* Mqbx_API_STRNEW(const char* text);
/// Overwrites every character up to the zero byte with `ch`.
char* Mqbx_API_STRSET(char* text, int ch);
/// Overwrites the first n characters with `ch` when n is positive.
char* Mqbx_API_STRNSET(char* text, int ch, int n);
/// Removes the blanks at the start of the text, in place.
char* Mqbx_API_STRTRIM(char* text);

/// Copies field n of `text` (fields split at `separator`, numbered from 0)
/// into `out`, cut to `outSize` - 1 characters. Returns the offset of the
/// field's first character in the text, or -1 when the field is empty or absent.
int Mqbx_API_PARSE_DATA(const char* text, char* out, int outSize, int n, char separator);
/// The same copy; returns 0.
int getValue(const char* text, char* out, int outSize, int n, char separator);
/// Stores a new[] copy of field n (whole) through `out` and returns its offset;
/// an empty or absent field gives an empty copy and -1.
int Mqbx_API_PARSE_DATA_NEW(const char* text, char** out, int n, char separator);

/// Reads the fields of a text split at one separator front to back, each
/// from where the one before ended: reading every field of a list costs the
/// text's length once, where look-ups by field number (above) step over all
/// the fields before the one asked for, every time.
class Mqbx_FieldReader {
public:
    /// A null text has no fields.
    Mqbx_FieldReader(const char* text, char separator);
    /// The next field, cut to `size` - 1 characters; "" once the text has
    /// no more fields (as the look-up by number gives for a field beyond the last).
    std::string Next(int size);
    /// Passes over the next `count` fields.
    void Skip(int count);

private:
    const char* m_cursor; // the next field's first character; null after the last field
    char m_separator;
};

/// Characters the field splitters have stepped over so far in this process:
/// the work of reading replies, which grows with their length.
uint64_t Mqbx_FieldCharactersScanned();

/// The debug sink: formats nothing and discards its arguments.
void Mqbx_DEBUG_OUT(const char* format, ...);
void Mqbx_DEBUG_FINALIZE();

/// Copies `src` into `dst` of `size` bytes, cut to size - 1, always terminated.
void Mqbx_CopyBounded(char* dst, size_t size, const char* src);

} // namespace vendrel
