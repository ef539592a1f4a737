// The worst frame of a busy stage for the game effects: every pooled
// particle effect, every effect mesh and every own trail in use at once, the
// slide smoke, the bow wave and a shake running, updated and drawn with the
// null driver (the effects' own work and the particle nodes' steps, no GL).
// The report's time is per frame, in microseconds.

#include "ASprite.h"
#include "CAIManager.h"
#include "CActor_Hero.h"
#include "CActorsManager.h"
#include "CDevice.h"
#include "CFileSystem.h"
#include "CGame.h"
#include "CNullDriver.h"
#include "CRandom.h"
#include "CSceneManager.h"
#include "CZozDevice.h"
#include "CSpecialFXManager.h"
#include "EffectsSample.h"
#include "ICameraSceneNode.h"
#include "Memory.h"
#include "SFX_3DSprite.h"
#include "SFX_PooledParticles.h"
#include "SFX_ShockWave.h"
#include "SFX_TrailSceneNode.h"
#include "SfxEngine.h"
#include "os.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace zoz;
using core::vector3df;

namespace {

// A hand-driven clock. It moves only when the frame loop adds 60, so the effects age by the same
// step per frame however fast the machine runs.
zoz::u32 g_now = 1000;
zoz::u32 Now(void*) { return g_now; }

/// The effect scenes and textures in a scratch folder that becomes the working directory.
std::string WriteSampleEffects()
{
    // The folder name is fixed, so a later run writes over files left by an earlier one.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "thorsk_bench_effects";
    for (const auto& [name, bytes] : fixtures::sampleEffects()) {
        const std::filesystem::path path = dir / name;
        // Sample names may contain folders, which must exist before the stream can create the
        // file.
        std::filesystem::create_directories(path.parent_path());
        // The temporary stream closes at the end of the statement, so the file is complete before
        // anything loads it.
        std::ofstream(path, std::ios::binary).write(bytes.data(), (std::streamsize)bytes.size());
    }
    return dir.string();
}

/// Plays every idle pooled effect again somewhere around the hero.
void KeepEverythingPlaying(CSpecialFXManager& fx)
{
    // Slots are laid out in rows of twelve, 300 units apart: slot 25 goes to x = 300, z = 600.
    // Empty slots and effects still playing are left alone.
    for (int slot = 0; slot < CSpecialFXManager::PARTICLE_POOL_SIZE; ++slot) {
        ISfxParticle* effect = fx.m_pParticles[slot];
        if (effect && !effect->m_bPlaying)
            effect->Play(vector3df((float)(slot % 12) * 300.0f, 0, (float)(slot / 12) * 300.0f),
                         vector3df(0, 1, 0), false);
    }
    // Only records marked free are started again; one in use keeps its progress.
    for (SSfx3DSprite* record : fx.m_p3DSprites)
        if (record && record->bFree)
            record->PlayAt(0, 0, 0);
}

void BM_EffectsBusyFrame(benchmark::State& state)
{
    // Kept so that the working directory can be put back at the end. The early return below comes
    // before any engine object exists, so it has nothing to release.
    const std::string previous = std::filesystem::current_path().string();
    const std::string dir = WriteSampleEffects();
    if (chdir(dir.c_str()) != 0) {
        state.SkipWithError("no scratch folder");
        return;
    }
    // The hand-driven clock is installed before the timer is initialised and before any engine
    // object is created.
    os::Timer::setRealTimeSource(&Now);
    os::Timer::initTimer();

    io::IFileSystem* fs = io::createFileSystem();
    video::CNullDriver* driver = new video::CNullDriver(fs, core::dimension2d<s32>(480, 320));
    scene::CSceneManager* smgr = new scene::CSceneManager(driver, fs, nullptr);
    // These three settings are process-wide and point at objects local to this function, so they
    // are cleared again before those objects are dropped.
    g_zozFileSystem = fs;
    ASprite::SetVideoDriver(driver);
    SfxUseEngine(smgr, driver);
    scene::ICameraSceneNode* camera =
        smgr->addCameraSceneNode(nullptr, vector3df(0, 600, -2500), vector3df(0, 200, 0), -1);
    smgr->setActiveCamera(camera);

    CRandom random;
    CGame* game = GAME_NEW CGame;
    game->m_pDevice = GAME_NEW CDevice;
    game->m_pDevice->m_nDeviceClass = 2;
    game->m_pAIManager = GAME_NEW CAIManager;
    CActorsManager* actors = GAME_NEW CActorsManager;
    game->m_pAIManager->m_pActorsManager = actors;
    CActor_Hero* hero = GAME_NEW CActor_Hero;
    // Matches the 60 that the clock advances per frame.
    hero->m_fFrameTime = 60.0f;
    hero->m_vMoveDirection = vector3df(1, 0, 0);
    actors->m_pHero = hero;

    CSpecialFXManager* fx = GAME_NEW CSpecialFXManager(game);
    fx->Load();
    fx->SetFPS();
    for (int i = 0; i < CSpecialFXManager::OWN_TRAILS; ++i) {
        CSfxTrailSceneNode* trail = fx->GetTrailNode();
        trail->Start(STrailStartParam::GetStrongBossHitTrailParam());
        // Forty points 50 units apart give each trail a length of 1,950 units. Trails lie 10 units
        // above one another: trail 3 is at y = 130.
        for (int k = 0; k < 40; ++k)
            trail->AddTrackPointWithNormal(vector3df(k * 50.0f, 100.0f + i * 10.0f, 0), vector3df(0, 1, 0));
    }
    fx->m_bSlideSmoke = true;
    fx->OpenFootWaterWave();
    fx->OpenSfxShakeScreen(1, 8, 0);
    fx->m_pShockWave->m_bActive = true;

    for (auto _ : state) {
        // The order matters: the clock moves, the timer picks it up, and idle effects restart
        // before Update, so the whole pool is busy in the frame being measured.
        g_now += 60;
        os::Timer::tick();
        KeepEverythingPlaying(*fx);
        fx->Update();
        driver->beginScene();
        smgr->drawAll();
        fx->Render();
        fx->Render2D();
        driver->endScene();
        // A wave that ended in this frame is reset with its own parameters and switched on again,
        // so the next frame has one too.
        if (!fx->m_pShockWave->m_bActive) {
            fx->m_pShockWave->Reset(fx->m_pShockWave->m_Param);
            fx->m_pShockWave->m_bActive = true;
        }
    }
    state.counters["particle_effects"] = CSpecialFXManager::PARTICLE_POOL_SIZE - 8;
    state.counters["effect_meshes"] = CSpecialFXManager::SPRITE_POOL_SIZE;

    // The effects go first, while the game, scene manager and driver they were built on still
    // exist.
    delete fx;
    // The manager must forget the hero before he is deleted, or it would hold a dangling pointer
    // while the game is torn down.
    actors->m_pHero = nullptr;
    delete hero;
    delete game;
    SfxUseEngine(nullptr, nullptr);
    ASprite::SetVideoDriver(nullptr);
    g_zozFileSystem = nullptr;
    // Scene objects are released in the reverse order of creation: camera, scene manager, driver,
    // file system.
    camera->remove();
    smgr->drop();
    driver->drop();
    fs->drop();
    os::Timer::setRealTimeSource(nullptr);
    // Leaves the scratch folder before it is deleted below.
    if (chdir(previous.c_str()) != 0) {
    }
    // With an error code, a failed removal does not throw out of the benchmark.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

BENCHMARK(BM_EffectsBusyFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
