/*
 * Small helpers that level props call to manage scene nodes, collision bodies, attacks, sounds and
 * weapon trails. They keep no state of their own: results go into the actor, the node or the
 * reference passed in. Engine services such as the scene manager, collision world, effects manager
 * and sound manager are looked up on each call, and the step is skipped or a fallback used when
 * one is absent. Trails need RegisterTrailOnce and ReleaseTrail to be given the same registered
 * flag.
 */
#include "PropSupport.h"

#include "CAIManager.h"
#include "CActor_AIMoves.h"
#include "CActor_Hero.h"
#include "CActorsManager.h"
#include "CBackGround.h"
#include "CGame.h"
#include "CGameCamera.h"
#include "CPellixManager.h"
#include "CSpecialFXManager.h"
#include "CTavrixPhysics.h"
#include "CTavrixPhysicsGeom.h"
#include "CVectorHelper.h"
#include "CZozDevice.h"
#include "ISceneManager.h"
#include "ISceneNode.h"
#include "ISceneNodeAnimator.h"
#include "SaturatingMath.h"
#include "SFX_3DSprite.h"
#include "SFX_PooledParticles.h"
#include "SFX_TrailSceneNode.h"

using zoz::core::vector3df;

namespace props {




int FrameMode(const CActorBase* actor)
{
    return actor && actor->m_pAIManager && actor->m_pAIManager->m_nAIFPSMode == 1 ? 1 : 0;
}


void AddToSceneRoot(zoz::scene::ISceneNode* node)
{
    zoz::scene::ISceneManager* smgr = CZozDevice::GetSceneManager();
    if (!node)
        return;
    // Without a device scene manager the node's own manager supplies the root; with neither, the
    // node stays where it is.
    if (!smgr)
        smgr = node->getSceneManager();
    if (smgr && smgr->getRootSceneNode())
        smgr->getRootSceneNode()->addChild(node);
}

void ReleaseNode(zoz::scene::ISceneNode*& node)
{
    if (!node)
        return;
    // The caller must hold a reference of its own: remove takes the node from its parent, and drop
    // then gives up the caller's reference.
    node->remove();
    node->drop();
    node = nullptr;
}

zoz::scene::ITimelineController* FirstTimeline(zoz::scene::ISceneNode* node)
{
    if (!node || node->getAnimators().empty())
        return nullptr;
    zoz::scene::ISceneNodeAnimator* animator = *node->getAnimators().begin();
    return animator && animator->getLength() > 0 ? animator->getTimelineCtrl() : nullptr;
}

vector3df ChildPosition(zoz::scene::ISceneNode* node, const char* name)
{
    zoz::scene::ISceneNode* child = node ? node->getSceneNodeFromName(name) : nullptr;
    if (!child)
        return vector3df(0.0f, 0.0f, 0.0f);
    // The transformations are refreshed before the read, because the child's stored world position
    // may date from before the node's latest move.
    node->updateAbsolutePosition(true);
    return child->getAbsolutePosition();
}

CTavrixPhysicsGeom* AddBoxBody(CActorBase* actor, const vector3df& position, float x, float y, float z, int flags)
{
    CTavrixPhysics* world = CollisionWorldOf(actor);
    CTavrixPhysicsGeom* body = world ? world->AddOnePhysicsGeom(position, 0.0f, CTavrixPhysicsGeom::TYPE_BOX, x, y, z)
                                     : nullptr;
    if (body) {
        // Only the low byte is replaced: body flags 0x1234 with flags 0x1FF become 0x12FF.
        body->m_nFlags = (body->m_nFlags & ~0xFF) | (flags & 0xFF);
        body->m_pOwner = actor;
    }
    // Without a world the actor's body becomes null, which FollowBodyAt and BodyBoxOr both accept.
    actor->m_pPhysicsGeom = body;
    return body;
}


void FollowBodyAt(CActorBase* actor, const vector3df& position)
{
    CTavrixPhysicsGeom* body = actor->m_pPhysicsGeom;
    if (!body)
        return;
    body->m_vPosition = position;
    // Yaw counts 65536 units to a full turn, so 16384 gives 90 degrees. The bounding box is
    // refreshed last, as it depends on both position and rotation.
    body->SetRotationY(actor->m_nRotY * 360.0f / 65536.0f);
    body->UpdateAABB();
}

zoz::core::aabbox3df BodyBox(const CTavrixPhysicsGeom* body, float grow)
{
    zoz::core::aabbox3df box(body->m_vAABBMin, body->m_vAABBMax);
    // The corners are sorted before growing. An axis running from 5 to 1 becomes 1 to 5 and, with
    // grow 1, 0 to 6; growing it unsorted would narrow it instead.
    box.repair();
    box.MinEdge -= vector3df(grow, grow, grow);
    box.MaxEdge += vector3df(grow, grow, grow);
    return box;
}

zoz::core::aabbox3df BodyBoxOr(const CActorBase* actor, const vector3df& centre, const vector3df& half)
{
    if (actor->m_pPhysicsGeom)
        return BodyBox(actor->m_pPhysicsGeom, 0.0f);
    return zoz::core::aabbox3df(centre - half, centre + half);
}


void StartDrop(IActor_AI* fall, const zoz::core::vector3df& from)
{
    if (!fall)
        return;
    CActor_AIParabolaMove::InitParam drop;
    drop.start = from;
    drop.direction = zoz::core::vector3df(0.0f, -1.0f, 0.0f);
    drop.speed = 0.0f;
    fall->Initialize(&drop);
}

bool TouchesHero(CActor_Hero* hero, const zoz::core::aabbox3df& box)
{
    zoz::core::aabbox3df* body = hero ? hero->GetBeAttackBox() : nullptr;
    return body && BoxesOverlap(*body, box);
}

void HitHero(CActor_Hero* hero, CActorBase* attacker, int kind, int damage)
{
    if (!hero)
        return;
    ATTACK_PARAM hit;
    hit.kind = kind;
    hit.damage = damage;
    hit.extra = 0;
    hit.attacker = attacker;
    hero->BeAttacked(&hit);
}

ATTACK_PARAM AttackAtCentre(const zoz::core::aabbox3df& box, int kind, int damage, CActorBase* attacker)
{
    ATTACK_PARAM hit;
    hit.kind = kind;
    const zoz::core::vector3df centre = box.getCenter();
    hit.x = centre.X;
    hit.y = centre.Y;
    hit.z = centre.Z;
    hit.damage = damage;
    hit.attacker = attacker;
    return hit;
}

bool HitSelf(CActorBase* actor, int kind, int damage)
{
    ATTACK_PARAM hit;
    hit.kind = kind;
    hit.x = actor->m_vPosition.X;
    hit.y = actor->m_vPosition.Y;
    hit.z = actor->m_vPosition.Z;
    hit.damage = damage;
    hit.extra = 0;
    hit.attacker = actor;
    return actor->BeAttacked(&hit);
}

bool LoseHitPoints(int& hp, int damage)
{
    // Saturation keeps extreme damage from wrapping round the int range. With hp 3 and damage 5
    // the difference is -2, so hp is held at 0 and the result is true. Another call at 0 returns
    // true again, so a caller that must react once has to remember it.
    hp = SaturatingSub(hp, damage);
    if (hp > 0)
        return false;
    hp = 0;
    return true;
}


void PlayHitChips(const CActorBase* actor, const vector3df& point)
{
    CSpecialFXManager* fx = EffectsOf(actor);
    if (CSfxHitChipParticle* chips = fx ? fx->GetHitChipParticle() : nullptr)
        chips->Play(point, vector3df(0.0f, 0.0f, 0.0f), false);
}


vector3df UnitOrZero(const vector3df& v)
{
    // The exact comparison guards only the division by zero; a very short vector is still scaled
    // to unit length.
    const float length = v.getLength();
    return length == 0.0f ? v : v / length;
}

void PlaySound(int id, bool loop)
{
    if (CPellixManager* pellix = CPellixManager::GetPellix())
        pellix->PlaySound(id, loop, 0.0f);
}

void PlaySoundChannel(int id)
{
    if (CPellixManager* pellix = CPellixManager::GetPellix())
        pellix->PlaySoundChannel(id, false, 0.0f);
}

void StopSound(int id)
{
    if (CPellixManager* pellix = CPellixManager::GetPellix())
        pellix->StopSound(id, false, 0.0f);
}

// ---------------------------------------------------------------------------
// Carried weapons

namespace {

const float kGroundTop = 65535.0f;

} // namespace

bool GroundUnder(const CActorBase* actor, float x, float z, float* height)
{
    // The cast is there only because GetHeight takes the asking actor as non-const.
    return actor && actor->m_pBackGround
           && actor->m_pBackGround->GetHeight(x, z, kGroundTop, height, const_cast<CActorBase*>(actor), nullptr,
                                              nullptr, 0, nullptr);
}

bool HangsUnderRoot(zoz::scene::ISceneNode* node)
{
    if (!node)
        return false;
    zoz::scene::ISceneNode* parent = node->getParent();
    zoz::scene::ISceneManager* smgr = node->getSceneManager();
    // A node with a parent but no scene manager counts as still held, since there is no root to
    // compare the parent with.
    return !parent || (smgr && parent == smgr->getRootSceneNode());
}

void MoveUnderRoot(zoz::scene::ISceneNode* node)
{
    if (!node)
        return;
    zoz::scene::ISceneNode* parent = node->getParent();
    zoz::scene::ISceneManager* smgr = node->getSceneManager();
    zoz::scene::ISceneNode* root = smgr ? smgr->getRootSceneNode() : nullptr;
    if (root) {
        // A node already under the root is left alone, so a repeated call changes nothing.
        if (parent != root)
            root->addChild(node);
    } else if (parent) {
        // Without a scene the node simply leaves its holder (its owner keeps
        // its own reference).
        node->remove();
    }
}

void MoveAlongFacing(const CActorBase* actor, vector3df& point, float length, CActorBase* pusher, int mode)
{
    const vector3df step = CVectorHelper::Vec3FromDegreeAndLen(length, actor->m_nRotY);
    if (actor->m_pBackGround)
        actor->m_pBackGround->MoveWithSpeed(point, step, pusher, mode, nullptr, nullptr, nullptr);
    else
        point += step;
}

vector3df RibbonSide(const vector3df& motion)
{
    // Up crossed with motion gives (Z, 0, -X), so the vertical part of the motion drops out: (4,
    // 5, 3) gives (3, 0, -4), which scales to (0.6, 0, -0.8).
    const vector3df across = vector3df(0.0f, 1.0f, 0.0f).crossProduct(motion);
    const float length = across.getLength();
    const vector3df side = length == 0.0f ? across : across / length;
    return side.getLength() == 0.0f ? vector3df(1.0f, 0.0f, 0.0f) : side;
}

void RegisterTrailOnce(const CActorBase* actor, CSfxTrailSceneNode* trail, bool& registered)
{
    if (registered || !trail)
        return;
    // The flag is set only after the trail was really added, so without an effects manager a later
    // call tries again.
    if (CSpecialFXManager* fx = EffectsOf(actor)) {
        fx->AddTrailSfx(trail);
        registered = true;
    }
}

void ReleaseTrail(const CActorBase* actor, CSfxTrailSceneNode*& trail, bool registered)
{
    if (!trail)
        return;
    trail->m_bActive = false;
    // The effects manager must let go of the trail before the node is dropped, or it could keep a
    // pointer to a deleted node.
    if (registered)
        if (CSpecialFXManager* fx = EffectsOf(actor))
            fx->RemoveTrailSfx(trail);
    trail->remove();
    trail->drop();
    trail = nullptr;
}

} // namespace props
