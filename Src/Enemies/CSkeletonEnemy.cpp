/*
 * Turns a hit into the hurt state or into flight and defeat for the skeleton classes built on it.
 * BeAttacked lowers the life and picks the state, and EnterState carries out what flight and
 * defeat need. The state numbers come from virtual methods, so a derived class must give those
 * three states different values.
 */
#include "CSkeletonEnemy.h"

#include "ActorPatterns.h"
#include "CActor_Hero.h"
#include "CPellixManager.h"
#include "ISceneNode.h"
#include "SaturatingMath.h"

using zoz::core::aabbox3df;
using zoz::core::vector3df;

namespace {

const int kDeathSound = 400;
const zoz::video::E_MATERIAL_TYPE kAdditive = (zoz::video::E_MATERIAL_TYPE)13;

} // namespace

aabbox3df* CSkeletonEnemy::GetBeAttackBox()
{
    return SkeletonBodyBox(aabbox3df(vector3df(-200, 0, -80), vector3df(200, 600, 80)));
}

bool CSkeletonEnemy::IsAttackAble(ATTACKTER_TYPE)
{
    return m_nState != HurtState() && m_nState != FlyState() && m_nState != DefeatedState();
}

// Life 30 less damage 10 leaves 20: hurt, true. Life 10 less 30 is stored as 0: flight, false.
// IsAttackAble is not asked here, so the caller must do so, or a flying skeleton would start its
// flight and give its rewards again.
bool CSkeletonEnemy::BeAttacked(ATTACK_PARAM* hit)
{
    if (!hit)
        return false;
    const int life = SaturatingSub(Property(0), hit->damage);
    PROPERTY_SET(0, life);
    if (life > 0) {
        EnterState(HurtState());
        AddAttackEffect();
        return true;
    }
    PROPERTY_SET(0, 0);
    EnterState(FlyState());
    AddAttackEffect();
    AddAwardBouns();
    return false;
}

void CSkeletonEnemy::EnterState(int state, void* arg)
{
    CComponentEnemy::EnterState(state, arg);
    if (state == FlyState()) {
        StartDieFlight(m_vPosition, AwayFromHero(), 10, 0, true, true);
        RemoveBody(this);
        PlaySoundChannel(kDeathSound);
    } else if (state == DefeatedState()) {
        SetVisiable(false);
        SetActive(false);
        DefeatDie();
    }
}

void CSkeletonEnemy::InitSkeleton(const char* model, float scale)
{
    LoadModel(model);
    if (m_pSceneNode) {
        if (scale != 1.0f)
            m_pSceneNode->setScale(vector3df(scale, scale, scale));
        ModifyMaterialType(m_pSceneNode, "all_add", kAdditive);
    }
    LoadShadow();
    m_bInitialized = 1;
    m_vHomePos = m_vPosition;
}

void CSkeletonEnemy::PlaySoundChannel(int id)
{
    if (CPellixManager* sound = CPellixManager::GetPellix())
        sound->PlaySoundChannel(id, false, 0.0f);
}
