/*
 * Strings bolt models across a polygon of way points and runs them through the strike, powered and
 * dark states. InitEle fills the diagonals and the bolts side by side, so one index names the same
 * line in both arrays, for drawing and for the hit test. StartLight and METHOD_ACTIVATE choose a
 * state from outside and UpdateState moves on by timer, but the nodes are shown and hidden in
 * EnterState. The actor's own scene node serves as the strike bolt, apart from the bolts of the
 * net.
 */
#include "CActor_EleNet.h"

#include "ActorPatterns.h"
#include "CActor_Hero.h"
#include "CActorsManager.h"
#include "ISceneNode.h"
#include "ITimelineController.h"
#include "PropSupport.h"

#include <cstdlib>

using zoz::core::vector3df;

namespace {

const zoz::video::E_MATERIAL_TYPE kAdditive = (zoz::video::E_MATERIAL_TYPE)13;
const vector3df kAxisZ(0.0f, 0.0f, 1.0f);
const char* const kBoltModel = "Actors/eff_light2.bdae";

// A zero vector comes back unchanged, which avoids a division by zero.
vector3df unitOrZero(const vector3df& v)
{
    const float length = v.getLength();
    return length == 0.0f ? v : v / length;
}

} // namespace

CActor_EleNet::~CActor_EleNet()
{
    for (SSfx3DSprite& bolt : m_Bolts)
        props::ReleaseNode(bolt.pNode);
}

void CActor_EleNet::Initialize()
{
    CActorBase::Initialize();
    if (!m_pSceneNode) {
        m_pSceneNode = LoadActorScene(kBoltModel);
        if (m_pSceneNode)
            ModifyMaterialType(m_pSceneNode, "all_add", kAdditive);
    }
    AddNodeToScene();
    SetCurrentAnimation(0, true);
    m_bNoCameraClip = true;
    SetActive(true);
    InitEle();
    EnterState(STATE_DARK);
}

void CActor_EleNet::InitEle()
{
    // The nodes of an earlier call are released first, because the loop at the end overwrites the
    // bolts' pointers.
    for (SSfx3DSprite& bolt : m_Bolts)
        props::ReleaseNode(bolt.pNode);
    // The corners follow the links until there is none, the net is full or
    // the links come back to a corner already read: a ring of way points
    // gives each corner once, and closes itself through the neighbour rule
    // below, so no bolt runs along a side.
    const SWayPointChain chain = ReadWayPointChain(WayPointOf(this, m_nWayPoint), MAX_CORNERS);
    m_nCornerCount = (int)chain.points.size();
    for (int i = 0; i < m_nCornerCount; ++i)
        m_Corners[i] = WayPointPosition(chain.points[(size_t)i]);
    // Every ordered pair of corners that are not neighbours on the ring, as
    // many as there are bolts (ten corners and more would give over 64). Two
    // way points on one spot span no bolt: it would have no direction to
    // draw or to test the hero against.
    const int n = m_nCornerCount;
    m_nDiagonalCount = 0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n && m_nDiagonalCount < MAX_DIAGONALS; ++j) {
            // With n corners on distinct spots this leaves n * (n - 3) pairs. Four corners give
            // 0-2, 1-3, 2-0 and 3-1, so each diagonal is held once in each direction; three
            // corners give none. The n - 1 case is the side that joins the last corner to the
            // first.
            const int apart = std::abs(i - j);
            if (apart == 0 || apart == 1 || apart == n - 1 || m_Corners[i] == m_Corners[j])
                continue;
            m_Diagonals[m_nDiagonalCount++] = Diagonal{m_Corners[i], m_Corners[j]};
        }
    for (int k = 0; k < m_nDiagonalCount; ++k) {
        SSfx3DSprite& bolt = m_Bolts[k];
        const Diagonal& d = m_Diagonals[k];
        bolt.bFree = true;
        bolt.pNode = LoadActorScene(kBoltModel);
        bolt.pTimeline = props::FirstTimeline(bolt.pNode);
        if (bolt.pTimeline) {
            bolt.pTimeline->jumpTo(0);
            bolt.pTimeline->setLoop(false);
        }
        if (!bolt.pNode)
            continue;
        ModifyMaterialType(bolt.pNode, "all_add", kAdditive);
        // The bolt stands at the second corner, turned towards the first and stretched along its Z
        // axis to reach it: corners 1600 apart give a Z scale of 2.
        bolt.pNode->setRotation(RotationFromTo(unitOrZero(d.first - d.second), kAxisZ));
        bolt.pNode->setPosition(d.second);
        bolt.pNode->setScale(vector3df(2.0f, 2.0f, (d.first - d.second).getLength() / 800.0f));
        bolt.pNode->setVisible(false);
        props::AddToSceneRoot(bolt.pNode);
    }
}

void CActor_EleNet::StartLight(CActorBase* striker)
{
    m_Target.Hold(ActorsManagerOf(this), striker);
    // The target point must be set before the state is entered, since entering STATE_STRIKE aims
    // the bolt at it. Without a striker the previous point stays in use.
    if (striker)
        m_vTargetPoint = striker->m_vPosition + vector3df(0.0f, 1500.0f, 0.0f);
    EnterState(STATE_STRIKE);
}

void CActor_EleNet::METHOD_ACTIVATE(int on)
{
    if (on > 0) {
        // While this flag is set, the timeout in UpdateState cannot darken the net; only a call
        // with 0 or less ends it.
        m_bScriptOn = true;
        EnterState(STATE_POWERED);
    } else {
        EnterState(STATE_DARK);
        m_bScriptOn = false;
    }
}

void CActor_EleNet::AimStrike()
{
    if (!m_pSceneNode)
        return;
    const vector3df reach = m_vTargetPoint - m_vPosition;
    m_pSceneNode->setRotation(RotationFromTo(unitOrZero(reach), kAxisZ));
    m_pSceneNode->setScale(vector3df(2.0f, 2.0f, reach.getLength() / 800.0f));
    m_pSceneNode->setPosition(m_vPosition);
}

void CActor_EleNet::EnterState(ACTOR_STATE state)
{
    m_nState = state;
    switch (state) {
    case STATE_STRIKE:
        m_nTimer = 0;
        AimStrike();
        SetVisiable(true);
        break;
    case STATE_POWERED:
        // The strike bolt gives way to the bolts of the net, which start their clips from the
        // beginning and loop.
        SetVisiable(false);
        m_nTimer = 0;
        for (int k = 0; k < m_nDiagonalCount; ++k) {
            SSfx3DSprite& bolt = m_Bolts[k];
            if (bolt.pNode)
                bolt.pNode->setVisible(true);
            if (bolt.pTimeline) {
                bolt.pTimeline->setClip(0);
                bolt.pTimeline->jumpTo(0);
                bolt.pTimeline->setLoop(true);
                bolt.pTimeline->EndCallback = &SSfx3DSprite::AnimFinishedNew;
                // The callback gets a pointer into m_Bolts, so the array has to stay in place as
                // long as the timelines may call back.
                bolt.pTimeline->EndCallbackUserData = &bolt;
            }
            bolt.bFree = false;
        }
        break;
    case STATE_DARK:
        m_Target.Reset();
        for (int k = 0; k < m_nDiagonalCount; ++k)
            if (m_Bolts[k].pNode)
                m_Bolts[k].pNode->setVisible(false);
        break;
    }
}

void CActor_EleNet::CheckDiagonals()
{
    CActor_Hero* hero = HeroOf(this);
    if (!hero)
        return;
    for (int k = 0; k < m_nDiagonalCount; ++k) {
        zoz::core::aabbox3df* box = hero->GetBeAttackBox();
        // Box and vulnerability are asked for again at each bolt, so a hit that makes the hero
        // unattackable also spares him the remaining bolts of this update.
        if (!box || !hero->IsAttackAble((ATTACKTER_TYPE)0))
            continue;
        if (box->intersectsWithLine(zoz::core::line3df(m_Diagonals[k].first, m_Diagonals[k].second)))
            props::HitHero(hero, this, 0, 10);
    }
}

void CActor_EleNet::UpdateState()
{
    switch (m_nState) {
    case STATE_STRIKE:
        m_nTimer += (int)m_fFrameTime;
        // With frames of 33 ms the net is powered on the 16th update, at 528. Until then the bolt
        // follows a moving target; if the target is gone, it keeps its last aim.
        if (m_nTimer > 500) {
            EnterState(STATE_POWERED);
        } else if (CActorBase* target = m_Target.Get()) {
            m_vTargetPoint = target->m_vPosition + vector3df(0.0f, 1500.0f, 0.0f);
            AimStrike();
        }
        break;
    case STATE_POWERED: {
        m_nTimer += (int)m_fFrameTime;
        CActor_Hero* hero = HeroOf(this);
        // Time and distance must both be met: a hero who stays 900 away keeps the net lit well
        // past 10 s, and it goes dark on the first update that finds him beyond 1000.
        if (!m_bScriptOn && m_nTimer > 10000 && hero && (m_vPosition - hero->groundPoint).getLength() > 1000.0f)
            EnterState(STATE_DARK);
        // The update that switches it off still hurts.
        CheckDiagonals();
        break;
    }
    default:
        break;
    }
}
