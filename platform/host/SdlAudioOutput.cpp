/*
 * Feeds SDL's audio device from a render callback that the driver supplies. Initialize checks the
 * format, brings up SDL audio if nobody has, and opens the device, which SDL leaves paused until
 * Start. From then on SDL's audio thread enters sdlCallback, which finds the object through
 * userdata, has the driver fill the block and copies the result to the dump if one is set.
 * Uninitialize undoes whatever part of the setup was reached, so the failure path and the
 * destructor share it.
 */
#include "SdlAudioOutput.h"

#include <SDL.h>

#include "HostLog.h"
#include "PullAudioOutput.h"

namespace host {

namespace {
// Shared by all outputs, since sdlCallback consults it whichever object it serves; null means no
// dump.
WavDump* s_dump = nullptr;
}

void SdlAudioOutput::setDump(WavDump* dump) { s_dump = dump; }

SdlAudioOutput::~SdlAudioOutput() { Uninitialize(); }

bool SdlAudioOutput::Initialize(const pellix::AudioStreamFormat& format, pellix::AudioRenderCallback callback,
                                void* reference)
{
    if (format.channelsPerFrame != 2 || format.bitsPerChannel != 16 || !callback)
        return false;
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            logf(LOG_WARNING, "no sound: %s", SDL_GetError());
            return false;
        }
        // Remembered so that Uninitialize shuts down SDL audio only if this object started it.
        m_ownsSubsystem = true;
    }
    // Stored before the device opens, because the audio thread reads both fields.
    m_callback = callback;
    m_reference = reference;
    SDL_AudioSpec want = {};
    want.freq = int(format.sampleRate);
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 512;
    want.callback = &SdlAudioOutput::sdlCallback;
    want.userdata = this;
    SDL_AudioSpec have = {};
    // The final 0 allows no format changes: SDL converts for the hardware itself, so the callback
    // keeps the requested layout and `have` needs no check.
    m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (m_device == 0) {
        logf(LOG_WARNING, "no sound device: %s", SDL_GetError());
        Uninitialize();
        return false;
    }
    return true;
}

void SdlAudioOutput::Uninitialize()
{
    // Closing the device first ends its callbacks, so m_callback is not cleared under a running
    // render.
    if (m_device != 0) {
        SDL_CloseAudioDevice(m_device);
        m_device = 0;
    }
    if (m_ownsSubsystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_ownsSubsystem = false;
    }
    m_callback = nullptr;
}

bool SdlAudioOutput::Start()
{
    if (m_device == 0)
        return false;
    SDL_PauseAudioDevice(m_device, 0);
    return true;
}

bool SdlAudioOutput::Stop()
{
    if (m_device == 0)
        return false;
    SDL_PauseAudioDevice(m_device, 1);
    return true;
}

void SdlAudioOutput::sdlCallback(void* self, unsigned char* stream, int bytes)
{
    SdlAudioOutput* unit = static_cast<SdlAudioOutput*>(self);
    int16_t* frames = reinterpret_cast<int16_t*>(stream);
    // A stereo 16-bit frame takes 4 bytes, so a block of 2048 bytes is 512 frames.
    const int count = bytes / 4;
    if (unit->m_callback)
        unit->m_callback(unit->m_reference, frames, count);
    else
        SDL_memset(stream, 0, size_t(bytes));
    if (s_dump)
        s_dump->write(frames, count);
}

} // namespace host
