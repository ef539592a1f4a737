/*
 * Drops a cage when activated, breaks it on the ground and releases the ogre inside.
 * METHOD_ACTIVATE starts the fall, m_pFallAI supplies the position until the background's height
 * is passed, and the end of the landing clip opens the cage. The ogre's node hangs under the cage
 * while waiting; on opening it either moves to the scene root or is taken away with a level event,
 * depending on m_nMode. UpdateState drives these steps and EnterState carries out what happens at
 * each change.
 */
#include "CActor_OgreCage.h"

#include "ActorPatterns.h"
#include "CActor_AIMoves.h"
#include "CActor_Bonus.h"
#include "CActor_Hero.h"
#include "CBackGround.h"
#include "CPellixManager.h"
#include "CSpecialFXManager.h"
#include "CTavrixPhysicsGeom.h"
#include "DoorSupport.h"
#include "ISceneNode.h"
#include "ITimelineController.h"
#include "Memory.h"
#include "PropSupport.h"
#include "SFX_3DSprite.h"
#include "SFX_PooledParticles.h"

#include <cstring>

using zoz::core::vector3df;

namespace {

const float kFallGravity = 0.0032666667f;
const float kBodyRaise = 100.0f;
const float kSoundWithin = 3000.0f;
const int kHurtDamage = 10;

} // namespace

CActor_OgreCage::CActor_OgreCage()
{
    float gravity = kFallGravity;
    m_pFallAI = IActor_AI::CreateActorAI(EAAI_PARABOLA_MOVE, &gravity);
    m_pInnerOgre = GAME_NEW SSfx3DSprite;
}

CActor_OgreCage::~CActor_OgreCage()
{
    delete m_pFallAI;
    if (m_pInnerOgre) {
        // The node is released first, while the sprite that holds its pointer still exists.
        props::ReleaseNode(m_pInnerOgre->pNode);
        delete m_pInnerOgre;
    }
    RemoveBody(this);
}

void CActor_OgreCage::Initialize()
{
    CActorBase::Initialize();
    if (!m_pSceneNode)
        m_pSceneNode = LoadActorScene("Actors/cage.bdae");
    AddNodeToScene();
    props::AddBoxBody(this, m_vPosition + vector3df(0.0f, kBodyRaise, 0.0f), 120.0f, 200.0f, 120.0f,
                      BODY_FLAGS_LIGHT);
    m_pDummyNode = m_pSceneNode ? m_pSceneNode->getSceneNodeFromName("Dummy01") : nullptr;
    // Any property value other than MODE_HANDED_ON counts as MODE_FREED, so the mode is one of
    // these two.
    m_nMode = PROPERTY_GET(1) == MODE_HANDED_ON ? MODE_HANDED_ON : MODE_FREED;
    const float scale = m_nMode == MODE_FREED ? 6.0f : 8.0f;
    SetScale(scale, scale, scale);
    // A second Initialize keeps the ogre already loaded.
    if (m_pInnerOgre && !m_pInnerOgre->pNode) {
        m_pInnerOgre->pNode =
            LoadActorScene(m_nMode == MODE_FREED ? "Actors/ogres_anim.bdae" : "Actors/ogres01_anim.bdae");
        if (zoz::scene::ITimelineController* timeline = props::FirstTimeline(m_pInnerOgre->pNode)) {
            m_pInnerOgre->pTimeline = timeline;
            timeline->jumpTo(0);
            timeline->setLoop(false);
        }
    }
    // The fall takes its positions from m_pFallAI, so it must know the starting point before
    // STATE_FALLING begins.
    props::StartDrop(m_pFallAI, m_vPosition);
    UpdateRotateAndPosition();
    EnterState(STATE_WAITING);
}

void CActor_OgreCage::UpdateRotateAndPosition()
{
    CActorBase::UpdateRotateAndPosition();
    if (!m_pPhysicsGeom)
        return;
    // Placed from the dummy node where the model has one, with the same raise as when the body was
    // created.
    m_pPhysicsGeom->m_vPosition = doors::NodePosition(this, m_pDummyNode) + vector3df(0.0f, kBodyRaise, 0.0f);
    m_pPhysicsGeom->UpdateAABB();
}

zoz::core::aabbox3df* CActor_OgreCage::GetAttackBox()
{
    // Worked out afresh on each call into one member, so an earlier pointer shows the new box.
    doors::BodyBounds(m_pPhysicsGeom, m_AttackBox);
    return &m_AttackBox;
}

void CActor_OgreCage::METHOD_ACTIVATE(int on)
{
    if (on == 1)
        EnterState(STATE_FALLING);
}

void CActor_OgreCage::PlayInnerClip(int clip, bool loop)
{
    zoz::scene::ITimelineController* timeline = m_pInnerOgre ? m_pInnerOgre->pTimeline : nullptr;
    if (!timeline)
        return;
    timeline->setClip(clip);
    timeline->setLoop(loop);
    timeline->EndCallback = &SSfx3DSprite::AnimFinishedNew;
    timeline->EndCallbackUserData = m_pInnerOgre;
    // Cleared for the new clip; STATE_OPEN waits for it to become true before it plays the next
    // one.
    m_pInnerOgre->bFree = false;
}

void CActor_OgreCage::EnterState(int state)
{
    m_nState = state;
    zoz::scene::ISceneNode* ogre = m_pInnerOgre ? m_pInnerOgre->pNode : nullptr;
    switch (state) {
    case STATE_WAITING:
        SetCurrentAnimation(0, true);
        if (!ogre)
            break;
        // Freed before: it stands in the scene, and goes back in the cage.
        if (ogre->getParent() && ogre->getParent() != m_pDummyNode)
            ogre->remove();
        // Clears the place and size left from standing in the scene, so it has to come before the
        // scale is set.
        ogre->setRelativeTransformation(zoz::core::matrix4());
        if (m_nMode == MODE_FREED) {
            // As a child of the cage the ogre takes on its scale too: 0.1 under 6 comes to about
            // 0.6, near the 0.7 it has once it stands in the scene.
            ogre->setScale(vector3df(0.1f, 0.1f, 0.1f));
            PlayInnerClip(2, true);
        } else {
            ogre->setScale(vector3df(0.13f, 0.13f, 0.13f));
            PlayInnerClip(0, true);
            ogre->setVisible(true);
        }
        if (zoz::scene::ISceneNode* hanger = m_pDummyNode ? m_pDummyNode : m_pSceneNode)
            hanger->addChild(ogre);
        break;
    case STATE_FALLING: props::PlaySound(432); break;
    case STATE_LANDED: {
        SetCurrentAnimation(1, false);
        CSpecialFXManager* fx = EffectsOf(this);
        // Kept so that STATE_OPEN can stop the smoke. It comes from the effects manager, so it is
        // stopped and let go, not deleted.
        m_pSmoke = fx ? fx->GetJumpSmokeParticle() : nullptr;
        if (m_pSmoke) {
            m_pSmoke->SetType(2);
            m_pSmoke->Play(m_vPosition + vector3df(0.0f, 150.0f, -10.0f), vector3df(0.0f, 0.0f, 0.0f), true);
        }
        CActor_Hero* hero = HeroOf(this);
        // Points from the hero to the cage. It stays zero without a hero or when both are at the
        // same spot, where there is no direction to normalize.
        vector3df away = hero ? m_vPosition - hero->m_vPosition : vector3df(0.0f, 0.0f, 0.0f);
        if (away.getLength() != 0.0f)
            away.normalize();
        CActor_Bonus::CreateAwardBouns(GameOf(this), 0, 3, m_vPosition, away, hero ? (int)hero->speed : 0, 0);
        props::PlaySound(407);
        break;
    }
    case STATE_OPEN:
        if (m_nMode == MODE_HANDED_ON) {
            EVENT_ONDESTROYED();
            if (ogre) {
                ogre->setVisible(false);
                ogre->remove();
            }
        } else if (ogre) {
            // Moved to the scene root before its position is set, because m_vPosition is a world
            // position and would be taken relative to the cage otherwise.
            props::AddToSceneRoot(ogre);
            ogre->setVisible(true);
            ogre->setPosition(m_vPosition);
            ogre->setScale(vector3df(0.7f, 0.7f, 0.7f));
            PlayInnerClip(4, false);
        }
        if (m_pSceneNode)
            m_pSceneNode->setVisible(false);
        if (m_pSmoke) {
            m_pSmoke->Stop();
            m_pSmoke = nullptr;
        }
        break;
    default: break;
    }
}

bool CActor_OgreCage::UpdateAttackActor()
{
    zoz::core::aabbox3df* box = GetAttackBox();
    return box && HitHeroIfTouching(HeroOf(this), *box, this, 1, 7, kHurtDamage) != HERO_CONTACT_NONE;
}

void CActor_OgreCage::UpdateState()
{
    switch (m_nState) {
    case STATE_FALLING: {
        float ground = 0.0f;
        // Tested before the next step, so the cage may sink below the ground for one frame: at -5
        // over ground 0 it is lifted to 0 here. Without a height below it the fall goes on.
        if (m_pBackGround
            && m_pBackGround->GetHeight(m_vPosition.X, m_vPosition.Z, 65535.0f, &ground, this, nullptr, nullptr, 1)
            && m_vPosition.Y < ground) {
            // Corrected before the state changes, as the smoke and the bonuses appear at
            // m_vPosition.
            m_vPosition.Y = ground;
            EnterState(STATE_LANDED);
            break;
        }
        if (m_pFallAI) {
            m_pFallAI->Update((int)m_fFrameTime);
            IAIStateData data;
            m_pFallAI->GetAIStateData(&data);
            m_vPosition = data.vec(0);
        }
        UpdateAttackActor();
        break;
    }
    case STATE_LANDED:
        if (IsAnimationEnd())
            EnterState(STATE_OPEN);
        break;
    case STATE_OPEN:
        // The ogre's clip has ended, so it is played again, with its sound if the hero is within
        // 3000.
        if (m_pInnerOgre && m_pInnerOgre->bFree) {
            PlayInnerClip(4, false);
            if (m_fDistanceToHero < kSoundWithin)
                if (CPellixManager* pellix = CPellixManager::GetPellix())
                    pellix->PlaySound(442, false, 1.0f);
        }
        break;
    default: break;
    }
}

void CActor_OgreCage::Update()
{
    UpdateForCameraClip();
    // The opened cage stays out of sight: the camera's clipping shows the
    // node whenever the cage comes back into view.
    if (m_nState == STATE_OPEN && m_pSceneNode)
        m_pSceneNode->setVisible(false);
    if (!IsVisiable())
        return;
    // The body is moved before UpdateState, so the hit test uses the place the cage had at the
    // start of the frame. Out of view neither runs, and a fall pauses until the cage is seen
    // again.
    UpdateRotateAndPosition();
    CActorBase::Update();
    UpdateState();
}

void CActor_OgreCage::Save(void* buffer, int* size)
{
    *size = SAVE_SIZE;
    if (!buffer)
        return;
    // The state and position go to slots 1 to 4 of the member record, which is then copied out
    // whole.
    SetStatusRecordInt(m_SaveRecord, 1, m_nState);
    SetStatusRecordFloat(m_SaveRecord, 2, m_vPosition.X);
    SetStatusRecordFloat(m_SaveRecord, 3, m_vPosition.Y);
    SetStatusRecordFloat(m_SaveRecord, 4, m_vPosition.Z);
    std::memcpy(buffer, m_SaveRecord, SAVE_SIZE);
}

void CActor_OgreCage::Load(void* buffer, int* size)
{
    if (!TakeStatusRecord(buffer, size, SAVE_SIZE))
        return;
    vector3df at;
    // A position that is no finite number would carry the object (and what
    // it measures from it) out of every sum: the record is refused.
    if (!StatusRecordPosition(buffer, 2, at)) {
        *size = -1;
        return;
    }
    std::memcpy(m_SaveRecord, buffer, SAVE_SIZE);
    // Only a cage saved while waiting is put back; for another state nothing but m_SaveRecord
    // changes.
    if (StatusRecordInt(m_SaveRecord, 1) != STATE_WAITING)
        return;
    m_vPosition = at;
    m_bInView = 0;
    SetVisiable(false);
    SetActive(true);
    // The next fall must start from the loaded position, not from where the last one ended.
    props::StartDrop(m_pFallAI, m_vPosition);
    EnterState(STATE_WAITING);
}
