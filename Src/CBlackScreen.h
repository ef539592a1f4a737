#pragma once

// The iris transition: closes the picture to black around a shrinking hole
// before a level part is (re)loaded or the hero respawns, and opens it
// again afterwards, one step per game frame over 16 frames.

class CGame;

namespace zoz {
namespace video {
class ITexture;
} // namespace video
} // namespace zoz

/// The transitions: 2 close, 3 open; 0 none.
enum BLACK_STATE {
    BLACK_STATE_NONE = 0,
    BLACK_STATE_CLOSE = 2,
    BLACK_STATE_OPEN = 3,
};

class CBlackScreen {
public:
    explicit CBlackScreen(CGame* game);
    ~CBlackScreen();

    CBlackScreen(const CBlackScreen&) = delete;
    CBlackScreen& operator=(const CBlackScreen&) = delete;

    /// Loads the mask; the progress returns to idle.
    void Initialize();
    /// Starts (or turns round) a transition; surround draws the iris.
    void EnterState(int transition, bool surround);
    /// 0 idle, 1 running, 2 closed, 3 opened.
    int GetBackState() const { return m_nProgress; }
    /// Draws one step of the running transition.
    void Render();

    /// What GetBackState returns.
    int m_nProgress;
    /// The transition being drawn (BLACK_STATE).
    int m_nState;
    /// Steps drawn of the running transition, 0 to 16.
    int m_nStep;
    CGame* m_pGame;
    zoz::video::ITexture* m_pMask;
    /// Set when a close completes; cleared at the start of every Render.
    bool m_bJustClosed;
    bool m_bSurround;
};
