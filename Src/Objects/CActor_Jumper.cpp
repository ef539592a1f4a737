/*
 * Launches the hero when he stands on, touches or nears the object, depending on its type. Update
 * looks for a reason to launch only while the state is STATE_RESTING, and
 * EnterState(STATE_BOUNCING) then writes the jump straight into the hero. The launch ends when
 * clip 1 does, which puts the object back to rest and makes it ready again. What differs between
 * types comes from their row in kKinds, looked up by m_nType.
 */
#include "CActor_Jumper.h"

#include "ActorPatterns.h"
#include "CActor_Hero.h"
#include "CTavrixPhysicsGeom.h"
#include "ISceneNode.h"
#include "PlatformPassenger.h"
#include "PropSupport.h"

using zoz::core::vector3df;

namespace {

/// What a type of jumper is.
struct JumperKind {
    int type;
    const char* model;
    // Applies to the model only, not to the body. Types 237 and 240 share a model at 0.2 and 1.0,
    // so their body sizes carry the factor of five themselves: 350 and 1750, 420 and 2100.
    float scale;
    float x, y, z;
    /// Multiple of the hero's take-off speed.
    float launch;
    /// The hero keeps his horizontal speed (the leaves); the others throw him straight up.
    bool keepsMove;
    /// Throws a hero whose body touches it while its property 1 is 0.
    bool touches;
    /// Throws a hero who comes within this distance (0: never).
    float reach;
};

const JumperKind kKinds[] = {
    {54, "Actors/bumper_1.bdae", 1.0f, 350, 300, 350, 1.8f, false, false, 0},
    {55, "Actors/bumper_2.bdae", 1.0f, 350, 400, 350, 1.8f, false, false, 0},
    {56, "Actors/bumper_3.bdae", 1.0f, 400, 500, 400, 1.8f, false, false, 0},
    {57, "Actors/bumper_4.bdae", 1.0f, 350, 420, 350, 1.8f, false, false, 0},
    {154, "Actors/pole.bdae", 1.0f, 80, 30, 500, 1.8f, false, false, 0},
    {142, "Actors/obj_chair_anim.bdae", 1.5f, 375, 300, 225, 2.0f, false, true, 0},
    {143, "Actors/obj_couch_anim.bdae", 1.0f, 500, 160, 250, 2.0f, false, true, 0},
    {237, "Actors/bounceleaves_anim.bdae", 0.2f, 350, 420, 350, 3.2f, true, false, 600},
    {240, "Actors/bounceleaves_anim.bdae", 1.0f, 1750, 2100, 1750, 6.0f, true, false, 3000},
};

// A type without a row gets the first one, so the reference is valid for any number.
const JumperKind& kindOf(int type)
{
    for (const JumperKind& k : kKinds)
        if (k.type == type)
            return k;
    return kKinds[0];
}

const int kBounceSound = 377;

} // namespace

void CActor_Jumper::Initialize()
{
    CActorBase::Initialize();
    const JumperKind& kind = kindOf(m_nType);
    if (!m_pSceneNode)
        m_pSceneNode = LoadActorScene(kind.model);
    if (m_pSceneNode) {
        m_pSceneNode->setScale(vector3df(kind.scale, kind.scale, kind.scale));
        m_pSceneNode->setVisible(false);
    }
    AddBody(this, CTavrixPhysicsGeom::TYPE_BOX, kind.x, kind.y, kind.z);
    AddNodeToScene();
    UpdateRotateAndPosition();
    EnterState(STATE_RESTING);
}

void CActor_Jumper::UpdateRotateAndPosition()
{
    CActorBase::UpdateRotateAndPosition();
    CTavrixPhysicsGeom* body = m_pPhysicsGeom;
    if (!body)
        return;
    // The shift is added in world axes, so it does not turn with the couch.
    body->m_vPosition = m_vPosition + (m_nType == 143 ? vector3df(-100.0f, 0.0f, -100.0f) : vector3df(0, 0, 0));
    // A full turn is 65536 units: 16384 becomes 90 degrees.
    body->SetRotationY((float)m_nRotY * 360.0f / 65536.0f);
    body->UpdateAABB();
}

void CActor_Jumper::EnterState(int state)
{
    m_nState = state;
    if (state == STATE_RESTING) {
        SetCurrentAnimation(0, true);
        return;
    }
    CActor_Hero* hero = HeroOf(this);
    if (!hero || hero->state == HERO_STATE_DIE)
        return;
    const JumperKind& kind = kindOf(m_nType);
    hero->SetState(HERO_STATE_JUMP, 0, 0);
    hero->springLaunched = 1;
    // A bumper's 1.8 gives nearly twice frameConstants[8], the large leaves' 6.0 six times.
    hero->verticalSpeed = hero->frameConstants[8] * kind.launch;
    if (!kind.keepsMove)
        hero->speed = 0.0f;
    SetCurrentAnimation(1, false);
    props::PlaySound(kBounceSound);
}

bool CActor_Jumper::IsHeroTouching()
{
    CActor_Hero* hero = HeroOf(this);
    if (!hero || !m_pPhysicsGeom)
        return false;
    const zoz::core::aabbox3df box = props::BodyBox(m_pPhysicsGeom, 0.0f);
    m_vCorner[0] = box.MinEdge;
    m_vCorner[1] = box.MaxEdge;
    return props::TouchesHero(hero, box);
}

void CActor_Jumper::Update()
{
    if (IsVisiable()) {
        if (m_nState == STATE_RESTING) {
            const JumperKind& kind = kindOf(m_nType);
            CActor_Hero* hero = HeroOf(this);
            if (CActor_Hero* standing = HeroStandingOn(this))
                if (standing->state != HERO_STATE_HIPATTACK
                    && (standing->state != HERO_STATE_JUMP || standing->subState == 2))
                    EnterState(STATE_BOUNCING);
            if (kind.touches && PROPERTY_GET(1) == 0 && IsHeroTouching())
                EnterState(STATE_BOUNCING);
            // Measured from the jumper's position, not from its body: with a reach of 600 a hero
            // at 599 is thrown, one at exactly 600 is not.
            if (hero && kind.reach > 0.0f && m_vPosition.getDistanceFrom(hero->curPosition) < kind.reach)
                EnterState(STATE_BOUNCING);
        } else if (IsAnimationEnd()) {
            EnterState(STATE_RESTING);
        }
    }
    // Called even for a hidden jumper, because clipping is what can bring it back into view.
    // Visibility is read again below since this call may change it.
    UpdateForCameraClip();
    if (IsVisiable())
        CActorBase::Update();
}
