// A whole game frame of the sample stage on the null video driver, in the
// order the gameplay session runs it: the hero runs along the camera route
// through the stage collision, the AI manager runs its frame (cinematics,
// the level database with its level object, its background, which clips the
// scene's segments and moves the sky, and the camera, which follows), the
// scene manager animates, then traverses and submits the stage for drawing,
// and the AI manager draws. Reported: microseconds per frame, with the
// segments shown and the triangles drawn in the last frame. The stage's
// actors other than the hero are not created here.

#include <benchmark/benchmark.h>

#include "CAIManager.h"
#include "CActor_Hero.h"
#include "CActorsManager.h"
#include "CBackGround.h"
#include "CGameCamera.h"
#include "CGameObjectManager.h"
#include "CTavrixPhysics.h"
#include "ICameraSceneNode.h"
#include "IFileSystem.h"
#include "IReadFile.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"
#include "SampleStage.h"
#include "zoz.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

using namespace zoz;
using core::vector3df;
using L = fixtures::SampleStageLayout;

namespace {

/// The sample stage loaded as the game loads it, minus the actors.
struct StageWorld {
    StageWorld()
    {
        files = fixtures::sampleStage();
        device = createDevice(video::EDT_NULL, core::dimension2d<s32>(480, 320), 16);
        smgr = device->getSceneManager();
        ai.m_pActorsManager = new CActorsManager;
        ai.InitializeAIManagerByStep();
        background = ai.m_pBackGround;
        for (const char* name : {"scene.bdae", "skybox.bdae"}) {
            std::string& bytes = files["Stage/Stage0/" + std::string(name)];
            io::IReadFile* file = device->getFileSystem()->createMemoryReadFile(bytes.data(), (s32)bytes.size(),
                                                                                name, false);
            scene::ISceneNode* node = smgr->loadColladaScene(file);
            file->drop();
            smgr->getRootSceneNode()->addChild(node);
            (name[1] == 'c' ? background->m_pSceneNode : background->m_pSkyNode) = node;
        }
        const std::string& phy = files["Stage/Stage0/Stage.PHY"];
        background->m_pPhysics = new CTavrixPhysics(background);
        background->m_pPhysics->LoadPhysicsFromMemory((const unsigned char*)phy.data(), phy.size(), 0, 0);

        const std::string& lev = files["Stage/Stage0/Design.lev"];
        ai.m_pGameObjectManager->LoadFromMemory((const unsigned char*)lev.data(), lev.size(), "Design.lev");
        camera = ai.m_pGameCamera;
        camera->m_pCameraNode = smgr->addCameraSceneNode(nullptr, vector3df(0, 400, -1000), vector3df(0, 0, 0));
        camera->m_pCameraNode->grab(); // the camera holds its node
        smgr->setActiveCamera(camera->m_pCameraNode);
        camera->Initialize();
        camera->LoadWP();
        background->m_pSceneManager = smgr;
        background->OptimizeHierarchy(smgr->getRootSceneNode(), 0, 0);
        background->SetupBGSegmentList();

        hero = new CActor_Hero;
        ai.m_pActorsManager->m_pHero = hero;
        hero->m_nType = 1;
        hero->m_fFrameTime = 30.0f;
        hero->speed = 20;
        camera->SetTargetActor(hero);
        camera->UpdateCamera();
        camera->StickCameraDirToWPDir(1);
        camera->InterpolateEyePositionToTarget(1, 0);
    }
    ~StageWorld()
    {
        ai.m_pActorsManager->m_pHero = nullptr;
        delete hero;
        background->ReleaseBackGround();
        device->drop();
    }

    /// One frame: the hero's move, the camera, the background, the scene.
    void Frame()
    {
        hero->m_vPrevPosition = hero->m_vPosition;
        vector3df p = hero->m_vPosition;
        int kind = 0;
        vector3df normal;
        background->MoveWithSpeed(p, vector3df(direction * 20.0f, 0, 0), hero, 1, nullptr, &kind, &normal);
        if (p.X == hero->m_vPosition.X || p.X > L::FLOOR_X1 - 600 || p.X < 0) {
            direction = -direction; // turn back at the ends and at a step too high
            hero->moveHeading = (hero->moveHeading + 32768) & 0xFFFF;
        }
        hero->m_vPosition = hero->groundPoint = hero->curPosition = p;
        // The AI manager's frame: cinematics, the level database, the
        // background, the camera; then the scene; then the drawing.
        ai.Update(30.0f);
        smgr->update((float)30, false);
        video::IVideoDriver* driver = smgr->getVideoDriver();
        driver->beginScene();
        smgr->drawAll();
        ai.Render();
        driver->endScene();
    }

    std::map<std::string, std::string> files;
    VudoredeDevice* device = nullptr;
    scene::ISceneManager* smgr = nullptr;
    CAIManager ai;
    CBackGround* background = nullptr; // the AI manager's
    CGameCamera* camera = nullptr;
    CActor_Hero* hero = nullptr;
    float direction = 1.0f;
};

void BM_StageFrame(benchmark::State& state)
{
    StageWorld world;
    int shown = 0;
    float reach = 0;
    for (auto _ : state) {
        world.Frame();
        reach = std::max(reach, world.hero->m_vPosition.X);
    }
    for (_BGSegmentNode* s = world.background->m_pSegments; s; s = s->next)
        shown += s->shown;
    // What the last frame drew, and how far along the stage the hero ran.
    state.counters["segments_shown"] = shown;
    state.counters["triangles_drawn"] = world.smgr->getVideoDriver()->getPrimitiveCountDrawn();
    state.counters["hero_reach_x"] = reach;
    state.counters["us_per_frame"] =
        benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StageFrame)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
