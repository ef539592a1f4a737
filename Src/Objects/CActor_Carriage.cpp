/*
 * Springs the hero upward once and then breaks, moving between a standing, a springing and a
 * broken state. UpdateState handles a hero on top and UpdateAttack one at the side; both enter the
 * springing state and then hit the carriage itself, and BeAttacked turns a hit into the broken
 * state. The intact model is the actor's own node, while the broken model, the hint and the burst
 * effect are separate nodes under the scene root. Load can bring a broken carriage back, so the
 * nodes are kept until the destructor.
 */
#include "CActor_Carriage.h"

#include "CActor_Hero.h"
#include "ISceneNode.h"
#include "ITimelineController.h"
#include "PickUpHelpers.h"
#include "PropSupport.h"
#include "SFX_3DSprite.h"

#include <cstring>

using zoz::core::vector3df;

namespace {

const int kSpringSound = 328;

// Loops the clip of a node's first animator, when it has one.
void loopFirstTimeline(zoz::scene::ISceneNode* node)
{
    if (zoz::scene::ITimelineController* timeline = props::FirstTimeline(node))
        timeline->setLoop(true);
}

} // namespace

CActor_Carriage::CActor_Carriage() : m_pSpringEffect(new SSfx3DSprite) {}

CActor_Carriage::~CActor_Carriage()
{
    // The actor's node is the intact node, which the base releases.
    props::ReleaseNode(m_pBrokenNode);
    props::ReleaseNode(m_pHintNode);
    // The effect's timeline holds this struct as callback data, and the struct holds the only
    // pointer to the node here, so the node is released first and the struct deleted last.
    if (m_pSpringEffect) {
        zoz::scene::ISceneNode* node = m_pSpringEffect->pNode;
        props::ReleaseNode(node);
        delete m_pSpringEffect;
    }
}

void CActor_Carriage::CreateBody()
{
    // A cube that grows with the model: a scale of 1.5 gives sides of 450.
    const float side = 300.0f * m_fScale;
    props::AddBoxBody(this, m_vPosition, side, side, side, 0x43);
}

void CActor_Carriage::Initialize()
{
    CActorBase::Initialize();
    // The null checks on the nodes let Initialize run again without loading a model twice.
    if (!m_pIntactNode)
        m_pIntactNode = LoadActorScene("Actors/carriage2_anim.bdae");
    m_pSceneNode = m_pIntactNode;
    // Property 1 is a percentage, so 150 gives 1.5. It must be read before CreateBody, which sizes
    // the box from it.
    m_fScale = PROPERTY_GET(1) / 100.0f;
    const vector3df scale(m_fScale, m_fScale, m_fScale);
    // A property of 0 leaves the models at the size they were loaded with.
    if (m_fScale != 0.0f && m_pIntactNode)
        m_pIntactNode->setScale(scale);
    CreateBody();
    AddNodeToScene();

    if (!m_pBrokenNode)
        m_pBrokenNode = LoadActorScene("Actors/carriagebroken.bdae");
    if (!m_pHintNode)
        m_pHintNode = LoadActorScene("Actors/chest_hint.bdae");
    // Both extra nodes wait hidden at the carriage's place; the broken one is shown by EnterState,
    // the hint by Update.
    for (zoz::scene::ISceneNode* node : {m_pBrokenNode, m_pHintNode}) {
        if (!node)
            continue;
        node->setPosition(m_vPosition);
        node->setVisible(false);
        props::AddToSceneRoot(node);
        loopFirstTimeline(node);
    }
    if (m_fScale != 0.0f) {
        if (m_pBrokenNode)
            m_pBrokenNode->setScale(scale);
        // The hint is half as large again as the carriage: at property 1 of 200 the carriage has
        // scale 2 and the hint 3.
        if (m_pHintNode)
            m_pHintNode->setScale(scale * 1.5f);
    }
    SetCurrentAnimation(0, true);
    m_nState = STATE_STANDING;

    if (m_pSpringEffect && !m_pSpringEffect->pNode) {
        m_pSpringEffect->pNode = LoadActorScene("Actors/carriage2_effect.bdae");
        if (zoz::scene::ITimelineController* timeline = props::FirstTimeline(m_pSpringEffect->pNode)) {
            m_pSpringEffect->pTimeline = timeline;
            timeline->EndCallback = &SSfx3DSprite::AnimFinished;
            timeline->EndCallbackUserData = m_pSpringEffect;
            timeline->jumpTo(0);
            timeline->setLoop(false);
        }
        // It plays its clip once and hides itself at the end.
        if (m_pSpringEffect->pNode) {
            props::AddToSceneRoot(m_pSpringEffect->pNode);
            m_pSpringEffect->pNode->setVisible(true);
        }
    }
    UpdateRotateAndPosition();
}

zoz::core::aabbox3df* CActor_Carriage::GetAttackBox()
{
    if (!m_pPhysicsGeom)
        return nullptr;
    // The margin reaches past the body, so a hero beside the carriage counts as touching without
    // overlapping the body itself.
    m_AttackBox = props::BodyBox(m_pPhysicsGeom, 200.0f);
    return &m_AttackBox;
}

bool CActor_Carriage::BeAttacked(ATTACK_PARAM*)
{
    // Neither the attack's data nor any hit points matter: one hit is enough.
    EnterState(STATE_BROKEN);
    props::PlaySound(kSpringSound);
    return false;
}

void CActor_Carriage::EnterState(int state)
{
    m_nState = state;
    switch (state) {
    case STATE_STANDING: SetCurrentAnimation(0, true); break;
    case STATE_SPRINGING: {
        CActor_Hero* hero = HeroOf(this);
        // A dying hero is not thrown and clip 1 is not started, but the burst effect below still
        // plays.
        if (hero && hero->m_nState != HERO_STATE_DIE) {
            hero->SetState(HERO_STATE_JUMP, 1, 0);
            // Written after SetState, so this speed is the one the jump keeps. With a frame
            // constant of 10 it is 22 in frame mode 1 and 18 otherwise.
            if (m_nType == 85)
                hero->verticalSpeed = hero->frameConstants[8] * (props::FrameMode(this) == 1 ? 2.2f : 1.8f);
            SetCurrentAnimation(1, false);
        }
        if (m_pSpringEffect && m_pSpringEffect->pNode) {
            m_pSpringEffect->pNode->setVisible(true);
            // The burst is replayed 700 above the carriage, with an end callback that replaces the
            // one set by Initialize.
            m_pSpringEffect->pNode->setPosition(m_vPosition + vector3df(0.0f, 700.0f, 0.0f));
            if (zoz::scene::ITimelineController* timeline = m_pSpringEffect->pTimeline) {
                timeline->setClip(0);
                timeline->setLoop(false);
                timeline->EndCallback = &SSfx3DSprite::AnimFinishedNew;
                timeline->EndCallbackUserData = m_pSpringEffect;
                m_pSpringEffect->bFree = false;
            }
        }
        break;
    }
    case STATE_BROKEN:
        // Without a body GetAttackBox returns null, and that stops UpdateAttack from springing the
        // hero again.
        RemoveBody(this);
        if (m_pBrokenNode) {
            m_pBrokenNode->setVisible(true);
            if (zoz::scene::ITimelineController* timeline = props::FirstTimeline(m_pBrokenNode)) {
                timeline->setClip(0);
                timeline->setLoop(false);
            }
        }
        SetVisiable(false);
        // Still active, because UpdateState has yet to see the clip end and take the nodes out of
        // the scene.
        SetActive(true);
        break;
    default: break;
    }
}

void CActor_Carriage::UpdateState()
{
    switch (m_nState) {
    // Springing lasts no longer than to the next update, unless a hit has already turned it into
    // broken.
    case STATE_SPRINGING: EnterState(STATE_STANDING); break;
    case STATE_BROKEN:
        if (IsAnimationEnd()) {
            SetVisiable(false);
            SetActive(false);
            RemoveSceneNode();
            // The hint leaves the scene but is not released, as Load adds the same node again.
            if (m_pHintNode) {
                m_pHintNode->setVisible(false);
                m_pHintNode->remove();
            }
        }
        break;
    case STATE_STANDING: {
        CActor_Hero* hero = HeroOf(this);
        if (!hero || hero->groundActor != this)
            break;
        const int h = hero->m_nState;
        // A hero on top springs the carriage in any state but two. A jump counts only in sub-state
        // 2 with a variant other than 1, so one in sub-state 1 is left alone, and a hip attack
        // does not count.
        const bool lands = h == HERO_STATE_JUMP && hero->subState == 2 && hero->m_nVariant != 1;
        if ((h != HERO_STATE_JUMP && h != HERO_STATE_HIPATTACK) || lands) {
            EnterState(STATE_SPRINGING);
            props::HitSelf(this, 9, 100);
        }
        break;
    }
    default: break;
    }
}

void CActor_Carriage::UpdateAttack()
{
    CActor_Hero* hero = HeroOf(this);
    zoz::core::aabbox3df* box = GetAttackBox();
    // A hero standing on the carriage is left to UpdateState, so the two paths do not both spring
    // him.
    if (!hero || !box || hero->groundActor == this || !props::TouchesHero(hero, *box))
        return;
    // Raised before the state change, so the jump starts from the higher position.
    hero->m_vPosition.Y += 800.0f;
    EnterState(STATE_SPRINGING);
    props::HitSelf(this, 9, 100);
}

void CActor_Carriage::Update()
{
    // Runs before UpdateAttack: if the hero on top has just broken the carriage, its body is gone
    // and the side test ends at the null box.
    UpdateState();
    UpdateAttack();
    UpdateRotateAndPosition();
    UpdateForCameraClip();
    // The carriage stays active and shown whatever the camera sees.
    SetActive(true);
    SetVisiable(true);
    if (m_pHintNode)
        m_pHintNode->setVisible(IsVisiable());
}

void CActor_Carriage::Save(void* buffer, int* size)
{
    *size = SAVE_SIZE;
    if (!buffer)
        return;
    const int record[2] = {IsActivate() ? 1 : 0, m_nState};
    std::memcpy(buffer, record, SAVE_SIZE);
}

void CActor_Carriage::Load(void* buffer, int* size)
{
    if (!TakeStatusRecord(buffer, size, SAVE_SIZE))
        return;
    int record[2];
    std::memcpy(record, buffer, SAVE_SIZE);
    // The one case with work to do is a carriage broken now and not broken in the record; a saved
    // break is not applied to a standing one.
    if (record[1] == STATE_BROKEN || m_nState != STATE_BROKEN)
        return;
    // The record again, its properties kept.
    pickup::ReinitializeFromRecord(this);
    // AddNodeToScene works on the actor's node, so that has to be the intact model again first.
    m_pSceneNode = m_pIntactNode;
    AddNodeToScene();
    CreateBody();
    props::AddToSceneRoot(m_pHintNode);
    if (m_pBrokenNode)
        m_pBrokenNode->setVisible(false);
    SetActive(true);
    SetVisiable(false);
    UpdateRotateAndPosition();
    m_nState = STATE_STANDING;
}
