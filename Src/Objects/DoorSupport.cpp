/*
 * Helpers that gates call with their own actor, shadow and body: one group loads and lays the
 * shadow, another keeps a collision body on a moving node and reads its bounds, and the last tests
 * those bounds against the hero. Nothing is kept between calls.
 */
#include "DoorSupport.h"

#include "ActorPatterns.h"
#include "CActor_Hero.h"
#include "CBackGround.h"
#include "CTavrixPhysicsGeom.h"
#include "ISceneNode.h"
#include "PropSupport.h"

#include <cmath>

using zoz::core::quaternion;
using zoz::core::vector3df;

namespace doors {

zoz::scene::ISceneNode* LoadShadow()
{
    zoz::scene::ISceneNode* shadow = LoadActorScene("Actors/shadow.bdae");
    if (!shadow)
        return nullptr;
    props::AddToSceneRoot(shadow);
    shadow->setVisible(true);
    return shadow;
}

void PlaceShadow(CActorBase* actor, zoz::scene::ISceneNode* shadow, const vector3df& scale, bool withYaw)
{
    if (!actor || !shadow || !actor->m_pBackGround)
        return;
    float ground = 0.0f;
    _TavrixIntersect_Info info;
    if (!actor->m_pBackGround->GetHeightWithActor(actor->m_vPosition.X, actor->m_vPosition.Z, 65535.0f, &ground,
                                                  actor, 1, &info))
        return;
    shadow->setPosition(vector3df(actor->m_vPosition.X, ground + 20.0f, actor->m_vPosition.Z));
    shadow->setScale(scale);
    quaternion turn;
    if (withYaw) {
        // A quaternion takes half the angle, and 65536 yaw units are a full turn: 16384 gives a
        // half angle of pi / 4, so sine and cosine are both 0.7071, a quarter turn about y.
        const double half = actor->m_nRotY * 3.14159265358979323846 / 65536.0;
        turn = quaternion(0.0f, (float)std::sin(half), 0.0f, (float)std::cos(half));
    }
    // The yaw first, then the tilt onto the slope.
    shadow->setRotation(turn * RotationFromTo(vector3df(0.0f, 1.0f, 0.0f), info.normal));
}

vector3df NodePosition(CActorBase* actor, zoz::scene::ISceneNode* node)
{
    if (!node || !actor->m_pSceneNode)
        return actor->m_vPosition;
    // The model is refreshed from its root first, otherwise the node could still report the place
    // it had before the latest movement.
    actor->m_pSceneNode->updateAbsolutePosition(true);
    return node->getAbsolutePosition();
}

void FollowNode(CActorBase* actor, CTavrixPhysicsGeom* body, zoz::scene::ISceneNode* node)
{
    if (!body)
        return;
    body->m_vPosition = NodePosition(actor, node);
    // Yaw units become degrees here, 16384 giving 90. The bounds come last because they depend on
    // the centre and the turn just set.
    body->SetRotationY((float)actor->m_nRotY * 360.0f / 65536.0f);
    body->UpdateAABB();
}

bool BodyBounds(const CTavrixPhysicsGeom* body, zoz::core::aabbox3df& box)
{
    if (!body)
        return false;
    box = props::BodyBox(body, 0.0f);
    return true;
}

bool CrushHero(CActorBase* gate, const zoz::core::aabbox3df& box, int damage)
{
    return HitHeroIfTouching(HeroOf(gate), box, gate, 1, 7, damage) != HERO_CONTACT_NONE;
}

} // namespace doors
