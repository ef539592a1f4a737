// The sample bundle's catalogue page (its banner, style sheet and links) in
// the promotion view: its render in the page renderer process (the spawn,
// the layout, the picture and the answer read back) as a page load costs
// it, and the cost a frame then pays to show the rendered page (a copy of
// its picture). Beside them in the same run, the peer: the page laid out
// once in this process and drawn again on every frame, as the view did
// before it had a renderer of its own.
//
// Reports the time per load and per frame.

#include "PageRenderer.h"
#include "UIWebView.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

/// The catalogue page, written beside the bundle's style sheet and banner.
struct Catalogue {
    std::string url;
    std::string html;
    Catalogue()
    {
        const fs::path bundle = THORSK_BUNDLE_DIR;
        std::ifstream in(bundle / "response_EN.txt", std::ios::binary);
        const std::string response((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t first = response.find("<SEPARATOR>");
        const size_t second = first == std::string::npos ? first : response.find("<SEPARATOR>", first + 11);
        if (second == std::string::npos)
            return;
        html = response.substr(first + 11, second - first - 11);
        char pattern[] = "/tmp/thorsk-bench-page-XXXXXX";
        if (!mkdtemp(pattern))
            return;
        dir = pattern;
        fs::copy(bundle / "html/core", dir, fs::copy_options::recursive);
        std::ofstream(dir / "games.htm", std::ios::binary) << html;
        url = "file://" + (dir / "games.htm").string();
    }
    ~Catalogue()
    {
        std::error_code ec;
        if (!dir.empty())
            fs::remove_all(dir, ec);
    }
    fs::path dir;
};

const Catalogue& catalogue()
{
    static const Catalogue page;
    return page;
}

struct Finished : host::UIWebViewDelegate {
    bool finished = false;
    void webViewDidFinishLoad(host::UIWebView*) override { finished = true; }
};

/// A load of the page: the renderer spawned, the page laid out and drawn
/// there, its answer read (no run loop: the view waits for the answer).
void BM_CatalogueRenderInRendererProcess(benchmark::State& state)
{
    if (catalogue().url.empty()) {
        state.SkipWithError("no sample bundle");
        return;
    }
    host::UIWebView view;
    Finished delegate;
    view.setDelegate(&delegate);
    view.setPageFolder(catalogue().dir.string());
    for (auto _ : state) {
        delegate.finished = false;
        view.loadRequest(catalogue().url);
        if (!delegate.finished) {
            state.SkipWithError("the page did not load");
            return;
        }
    }
}
BENCHMARK(BM_CatalogueRenderInRendererProcess)->Unit(benchmark::kMillisecond);

/// The page's layout and picture alone, in this process: the renderer's own work.
void BM_CatalogueLayoutAndPictureInProcess(benchmark::State& state)
{
    host::PageRequest request{catalogue().html, catalogue().url, 320, 480};
    for (auto _ : state) {
        host::RenderedPage page;
        std::string error;
        benchmark::DoNotOptimize(host::layOutPage(request, page, error));
    }
}
BENCHMARK(BM_CatalogueLayoutAndPictureInProcess)->Unit(benchmark::kMillisecond);

/// A frame showing the rendered page: its picture copied to the screen's.
void BM_FrameShowsRenderedPage(benchmark::State& state)
{
    host::UIWebView view;
    Finished delegate;
    view.setDelegate(&delegate);
    view.setPageFolder(catalogue().dir.string());
    view.loadRequest(catalogue().url);
    if (!delegate.finished) {
        state.SkipWithError("the page did not load");
        return;
    }
    std::vector<uint8_t> rgba;
    for (auto _ : state) {
        view.renderPage(rgba);
        benchmark::DoNotOptimize(rgba.data());
    }
}
BENCHMARK(BM_FrameShowsRenderedPage)->Unit(benchmark::kMicrosecond);

/// Peer: a frame drawing the laid-out page again, as every frame did when
/// the view laid pages out in the game's process.
void BM_FrameDrawsPageAgainPeer(benchmark::State& state)
{
    host::PageRequest request{catalogue().html, catalogue().url, 320, 480};
    std::string error;
    const std::unique_ptr<host::LaidOutPage> page = host::LaidOutPage::layOut(request, error);
    if (!page) {
        state.SkipWithError("the page was refused");
        return;
    }
    std::vector<uint8_t> rgba;
    for (auto _ : state) {
        page->draw(rgba, 320, 480, error);
        benchmark::DoNotOptimize(rgba.data());
    }
}
BENCHMARK(BM_FrameDrawsPageAgainPeer)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
