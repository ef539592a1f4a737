// Sprites and bitmap text through the GL driver's 2D batching: each frame
// draws 2,000 sprite modules and 200 strings of 40 characters (10,000
// quads). Compared in the same run with the same quads drawn as one batched
// call each (a flush after every quad), and with the quads handed straight
// to the driver's batched image drawing.
//
// Reports the time per frame and the GL draw calls of a frame.

#include "ASprite.h"
#include "CFileSystem.h"
#include "CImage.h"
#include "COpenGLESDriver.h"
#include "CZozDevice.h"
#include "HeadlessGLContext.h"
#include "ITexture.h"
#include "SVudoredeCreationParameters.h"
#include "SpriteWriter.h"

#include <GLES/gl.h>
#include <benchmark/benchmark.h>

#include "BenchPeers.h"

#include <cstdio>
#include <string>
#include <unistd.h>

using namespace zoz;

namespace {

// One Scene, built on first use and shared by the three benchmarks, holds the GL context, the
// driver, one atlas texture and a sprite and a font that both draw from it. The sprite benchmark
// goes through ASprite, while the other two share drawQuads, which works out the positions and
// source rectangles itself and differs only in whether it flushes. Every frame opens the scene,
// then its 2D part, closes them in reverse and waits for GL. These counts also feed report(), so
// the loops and the quads-per-draw figure change together.
constexpr int kModules = 2000;
constexpr int kStrings = 200;
constexpr int kChars = 40;

struct Scene {
    Scene()
    {
        // Without a context every pointer stays null; the benchmarks test the driver and skip, and
        // the destructor checks what it drops.
        if (!gl.create(320, 480))
            return;
        SVudoredeCreationParameters params;
        params.WindowSize = core::dimension2d<s32>(320, 480);
        fs = io::createFileSystem();
        g_zozFileSystem = fs;
        driver = static_cast<video::COpenGLESDriver*>(video::createOpenGLES1Driver(params, fs, nullptr));
        driver->setOrthoOrientation(video::EOO_90);
        ASprite::SetVideoDriver(driver);

        video::CImage* image = new video::CImage(video::ECF_A8R8G8B8, core::dimension2d<s32>(128, 128));
        for (u32 y = 0; y < 128; ++y)
            for (u32 x = 0; x < 128; ++x)
                image->setPixel(x, y, video::SColor(255, x * 2, y * 2, 128));
        // Added before the sprites are loaded, since they name their texture "bench_atlas".
        texture = driver->addTexture("bench_atlas", image);
        image->drop();

        // Sixteen 16 x 16 modules, one frame each; a font of 256 8 x 12 glyphs.
        fixtures::SpriteDesc art;
        // Eight modules to a row: module 9 sits at (16, 16). Frame k holds just module k, so a
        // frame number is also a module number.
        for (int k = 0; k < 16; ++k) {
            art.modules.push_back({0, 0, (k % 8) * 16, (k / 8) * 16, 16, 16});
            fixtures::SpriteFModule m;
            m.index = k;
            art.frames.push_back({{m}});
        }
        std::vector<fixtures::FontGlyph> glyphs(256);
        // Sixteen glyphs to a row, with rows 8 pixels apart: 'A' is 65, so it starts at (8, 32).
        // drawQuads repeats this arithmetic and has to follow any change to it.
        for (int k = 0; k < 256; ++k)
            glyphs[size_t(k)] = {(k % 16) * 8, (k / 16) * 8, 8, 12, 0};
        sprite = load(fixtures::makeSprite(art), "bench_sprite");
        font = load(fixtures::makeSprite(fixtures::makeFontDesc(glyphs, 1)), "bench_font");
        font->LoadCharacterMap();
        // Steps of 7 run through all 26 letters before one repeats: A, H, O, V, C and so on. There
        // are no spaces, so each character counts as a quad.
        for (int i = 0; i < kChars; ++i)
            line.push_back(wchar_t('A' + (i * 7) % 26));
    }
    ASprite* load(const fixtures::Bytes& bytes, const std::string& name)
    {
        const std::string path = "/tmp/" + name + std::to_string(getpid()) + ".bsprite";
        // The sprite is loaded by path, so the bytes go through a temporary file that is removed
        // once LoadSprite returns.
        fixtures::saveBytes(path, bytes);
        ASprite* s = new ASprite;
        s->LoadSprite(path.c_str(), "bench_atlas");
        std::remove(path.c_str());
        return s;
    }
    ~Scene()
    {
        if (sprite)
            sprite->drop();
        if (font)
            font->drop();
        // ASprite's shared driver pointer is cleared before the driver is dropped, and the context
        // goes last, so that it still exists while the driver shuts down.
        ASprite::SetVideoDriver(nullptr);
        if (driver)
            driver->drop();
        if (fs)
            fs->drop();
        gl.destroy();
    }

    host::HeadlessGLContext gl;
    io::IFileSystem* fs = nullptr;
    video::COpenGLESDriver* driver = nullptr;
    // Not dropped by the destructor, unlike the sprites.
    video::ITexture* texture = nullptr;
    ASprite* sprite = nullptr;
    ASprite* font = nullptr;
    std::wstring line;
};

Scene& scene()
{
    // Built before the timed loop of whichever benchmark runs first, so its cost is in no frame
    // time.
    static Scene s;
    return s;
}

void report(benchmark::State& state, u32 drawCalls)
{
    state.counters["draws_per_frame"] = drawCalls;
    // With 4 draw calls this gives 10,000 / 4 = 2,500; zero calls give 0 instead of a division by
    // zero.
    state.counters["quads_per_draw"] =
        drawCalls ? static_cast<double>(kModules + kStrings * kChars) / drawCalls : 0.0;
}

void BM_SpritesAndText_Batched(benchmark::State& state)
{
    Scene& s = scene();
    if (!s.driver) {
        state.SkipWithError("no GL context");
        return;
    }
    u32 drawCalls = 0;
    for (auto _ : state) {
        s.driver->beginScene();
        s.driver->beginScene2D();
        // The moduli keep a 16-pixel module inside 480 x 320: x is at most 463 and y at most 303.
        // Module 100 lands at (236, 84) with frame 4.
        for (int i = 0; i < kModules; ++i)
            s.sprite->PaintFModule(i % 16, 0, (i * 7) % 464, (i * 13) % 304, i & 3, 0, 0, 255, 0, 100, 100, nullptr);
        for (int i = 0; i < kStrings; ++i)
            s.font->DrawString(s.line.c_str(), 4, 30 + (i * 11) % 280, 0, 0, 255, -1, 0, 100, false, false, 0);
        s.driver->endScene2D();
        s.driver->endScene();
        // Waits for GL to complete the frame, so its work is counted in this iteration and not in
        // a later one.
        glFinish();
        drawCalls = s.driver->getDrawCall2DCount();
    }
    report(state, drawCalls);
}

// The same 10,000 quads (sizes and places as above) straight through the driver.
void drawQuads(benchmark::State& state, bool flushEach)
{
    Scene& s = scene();
    if (!s.driver) {
        state.SkipWithError("no GL context");
        return;
    }
    u32 drawCalls = 0;
    const video::SColor white(255, 255, 255, 255);
    for (auto _ : state) {
        s.driver->beginScene();
        s.driver->beginScene2D();
        for (int i = 0; i < kModules; ++i) {
            const int k = i % 16;
            s.driver->draw2DImage(s.texture, core::position2d<s32>((i * 7) % 464, (i * 13) % 304),
                                  core::rect<s32>((k % 8) * 16, (k / 8) * 16, (k % 8) * 16 + 16, (k / 8) * 16 + 16),
                                  nullptr, white, true);
            // A flush here leaves the next quad nothing to be merged with.
            if (flushEach)
                s.driver->flush();
        }
        for (int i = 0; i < kStrings; ++i) {
            for (int c = 0; c < kChars; ++c) {
                // The character code picks the glyph's cell: 'H' is 72, giving the rectangle from
                // (64, 32) to (72, 44). Characters advance by 9, the 8-pixel glyph plus 1.
                const int g = s.line[size_t(c)];
                s.driver->draw2DImage(s.texture, core::position2d<s32>(4 + c * 9, (i * 11) % 280 + 7),
                                      core::rect<s32>((g % 16) * 8, (g / 16) * 8, (g % 16) * 8 + 8, (g / 16) * 8 + 12),
                                      nullptr, white, true);
                if (flushEach)
                    s.driver->flush();
            }
        }
        s.driver->endScene2D();
        s.driver->endScene();
        glFinish();
        drawCalls = s.driver->getDrawCall2DCount();
    }
    report(state, drawCalls);
}

void BM_SameQuads_OneDrawEach(benchmark::State& state) { drawQuads(state, true); }
void BM_SameQuads_DriverBatched(benchmark::State& state) { drawQuads(state, false); }

} // namespace

BENCHMARK(BM_SpritesAndText_Batched)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SameQuads_OneDrawEach)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SameQuads_DriverBatched)->Unit(benchmark::kMillisecond);
int main(int argc, char** argv)
{
    // The benchmarks are paired by name in these strings, so renaming a function means changing
    // them too.
    return runWithRatios(argc, argv,
                         {{"sprites and text, against one draw a quad: engine / peer time", "BM_SpritesAndText_Batched",
                           "BM_SameQuads_OneDrawEach"},
                          {"sprites and text, against the driver's batched quads: engine / peer time",
                           "BM_SpritesAndText_Batched", "BM_SameQuads_DriverBatched"}});
}
