#include "SoundProbe.h"

#include <filesystem>
#include <fstream>

#include "PellixIphone.h"
#include "PullAudioOutput.h"
#include "SoundWriter.h"

namespace testsupport {

namespace {
/// The group whose fader counts the steps: no sound of the game plays in it.
const int kCounterGroup = 31;
} // namespace

host::ScriptedMusicLibrary& SoundProbe::library()
{
    static host::ScriptedMusicLibrary lib;
    return lib;
}

void SoundProbe::reset(int playerState)
{
    pellix::PellixIphone::DestroyPellixEngine();
    host::PullAudioOutput::install();
    library() = host::ScriptedMusicLibrary();
    library().setState(playerState);
    pellix::SetMusicLibrary(&library());
    pellix::PellixEngine* engine = pellix::PellixIphone::GetPellixEngine();
    engine->Initialize();
    // Held at 1.0 over a very long fade: its elapsed time grows by one step at every update.
    engine->SetGroupGain(1u << kCounterGroup, 1.0f, 1.0e6f);
}

int SoundProbe::steps()
{
    pellix::PellixEngineInternal* internal = pellix::PellixEngine::m_internal;
    if (!internal)
        return 0;
    return int(internal->GetGroupFader(kCounterGroup).elapsed * 15.0f + 0.5f);
}

int SoundProbe::emitters(unsigned mask, int state)
{
    pellix::PellixEngineInternal* internal = pellix::PellixEngine::m_internal;
    if (!internal)
        return 0;
    int count = 0;
    for (pellix::Handlable* object : internal->GetEmitters()) {
        const pellix::EmitterObj* e = static_cast<const pellix::EmitterObj*>(object);
        if ((mask & (1u << e->m_group)) && e->m_targetState == state)
            ++count;
    }
    return count;
}

void SoundProbe::writeSound(const std::string& wavPath)
{
    std::string path = wavPath;
    path.replace(path.size() - 3, 3, "dyx");
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    const std::string bytes = fixtures::writeSoundFile(
        fixtures::pcmSound(1, 32000, fixtures::sineWave(1, 32000, 440.0, 0.5, 6000)));
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

} // namespace testsupport
