// Mixing 32 voices for one second of output on one core: the software mixer
// (mono 22,050 Hz voices resampled to 32,000 Hz and panned around the
// listener, pulled in 512-frame blocks, the rings refilled as the engine
// does) against SDL_mixer mixing the same voices on the same panning into
// the same output format, in the same run. Items are voices x seconds mixed;
// the ratio at the end is the mixer's time over SDL_mixer's (below 1 means
// the mixer is faster).

#include <benchmark/benchmark.h>

#include "BenchPeers.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "DriverIPhoneRemoteIO.h"
#include "PellixAlloc.h"
#include "PullAudioOutput.h"
#include "SoundWriter.h"

namespace {

const int kVoices = 32;
const int kOutputRate = 32000;
const int kSourceRate = 22050;
const int kBlock = 512;

std::vector<int16_t> voiceSamples(int v)
{
    return fixtures::sineWave(1, kSourceRate, 200.0 + 37.0 * v, 1.0, 3000);
}

void BM_AudioMix_Pellix(benchmark::State& state)
{
    host::PullAudioOutput::install();
    auto* driver = static_cast<pellix::DriverIPhoneRemoteIO*>(pellix::CreateDriver());
    host::PullAudioOutput* unit = host::PullAudioOutput::current();
    std::vector<std::vector<int16_t>> sources;
    std::vector<pellix::DriverSourceInterface*> voices;
    std::vector<size_t> offsets(kVoices, 0);
    pellix::TrackParams params{1, kSourceRate, 16, kSourceRate};
    const size_t bufferFrames = kSourceRate / 4;
    for (int v = 0; v < kVoices; ++v) {
        sources.push_back(voiceSamples(v));
        pellix::DriverSourceInterface* voice = driver->CreateDriverSource(&params, nullptr, 0);
        const double angle = 2.0 * M_PI * v / kVoices;
        const float position[3] = {float(5.0 * std::cos(angle)), 0.0f, float(5.0 * std::sin(angle))};
        voice->Set3DParameter(8, position);
        voice->Play();
        voices.push_back(voice);
    }
    auto refill = [&]() {
        for (int v = 0; v < kVoices; ++v) {
            while (voices[size_t(v)]->NeedData()) {
                if (offsets[size_t(v)] + bufferFrames > sources[size_t(v)].size())
                    offsets[size_t(v)] = 0;
                voices[size_t(v)]->UploadData(sources[size_t(v)].data() + offsets[size_t(v)], int(bufferFrames * 2));
                offsets[size_t(v)] += bufferFrames;
            }
        }
    };
    std::vector<int16_t> out(kBlock * 2);
    for (auto _ : state) {
        for (int frames = 0; frames < kOutputRate; frames += kBlock) {
            refill();
            unit->pull(out.data(), kBlock);
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kVoices);
    for (pellix::DriverSourceInterface* voice : voices)
        driver->DestroyDriverSource(voice);
    pellix::PellixDelete(driver);
    pellix::SetAudioOutputUnitFactory(nullptr);
}

std::atomic<long> s_mixedFrames{0};

void countFrames(void*, Uint8*, int bytes) { s_mixedFrames += bytes / 4; }

void BM_AudioMix_SDLMixer(benchmark::State& state)
{
    // The disk driver without delay mixes as fast as it can into /dev/null, on SDL's own thread.
    SDL_setenv("SDL_AUDIODRIVER", "disk", 1);
    SDL_setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    SDL_setenv("SDL_DISKAUDIODELAY", "0", 1);
    if (SDL_Init(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(kOutputRate, AUDIO_S16SYS, 2, kBlock) != 0) {
        state.SkipWithError("SDL_mixer cannot open its output");
        return;
    }
    Mix_AllocateChannels(kVoices);
    std::vector<Mix_Chunk*> chunks;
    for (int v = 0; v < kVoices; ++v) {
        const std::string wav = fixtures::riffWave(1, kSourceRate, voiceSamples(v));
        Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), int(wav.size())), 1);
        chunks.push_back(chunk);
        const double angle = 2.0 * M_PI * v / kVoices;
        const double right = std::sqrt((std::cos(angle) + 1.0) * 0.5);
        const double left = std::sqrt(1.0 - right * right);
        Mix_SetPanning(v, Uint8(254 * left), Uint8(254 * right));
        Mix_PlayChannel(v, chunk, -1);
    }
    Mix_SetPostMix(&countFrames, nullptr);
    for (auto _ : state) {
        const long target = s_mixedFrames.load() + kOutputRate;
        const auto start = std::chrono::steady_clock::now();
        while (s_mixedFrames.load() < target)
            std::this_thread::yield();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.SetItemsProcessed(state.iterations() * kVoices);
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    for (Mix_Chunk* chunk : chunks)
        Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_Quit();
}

BENCHMARK(BM_AudioMix_Pellix)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AudioMix_SDLMixer)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    return runWithRatios(argc, argv,
                         {{"mixing, against SDL_mixer: engine / peer time", "BM_AudioMix_Pellix",
                           "BM_AudioMix_SDLMixer"}});
}
