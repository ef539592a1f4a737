/*
 * Moves, boxes and kills a rat, and runs the emitter that creates rats on a timer. A level rat
 * reads its destination from its own record, while an emitted one gets it in m_aRunDest before
 * InitForCreate hands it to the run brain. SetEnemyState sets speed, clip and flight values, and
 * MoveEnemy turns the speed into a step, either straight through space or against the stage. In
 * the emitter, Update waits out the delay and the pause between waves, then calls CreateEnemys on
 * each update until the wave is full.
 */
#include "CEnemy_Rat.h"

#include "CAIManager.h"
#include "CActorsManager.h"
#include "CBackGround.h"
#include "CEnemyAI.h"
#include "CPellixManager.h"
#include "CTavrixPhysicsGeom.h"
#include "CVectorHelper.h"
#include "CZozDevice.h"
#include "ISceneManager.h"
#include "ISceneNode.h"
#include "ISceneNodeAnimator.h"

#include <algorithm>
#include <cmath>

using zoz::core::aabbox3df;
using zoz::core::vector3df;

namespace {

const char* const kRunTimeModel = "Actors/mouse_anim.bdae";
const char* const kLevelModel = "Actors/mousel_anim.bdae";
const int kSqueakSound = 382;
const int kRatId = 62;

enum { CLIP_RUN = 0, CLIP_DIE_FLY = 1, CLIP_LAND = 2, CLIP_DIE = 3 };

} // namespace

void CEnemy_Rat::LoadModel(const char* file)
{
    LoadModelWithFirstAnimator(file);
}

// Gives the rat its run brain but no destination, since m_aRunDest is not yet filled;
// InitForCreate has to follow to start the run.
void CEnemy_Rat::InitForTemp()
{
    LoadModel(kRunTimeModel);
    UpdateRotateAndPosition();
    SetEnemyAI(ENEMY_AI_RUN_TO);
    RegisterBody(200, 260, 50);
    if (m_pSceneNode)
        m_pSceneNode->setScale(vector3df(1.2f, 1.2f, 1.2f));
    SetActive(true);
}

void CEnemy_Rat::Initialize()
{
    CActor_Enemy::Initialize();
    LoadModel(kLevelModel);
    UpdateRotateAndPosition();
    SetEnemyAI(ENEMY_AI_RUN_TO);
    RegisterBody(200, 400, 200);
    // The destination is the record's first three properties (read through
    // the bounds-checked accessor: a short array gives 0).
    int dest[3] = {Property(0), Property(1), Property(2)};
    if (m_pEnemyAI)
        m_pEnemyAI->Init(dest, 0);
}

void CEnemy_Rat::AddNodeToScene()
{
    CActor_Enemy::AddNodeToScene();
    RegisterBody(200, 400, 200);
    int dest[3] = {Property(0), Property(1), Property(2)};
    if (m_pEnemyAI)
        m_pEnemyAI->Init(dest, 0);
}

void CEnemy_Rat::InitForCreate(vector3df position)
{
    if (m_pSceneNode) {
        m_pSceneNode->setVisible(true);
        m_pSceneNode->setPosition(position);
    }
    // Both positions start equal, so the placing itself does not count as a movement.
    m_vPosition = m_vPrevPosition = position;
    if (m_pEnemyAI)
        m_pEnemyAI->Init(m_aRunDest, 0);
    PutOnGround();
    LoadShadow();
}

void CEnemy_Rat::SetEnemyState(int state, int arg)
{
    m_nPrevEnemyState = m_nEnemyState;
    m_nEnemyState = state;
    switch (state) {
    case ENEMY_STATE_IDLE:
        m_nSpeed = 0;
        SetCurrentAnimation(CLIP_RUN, true);
        break;
    case ENEMY_STATE_ATTACK:
        m_nSpeed = 0;
        if (m_fDistanceToHero < 5000.0f)
            if (CPellixManager* sound = CPellixManager::GetPellix())
                sound->PlaySoundChannel(kSqueakSound, false, 4.0f);
        break;
    case ENEMY_STATE_DIE:
        UnregisterBody();
        if (arg == 2) {
            SetCurrentAnimation(CLIP_DIE, false);
        } else if (arg == 0 || arg == 3) {
            // The facing has to be set first: the negative speed drives the rat against its
            // facing, so it is thrown away from the hero, up to 300 above where it stood.
            FaceToHero();
            m_nSpeed = -48;
            m_fFlyHeight = m_vPosition.Y + 300.0f;
            m_fFlySpeed = m_fFlyMaxSpeed = 50.0f;
            m_bClipWhenDead = false;
            SetCurrentAnimation(CLIP_DIE_FLY, true);
        } else if (arg == 4) {
            m_nSpeed = 0;
            SetCurrentAnimation(CLIP_LAND, false);
        }
        break;
    case ENEMY_STATE_PRE_DIE:
        m_fFlyHeight = m_vPosition.Y;
        m_fFlyMaxSpeed = -50.0f;
        m_fFlySpeed = 0.0f;
        UnregisterBody();
        if (m_pSceneNode)
            m_pSceneNode->setVisible(false);
        SetActive(false);
        break;
    case ENEMY_STATE_DISAPPEAR:
        UnregisterBody();
        m_bDieCollide = false;
        break;
    default: break;
    }
}

void CEnemy_Rat::MoveEnemy()
{
    m_vVelocity = CVectorHelper::Vec3FromDegreeAndLen((float)m_nSpeed, m_nRotY);
    const float f = GetCurFrameUseTimeScaleFactor();
    const bool free = (m_nEnemyState == ENEMY_STATE_ATTACK || m_nEnemyState == ENEMY_STATE_DIE
                       || m_nEnemyState == ENEMY_STATE_PRE_DIE || m_nEnemyState == ENEMY_STATE_DIE_FALL)
        && !m_bDieCollide;
    // In these states the step ignores walls and ground; once m_bDieCollide is set, even a dying
    // rat goes through the stage again.
    if (free) {
        m_vPosition += m_vVelocity * f;
        return;
    }
    CBackGround* bg = m_pBackGround ? m_pBackGround : (m_pAIManager ? m_pAIManager->m_pBackGround : nullptr);
    const float before = m_vPosition.Y;
    if (bg) {
        _TavrixIntersect_Info info;
        int kind = -1;
        bg->MoveWithSpeed(m_vPosition, m_vVelocity * f, m_pTarget, 1, &info, &kind, &m_vGroundNormal);
    } else {
        m_vPosition += m_vVelocity * f;
    }
    // Limits the drop of one update: from Y 500 to 250 on the stage, the rat ends at 400 and falls
    // on in the next update.
    if (before - m_vPosition.Y > 100.0f)
        m_vPosition.Y = before - 100.0f;
}

void CEnemy_Rat::UpdateRotateAndPosition()
{
    CActor_Enemy::UpdateRotateAndPosition();
    FollowWithFlightAndBody(InDeathFlight());
}

// Turns two opposite corners by the facing plus a half turn, then sorts each axis, because turning
// can swap minimum and maximum. With m_nRotY 16384 the angle is 270 degrees, so a box 200 wide and
// 100 deep becomes 100 wide and 200 deep.
aabbox3df CEnemy_Rat::TurnedAroundPosition(const aabbox3df& local) const
{
    const double a = ((double)m_nRotY + 32768.0) * 360.0 / 65536.0 * 3.14159265358979323846 / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    const vector3df corners[2] = {local.MinEdge, local.MaxEdge};
    vector3df out[2];
    for (int i = 0; i < 2; ++i)
        out[i] = vector3df((float)(corners[i].X * c - corners[i].Z * s), corners[i].Y,
                           (float)(corners[i].X * s + corners[i].Z * c));
    aabbox3df box(vector3df(std::min(out[0].X, out[1].X), std::min(out[0].Y, out[1].Y), std::min(out[0].Z, out[1].Z)),
                  vector3df(std::max(out[0].X, out[1].X), std::max(out[0].Y, out[1].Y), std::max(out[0].Z, out[1].Z)));
    box.MinEdge += m_vPosition;
    box.MaxEdge += m_vPosition;
    return box;
}

aabbox3df* CEnemy_Rat::GetAttackBox()
{
    m_AttackBox = TurnedAroundPosition(aabbox3df(vector3df(-80, 0, -80), vector3df(80, 50, 80)));
    return &m_AttackBox;
}

aabbox3df* CEnemy_Rat::GetBeAttackBox()
{
    // Shares m_AttackBox with GetAttackBox, so each call overwrites the other's result; copy the
    // first box if both are needed.
    m_AttackBox = TurnedAroundPosition(aabbox3df(vector3df(-100, 0, -50), vector3df(100, 280, 50)));
    return &m_AttackBox;
}

// ---------------------------------------------------------------------------
// Rat emitter

void CRat_Emitter::Initialize()
{
    CActorBase::Initialize();
    // Kept apart because Update counts property 1 down in place.
    m_nSavedDelay = PROPERTY_GET(1);
    m_nWaveSize = PROPERTY_GET(2);
    m_nWaveInterval = PROPERTY_GET(3);
    m_nEmitState = 0;
    m_fSpawnTimer = (float)PROPERTY_GET(4);
    m_fWaveTimer = (float)(PROPERTY_GET(3) - 30);
}

void CRat_Emitter::METHOD_ACTIVATE(int on)
{
    m_bActive = on;
    if (on) {
        m_nEmitState = 1;
        // With the delay at 0 and the wave timer at the full interval, the first wave opens after
        // a couple of updates instead of a whole pause.
        PROPERTY_SET(1, 0);
        m_fWaveTimer = (float)m_nWaveInterval;
    } else {
        m_nEmitState = 2;
        m_fWaveTimer = 0.0f;
        m_nWaveSpawned = 0;
        m_fSpawnTimer = 0.0f;
        PROPERTY_SET(1, m_nSavedDelay);
    }
}

void CRat_Emitter::Update()
{
    if (m_nEmitState != 1)
        return;
    // The countdown has to drop below zero: from 0, a frame of 33 leaves -33, and only the next
    // update goes on to the waves.
    const int delay = PROPERTY_GET(1);
    if (delay >= 0) {
        PROPERTY_SET(1, delay - (int)m_fFrameTime);
        return;
    }
    // Once past the interval the timer stands still, so CreateEnemys is called on every update
    // until it sets the timer back to 0 at the end of the wave.
    if (m_fWaveTimer > (float)m_nWaveInterval)
        CreateEnemys();
    else
        m_fWaveTimer += m_fFrameTime;
}

void CRat_Emitter::CreateEnemys()
{
    m_fSpawnTimer += m_fFrameTime;
    // With property 4 at 500 and frames of 100, a rat comes on every fifth call. The timer starts
    // full after Initialize, so the very first rat does not wait.
    if (m_fSpawnTimer >= (float)PROPERTY_GET(4)) {
        CActorsManager* actors = m_pAIManager ? m_pAIManager->m_pActorsManager : nullptr;
        if (CEnemy_Rat* rat = actors ? dynamic_cast<CEnemy_Rat*>(actors->CreateTempActor(kRatId)) : nullptr) {
            // The destination must be in place before InitForCreate, which passes it to the brain.
            rat->m_aRunDest[0] = (int)m_vDirectionPoint.X;
            rat->m_aRunDest[1] = (int)m_vDirectionPoint.Y;
            rat->m_aRunDest[2] = (int)m_vDirectionPoint.Z;
            rat->InitForCreate(m_vPosition);
            rat->InitiaForCameraClip();
            rat->UpdateForCameraClip();
            rat->CalculateToHeroDistance();
        }
        // Counted even when no rat could be created, so a failed creation cannot keep a wave open
        // for ever.
        ++m_nWaveSpawned;
        m_fSpawnTimer = 0.0f;
    }
    if (m_nWaveSpawned >= m_nWaveSize) {
        m_fWaveTimer = 0.0f;
        m_nWaveSpawned = 0;
    }
}
