#pragma once

// The relocatable resource container (BRES): a 32-byte header, a table of
// relocation entries and a body whose records refer to each other by 32-bit
// file offsets. Loading turns every listed slot into a reference that is
// valid where the image lies, so records are used in place afterwards.
//
// A slot is 32 bits wide, too narrow for an address on a 64-bit host, so a
// relocated slot holds the distance from the slot to its target (target minus
// slot address); 0 stays the absent reference. Every reference of a record is
// read through res::Ptr, which adds that distance back.

#include "zozTypes.h"

namespace zoz {
namespace res {

/// A relocated 32-bit reference: the signed distance from this slot to its
/// target, 0 for none. Records hold these in place; they are never copied.
template <class T>
struct Ptr {
    s32 Offset;

    T* get() const
    {
        if (!Offset)
            return nullptr;
        const c8* self = reinterpret_cast<const c8*>(this);
        return reinterpret_cast<T*>(const_cast<c8*>(self + Offset));
    }
    /// Points the slot at target (null clears it); both lie in one image.
    void set(const void* target)
    {
        Offset = target ? static_cast<s32>(static_cast<const c8*>(target) - reinterpret_cast<const c8*>(this)) : 0;
    }
    T* operator->() const { return get(); }
    explicit operator bool() const { return Offset != 0; }

    Ptr() = delete;
    Ptr(const Ptr&) = delete;
    Ptr& operator=(const Ptr&) = delete;
};

/// A relocatable counted array: a signed count (0 or less: empty) and the
/// reference of its first item.
template <class T>
struct vector {
    s32 count;
    Ptr<T> items;

    s32 size() const { return count > 0 ? count : 0; }
    T* begin() const { return count > 0 ? items.get() : nullptr; }
    T* end() const { return count > 0 ? items.get() + count : nullptr; }
    T& operator[](s32 i) const { return items.get()[i]; }
};

/// The reference of NUL-terminated 8-bit text.
struct String {
    Ptr<const c8> text;

    /// The text, or null when the slot is empty.
    const c8* c_str() const { return text.get(); }
};

/// Where a container is read from.
class FileReader {
public:
    virtual ~FileReader() {}
    /// Bytes actually read.
    virtual s32 read(void* buffer, u32 sizeToRead) = 0;
    virtual bool seek(long finalPos, bool relativeMovement = false) = 0;
    virtual long getSize() const = 0;
};

/// One loaded container. The image belongs to whoever set it up: an image
/// read through a reader is a new[] byte array its owner delete[]s.
struct File {
    /// Header size in bytes.
    static const u32 HEADER_SIZE = 32;
    /// The flag bit that marks a relocated image.
    static const u16 RELOCATED = 0x8000;

    u8* image = nullptr;
    /// 1 when the image carries the magic and is relocated.
    u8 valid = 0;
    /// The relocation table while it is in use.
    u32* table = nullptr;
    /// Bytes of the image (the in-place form: set by the caller with image).
    u32 imageSize = 0;
    /// Whether the root slot holds a relocated reference (listed in the
    /// table, or the image came relocated).
    bool rootRelocated = false;
    /// Why the last Init refused the image, or null.
    const c8* problem = nullptr;

    /// Reads a whole container and relocates it: 0, or 1 when refused (the
    /// image, if any, stays allocated for its owner).
    s32 Init(FileReader& reader);

    /// Relocates the image the caller placed in image and imageSize, where the
    /// table still lies inside it: 0 (also when already relocated) or -1.
    s32 Init();

    /// The root record, or null when the root slot was not relocated.
    void* getRoot() const;

    u16 getFlags() const;

private:
    bool relocate(u32 tableOffset, u32 n, const u32* entries, bool cutOut);
};

} // namespace res
} // namespace zoz
