// Stage status save over the bosses' lightning: electric nets made by the
// actor factory from level records, stretched over way points whose
// positions and links (and the nets' first way points) are the input's
// first 152 bytes, as the level file gives them, with a barrel that keeps a
// record among them. The rest of the input is read as "thorskstatus.sav"
// and applied as the game applies it when a stage is continued; then one
// net is switched on, another struck, a ring of lightning, a strike at the
// hero, black balls and a black hole are made and play out around the hero,
// the records are applied again as on a respawn, and the stage plays on.
//
// The input opens with edits of the level file's values (statussave::LevelEdits), which
// reach every position, direction point, way point, id and property of the stage;
// the rest of the input follows them as described.

#include "FuzzTarget.h"
#include "StatusSaveStage.h"

#include "CActor_BlackBall.h"
#include "CActor_EleNet.h"
#include "CActor_FlashEle.h"
#include "CActorsManager.h"
#include "SFX_PooledParticles.h"

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace {

using statussave::Stage;
using zoz::core::vector3df;

/// Twelve way points of three words (x, z, link) and the first way points
/// of the stage's two nets.
enum { WAY_POINTS = 12, NETS = 2, WORDS = 3 * WAY_POINTS + NETS, WORD_BYTES = 4 * WORDS };
typedef std::array<int, WORDS> Words;

/// A square (0-3), an open chain of five (4-8) and three way points that
/// link back into the square's chain (9-11).
const Words kSeedWords = {
    2000, 0, 1, 0, 2000, 2, -2000, 0, 3, 0, -2000, -1,                     // square
    4000, 4000, 5, 5000, 4000, 6, 5000, 5000, 7, 4500, 5500, 8, 4000, 5000, -1, // five corners
    -4000, 0, 10, -4000, 1000, 11, -5000, 1000, 0,                        // into the square
    0, 4,
};

Words wordsOf(const uint8_t* data)
{
    Words w;
    for (int i = 0; i < WORDS; ++i)
        w[i] = statussave::readInt(data + 4 * i);
    return w;
}

/// Where the records are: the nets, then the barrel.
enum { NET_ON = 0, NET_STRUCK = 1, BARREL = 2 };

bool build(Stage& stage, const Words& w)
{
    stage.particles<CSfxHitChipParticle>(42, 57);
    stage.particles<CSfxJumpSmokeParticle>(32, 39);
    std::vector<fixtures::LevelWayPoint> points;
    for (int i = 0; i < WAY_POINTS; ++i) {
        fixtures::LevelWayPoint p;
        p.id = i;
        p.position = {w[3 * i], 1000, w[3 * i + 1]};
        p.next = w[3 * i + 2];
        points.push_back(p);
    }
    std::vector<fixtures::LevelActor> records = {
        statussave::record(259, {0, 1000, 0}, {}, w[3 * WAY_POINTS]),
        statussave::record(259, {4500, 1000, 4500}, {}, w[3 * WAY_POINTS + 1]),
        statussave::record(28, {800, 0, 400}, {10, 0, 2, 1, 1}),
    };
    return stage.load(fixtures::LevelWriter()
                          .actors(statussave::numbered(records))
                          .wayPoints(points)
                          .application({})
                          .bytes());
}

template <class T>
T* make(Stage& stage, int id)
{
    return dynamic_cast<T*>(stage.actors().CreateTempActor(id));
}

/// The hero walks through the nets and the magic made around him.
void playOn(Stage& stage)
{
    if (CActor_EleNet* on = stage.at<CActor_EleNet>(NET_ON))
        on->METHOD_ACTIVATE(1);
    CActor_BlackBall* striker = make<CActor_BlackBall>(stage, 10003);
    if (striker)
        striker->InitForCreate(vector3df(4500, 0, 4500), 1000, false);
    if (CActor_EleNet* struck = stage.at<CActor_EleNet>(NET_STRUCK))
        struck->StartLight(striker);
    CActor_EleCircle* ring = make<CActor_EleCircle>(stage, 10002);
    if (ring) {
        ring->StartEffect(vector3df(0, 0, 0));
        ring->Active_Init(vector3df(0, 0, 0), 300);
    }
    if (CActor_FlashEle* flash = make<CActor_FlashEle>(stage, 10001))
        flash->Active_Init(vector3df(0, 1000, 0), vector3df(0, 0, 0), 100, 100, FLASHELE_TYPE_HERO);
    if (CActor_FlashEle* rising = make<CActor_FlashEle>(stage, 10001))
        rising->Active_Init(vector3df(300, 0, 0), vector3df(300, 0, 0), 0, 0, FLASHELE_TYPE_RISE);
    if (CActor_BlackBall* bomb = make<CActor_BlackBall>(stage, 10003))
        bomb->InitForCreate(vector3df(-500, 0, 0), 10, true);
    CActor_BlackHole* hole = make<CActor_BlackHole>(stage, 10004);
    if (hole) {
        hole->InitForCreate(vector3df(0, 0, -800));
        hole->EnterState(BLACKHOLE_SWELL);
    }
    const vector3df places[] = {{0, 0, 0}, {1000, 0, 0}, {4500, 800, 4500}, {0, 0, -800}, {0, 0, 19000}};
    for (const vector3df& p : places) {
        stage.hero->m_vPosition = p;
        stage.hero->groundPoint = p;
        stage.frames(20);
    }
    if (hole)
        hole->EnterState(BLACKHOLE_PAUSE);
    stage.frames(10);
    if (ring)
        ring->DeActive_Actor();
    stage.frames(2);
}

statussave::StatusFile& file()
{
    static statussave::StatusFile status("status_boss_lightning");
    return status;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t inputSize)
{
    const statussave::LevelEdits edits(input, inputSize);
    const uint8_t* data = edits.rest;
    const size_t size = edits.restSize;
    if (size < WORD_BYTES)
        return 0;
    const Words words = wordsOf(data);
    statussave::replay(
        file(), data + WORD_BYTES, size - WORD_BYTES, [&](Stage& stage) { return build(stage, words); },
        [](Stage& stage) { statussave::playAndRespawn(stage, playOn); });
    return 0;
}

static std::vector<std::string> designedSeeds()
{
    std::vector<std::string> seeds;
    const statussave::Saves saves =
        statussave::saves(file(), [](Stage& stage) { return build(stage, kSeedWords); }, playOn);
    if (!saves.usable())
        return seeds;
    const std::string words = statussave::intBytes(kSeedWords);
    statussave::addSaves(seeds, saves, words);
    statussave::addWordSeeds(seeds, saves, words);
    statussave::addCutSeeds(seeds, saves, words);
    // Links to themselves, back to the start, out of range and negative;
    // first way points out of range; corners far apart.
    for (int link : {0, 11, 12, -5, 0x7FFFFFFF, (int)0x80000000}) {
        Words w = kSeedWords;
        for (int i = 0; i < WAY_POINTS; ++i)
            w[3 * i + 2] = link;
        seeds.push_back(statussave::intBytes(w) + saves.fresh);
    }
    Words own = kSeedWords;
    for (int i = 0; i < WAY_POINTS; ++i)
        own[3 * i + 2] = i;
    seeds.push_back(statussave::intBytes(own) + saves.fresh);
    for (int first : {-1, 12, 0x7FFFFFFF}) {
        Words w = kSeedWords;
        w[3 * WAY_POINTS] = w[3 * WAY_POINTS + 1] = first;
        seeds.push_back(statussave::intBytes(w) + saves.fresh);
    }
    Words wide = kSeedWords;
    for (int i = 0; i < WAY_POINTS; ++i) {
        wide[3 * i] = i % 2 ? 0x7FFFFFFF : (int)0x80000000;
        wide[3 * i + 2] = (i + 1) % WAY_POINTS;
    }
    seeds.push_back(statussave::intBytes(wide) + saves.fresh);
    seeds.push_back(words);
    return seeds;
}

std::vector<std::string> ThorskFuzzSeeds() { return statussave::withLevelEditSeeds(designedSeeds()); }
