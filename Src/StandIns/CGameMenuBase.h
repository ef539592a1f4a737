#pragma once

class CHQGameWndSession;

// Stand-in: the real menu base runs one menu screen per frame for its owning
// session. This one only remembers its kind and its two flags.
class CGameMenuBase {
public:
    explicit CGameMenuBase(CHQGameWndSession* owner, int type = -1)
        : m_pOwner(owner)
        , m_nType(type)
    {
    }
    virtual ~CGameMenuBase() = default;

    /// Draws and runs the menu for one frame.
    virtual void Render() {}
    /// Called once after construction.
    virtual void Initialize() {}
    /// Asks the owner to close the menu.
    void Exit() { m_bExit = true; }

    CHQGameWndSession* m_pOwner;
    /// The menu kind it was opened as.
    int m_nType;
    /// The menu asks to be closed.
    bool m_bExit = false;
    /// Resume the current music when the application comes back.
    bool m_bResumeMusic = false;
};
