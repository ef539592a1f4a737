#pragma once

// The level object: it runs the stage's level scripts (flat IF / ELSE / ENDIF
// over 88-byte lines), owns the stage's event scripts, eight frame timers
// and 256 script variables, and offers the stage-wide operations (stage
// changes, cinematics, music, hints, fades) as numbered methods.

#include "CGameObjectBase.h"
#include "CGameObjects.h"

class CGameObjectManager;
class CLevelFileReader;

class CGameObject_Application : public CGameObjectBase {
public:
    CGameObject_Application();

    enum { RECORD_SIZE = 260, MAX_PAIRS = 32, EVENT_SCRIPTS = 11, TIMERS = 8, VARIABLES = 256 };

    /// The level-object element: pairs of (property id, value).
    bool LoadFromFile(CLevelFileReader& reader);
    /// Runs every line of a script; a missing script does nothing.
    void METHOD_EXECUTESCRIPT(int script);
    void ExecuteScriptOneLine(const _ExportDefine_Script_Line* line);
    void ExecuteMethod(int method, int count, int* params) override;
    /// The script variables; indices outside 0-255 read 0 and are not written.
    void SetMyProperty(int index, int value) override;
    int GetMyProperty(int index) override;
    /// At the end of a stage load: clears the timers, runs event script
    /// entry + 1, then event script 0.
    void Start(int entry);
    /// Once per frame: the frame counter, the timers and a pending choice.
    void Update();

    void METHOD_LOADSCENE(int stage, int entry, int defer);
    void METHOD_EXECUTECINEMATIC(int id, int a, int b, int c, int d);
    /// kind 0 music, 1 sound effect, 2 voice.
    void METHOD_PLAYSOUND(int kind, int id, int loop, int);
    void METHOD_OGREGAMEACTIVE(int on, int script);
    /// Sets the gameplay session's fog switch.
    void METHOD_SHOWFOG(int on);

    struct Timer {
        int script = -1;
        int dueFrame = 0;
        int active = 0;
    };

    /// Script ids of the event scripts, -1 for none.
    int m_EventScripts[EVENT_SCRIPTS];
    /// A choice waits for its answer (-1 unset) and keeps two values.
    int m_bChoicePending = 0;
    int m_nChoiceAnswer = -1;
    int m_ChoiceValues[2] = {0, 0};
    /// Frames since Start.
    int m_nFrameCounter = 0;
    Timer m_Timers[TIMERS];
    /// The level-object record as read.
    int m_nPairCount = 0;
    int m_Pairs[MAX_PAIRS][2] = {};
    CGameObjectManager* m_pManager = nullptr;
    /// The IF state shared by nested scripts.
    bool m_bInIf = false;
    bool m_bCondition = true;
    bool m_bInElse = false;
    int m_Variables[VARIABLES] = {};
    /// A stage change held back until the stage's result menu.
    bool m_bLoadSceneDeferred = false;
    int m_nDeferredStage = 0;
    int m_nDeferredEntry = 0;

private:
    enum { MAX_SCRIPT_DEPTH = 32 };
    int m_nScriptDepth = 0;
    /// Lines the outermost running script and the scripts it runs may still run.
    size_t m_nLinesLeft = 0;

    CGameObjectBase* resolve(int kind, int id) const;
    void runEventScript(int index);
    void addTimer(int script, int dueFrame);
};
