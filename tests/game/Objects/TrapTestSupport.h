#pragma once

// What the trap tests add to the level objects' world: the effects pool's
// damaging fires and roll smoke (which the world leaves empty), the two
// frame modes, chains of way points and counts of the actors thrown at run
// time.

#include "ObjectTestWorld.h"
#include "SFX_PooledParticles.h"

#include <string>
#include <vector>

namespace traptest {

using objecttest::Record;
using objecttest::World;
using zoz::core::vector3df;

/// The AI frame-rate mode and its frame time.
struct FrameMode {
    int fps;
    float ms;
};
const FrameMode kFrameModes[] = {{1, 30.0f}, {0, 60.0f}};

/// Fills the pool's damaging fires (slots 62-107) and its roll smoke (41).
inline void AddFirePool(World& w)
{
    for (int i = 62; i <= 107; ++i)
        if (!w.fx->m_pParticles[i]) {
            CSfxBaleFireParticle* fire = new CSfxBaleFireParticle;
            fire->m_pGame = w.game.get();
            w.fx->m_pParticles[i] = fire;
        }
    if (!w.fx->m_pParticles[41])
        w.fx->m_pParticles[41] = new CSfxRollSmokeParticle;
}

/// Where the pool's fires burn now, in slot order.
inline std::vector<vector3df> BurningFires(const World& w)
{
    std::vector<vector3df> at;
    for (int i = 62; i <= 107; ++i)
        if (CSfxBaleFireParticle* fire = static_cast<CSfxBaleFireParticle*>(w.fx->m_pParticles[i]))
            if (fire->m_bPlaying)
                at.push_back(fire->m_vPlayPos);
    return at;
}

/// Way points linked in order, with names and parameters when given.
inline std::vector<fixtures::LevelWayPoint> Chain(const std::vector<std::array<int, 3>>& points,
                                                  const std::vector<std::string>& names = {},
                                                  const std::vector<int>& parameters = {})
{
    std::vector<fixtures::LevelWayPoint> out;
    for (size_t i = 0; i < points.size(); ++i) {
        fixtures::LevelWayPoint p;
        p.id = (int)i;
        p.position = points[i];
        p.next = i + 1 < points.size() ? (int)i + 1 : -1;
        if (i < names.size())
            p.name = names[i];
        p.parameter = i < parameters.size() ? parameters[i] : -1;
        out.push_back(p);
    }
    return out;
}

/// The actors of type that the game made at run time and that are still listed.
template <class T = CActorBase>
std::vector<T*> TempActors(World& w, int type)
{
    std::vector<T*> found;
    for (int i = 0; i < w.actors().m_nActorCount; ++i)
        if (CActorBase* a = w.actors().m_ppActors[i])
            if (a->m_bTempActor && a->m_nType == type)
                if (T* t = dynamic_cast<T*>(a))
                    found.push_back(t);
    return found;
}

} // namespace traptest
