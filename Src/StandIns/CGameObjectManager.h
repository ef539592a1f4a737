#pragma once

class CGameObject_Application;

// Stand-in: the real level database loads a stage's design file, drives the
// stage load one step per frame and runs the level object, the actors and
// the stage changes. This one holds only the fields the game object reads.
class CGameObjectManager {
public:
    ~CGameObjectManager();

    /// Starts (non-zero) or ends (0) a step-wise stage load.
    void SetLoading(int on) { m_nLoading = on; }

    /// The step-wise load state; 0 when no step-wise load runs.
    int m_nLoading = 0;
    /// The mini-game is played between stages.
    bool m_bMiniGameBetweenStages = false;
    /// Set by the HUD when the first hint ends; cleared by the gift check.
    unsigned char m_bHintAcknowledged = 0;
    /// The HUD's progress counter is shown and counted.
    unsigned char m_bCounterActive = 0;
    /// The level object of the running stage, or null.
    CGameObject_Application* m_pApplication = nullptr;
};
