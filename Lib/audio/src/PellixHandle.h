#pragma once

// Objects of the engine are found by 64-bit id and held by counted handles.
// A handle retains and releases through its id and the engine's static
// pointer, so a handle that outlives its object, or the whole engine, is
// inert: copying, assigning or destroying it does nothing.

#include <cstdint>
#include <list>

#include "PellixMutex.h"

namespace pellix {

class PellixEngineInternal;

class Handlable {
public:
    explicit Handlable(int64_t id) : m_id(id) {}
    virtual ~Handlable() {}
    virtual void Retain() { ++m_refCount; }
    /// Never below 0.
    virtual void Release()
    {
        if (m_refCount > 0)
            --m_refCount;
    }
    int64_t GetId() const { return m_id; }
    int GetRefCount() const { return m_refCount; }

private:
    int64_t m_id;
    int m_refCount = 0;
};

/// The objects of one kind in insertion order, with the next id to hand out (from 1, never reused).
class HandlableContainer {
public:
    ~HandlableContainer() { Clear(); }
    /// Appends; null is ignored.
    void Add(Handlable* object);
    Handlable* Find(int64_t id) const;
    /// Removes the first object with the id from the list without destroying it; null when absent.
    Handlable* Detach(int64_t id);
    /// Destroys and frees every object, front first.
    void Clear();
    /// The next id, then counts it as taken.
    int64_t TakeId() { return m_nextId++; }

    std::list<Handlable*>::const_iterator begin() const { return m_objects.begin(); }
    std::list<Handlable*>::const_iterator end() const { return m_objects.end(); }
    size_t size() const { return m_objects.size(); }

private:
    std::list<Handlable*> m_objects;
    int64_t m_nextId = 1;
};

class Handle {
public:
    virtual ~Handle() {}
    virtual int64_t GetId() const { return m_id; }
    /// Equal ids.
    bool operator==(const Handle& other) const { return m_id == other.m_id; }
    bool operator!=(const Handle& other) const { return m_id != other.m_id; }

protected:
    Handle() = default;
    Handle(int64_t id, PellixEngineInternal** engine, Handlable* object) : m_id(id), m_engine(engine), m_object(object)
    {
    }
    /// The engine, when the handle has one and it still exists.
    PellixEngineInternal* Engine() const { return m_engine ? *m_engine : nullptr; }

    int64_t m_id = -1;
    PellixEngineInternal** m_engine = nullptr;
    Handlable* m_object = nullptr;
};

class DataHandle : public Handle {
public:
    /// The empty handle (id -1): what every failing operation returns.
    DataHandle() = default;
    DataHandle(int64_t id, PellixEngineInternal** engine, Handlable* object);
    DataHandle(const DataHandle& other);
    DataHandle& operator=(const DataHandle& other);
    ~DataHandle() override;
};

class EmitterHandle : public Handle {
public:
    EmitterHandle() = default;
    EmitterHandle(int64_t id, PellixEngineInternal** engine, Handlable* object);
    EmitterHandle(const EmitterHandle& other);
    EmitterHandle& operator=(const EmitterHandle& other);
    ~EmitterHandle() override;
};

} // namespace pellix
