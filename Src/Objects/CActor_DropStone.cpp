/*
 * Drops stones on the hero. The dropper's timer spawns a stone and InitForCreate starts its fall;
 * from then on each Update advances the fall object, tests the hero against the body's box and
 * moves the stone, until it meets the ground or falls too deep. A landed stone plays its breaking
 * clip before it is taken out of the scene. InitData must run before InitForCreate, because it
 * makes the fall object, body and shadow.
 */
#include "CActor_DropStone.h"

#include "CActor_AIMoves.h"
#include "CActor_Hero.h"
#include "CBackGround.h"
#include "CRandom.h"
#include "CSpecialFXManager.h"
#include "CTavrixPhysicsGeom.h"
#include "ISceneNode.h"
#include "PropSupport.h"
#include "SFX_PooledParticles.h"

using zoz::core::aabbox3df;
using zoz::core::vector3df;

namespace {

const float kGravity = 0.0049f;
// A freely falling stone is gone once this far below its start.
const float kFreeFallDepth = 12000.0f;
// Height above the ground at which a stone lands and its shadow lies: over ground at 200, a stone
// whose next height is 210 or less stops at 210.
const float kRestHeight = 10.0f;

} // namespace

// ---------------------------------------------------------------------------
// Stone

CActor_DropStone::CActor_DropStone() : m_AttackBox(vector3df(-1, -1, -1), vector3df(1, 1, 1)) {}

CActor_DropStone::~CActor_DropStone()
{
    // The smoke is left alone here because it belongs to the effects manager's pool.
    delete m_pFallAI;
    props::ReleaseNode(m_pShadowNode);
}

CActor_DropStone* CActor_DropStone::CreateTempDropStone(CGame* game)
{
    // The cast gives null when nothing was spawned or the actor is of another class, so callers
    // must check.
    return dynamic_cast<CActor_DropStone*>(SpawnTempActor(game, 202));
}

// Shared by Initialize and InitForTemp. The model, body, fall and shadow are each made only when
// missing, so a repeated call does not create them twice.
void CActor_DropStone::InitData()
{
    if (!m_pSceneNode)
        m_pSceneNode = LoadActorScene("Actors/drop_stone5_anim.bdae");
    AddNodeToScene();
    SetVisiable(true);
    if (m_pSceneNode)
        m_pSceneNode->setScale(vector3df(1.2f, 1.5f, 1.2f));
    if (!m_pPhysicsGeom)
        props::AddBoxBody(this, m_vPosition + vector3df(100.0f, 0.0f, 10.0f), 250.0f, 120.0f, 250.0f, BODY_FLAGS_LIGHT);
    if (!m_pFallAI) {
        float gravity = kGravity;
        m_pFallAI = IActor_AI::CreateActorAI(EAAI_PARABOLA_MOVE, &gravity);
    }
    if (!m_pShadowNode) {
        m_pShadowNode = LoadActorScene("Actors/shadow.bdae");
        if (m_pShadowNode) {
            m_pShadowNode->setVisible(false);
            props::AddToSceneRoot(m_pShadowNode);
        }
    }
    UpdateRotateAndPosition();
    EnterState(STATE_IDLE);
}

void CActor_DropStone::Initialize()
{
    CActorBase::Initialize();
    InitData();
}

void CActor_DropStone::InitForTemp()
{
    InitData();
    SetActive(true);
}

void CActor_DropStone::InitForCreate(vector3df& pos, int mode)
{
    m_vPosition = pos;
    m_nRotY = CRandom::Random(3000, 65535);
    props::StartDrop(m_pFallAI, pos);
    // Kept for the free fall, which ends by its depth below this point and not by a height in the
    // stage.
    m_vStart = pos;
    m_nMode = mode;
    // The body leaves the spot where the stone was made before the first
    // fall's attack test measures it.
    UpdateRotateAndPosition();
    EnterState(STATE_FALLING);
}

void CActor_DropStone::EnterState(int state)
{
    m_nState = state;
    switch (state) {
    case STATE_IDLE: SetCurrentAnimation(0, true); break;
    case STATE_FALLING:
        // Each fall starts with a small shadow; ShadowStep adds 0.1 per update, so ten updates
        // bring it to 1.6. The growth follows updates, not elapsed time.
        m_fShadowScale = 0.6f;
        if (m_pShadowNode) {
            m_pShadowNode->setVisible(true);
            m_pShadowNode->setScale(vector3df(m_fShadowScale, m_fShadowScale, m_fShadowScale));
        }
        break;
    case STATE_BREAKING: {
        if (m_pShadowNode)
            m_pShadowNode->setVisible(false);
        SetCurrentAnimation(1, false);
        CSpecialFXManager* fx = EffectsOf(this);
        CSfxJumpSmokeParticle* smoke = fx ? fx->GetJumpSmokeParticle() : nullptr;
        if (smoke) {
            smoke->SetType(2);
            smoke->Play(m_vPosition, vector3df(0.0f, 0.0f, 0.0f), true);
        }
        // Remembered so that the gone state can stop it; null when no particle was available.
        m_pSmoke = smoke;
        break;
    }
    case STATE_GONE:
        SetCurrentAnimation(2, false);
        if (m_pSmoke) {
            m_pSmoke->Stop();
            // The particle goes back to being the pool's business, so the pointer is dropped to
            // keep this stone from touching it later.
            m_pSmoke = nullptr;
        }
        RemoveBody(this);
        HideNodeAndStop(this);
        RemoveSceneNode();
        break;
    default: break;
    }
}

aabbox3df* CActor_DropStone::GetAttackBox()
{
    if (!m_pPhysicsGeom)
        return nullptr;
    m_AttackBox = props::BodyBox(m_pPhysicsGeom, 0.0f);
    return &m_AttackBox;
}

void CActor_DropStone::UpdateRotateAndPosition()
{
    CActorBase::UpdateRotateAndPosition();
    if (m_pPhysicsGeom) {
        m_pPhysicsGeom->m_vPosition = m_vPosition;
        // The body's box must follow the move, since the attack test measures the hero against it.
        m_pPhysicsGeom->UpdateAABB();
    }
}

int CActor_DropStone::UpdateAttackActor()
{
    CActor_Hero* hero = HeroOf(this);
    aabbox3df* box = GetAttackBox();
    if (!box || !hero || !hero->IsAttackAble(1))
        return 0;
    aabbox3df* body = hero->GetBeAttackBox();
    if (!body || !BoxesOverlap(*box, *body))
        return 0;
    props::HitHero(hero, this, 0, 10);
    return 1;
}

void CActor_DropStone::ShadowStep(float ground)
{
    m_fShadowScale += 0.1f;
    if (!m_pShadowNode)
        return;
    m_pShadowNode->setScale(vector3df(m_fShadowScale, m_fShadowScale, m_fShadowScale));
    m_pShadowNode->setPosition(vector3df(m_vPosition.X, ground + kRestHeight, m_vPosition.Z));
}

void CActor_DropStone::UpdateState()
{
    switch (m_nState) {
    case STATE_FALLING: {
        if (!m_pFallAI)
            break;
        m_pFallAI->Update((int)m_fFrameTime);
        IAIStateData fall;
        m_pFallAI->GetAIStateData(&fall);
        const vector3df next = fall.vec(0);
        // Tested before the stone takes its next position, so the box is still where the last
        // update placed it.
        UpdateAttackActor();
        if (m_nMode == MODE_FREE_FALL) {
            // A start at 5000 ends the fall once the next height is below -7000. No ground is
            // looked up in this mode, and the shadow is laid for a ground height of 0.
            if (m_vStart.Y - next.Y > kFreeFallDepth)
                EnterState(STATE_GONE);
            m_vPosition = next;
            ShadowStep(0.0f);
            break;
        }
        float ground = 0.0f;
        const bool found = m_pBackGround
                           && m_pBackGround->GetHeight(next.X, next.Z, 65535.0f, &ground, this, nullptr, nullptr, 1);
        if (!found)
            ground = 0.0f;
        // No ground under the next point counts as a landing at ground height 0, so the stone
        // breaks at once at height 10. Only Y is set here; X and Z keep the last update's values.
        if (!found || next.Y <= ground + kRestHeight) {
            m_vPosition.Y = ground + kRestHeight;
            UpdateAttackActor();
            EnterState(STATE_BREAKING);
            break;
        }
        m_vPosition = next;
        ShadowStep(ground);
        break;
    }
    case STATE_BREAKING:
        // A model without clips has no breaking to wait for.
        if (!m_pTimeline || IsAnimationEnd())
            EnterState(STATE_GONE);
        break;
    default: break;
    }
}

void CActor_DropStone::Update()
{
    CActorBase::Update();
    UpdateState();
    UpdateForCameraClip();
    // Comes last so that the node and body take the position UpdateState has just chosen.
    UpdateRotateAndPosition();
}

// ---------------------------------------------------------------------------
// Dropper

void CActor_DropStoneEmitter::Initialize()
{
    CActorBase::Initialize();
    m_Emitter = SIntervalEmitter();
    m_Emitter.onlyWhileVisible = true;
    m_Emitter.interval = PROPERTY_GET(3);
    // Property 2 picks how the stones end: 100 means free fall, any other value means landing.
    m_nMode = PROPERTY_GET(2) == 100 ? CActor_DropStone::MODE_FREE_FALL : CActor_DropStone::MODE_LANDING;
}

void CActor_DropStoneEmitter::METHOD_ACTIVATE(int v)
{
    if (v == 0 || v == 1)
        m_Emitter.Activate(v);
}

void CActor_DropStoneEmitter::Update()
{
    // Runs before the visibility test, so a hidden dropper can come into view again. The early
    // return below also keeps the timer from ticking while hidden.
    UpdateForCameraClip();
    if (!IsVisiable())
        return;
    CActorBase::Update();
    if (!m_Emitter.Tick(m_fFrameTime, true))
        return;
    CActor_DropStone* stone = CActor_DropStone::CreateTempDropStone(GameOf(this));
    if (!stone)
        return;
    // InitForCreate takes a reference it could change, so it gets a copy and the dropper's own
    // position stays put.
    vector3df at = m_vPosition;
    stone->InitForCreate(at, m_nMode);
}
