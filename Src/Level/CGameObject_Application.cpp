/*
 * Runs a level's scripts and holds their variables, event scripts, frame timers and pending
 * choice. Start, Update and numbered methods lead to METHOD_EXECUTESCRIPT, which feeds a script's
 * lines one by one to ExecuteScriptOneLine. A line either steers the shared if/else state or calls
 * a method or sets a property on an object found through the manager; that object may be this one,
 * so scripts can start scripts. LoadFromFile must fill the event table before Start, since both
 * Start and the event methods read it.
 */
#include "CGameObject_Application.h"

#include "CAIManager.h"
#include "CActor_Hero.h"
#include "CCDialog.h"
#include "CCinematicManager.h"
#include "CGame.h"
#include "CGameCamera.h"
#include "CGameObjectManager.h"
#include "CGamePlay.h"
#include "CLevelFileReader.h"
#include "CPellixManager.h"
#include "HUD.h"
#include "SettingBlock.h"
#include "CSpecialFXManager.h"
#include "os.h"

namespace {

// Control values in the high half of a line's first word.
enum { CONTROL_NONE = 0, CONTROL_IF = 1, CONTROL_ELSE = 2, CONTROL_ENDIF = 3, CONTROL_AND = 4, CONTROL_OR = 5 };
// Operations of a line.
enum { OP_CALL = 0, OP_SET = 2, OP_EQUAL = 3, OP_GREATER = 4, OP_LESS = 5, OP_GREATER_EQUAL = 6, OP_LESS_EQUAL = 7 };

// Null when there is no game or no running play, so callers test the result before use.
CGamePlay* gamePlay()
{
    CGame* game = CGame::GetGame();
    return game ? game->m_pGamePlay : nullptr;
}

HUD* hud()
{
    CGamePlay* play = gamePlay();
    return play ? play->m_pHUD : nullptr;
}

} // namespace

CGameObject_Application::CGameObject_Application()
{
    m_nObjectKind = GAME_OBJECT_APPLICATION;
    // -1 is the only value that means no script; 0 counts as a real script id.
    for (int& s : m_EventScripts)
        s = -1;
}

bool CGameObject_Application::LoadFromFile(CLevelFileReader& reader)
{
    int pairs[MAX_PAIRS * 2];
    // The record has a fixed size: the count is followed by MAX_PAIRS pairs whatever the count
    // says. Reading them all before testing the count keeps the reader in step with the file.
    if (!reader.ReadInt(m_nPairCount))
        return false;
    for (int& v : pairs)
        if (!reader.ReadInt(v))
            return false;
    if (m_nPairCount < 0 || m_nPairCount > MAX_PAIRS)
        return reader.Fail("level-object pair count out of range");
    for (int i = 0; i < MAX_PAIRS; ++i) {
        m_Pairs[i][0] = pairs[2 * i];
        m_Pairs[i][1] = pairs[2 * i + 1];
    }
    // Cleared again here so that a second load keeps no event script from the first.
    for (int& s : m_EventScripts)
        s = -1;
    for (int i = 0; i < m_nPairCount; ++i) {
        const int id = m_Pairs[i][0], value = m_Pairs[i][1];
        // Ids 11 to 19 fill slots 0 to 8, and 27 and 28 fill slots 9 and 10; id 14, for example,
        // lands in slot 3. ExecuteMethod uses the same numbers to run these slots, so both
        // mappings must change together. When an id occurs twice the later pair wins; other ids
        // stay in m_Pairs only.
        if (id >= 11 && id <= 19)
            m_EventScripts[id - 11] = value;
        else if (id == 27 || id == 28)
            m_EventScripts[id - 27 + 9] = value;
    }
    return true;
}

// The level object answers for itself without asking the manager. A null result is normal for an
// unknown object, and callers handle it.
CGameObjectBase* CGameObject_Application::resolve(int kind, int id) const
{
    if (kind == GAME_OBJECT_APPLICATION)
        return const_cast<CGameObject_Application*>(this);
    return m_pManager ? m_pManager->GetGameObject(kind, id) : nullptr;
}

// Runs a script to its end before returning; an unknown id does nothing. Both early returns come
// before the depth is raised, so the depth falls back to 0 after each outermost run.
void CGameObject_Application::METHOD_EXECUTESCRIPT(int script)
{
    CGameObjectManager_Script* scripts = m_pManager ? m_pManager->GetScripts() : nullptr;
    _GameScript* found = scripts ? scripts->GetScriptFromID(script) : nullptr;
    if (!found)
        return;
    // Scripts may run scripts; one that runs itself, directly or through
    // others, would nest without end.
    if (m_nScriptDepth >= MAX_SCRIPT_DEPTH) {
        zoz::os::Printer::log("Level script nesting too deep; the inner script is skipped", zoz::ELL_WARNING);
        return;
    }
    // A script that runs others more than once at each level would take
    // time doubling with the nesting: one run, with all it runs, may run each
    // line of the table as often as scripts may nest, and stops there.
    if (m_nScriptDepth == 0)
        m_nLinesLeft = (scripts->m_nLineCount + 1) * MAX_SCRIPT_DEPTH;
    ++m_nScriptDepth;
    // The block state belongs to the object, not to the script, so a script run from another one
    // starts by resetting its caller's state. The test in ExecuteScriptOneLine allows for this.
    m_bInIf = false;
    m_bCondition = true;
    m_bInElse = false;
    // A line may run a script that starts a stage change or reloads nothing;
    // the script table itself stays while this one runs.
    for (size_t i = 0; i < found->lines.size(); ++i) {
        // The budget is shared by the whole nest. Once it reaches 0 the callers stop at their next
        // line too, and only the outermost logs, which gives one warning per run.
        if (m_nLinesLeft == 0) {
            if (m_nScriptDepth == 1)
                zoz::os::Printer::log("Level script ran too many lines through the scripts it runs; stopped",
                                      zoz::ELL_WARNING);
            break;
        }
        --m_nLinesLeft;
        _ExportDefine_Script_Line line = found->lines[i];
        ExecuteScriptOneLine(&line);
    }
    --m_nScriptDepth;
}

// Word 0 packs kind and control, word 1 is the object id, word 2 the property or method, word 3
// the operation. If word 4 is 1, words 5 to 7 name the kind, id and property of a second object;
// otherwise word 6 is a plain value. In a call, word 5 is the parameter count and the parameters
// start at word 6.
void CGameObject_Application::ExecuteScriptOneLine(const _ExportDefine_Script_Line* line)
{
    const int* w = line->w;
    const int kind = w[0] & 0xFFFF;
    // The unsigned shift keeps a set top bit from spreading as a sign. For example, 0x00010002
    // gives control 1, an if, on kind 2.
    const int control = (int)((unsigned)w[0] >> 16);
    CGameObjectBase* target = resolve(kind, w[1]);
    CGameObjectBase* second = w[4] == 1 ? resolve(w[5], w[6]) : nullptr;

    if (control != CONTROL_NONE) {
        auto compare = [&]() {
            // A missing object reads as 0 on either side, so a comparison with 0 for equality
            // holds for an object that does not exist.
            const int left = target ? target->GetMyProperty(w[2]) : 0;
            const int right = w[4] == 1 ? (second ? second->GetMyProperty(w[7]) : 0) : w[6];
            switch (w[3]) {
            case OP_EQUAL: return left == right;
            case OP_GREATER: return left > right;
            case OP_LESS: return left < right;
            case OP_GREATER_EQUAL: return left >= right;
            case OP_LESS_EQUAL: return left <= right;
            default: return true;
            }
        };
        switch (control) {
        case CONTROL_IF:
            m_bInIf = true;
            m_bCondition = compare();
            break;
        // Conditions join strictly left to right without precedence: a or b and c means (a or b)
        // and c. The property is not read when the result is already settled.
        case CONTROL_AND: m_bCondition = m_bCondition && compare(); break;
        case CONTROL_OR: m_bCondition = m_bCondition || compare(); break;
        case CONTROL_ELSE: m_bInElse = true; break;
        case CONTROL_ENDIF:
            m_bInIf = false;
            m_bCondition = true;
            m_bInElse = false;
            break;
        default: break;
        }
        return;
    }

    // The first part covers lines outside a block and also lines after a nested script has reset
    // the state. Say a true if calls a script that closes its own blocks: the state returns as not
    // in if, condition true. Lines up to the else still run; the else then sets m_bInElse, and
    // with the condition true its lines are skipped, as they should be.
    const bool runs = (!m_bInIf && (!m_bInElse || !m_bCondition)) || (m_bInIf && m_bCondition && !m_bInElse)
                      || (m_bInIf && !m_bCondition && m_bInElse);
    if (!runs || !target)
        return;
    if (w[3] == OP_CALL && w[4] == 0) {
        // Up to 16 parameters follow in the line; the count is the callee's to honour.
        int params[16];
        for (int i = 0; i < 16; ++i)
            params[i] = w[6 + i];
        target->ExecuteMethod(w[2], w[5], params);
    } else if (w[3] == OP_SET) {
        const int value = w[4] == 1 ? (second ? second->GetMyProperty(w[7]) : 0) : w[6];
        target->SetMyProperty(w[2], value);
    }
}

// An index outside the variables is ignored here and reads as 0 in GetMyProperty, so a bad index
// in a script cannot touch other memory.
void CGameObject_Application::SetMyProperty(int index, int value)
{
    if (index >= 0 && index < VARIABLES)
        m_Variables[index] = value;
}

int CGameObject_Application::GetMyProperty(int index)
{
    return index >= 0 && index < VARIABLES ? m_Variables[index] : 0;
}

void CGameObject_Application::runEventScript(int index)
{
    if (index >= 0 && index < EVENT_SCRIPTS && m_EventScripts[index] != -1)
        METHOD_EXECUTESCRIPT(m_EventScripts[index]);
}

// The due frame must still lie ahead, because Update fires on an exact match only. When all slots
// are taken the request is dropped silently.
void CGameObject_Application::addTimer(int script, int dueFrame)
{
    for (Timer& t : m_Timers) {
        if (!t.active) {
            t.script = script;
            t.dueFrame = dueFrame;
            t.active = 1;
            return;
        }
    }
}

// The parameter count is not looked at, so p must point to at least five ints; script lines always
// pass sixteen.
void CGameObject_Application::ExecuteMethod(int method, int, int* p)
{
    CGamePlay* play = gamePlay();
    HUD* h = hud();
    switch (method) {
    case 0: METHOD_LOADSCENE(p[0], p[1], p[2]); break;
    case 4: METHOD_EXECUTESCRIPT(p[0]); break;
    case 5: addTimer(p[0], p[1]); break;
    // Relative form of the timer: at frame 100 a delay of 30 gives due frame 130. The unsigned sum
    // wraps instead of overflowing.
    case 6: addTimer(p[0], (int)((unsigned)m_nFrameCounter + (unsigned)p[1])); break;
    case 7: METHOD_EXECUTECINEMATIC(p[0], p[1], p[2], p[3], p[4]); break;
    case 10:
        if (h)
            h->SetBlackScreenActive(p[0], p[1]);
        break;
    case 11: case 12: case 13: case 14: case 15: case 16: case 17: case 18: case 19:
        runEventScript(method - 11);
        break;
    case 21: METHOD_SHOWFOG(p[0]); break;
    case 22:
        if (h)
            h->SetTextOutActive(true, p[0], p[1], p[2], 0);
        break;
    case 23:
        if (h)
            h->SetScaleCountActive(p[0]);
        break;
    case 24:
        if (h)
            h->CheckGiftEat(p[0], p[1], p[2]);
        break;
    case 25:
        // Any first parameter but -1 opens a choice and clears the last answer. -1 settles a still
        // unanswered one as 1, which makes Update run event slot 10; an answer already given is
        // kept.
        if (p[0] != -1) {
            m_bChoicePending = 1;
            m_nChoiceAnswer = -1;
            m_ChoiceValues[0] = p[1];
            m_ChoiceValues[1] = p[2];
        } else if (m_nChoiceAnswer == -1) {
            m_nChoiceAnswer = 1;
        }
        break;
    case 26:
        if (play) {
            CGame* game = CGame::GetGame();
            if (game && game->m_pAIManager && game->m_pAIManager->m_pGameCamera)
                game->m_pAIManager->m_pGameCamera->SetLoadSceneInCinematic(1);
            play->EnterGameMenu(20, 0);
        }
        break;
    case 27: runEventScript(9); break;
    case 28: runEventScript(10); break;
    case 29: METHOD_PLAYSOUND(2, p[0], p[1], p[2]); break;
    case 30: METHOD_PLAYSOUND(0, p[0], p[1], p[2]); break;
    case 31: METHOD_PLAYSOUND(1, p[0], p[1], p[2]); break;
    case 34: METHOD_OGREGAMEACTIVE(p[0], p[1]); break;
    case 35:
        if (m_pManager && m_pManager->GetActors())
            m_pManager->GetActors()->EnableFreeze(p[0], nullptr);
        break;
    case 36:
        if (CPellixManager* pellix = CPellixManager::GetPellix())
            pellix->StopSound(p[0], false, (float)p[2]);
        break;
    case 9:
        if (play)
            play->StartDialog(p[0], p[1], p[2] != 0, p[3] != 0, p[4]);
        break;
    case 20: {
        CGame* game = CGame::GetGame();
        if (game && game->m_pSFXManager)
            game->m_pSFXManager->m_nLensFlareOn = p[0];
        break;
    }
    case 32:
        // Only a box that shows its text and is neither opening nor closing
        // turns its page.
        if (play && play->m_pDialog) {
            CCDialog* dialog = play->m_pDialog;
            if (dialog->m_bTextVisible && !dialog->m_bFinished && !dialog->m_bOpening && !dialog->m_bClosing)
                dialog->NextPage();
        }
        break;
    default: break; // 1-3, 8, 33 and 37 on do nothing
    }
}

// Counter and timers are cleared first because the scripts run below may set timers. Entry 2, for
// example, runs event slot 3, then slot 0 runs for every entry, so it sees what the entry script
// did.
void CGameObject_Application::Start(int entry)
{
    m_nFrameCounter = 0;
    for (Timer& t : m_Timers)
        t = Timer();
    if (entry >= 0 && entry <= 7)
        runEventScript(entry + 1);
    runEventScript(0);
}

void CGameObject_Application::Update()
{
    // Counted before the timers are tested, so a delay of 1 set during Start fires on the first
    // update.
    ++m_nFrameCounter;
    for (Timer& t : m_Timers) {
        if (t.active && t.dueFrame == m_nFrameCounter) {
            // Freed before the script runs, so a script that sets its own timer again can take
            // this slot.
            t.active = 0;
            METHOD_EXECUTESCRIPT(t.script);
        }
    }
    CCinematicManager* cinematics = m_pManager ? m_pManager->m_pCinematicManager : nullptr;
    if (m_bChoicePending && m_nChoiceAnswer != -1 && !(cinematics && cinematics->IsCinematicRun())) {
        // Cleared before the script runs; a script that opens another choice would otherwise lose
        // it. While a cinematic runs, the answer waits.
        m_bChoicePending = 0;
        runEventScript(m_nChoiceAnswer == 0 ? 9 : 10);
    }
}

// With defer set, the change is only stored and nothing is requested from the manager.
void CGameObject_Application::METHOD_LOADSCENE(int stage, int entry, int defer)
{
    if (defer) {
        m_bLoadSceneDeferred = true;
        m_nDeferredStage = stage;
        m_nDeferredEntry = entry;
        // A change held back for the level's result that leads into the
        // first stage of another level is a break between levels: a
        // mini-game is played there before the next level starts.
        if (m_pManager)
            m_pManager->m_bMiniGameBetweenStages = CGameObjectManager::IsFirstStageOfLevel(stage);
        return;
    }
    if (m_pManager)
        m_pManager->SetLoadScene(stage, entry, CGameObjectManager::IsFirstStageOfLevel(stage));
}

void CGameObject_Application::METHOD_EXECUTECINEMATIC(int id, int a, int b, int c, int d)
{
    // A cinematic manager found here also proves m_pManager is set, which the rest of the method
    // relies on.
    CCinematicManager* cinematics = m_pManager ? m_pManager->m_pCinematicManager : nullptr;
    if (!cinematics)
        return;
    // The hero's ribbons would hang in the air through the scene.
    if (m_pManager->m_pHero)
        m_pManager->m_pHero->RemoveTrailEffectSoever();
    // Must be read before StartCinematic, since afterwards it could no longer tell an earlier
    // cinematic from the new one.
    const bool wasRunning = cinematics->IsCinematicRun();
    cinematics->StartCinematic(id, a != 0, b != 0, c != 0, d != 0);
    CGame* game = CGame::GetGame();
    // In play mode 1, a cinematic started while a stage loads is skipped at once and all sound is
    // stopped; one that was already running is ended first.
    if (m_pManager->m_nLoading && game && game->m_nPlayMode == 1) {
        if (wasRunning) {
            cinematics->m_bRunning = false;
            cinematics->EndCineamtic();
        }
        cinematics->SkipCinematic();
        if (CPellixManager* pellix = CPellixManager::GetPellix())
            pellix->StopAllSound();
    }
}

// Kind 0 is music, 1 a sound and 2 a voice; other kinds do nothing. Music and voice stop the
// current one first, a sound does not.
void CGameObject_Application::METHOD_PLAYSOUND(int kind, int id, int loop, int)
{
    CPellixManager* pellix = CPellixManager::GetPellix();
    if (!pellix)
        return;
    if (kind == 0) {
        pellix->StopMusic();
        pellix->PlayMusic(id, loop != 0, 0.0f);
    } else if (kind == 1) {
        pellix->PlaySound(id, loop != 0, 0.0f);
    } else if (kind == 2) {
        pellix->StopVoice();
        pellix->PlayVoice(id, loop != 0);
    }
}

// Only switches the challenge on: an on value of 0 changes nothing. The script id is handed to the
// HUD and not run here.
void CGameObject_Application::METHOD_OGREGAMEACTIVE(int on, int script)
{
    HUD* h = hud();
    if (!on || !h)
        return;
    // The saved challenge flag (raised when the princess fight begins) holds
    // the challenge back.
    CGame* game = CGame::GetGame();
    if (game && game->m_Setting[SETTING_OGRE_CHALLENGE])
        return;
    h->SetOgreGameActive(script);
    h->SetTextOutActive(true, 36, -1, -1, 0);
}

void CGameObject_Application::METHOD_SHOWFOG(int on)
{
    if (CGamePlay* play = gamePlay())
        play->m_nShowFog = on;
}
