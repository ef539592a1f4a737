/*
 * Runs a short-lived projectile actor through a small state machine. InitForTemp sets the path and
 * enters the start state, the first update after it switches to flying, and later updates move it
 * until it meets the ground, touches the hero or has passed its target too far from him. In flight
 * the inherited path fields lead: UpdateState advances them and copies the result to m_vPosition,
 * from which both boxes and the scene node are placed. Update therefore moves first, tests the hit
 * next and places the node after that.
 */
#include "CBoss_ElvariaFlash.h"

#include "ActorPatterns.h"
#include "CActor_Hero.h"
#include "CActorsManager.h"
#include "CBackGround.h"
#include "CPellixManager.h"
#include "CSpecialFXManager.h"
#include "CZozDevice.h"
#include "ISceneManager.h"
#include "ISceneNode.h"
#include "IVideoDriver.h"
#include "PropSupport.h"
#include "SFX_TrailSceneNode.h"
#include "os.h"

using zoz::core::aabbox3df;
using zoz::core::vector3df;

namespace {
const int kSpinSound = 444;
const float kGroundTop = 65535.0f;
} // namespace

CBoss_ElvariaFlash::CBoss_ElvariaFlash()
{
    // Without a scene manager the trail stays null, which is why the other methods test it before
    // use.
    if (zoz::scene::ISceneManager* smgr = CZozDevice::GetSceneManager())
        m_pTrail = new CSfxTrailSceneNode(nullptr, smgr, -1);
}

CBoss_ElvariaFlash::~CBoss_ElvariaFlash()
{
    if (!m_pTrail)
        return;
    // The effects manager was handed the bare pointer, so the trail must leave its list before the
    // drop; in the other order the list could still point at a freed trail.
    if (m_bTrailRegistered)
        if (CSpecialFXManager* fx = EffectsOf(this))
            fx->RemoveTrailSfx(m_pTrail);
    m_pTrail->drop();
    m_pTrail = nullptr;
}

CBoss_ElvariaFlash* CBoss_ElvariaFlash::CreateTempActor(CGame* game)
{
    return dynamic_cast<CBoss_ElvariaFlash*>(SpawnTempActor(game, RUN_TIME_ID));
}

void CBoss_ElvariaFlash::Initialize()
{
    CActor_Enemy::Initialize();
    Init();
    InitEx();
}

void CBoss_ElvariaFlash::Init()
{
    if (!m_pSceneNode)
        m_pSceneNode = LoadActorScene("Actors/elvaria_effect_6.bdae");
    AddNodeToScene();
    if (m_pSceneNode)
        m_pSceneNode->setScale(vector3df(1.0f, 1.0f, 1.0f));
    EnterState(STATE_START);
    if (!m_pTrail)
        return;
    if (zoz::video::IVideoDriver* driver = CZozDevice::GetVideoDriver())
        m_pTrail->m_Material.setTexture(0, driver->getTexture("sfx/red_trace.tga"));
    // The flag keeps a repeated Init from registering the trail twice and tells the destructor
    // whether there is anything to take out.
    if (!m_bTrailRegistered)
        if (CSpecialFXManager* fx = EffectsOf(this)) {
            fx->AddTrailSfx(m_pTrail);
            m_bTrailRegistered = true;
        }
}

void CBoss_ElvariaFlash::InitForTemp(vector3df start, vector3df target, float speed)
{
    m_vStart = start;
    m_vTarget = target;
    // Only this copy loses its fraction (12.7 becomes 12); the path gets the float.
    m_nFlightSpeed = (int)speed;
    SetParam(start, target, speed);
    if (m_pSceneNode) {
        vector3df along = target - start;
        // Flattening the direction keeps the figure upright. With a target 300 lower and 400 ahead
        // in Z, it faces along (0, 0, 400), while the flight still slopes because SetParam
        // received the full points.
        along.Y = 0.0f;
        m_pSceneNode->setRotation(RotationFromTo(vector3df(0.0f, 0.0f, 1.0f), along));
    }
    m_vPosition = start;
    UpdateRotateAndPosition();
    SetVisiable(true);
    // Init has already entered this state once; entering it again makes m_nCreateTime count from
    // the launch.
    EnterState(STATE_START);
}

void CBoss_ElvariaFlash::EnterState(int state, int)
{
    m_nState = state;
    switch (state) {
    case STATE_START:
        m_nCreateTime = zoz::os::Timer::getRealTime();
        SetCurrentAnimation(0, true);
        break;
    case STATE_FLYING:
        SetCurrentAnimation(0, true);
        if (m_pTrail) {
            m_pTrail->m_bFadeOut = true;
            m_pTrail->Start(STrailStartParam::GetStrongHitTrailParam());
        }
        break;
    case STATE_GONE:
        m_nEnemyState = ENEMY_STATE_DISAPPEAR;
        if (m_pSceneNode)
            m_pSceneNode->setVisible(false);
        m_bVisible = false;
        SetActive(false);
        RemoveSceneNode();
        break;
    default: break;
    }
}

bool CBoss_ElvariaFlash::BeAttacked(ATTACK_PARAM*)
{
    // Neither switch has a case for this state, so m_vPosition stops changing while Update goes on
    // calling UpdateAttack.
    EnterState(STATE_STOPPED);
    return true;
}

aabbox3df* CBoss_ElvariaFlash::GetAttackBox()
{
    const vector3df half(150.0f, 150.0f, 150.0f);
    m_AttackBox = aabbox3df(m_vPosition - half, m_vPosition + half);
    return &m_AttackBox;
}

aabbox3df* CBoss_ElvariaFlash::GetBeAttackBox()
{
    m_BeAttackBox = aabbox3df(m_vPosition + vector3df(-200.0f, -100.0f, -200.0f),
                              m_vPosition + vector3df(200.0f, 150.0f, 200.0f));
    return &m_BeAttackBox;
}

bool CBoss_ElvariaFlash::UpdatePos()
{
    m_vParamPos += m_vParamStep;
    // The straight distance from the start is measured anew after each step. With a length of 100
    // and steps of 30 it reads 30, 60, 90, 120, so the fourth call is the first to return true,
    // and the calls after it do so too.
    m_fParamTravelled = m_vParamPos.getDistanceFrom(m_vParamStart);
    return m_fParamTravelled >= m_fParamLength;
}

void CBoss_ElvariaFlash::UpdateRotateAndPosition()
{
    if (m_pSceneNode)
        m_pSceneNode->setPosition(m_vPosition);
}

void CBoss_ElvariaFlash::UpdateState()
{
    switch (m_nState) {
    case STATE_START: EnterState(STATE_FLYING); break;
    case STATE_FLYING: {
        CPellixManager* pellix = CPellixManager::GetPellix();
        if (pellix && !pellix->IsSoundPlaying(kSpinSound))
            props::PlaySound(kSpinSound);
        const bool done = UpdatePos();
        m_vPosition = m_vParamPos;
        // The height counts only when GetHeight reports success; otherwise the 0 set here would
        // pass for ground to anything at or below Y 0.
        float ground = 0.0f;
        if (m_pBackGround
            && m_pBackGround->GetHeight(m_vPosition.X, m_vPosition.Z, kGroundTop, &ground, this, nullptr, nullptr, 0,
                                        nullptr)
            && ground >= m_vPosition.Y) {
            EnterState(STATE_GONE);
        } else if (done) {
            // Reaching the target does not end the flight by itself. From then on the distance to
            // the hero is tested on each update: at 1500 it flies on, beyond 2000 or without a
            // hero it goes.
            CActorBase* hero = HeroOf(this);
            if (!hero || m_vPosition.getDistanceFrom(hero->m_vPosition) > (float)FAR_FROM_HERO)
                EnterState(STATE_GONE);
        }
        if (m_pTrail)
            m_pTrail->AddTrackPointWithNormal(props::ChildPosition(m_pSceneNode, "Dummy01"),
                                              vector3df(1.0f, 0.0f, 0.0f));
        break;
    }
    default: break;
    }
}

void CBoss_ElvariaFlash::UpdateAttack()
{
    CActor_Hero* hero = HeroOf(this);
    if (!hero || !hero->IsAttackAble(0) || hero->groundActor == this)
        return;
    if (!props::TouchesHero(hero, *GetAttackBox()))
        return;
    props::HitHero(hero, this, 0, DAMAGE);
    // Leaving at the moment of contact limits the damage to one hit, since the boxes would
    // otherwise overlap again on the next update.
    EnterState(STATE_GONE);
}

void CBoss_ElvariaFlash::Update()
{
    CActor_Enemy::Update();
    UpdateState();
    UpdateAttack();
    UpdateRotateAndPosition();
    UpdateForCameraClip();
}
