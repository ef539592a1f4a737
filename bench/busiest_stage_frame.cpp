// A whole game frame of the busiest stage of the sample bundle (the stage
// whose level file places the most actors), loaded by the gameplay session
// from the built bundle's archives and drawn by the OpenGL ES driver into a
// headless pbuffer, as the game runs it; with its actors once, twice and four
// times over (each actor record but the hero's copied with a sideways offset
// before the actors are made).
//
// A frame is timed in four parts:
//   logic       the AI manager's frame: cinematics, every actor, the level
//               database, the background's culling, the camera, the effects;
//   traversal   the scene manager's update: animators, skinning, transforms;
//   submission  drawing: the scene's registration walk and its draw calls,
//               the actors' and effects' own drawing, the HUD (the driver
//               takes the calls; Mesa queues them), and the frame's end
//               after the raster part;
//   raster      glFinish before the frame's end: Mesa's software rasteriser
//               drawing the queued picture.
// "frame_ms" is the sum, "budget_share" that sum over the 30 ms a frame may
// take, and the ratios at the end show the growth with the actors.

#include "CAIManager.h"
#include "CActorBase.h"
#include "CActorsManager.h"
#include "CCinematic.h"
#include "CCinematicManager.h"
#include "CDevice.h"
#include "CGame.h"
#include "CGameObjectManager.h"
#include "CGamePlay.h"
#include "CMouseEventManager.h"
#include "CNDSFile.h"
#include "CLevelFileReader.h"
#include "CPad.h"
#include "CSpecialFXManager.h"
#include "CTouchPad.h"
#include "CZozDevice.h"
#include "GamePaths.h"
#include "HeadlessGLContext.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"
#include "Memory.h"
#include "PellixIphone.h"
#include "PullAudioOutput.h"
#include "StringManager.h"

#include <benchmark/benchmark.h>

#include "BenchPeers.h"

#include <GLES/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const float kFrameMs = 30.0f;

/// The built bundle: THORSK_BUNDLE, or "bundle" beside this program's folder.
std::string bundleDir()
{
    if (const char* dir = std::getenv("THORSK_BUNDLE"))
        return dir;
    std::error_code ec;
    return (fs::canonical("/proc/self/exe", ec).parent_path().parent_path() / "bundle").string();
}

bool isHero(int type) { return type == 1 || type == 116 || type == 157 || type == 174 || type == 193; }

/// Appends copies - 1 copies of every actor record but the hero's, each
/// moved sideways by a further 300.
void copyActors(CGameObjectManager& db, int copies)
{
    CGameObjectManager_Actor* records = db.GetActors();
    const int count = records->GetCount();
    for (int copy = 1; copy < copies; ++copy)
        for (int i = 0; i < count; ++i) {
            const CGameObject_Actor* from = records->GetActorFromID(i);
            if (!from || isHero(from->m_nTypeID))
                continue;
            std::unique_ptr<CGameObject_Actor> record(new CGameObject_Actor(*from));
            record->m_nID = records->GetCount();
            record->m_pActor = nullptr;
            const int side = (copy % 2 ? 1 : -1) * 300 * ((copy + 1) / 2);
            record->m_Position[2] += side;
            record->m_DirectionPoint[2] += side;
            records->m_Entries.push_back(std::move(record));
        }
}

/// The game over the bundle, in the busiest stage, ready to run frames.
class StageGame {
public:
    ~StageGame() { close(); }

    /// The stage whose level file places the most actors, and how many.
    static std::pair<int, int> busiest()
    {
        std::pair<int, int> best{-1, 0};
        for (int stage = 0; stage < CGame::STAGE_COUNT; ++stage) {
            char name[64];
            std::snprintf(name, sizeof(name), "Stage/Stage%d/Design.lev", stage);
            CNDSFile file;
            std::vector<unsigned char> bytes;
            if (!file.Open(name) || !CLevelFileReader::ReadWholeStream(&file, bytes))
                continue;
            CGameObjectManager db;
            if (db.LoadFromMemory(bytes.data(), bytes.size(), name) && db.GetActors()->GetCount() > best.second)
                best = {stage, db.GetActors()->GetCount()};
        }
        return best;
    }

    /// Opens the GL context and the game over the bundle and plays the
    /// busiest stage into its first frame, its actors `copies` times over.
    bool open(int copies, std::string& error)
    {
        if (!m_gl.create(480, 320)) {
            error = "no headless GL context: " + m_gl.error();
            return false;
        }
        char cwd[1024];
        m_oldCwd = getcwd(cwd, sizeof(cwd)) ? cwd : ".";
        m_documents = (fs::temp_directory_path() / "thorsk_bench_stage").string();
        fs::create_directories(m_documents);
        std::snprintf(g_AppDocumentPath, sizeof(g_AppDocumentPath), "%s/", m_documents.c_str());
        const std::string bundle = bundleDir();
        if (chdir(bundle.c_str()) != 0) {
            error = "no bundle at " + bundle;
            return false;
        }
        std::snprintf(g_AppPath, sizeof(g_AppPath), "%s/", bundle.c_str());
        pellix::PellixIphone::DestroyPellixEngine();
        host::PullAudioOutput::install();

        game = GAME_NEW CGame;
        game->m_pZozDevice = GAME_NEW CZozDevice;
        game->LoadArchive();
        game->m_pDevice = GAME_NEW CDevice;
        game->m_pAIManager = GAME_NEW CAIManager;
        game->m_pAIManager->InitializeAIManagerByStep();
        game->m_pPad = GAME_NEW CPad;
        game->m_pTouchPad = GAME_NEW CTouchPad;
        game->m_pMouseEventManager = GAME_NEW CMouseEventManager;
        game->m_pStringManager = GAME_NEW StringManager;
        game->m_pStringManager->RefreshPacks(1);

        const std::pair<int, int> busiestStage = busiest();
        stage = busiestStage.first;
        if (stage < 0) {
            error = "no stage in the bundle";
            return false;
        }
        game->m_nLoadStage = stage;
        game->EnterState(GAMESTATE_PLAY, 0, 0);
        bool copied = copies <= 1;
        for (int frames = 0; current() && current()->m_bLoading && frames < 400; ++frames) {
            if (game->m_pGamePlay && game->m_pGamePlay->m_bLoadFinished)
                game->m_pMouseEventManager->PadTouchEvent(240, 160, this);
            game->OnMainLoop();
            CGameObjectManager* db = game->m_pAIManager->m_pGameObjectManager;
            // Between the reading of the level file and the making of the actors.
            if (!copied && db && db->m_nLoading && db->m_nLoadingStep > 0 && db->GetActors() &&
                db->GetActors()->GetCount() > 0) {
                copyActors(*db, copies);
                copied = true;
            }
        }
        if (!current() || current()->m_bLoading || !copied) {
            error = "the stage did not load";
            return false;
        }
        // The opening cinematic would hold the actors still.
        CCinematicManager* cinematics = game->m_pAIManager->m_pCinematicManager;
        if (cinematics->m_pCurrent && cinematics->m_pCurrent->m_bRunning)
            cinematics->m_pCurrent->Stop();
        game->OnMainLoop();
        actors = game->m_pAIManager->m_pActorsManager->m_nActorCount;
        return true;
    }

    void close()
    {
        if (game) {
            delete game;
            game = nullptr;
        }
        pellix::PellixIphone::DestroyPellixEngine();
        g_AppDocumentPath[0] = '\0';
        g_AppPath[0] = '\0';
        if (!m_oldCwd.empty() && chdir(m_oldCwd.c_str()) != 0) {
        }
        m_gl.destroy();
        if (!m_documents.empty()) {
            std::error_code ec;
            fs::remove_all(m_documents, ec);
        }
    }

    /// One frame, its parts' times added to the sums (seconds).
    void frame(double (&sums)[4])
    {
        CAIManager* ai = game->m_pAIManager;
        zoz::scene::ISceneManager* scene = CZozDevice::GetSceneManager();
        const Clock::time_point t0 = Clock::now();
        ai->Update(kFrameMs);
        const Clock::time_point t1 = Clock::now();
        scene->update(kFrameMs, false);
        const Clock::time_point t2 = Clock::now();
        game->m_pZozDevice->BeginScene();
        scene->drawAll();
        ai->Render();
        if (game->m_pSFXManager)
            game->m_pSFXManager->Render();
        if (game->m_pGamePlay)
            game->m_pGamePlay->Render2d();
        const Clock::time_point t3 = Clock::now();
        glFinish();
        const Clock::time_point t4 = Clock::now();
        game->m_pZozDevice->EndScene();
        const Clock::time_point t5 = Clock::now();
        sums[0] += std::chrono::duration<double>(t1 - t0).count();
        sums[1] += std::chrono::duration<double>(t2 - t1).count();
        sums[2] += std::chrono::duration<double>((t3 - t2) + (t5 - t4)).count();
        sums[3] += std::chrono::duration<double>(t4 - t3).count();
        triangles = CZozDevice::GetVideoDriver()->getPrimitiveCountDrawn();
    }

    /// The actors that ran in the last frame (made and active).
    int activeActors() const
    {
        CActorsManager* all = game->m_pAIManager->m_pActorsManager;
        int n = 0;
        for (int i = 0; i < all->m_nActorCount; ++i)
            n += all->m_ppActors[i] && all->m_ppActors[i]->m_bActive ? 1 : 0;
        return n;
    }

    CGame* game = nullptr;
    int stage = -1;
    int actors = 0;
    unsigned triangles = 0;

private:
    CHQGameWndSession* current() const { return game->GetStateSession(game->m_nState); }

    host::HeadlessGLContext m_gl;
    std::string m_oldCwd;
    std::string m_documents;
};

void BM_BusiestStageFrame(benchmark::State& state)
{
    StageGame stage;
    std::string error;
    if (!stage.open(static_cast<int>(state.range(0)), error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    double sums[4] = {0, 0, 0, 0};
    for (auto _ : state)
        stage.frame(sums);
    const double n = static_cast<double>(state.iterations());
    const double frameMs = (sums[0] + sums[1] + sums[2] + sums[3]) * 1000.0 / n;
    state.counters["stage"] = stage.stage;
    state.counters["actors"] = stage.actors;
    state.counters["active_actors"] = stage.activeActors();
    state.counters["triangles"] = stage.triangles;
    state.counters["logic_ms"] = sums[0] * 1000.0 / n;
    state.counters["traversal_ms"] = sums[1] * 1000.0 / n;
    state.counters["submission_ms"] = sums[2] * 1000.0 / n;
    state.counters["raster_ms"] = sums[3] * 1000.0 / n;
    state.counters["frame_ms"] = frameMs;
    state.counters["budget_share"] = frameMs / kFrameMs;
}
BENCHMARK(BM_BusiestStageFrame)
    ->ArgName("copies")
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->MinTime(2.0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return runWithRatios(argc, argv,
                         {{"2x / 1x the actors: frame time", "BM_BusiestStageFrame/copies:2",
                           "BM_BusiestStageFrame/copies:1"},
                          {"4x / 1x the actors: frame time", "BM_BusiestStageFrame/copies:4",
                           "BM_BusiestStageFrame/copies:1"}});
}
