#pragma once

// The engine string over char or the 4-byte wchar_t. Texts of up to 14
// characters live in the object; longer ones in a heap block of exactly the
// needed size. `used` counts the terminating zero, so an empty string has 1.

#include <cstdio>
#include <type_traits>
#include <utility>

#include "zozAllocator.h"
#include "zozMath.h"
#include "zozTypes.h"

namespace zoz {
namespace core {

template <typename T, typename TAlloc = zozAllocator<T>>
class string {
public:
    /// Required counts up to this many characters stay in the object.
    static const u32 INLINE_LIMIT = 15;

    string() { setEmpty(); }

    string(const string<T, TAlloc>& other)
    {
        setEmpty();
        *this = other;
    }

    /// Takes over the other string's block (or copies its inline text); the
    /// other string is left empty. Sorting and array growth move strings
    /// instead of copying their texts.
    string(string<T, TAlloc>&& other) noexcept
    {
        setEmpty();
        takeFrom(other);
    }

    /// From a string over the other character type, converted by value.
    template <class B, class A>
    string(const string<B, A>& other)
    {
        setEmpty();
        *this = other.c_str();
    }

    /// From a C string of either character type; null gives the empty string.
    template <class B>
    string(const B* const c)
    {
        setEmpty();
        *this = c;
    }

    /// From the first `length` characters of a C string.
    template <class B>
    string(const B* const c, u32 length)
    {
        setEmpty();
        if (!c)
            return;
        reallocate(length + 1);
        for (u32 l = 0; l < length; ++l)
            array[l] = convert(c[l]);
        array[length] = 0;
        used = length + 1;
    }

    /// The decimal text of an unsigned number.
    explicit string(u32 number)
    {
        setEmpty();
        appendUnsigned(number, false);
    }

    /// The decimal text of a signed number, with a leading '-' when negative.
    explicit string(s32 number)
    {
        setEmpty();
        if (number < 0)
            appendUnsigned(0u - static_cast<u32>(number), true);
        else
            appendUnsigned(static_cast<u32>(number), false);
    }

    ~string()
    {
        freeBlock();
    }

    string<T, TAlloc>& operator=(const string<T, TAlloc>& other)
    {
        if (this == &other)
            return *this;
        // The old block goes first; a block this string does not own is
        // left alone.
        freeBlock();
        const u32 n = other.used;
        takeStorage(n);
        used = n;
        for (u32 i = 0; i < n; ++i)
            array[i] = other.array[i];
        return *this;
    }

    string<T, TAlloc>& operator=(string<T, TAlloc>&& other) noexcept
    {
        if (this == &other)
            return *this;
        freeBlock();
        takeFrom(other);
        return *this;
    }

    template <class B, class A>
    string<T, TAlloc>& operator=(const string<B, A>& other)
    {
        *this = other.c_str();
        return *this;
    }

    /// From a C string of either character type; null empties the string
    /// and keeps its storage. Assigning a pointer into this string's own text
    /// works: the old storage goes only after the copy.
    template <class B>
    string<T, TAlloc>& operator=(const B* const c)
    {
        if (!c) {
            array[0] = 0;
            used = 1;
            return *this;
        }
        if ((const void*)c == (const void*)array)
            return *this;

        u32 len = 0;
        while (c[len])
            ++len;
        const u32 n = len + 1;

        T* oldArray = array;
        const bool oldOwned = ownsBlock();
        const bool toInline = n <= INLINE_LIMIT;
        T* newArray;
        if (toInline && oldArray != inlineBuffer)
            newArray = inlineBuffer;
        else if (toInline) {
            // Copying inside the inline buffer onto itself: go through a
            // scratch copy, since the source may overlap.
            T scratch[INLINE_LIMIT];
            for (u32 i = 0; i < n; ++i)
                scratch[i] = convert(c[i]);
            for (u32 i = 0; i < n; ++i)
                inlineBuffer[i] = scratch[i];
            allocated = used = n;
            DoNotFree = false;
            return *this;
        } else
            newArray = allocator.allocate(n);

        for (u32 i = 0; i < n; ++i)
            newArray[i] = convert(c[i]);
        array = newArray;
        allocated = used = n;
        if (oldOwned)
            allocator.deallocate(oldArray);
        DoNotFree = false;
        return *this;
    }

    /// The characters as a zero-terminated text.
    const T* c_str() const { return array; }

    /// Characters without the terminator.
    u32 size() const { return used - 1; }

    bool empty() const { return used <= 1; }

    /// Character slots behind the data.
    u32 allocated_size() const { return allocated; }

    /// True while the text lives in the object.
    bool isInline() const { return array == inlineBuffer; }

    T& operator[](const u32 index) { return array[index]; }
    const T& operator[](const u32 index) const { return array[index]; }

    /// Equal to a C string: the same characters ending at the same place;
    /// false for null.
    bool operator==(const T* const str) const
    {
        if (!str)
            return false;
        u32 i;
        for (i = 0; array[i] && str[i]; ++i)
            if (array[i] != str[i])
                return false;
        return !array[i] && !str[i];
    }

    bool operator==(const string<T, TAlloc>& other) const
    {
        if (used != other.used)
            return false;
        for (u32 i = 0; i < used; ++i)
            if (array[i] != other.array[i])
                return false;
        return true;
    }

    bool operator!=(const T* const str) const { return !(*this == str); }
    bool operator!=(const string<T, TAlloc>& other) const { return !(*this == other); }

    /// Character by character as signed values; when one text ends first,
    /// the shorter is smaller.
    bool operator<(const string<T, TAlloc>& other) const
    {
        for (u32 i = 0; array[i] && other.array[i]; ++i) {
            // Compared, not subtracted: wide characters far apart would
            // overflow a difference.
            const s32 a = static_cast<s32>(toSigned(array[i]));
            const s32 b = static_cast<s32>(toSigned(other.array[i]));
            if (a != b)
                return a < b;
        }
        return used < other.used;
    }

    string<T, TAlloc> operator+(const string<T, TAlloc>& other) const
    {
        string<T, TAlloc> str(*this);
        str.append(other);
        return str;
    }

    template <class B>
    string<T, TAlloc> operator+(const B* const c) const
    {
        string<T, TAlloc> str(*this);
        str.append(string<T, TAlloc>(c));
        return str;
    }

    /// Appends a string; storage grows to exactly the new size.
    void append(const string<T, TAlloc>& other)
    {
        if (&other == this) {
            const string<T, TAlloc> copy(other);
            append(copy);
            return;
        }
        appendChars(other.array, other.used);
    }

    /// Appends a C string; null appends nothing.
    void append(const T* const c)
    {
        if (!c)
            return;
        u32 len = 0;
        while (c[len])
            ++len;
        if (c >= array && c < array + allocated) {
            const string<T, TAlloc> copy(c);
            append(copy);
            return;
        }
        appendChars(c, len + 1);
    }

    /// Appends the first `length` characters of a string (fewer when it is shorter).
    void append(const string<T, TAlloc>& other, u32 length)
    {
        if (length >= other.size()) {
            append(other);
            return;
        }
        append(other.subString(0, (s32)length));
    }

    /// Appends one character.
    void append(T character)
    {
        const T two[2] = {character, 0};
        appendChars(two, 2);
    }

    string<T, TAlloc>& operator+=(const string<T, TAlloc>& other)
    {
        append(other);
        return *this;
    }

    string<T, TAlloc>& operator+=(const T* const c)
    {
        append(c);
        return *this;
    }

    string<T, TAlloc>& operator+=(T character)
    {
        append(character);
        return *this;
    }

    /// Appends one character of the other character type, converted by
    /// value. Without it the character would promote to int and append its
    /// number.
    template <class B, typename std::enable_if<(std::is_same<B, c8>::value || std::is_same<B, wchar_t>::value) &&
                                                   !std::is_same<B, T>::value,
                                               int>::type = 0>
    string<T, TAlloc>& operator+=(B character)
    {
        append(convert(character));
        return *this;
    }

    /// Appends the decimal text of an unsigned number.
    string<T, TAlloc>& operator+=(u32 number)
    {
        appendUnsigned(number, false);
        return *this;
    }

    /// Appends the decimal text of a signed number.
    string<T, TAlloc>& operator+=(s32 number)
    {
        if (number < 0)
            appendUnsigned(0u - static_cast<u32>(number), true);
        else
            appendUnsigned(static_cast<u32>(number), false);
        return *this;
    }

    /// Appends a float as "%0.6f" would print it (1.5 appends 1.500000).
    string<T, TAlloc>& operator+=(f32 number)
    {
        c8 tmp[256];
        std::snprintf(tmp, sizeof(tmp), "%0.6f", (f64)number);
        append(string<T, TAlloc>(tmp));
        return *this;
    }

    /// The characters [begin, begin + length) clipped to the text; empty when
    /// length <= 0 or begin is at or past the end.
    string<T, TAlloc> subString(u32 begin, s32 length) const
    {
        string<T, TAlloc> o;
        if (length <= 0 || begin >= size())
            return o;
        u32 count = static_cast<u32>(length);
        if (begin + count > size() || begin + count < begin)
            count = size() - begin;
        o.reallocate(count + 1);
        for (u32 i = 0; i < count; ++i)
            o.array[i] = array[begin + i];
        o.array[count] = 0;
        o.used = count + 1;
        return o;
    }

    /// Changes the storage to exactly `count` slots (inline when below 16),
    /// cutting the text when it no longer fits. A count of 0 is taken as 1,
    /// the room for the terminator.
    void reallocate(u32 count)
    {
        if (count == 0)
            count = 1;
        T* oldArray = array;
        const bool oldOwned = ownsBlock();
        T* newArray = count <= INLINE_LIMIT ? inlineBuffer : allocator.allocate(count);
        const u32 amount = used < count ? used : count;
        if (newArray != oldArray) {
            if (newArray == inlineBuffer) {
                for (u32 i = 0; i < amount; ++i)
                    inlineBuffer[i] = oldArray[i];
            } else {
                for (u32 i = 0; i < amount; ++i)
                    newArray[i] = oldArray[i];
            }
        }
        array = newArray;
        allocated = count;
        if (used > allocated) {
            used = allocated;
            // A cut text keeps its terminator.
            array[used - 1] = 0;
        }
        if (oldOwned && oldArray != newArray)
            allocator.deallocate(oldArray);
        if (newArray != oldArray)
            DoNotFree = false;
    }

    /// Marks the storage as not owned: it is neither freed on destruction nor
    /// on replacement.
    void setDoNotFree(bool value) { DoNotFree = value; }
    bool getDoNotFree() const { return DoNotFree; }

    /// Lowers A to Z.
    void make_lower()
    {
        for (u32 i = 0; i + 1 < used; ++i)
            if (array[i] >= 'A' && array[i] <= 'Z')
                array[i] = array[i] + ('a' - 'A');
    }

    /// Raises a to z.
    void make_upper()
    {
        for (u32 i = 0; i + 1 < used; ++i)
            if (array[i] >= 'a' && array[i] <= 'z')
                array[i] = array[i] - ('a' - 'A');
    }

    /// Equal when the texts match with A to Z taken as a to z.
    bool equals_ignore_case(const string<T, TAlloc>& other) const
    {
        if (used != other.used)
            return false;
        for (u32 i = 0; i < used; ++i)
            if (lower(array[i]) != lower(other.array[i]))
                return false;
        return true;
    }

    /// True when the first n characters of both match (both must have them).
    bool equalsn(const string<T, TAlloc>& other, u32 n) const
    {
        u32 i;
        for (i = 0; array[i] && other.array[i] && i < n; ++i)
            if (array[i] != other.array[i])
                return false;
        return i == n || (used == other.used && i == used - 1);
    }

    /// The first position of c, or -1.
    s32 findFirst(T c) const
    {
        for (u32 i = 0; i + 1 < used; ++i)
            if (array[i] == c)
                return (s32)i;
        return -1;
    }

    /// The first position of c at or after startPos, or -1.
    s32 findNext(T c, u32 startPos) const
    {
        for (u32 i = startPos; i + 1 < used; ++i)
            if (array[i] == c)
                return (s32)i;
        return -1;
    }

    /// The last position of c, or -1.
    s32 findLast(T c) const
    {
        for (s32 i = (s32)used - 2; i >= 0; --i)
            if (array[i] == c)
                return i;
        return -1;
    }

    /// The first position of a character that is in the list, or -1.
    s32 findFirstChar(const T* const list, u32 count) const
    {
        if (!list)
            return -1;
        for (u32 i = 0; i + 1 < used; ++i)
            for (u32 j = 0; j < count; ++j)
                if (array[i] == list[j])
                    return (s32)i;
        return -1;
    }

    /// The last position of a character that is in the list, or -1.
    s32 findLastChar(const T* const list, u32 count) const
    {
        if (!list)
            return -1;
        for (s32 i = (s32)used - 2; i >= 0; --i)
            for (u32 j = 0; j < count; ++j)
                if (array[i] == list[j])
                    return i;
        return -1;
    }

    /// Removes the character at index; the rest moves one place left.
    void erase(u32 index)
    {
        if (index + 1 >= used)
            return;
        for (u32 i = index + 1; i < used; ++i)
            array[i - 1] = array[i];
        --used;
    }

    /// Removes blanks (space, tab, line breaks) at both ends.
    string<T, TAlloc>& trim()
    {
        const T whitespace[] = {' ', '\t', '\n', '\r'};
        u32 begin = 0;
        while (begin + 1 < used && isOneOf(array[begin], whitespace, 4))
            ++begin;
        u32 end = used - 1;
        while (end > begin && isOneOf(array[end - 1], whitespace, 4))
            --end;
        *this = subString(begin, (s32)(end - begin));
        return *this;
    }

    /// The last character, or 0 for the empty string.
    T lastChar() const { return used > 1 ? array[used - 2] : 0; }

private:
    template <class B>
    static T convert(B c)
    {
        if (sizeof(B) < sizeof(T))
            return static_cast<T>(static_cast<std::make_signed_t<B>>(c));
        return static_cast<T>(c);
    }

    static std::make_signed_t<T> toSigned(T c) { return static_cast<std::make_signed_t<T>>(c); }

    static T lower(T c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

    static bool isOneOf(T c, const T* list, u32 count)
    {
        for (u32 i = 0; i < count; ++i)
            if (list[i] == c)
                return true;
        return false;
    }

    void setEmpty()
    {
        array = inlineBuffer;
        allocated = 1;
        used = 1;
        inlineBuffer[0] = 0;
        DoNotFree = false;
    }

    bool ownsBlock() const { return array != inlineBuffer && !DoNotFree; }

    void freeBlock()
    {
        if (ownsBlock())
            allocator.deallocate(array);
        array = inlineBuffer;
        DoNotFree = false;
    }

    // Moves the other string's text here and empties it. This string holds
    // no block of its own.
    void takeFrom(string<T, TAlloc>& other) noexcept
    {
        if (other.array == other.inlineBuffer) {
            for (u32 i = 0; i < other.used; ++i)
                inlineBuffer[i] = other.inlineBuffer[i];
            array = inlineBuffer;
            DoNotFree = false;
        } else {
            array = other.array;
            DoNotFree = other.DoNotFree;
        }
        allocated = other.allocated;
        used = other.used;
        other.setEmpty();
    }

    // Points the data at storage for n characters, inline when n <= 15.
    // Any old block must already be released.
    void takeStorage(u32 n)
    {
        array = n <= INLINE_LIMIT ? inlineBuffer : allocator.allocate(n);
        allocated = n;
        DoNotFree = false;
    }

    // Appends n characters, the last of which is the terminator.
    void appendChars(const T* chars, u32 n)
    {
        --used;
        if (used + n > allocated)
            reallocate(used + n);
        for (u32 i = 0; i < n; ++i)
            array[used + i] = chars[i];
        used += n;
    }

    void appendUnsigned(u32 number, bool negative)
    {
        c8 tmp[16];
        u32 idx = 15;
        tmp[15] = 0;
        if (!number)
            tmp[--idx] = '0';
        while (number && idx) {
            tmp[--idx] = (c8)('0' + (number % 10));
            number /= 10;
        }
        if (negative)
            tmp[--idx] = '-';
        T wide[16];
        u32 n = 0;
        for (u32 i = idx; i < 16; ++i)
            wide[n++] = (T)tmp[i];
        appendChars(wide, n);
    }

    T* array;
    u32 allocated;
    u32 used;
    TAlloc allocator;
    T inlineBuffer[16];
    bool DoNotFree;

    template <typename B, typename A>
    friend class string;
};

typedef string<c8> stringc;
typedef string<wchar_t> stringw;

} // namespace core
} // namespace zoz
