/*
 * Swings a weapon on a timer and turns the end of the swing into a ground impact. UpdateState
 * drives the cycle: the wait timer leads to the swing, the end of the swing clip calls Impact and
 * enters recovery, and the end of that clip returns to waiting. Impact moves the effect model to
 * the weapon's tip, and HitTest reads named nodes of both models as line segments to test against
 * the hero's box.
 */
#include "CEnemy_SoldierStatuary.h"

#include "ActorPatterns.h"
#include "CActor_Hero.h"
#include "CGame.h"
#include "CPellixManager.h"
#include "CSpecialFXManager.h"
#include "CZozDevice.h"
#include "ISceneManager.h"
#include "ISceneNode.h"
#include "ITimelineController.h"
#include "IVideoDriver.h"
#include "SFX_3DSprite.h"
#include "SFX_TrailSceneNode.h"

using zoz::core::aabbox3df;
using zoz::core::vector3df;

namespace {

const char* const kModel = "Actors/soldier_statuary_anim.bdae";
const char* const kImpactModel = "Actors/soldier_effect.bdae";
enum { CLIP_STAND = 0, CLIP_SWING = 1, CLIP_RECOVERY = 3 };
const int kAxeSound = 354;
const zoz::video::E_MATERIAL_TYPE kAdditive = (zoz::video::E_MATERIAL_TYPE)13;

vector3df absolute(zoz::scene::ISceneNode* node)
{
    if (!node)
        return vector3df();
    node->updateAbsolutePosition(true);
    return node->getAbsolutePosition();
}

/// The node's root: the scene the node was loaded with.
void refresh(zoz::scene::ISceneNode* root)
{
    if (root)
        root->updateAbsolutePosition(true);
}

} // namespace

CEnemy_SoldierStatuary::CEnemy_SoldierStatuary() : m_pImpact(new SSfx3DSprite)
{
    m_pImpact->bFree = true;
    if (zoz::scene::ISceneManager* smgr = CZozDevice::GetSceneManager()) {
        m_pTrail = new CSfxTrailSceneNode(nullptr, smgr, -1);
        if (zoz::video::IVideoDriver* driver = CZozDevice::GetVideoDriver())
            m_pTrail->m_Material.setTexture(0, driver->getTexture("sfx/red_trace.tga"));
        if (CSpecialFXManager* fx = m_pGame ? m_pGame->m_pSFXManager : nullptr)
            fx->AddTrailSfx(m_pTrail);
    }
}

CEnemy_SoldierStatuary::~CEnemy_SoldierStatuary()
{
    if (m_pTrail) {
        if (CSpecialFXManager* fx = EffectsOf(this))
            fx->RemoveTrailSfx(m_pTrail);
        m_pTrail->drop();
        m_pTrail = nullptr;
    }
    if (m_pImpact) {
        ReleaseEffectRecord(*m_pImpact);
        delete m_pImpact;
        m_pImpact = nullptr;
    }
}

void CEnemy_SoldierStatuary::Initialize()
{
    CActor_Enemy::Initialize();
    // Must be ready before Init, which turns the impact model by it. Height is left out: a
    // direction point 300 away on X and 400 on Z gives (0.6, 0, 0.8).
    m_vFacing = UnitOrZero(vector3df(m_vDirectionPoint.X - m_vPosition.X, 0.0f, m_vDirectionPoint.Z - m_vPosition.Z));
    Init();
    InitEx();
    EnterState(Wait);
}

void CEnemy_SoldierStatuary::Init()
{
    LoadModel(kModel);
    RegisterBody(200.0f, 1000.0f, 200.0f);
    if (!m_pImpact->pNode) {
        m_pImpact->pNode = LoadActorScene(kImpactModel);
        if (zoz::scene::ISceneNode* node = m_pImpact->pNode) {
            ModifyMaterialType(node, "all_add", kAdditive);
            const zoz::scene::ISceneNode::AnimatorList& animators = node->getAnimators();
            zoz::scene::ITimelineController* timeline =
                animators.empty() ? nullptr : (*animators.begin())->getTimelineCtrl();
            if (timeline && timeline->getClipCount() >= 1) {
                m_pImpact->pTimeline = timeline;
                // The callback is handed the raw record pointer, so the record must outlive the
                // hook; the destructor releases the effect before deleting it.
                timeline->EndCallback = &SSfx3DSprite::AnimFinished;
                timeline->EndCallbackUserData = m_pImpact;
                timeline->jumpTo(0);
                timeline->setLoop(false);
            }
            // Hung from the scene root and not from the statue, so Impact can place it by a scene
            // position and it does not move with the weapon.
            if (zoz::scene::ISceneManager* smgr = CZozDevice::GetSceneManager())
                if (smgr->getRootSceneNode())
                    smgr->getRootSceneNode()->addChild(node);
            node->setVisible(true);
            node->setRotation(RotationFromTo(vector3df(1.0f, 0.0f, 0.0f), m_vFacing));
        }
    }
    if (m_pSceneNode) {
        m_pWeaponStart = m_pSceneNode->getSceneNodeFromName("attack1");
        m_pWeaponEnd = m_pSceneNode->getSceneNodeFromName("attack2");
    }
    if (m_pImpact->pNode) {
        static const char* const kCracks[3] = {"Dummy01", "Dummy02", "Dummy03"};
        for (int i = 0; i < 3; ++i)
            m_pCrackNode[i] = m_pImpact->pNode->getSceneNodeFromName(kCracks[i]);
    }
}

void CEnemy_SoldierStatuary::EnterState(int state, void* arg)
{
    // UpdateState switches on m_nState, which this override does not set itself; that is left to
    // the base call.
    CComponentEnemy::EnterState(state, arg);
    switch (state) {
    case Wait:
        SetCurrentAnimation(CLIP_STAND, true);
        m_nStateTimer = 0;
        SetPlaybackScale(1.0f);
        break;
    case Swing:
        if (m_pTrail)
            m_pTrail->Start({300, 0, 4, 40.0f});
        m_nImpactTimer = 0;
        PlayClip(CLIP_SWING, false);
        // Property 2 is a percentage: 150 gives a scale of 1.5. Recovery uses the same value, so
        // it sets the pace of the whole blow.
        SetPlaybackScale((float)Property(2) / 100.0f);
        if (HeroDistance() < 4000.0f)
            if (CPellixManager* sound = CPellixManager::GetPellix())
                sound->PlaySound(kAxeSound, false, 2.0f);
        break;
    case Recover:
        if (m_pTrail) {
            m_pTrail->Reset();
            m_pTrail->m_bFadeOut = true;
        }
        SetPlaybackScale(1.0f);
        m_nImpactTimer = 0;
        PlayClip(CLIP_RECOVERY, false);
        SetPlaybackScale((float)Property(2) / 100.0f);
        break;
    default: break;
    }
}

void CEnemy_SoldierStatuary::Impact()
{
    m_bImpact = 1;
    m_nImpactTimer = 0;
    // A node's absolute position builds on its parents, so the whole model is brought up to date
    // before the weapon's tip is read.
    refresh(m_pSceneNode);
    m_vImpactPoint = absolute(m_pWeaponEnd);
    if (!m_pImpact->pNode)
        return;
    m_pImpact->pNode->setVisible(true);
    m_pImpact->pNode->setPosition(m_vImpactPoint);
    if (zoz::scene::ITimelineController* timeline = m_pImpact->pTimeline) {
        timeline->setClip(0);
        timeline->setLoop(false);
        timeline->EndCallback = &SSfx3DSprite::AnimFinishedNew;
        timeline->EndCallbackUserData = m_pImpact;
    }
    m_pImpact->bFree = false;
}

void CEnemy_SoldierStatuary::UpdateState()
{
    switch (m_nState) {
    case Wait:
        // The fraction of each frame time is dropped, so 16.7 adds 16. Property 1 sets the wait in
        // steps of 66.6667: 30 waits until the timer passes 2000, and 0 means no swing at all.
        m_nStateTimer += (int)m_fFrameTime;
        if (Property(1) != 0 && (float)m_nStateTimer >= (float)Property(1) * 66.6667f)
            EnterState(Swing);
        break;
    case Swing:
        if (!IsAnimationEnd()) {
            if (IsVisiable() && m_pTrail) {
                refresh(m_pSceneNode);
                m_pTrail->AddTrackPointWithNormal(absolute(m_pWeaponEnd), vector3df(0.0f, 1.0f, 0.0f));
            }
        } else {
            // Impact comes first because it reads the weapon's tip in the last pose of the swing,
            // before Recover starts another clip.
            Impact();
            EnterState(Recover);
        }
        break;
    case Recover:
        if (IsAnimationEnd())
            EnterState(Wait);
        break;
    default: break;
    }
}

void CEnemy_SoldierStatuary::HitTest()
{
    if (m_nState != Swing && m_nState != Recover)
        return;
    CActor_Hero* hero = Hero();
    // Nothing here remembers an earlier hit, so whether a later frame can hurt him again depends
    // on the hero's own answer.
    if (!hero || !hero->IsAttackAble(0))
        return;
    aabbox3df* body = hero->GetBeAttackBox();
    if (!body)
        return;
    refresh(m_pSceneNode);
    refresh(m_pImpact ? m_pImpact->pNode : nullptr);
    for (int i = 0; i < 3; ++i)
        m_vCrack[i] = absolute(m_pCrackNode[i]);
    struct Segment {
        zoz::scene::ISceneNode *a, *b;
        vector3df from, to;
    };
    const Segment segments[3] = {
        {m_pWeaponStart, m_pWeaponEnd, absolute(m_pWeaponStart), absolute(m_pWeaponEnd)},
        {m_pCrackNode[0], m_pCrackNode[1], m_vCrack[0], m_vCrack[1]},
        {m_pCrackNode[0], m_pCrackNode[2], m_vCrack[0], m_vCrack[2]},
    };
    for (const Segment& s : segments) {
        // A segment with a missing end node is skipped, since absolute() gives a default vector
        // for it and not a place in the scene. Both cracks start from crack node 0.
        if (!s.a || !s.b || !SegmentIntersectsBox(zoz::core::line3df(s.from, s.to), *body))
            continue;
        ATTACK_PARAM hit;
        hit.kind = 6;
        hit.damage = 10;
        hit.attacker = this;
        hero->BeAttacked(&hit);
        return;
    }
}

void CEnemy_SoldierStatuary::Update()
{
    // While the statue is hidden the wait timer stands still and a finished clip is not acted on;
    // the cycle goes on from the same state once it is shown.
    if (IsVisiable()) {
        CActorBase::Update();
        UpdateState();
        // Runs after the state step, so the frame in which the swing lands already tests the
        // cracks at their new place.
        HitTest();
        UpdateRotateAndPosition();
    }
    UpdateForCameraClip();
}
