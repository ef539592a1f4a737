#pragma once

// Stand-in: the real on-screen game pad reads the frame's touches and
// presses the direction and button keys. This one counts its calls.
class CGamePad {
public:
    void Init() {}
    /// Turns the frame's touches into keys.
    void Update() { ++m_nUpdateCount; }
    /// Lets go of every on-screen control.
    void Clean() { ++m_nCleanCount; }
    void Render() {}

    // Stand-in: what the frame-loop tests look at.
    int m_nUpdateCount = 0;
    int m_nCleanCount = 0;
};
