/*
 * Runs a smashable prop through intact, shaking and destroyed. BeAttacked takes the damage out of
 * int property 0 and picks the next state, the state change applies its side effects, and Update
 * shifts the node while the shake counts down, then makes the prop intact again. Destruction takes
 * the prop out of play; METHOD_ACTIVATE reverses that, and ResetPhysics is where member classes
 * build the body again.
 */
#include "CActor_DestoryAble.h"

#include "ActorPatterns.h"
#include "CActor_Bonus.h"
#include "CActor_Hero.h"
#include "CSpecialFXManager.h"
#include "CTavrixPhysicsGeom.h"
#include "ISceneNode.h"
#include "SaturatingMath.h"
#include "SFX_PooledParticles.h"

using zoz::core::vector3df;

void CActor_DestoryAble::Initialize()
{
    CActorBase::Initialize();
    SetDestoryState(DESTROY_ACTOR_STATE_NORMAL);
    SetVisiable(false);
}

bool CActor_DestoryAble::IsAttackAble(ATTACKTER_TYPE)
{
    switch (m_nDestoryState) {
    case DESTROY_ACTOR_STATE_NORMAL: return true;
    // The shake doubles as a pause between hits: a blow that lands sets the count to 6, and
    // further blows are refused until it has run out.
    case DESTROY_ACTOR_STATE_HIT: return m_nShakeCount <= 0;
    default: return false;
    }
}

zoz::core::aabbox3df* CActor_DestoryAble::GetBeAttackBox()
{
    if (!m_pPhysicsGeom)
        return nullptr;
    // The box is refreshed from the body on each call and lives in this actor, so callers must not
    // free it or expect an older result to stay unchanged.
    m_BeAttackBox = zoz::core::aabbox3df(m_pPhysicsGeom->m_vAABBMin, m_pPhysicsGeom->m_vAABBMax);
    return &m_BeAttackBox;
}

bool CActor_DestoryAble::BeAttacked(ATTACK_PARAM* attack)
{
    if (!attack)
        return true;
    int hp = SaturatingSub(PROPERTY_GET(0), attack->damage);
    // With 30 points, a blow of 10 stores 20 and starts the shake; a blow of 30 leaves 0 and
    // destroys the prop.
    if (hp > 0) {
        PROPERTY_SET(0, hp);
        SetDestoryState(DESTROY_ACTOR_STATE_HIT);
        if (attack->kind != 6)
            AddAttackEffect(attack);
        return true;
    }
    PROPERTY_SET(0, 0);
    SetDestoryState(DESTROY_ACTOR_STATE_DESTROYED);
    AddDestoryEffect();
    // A blow of kind 6 or 9 breaks the prop to chips only.
    if (attack->kind == 6 || attack->kind == 9)
        return false;
    AddAttackEffect(attack);
    // Reached only when the kind is neither 6 nor 9, so those two leave the recorded kind as it
    // was. Kind 0 shows the hit particle but gives no award.
    m_nDestoryAttackKind = attack->kind;
    if (m_nDestoryAttackKind != 0)
        AddAwardBonus();
    return false;
}

void CActor_DestoryAble::SetDestoryState(int state)
{
    // The node survives out of the scene for a later rebuild.
    enterDestoryState(state, true);
}

void CActor_DestoryAble::enterDestoryState(int state, bool removeNode)
{
    m_nDestoryState = state;
    if (state == DESTROY_ACTOR_STATE_HIT) {
        m_nShakeCount = SHAKE_FRAMES;
    } else if (state == DESTROY_ACTOR_STATE_DESTROYED) {
        SetActive(false);
        SetVisiable(false);
        RemoveBody(this);
        if (removeNode)
            RemoveSceneNode();
    }
}

void CActor_DestoryAble::SetCinematicState(int state)
{
    // Goes round BeAttacked, so the hit points stay untouched and no award is thrown.
    SetDestoryState(state);
    if (state == DESTROY_ACTOR_STATE_DESTROYED)
        AddDestoryEffect();
}

void CActor_DestoryAble::METHOD_ACTIVATE(int on)
{
    if (!on || m_nDestoryState != DESTROY_ACTOR_STATE_DESTROYED)
        return;
    // Read before SetActive(true) overwrites it: destruction cleared the flag and took the node
    // out of the scene, so an inactive prop needs its node added again.
    const bool wasActive = IsActivate();
    SetActive(true);
    SetVisiable(false);
    m_bInView = 0;
    SetDestoryState(DESTROY_ACTOR_STATE_NORMAL);
    if (!wasActive)
        AddNodeToScene();
    ResetPhysics();
    UpdateRotateAndPosition();
}

void CActor_DestoryAble::AddAttackEffect(ATTACK_PARAM* attack)
{
    vector3df at = m_vPosition;
    switch (m_nType) {
    case 7: at += vector3df(0, 250, 100); break;
    case 28: at += vector3df(0, 300, 0); break;
    // Type 8 takes its depth from the attack, so the chips appear where the blow landed along z;
    // without an attack its own z serves.
    case 8: at = vector3df(m_vPosition.X, m_vPosition.Y + 450, attack ? attack->z : m_vPosition.Z); break;
    default: return;
    }
    CSpecialFXManager* fx = EffectsOf(this);
    CSfxHitChipParticle* chip = fx ? fx->GetHitChipParticle() : nullptr;
    if (!chip)
        return;
    chip->m_bAlternative = attack && attack->kind == 2;
    chip->Play(at, vector3df(0, 0, 0), false);
}

void CActor_DestoryAble::AddDestoryEffect()
{
    CSpecialFXManager* fx = EffectsOf(this);
    PlayPoolSprite(fx ? fx->GetDestroySprite() : nullptr, CameraOf(this), m_vPosition);
}

void CActor_DestoryAble::AddAwardBonus()
{
    vector3df direction;
    if (CActorBase* hero = HeroOf(this)) {
        direction = m_vPosition - hero->m_vPosition;
        // A hero exactly on the prop gives a zero vector, which has no direction to normalize.
        if (direction.getLength() != 0.0f)
            direction.normalize();
        else
            direction = vector3df(0, 0, 0);
    }
    CGame* game = GameOf(this);
    CActor_Bonus::CreateAwardBouns(game, PROPERTY_GET(1), PROPERTY_GET(2), m_vPosition, direction, 0, 0);
    CActor_Bonus::CreateAwardBouns(game, PROPERTY_GET(3), PROPERTY_GET(4), m_vPosition, direction, 0, 0);
}

void CActor_DestoryAble::Update()
{
    UpdateCinematic();
    // While hidden the shake count stands still, so a prop hidden in mid-shake resumes it when
    // shown.
    if (!IsVisiable())
        return;
    if (m_nDestoryState == DESTROY_ACTOR_STATE_NORMAL) {
        if (m_pSceneNode)
            m_pSceneNode->setPosition(m_vPosition);
    } else if (m_nDestoryState == DESTROY_ACTOR_STATE_HIT) {
        // +9, -6, +6, -3, +3, 0 from six frames left down to one; the
        // logical position stays.
        const int n = m_nShakeCount;
        // Integer division pairs the frames: n = 5 gives 3 * 2 = 6, negated because n is odd. At n
        // = 1 the offset is 0, so the node ends on its true position.
        int d = 3 * (n / 2);
        if (n % 2 != 0)
            d = -d;
        if (m_pSceneNode)
            m_pSceneNode->setPosition(vector3df(m_vPosition.X + (float)d, m_vPosition.Y, m_vPosition.Z));
        if (--m_nShakeCount <= 0)
            SetDestoryState(DESTROY_ACTOR_STATE_NORMAL);
    }
}
