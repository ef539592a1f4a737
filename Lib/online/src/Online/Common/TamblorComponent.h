#pragma once

// The common base of the online services: the registered observer, the
// game id and the server's user id.

#include "TamblorObserver.h"

namespace vendrel {

class TamblorComponent {
public:
    TamblorComponent() = default;
    virtual ~TamblorComponent();
    TamblorComponent(const TamblorComponent&) = delete;
    TamblorComponent& operator=(const TamblorComponent&) = delete;

    /// One step of the component's work; called every frame.
    virtual void Update() = 0;

    /// Later results of this component go to `observer` (not owned).
    void RegisterObserver(TamblorObserver* observer) { m_observer = observer; }
    /// The server's user id, or null.
    const char* GetUID() const { return m_uid; }
    /// Replaces the user id with a copy of `uid` (null clears it).
    void SetUID(const char* uid);
    int GetGameID() const { return m_gameId; }

protected:
    TamblorObserver* m_observer = nullptr;
    int m_gameId = 0;
    char* m_uid = nullptr;
};

} // namespace vendrel
