/*
 * Keeps the engine's object lists and the reference counts behind its handles. A new handle
 * retains the object it is given directly, or by id if it has none. From then on, copying,
 * assigning and destroying go through the engine by id, because the stored object pointer may have
 * outlived its object. Every such step is skipped when Engine() gives null.
 */
#include "PellixHandle.h"

#include "PellixAlloc.h"
#include "PellixEngineInternal.h"

namespace pellix {

void HandlableContainer::Add(Handlable* object)
{
    // Find and Detach dereference each entry unchecked, so no null may enter the list.
    if (object)
        m_objects.push_back(object);
}

Handlable* HandlableContainer::Find(int64_t id) const
{
    for (Handlable* object : m_objects) {
        if (object->GetId() == id)
            return object;
    }
    return nullptr;
}

Handlable* HandlableContainer::Detach(int64_t id)
{
    for (auto it = m_objects.begin(); it != m_objects.end(); ++it) {
        if ((*it)->GetId() == id) {
            // Saved before erase invalidates the iterator. The caller now owns the object, as
            // Clear can no longer reach it.
            Handlable* object = *it;
            m_objects.erase(it);
            return object;
        }
    }
    return nullptr;
}

void HandlableContainer::Clear()
{
    while (!m_objects.empty()) {
        Handlable* object = m_objects.front();
        // Unlinked before it is destroyed, so a lookup made from its destructor cannot return it.
        // Reading the front afresh each turn also keeps the loop valid if a destructor changes the
        // list.
        m_objects.pop_front();
        PellixDelete(object);
    }
}

// ---- data handles ------------------------------------------------------------

DataHandle::DataHandle(int64_t id, PellixEngineInternal** engine, Handlable* object) : Handle(id, engine, object)
{
    if (PellixEngineInternal* e = Engine()) {
        if (object)
            object->Retain();
        else
            e->IncreaseDataObjectRefCount(m_id);
    }
}

DataHandle::DataHandle(const DataHandle& other) : Handle(other.m_id, other.m_engine, other.m_object)
{
    if (PellixEngineInternal* e = Engine())
        e->IncreaseDataObjectRefCount(m_id);
}

DataHandle& DataHandle::operator=(const DataHandle& other)
{
    if (this == &other)
        return *this;
    // Released while m_id and m_engine still name the old object. If two handles share one object,
    // its count goes 2, 1, 2 and does not touch 0.
    if (PellixEngineInternal* e = Engine())
        e->DecreaseDataObjectRefCount(m_id);
    m_id = other.m_id;
    m_engine = other.m_engine;
    m_object = other.m_object;
    if (PellixEngineInternal* e = Engine())
        e->IncreaseDataObjectRefCount(m_id);
    return *this;
}

DataHandle::~DataHandle()
{
    if (PellixEngineInternal* e = Engine())
        e->DecreaseDataObjectRefCount(m_id);
}

// ---- emitter handles -----------------------------------------------------------

EmitterHandle::EmitterHandle(int64_t id, PellixEngineInternal** engine, Handlable* object)
    : Handle(id, engine, object)
{
    if (PellixEngineInternal* e = Engine()) {
        if (object)
            object->Retain();
        else
            e->IncreaseEmitterObjectRefCount(m_id);
    }
}

EmitterHandle::EmitterHandle(const EmitterHandle& other) : Handle(other.m_id, other.m_engine, other.m_object)
{
    if (PellixEngineInternal* e = Engine())
        e->IncreaseEmitterObjectRefCount(m_id);
}

EmitterHandle& EmitterHandle::operator=(const EmitterHandle& other)
{
    if (this == &other)
        return *this;
    // The release must use the old id and engine, so it comes before the members are overwritten.
    if (PellixEngineInternal* e = Engine())
        e->DecreaseEmitterObjectRefCount(m_id);
    m_id = other.m_id;
    m_engine = other.m_engine;
    m_object = other.m_object;
    if (PellixEngineInternal* e = Engine())
        e->IncreaseEmitterObjectRefCount(m_id);
    return *this;
}

EmitterHandle::~EmitterHandle()
{
    if (PellixEngineInternal* e = Engine())
        e->DecreaseEmitterObjectRefCount(m_id);
}

} // namespace pellix
