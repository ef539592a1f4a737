/*
 * Decides where mixed sound goes and pulls it along when no device does. The constructor installs
 * the pull unit or a factory that tries SDL first, and pumpHostAudio reaches the newest HostAudio
 * through a file-level pointer. Pumping has an effect only while a pull unit is current.
 */
#include "HostAudio.h"

#include "HostLog.h"
#include "HostOptions.h"
#include "PellixIphone.h"
#include "PullAudioOutput.h"
#include "SdlAudioOutput.h"

namespace host {

namespace {

const int kRate = 32000;
const int kBlock = 512;
bool s_deviceFailed = false;
HostAudio* s_hostAudio = nullptr;

pellix::AudioOutputUnit* createWindowUnit()
{
    // A machine without a sound device still mixes, into the pull unit.
    if (!s_deviceFailed) {
        // The device is opened once with a callback that does nothing, just to learn whether it
        // works, then closed again so the caller gets a unit it can initialize itself.
        SdlAudioOutput* device = new SdlAudioOutput;
        pellix::AudioStreamFormat probe;
        if (device->Initialize(probe, [](void*, int16_t*, int) {}, nullptr)) {
            device->Uninitialize();
            return device;
        }
        delete device;
        // Remembered so that later calls go straight to the pull unit.
        s_deviceFailed = true;
    }
    return new PullAudioOutput;
}

} // namespace

HostAudio::HostAudio(const HostOptions& options, bool headless) : m_headless(headless)
{
    if (!options.audioWav.empty()) {
        m_dump.reset(new WavDump(options.audioWav, kRate, options.audioWavSeconds * kRate));
        if (!m_dump->isOpen()) {
            logf(LOG_ERROR, "cannot write %s", options.audioWav.c_str());
            m_dump.reset();
        }
    }
    if (headless) {
        PullAudioOutput::install();
    } else {
        pellix::SetAudioOutputUnitFactory(&createWindowUnit);
        SdlAudioOutput::setDump(m_dump.get());
    }
    s_hostAudio = this;
}

HostAudio::~HostAudio()
{
    if (s_hostAudio == this)
        s_hostAudio = nullptr;
    // The output stops before the process ends: the engine goes with its driver.
    pellix::PellixIphone::DestroyPellixEngine();
    pellix::SetAudioOutputUnitFactory(nullptr);
    // The pointer to the dump is withdrawn before the dump is closed.
    SdlAudioOutput::setDump(nullptr);
    if (m_dump)
        m_dump->close();
}

void HostAudio::pump(int64_t nowMicros)
{
    PullAudioOutput* unit = PullAudioOutput::current();
    if (!unit)
        return;
    const int64_t due = nowMicros * kRate / 1000000;
    int16_t block[kBlock * 2];
    // Only whole blocks are rendered: at 1000000 microseconds 32000 frames are due, 62 blocks make
    // 31744, and the other 256 wait for a later pump.
    while (m_renderedFrames + kBlock <= due) {
        unit->pull(block, kBlock);
        if (m_dump)
            m_dump->write(block, kBlock);
        m_renderedFrames += kBlock;
    }
}

void pumpHostAudio(int64_t nowMicros)
{
    if (s_hostAudio)
        s_hostAudio->pump(nowMicros);
}

} // namespace host
