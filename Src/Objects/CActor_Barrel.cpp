/*
 * Moves barrels and crates through idle, bounced and balloon-flying states and hands out awards as
 * they are hit. Update finds the hit, through the hero's groundActor or, for the balloon crate,
 * through UpdateBalloonCrate, and both ways end in OnBeAttack. That method throws the awards,
 * counts them in m_nThrown and breaks the barrel once the count is reached. When the destroyed
 * state is set, SetDestoryState sends a balloon crate into its flying state, which lasts until the
 * timeline's callback sets m_bBalloonEnded. Initialize has to choose the kind first, because the
 * model, balloon and shadow depend on it.
 */
#include "CActor_Barrel.h"

#include "CActor_Bonus.h"
#include "PickUpHelpers.h"
#include "CActor_Hero.h"
#include "CBackGround.h"
#include "CGameCamera.h"
#include "CRandom.h"
#include "CTavrixPhysicsGeom.h"
#include "ISceneNode.h"
#include "ITimelineController.h"
#include "PropSupport.h"
#include "SaturatingMath.h"

#include <climits>

using zoz::core::vector3df;

namespace {

// Indexed by m_nBarrelKind, so the order must match BARREL_KIND.
const char* const kModels[4] = {"Actors/barrel.bdae", "Actors/barrel_arrow.bdae", "Actors/crate.bdae",
                                "Actors/crate.bdae"};

// Moves a clip to a random time from 0 to its end, both included.
void randomTime(zoz::scene::ITimelineController* timeline)
{
    if (timeline)
        timeline->jumpTo(CRandom::Random(timeline->getCurrentClipEnd()));
}

} // namespace

CActor_Barrel::~CActor_Barrel()
{
    props::ReleaseNode(m_pBalloonNode);
    props::ReleaseNode(m_pShadowNode);
}

void CActor_Barrel::BalloonFinished(zoz::scene::ITimelineController*, void* barrel)
{
    // Only a flag is set here, inside the timeline's callback; Update acts on it at its next pass.
    if (barrel)
        static_cast<CActor_Barrel*>(barrel)->m_bBalloonEnded = 1;
}

void CActor_Barrel::ResetPhysics()
{
    // A barrel put back by the status save may still hold its old body.
    RemoveBody(this);
    // The height goes by type, not by kind: type 28 is an ordinary barrel by kind but shares the
    // tall box of type 43.
    const bool tall = m_nType == 28 || m_nType == 43;
    props::AddBoxBody(this, m_vPosition, 200.0f, tall ? 300.0f : 180.0f, 200.0f, BODY_FLAGS_SOLID);
}

void CActor_Barrel::Initialize()
{
    CActorBase::Initialize();
    switch (m_nType) {
    case 43: m_nBarrelKind = KIND_ARROW; break;
    case 47: m_nBarrelKind = KIND_CRATE; break;
    case 68: m_nBarrelKind = KIND_BALLOON; break;
    default: m_nBarrelKind = KIND_BARREL; break;
    }
    if (!m_pSceneNode)
        m_pSceneNode = LoadActorScene(kModels[m_nBarrelKind]);
    ResetPhysics();
    if (m_pSceneNode)
        m_pSceneNode->setVisible(false);
    m_nAllAtOnce = PROPERTY_GET(6);
    if (m_nBarrelKind == KIND_BALLOON) {
        // Property 7 at 0 keeps the body after a hit; with any other value OnBeAttack removes it.
        m_bSolid = PROPERTY_GET(7) == 0 ? 1 : 0;
        if (!m_pBalloonNode) {
            m_pBalloonNode = LoadActorScene("Actors/ballon.bdae");
            if (m_pBalloonNode) {
                props::AddToSceneRoot(m_pBalloonNode);
                m_pBalloonNode->setVisible(false);
                m_pBalloonTimeline = props::FirstTimeline(m_pBalloonNode);
                if (m_pBalloonTimeline)
                    m_pBalloonTimeline->jumpTo(0);
            }
        }
        // Property 5 is a percentage: 150 scales the crate and its balloon to 1.5, and 0 leaves
        // their scale alone.
        if (PROPERTY_GET(5) != 0) {
            const float s = PROPERTY_GET(5) / 100.0f;
            for (zoz::scene::ISceneNode* node : {m_pSceneNode, m_pBalloonNode})
                if (node)
                    node->setScale(vector3df(s, s, s));
        }
        if (!m_pShadowNode) {
            m_pShadowNode = LoadActorScene("Actors/shadow.bdae");
            if (m_pShadowNode) {
                props::AddToSceneRoot(m_pShadowNode);
                m_pShadowNode->setVisible(false);
            }
        }
        UpdateShadowRotateAndPosition();
    }
    // A gift in a barrel counts in the stage's gifts.
    for (int award : {1, 3})
        if (PROPERTY_GET(award) == 2)
            pickup::AddToStageTotal(this, 3, PROPERTY_GET(award + 1));
    AddNodeToScene();
    UpdateRotateAndPosition();
    m_nThrown = 0;
    // Comes last because entering idle starts the clips, which needs the kind, the model and the
    // balloon's timeline in place.
    EnterState(STATE_IDLE);
}

void CActor_Barrel::SetUpActor()
{
    if (m_nBarrelKind == KIND_BALLOON)
        UpdateShadowRotateAndPosition();
}

void CActor_Barrel::UpdateShadowRotateAndPosition()
{
    if (!m_pShadowNode || !m_pBackGround)
        return;
    _TavrixIntersect_Info info;
    float ground = 0.0f;
    // When no ground is found, the shadow keeps its previous place and tilt.
    if (!m_pBackGround->GetInitiaHeightWithActor(m_vPosition.X, m_vPosition.Z, m_vPosition.Y - 100.0f, &ground, this, 1,
                                                 &info))
        return;
    // The shadow lies 20 above the ground found, so the two surfaces do not share one plane.
    m_pShadowNode->setPosition(vector3df(m_vPosition.X, ground + 20.0f, m_vPosition.Z));
    m_pShadowNode->setScale(vector3df(1.0f, 1.0f, 1.0f));
    // A zero normal has no direction to tilt toward, so the rotation is then left alone.
    if (info.normal.getLength() > 0.0f)
        m_pShadowNode->setRotation(RotationFromTo(vector3df(0.0f, 1.0f, 0.0f), info.normal));
}

void CActor_Barrel::EnterState(int state)
{
    // Stored before the switch because OnBeAttack below can break the barrel and lead to another
    // EnterState; storing it afterwards would overwrite that newer state.
    m_nState = state;
    switch (state) {
    case STATE_BOUNCED:
        if (CActor_Hero* hero = HeroOf(this))
            hero->SetState(HERO_STATE_JUMP, 0, 0);
        OnBeAttack();
        break;
    case STATE_BALLOON_FLYING:
        // The broken crate has to go on updating until its balloon's clip ends; Update deactivates
        // it then.
        SetActive(true);
        if (m_pBalloonTimeline) {
            m_pBalloonTimeline->setClip(0);
            m_pBalloonTimeline->setLoop(false);
            m_pBalloonTimeline->setScale(0.1f);
            m_pBalloonTimeline->EndCallback = &CActor_Barrel::BalloonFinished;
            m_pBalloonTimeline->EndCallbackUserData = this;
        }
        // Cleared so that an end reported by an earlier play does not finish this flight at once.
        m_bBalloonEnded = 0;
        if (m_pShadowNode)
            m_pShadowNode->setVisible(false);
        break;
    case STATE_IDLE:
        if (m_nBarrelKind == KIND_BALLOON) {
            // The balloon crate idles in clip 2 and the other kinds in clip 0; clip 1 is the
            // bounce for all of them.
            SetCurrentAnimation(2, true);
            if (m_pBalloonTimeline) {
                m_pBalloonTimeline->setLoop(true);
                randomTime(m_pBalloonTimeline);
            }
        } else {
            SetCurrentAnimation(0, true);
        }
        randomTime(m_pTimeline);
        break;
    default: break;
    }
}

void CActor_Barrel::ThrowAward(int kind, int count)
{
    vector3df direction;
    if (CActor_Hero* hero = HeroOf(this)) {
        direction = m_vPosition - hero->m_vPosition;
        // A hero exactly at the barrel's position gives a zero vector, which has no direction and
        // must not reach normalize.
        if (direction.getLength() != 0.0f)
            direction.normalize();
    }
    CActor_Bonus::CreateAwardBouns(GameOf(this), kind, count, m_vPosition, direction, 0, 0);
}

void CActor_Barrel::OnBeAttack()
{
    if (m_nAllAtOnce) {
        ThrowAward(PROPERTY_GET(1), PROPERTY_GET(2));
        ThrowAward(PROPERTY_GET(3), PROPERTY_GET(4));
    } else {
        if (m_nType == 68)
            props::PlaySound(377);
        else if (m_nType == 43)
            props::PlaySound(276);
        // With property 2 at 3 and property 4 at 2, hits one to three throw the first award and
        // hits four and five the second. The fifth brings m_nThrown to 5, and the test below
        // breaks the barrel.
        ThrowAward(m_nThrown < PROPERTY_GET(2) ? PROPERTY_GET(1) : PROPERTY_GET(3), 1);
        // The count stops at the largest int: a status record restores any count.
        if (m_nThrown < INT_MAX)
            ++m_nThrown;
    }
    // The saturating sum keeps two very large counts from overflowing into a negative total, which
    // would break the barrel at its first hit.
    if (m_nThrown >= SaturatingAdd(PROPERTY_GET(2), PROPERTY_GET(4)) || m_nAllAtOnce) {
        // Every award is out: the barrel breaks, with no awards of its own.
        props::HitSelf(this, 0, 100);
    } else {
        SetCurrentAnimation(1, false);
        if (m_nBarrelKind == KIND_BALLOON && m_pBalloonTimeline) {
            m_pBalloonTimeline->setClip(0);
            m_pBalloonTimeline->EndCallback = &CActor_Barrel::BalloonFinished;
            m_pBalloonTimeline->EndCallbackUserData = this;
            m_bBalloonEnded = 0;
        }
    }
    if (m_nBarrelKind == KIND_BALLOON && !m_bSolid)
        RemoveBody(this);
}

void CActor_Barrel::SetDestoryState(int state)
{
    CActor_DestoryAble::SetDestoryState(state);
    if (state != DESTROY_ACTOR_STATE_DESTROYED)
        return;
    // Follows the base call so that the SetActive(true) made on entering the flight has the last
    // word.
    if (m_nBarrelKind == KIND_BALLOON)
        EnterState(STATE_BALLOON_FLYING);
    props::PlaySoundChannel(339);
}

void CActor_Barrel::AddAttackEffect(ATTACK_PARAM*) { props::PlayHitChips(this, m_vPosition + vector3df(0, 300, 0)); }

void CActor_Barrel::AddAwardBonus()
{
    // The arrow barrel gives a single piece of its first award whatever the count. The other kinds
    // give the whole first award, or the whole second one when property 2 is below 1.
    if (m_nBarrelKind == KIND_ARROW)
        ThrowAward(PROPERTY_GET(1), 1);
    else if (PROPERTY_GET(2) < 1)
        ThrowAward(PROPERTY_GET(3), PROPERTY_GET(4));
    else
        ThrowAward(PROPERTY_GET(1), PROPERTY_GET(2));
}

void CActor_Barrel::UpdateRotateAndPosition()
{
    CActorBase::UpdateRotateAndPosition();
    // The plain crate's 90 is half the 180 height of its box.
    const float raise = m_nBarrelKind == KIND_CRATE ? 90.0f : m_nBarrelKind == KIND_BALLOON ? 180.0f : 0.0f;
    props::FollowBodyAt(this, m_vPosition + vector3df(0.0f, raise, 0.0f));
    if (m_pBalloonNode)
        m_pBalloonNode->setPosition(m_vPosition);
}

void CActor_Barrel::UpdateOwnCameraClip()
{
    CGameCamera* camera = CameraOf(this);
    // With m_bNoCameraClip set the flag is compared with itself, so nothing changes here. Without
    // a camera the barrel counts as out of view.
    const bool inView = m_bNoCameraClip ? m_bInView != 0 : camera && camera->IsActorInView(this);
    // Acting only on a change also keeps a shadow hidden by the balloon's flight from being shown
    // again at each update.
    if (inView != (m_bInView != 0)) {
        SetVisiable(inView);
        for (zoz::scene::ISceneNode* node : {m_pBalloonNode, m_pShadowNode})
            if (node)
                node->setVisible(inView);
        m_bInView = inView ? 1 : 0;
    }
    CalculateToHeroDistance();
}

// A hit from below takes two steps. The crate is armed while the hero is in jump subState 2 and
// its underside is not farBelow; an overlap in a later subState 0 or 1, or with m_nVariant 1, then
// counts as the hit. Being farBelow disarms it, so a hero whose body reaches well above the
// underside does not set it off from the side or from above.
void CActor_Barrel::UpdateBalloonCrate()
{
    CActor_Hero* hero = HeroOf(this);
    zoz::core::aabbox3df* body = hero ? hero->GetBeAttackBox() : nullptr;
    if (!hero || !body || !m_pPhysicsGeom)
        return;
    const zoz::core::aabbox3df box = props::BodyBox(m_pPhysicsGeom, 0.0f);
    // With the top of the hero's box at 300, a crate underside at 199 is farBelow and one at 200
    // is not.
    const bool farBelow = box.MinEdge.Y < body->MaxEdge.Y - 100.0f;
    if (hero->m_nState != HERO_STATE_JUMP) {
        if (farBelow)
            m_bArmed = 0;
        return;
    }
    if (hero->subState == 2) {
        m_bArmed = farBelow ? 0 : 1;
    } else if ((hero->subState == 0 || hero->subState == 1 || hero->m_nVariant == 1) && m_bArmed
               && BoxesOverlap(box, *body)) {
        if (m_bSolid)
            hero->groundActor = nullptr;
        // Set directly and not through EnterState, which would also put the hero into a new jump.
        m_nState = STATE_BOUNCED;
        OnBeAttack();
    }
}

void CActor_Barrel::Update()
{
    UpdateOwnCameraClip();
    if (!IsVisiable())
        return;
    switch (m_nState) {
    case STATE_BOUNCED:
        // Idle returns only when the bounce clip has ended, so a hero who stays on the barrel
        // cannot trigger a hit at every update.
        if (IsAnimationEnd())
            EnterState(STATE_IDLE);
        break;
    case STATE_BALLOON_FLYING:
        if (m_bBalloonEnded) {
            if (m_pBalloonNode)
                m_pBalloonNode->setVisible(false);
            SetActive(false);
        }
        break;
    case STATE_IDLE: {
        CActor_Hero* hero = HeroOf(this);
        if (hero && hero->groundActor == this) {
            // A jumping hero bounces only in subState 2. In any other state, standing on the
            // barrel is enough, except during HERO_STATE_HIPATTACK.
            const bool bounce = hero->m_nState == HERO_STATE_JUMP ? hero->subState == 2
                                                                  : hero->m_nState != HERO_STATE_HIPATTACK;
            if (bounce) {
                EnterState(STATE_BOUNCED);
                break;
            }
        }
        if (m_nBarrelKind == KIND_BALLOON)
            UpdateBalloonCrate();
        break;
    }
    default: break;
    }
    CActor_DestoryAble::Update();
    if (m_nBarrelKind == KIND_CRATE && IsVisiable())
        UpdateRotateAndPosition();
}

void CActor_Barrel::Save(void* buffer, int* size)
{
    *size = SAVE_SIZE;
    // A null buffer asks for the size alone.
    if (!buffer)
        return;
    SetStatusRecordInt(buffer, 0, m_nDestoryState != DESTROY_ACTOR_STATE_DESTROYED ? 1 : 0);
    SetStatusRecordInt(buffer, 1, m_nThrown);
}

void CActor_Barrel::ResetBalloon()
{
    m_bBalloonEnded = 0;
    if (m_pBalloonTimeline)
        m_pBalloonTimeline->jumpTo(0);
    if (m_pBalloonNode) {
        m_pBalloonNode->setVisible(false);
        m_pBalloonNode->setPosition(m_vPosition);
    }
}

void CActor_Barrel::Load(void* buffer, int* size)
{
    if (!TakeStatusRecord(buffer, size, SAVE_SIZE))
        return;
    const bool savedIntact = StatusRecordInt(buffer, 0) != 0;
    const bool destroyed = m_nDestoryState == DESTROY_ACTOR_STATE_DESTROYED;
    // Only a difference between the record and the barrel is acted on: an intact barrel recorded
    // as broken is put away, and a broken one recorded as intact is built up again.
    if (!savedIntact && !destroyed) {
        m_bInView = 0;
        SetActive(false);
        SetVisiable(false);
        ResetBalloon();
    } else if (savedIntact && destroyed) {
        CActor_DestoryAble::SetDestoryState(DESTROY_ACTOR_STATE_NORMAL);
        EnterState(STATE_IDLE);
        m_nThrown = StatusRecordInt(buffer, 1);
        // With the flag at 0 and the model hidden, the next camera clip sees a change if the
        // barrel is in view and shows it together with its extra nodes.
        m_bInView = 0;
        SetActive(true);
        SetVisiable(false);
        AddNodeToScene();
        ResetBalloon();
        UpdateRotateAndPosition();
        ResetPhysics();
    }
}
