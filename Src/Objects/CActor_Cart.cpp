/*
 * Implements breakable props: carts, a wood pile, a statue with vases built on it, and a stone
 * slab. Each starts with a hidden model and a box body, tests the camera on every update and runs
 * the shared destroyable update only while visible. SetDestoryState is where a blow starts the
 * shaking and where destruction changes the body and the clip. A Load that revives a prop
 * therefore has to restore its body, state and visibility, and the position must be read before
 * the body is placed.
 */
#include "CActor_Cart.h"

#include "PickUpHelpers.h"
#include "CGameObjects.h"
#include "CSpecialFXManager.h"
#include "CTavrixPhysicsGeom.h"
#include "ISceneNode.h"
#include "PropSupport.h"

using zoz::core::vector3df;

namespace {

const int kBreakSound = 339;

// Hit points of at least 1, so that a prop placed with none still takes a blow.
void atLeastOneHitPoint(CActorBase* actor)
{
    // Property 0 holds the hit points: 0 or -5 becomes 1, while 3 stays 3.
    if (actor->PROPERTY_GET(0) < 1)
        actor->PROPERTY_SET(0, 1);
}

// The common start of every member: its model, hidden, in the scene.
void loadModel(CActorBase* actor, const char* model)
{
    // A model already loaded is kept, but it is hidden again.
    if (!actor->m_pSceneNode)
        actor->m_pSceneNode = LoadActorScene(model);
    if (actor->m_pSceneNode)
        actor->m_pSceneNode->setVisible(false);
}

// 20-byte record {hit points, second word, x, y, z}.
void saveLife(CActorBase* actor, void* buffer, int second)
{
    // What the second word means is up to the caller: the wood pile stores its destroy state
    // there, the statue 0.
    SetStatusRecordInt(buffer, 0, actor->PROPERTY_GET(0));
    SetStatusRecordInt(buffer, 1, second);
    SetStatusRecordFloat(buffer, 2, actor->m_vPosition.X);
    SetStatusRecordFloat(buffer, 3, actor->m_vPosition.Y);
    SetStatusRecordFloat(buffer, 4, actor->m_vPosition.Z);
}

void loadLife(CActorBase* actor, const void* buffer)
{
    // Restores only the numbers and skips the second word. The caller must still call
    // UpdateRotateAndPosition to bring the node and the body to the loaded position.
    actor->PROPERTY_SET(0, StatusRecordInt(buffer, 0));
    actor->m_vPosition.set(StatusRecordFloat(buffer, 2), StatusRecordFloat(buffer, 3), StatusRecordFloat(buffer, 4));
}

} // namespace

// ---------------------------------------------------------------------------
// Carts

void CActor_Cart::Initialize()
{
    CActorBase::Initialize();
    // Types 58 and 59 have their own village models; every other type is the forest cart.
    loadModel(this, m_nType == 58   ? "Actors/obj_village_cart1.bdae"
                    : m_nType == 59 ? "Actors/obj_village_cart2.bdae"
                                    : "Actors/obj_forest_cart.bdae");
    // The body has to exist before UpdateRotateAndPosition, which gives type 58 its offset.
    ResetPhysics();
    AddNodeToScene();
    UpdateRotateAndPosition();
    SetCurrentAnimation(0, true);
}

void CActor_Cart::ResetPhysics()
{
    // Load calls this too, so the old body goes first and the cart never keeps two.
    RemoveBody(this);
    if (m_nType == 58 || m_nType == 59)
        props::AddBoxBody(this, m_vPosition, 300.0f, 300.0f, 200.0f, BODY_FLAGS_SOLID);
    else
        props::AddBoxBody(this, m_vPosition, 250.0f, 250.0f, 250.0f, BODY_FLAGS_SOLID);
}

void CActor_Cart::UpdateRotateAndPosition()
{
    CActorBase::UpdateRotateAndPosition();
    vector3df at = m_vPosition;
    // The body of type 58 stands 100 lower on X than the model: a cart at X 500 has its body at
    // 400. The shift is along the world axis and does not turn with the cart.
    if (m_nType == 58)
        at.X -= 100.0f;
    props::FollowBodyAt(this, at);
}

void CActor_Cart::AddAttackEffect(ATTACK_PARAM*) { props::PlayHitChips(this, m_vPosition + vector3df(0, 250, 100)); }

void CActor_Cart::AddDestoryEffect()
{
    CSpecialFXManager* fx = EffectsOf(this);
    SSfx3DSprite* debris = !fx             ? nullptr
                           : m_nType == 58 ? fx->GetWatermelonDestroySprite()
                           : m_nType == 59 ? fx->GetFruitDestroySprite()
                                           : fx->GetDestroySprite();
    PlayPoolSprite(debris, CameraOf(this), m_vPosition);
    props::PlaySoundChannel(kBreakSound);
}

void CActor_Cart::Update()
{
    UpdateForCameraClip();
    if (IsVisiable())
        CActor_DestoryAble::Update();
}

void CActor_Cart::Save(void* buffer, int* size)
{
    *size = SAVE_SIZE;
    // A cart that has been hit but not destroyed is saved as 1, the same as an untouched one.
    if (buffer)
        SetStatusRecordInt(buffer, 0, m_nDestoryState != DESTROY_ACTOR_STATE_DESTROYED ? 1 : 0);
}

void CActor_Cart::Load(void* buffer, int* size)
{
    if (!TakeStatusRecord(buffer, size, SAVE_SIZE))
        return;
    const bool savedIntact = StatusRecordInt(buffer, 0) != 0;
    const bool destroyed = m_nDestoryState == DESTROY_ACTOR_STATE_DESTROYED;
    // Only a difference between the record and the cart needs work; when both are intact or both
    // destroyed, nothing is touched.
    if (!savedIntact && !destroyed) {
        m_bInView = 0;
        SetActive(false);
        SetVisiable(false);
        // Taken out of the scene directly, without the debris and sound of a real break.
        RemoveSceneNode();
    } else if (savedIntact && destroyed) {
        // Undoes a destruction that came after the save: the state first, then the clip, the node
        // and the body.
        SetDestoryState(DESTROY_ACTOR_STATE_NORMAL);
        SetCurrentAnimation(0, true);
        SetActive(true);
        SetVisiable(false);
        AddNodeToScene();
        UpdateRotateAndPosition();
        ResetPhysics();
    }
}

// ---------------------------------------------------------------------------
// Wood pile

void CActor_Wood::Initialize()
{
    CActorBase::Initialize();
    atLeastOneHitPoint(this);
    loadModel(this, "Actors/obj_forest_wood.bdae");
    ResetPhysics();
    AddNodeToScene();
    UpdateRotateAndPosition();
}

void CActor_Wood::ResetPhysics()
{
    RemoveBody(this);
    props::AddBoxBody(this, m_vPosition, 200.0f, 400.0f, 550.0f, BODY_FLAGS_SOLID);
}

void CActor_Wood::UpdateRotateAndPosition()
{
    CActorBase::UpdateRotateAndPosition();
    if (!m_pPhysicsGeom)
        return;
    // Position and angle are written straight into the body, so its bounding box must be refreshed
    // last.
    m_pPhysicsGeom->m_vPosition = m_vPosition;
    // A full turn is 65536 units, and 32767 adds almost half of one: a rotation of 0 gives the
    // body about 180 degrees, 16384 about 270.
    m_pPhysicsGeom->SetRotationY((m_nRotY + 32767) * 360.0f / 65536.0f);
    m_pPhysicsGeom->UpdateAABB();
}

void CActor_Wood::SetDestoryState(int state) { enterDestoryState(state, false); }

void CActor_Wood::Update()
{
    UpdateForCameraClip();
    if (IsVisiable())
        CActor_DestoryAble::Update();
}

void CActor_Wood::Save(void* buffer, int* size)
{
    *size = SAVE_SIZE;
    if (buffer)
        saveLife(this, buffer, m_nDestoryState);
}

void CActor_Wood::Load(void* buffer, int* size)
{
    if (!TakeStatusRecord(buffer, size, SAVE_SIZE))
        return;
    // Either sign is enough: no hit points left, or a saved state of destroyed. The hit points are
    // then set to 0 whatever the record held.
    if (StatusRecordInt(buffer, 0) < 1 || StatusRecordInt(buffer, 1) == DESTROY_ACTOR_STATE_DESTROYED) {
        PROPERTY_SET(0, 0);
        SetVisiable(false);
        SetActive(false);
        return;
    }
    loadLife(this, buffer);
    // A pile that still has its body keeps it; the last call below moves it to the loaded
    // position.
    if (!m_pPhysicsGeom)
        ResetPhysics();
    m_bInView = 0;
    SetVisiable(false);
    SetActive(true);
    SetDestoryState(DESTROY_ACTOR_STATE_NORMAL);
    UpdateRotateAndPosition();
}

// ---------------------------------------------------------------------------
// Statue and vases

void CActor_Staute::Initialize()
{
    CActorBase::Initialize();
    atLeastOneHitPoint(this);
    // m_pModel must be set by now; CActor_Vase picks its own before calling this method.
    loadModel(this, m_pModel);
    ResetPhysics();
    AddNodeToScene();
    UpdateRotateAndPosition();
    SetCurrentAnimation(0, true);
}

void CActor_Staute::IntactBody() { props::AddBoxBody(this, m_vPosition, 250.0f, 900.0f, 250.0f, BODY_FLAGS_SOLID); }

void CActor_Staute::ResetPhysics()
{
    RemoveBody(this);
    IntactBody();
}

void CActor_Staute::UpdateRotateAndPosition()
{
    CActorBase::UpdateRotateAndPosition();
    FollowBody(this);
}

void CActor_Staute::AddDestoryEffect() { props::PlaySound(410); }

void CActor_Staute::SetDestoryState(int state)
{
    m_nDestoryState = state;
    if (state == DESTROY_ACTOR_STATE_HIT) {
        // A blow that does not destroy only restarts the shake counter; body and clip stay as they
        // are.
        m_nShakeCount = SHAKE;
    } else if (state == DESTROY_ACTOR_STATE_DESTROYED) {
        // The rubble stays and still blocks the way.
        RemoveBody(this);
        // A cube of 250 replaces the 250 x 900 x 250 box, so the rubble is a much lower obstacle
        // than the statue.
        props::AddBoxBody(this, m_vPosition, 250.0f, 250.0f, 250.0f, BODY_FLAGS_SOLID);
        SetCurrentAnimation(2, false);
    }
}

void CActor_Staute::Update()
{
    UpdateForCameraClip();
    if (IsVisiable())
        CActor_DestoryAble::Update();
}

void CActor_Staute::Save(void* buffer, int* size)
{
    *size = SAVE_SIZE;
    // The second word is 0 here, so on loading the hit points alone tell whether the statue still
    // stood.
    if (buffer)
        saveLife(this, buffer, 0);
}

void CActor_Staute::Load(void* buffer, int* size)
{
    if (!TakeStatusRecord(buffer, size, SAVE_SIZE))
        return;
    if (StatusRecordInt(buffer, 0) < 1) {
        PROPERTY_SET(0, 0);
        SetVisiable(false);
        return;
    }
    loadLife(this, buffer);
    // Swaps the low rubble box, if the statue was destroyed after the save, for the full one
    // again.
    ResetPhysics();
    m_bInView = 0;
    SetVisiable(true);
    m_nDestoryState = DESTROY_ACTOR_STATE_NORMAL;
    SetCurrentAnimation(0, true);
    UpdateRotateAndPosition();
}

// Properties 1 and 3 each give an award's kind and the property after it the amount: with property
// 1 at 2 and property 2 at 5, 5 is added to the stage total.
void CActor_Vase::Initialize()
{
    // Chosen before the base Initialize, which loads m_pModel. Type 129 in either the actor or its
    // record selects the second model.
    m_pModel = m_nType == 129 || (m_pRecord && m_pRecord->m_nTypeID == 129) ? "Actors/obj_vase_02.bdae"
                                                                             : "Actors/obj_vase_01.bdae";
    CActor_Staute::Initialize();
    // A gift in a vase counts in the stage's gifts.
    for (int award : {1, 3})
        if (PROPERTY_GET(award) == 2)
            pickup::AddToStageTotal(this, 3, PROPERTY_GET(award + 1));
}

void CActor_Vase::IntactBody() { props::AddBoxBody(this, m_vPosition, 100.0f, 5500.0f, 100.0f, BODY_FLAGS_SOLID); }

void CActor_Vase::AddDestoryEffect() { props::PlaySound(411); }

void CActor_Vase::SetDestoryState(int state)
{
    m_nDestoryState = state;
    if (state == DESTROY_ACTOR_STATE_HIT) {
        m_nShakeCount = SHAKE;
    } else if (state == DESTROY_ACTOR_STATE_DESTROYED) {
        // Unlike the statue, a broken vase gets no new body, so the way is free as soon as clip 2
        // starts.
        RemoveBody(this);
        SetCurrentAnimation(2, false);
    }
}

void CActor_Vase::Update()
{
    CActor_Staute::Update();
    // The vase stays active until its breaking clip has ended, or the pieces would vanish at once.
    if (m_nDestoryState == DESTROY_ACTOR_STATE_DESTROYED && IsAnimationEnd()) {
        SetActive(false);
        SetVisiable(false);
    }
}

void CActor_Vase::Load(void* buffer, int* size)
{
    if (!TakeStatusRecord(buffer, size, SAVE_SIZE))
        return;
    if (StatusRecordInt(buffer, 0) < 1) {
        PROPERTY_SET(0, 0);
        SetVisiable(false);
        SetActive(false);
        return;
    }
    loadLife(this, buffer);
    // A destroyed vase has lost its body, so one is built again before the position is applied.
    ResetPhysics();
    m_bInView = 0;
    // Left hidden; Update tests the camera even for a hidden vase.
    SetVisiable(false);
    SetActive(true);
    m_nDestoryState = DESTROY_ACTOR_STATE_NORMAL;
    SetCurrentAnimation(0, true);
    UpdateRotateAndPosition();
}

// ---------------------------------------------------------------------------
// Stone slab

void CActor_DestroyAbleSlate::Initialize()
{
    CActorBase::Initialize();
    loadModel(this, "Actors/palace_stone_4_anim.bdae");
    props::AddBoxBody(this, m_vPosition, 800.0f, 1200.0f, 200.0f, BODY_FLAGS_SOLID);
    AddNodeToScene();
    UpdateRotateAndPosition();
    // The clips are the other way round from the statue's: the slab stands in clip 2 and breaks
    // with clip 0.
    SetCurrentAnimation(2, false);
    // Read at the start, before any blow can lower property 0.
    m_nInitialHP = PROPERTY_GET(0);
}

void CActor_DestroyAbleSlate::UpdateRotateAndPosition()
{
    CActorBase::UpdateRotateAndPosition();
    FollowBody(this);
}

void CActor_DestroyAbleSlate::AddAttackEffect(ATTACK_PARAM*)
{
    props::PlayHitChips(this, m_vPosition + vector3df(0, 250, 100));
}

void CActor_DestroyAbleSlate::SetDestoryState(int state)
{
    m_nDestoryState = state;
    if (state == DESTROY_ACTOR_STATE_HIT) {
        m_nShakeCount = SHAKE_FRAMES;
    } else if (state == DESTROY_ACTOR_STATE_DESTROYED) {
        SetCurrentAnimation(0, false);
        // The body goes when the breaking clip starts, not when it ends, so the slab stops
        // blocking at once.
        RemoveBody(this);
    }
}

void CActor_DestroyAbleSlate::Update()
{
    UpdateForCameraClip();
    if (IsVisiable())
        CActor_DestoryAble::Update();
}
