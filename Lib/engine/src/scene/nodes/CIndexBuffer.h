/*
 * Stores mesh indices as 16-bit or 32-bit values behind an interface that passes them as u32. The
 * outer class forwards element access to a typed list chosen at run time, and setType replaces
 * that list with one of the other width while carrying the values over. A change counter is kept
 * beside the data and moves when setDirty is called.
 */
#pragma once

#include "IIndexBuffer.h"
#include "zozArray.h"

namespace zoz {
namespace scene {

/// Index storage over one typed list, converted when the width changes.
class CIndexBuffer : public IIndexBuffer
{
public:
    // Hides the element width, so the outer class can hold either list through one pointer. The
    // virtual destructor is needed because lists are deleted through this type.
    class IIndexList
    {
    public:
        virtual ~IIndexList() {}
        virtual u32 stride() const = 0;
        virtual u32 size() const = 0;
        virtual void push_back(const u32& element) = 0;
        virtual u32 operator[](u32 index) const = 0;
        virtual u32 getLast() = 0;
        virtual void setValue(u32 index, u32 value) = 0;
        virtual void set_used(u32 usedNow) = 0;
        virtual void reallocate(u32 new_size) = 0;
        virtual u32 allocated_size() const = 0;
        virtual void* pointer() = 0;
        virtual video::E_INDEX_TYPE getType() const = 0;
    };

    template <class T>
    class CSpecificIndexList : public IIndexList
    {
    public:
        core::array<T> Indices;

        virtual u32 stride() const { return sizeof(T); }
        virtual u32 size() const { return Indices.size(); }
        // The cast keeps the low bits that fit T: in a 16-bit list 65537 is stored as 1. Callers
        // must keep values within the chosen width.
        virtual void push_back(const u32& element) { Indices.push_back((T)element); }
        virtual u32 operator[](u32 index) const { return (u32)Indices[index]; }
        virtual u32 getLast() { return (u32)Indices.getLast(); }
        virtual void setValue(u32 index, u32 value) { Indices[index] = (T)value; }
        virtual void set_used(u32 usedNow) { Indices.set_used(usedNow); }
        virtual void reallocate(u32 new_size) { Indices.reallocate(new_size); }
        virtual u32 allocated_size() const { return Indices.allocated_size(); }
        virtual void* pointer() { return Indices.pointer(); }
        virtual video::E_INDEX_TYPE getType() const
        {
            return sizeof(T) == sizeof(u16) ? video::EIT_16BIT : video::EIT_32BIT;
        }
    };

    // Indices must be null before setType runs, since setType reads it to tell a first call from a
    // conversion.
    explicit CIndexBuffer(video::E_INDEX_TYPE indexType) : Indices(0), MappingHint(EHM_NEVER), ChangedID(1)
    {
        setType(indexType);
    }
    virtual ~CIndexBuffer() { delete Indices; }

    virtual void* getData() { return Indices->pointer(); }
    virtual video::E_INDEX_TYPE getType() const { return Indices->getType(); }
    // Converts by copying into a fresh list, even when the width stays the same. Pointers obtained
    // earlier from getData or pointer end with the old list. An unknown type on the first call
    // falls back to 16 bits, so Indices is not null after construction.
    virtual void setType(video::E_INDEX_TYPE indexType)
    {
        IIndexList* list;
        if (indexType == video::EIT_16BIT)
            list = new CSpecificIndexList<u16>;
        else if (indexType == video::EIT_32BIT)
            list = new CSpecificIndexList<u32>;
        else if (Indices)
            return; // no such width: the current list stays
        else
            list = new CSpecificIndexList<u16>;
        if (Indices) {
            // Reserving the final size first spares the loop repeated growth.
            list->reallocate(Indices->size());
            for (u32 i = 0; i < Indices->size(); ++i)
                list->push_back((*Indices)[i]);
            delete Indices;
        }
        Indices = list;
    }
    virtual u32 stride() const { return Indices->stride(); }
    virtual u32 size() const { return Indices->size(); }
    virtual void push_back(const u32& element) { Indices->push_back(element); }
    virtual u32 operator[](u32 index) const { return (*Indices)[index]; }
    virtual u32 getLast() { return Indices->getLast(); }
    virtual void setValue(u32 index, u32 value) { Indices->setValue(index, value); }
    virtual void set_used(u32 usedNow) { Indices->set_used(usedNow); }
    virtual void reallocate(u32 new_size) { Indices->reallocate(new_size); }
    virtual u32 allocated_size() const { return Indices->allocated_size(); }
    virtual void* pointer() { return Indices->pointer(); }
    virtual E_HARDWARE_MAPPING getHardwareMappingHint() const { return MappingHint; }
    virtual void setHardwareMappingHint(E_HARDWARE_MAPPING newMappingHint) { MappingHint = newMappingHint; }
    // Editing indices does not touch the counter, so code that changes them has to call this for
    // the change to show in getChangedID.
    virtual void setDirty() { ++ChangedID; }
    virtual u32 getChangedID() const { return ChangedID; }

    IIndexList* Indices;
    E_HARDWARE_MAPPING MappingHint;
    u32 ChangedID;
};

} // namespace scene
} // namespace zoz
