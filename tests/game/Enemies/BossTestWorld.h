#pragma once

// What the dragon and princess tests share, on the level-object tests'
// stage: figures with the bones the bosses look for, clip timelines that a
// test advances frame by frame (ending their clips as the engine's do), the
// dragon's animations by file, and the dragon's arena (a ring of way points,
// pillars and a board on which the level scripts mark the events they ran).

#include "../Objects/ObjectTestWorld.h"

#include "CActor_DragonPillar.h"
#include "CActor_Weapon.h"
#include "CActor_WeaponDragonFireBall.h"
#include "CBoss_Dragon.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <utility>

namespace dragontest {

// Named one by one: the other tests of this folder bring names of their own.
using objecttest::Model;
using objecttest::Record;
using objecttest::TestHero;
using objecttest::World;
using zoz::core::vector3df;

/// A frame mode of the game loop and its frame's ms.
struct FrameMode {
    int mode;
    float ms;
};
const FrameMode kModes[] = {{0, 60.0f}, {1, 30.0f}};

/// Where a clip lies on its timeline, in ms.
struct ClipRange {
    int start, end;
};

/// A timeline of clips that the test advances: setClip jumps to the clip's
/// start; passing the end calls the end callback once and stays there, or at
/// every wrap when looping.
class ClipTimeline : public zoz::scene::ITimelineController {
public:
    explicit ClipTimeline(std::vector<ClipRange> c) : clips(std::move(c)) { setClip(0); }
    void setClip(zoz::s32 clip) override
    {
        current = clip;
        const ClipRange r = range(clip);
        start = r.start;
        end = r.end;
        CurrentTime = start;
        ended = false;
    }
    void setClip(const char*) override {}
    zoz::s32 getClipIndex(const char*) const override { return -1; }
    zoz::s32 getClipCount() const override { return (zoz::s32)clips.size(); }
    zoz::s32 getClipStart(zoz::s32 clip) const override { return range(clip).start; }
    zoz::s32 getClipEnd(zoz::s32 clip) const override { return range(clip).end; }
    zoz::s32 getCurrentClipStart() const override { return start; }
    zoz::s32 getCurrentClipEnd() const override { return end; }
    zoz::s32 getCurrentClipIndex() const override { return current; }
    void jumpTo(zoz::s32 t) override
    {
        CurrentTime = t;
        ended = false;
    }
    void setLoop(bool l) override { loop = l; }
    bool getLoop() const override { return loop; }
    void setScale(zoz::f32 s) override { scale = s; }
    zoz::f32 getScale() const override { return scale; }
    void setRange(zoz::s32 s, zoz::s32 e) override
    {
        start = s;
        end = e;
        CurrentTime = s;
        ended = false;
    }

    /// The play moves on by ms at the timeline's scale.
    void advance(int ms)
    {
        if (ended)
            return;
        CurrentTime += (int)((float)ms * scale);
        if (CurrentTime < end)
            return;
        if (loop && end > start)
            CurrentTime = start + (CurrentTime - end) % (end - start);
        else {
            CurrentTime = end;
            ended = true;
        }
        if (EndCallback)
            EndCallback(this, EndCallbackUserData);
    }

    ClipRange range(int clip) const
    {
        if (clip >= 0 && clip < (int)clips.size())
            return clips[(size_t)clip];
        return {0, 1000};
    }

    std::vector<ClipRange> clips;
    int current = 0, start = 0, end = 1000;
    bool loop = false, ended = false;
    float scale = 1.0f;
};

class ClipAnimator : public zoz::scene::ISceneNodeAnimator {
public:
    explicit ClipAnimator(std::vector<ClipRange> clips)
    {
        ClipTimeline* timeline = new ClipTimeline(std::move(clips));
        setTimelineCtrl(timeline);
        timeline->drop();
    }
    void animateNode(zoz::scene::ISceneNode*, zoz::u32) override {}
    zoz::scene::ISceneNodeAnimator* createClone() override { return nullptr; }
    zoz::u32 getLength() const override { return 1000; }
};

/// A node with named children (bones) at offsets from it.
class FigureNode : public zoz::scene::ISceneNode {
public:
    FigureNode() : ISceneNode(-1, vector3df(), zoz::core::quaternion(), vector3df(1, 1, 1)) {}
    void render(void*) override {}
    const zoz::core::aabbox3df& getBoundingBox() const override { return box; }
    void addBone(const char* name, const vector3df& at)
    {
        FigureNode* bone = new FigureNode;
        bone->setName(name);
        bone->setPosition(at);
        addChild(bone);
        bone->drop();
    }
    zoz::core::aabbox3df box;
};

/// The dragon's bones: hands and toes far apart, so that a small box at one
/// touches no other part.
inline const std::vector<std::pair<const char*, vector3df>>& DragonBones()
{
    static const std::vector<std::pair<const char*, vector3df>> bones = {
        {"Bip01_L_Hand", vector3df(800, 400, 800)},  {"Bip01_R_Hand", vector3df(-800, 400, 800)},
        {"Bip01_L_Toe0", vector3df(800, 0, -800)},   {"Bip01_R_Toe0", vector3df(-800, 0, -800)},
        {"Bip01_Spine", vector3df(0, 400, 0)},       {"Bip01_Head", vector3df(0, 800, 1200)},
        {"Dummy02", vector3df(0, 600, 0)},
    };
    return bones;
}

/// Where the dragon's animation files put their one clip: the three swings
/// (10, 11, 12) and the landing slam (18) over the frames of its melee
/// table, the volleys (2, 6, 7, 17) long enough for twelve balls, every
/// other animation at 0-1000.
inline ClipRange DragonClip(int animation)
{
    switch (animation) {
    case 2: case 6: case 7: case 17: return {0, 3000};
    case 10: return {36800, 38000};
    case 11: return {40600, 41600};
    case 12: return {44000, 45000};
    case 18: return {69800, 70800};
    default: return {0, 1000};
    }
}

/// The princess boss's clips: the leap's flight (17) over the take-off and
/// landing times of her timeline and the ground pound (12) over its impact.
inline std::vector<ClipRange> PrincessClips()
{
    std::vector<ClipRange> clips;
    for (int i = 0; i < 23; ++i)
        clips.push_back({i * 2000 + 100, i * 2000 + 1100});
    clips[12] = {41500, 42600};
    clips[17] = {59800, 60900};
    return clips;
}

/// Figures for the bosses (the rest get the objects' Model), the dragon's
/// animation files, and every file asked for.
struct Figures {
    std::vector<std::string> files;
    explicit Figures()
    {
        SetActorSceneLoader(&Figures::scene, this);
        SetActorAnimatorLoader(&Figures::animator, this);
    }
    ~Figures()
    {
        SetActorSceneLoader(nullptr, nullptr);
        SetActorAnimatorLoader(nullptr, nullptr);
    }
    Figures(const Figures&) = delete;
    Figures& operator=(const Figures&) = delete;

    static zoz::scene::ISceneNode* scene(const char* file, void* self)
    {
        static_cast<Figures*>(self)->files.push_back(file);
        const std::string name = file;
        if (name == "Actors/enemy_dargon_skin.bdae") {
            FigureNode* dragon = new FigureNode;
            for (const auto& [bone, at] : DragonBones())
                dragon->addBone(bone, at);
            return dragon;
        }
        if (name == "Actors/enemy_elvaria01_anim.bdae" || name == "Actors/actor_elvaria_anim.bdae") {
            FigureNode* princess = new FigureNode;
            princess->addBone("Dummy01", vector3df(0, 300, 0));
            princess->addBone("Dummy02", vector3df(0, 450, 0));
            princess->addBone("Bip01_L_Hand", vector3df(100, 300, 0));
            ClipAnimator* clips = new ClipAnimator(PrincessClips());
            princess->addAnimator(clips);
            clips->drop();
            return princess;
        }
        return new Model;
    }
    static zoz::scene::ISceneNodeAnimator* animator(const char* file, void* self)
    {
        static_cast<Figures*>(self)->files.push_back(file);
        int id = -1;
        if (std::sscanf(file, "Actors/Dragon/%d.bdae", &id) != 1)
            return nullptr;
        return new ClipAnimator({DragonClip(id)});
    }
};

/// The actor's clip timeline of the test's kind, or null.
inline ClipTimeline* TimelineOf(const CActorBase& actor) { return dynamic_cast<ClipTimeline*>(actor.m_pTimeline); }

/// One frame of an actor at ms: its update, then its clip plays on.
inline void Frame(CActorBase& actor, float ms)
{
    actor.m_fFrameTime = ms;
    actor.Update();
    if (ClipTimeline* t = TimelineOf(actor))
        t->advance((int)ms);
}

/// Ends the actor's current clip as its timeline would.
inline void EndClip(CActorBase& actor)
{
    if (ClipTimeline* t = TimelineOf(actor))
        t->advance(t->end - t->getCurrentTime());
    else
        actor.m_bAnimEnded = 1;
}

// ---------------------------------------------------------------------------
// The dragon's arena

/// Way points 0..n-1 on a circle of radius around the origin at height 0,
/// each linked to the next and the last back to the first.
inline std::vector<fixtures::LevelWayPoint> RouteRing(int n, int radius)
{
    std::vector<fixtures::LevelWayPoint> points;
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * 3.14159265358979 * i / n;
        fixtures::LevelWayPoint p;
        p.id = i;
        // Level files keep z reversed; the loader turns it back.
        p.position = {(int)std::lround(radius * std::sin(a)), 0, -(int)std::lround(radius * std::cos(a))};
        p.next = (i + 1) % n;
        points.push_back(p);
    }
    return points;
}

/// The hit points of the dragon's record: at set-up, in the air, in the first
/// and in the second ground phase.
struct DragonLife {
    int start = 100, air = 100, ground = 100, ground2 = 100;
};

/// The phase events' keys run scripts 0-6, each marking its event n (0-6)
/// on the board's property n; the hand events (4 and 5) besides mark the
/// hand as struck through the dragon's script method.
struct Arena {
    World& w;
    CBoss_Dragon* dragon = nullptr;
    std::vector<CActor_DragonPillar*> pillars;
    CActorBase* board = nullptr;

    enum { DRAGON = 0, BOARD = 1, FIRST_PILLAR = 2 };

    /// The dragon at at (its home), the route ring of n points of radius,
    /// and pillars at the points given; the hero is the dragon's.
    Arena(World& world, vector3df at, DragonLife life = {}, std::vector<vector3df> pillarsAt = {}, int routePoints = 8,
          int routeRadius = 4000)
        : w(world)
    {
        fixtures::LevelActor dragonRecord = Record(198, {(int)at.X, (int)at.Y, -(int)at.Z},
                                                   {life.start, life.air, life.ground, life.ground2});
        dragonRecord.wayPoint = routePoints > 0 ? 0 : -1;
        for (int n = 0; n <= 6; ++n)
            dragonRecord.events.push_back({0, 0, n, 8 + n});
        std::vector<fixtures::LevelActor> records = {dragonRecord, Record(0, {0, 0, 0}, std::vector<int>(8, 0))};
        for (const vector3df& p : pillarsAt)
            records.push_back(Record(233, {(int)p.X, (int)p.Y, -(int)p.Z}));
        std::vector<fixtures::LevelScript> scripts;
        for (int n = 0; n <= 6; ++n) {
            fixtures::LevelScript s;
            s.id = n;
            s.lines.push_back(fixtures::ScriptLine::set(0, BOARD, n, 1));
            if (n == 4)
                s.lines.push_back(fixtures::ScriptLine::call(0, DRAGON, 0, {1}));
            if (n == 5)
                s.lines.push_back(fixtures::ScriptLine::call(0, DRAGON, 0, {3}));
            scripts.push_back(s);
        }
        w.floor();
        w.load(records, routePoints > 0 ? RouteRing(routePoints, routeRadius) : std::vector<fixtures::LevelWayPoint>{},
               scripts);
        dragon = &w.at<CBoss_Dragon>(DRAGON);
        board = w.actors().FindActor(BOARD);
        for (size_t i = 0; i < pillarsAt.size(); ++i)
            pillars.push_back(&w.at<CActor_DragonPillar>(FIRST_PILLAR + (int)i));
        w.hero->m_nType = 193;
        dragon->m_pHero = w.hero;
        hero(vector3df(0, 0, 6000));
    }

    /// Puts the hero at p, standing there.
    void hero(vector3df p)
    {
        w.hero->m_vPosition = w.hero->curPosition = w.hero->groundPoint = p;
    }
    /// The events the level scripts ran, by n.
    std::vector<int> events() const
    {
        std::vector<int> ran;
        for (int n = 0; n <= 6; ++n)
            if (board->PROPERTY_GET(n))
                ran.push_back(n);
        return ran;
    }
    /// Dragon frames at the hero's frame time, the clock and the dragon's clip moving on.
    void frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            Frame(*dragon, w.hero->m_fFrameTime);
            for (CActor_DragonPillar* p : pillars)
                Frame(*p, w.hero->m_fFrameTime);
            w.now += (unsigned)w.hero->m_fFrameTime;
        }
    }
    /// A small attack box at the world position of a dragon bone (or the
    /// body's centre for -1) and its hit.
    int strike(int part, int damage = 10, CActorBase* attacker = nullptr)
    {
        dragon->UpdateRotateAndPosition();
        const vector3df at = part < 0 ? dragon->BonePosition(CBoss_Dragon::BONE_SPINE) : dragon->BonePosition(part);
        zoz::core::aabbox3df box(at - vector3df(10, 10, 10), at + vector3df(10, 10, 10));
        ATTACK_PARAM hit;
        hit.damage = damage;
        hit.attacker = attacker ? attacker : w.hero;
        return dragon->CheckBeAttached(&box, hit.attacker, &hit);
    }
};

} // namespace dragontest
