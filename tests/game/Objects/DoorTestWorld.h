#pragma once

// The stage the gate, switch, ogre and quick-time-event tests play on: the
// level objects' test world with a floor, a touch queue for the HUD's
// gesture prompt, and models whose clips run. Every model the actors ask
// for is a figure with the child nodes "Dummy01" (1000 above its origin) and
// "Dummy02" (400 along x from it, as high); each figure's clips last 1000 ms
// and end as the scene's animation pass ends them: a clip that does not loop
// calls its end callback once when its time is up, a looping one on every
// wrap. A game frame updates the actors and then runs the clips by the
// frame's time.

#include "ObjectTestWorld.h"

#include "CGameCamera.h"
#include "CGamePad.h"
#include "CMouseEventManager.h"
#include "LevelWriter.h"

#include <memory>
#include <string>
#include <vector>

namespace doortest {

using objecttest::Record;
using objecttest::World;
using zoz::core::vector3df;

/// A clip controller of 1000-ms clips whose time the test advances.
class ClipClock : public zoz::scene::ITimelineController {
public:
    void setClip(zoz::s32 clip) override
    {
        m_nClip = clip;
        restart(0);
    }
    void setClip(const char*) override { restart(0); }
    zoz::s32 getClipIndex(const char*) const override { return 0; }
    zoz::s32 getCurrentClipIndex() const override { return m_nClip; }
    zoz::s32 getCurrentClipEnd() const override { return kLength; }
    void jumpTo(zoz::s32 timeMs) override { restart(timeMs); }
    void setLoop(bool loop) override { m_bLoop = loop; }
    bool getLoop() const override { return m_bLoop; }

    /// The scene's animation pass: the clip's time moves on by ms.
    void advance(int ms)
    {
        if (m_bEnded)
            return;
        CurrentTime += ms;
        while (CurrentTime >= kLength) {
            if (!m_bLoop) {
                CurrentTime = kLength;
                m_bEnded = true;
            } else {
                CurrentTime -= kLength;
            }
            if (EndCallback)
                EndCallback(this, EndCallbackUserData);
            if (m_bEnded)
                break;
        }
    }

    static const int kLength = 1000;
    int m_nClip = 0;
    bool m_bLoop = false;

private:
    void restart(int timeMs)
    {
        CurrentTime = timeMs;
        m_bEnded = false;
    }
    bool m_bEnded = false;
};

/// A node of a figure; only its place matters.
class Piece : public zoz::scene::ISceneNode {
public:
    explicit Piece(const vector3df& at) : ISceneNode(-1, at, zoz::core::quaternion(), vector3df(1, 1, 1)) {}
    void render(void*) override {}
    const zoz::core::aabbox3df& getBoundingBox() const override { return box; }
    zoz::core::aabbox3df box;
};

/// A figure: one animator on its clock, and the two dummies.
class Figure : public Piece {
public:
    explicit Figure(ClipClock* clock) : Piece(vector3df())
    {
        Clip* clip = new Clip(clock);
        addAnimator(clip);
        clip->drop();
        for (const auto& [name, at] : {std::pair<const char*, vector3df>{"Dummy01", {0, 1000, 0}},
                                       std::pair<const char*, vector3df>{"Dummy02", {400, 1000, 0}}}) {
            Piece* dummy = new Piece(at);
            dummy->setName(name);
            addChild(dummy);
            dummy->drop();
        }
    }

private:
    class Clip : public zoz::scene::ISceneNodeAnimator {
    public:
        explicit Clip(ClipClock* clock)
        {
            setTimelineCtrl(clock);
        }
        void animateNode(zoz::scene::ISceneNode*, zoz::u32) override {}
        zoz::scene::ISceneNodeAnimator* createClone() override { return nullptr; }
        zoz::u32 getLength() const override { return ClipClock::kLength; }
    };
};

/// The objects' world on a floor, with figures for models.
struct Stage {
    World w;
    /// Every model asked for, in order, and the clock of each.
    std::vector<std::string> models;
    std::vector<ClipClock*> clocks;
    /// The camera's one route node, seen while `seen` is 1; watch() hangs
    /// an actor's clipping on it.
    int seen = 1;
    _CameraRouteNode view;

    explicit Stage(int fpsMode = 0) : w(fpsMode)
    {
        SetActorSceneLoader(&Stage::load, this);
        w.floor();
        w.game->m_pMouseEventManager = new CMouseEventManager;
        w.game->m_pGamePlay->m_pGamePad = new CGamePad;
    }
    ~Stage()
    {
        for (ClipClock* c : clocks)
            c->drop();
    }
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    static zoz::scene::ISceneNode* load(const char* file, void* self)
    {
        Stage* stage = static_cast<Stage*>(self);
        ClipClock* clock = new ClipClock;
        Figure* figure = new Figure(clock);
        stage->models.push_back(file);
        // The animator keeps the clock; the stage keeps it too, to run it.
        stage->clocks.push_back(clock);
        return figure;
    }

    /// The actor's camera clipping follows the stage's one route node.
    void watch(CActorBase& actor)
    {
        view.visible = &seen;
        actor.m_pCameraRouteNode[0] = &view;
    }

    CGamePad& pad() { return *w.game->m_pGamePlay->m_pGamePad; }
    HUD& hud() { return *w.game->m_pGamePlay->m_pHUD; }

    /// The frame time of the stage's frame mode.
    float ms() const { return w.hero->m_fFrameTime; }

    /// One game frame: the active actors given are updated with the frame
    /// time, then every clip runs on by it.
    void frame(const std::vector<CActorBase*>& actors)
    {
        const float t = ms();
        for (CActorBase* a : actors)
            if (a->IsActivate()) {
                a->m_fFrameTime = t;
                a->Update();
            }
        for (ClipClock* c : clocks)
            c->advance((int)t);
        w.now += (unsigned)t;
    }
    void frame(CActorBase& actor) { frame(std::vector<CActorBase*>{&actor}); }
    /// Frames until done() or limit frames; the frames run.
    template <class Done>
    int frameUntil(CActorBase& actor, Done done, int limit = 1000)
    {
        int n = 0;
        while (!done() && n < limit) {
            frame(actor);
            ++n;
        }
        return n;
    }

    /// The model's node of that name, or null.
    static zoz::scene::ISceneNode* node(CActorBase& actor, const char* name)
    {
        return actor.m_pSceneNode ? actor.m_pSceneNode->getSceneNodeFromName(name) : nullptr;
    }
};

/// An event entry of the record: kind 0 (the actor's own) with key, running script.
inline std::array<int, 4> OwnEvent(int key, int script) { return {0, 0, script, key}; }

/// A level script of calls.
inline fixtures::LevelScript Script(int id, std::vector<fixtures::ScriptLine> lines)
{
    fixtures::LevelScript s;
    s.id = id;
    s.lines = std::move(lines);
    return s;
}

/// A script line calling method on the stage's actor id.
inline fixtures::ScriptLine CallActor(int id, int method, std::vector<int> params)
{
    return fixtures::ScriptLine::call(0, id, method, std::move(params));
}

} // namespace doortest
