#pragma once

class CGame;

// Stand-in: the real effects manager holds the stage's effect pools and draws
// the 3D and 2D effects of the frame. This one draws nothing.
class CSpecialFXManager {
public:
    explicit CSpecialFXManager(CGame* game) : m_pGame(game) {}

    void Render() {}
    void Render2D() {}
    void CloseBeadEffect() {}

    CGame* m_pGame;
};
