/*
 * Runs a hovering caster as a state machine: EnterState does the one-time work of a state, and
 * UpdateState advances it on later updates. She drifts round her home point, marks where the hero
 * stands, casts two ground waves and then a lasting bolt at that mark, rests, and drifts again.
 * Blows lead to the hurt state, a death flight or a plain vanishing. The position and the drawn
 * body are kept apart: m_vBodyPoint is the position raised by the hover height, and the model,
 * shadow and effects follow it.
 */
#include "CEnemy_WitchAttack.h"

#include "CActor_WeaponGuitarSound.h"

#include "ActorPatterns.h"
#include "CAIManager.h"
#include "CActor_AITactics.h"
#include "CActor_Hero.h"
#include "CBackGround.h"
#include "CPellixManager.h"
#include "CRandom.h"
#include "CTavrixPhysics.h"
#include "CTavrixPhysicsGeom.h"
#include "CZozDevice.h"
#include "ISceneManager.h"
#include "ISceneNode.h"
#include "ITimelineController.h"
#include "SaturatingMath.h"
#include "SFX_AmbientParticles.h"

#include <cstring>

using zoz::core::aabbox3df;
using zoz::core::vector3df;

namespace {

const char* const kModel = "Actors/attackwitch01_anim.bdae";
enum { CLIP_HOVER = 0, CLIP_CAST = 1, CLIP_HURT = 2, CLIP_DIE = 3, CLIP_DIE_2 = 4, CLIP_DIE_3 = 5 };
const int kInjureSound = 384;
const int kCastSound = 399;
const int kWaveId = 9989;
const int kHeroRecoilState = 19;
// Raises a placed witch above her recorded position in Initialize, and lifts the collision body
// above m_vPosition wherever that body is placed.
const float kBodyLift = 500.0f;
const zoz::video::E_MATERIAL_TYPE kAdditive = (zoz::video::E_MATERIAL_TYPE)13;

const CComponentEnemy::SClipMapRow kClipMap[] = {
    {EAAI_TACTIC_PATROL_FAST, 0, 1, CLIP_HOVER}, {EAAI_TACTIC_DIE, 0, 0, CLIP_HOVER},
    {EAAI_TACTIC_DIE, 1, 3, CLIP_DIE_3},         {EAAI_TACTIC_DIE, 6, 6, CLIP_DIE_3},
    {EAAI_TACTIC_DIE, 4, 4, CLIP_DIE},           {EAAI_TACTIC_DIE, 5, 5, CLIP_DIE_2},
};

void setVisible(SSfx3DSprite& record, bool visible)
{
    if (record.pNode)
        record.pNode->setVisible(visible);
}

} // namespace

CEnemy_WitchAttack::CEnemy_WitchAttack()
{
    m_pRunAI = IActor_AI::CreateActorAI(EAAI_TACTIC_PATROL_FAST, nullptr);
    m_pDieAI = IActor_AI::CreateActorAI(EAAI_TACTIC_DIE, nullptr);
    m_pGroundParticle = new CSFX_ButterflyParticle;
    // The game may still be null this early; Init then fills it in and loads the particles.
    m_pGroundParticle->m_pGame = m_pGame;
    m_pGroundParticle->m_nMode = 3;
}

CEnemy_WitchAttack::~CEnemy_WitchAttack()
{
    delete m_pRunAI;
    m_pRunAI = nullptr;
    for (SSfx3DSprite* record : {&m_Marker, &m_Bolt, &m_Aura, &m_Patch})
        ReleaseEffectRecord(*record);
    if (m_pWitchShadow) {
        // The shadow is first detached from the scene, then the reference held by this member is
        // given up.
        m_pWitchShadow->remove();
        m_pWitchShadow->drop();
        m_pWitchShadow = nullptr;
    }
    if (m_pGroundParticle) {
        m_pGroundParticle->Unload();
        delete m_pGroundParticle;
        m_pGroundParticle = nullptr;
    }
}

CComponentEnemy::SClipMap CEnemy_WitchAttack::ClipMap() const { return kClipMap; }

void CEnemy_WitchAttack::Initialize()
{
    CActor_Enemy::Initialize();
    // The lift must come before Init, which copies the position as the home point that the drift
    // circles.
    m_vPosition.Y += kBodyLift;
    m_vPrevPosition = m_vPosition;
    Init();
    InitEx();
    EnterState(Wait);
}

void CEnemy_WitchAttack::Init()
{
    LoadModel(kModel);
    if (m_pSceneNode)
        m_pSceneNode->setScale(vector3df(1.2f, 1.2f, 1.2f));
    // The shadow hangs from the scene root, not from the witch, because PlaceShadow gives it world
    // coordinates and a scale of its own. An existing shadow is kept if Init runs again.
    if (!m_pWitchShadow && (m_pWitchShadow = LoadActorScene("Actors/shadow.bdae")) != nullptr)
        if (zoz::scene::ISceneManager* smgr = CZozDevice::GetSceneManager())
            if (smgr->getRootSceneNode())
                smgr->getRootSceneNode()->addChild(m_pWitchShadow);
    LoadEffectRecord(m_Marker, "Actors/chest_hint2.bdae");
    if (m_Marker.pNode)
        m_Marker.pNode->setScale(vector3df(0.5f, 0.5f, 0.5f));
    LoadEffectRecord(m_Bolt, "Actors/eff_light2.bdae");
    if (m_Bolt.pNode)
        ModifyMaterialType(m_Bolt.pNode, "all_add", kAdditive);
    LoadEffectRecord(m_Aura, "Actors/eff_light3.bdae");
    LoadEffectRecord(m_Patch, "Actors/eff_light_d.bdae");
    if (m_pGroundParticle && !m_pGroundParticle->m_pGame) {
        m_pGroundParticle->m_pGame = GameOf(this);
        // Particles are loaded either here, once the game is known, or in the branch below when
        // the game was known but their first node does not exist yet.
        m_pGroundParticle->Load();
    } else if (m_pGroundParticle && !m_pGroundParticle->GetNode(0)) {
        m_pGroundParticle->Load();
    }
    m_nRunRadius = 3000;
    m_nDetectDistance = 3000;
    m_vHomePos = m_vPosition;
    m_bFirstDrift = 1;
    m_bInitialized = 1;
    // Shown where she hovers, not where her node was made.
    if (m_pSceneNode)
        m_pSceneNode->setVisible(true);
    UpdateRotateAndPosition();
    SetActive(true);
    EnterState(Wait);
}

void CEnemy_WitchAttack::InitEx()
{
    // A witch who already has a body keeps it, so calling this twice does not register a second
    // one. The pointer is tested again after RegisterBody in case none was made.
    if (m_pPhysicsGeom)
        return;
    RegisterBody(200.0f, 400.0f, 200.0f);
    if (m_pPhysicsGeom) {
        m_pPhysicsGeom->m_vPosition = m_vPosition + vector3df(0.0f, kBodyLift, 0.0f);
        m_pPhysicsGeom->UpdateAABB();
    }
}

void CEnemy_WitchAttack::InitForCreate(vector3df position)
{
    if (m_pSceneNode) {
        m_pSceneNode->setVisible(true);
        m_pSceneNode->setPosition(position);
    }
    m_vHomePos = m_vPosition = m_vPrevPosition = position;
    // No height is passed, so the descent starts from the hover height already stored. A caller of
    // EnterState can supply another by passing a pointer to an int.
    EnterState(Descend);
}

aabbox3df* CEnemy_WitchAttack::GetBeAttackBox()
{
    return SkeletonBodyBox(aabbox3df(vector3df(-180, 100, -180), vector3df(180, 600, 180)));
}

bool CEnemy_WitchAttack::IsAttackAble(ATTACKTER_TYPE)
{
    return m_nState != Hurt && m_nState != Fly && m_nState != Defeated;
}

// True is returned only for a blow she survives; ignored, repelled and deadly blows all return
// false. Kind 3 never affects her.
bool CEnemy_WitchAttack::BeAttacked(ATTACK_PARAM* hit)
{
    if (!hit || hit->kind == 3)
        return false;
    // While she drifts, only kind 18 gets through. Other blows cost her no life and send the hero
    // into his recoil state instead.
    if (m_nState == Drift && hit->kind != 18) {
        if (CActor_Hero* hero = Hero())
            hero->SetState(kHeroRecoilState, 0, 0);
        return false;
    }
    const int life = SaturatingSub(Property(0), hit->damage);
    PROPERTY_SET(0, life);
    if (life > 0) {
        EnterState(Hurt);
        AddAttackEffect();
        return true;
    }
    // Life is stored as exactly 0 on death: 30 life less 50 damage would otherwise leave -20 in
    // the property.
    PROPERTY_SET(0, 0);
    // Death by kind 18 skips the flight, the hit effect and the award that other deadly blows
    // bring.
    if (hit->kind == 18) {
        EnterState(Vanish);
        return false;
    }
    EnterState(Fly);
    AddAttackEffect();
    AddAwardBouns();
    return false;
}

void CEnemy_WitchAttack::Save(void* buffer, int* size)
{
    // A temporary witch reports a record of size 0, and Load does the same, so both sides agree
    // that nothing was stored for her.
    if (m_bTempActor) {
        if (size)
            *size = 0;
        return;
    }
    CComponentEnemy::Save(buffer, size);
}

void CEnemy_WitchAttack::Load(void* buffer, int* size)
{
    if (m_bTempActor) {
        if (size)
            *size = 0;
        return;
    }
    CComponentEnemy::Load(buffer, size);
}

void CEnemy_WitchAttack::SetVisiable(bool visible)
{
    CActorBase::SetVisiable(visible);
    // The aura follows the witch's visibility only while the drift has it switched on and she is
    // not dying or gone; otherwise showing her would bring back an aura that should stay hidden.
    if (m_nState != Fly && m_nState != Defeated && m_nState != Vanish && m_bAuraShown)
        setVisible(m_Aura, visible);
}

void CEnemy_WitchAttack::ShowRecord(SSfx3DSprite& record, const vector3df& at)
{
    if (!record.pNode)
        return;
    record.pNode->setVisible(true);
    record.pNode->setPosition(at);
    // Rewinding makes the effect play from its beginning whenever it is shown again.
    if (record.pTimeline)
        record.pTimeline->jumpTo(0);
}

void CEnemy_WitchAttack::HideRecords()
{
    for (SSfx3DSprite* record : {&m_Marker, &m_Bolt, &m_Aura, &m_Patch})
        setVisible(*record, false);
}

// A nonzero start loops the patch and adds the particles; zero shows the patch for a single pass
// without them. Both place it 30 above the marked point, not at the hero's current position.
void CEnemy_WitchAttack::StartEleEffectOnGround(int start)
{
    if (m_Patch.pNode) {
        m_Patch.pNode->setVisible(true);
        if (m_Patch.pTimeline) {
            m_Patch.pTimeline->jumpTo(0);
            m_Patch.pTimeline->setLoop(start != 0);
        }
        m_Patch.pNode->setPosition(m_vTargetPoint + vector3df(0.0f, 30.0f, 0.0f));
        m_Patch.pNode->setScale(vector3df(6.0f, 6.0f, 6.0f));
    }
    if (start && m_pGroundParticle)
        m_pGroundParticle->Play(m_vTargetPoint, vector3df(0.0f, 0.0f, 0.0f), false);
}

void CEnemy_WitchAttack::StopEleEffectOnGround()
{
    setVisible(m_Patch, false);
    if (m_pGroundParticle)
        m_pGroundParticle->Stop();
}

void CEnemy_WitchAttack::EnterState(int state, void* arg)
{
    CComponentEnemy::EnterState(state, arg);
    // Reset before the switch, because the first drift gives the timer a head start inside it.
    m_nStateTimer = 0;
    CActor_Hero* hero = Hero();
    switch (state) {
    case Wait: PlayClip(CLIP_HOVER, true); break;
    case Descend:
        PlayClip(CLIP_HOVER, true);
        if (arg)
            m_nHoverHeight = *static_cast<int*>(arg);
        break;
    case Drift: {
        m_bTargetMarked = 0;
        if (m_bFirstDrift) {
            // The first drift begins with 3000-5000 ms already counted, so the first attack comes
            // early. With a head start of 4200 and a duration of 3600, a hero in range is marked
            // and attacked in the first drift update.
            m_nStateTimer = CRandom::Random(3000, 5000);
            m_bFirstDrift = 0;
        }
        m_nStateDuration = CRandom::Random(3000, 5000);
        if (m_Aura.pNode) {
            m_Aura.pNode->setVisible(true);
            if (m_Aura.pTimeline) {
                m_Aura.pTimeline->jumpTo(0);
                m_Aura.pTimeline->EndCallback = &SSfx3DSprite::AnimFinished;
                // The callback receives a pointer to a member record, so the timeline must not
                // outlive this witch while the callback is set.
                m_Aura.pTimeline->EndCallbackUserData = &m_Aura;
            }
        }
        m_Aura.bFree = false;
        m_bAuraShown = 1;
        CActor_AITacticPatrolFast::InitParam p;
        p.start = m_vPosition;
        p.center = m_vHomePos;
        p.startMode = 1;
        p.facing = m_nRotY;
        p.radius = m_nRunRadius;
        p.speed = 200.0f;
        p.owner = this;
        p.target = hero;
        p.sightDistance = m_nDetectDistance;
        p.waitAfterRun = 0;
        if (m_pRunAI)
            m_pRunAI->Initialize(&p);
        break;
    }
    case Wave:
        // Drift clears the count before the first cast, so it reads 1 during the first wave and 2
        // during the second.
        ++m_nWaveCount;
        PlayClip(CLIP_CAST, false);
        break;
    case Bolt:
        PlayClip(CLIP_CAST, true);
        m_nStateDuration = 3000;
        m_nStateTimer = 0;
        break;
    case Rest: PlayClip(CLIP_HOVER, true); break;
    case Hurt:
        PlayClip(CLIP_HURT, false);
        if (CPellixManager* sound = CPellixManager::GetPellix())
            sound->PlaySound(kInjureSound, false, 0.0f);
        break;
    case Fly: {
        vector3df away;
        // She is thrown horizontally away from the hero. With no hero the direction stays at its
        // default.
        if (hero)
            away = UnitOrZero(vector3df(m_vBodyPoint.X - hero->m_vPosition.X, 0.0f,
                                        m_vBodyPoint.Z - hero->m_vPosition.Z));
        // The hover height is folded into the position, because UpdateRotateAndPosition no longer
        // adds it during the flight. At Y 500 and hover height 500 she flies off from 1000;
        // without this step she would drop by 500 at once.
        m_vPosition = m_vBodyPoint;
        StartDieFlight(m_vBodyPoint, away, 10, 3, true, false);
        HideRecords();
        if (m_pGroundParticle)
            m_pGroundParticle->Stop();
        m_bAuraShown = 0;
        if (CPellixManager* sound = CPellixManager::GetPellix())
            sound->PlaySound(kInjureSound, false, 0.0f);
        break;
    }
    case Defeated:
        RemoveBody(this);
        if (m_pWitchShadow)
            m_pWitchShadow->setVisible(false);
        SetVisiable(false);
        SetActive(false);
        DefeatDie();
        break;
    case Vanish:
        RemoveBody(this);
        HideRecords();
        if (m_pWitchShadow)
            m_pWitchShadow->setVisible(false);
        SetVisiable(false);
        SetActive(false);
        break;
    default: break;
    }
}

// Fires one wave from the hand towards the marked point, with a velocity of 8 times the unit
// direction. If hand and mark coincide, the direction and so the velocity are zero.
void CEnemy_WitchAttack::GroundWave()
{
    if (CPellixManager* sound = CPellixManager::GetPellix())
        sound->PlaySound(kCastSound, false, 0.0f);
    const vector3df hand = NodePoint("Dummy01");
    const vector3df d = UnitOrZero(m_vTargetPoint - hand);
    // The record's last word is the bolt's kind, an int like the other
    // casters' int words.
    float wave[10] = {hand.X, hand.Y, hand.Z, d.X * 8.0f, d.Y * 8.0f, d.Z * 8.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    const int kind = CActor_WeaponGuitarSound::KIND_GROUND_WAVE;
    // Copying the bytes keeps the integer's bit pattern; a plain assignment would convert the
    // number to a float.
    std::memcpy(&wave[9], &kind, sizeof kind);
    CActorBase* bolt = CreateCaster(kWaveId, wave);
    if (bolt && bolt->m_pSceneNode)
        bolt->m_pSceneNode->setScale(vector3df(2.0f, 2.0f, 1.0f));
    // The wave lives 4000 ms and switches this witch's ground patch on when
    // it reaches the target, off again at one and a half times that distance.
    if (CActor_WeaponGuitarSound* wave3 = dynamic_cast<CActor_WeaponGuitarSound*>(bolt)) {
        wave3->m_nLifeTime = 4000;
        int distance = (int)(m_vTargetPoint - hand).getLength();
        wave3->SetOwnerParam(this, &distance);
    }
}

void CEnemy_WitchAttack::UpdateBolt()
{
    // The clip loops, so the active flag keeps the strike from starting again on a later pass.
    if (IsCurrentAnimPlayToTime(500) && !m_bBoltActive) {
        if (CPellixManager* sound = CPellixManager::GetPellix())
            sound->PlaySound(kCastSound, false, 0.0f);
        m_vBoltStart = NodePoint("Dummy01");
        const vector3df line = m_vTargetPoint - m_vBoltStart;
        if (m_Bolt.pNode) {
            m_Bolt.pNode->setVisible(true);
            m_Bolt.pNode->setPosition(m_vBoltStart);
            // The length is divided by 800 to get the Z scale, so a line of 2400 units gives 3.
            // The rotation turns the model's +Z axis onto the line.
            m_Bolt.pNode->setScale(vector3df(3.0f, 3.0f, line.getLength() / 800.0f));
            m_Bolt.pNode->setRotation(RotationFromTo(vector3df(0.0f, 0.0f, 1.0f), UnitOrZero(line)));
        }
        if (m_Bolt.pTimeline) {
            m_Bolt.pTimeline->jumpTo(0);
            m_Bolt.pTimeline->setScale(2.0f);
        }
        m_bBoltActive = 1;
        StartEleEffectOnGround(1);
    } else {
        // The timer also counts the time before the strike. If the strike comes 500 ms into the
        // state, about 2500 of the 3000 ms remain for the bolt.
        m_nStateTimer += (int)m_fFrameTime;
        if (m_nStateTimer >= m_nStateDuration) {
            setVisible(m_Marker, false);
            setVisible(m_Bolt, false);
            setVisible(m_Patch, false);
            if (m_pGroundParticle)
                m_pGroundParticle->Stop();
            m_bBoltActive = 0;
            EnterState(Rest);
            return;
        }
    }
    if (!m_bBoltActive)
        return;
    CActor_Hero* hero = Hero();
    aabbox3df* body = hero ? hero->GetBeAttackBox() : nullptr;
    if (!body || !hero->IsAttackAble(0))
        return;
    // Tested on each update while the bolt is active. The line stays between the stored hand point
    // and the mark, so the hero can step out of it or walk back in.
    if (SegmentIntersectsBox(zoz::core::line3df(m_vBoltStart, m_vTargetPoint), *body)) {
        ATTACK_PARAM hit;
        hit.kind = 0;
        hit.damage = 10;
        hit.attacker = this;
        hero->BeAttacked(&hit);
    }
}

void CEnemy_WitchAttack::UpdateState()
{
    CActor_Hero* hero = Hero();
    switch (m_nState) {
    case Wait:
        m_pTarget = hero;
        EnterState(Drift);
        break;
    case Descend:
        m_pTarget = hero;
        if (hero)
            RotateToAim(hero->m_vPosition);
        // Sinks 100 per update and stops at exactly 500: from 650 it goes to 550, then 450, which
        // is set back to 500 as the drift begins.
        m_nHoverHeight -= 100;
        if (m_nHoverHeight <= 499) {
            m_nHoverHeight = 500;
            EnterState(Drift);
        }
        break;
    case Drift: {
        if (m_pRunAI) {
            // She drifts level: the run moves her over the ground, and only
            // its x and z are taken.
            const float height = m_vPosition.Y;
            m_pRunAI->Update((int)m_fFrameTime);
            IAIStateData data;
            m_pRunAI->GetAIStateData(&data);
            const vector3df at = data.vec(0);
            m_vPosition.set(at.X, height, at.Z);
            m_nRotY = data.intAt(4);
        }
        if (m_Aura.pNode)
            m_Aura.pNode->setPosition(m_vBodyPoint);
        m_nStateTimer += (int)m_fFrameTime;
        // The hero's place is taken once per drift, 500 ms before the attack: with a duration of
        // 4000 the marker appears at 3500. While he is 3000 or more away nothing is marked, and
        // she drifts on past the duration until he comes near.
        if (hero && HeroDistance() < 3000.0f && m_nStateTimer >= m_nStateDuration - 500 && !m_bTargetMarked) {
            m_vTargetPoint = hero->m_vPosition;
            m_bTargetMarked = 1;
            ShowRecord(m_Marker, m_vTargetPoint);
        }
        if (m_nStateTimer >= m_nStateDuration && m_bTargetMarked) {
            setVisible(m_Marker, false);
            m_bAuraShown = 0;
            m_nWaveCount = 0;
            EnterState(Wave);
        }
        break;
    }
    case Wave:
        if (IsCurrentAnimPlayToTime(500))
            GroundWave();
        if (IsAnimationEnd())
            EnterState(m_nWaveCount > 1 ? Bolt : Wave);
        break;
    case Bolt: UpdateBolt(); break;
    case Rest:
        m_nStateTimer += (int)m_fFrameTime;
        // The limit is drawn anew on each update, so the rest lasts at least 3000 ms and usually
        // ends well before 8000. The hover clip must also report its end.
        if (m_nStateTimer >= CRandom::Random(3000, 8000) && IsAnimationEnd())
            EnterState(Drift);
        break;
    case Hurt:
        if (IsAnimationEnd())
            EnterState(Rest);
        break;
    case Fly: StepFlight(); break;
    default: break;
    }
}

void CEnemy_WitchAttack::Update()
{
    if (m_bInCinematic) {
        UpdateCinematic();
        UpdateRotateAndPosition();
        return;
    }
    // A hidden witch stands still unless she is temporary. The camera clip below runs either way,
    // so she can be brought back into view.
    if (m_bTempActor || IsVisiable()) {
        CActorBase::Update();
        UpdateState();
        UpdateRotateAndPosition();
    }
    UpdateForCameraClip();
}

void CEnemy_WitchAttack::UpdateForCameraClip()
{
    // Skipped once she is dying or gone, so the camera clip cannot change the visibility that
    // these states have set.
    if (m_nState == Fly || m_nState == Defeated || m_nState == Vanish)
        return;
    CActorBase::UpdateForCameraClip();
}

void CEnemy_WitchAttack::PlaceShadow(const vector3df& body)
{
    if (!m_pWitchShadow)
        return;
    CBackGround* bg = m_pBackGround ? m_pBackGround : (m_pAIManager ? m_pAIManager->m_pBackGround : nullptr);
    // Without a background the witch's own height serves as the ground.
    float ground = m_vPosition.Y;
    if (bg) {
        _TavrixIntersect_Info info;
        bg->GetHeightWithActor(body.X, body.Z, body.Y - 100.0f, &ground, this, 1, &info);
    }
    // The shadow shrinks as she rises: with the ground at 0 and the body at 1020 the scale is 1 -
    // 1000 / 3000, about 0.67.
    const float s = 1.0f + (ground + 20.0f - body.Y) / 3000.0f;
    m_pWitchShadow->setPosition(vector3df(body.X, ground + 20.0f, body.Z));
    m_pWitchShadow->setScale(vector3df(s, 1.0f, s));
}

void CEnemy_WitchAttack::UpdateRotateAndPosition()
{
    if (m_nState == Fly) {
        m_vBodyPoint = m_vPosition;
        CActor_Enemy::UpdateRotateAndPosition();
        PlaceShadow(m_vBodyPoint);
    } else {
        m_vBodyPoint = m_vPosition + vector3df(0.0f, (float)m_nHoverHeight, 0.0f);
        const vector3df kept = m_vPosition;
        // The base places the model at m_vPosition, so the raised point is put there for the call
        // and the real position restored afterwards. If it were not restored, the hover height
        // would be added again on each update.
        m_vPosition = m_vBodyPoint;
        CActor_Enemy::UpdateRotateAndPosition();
        m_vPosition = kept;
        PlaceShadow(m_vBodyPoint);
    }
    if (m_pPhysicsGeom) {
        // The collision body uses the fixed lift and not the current hover height, so the two
        // match only when that height is 500, as it is after a descent.
        m_pPhysicsGeom->m_vPosition = m_vPosition + vector3df(0.0f, kBodyLift, 0.0f);
        m_pPhysicsGeom->UpdateAABB();
    }
}
