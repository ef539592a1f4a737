#pragma once

// What the villain boss's tests share, on the level-object tests' stage: the
// goose rider's figure (bones far apart, clips the test plays on), his arena
// of six way points (the last three his casting points), a board on which
// his event scripts mark the events they ran, and frames of the boss and the
// run-time actors on the stepped clock.

#include "BossTestWorld.h"

#include "CActor_Boss_QuibbetZuzzi.h"
#include "CActorClasses.h"
#include "CEnemy_WitchStandMagic.h"

#include <string>
#include <vector>

namespace villaintest {

using dragontest::ClipAnimator;
using dragontest::ClipRange;
using dragontest::ClipTimeline;
using dragontest::FigureNode;
using objecttest::Model;
using objecttest::Record;
using objecttest::World;
using zoz::core::vector3df;

/// Where the rider's bones sit from his position: far from each other and
/// from his body box (300 above him), so that a small box at one touches
/// nothing else.
inline vector3df BoneOffset(int bone)
{
    switch (bone) {
    case CActor_Boss_QuibbetZuzzi::BONE_L_HAND: return vector3df(2000, 300, 0);
    case CActor_Boss_QuibbetZuzzi::BONE_R_HAND: return vector3df(-2000, 300, 0);
    case CActor_Boss_QuibbetZuzzi::BONE_PELVIS: return vector3df(0, 300, 2000);
    default: return vector3df(0, 300, -2000);
    }
}

/// The scene loader of the tests: the goose rider gets his bones and 20
/// clips of 1000 ms (clip i from i × 2000), everything else a Model.
struct GooseFigures {
    std::vector<std::string> files;
    GooseFigures() { SetActorSceneLoader(&GooseFigures::scene, this); }
    ~GooseFigures() { SetActorSceneLoader(nullptr, nullptr); }
    GooseFigures(const GooseFigures&) = delete;
    GooseFigures& operator=(const GooseFigures&) = delete;

    static zoz::scene::ISceneNode* scene(const char* file, void* self)
    {
        static_cast<GooseFigures*>(self)->files.push_back(file);
        if (std::string(file) != "Actors/enemy_goose_anim.bdae")
            return new Model;
        FigureNode* rider = new FigureNode;
        const char* names[] = {"Bip02_L_Hand", "Bip02_R_Hand", "Bip02_Pelvis", "Bip01_Spine"};
        for (int b = 0; b < 4; ++b)
            rider->addBone(names[b], BoneOffset(b));
        std::vector<ClipRange> clips;
        for (int i = 0; i < 20; ++i)
            clips.push_back({i * 2000, i * 2000 + 1000});
        ClipAnimator* animator = new ClipAnimator(clips);
        rider->addAnimator(animator);
        animator->drop();
        return rider;
    }
};

/// The arena's way points in world coordinates, linked 0 -> 1 -> ... -> 5:
/// three to circle, then the casting points (5 is casting point 0).
inline std::vector<vector3df> ArenaPoints()
{
    return {vector3df(0, 0, 2000),     vector3df(2000, 0, 2000), vector3df(-2000, 0, 2000),
            vector3df(3000, 0, -3000), vector3df(0, 0, -3000),   vector3df(-3000, 0, -3000)};
}

/// The rider (record 0) at (0, 1500, 0) with hit points life over the arena's
/// first `points` way points, and the board (record 1); his event keys 8 to
/// 11 run scripts that mark message n on the board's property n.
struct Arena {
    World& w;
    CActor_Boss_QuibbetZuzzi* boss = nullptr;
    CActorBase* board = nullptr;
    enum { BOSS = 0, BOARD = 1 };

    explicit Arena(World& world, int life = 500, int points = 6) : w(world)
    {
        w.floor();
        fixtures::LevelActor rider = Record(205, {0, 1500, 0}, {life});
        rider.wayPoint = points > 0 ? 0 : -1;
        std::vector<fixtures::LevelScript> scripts;
        for (int n = 0; n <= 3; ++n) {
            rider.events.push_back({0, 0, n, 8 + n});
            fixtures::LevelScript s;
            s.id = n;
            s.lines.push_back(fixtures::ScriptLine::set(0, BOARD, n, 1));
            scripts.push_back(s);
        }
        std::vector<fixtures::LevelWayPoint> wayPoints;
        const std::vector<vector3df> at = ArenaPoints();
        for (int i = 0; i < points; ++i) {
            fixtures::LevelWayPoint p;
            p.id = i;
            // Level files keep z reversed; the loader turns it back.
            p.position = {(int)at[(size_t)i].X, 0, -(int)at[(size_t)i].Z};
            p.next = i + 1 < points ? i + 1 : -1;
            wayPoints.push_back(p);
        }
        w.load({rider, Record(0, {0, 0, 0}, std::vector<int>(8, 0))}, wayPoints, scripts);
        boss = &w.at<CActor_Boss_QuibbetZuzzi>(BOSS);
        board = w.actors().FindActor(BOARD);
        hero(vector3df(0, 0, 4000));
    }

    void hero(vector3df p) { w.hero->m_vPosition = w.hero->curPosition = w.hero->groundPoint = p; }
    float ms() const { return w.hero->m_fFrameTime; }

    /// Frames of the boss and the run-time actors; with clearBalls the black
    /// balls are sent away as soon as they fall (so that none blocks the
    /// next magic step).
    void frames(int n, bool clearBalls = false)
    {
        for (int i = 0; i < n; ++i) {
            dragontest::Frame(*boss, ms());
            if (clearBalls)
                retireAll(CActor_Boss_QuibbetZuzzi::BLACK_BALL_ID);
            w.actors().UpdateTempActors(ms());
            w.now += (unsigned)ms();
        }
    }
    /// Frames until pred holds (true) or count frames ran out.
    template <class Pred>
    bool until(Pred pred, int count = 3000, bool clearBalls = false)
    {
        for (int i = 0; i < count && !pred(); ++i)
            frames(1, clearBalls);
        return pred();
    }
    /// The boss's first update: his lightning and magic witches come.
    void spawn() { frames(1); }

    /// The run-time actors of a type, in list order.
    template <class T = CActorBase>
    std::vector<T*> all(int type)
    {
        std::vector<T*> found;
        CActorsManager& a = w.actors();
        for (int i = a.m_nLevelActorCount; i < a.m_nActorCount; ++i)
            if (a.m_ppActors[i] && a.m_ppActors[i]->m_nType == type)
                if (T* t = dynamic_cast<T*>(a.m_ppActors[i]))
                    found.push_back(t);
        return found;
    }
    void retireAll(int type)
    {
        for (CActorBase* a : all(type))
            Retire(a);
    }
    /// The messages the event scripts ran, by n.
    std::vector<int> events() const
    {
        std::vector<int> ran;
        for (int n = 0; n <= 3; ++n)
            if (board->PROPERTY_GET(n))
                ran.push_back(n);
        return ran;
    }
    /// A small attack box at a point and its hit on the boss.
    int strike(vector3df at, int damage = 10)
    {
        boss->UpdateRotateAndPosition();
        zoz::core::aabbox3df box(at - vector3df(10, 10, 10), at + vector3df(10, 10, 10));
        ATTACK_PARAM hit;
        hit.damage = damage;
        hit.attacker = w.hero;
        return boss->CheckBeAttached(&box, w.hero, &hit);
    }
    /// Ends the boss's current clip as its timeline would.
    void endClip() { dragontest::EndClip(*boss); }
};

/// The first update after which the timer, stepped by ms from 0, is past t.
inline int FirstPast(float t, float ms) { return ((int)(t / ms) + 1) * (int)ms; }

} // namespace villaintest
