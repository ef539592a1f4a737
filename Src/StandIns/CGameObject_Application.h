#pragma once

// Stand-in: the real level object runs the stage's level script; its methods
// switch the fog, open menus and dialogues and request stage changes. This
// one holds the deferred stage change and switches the gameplay's fog.
class CGameObject_Application {
public:
    /// Sets the gameplay session's fog switch.
    void METHOD_SHOWFOG(int on);

    /// A stage change is held back until the stage's result menu.
    bool m_bLoadSceneDeferred = false;
    int m_nDeferredStage = 0;
    int m_nDeferredEntry = 0;
};
