/*
 * Holds vertices of one of several layouts behind a single interface, so that callers need not
 * know the concrete type. The buffer forwards element access to a polymorphic list, and a template
 * supplies that list for each vertex struct. Elements travel as references to the base vertex, and
 * stride() and getType() tell how large they really are. Changing the type swaps the list, while
 * the mapping hint and change counter live in the buffer and stay as they were.
 */
#pragma once

#include "IVertexBuffer.h"
#include "zozArray.h"

#include <string.h>

namespace zoz {
namespace scene {

/// Vertex storage over one typed list, converted when the type changes.
class CVertexBuffer : public IVertexBuffer
{
public:
    class IVertexList
    {
    public:
        virtual ~IVertexList() {}
        virtual u32 stride() const = 0;
        virtual u32 size() const = 0;
        virtual void push_back(const video::S3DVertex& element) = 0;
        virtual video::S3DVertex& operator[](const u32 index) const = 0;
        virtual video::S3DVertex& getLast() = 0;
        virtual void set_used(u32 usedNow) = 0;
        virtual void reallocate(u32 new_size) = 0;
        virtual u32 allocated_size() const = 0;
        // The elements lie stride() bytes apart, so stepping this pointer as an S3DVertex array is
        // right only when the list holds standard vertices.
        virtual video::S3DVertex* pointer() = 0;
        virtual video::E_VERTEX_TYPE getType() const = 0;
        /// Appends the standard part of a vertex; the fields this type adds are zero.
        virtual void push_back_converted(const video::S3DVertex& element, video::E_VERTEX_TYPE from) = 0;
    };

    template <class T>
    class CSpecificVertexList : public IVertexList
    {
    public:
        core::array<T> Vertices;

        virtual u32 stride() const { return sizeof(T); }
        virtual u32 size() const { return Vertices.size(); }
        /// The caller hands a whole vertex of this list's type.
        virtual void push_back(const video::S3DVertex& element) { Vertices.push_back(static_cast<const T&>(element)); }
        virtual video::S3DVertex& operator[](const u32 index) const
        {
            // The index operator is const but hands out a writable vertex, so the constness of the
            // array is cast away here.
            return const_cast<T&>(Vertices[index]);
        }
        virtual video::S3DVertex& getLast() { return Vertices.getLast(); }
        virtual void set_used(u32 usedNow) { Vertices.set_used(usedNow); }
        virtual void reallocate(u32 new_size) { Vertices.reallocate(new_size); }
        virtual u32 allocated_size() const { return Vertices.allocated_size(); }
        virtual video::S3DVertex* pointer() { return Vertices.pointer(); }
        // A temporary T is asked for its type, so this works on an empty list too.
        virtual video::E_VERTEX_TYPE getType() const { return T().getType(); }
        virtual void push_back_converted(const video::S3DVertex& element, video::E_VERTEX_TYPE from);
    };

    explicit CVertexBuffer(video::E_VERTEX_TYPE vertexType) : Vertices(0), MappingHint(EHM_NEVER), ChangedID(1)
    {
        // setType reads Vertices to decide whether there is old data to convert, so the pointer
        // has to be null before this call.
        setType(vertexType);
    }
    virtual ~CVertexBuffer() { delete Vertices; }

    virtual void* getData() { return Vertices->pointer(); }
    virtual video::E_VERTEX_TYPE getType() const { return Vertices->getType(); }
    virtual void setType(video::E_VERTEX_TYPE vertexType);
    virtual u32 stride() const { return Vertices->stride(); }
    virtual u32 size() const { return Vertices->size(); }
    virtual void push_back(const video::S3DVertex& element) { Vertices->push_back(element); }
    virtual video::S3DVertex& operator[](const u32 index) const { return (*Vertices)[index]; }
    virtual video::S3DVertex& getLast() { return Vertices->getLast(); }
    virtual void set_used(u32 usedNow) { Vertices->set_used(usedNow); }
    virtual void reallocate(u32 new_size) { Vertices->reallocate(new_size); }
    virtual u32 allocated_size() const { return Vertices->allocated_size(); }
    virtual video::S3DVertex* pointer() { return Vertices->pointer(); }
    virtual E_HARDWARE_MAPPING getHardwareMappingHint() const { return MappingHint; }
    virtual void setHardwareMappingHint(E_HARDWARE_MAPPING newMappingHint) { MappingHint = newMappingHint; }
    // Adding, resizing or converting vertices does not touch the counter; whoever changes the data
    // calls this to make the change visible through getChangedID().
    virtual void setDirty() { ++ChangedID; }
    virtual u32 getChangedID() const { return ChangedID; }

    // Owned by the buffer and never null once the constructor has run, which is why the forwarding
    // methods do not test it.
    IVertexList* Vertices;
    E_HARDWARE_MAPPING MappingHint;
    u32 ChangedID;
};

/// Appends a vertex of another type: a narrower type keeps the vertex's
/// leading bytes, a wider one its standard part with the added fields zero.
template <class T>
void CVertexBuffer::CSpecificVertexList<T>::push_back_converted(const video::S3DVertex& element,
                                                                video::E_VERTEX_TYPE from)
{
    T v;
    // The element arrives as a base reference, so its real size comes from its type. Copying
    // sizeof(T) bytes from a smaller source would read past its end; that case assigns just the
    // base part and leaves the added fields as T's constructor set them.
    if (sizeof(T) <= video::getVertexPitchFromType(from))
        memcpy(static_cast<void*>(&v), &element, sizeof(T));
    else
        static_cast<video::S3DVertex&>(v) = element;
    Vertices.push_back(v);
}

} // namespace scene
} // namespace zoz
