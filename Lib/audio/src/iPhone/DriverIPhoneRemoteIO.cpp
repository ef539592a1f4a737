/*
 * Plays the software mixer through a unit made by the installed factory. Init creates, initialises
 * and starts the unit, and only then sets the active flag; without that flag, buffers are silent
 * and new voices are refused. The unit pulls sound through playbackCallback, which finds the
 * driver by its reference pointer and passes on to the base mixer. The constructor already runs
 * Init, so a factory installed later needs another Init call.
 */
#include "DriverIPhoneRemoteIO.h"

#include <cstring>

#include "PellixAlloc.h"

namespace pellix {

namespace {
AudioOutputUnitFactory s_unitFactory = nullptr;
}

void SetAudioOutputUnitFactory(AudioOutputUnitFactory factory) { s_unitFactory = factory; }

AudioOutputUnit* CreateAudioOutputUnit() { return s_unitFactory ? s_unitFactory() : nullptr; }

int GetMajorOSVersion() { return 3; }

DriverInterface* CreateDriver() { return PellixNew<DriverIPhoneRemoteIO>(); }

DriverIPhoneRemoteIO::DriverIPhoneRemoteIO() { Init(nullptr); }

DriverIPhoneRemoteIO::~DriverIPhoneRemoteIO() { Shutdown(); }

void DriverIPhoneRemoteIO::Init(void* params)
{
    DriverCallbackInterface::Init(params);
    DriverCallbackSourceInterface::SetDriverSampleRate(kSampleRate);
    // A repeated Init keeps the running unit.
    if (m_unit)
        return;
    m_unit = CreateAudioOutputUnit();
    if (!m_unit)
        return;
    AudioStreamFormat format;
    format.sampleRate = kSampleRate;
    if (!m_unit->Initialize(format, &DriverIPhoneRemoteIO::playbackCallback, this)) {
        delete m_unit;
        // Nulled so that a later Init can try again.
        m_unit = nullptr;
        return;
    }
    // With version 3 this asks for 32000 Hz, the mixer's own rate, in blocks of 16 ms.
    m_unit->SetPreferredBuffer(0.016f, GetMajorOSVersion() <= 2 ? 44100.0 : 32000.0);
    if (!m_unit->Start()) {
        m_unit->Uninitialize();
        delete m_unit;
        m_unit = nullptr;
        return;
    }
    m_active.store(true);
    SetDefaultParameter();
}

void DriverIPhoneRemoteIO::Shutdown()
{
    // Inactive means no unit is held, since Init deletes it on failure; this also makes a second
    // Shutdown harmless.
    if (!m_active.load())
        return;
    if (m_unit) {
        m_unit->Stop();
        m_unit->Uninitialize();
        delete m_unit;
        m_unit = nullptr;
    }
    m_active.store(false);
}

void DriverIPhoneRemoteIO::Suspend()
{
    // The active flag stays set, so voices can still be created while suspended.
    if (m_active.load() && m_unit)
        m_unit->Stop();
}

void DriverIPhoneRemoteIO::Resume()
{
    if (m_active.load() && m_unit)
        m_unit->Start();
}

DriverSourceInterface* DriverIPhoneRemoteIO::CreateDriverSource(const void* trackParams, const void* driverParams,
                                                                int)
{
    if (!m_active.load() || !trackParams)
        return nullptr;
    DriverIPhoneRemoteIOSource* source = PellixNew<DriverIPhoneRemoteIOSource>(
        *static_cast<const TrackParams*>(trackParams), driverParams, m_nextSourceId, this);
    if (!source)
        return nullptr;
    source->Init();
    AddSource(source);
    // Advances only after success, so a failed allocation uses up no id.
    ++m_nextSourceId;
    return source;
}

void DriverIPhoneRemoteIO::DestroyDriverSource(DriverSourceInterface* source)
{
    if (!source)
        return;
    // Taken out of the mixer before deletion, so mixing cannot reach a deleted voice.
    RemoveSource(static_cast<DriverCallbackSourceInterface*>(source));
    PellixDelete(source);
}

void DriverIPhoneRemoteIO::FillBuffer(int16_t* output, int frames)
{
    if (!output || frames <= 0)
        return;
    if (!m_active.load()) {
        // A frame is two 16-bit samples, 4 bytes: 512 frames clear 2048 bytes.
        std::memset(output, 0, size_t(frames) * 4);
        return;
    }
    DriverCallbackInterface::FillBuffer(output, frames);
}

void DriverIPhoneRemoteIO::playbackCallback(void* reference, int16_t* output, int frames)
{
    if (reference)
        static_cast<DriverIPhoneRemoteIO*>(reference)->FillBuffer(output, frames);
}

} // namespace pellix
