#pragma once

// A pointer that one actor keeps to another (often a run-time actor that
// the actors manager deletes once it has gone inactive). The link is listed
// with the stage's actors manager while it points somewhere; when the actor
// it points to is deleted, the manager sets it to null, so the holder never
// reaches a deleted actor. The holder's link leaves the list when it is
// reset or destroyed.

class CActorBase;
class CActorsManager;

class CHeldActorLink {
public:
    CHeldActorLink() = default;
    ~CHeldActorLink() { Reset(); }
    CHeldActorLink(const CHeldActorLink&) = delete;
    CHeldActorLink& operator=(const CHeldActorLink&) = delete;

    /// Points at actor, listed with manager; a null actor or manager only
    /// resets (without a manager nobody could clear the pointer).
    void Hold(CActorsManager* manager, CActorBase* actor);
    /// Points nowhere and leaves the manager's list.
    void Reset();
    CActorBase* Get() const { return m_pActor; }

private:
    friend class CActorsManager;
    CActorsManager* m_pManager = nullptr;
    CActorBase* m_pActor = nullptr;
};

/// A held actor of class T (T derives from CActorBase).
template <class T>
class THeldActor {
public:
    /// Holds actor through the actors manager of the stage that owns it.
    void Hold(CActorsManager* manager, T* actor) { m_Link.Hold(manager, actor); }
    void Reset() { m_Link.Reset(); }
    T* Get() const { return static_cast<T*>(m_Link.Get()); }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return m_Link.Get() != nullptr; }

private:
    CHeldActorLink m_Link;
};
