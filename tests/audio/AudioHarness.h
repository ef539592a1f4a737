#pragma once

// A real audio engine over the pull output unit: tests load sounds from
// memory, step the engine at the game's 1/15 s and pull the mixed blocks.

#include <string>
#include <vector>

#include "PellixAlloc.h"
#include "PellixEngine.h"
#include "PullAudioOutput.h"
#include "StreamMemoryBuffer.h"

struct AudioHarness {
    pellix::PellixEngine* engine = nullptr;
    host::PullAudioOutput* unit = nullptr;

    AudioHarness()
    {
        host::PullAudioOutput::install();
        engine = pellix::PellixEngine::GetPellixEngine();
        engine->Initialize();
        unit = host::PullAudioOutput::current();
    }
    ~AudioHarness()
    {
        pellix::PellixDelete(pellix::PellixEngine::s_pellixEngine);
        pellix::SetAudioOutputUnitFactory(nullptr);
    }
    AudioHarness(const AudioHarness&) = delete;
    AudioHarness& operator=(const AudioHarness&) = delete;

    /// A data object over a copy of the bytes.
    pellix::DataHandle load(const std::string& bytes, int decoderType = 1, int group = 2, void* decoderParams = nullptr)
    {
        pellix::StreamMemoryBufferParams params;
        params.data = bytes.data();
        params.size = int(bytes.size());
        params.copy = true;
        return engine->LoadDataSource(0, &params, decoderType, decoderParams, group);
    }
    void step(int count = 1)
    {
        for (int i = 0; i < count; ++i)
            engine->Update(1.0f / 15.0f);
    }
    std::vector<int16_t> pull(int frames) { return unit->pull(frames); }
    pellix::PellixEngineInternal* internal() const { return pellix::PellixEngine::m_internal; }
};
