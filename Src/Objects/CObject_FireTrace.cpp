/*
 * A mover runs along a way point chain while five puffs are lit in turn at its position, each
 * burning the hero on contact. Init has to come before the first Update, since it gives the mover
 * its chain. GoOut ends a run, and Reset can start another from the kept way point.
 */
#include "CObject_FireTrace.h"

#include "ActorPatterns.h"
#include "CAIManager.h"
#include "CActor_AIDecidedTraceMove.h"
#include "CActor_Hero.h"
#include "CActorsManager.h"
#include "CGame.h"
#include "CGameObjectManager.h"
#include "SFX_ActorParticles.h"

using zoz::core::aabbox3df;
using zoz::core::vector3df;

namespace {

/// Every puff rises.
const vector3df FIRE_UP_SPEED(0.0f, 0.5f, 0.0f);
const float kTraceSpeed = 2000.0f;

CGameObject_WayPoint* wayPointOf(CGame* game, int id)
{
    // Each link from the game to the way points may be null, and a break anywhere gives null, as
    // an unknown level does.
    CGameObjectManager* level = game && game->m_pAIManager ? game->m_pAIManager->m_pGameObjectManager : nullptr;
    CGameObjectManager_WayPoint* wayPoints = level ? level->GetWayPoints() : nullptr;
    return wayPoints ? wayPoints->GetWayPointFromID(id) : nullptr;
}

} // namespace

CObject_FireTrace::CObject_FireTrace(CGame* game) : m_pGame(game)
{
    m_pMover = IActor_AI::CreateActorAI(EAAI_DECIDED_TRACE_MOVE, nullptr);
    for (CSFX_FireTailParticle*& puff : m_pPuffs) {
        puff = new CSFX_FireTailParticle;
        puff->m_pGame = game;
        puff->Load();
    }
}

CObject_FireTrace::~CObject_FireTrace()
{
    delete m_pMover;
    for (CSFX_FireTailParticle*& puff : m_pPuffs) {
        if (!puff)
            continue;
        puff->Unload();
        delete puff;
        puff = nullptr;
    }
}

void CObject_FireTrace::Init(int wayPointId, int)
{
    m_nWayPoint = wayPointId;
    LoadTrace(wayPointId);
    m_nNextPuff = 0;
}

void CObject_FireTrace::GoOut()
{
    // Stopping the puffs here matters because Update returns early once the fire is finished and
    // would no longer reach them.
    for (CSFX_FireTailParticle* puff : m_pPuffs)
        puff->Stop();
    m_bFinished = 1;
}

void CObject_FireTrace::LoadTrace(int wayPointId)
{
    // Without a chain to run along the fire is out at once, so that its
    // owner stops updating it instead of lighting puffs at the origin.
    if (wayPointId < 0) {
        GoOut();
        return;
    }
    const SWayPointChain chain
        = ReadWayPointChain(wayPointOf(m_pGame, wayPointId), MAX_TRACE_POINTS, WAYPOINT_LOOP_GOES_ROUND);
    m_nTracePointCount = (int)chain.points.size();
    if (m_nTracePointCount == 0) {
        GoOut();
        return;
    }
    for (int i = 0; i < m_nTracePointCount; ++i)
        m_vTracePoints[i] = WayPointPosition(chain.points[(size_t)i]);
    // Cleared only once the chain has given at least one point, which also revives a fire that had
    // gone out.
    m_bFinished = 0;
    if (!m_pMover)
        return;
    CActor_AIDecidedTraceMove::InitParam p;
    p.game = m_pGame;
    p.firstWayPoint = wayPointId;
    p.speed = kTraceSpeed;
    p.tripType = CActor_AIDecidedTraceMove::TRIP_ONE_WAY;
    m_pMover->Initialize(&p);
}

// Unlike Init, this leaves m_nNextPuff alone, so lighting goes on with the puff that was due.
void CObject_FireTrace::Reset() { LoadTrace(m_nWayPoint); }

void CObject_FireTrace::Update(int ms)
{
    if (m_bFinished || !m_pMover)
        return;
    m_pMover->Update(ms);
    IAIStateData state;
    m_pMover->GetAIStateData(&state);
    // The end is tested before a puff is lit, so the update that reaches it puts the fire out and
    // burns nobody.
    if (state.flags[0]) {
        GoOut();
        return;
    }
    CSFX_FireTailParticle* head = m_pPuffs[m_nNextPuff];
    // The index runs 0 to 4 and wraps, so the puff taken is the one lit longest ago. It may still
    // burn from five updates earlier, hence the Stop before Play.
    m_nNextPuff = m_nNextPuff >= PUFFS - 1 ? 0 : m_nNextPuff + 1;
    head->Stop();
    head->Play(state.vec(0), FIRE_UP_SPEED, false);

    CActorsManager* actors = ActorsManagerOf(m_pGame);
    CActorBase* hero = actors ? actors->GetHero() : nullptr;
    // The puff just lit takes part too. Each is updated before its box is read, and the hero is
    // tested against each burning puff separately.
    for (CSFX_FireTailParticle* puff : m_pPuffs) {
        puff->Update();
        if (puff->m_bPlaying)
            BurnHeroInBox(hero, puff->GetBoundingBox(), 11, 50);
    }
}
