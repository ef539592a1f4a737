#pragma once

// What the tests of the component-driven enemies share, on the level-object
// test stage (ObjectTestWorld): a scene loader whose models carry the named
// nodes the enemies look for, frames that run an enemy with its clips
// ending after a second, and small records of a stage of them.

#include "../Objects/ObjectTestWorld.h"
#include "CActorClasses.h"
#include "CComponentEnemy.h"
#include "SFX_ActorParticles.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace componenttest {

using objecttest::Record;
using zoz::core::vector3df;

/// The AI frame-rate modes: 1 plays 30 ms frames, 0 plays 60 ms frames.
constexpr int kFrameModes[] = {1, 0};

/// A named point of a model: a child node at an offset from its parent.
class NamedNode : public zoz::scene::ISceneNode {
public:
    NamedNode(const char* name, const vector3df& at)
        : ISceneNode(-1, at, zoz::core::quaternion(), vector3df(1, 1, 1))
    {
        setName(name);
    }
    void render(void*) override {}
    const zoz::core::aabbox3df& getBoundingBox() const override { return box; }
    zoz::core::aabbox3df box;
};

/// The level-object stage with models that carry named nodes: a test puts
/// {file, {name, offset}} into `nodes` and every model of that file gets
/// those children.
struct World : objecttest::World {
    std::map<std::string, std::vector<std::pair<std::string, vector3df>>> nodes;
    /// The length of every clip: a clip reports its end once it has played this long.
    int clipMs = 1000;

    explicit World(int fpsMode = 0) : objecttest::World(fpsMode)
    {
        SetActorSceneLoader(&World::loadNamed, this);
    }

    static zoz::scene::ISceneNode* loadNamed(const char* file, void* context)
    {
        World* w = static_cast<World*>(context);
        w->models.push_back(file);
        objecttest::Model* model = new objecttest::Model;
        auto found = w->nodes.find(file);
        if (found != w->nodes.end())
            for (const auto& [name, at] : found->second) {
                NamedNode* child = new NamedNode(name.c_str(), at);
                model->addChild(child);
                child->drop();
            }
        return model;
    }

    /// The hero's frame time.
    float ms() const { return hero->m_fFrameTime; }

    /// One game frame of the actor: the distance to the hero, its clip
    /// ended once it has played clipMs, its update; then the run-time actors.
    void step(CActorBase& actor)
    {
        actor.CalculateToHeroDistance();
        if (actor.m_nAnimTime >= clipMs)
            actor.m_bAnimEnded = 1;
        if (actor.IsActivate())
            frame(actor, ms());
        actors().UpdateTempActors(ms());
        now += (unsigned)ms();
    }
    /// Frames until done answers true or the time runs out; the frames taken, or -1.
    int stepUntil(CActorBase& actor, const std::function<bool()>& done, int maxMs = 60000)
    {
        for (int t = 0; t <= maxMs; t += (int)ms()) {
            if (done())
                return t / (int)ms();
            step(actor);
        }
        return done() ? maxMs / (int)ms() : -1;
    }
    /// Frames for at least this long.
    void run(CActorBase& actor, int forMs)
    {
        for (int t = 0; t < forMs; t += (int)ms())
            step(actor);
    }
    /// The states an enemy went through, each recorded once when it changes,
    /// for this long or until it is inactive.
    std::vector<int> states(CComponentEnemy& enemy, int forMs)
    {
        std::vector<int> seen{enemy.m_nState};
        for (int t = 0; t < forMs && enemy.IsActivate(); t += (int)ms()) {
            step(enemy);
            if (enemy.m_nState != seen.back())
                seen.push_back(enemy.m_nState);
        }
        return seen;
    }
    /// The defeats the stage has counted.
    int defeats() { return taken()[0]; }
    /// The run-time actors of one type that are in the list.
    std::vector<CActorBase*> temps(int type)
    {
        std::vector<CActorBase*> found;
        for (int i = 0; i < actors().m_nActorCount; ++i)
            if (CActorBase* a = actors().m_ppActors[i])
                if (a->m_bTempActor && a->m_nType == type)
                    found.push_back(a);
        return found;
    }
};

/// A flame puff that burns where it was last played: ± 200 about that point.
class Puff : public CSFX_FireTailParticle {
public:
    void Play(const vector3df& p, const vector3df&, bool) override
    {
        at = p;
        played.push_back(p);
        m_bPlaying = true;
    }
    void Stop() override
    {
        m_bPlaying = false;
        ++stops;
    }
    zoz::core::aabbox3df* GetBoundingBox() override
    {
        if (!m_bPlaying)
            return nullptr;
        box = zoz::core::aabbox3df(at - vector3df(200, 200, 200), at + vector3df(200, 200, 200));
        return &box;
    }
    vector3df at;
    std::vector<vector3df> played;
    int stops = 0;
    zoz::core::aabbox3df box;
};

/// A way point at (x, 0, z); the level loader keeps z as stored.
inline fixtures::LevelWayPoint WayPoint(int id, int x, int z, int next)
{
    fixtures::LevelWayPoint w;
    w.id = id;
    w.position = {x, 0, z};
    w.next = next;
    w.name = "P" + std::to_string(id);
    return w;
}

/// An attack as the hero's blow (the hero as attacker), or from no one.
inline ATTACK_PARAM Blow(int damage, CActorBase* attacker, int kind = 0)
{
    ATTACK_PARAM hit;
    hit.kind = kind;
    hit.damage = damage;
    hit.attacker = attacker;
    return hit;
}

} // namespace componenttest
