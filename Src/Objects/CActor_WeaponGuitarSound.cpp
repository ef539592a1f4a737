/*
 * Flies a magic bolt whose place is worked out afresh in each flying update from the start point,
 * the velocity and the whole time flown. InitForCreate loads the model, stores the course and sets
 * the bolt flying; Update then moves it through UpdateState and places and turns the node. Contact
 * with the hero or the end of the lifetime ends an ordinary bolt, while a ground wave ends by
 * distance and reports to the witch given to SetOwnerParam.
 */
#include "CActor_WeaponGuitarSound.h"

#include "ActorPatterns.h"
#include "CActorClasses.h"
#include "CActor_Hero.h"
#include "ISceneNode.h"
#include "PropSupport.h"

#include <cmath>

using zoz::core::aabbox3df;
using zoz::core::vector3df;

namespace {

const zoz::video::E_MATERIAL_TYPE kAdditive = (zoz::video::E_MATERIAL_TYPE)13;
// Indexed by kind, so the order must follow KIND_LIGHT to KIND_GROUND_WAVE.
const char* const kModels[] = {"Actors/eff_light.bdae", "Actors/eff_fire.bdae", "Actors/witchlight.bdae",
                               "Actors/eff_light2.bdae"};

} // namespace

// Rodrigues' rotation with the cross term subtracted, which turns the opposite way to the usual
// formula. The axis must have unit length. Turning (1, 0, 0) about (0, 1, 0) by pi / 2 gives (0,
// 0, 1).
vector3df CActor_WeaponGuitarSound::TurnAbout(const vector3df& offset, const vector3df& axis, float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    return offset * c - axis.crossProduct(offset) * s + axis * (axis.dotProduct(offset) * (1.0f - c));
}

void CActor_WeaponGuitarSound::InitForAll(int kind)
{
    // A kind outside the table looks like the plain bolt.
    const int model = kind >= KIND_LIGHT && kind <= KIND_GROUND_WAVE ? kind : KIND_LIGHT;
    m_bNoCameraClip = true;
    // A model of another kind is detached and released first; one of the same kind is kept, with
    // the scale and material it got on loading.
    if (m_pSceneNode && m_nModelKind != model) {
        m_pSceneNode->remove();
        m_pSceneNode->drop();
        m_pSceneNode = nullptr;
        m_pTimeline = nullptr;
    }
    if (!m_pSceneNode) {
        m_pSceneNode = LoadActorScene(kModels[model]);
        m_nModelKind = model;
        if (m_pSceneNode) {
            if (model == KIND_LIGHT || model == KIND_FIRE)
                m_pSceneNode->setScale(vector3df(5, 5, 5));
            else if (model == KIND_GROUND_WAVE)
                m_pSceneNode->setScale(vector3df(3, 3, 1));
            if (model != KIND_WITCH_LIGHT)
                ModifyMaterialType(m_pSceneNode, "all_add", kAdditive);
        }
    }
    AddNodeToScene();
    SetCurrentAnimation(0, true);
}

void CActor_WeaponGuitarSound::Initialize()
{
    CActorBase::Initialize();
    InitForAll(KIND_LIGHT);
    m_nState = STATE_IDLE;
}

void CActor_WeaponGuitarSound::InitForCreate(vector3df& start, vector3df& velocity, vector3df spin, int kind)
{
    InitForAll(kind);
    SetActive(true);
    m_nKind = kind;
    m_vStart = start;
    m_vVelocity = velocity;
    m_vSpinAxis = props::UnitOrZero(spin);
    // A zero spin gives rate 0, and UpdateState then leaves the offset unturned.
    m_fSpinRate = spin.getLength();
    m_vPosition = start;
    if (m_pSceneNode) {
        SetVisiable(true);
        m_pSceneNode->setPosition(m_vPosition);
        m_pSceneNode->setRotation(RotationFromTo(m_vSpinAxis, vector3df(0, 0, 1)));
    }
    m_nState = STATE_FLYING;
    m_nTime = 0;
}

void CActor_WeaponGuitarSound::SetOwnerParam(CActorBase* owner, void* param)
{
    m_pOwner = owner;
    m_nDistance = param ? *static_cast<const int*>(param) : 0;
    m_bGroundEffect = false;
}

aabbox3df* CActor_WeaponGuitarSound::GetAttackBox()
{
    // The ground wave's box trails 300 ms of travel behind the front and is 140 units wide; a
    // bolt's is 280 wide and centred on it.
    const vector3df centre = m_nKind == KIND_GROUND_WAVE ? m_vPosition - m_vVelocity * 300.0f : m_vPosition;
    const float half = m_nKind == KIND_GROUND_WAVE ? 70.0f : 140.0f;
    m_AttackBox = aabbox3df(centre - vector3df(half, half, half), centre + vector3df(half, half, half));
    return &m_AttackBox;
}

bool CActor_WeaponGuitarSound::CheckForAttack()
{
    return HitHeroIfTouching(HeroOf(this), *GetAttackBox(), this, 0, 0, 10) != HERO_CONTACT_NONE;
}

void CActor_WeaponGuitarSound::End()
{
    m_nState = STATE_ENDED;
    SetVisiable(false);
    SetActive(false);
}

void CActor_WeaponGuitarSound::UpdateState()
{
    if (m_nState != STATE_FLYING)
        return;
    m_nTime += (int)m_fFrameTime;
    vector3df offset = m_vVelocity * (float)m_nTime;
    if (m_fSpinRate != 0.0f)
        offset = TurnAbout(offset, m_vSpinAxis, (float)m_nTime * m_fSpinRate);
    m_vPrevPosition = m_vPosition;
    m_vPosition = m_vStart + offset;
    if (m_nKind == KIND_GROUND_WAVE) {
        CEnemy_WitchAttack* witch = dynamic_cast<CEnemy_WitchAttack*>(m_pOwner);
        const float d = offset.getLength();
        // With a distance of 400 the ground effect starts at 400 units and stops at 600, where the
        // wave ends. The flag is set even if the witch is dead or missing, since the ending test
        // depends on it.
        if (d >= (float)m_nDistance && !m_bGroundEffect) {
            if (witch && !witch->IsDead())
                witch->StartEleEffectOnGround(0);
            m_bGroundEffect = true;
        }
        if (d >= 1.5f * (float)m_nDistance && m_bGroundEffect) {
            if (witch)
                witch->StopEleEffectOnGround();
            m_bGroundEffect = false;
            End();
        }
        // A ground wave skips the lifetime and contact tests below.
        return;
    }
    if (m_nTime >= m_nLifeTime)
        End();
    if (CheckForAttack())
        End();
}

void CActor_WeaponGuitarSound::Update()
{
    UpdateState();
    if (m_pSceneNode) {
        m_pSceneNode->setPosition(m_vPosition);
        const vector3df facing = m_nKind == KIND_GROUND_WAVE ? -m_vVelocity : m_vVelocity;
        m_pSceneNode->setRotation(RotationFromTo(props::UnitOrZero(facing), vector3df(0, 0, 1)));
    }
}
