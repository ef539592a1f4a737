#pragma once

// Stand-in: the real heads-up display of a stage draws lives, bonuses and
// hints and turns its corner, debug and music buttons into keys. This one
// counts its per-frame calls and keeps the music-player flag.
class HUD {
public:
    void Init() {}
    /// Handles the HUD's touches of the frame.
    void UpdatePadEvent() { ++m_nPadEventCount; }
    /// The HUD's per-frame update.
    void Update() { ++m_nUpdateCount; }
    void Render() {}

    /// The full-screen fade drawn over the level (3: the white helix fade).
    int m_nFadeMode = 0;
    /// The platform music player is playing; written by the game object on pause and resume.
    bool m_bIpodPlaying = false;
    /// A hint text is shown, and its kind (43: the ridden companion keeps its controls).
    bool m_bTextOutActive = false;
    int m_nHintType = -1;

    /// Raises the achievement notice of a text id (0x5800 + n) and achievement n.
    void SetShowAchievementDialog(int textId, int number)
    {
        m_nAchievementTextId = textId;
        m_nAchievementNumber = number;
        ++m_nAchievementDialogCount;
    }
    // Stand-in: the last achievement notice raised and how many were raised.
    int m_nAchievementTextId = -1;
    int m_nAchievementNumber = -1;
    int m_nAchievementDialogCount = 0;

    // Stand-in: what the frame-loop tests look at.
    int m_nPadEventCount = 0;
    int m_nUpdateCount = 0;
};
