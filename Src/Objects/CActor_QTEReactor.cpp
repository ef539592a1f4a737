/*
 * A level script's method call stores the prompt and hands the reactor to the HUD. The answer
 * comes back through m_nOutcome, which Update polls while m_bAwaiting is set, and it picks the
 * script to run.
 */
#include "CActor_QTEReactor.h"

#include "ActorPatterns.h"
#include "CGame.h"
#include "CGamePlay.h"
#include "HUD.h"

namespace {

HUD* HudOf(const CActorBase* actor)
{
    CGame* game = GameOf(actor);
    return game && game->m_pGamePlay ? game->m_pGamePlay->m_pHUD : nullptr;
}

} // namespace

CActor_QTEReactor::~CActor_QTEReactor()
{
    // The HUD draws the prompt of its current reactor every frame: it must
    // not keep one that is gone.
    HUD* hud = HudOf(this);
    // The test for the current reactor keeps the prompt of another one that has taken over since.
    if (hud && hud->m_pReactor == this)
        hud->StartInteractionButton(nullptr);
}

void CActor_QTEReactor::TellHud(CActor_QTEReactor* reactor)
{
    if (HUD* hud = HudOf(this))
        hud->StartInteractionButton(reactor);
}

void CActor_QTEReactor::Initialize()
{
    CActorBase::Initialize();
    m_bAwaiting = false;
    m_nScreenX = m_nScreenY = m_nTracerType = 0;
    m_nSuccessScript = GetEventScriptID(0, 9, nullptr);
    m_nFailureScript = GetEventScriptID(0, 10, nullptr);
    m_nOutcome = -1;
    SetActive(true);
    SetVisiable(true);
}

void CActor_QTEReactor::ExecuteMethod(int method, int count, int* params)
{
    if (method != METHOD_QTE) {
        CActorBase::ExecuteMethod(method, count, params);
        return;
    }
    // The parameters come from the level file.
    if (!params || count < 1)
        return;
    // Cancelling a pending event sets outcome 1, so the next Update runs the failure script. An
    // outcome already written stays: an event completed just before still runs its success script.
    if (params[0] == -1) {
        if (m_bAwaiting && m_nOutcome == -1)
            m_nOutcome = 1;
        TellHud(nullptr);
        return;
    }
    if (count < 3)
        return;
    m_bAwaiting = true;
    m_nOutcome = -1;
    m_nTracerType = params[0];
    m_nScreenX = params[1];
    m_nScreenY = params[2];
    TellHud(this);
}

void CActor_QTEReactor::Update()
{
    if (m_bAwaiting && m_nOutcome != -1) {
        // Cleared before the script runs: a script that starts the next event through method 8
        // sets it again, and that must survive.
        m_bAwaiting = false;
        const int script = m_nOutcome == 0 ? m_nSuccessScript : m_nFailureScript;
        if (script != -1)
            runScript(script);
    }
    if (!m_bInView) {
        SetVisiable(true);
        m_bInView = 1;
    }
}
