/*
 * Runs a spell-casting enemy and the light projectile that goes with her. The witch gets her
 * model, range brain and collision body at set-up, and from then on SetEnemyState turns each state
 * into a clip, a sound or a kind of death. The light is launched by InitForCreate and moves itself
 * in UpdateRotateAndPosition, shrinking until its life runs out or it hits the hero. Both ways end
 * in GoOut, which makes it inactive, and an inactive light no longer moves or hits.
 */
#include "CEnemy_Witch.h"

#include "ActorPatterns.h"
#include "CActor_Boss_QuibbetZuzzi.h"
#include "CAIManager.h"
#include "CActor_Hero.h"
#include "CActorsManager.h"
#include "CBackGround.h"
#include "CEnemyAI.h"
#include "CEnemyAI_Range.h"
#include "CRandom.h"
#include "CSpecialFXManager.h"
#include "CTavrixPhysicsGeom.h"
#include "CVectorHelper.h"
#include "CZozDevice.h"
#include "ISceneNode.h"
#include "ISceneNodeAnimator.h"
#include "ITimelineController.h"
#include "IVideoDriver.h"
#include "PropSupport.h"
#include "SFX_ActorParticles.h"
#include "SFX_TrailSceneNode.h"

#include <algorithm>
#include <cmath>

using zoz::core::aabbox3df;
using zoz::core::vector3df;

namespace {

const double kPi = 3.14159265358979323846;
const float kScale = 1.2f;
const int kHurtSound = 384;
const int kCastSounds[3] = {291, 292, 293};

// Her casting hand in the frames it can hurt: one centre and one scale for
// every such frame, in model units.
const vector3df kHandCentre(-3.399f, 181.345f, 333.082f);
const float kHandScale = 7.101f;
// Half the hand's edge before scaling: 22.0183 * 7.101 gives about 156.35 model units.
const float kHandHalf = 22.0183f;

// The actor's own background wins, then the AI manager's; the result is null when neither is
// there, so callers must test it.
CBackGround* backGroundOf(const CActorBase* actor)
{
    if (actor->m_pBackGround)
        return actor->m_pBackGround;
    return actor->m_pAIManager ? actor->m_pAIManager->m_pBackGround : nullptr;
}

} // namespace

// ---------------------------------------------------------------------------
// The witch

CEnemy_Witch::~CEnemy_Witch()
{
    // The trail is only told to fade and is not deleted here, so it can outlast the witch while it
    // fades.
    if (m_pDieTrail)
        m_pDieTrail->m_bFadeOut = true;
    m_pDieTrail = nullptr;
}

void CEnemy_Witch::Initialize()
{
    CActor_Enemy::Initialize();
    Init();
    InitEx();
}

void CEnemy_Witch::Init()
{
    if (LoadModelWithFirstAnimator("Actors/enemy_witch_anim.bdae"))
        m_pSceneNode->setScale(vector3df(kScale, kScale, kScale));
}

void CEnemy_Witch::StartBrain()
{
    if (m_pEnemyAI)
        m_pEnemyAI->Init(m_pProperties, CEnemyAI_Range::THROW_WITCH_LIGHTS);
}

// SetEnemyAI has to come before StartBrain, which does nothing while m_pEnemyAI is null.
void CEnemy_Witch::InitEx()
{
    UpdateRotateAndPosition();
    SetEnemyAI(ENEMY_AI_RANGE);
    StartBrain();
    RegisterBody(200, 400, 200);
    LoadShadow();
    m_pDieTrail = nullptr;
    m_bDieTrailOn = false;
}

void CEnemy_Witch::InitForCreateByZuzzi(vector3df& position)
{
    CActor_Enemy::InitForCreate(position);
    // Both properties are written before InitEx because StartBrain hands the property array to the
    // brain.
    PROPERTY_SET(6, 13000);
    PROPERTY_SET(7, 100);
    InitEx();
    InitiaForCameraClip();
    UpdateForCameraClip();
    CalculateToHeroDistance();
    SetEnemyState(ENEMY_STATE_IDLE, 0);
    m_bDieCollide = false;
    // Set last, so the idle state entered just above is not yet passed to LogSummonState; later
    // state changes are.
    m_bSummoned = 1;
}

void CEnemy_Witch::UpdateRotateAndPosition()
{
    CActor_Enemy::UpdateRotateAndPosition();
    FollowWithFlightAndBody(InDeathFlight());
}

aabbox3df* CEnemy_Witch::GetAttackBox()
{
    if (!m_pTimeline)
        return nullptr;
    // Milliseconds become the nearest frame at 30 frames a second: 3517 ms gives 106010 / 1000 =
    // 106, the first frame that hurts, while 3516 ms still gives 105.
    const long long frame = ((long long)m_pTimeline->getCurrentTime() * 30 + 500) / 1000;
    if (!((frame >= 106 && frame <= 110) || (frame >= 120 && frame <= 125)))
        return nullptr;
    const float half = kHandHalf * kHandScale;
    // The box is grown about the model's origin, not about the hand, so the hand's height is
    // scaled too: Y runs from about 37 to 507 above the position.
    const vector3df corners[2] = {(kHandCentre - vector3df(half, half, half)) * 1.5f,
                                  (kHandCentre + vector3df(half, half, half)) * 1.5f};
    // 65536 angle units make a full circle, and 32768 adds a half turn. At m_nRotY 0 the cosine is
    // -1, so the hand's centre, 333.082 * 1.5 = 499.6 along Z, lands at about -499.6.
    const double a = ((double)m_nRotY + 32768.0) * 360.0 / 65536.0 * kPi / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    vector3df out[2];
    for (int i = 0; i < 2; ++i)
        out[i] = m_vPosition
            + vector3df((float)(corners[i].X * c - corners[i].Z * s), corners[i].Y,
                        (float)(corners[i].X * s + corners[i].Z * c));
    // Turning two opposite corners can swap their order, as the half turn does for both X and Z,
    // so the smaller and larger values are sorted out again before the box is built.
    m_AttackBox = aabbox3df(vector3df(std::min(out[0].X, out[1].X), std::min(out[0].Y, out[1].Y), std::min(out[0].Z, out[1].Z)),
                            vector3df(std::max(out[0].X, out[1].X), std::max(out[0].Y, out[1].Y), std::max(out[0].Z, out[1].Z)));
    return &m_AttackBox;
}

void CEnemy_Witch::AddDieFlyingEffect() { StartDieTrail("sfx/white_trace.tga"); }

void CEnemy_Witch::SetEnemyState(int state, int arg)
{
    m_nPrevEnemyState = m_nEnemyState;
    m_nEnemyState = state;
    if (m_bSummoned)
        CActor_Boss_QuibbetZuzzi::LogSummonState(this, m_nType, state);
    switch (state) {
    case ENEMY_STATE_IDLE:
    case ENEMY_STATE_TURN: SetCurrentAnimation(CLIP_IDLE, true); break;
    case ENEMY_STATE_ATTACK:
        m_nSpeed = 0;
        SetCurrentAnimation(CLIP_CAST, false);
        // The index is clamped to 0-2, so the three-entry table is never read outside its bounds.
        props::PlaySound(kCastSounds[std::min(2, std::max(0, CRandom::Random(0, 2)))]);
        break;
    case ENEMY_STATE_HURT:
        SetCurrentAnimation(CLIP_HURT, false);
        FaceToHero();
        props::PlaySound(kHurtSound);
        break;
    // The argument selects the kind of death: 1 and 3 throw her back at different speeds, 2 and 4
    // drop her on the spot with the knocked-over clip. Other values keep the flight clip and
    // whatever speeds are already set.
    case ENEMY_STATE_DIE: {
        BeginDeathFlight(arg);
        if (!m_bDieTrailOn)
            AddDieFlyingEffect();
        int clip = CLIP_FLIGHT;
        if (arg == 1) {
            m_nSpeed = -60;
            m_fFlySpeed = m_fFlyMaxSpeed = 300.0f;
            m_bClipWhenDead = false;
        } else if (arg == 3) {
            if (m_pTarget)
                m_nRotY = (m_pTarget->m_nRotY + 0x8000) & 0xFFFF;
            m_nSpeed = -48;
            m_fFlyHeight = m_vPosition.Y;
            m_fFlySpeed = m_fFlyMaxSpeed = 300.0f;
        } else if (arg == 2 || arg == 4) {
            m_nSpeed = 0;
            clip = CLIP_KNOCKED_OVER;
        }
        // A witch that has already gone through the fall state lands instead, whatever clip the
        // argument chose.
        if (m_bFalling)
            clip = CLIP_LANDING;
        if (m_bSummoned)
            CActor_Boss_QuibbetZuzzi::ReleaseSummon(this);
        // Only the flight clip loops; the landing and knocked-over clips play once.
        SetCurrentAnimation(clip, clip == CLIP_FLIGHT);
        break;
    }
    case ENEMY_STATE_SCARE_DIE:
        UnregisterBody();
        m_bDieCollide = false;
        SetActive(false);
        SetVisiable(false);
        break;
    case ENEMY_STATE_PRE_DIE:
        FaceToHero();
        m_fFlyHeight = m_vPosition.Y;
        m_fFlySpeed = 50.0f;
        // Goes straight on into the death, so this state is the previous one by the time the call
        // returns. Argument 1 picks the backward flight.
        SetEnemyState(ENEMY_STATE_DIE, 1);
        break;
    case ENEMY_STATE_DIE_FALL:
        // Remembered for the death state, which then plays the landing clip.
        m_bFalling = true;
        if (m_pEnemyAI)
            m_pEnemyAI->m_fGravity = 0.1f;
        SetCurrentAnimation(CLIP_FALLING, true);
        break;
    case ENEMY_STATE_DISAPPEAR:
        UnregisterBody();
        StopDieTrail();
        m_bDieCollide = false;
        break;
    case ENEMY_STATE_DESCENT:
        SetCurrentAnimation(CLIP_DESCENT, true);
        m_nDescentHeight = arg;
        // The landing height must be read before Y is overwritten. With Y at 120 and an argument
        // of 900 she starts at 900 and has 120 stored as the height to come down to.
        m_nDescentEndHeight = (int)m_vPosition.Y;
        m_vPosition.Y = (float)arg;
        break;
    case ENEMY_STATE_DESCENT_LAND: SetCurrentAnimation(CLIP_DESCENT_LAND, false); break;
    default: break;
    }
}

void CEnemy_Witch::Save(void* buffer, int* size)
{
    m_vSavePos = m_vPosition;
    SaveLifeRecord(buffer, size, m_nSaveLife, m_nSaveActive, m_vSavePos);
}

void CEnemy_Witch::Load(void* buffer, int* size)
{
    // When the helper reports false, nothing further is set up and the witch stays as the helper
    // left her.
    if (!LoadLifeRecordAndRevive(buffer, size, m_nSaveLife, m_nSaveActive, m_vSavePos))
        return;
    PlaceAtLoadedPoint(m_vSavePos);
    StartBrain();
    RegisterBody(200, 400, 200);
    // A revived witch starts out of view and hidden, but active and idle.
    m_bInView = 0;
    SetVisiable(false);
    SetActive(true);
    SetEnemyState(ENEMY_STATE_IDLE, 0);
}

// ---------------------------------------------------------------------------
// The witch light

CActor_WitchLight::CActor_WitchLight() : m_pSpark(new CSFX_SpiderSpitParticle) {}

// The trail is taken out of the effects manager before this object drops its reference, and only
// if InitEffect did register it there.
CActor_WitchLight::~CActor_WitchLight()
{
    if (m_pTrail) {
        if (m_bTrailRegistered)
            if (CSpecialFXManager* fx = EffectsOf(this))
                fx->RemoveTrailSfx(m_pTrail);
        m_pTrail->drop();
        m_pTrail = nullptr;
    }
    if (m_pSpark) {
        m_pSpark->Unload();
        delete m_pSpark;
        m_pSpark = nullptr;
    }
}

void CActor_WitchLight::LoadModel()
{
    if (!m_pSceneNode)
        m_pSceneNode = LoadActorScene("Actors/witchlight.bdae");
}

void CActor_WitchLight::Initialize()
{
    CActorBase::Initialize();
    LoadModel();
    AddNodeToScene();
    InitEffect();
    UpdateRotateAndPosition();
    // Hidden until InitForCreate gives the light a place and shows it.
    if (m_pSceneNode)
        m_pSceneNode->setVisible(false);
}

void CActor_WitchLight::InitForTemp()
{
    LoadModel();
    AddNodeToScene();
    InitEffect();
    SetActive(true);
}

void CActor_WitchLight::InitEffect()
{
    zoz::scene::ISceneManager* smgr = CZozDevice::GetSceneManager();
    // An existing trail is kept, so a second call does not create or register another one.
    if (!m_pTrail && smgr) {
        m_pTrail = new CSfxTrailSceneNode(nullptr, smgr, -1);
        if (zoz::video::IVideoDriver* driver = CZozDevice::GetVideoDriver())
            m_pTrail->m_Material.setTexture(0, driver->getTexture("sfx/reds_trace.tga"));
        m_pTrail->Start(STrailStartParam::GetStrongBossHitTrailParam());
        if (CSpecialFXManager* fx = EffectsOf(this)) {
            fx->AddTrailSfx(m_pTrail);
            m_bTrailRegistered = true;
        }
    }
    if (m_pSpark) {
        m_pSpark->m_pGame = GameOf(this);
        m_pSpark->SetTexture("sfx/particle_light.tga", 0);
        m_pSpark->SetTexture("sfx/particle_light.tga", 1);
        m_pSpark->Load();
    }
}

void CActor_WitchLight::InitForCreate(vector3df& start, vector3df& target)
{
    if (m_pSceneNode) {
        m_pSceneNode->setVisible(true);
        m_pSceneNode->setPosition(start);
    }
    m_vPosition = m_vPrevPosition = start;
    // The random offset spreads the aim by up to 50 units in X and Z and up to 30 upwards, so
    // lights launched at the same target can part.
    m_vTarget = target
        + vector3df((float)CRandom::Random(-50, 50), (float)CRandom::Random(0, 30), (float)CRandom::Random(-50, 50));
    const vector3df d = m_vTarget - m_vPosition;
    m_nRotY = CVectorHelper::DegreeFromCoordinate(d.X, d.Z);
    if (m_pSceneNode) {
        // A quaternion about the Y axis takes half the angle, hence pi / 65536 instead of 2 pi /
        // 65536. Facing 0 gives pi / 2 here, a half turn of the model.
        const double half = ((double)m_nRotY + 32768.0) * kPi / 65536.0;
        m_pSceneNode->setRotation(zoz::core::quaternion(0.0f, (float)std::sin(half), 0.0f, (float)std::cos(half)));
    }
    vector3df v = d;
    if (v.getLength() != 0.0f)
        v.normalize();
    // The direction is normalized in three dimensions before its vertical part is cleared, so a
    // height difference lowers the ground speed: an offset of (300, 400, 0) gives 0.6 * 60 = 36
    // along X. A zero offset leaves the light standing still.
    m_vVelocity = v * 60.0f;
    m_vVelocity.Y = 0.0f;
    m_fLife = (float)LIFE_MS;
    if (m_pSpark)
        m_pSpark->Play(m_vPosition, vector3df(0.0f, 0.31f, 0.0f), false);
}

void CActor_WitchLight::GoOut()
{
    SetActive(false);
    if (m_pTrail)
        m_pTrail->m_bFadeOut = true;
    if (m_pSpark)
        m_pSpark->Stop();
}

aabbox3df* CActor_WitchLight::GetAttackBox()
{
    m_vAttackBox = aabbox3df(m_vPosition - vector3df(80, 0, 80), m_vPosition + vector3df(80, 80, 80));
    return &m_vAttackBox;
}

void CActor_WitchLight::UpdateRotateAndPosition()
{
    // A light that went out waits for the actors manager to remove it.
    if (!IsActivate())
        return;
    m_fLife -= m_fFrameTime;
    if (m_fLife <= 0.0f)
        GoOut();
    // The light shrinks with its life: 1250 ms left give scale 0.5. The rest of the step still
    // runs in the update where life ends, so the clamp keeps the scale from going negative.
    const float scale = std::max(0.0f, m_fLife / (float)LIFE_MS);
    const float x = m_vPosition.X + m_vVelocity.X, z = m_vPosition.Z + m_vVelocity.Z;
    // Starting 10 below the light cancels the 10 added further down, so without a background it
    // keeps its height.
    float ground = m_vPosition.Y - 10.0f;
    if (CBackGround* bg = backGroundOf(this))
        bg->GetHeight(x, z, 65535.0f, &ground, nullptr, nullptr, nullptr, 0);
    CActorsManager* actors = ActorsManagerOf(this);
    CActorBase* hero = actors ? actors->GetHero() : nullptr;
    if (hero && hero->IsAttackAble(0)) {
        // The box still stands at the position of the previous update, as the new one is stored
        // only after this test.
        aabbox3df* own = GetAttackBox();
        aabbox3df* body = hero->GetBeAttackBox();
        if (own && body && own->intersectsWithBox(*body)) {
            ATTACK_PARAM hit;
            hit.kind = 0;
            hit.damage = 10;
            hit.attacker = this;
            hero->BeAttacked(&hit);
            // Going out right after the blow keeps the light from hurting the hero again in later
            // updates.
            GoOut();
        }
    }
    m_vPosition.set(x, ground + 10.0f, z);
    if (m_pSceneNode) {
        m_pSceneNode->setPosition(m_vPosition);
        m_pSceneNode->setScale(vector3df(scale, scale, scale));
    }
    if (m_pSpark)
        m_pSpark->SetPosition(m_vPosition);
}
