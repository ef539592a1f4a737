// The cost of presenting headless frames: a run of frames that each clear
// the view's portrait framebuffer, draw a few triangles and present it, with
// no screenshot asked (the peer) and with the picture taken on every frame.
//
// Presenting should cost nearly nothing when nobody looks at the picture:
// "ratio_to_no_screenshots" (time of the screenshot run over the time of the
// same frames without) shows what reading the picture back costs; runs of
// 60 and 240 frames show that both grow only with the frame count.

#include "EAGLContext.h"
#include "GLBackend.h"
#include "GLFramebufferOES.h"
#include "HostClock.h"
#include "HostOptions.h"
#include "UIApplication.h"

#include <benchmark/benchmark.h>

#include "BenchPeers.h"

#include <chrono>
#include <map>
#include <memory>

using namespace host;
using namespace host::oes;

namespace {

/// A headless application with the view's framebuffer: a colour
/// renderbuffer taken from the layer and a depth renderbuffer.
struct HeadlessView {
    VirtualClock clock;
    std::unique_ptr<UIApplication> app;
    EAGLContext* context = nullptr;
    CAEAGLLayer layer;
    GLuint framebuffer = 0, colour = 0, depth = 0;

    bool open()
    {
        HostOptions options;
        options.headless = true;
        app.reset(new UIApplication(options, createHeadlessBackend(nullptr), clock));
        context = EAGLContext::initWithAPI(kEAGLRenderingAPIOpenGLES1);
        if (!context || !EAGLContext::setCurrentContext(context))
            return false;
        layer.colorFormat = kEAGLColorFormatRGB565;
        layer.size.width = kViewWidth;
        layer.size.height = kViewHeight;
        glGenFramebuffersOES(1, &framebuffer);
        glGenRenderbuffersOES(1, &colour);
        glBindFramebufferOES(GL_FRAMEBUFFER_OES, framebuffer);
        glBindRenderbufferOES(GL_RENDERBUFFER_OES, colour);
        if (!context->renderbufferStorageFromDrawable(GL_RENDERBUFFER_OES, &layer))
            return false;
        glFramebufferRenderbufferOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_RENDERBUFFER_OES, colour);
        glGenRenderbuffersOES(1, &depth);
        glBindRenderbufferOES(GL_RENDERBUFFER_OES, depth);
        glRenderbufferStorageOES(GL_RENDERBUFFER_OES, GL_DEPTH_COMPONENT16_OES, kViewWidth, kViewHeight);
        glFramebufferRenderbufferOES(GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES, GL_RENDERBUFFER_OES, depth);
        return glCheckFramebufferStatusOES(GL_FRAMEBUFFER_OES) == GL_FRAMEBUFFER_COMPLETE_OES;
    }

    ~HeadlessView()
    {
        if (context) {
            EAGLContext::setCurrentContext(context);
            glDeleteFramebuffersOES(1, &framebuffer);
            glDeleteRenderbuffersOES(1, &colour);
            glDeleteRenderbuffersOES(1, &depth);
            delete context;
        }
        app.reset();
    }

    /// One frame as the GL view runs it: clear, draw, present.
    void frame(int n)
    {
        glBindFramebufferOES(GL_FRAMEBUFFER_OES, framebuffer);
        glViewport(0, 0, kViewWidth, kViewHeight);
        glClearColor(0.1f * (n % 10), 0.2f, 0.3f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        const GLfloat triangles[] = {-1, -1, 1, -1, 0, 1, -0.5f, -0.5f, 0.5f, -0.5f, 0, 0.5f};
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(2, GL_FLOAT, 0, triangles);
        glColor4f(1, 0.5f, 0, 1);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        glBindRenderbufferOES(GL_RENDERBUFFER_OES, colour);
        context->presentRenderbuffer(GL_RENDERBUFFER_OES);
    }
};

// Seconds per run of the frames without screenshots, by frame count, for the ratio.
std::map<int, double> g_plainSeconds;

void BM_HeadlessFrames(benchmark::State& state)
{
    const int frames = static_cast<int>(state.range(0));
    const bool screenshots = state.range(1) != 0;
    HeadlessView view;
    if (!view.open()) {
        state.SkipWithError("no headless GL view");
        return;
    }
    size_t pictureBytes = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < frames; ++i) {
            view.frame(i);
            if (screenshots)
                pictureBytes += view.app->lastPicture().size();
        }
        glFinish();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    benchmark::DoNotOptimize(pictureBytes);
    const double perRun = seconds / static_cast<double>(state.iterations());
    if (!screenshots)
        g_plainSeconds[frames] = perRun;
    else if (g_plainSeconds.count(frames))
        state.counters["ratio_to_no_screenshots"] = perRun / g_plainSeconds[frames];
    state.counters["us_per_frame"] = perRun * 1e6 / frames;
}
// The runs without screenshots come first so that the others can compare.
BENCHMARK(BM_HeadlessFrames)
    ->ArgNames({"frames", "screenshots"})
    ->Args({60, 0})
    ->Args({240, 0})
    ->Args({60, 1})
    ->Args({240, 1})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runWithRatios(argc, argv,
                         {{"60 frames: with / without screenshots time", "BM_HeadlessFrames/frames:60/screenshots:1",
                           "BM_HeadlessFrames/frames:60/screenshots:0"},
                          {"240 frames: with / without screenshots time", "BM_HeadlessFrames/frames:240/screenshots:1",
                           "BM_HeadlessFrames/frames:240/screenshots:0"}});
}
