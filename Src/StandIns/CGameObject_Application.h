#pragma once

// Stand-in: the real level object runs the stage's level script; its methods
// switch the fog, open menus and dialogues, run scripts and request stage
// changes. This one holds the deferred stage change, switches the gameplay's
// fog and remembers the last script and scene asked for.
class CGameObject_Application {
public:
    /// Sets the gameplay session's fog switch.
    void METHOD_SHOWFOG(int on);
    /// Runs a level script by id.
    void METHOD_EXECUTESCRIPT(int script)
    {
        m_nLastScript = script;
        ++m_nScriptCount;
    }
    /// Changes to scene (a, b, c) of the level.
    void METHOD_LOADSCENE(int a, int b, int c)
    {
        m_nLastScene[0] = a;
        m_nLastScene[1] = b;
        m_nLastScene[2] = c;
        ++m_nLoadSceneCount;
    }

    /// A stage change is held back until the stage's result menu.
    bool m_bLoadSceneDeferred = false;
    int m_nDeferredStage = 0;
    int m_nDeferredEntry = 0;

    // Stand-in: what the tests look at.
    int m_nLastScript = -1;
    int m_nScriptCount = 0;
    int m_nLastScene[3] = {-1, -1, -1};
    int m_nLoadSceneCount = 0;
};
