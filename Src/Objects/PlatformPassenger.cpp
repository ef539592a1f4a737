/*
 * Records the hero as a platform's passenger and hands him the platform's motion. Update decides
 * boarding and leaving from the hero's groundActor, while Carry and CarryTurning test his state
 * afresh on each call. A recorded hero can therefore miss a move, for instance during a hip
 * attack, without losing his place.
 */
#include "PlatformPassenger.h"

#include "ActorPatterns.h"
#include "CActor_Hero.h"

#include <cmath>

using zoz::core::vector3df;

bool IsHeroBoarding(const CActor_Hero* hero)
{
    return hero && (hero->state == HERO_STATE_WAIT || (hero->state == HERO_STATE_JUMP && hero->subState == 2));
}

bool IsHeroCarriable(const CActor_Hero* hero)
{
    if (!hero || hero->state == HERO_STATE_HIPATTACK)
        return false;
    return hero->state != HERO_STATE_JUMP || hero->subState == 2;
}

CActor_Hero* HeroStandingOn(const CActorBase* actor)
{
    CActor_Hero* hero = actor ? HeroOf(actor) : nullptr;
    return hero && hero->groundActor == actor ? hero : nullptr;
}

int SPlatformPassenger::Update(const CActorBase* platform)
{
    CActor_Hero* standing = HeroStandingOn(platform);
    if (!standing) {
        if (!hero)
            return KEPT;
        hero = nullptr;
        return LEFT;
    }
    // A hero who walks onto the platform is not taken yet; the test runs again at each update, so
    // he boards once he stops.
    if (hero || !IsHeroBoarding(standing))
        return KEPT;
    hero = standing;
    return BOARDED;
}

bool SPlatformPassenger::IsCarried() const { return IsHeroCarriable(hero); }

bool SPlatformPassenger::Carry(const vector3df& displacement, int cameraFlag) const
{
    if (!IsCarried())
        return false;
    hero->MoveHero(displacement, cameraFlag);
    return true;
}

bool SPlatformPassenger::CarryTurning(const vector3df& displacement, const vector3df& centre, float radians,
                                      int heroTurn) const
{
    if (!IsCarried())
        return false;
    const vector3df offset(hero->m_vPosition.X - centre.X, 0.0f, hero->m_vPosition.Z - centre.Z);
    // MoveHero gets only the change in offset: offset (10, 0, 0) turned by a quarter goes to (0,
    // 0, -10), which adds (-10, 0, -10) to displacement.
    hero->MoveHero(displacement + TurnAboutVertical(offset, radians) - offset, 1);
    hero->RotateHero(heroTurn);
    return true;
}

vector3df TurnAboutVertical(const vector3df& offset, float radians)
{
    const float c = std::cos(radians), s = std::sin(radians);
    return vector3df(offset.X * c + offset.Z * s, offset.Y, -offset.X * s + offset.Z * c);
}
