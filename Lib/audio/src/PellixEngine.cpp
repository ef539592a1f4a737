/*
 * Forwards the game's calls to one internal engine, kept in a static pointer that all facade
 * objects share. Constructing a facade fetches that engine and destroying one deletes it, so the
 * engine lives no longer than the facade. Initialize has to run before sounds are loaded, since it
 * makes the driver and gives the stream and decoder types their numbers; after that, Update drives
 * the engine step by step.
 */
#include "PellixEngine.h"

#include "DecoderMPC8.h"
#include "DecoderMSWav.h"
#include "DecoderRaw.h"
#include "DecoderStbVorbis.h"
#include "PellixAlloc.h"
#include "StreamCFile.h"
#include "StreamMemoryBuffer.h"
#include "StreamReadFile.h"

namespace pellix {

PellixEngine* PellixEngine::s_pellixEngine = nullptr;
PellixEngineInternal* PellixEngine::m_internal = nullptr;

// Creates a facade only when none is set; after a failed allocation it returns null and the next
// call tries again.
PellixEngine* PellixEngine::GetPellixEngine()
{
    if (!s_pellixEngine)
        s_pellixEngine = PellixNew<PellixEngine>();
    return s_pellixEngine;
}

PellixEngine::PellixEngine() { m_internal = PellixEngineInternal::GetPellixEngineInternal(); }

PellixEngine::~PellixEngine()
{
    if (m_internal) {
        // The mask has all 32 group bits set, so data objects go, with their emitters, while the
        // driver that takes the voices back still exists.
        m_internal->ReleaseDatasource(0xFFFFFFFFu);
        PellixDelete(m_internal);
        m_internal = nullptr;
    }
    // Another facade may be the registered one; its pointer is left alone.
    if (s_pellixEngine == this)
        s_pellixEngine = nullptr;
}

// Type numbers follow the order of the tables: streams 0 to 2, decoders 0 to 3. The internal
// engine's conversions count on stream 0 being the memory buffer and decoder 0 the raw one, so new
// entries belong at the end.
int PellixEngine::Initialize()
{
    if (!m_internal)
        return 0;
    m_internal->Initialize();
    // A second Initialize keeps the type numbers of the first.
    static const StreamFactory streams[] = {StreamMemoryBufferFactory, StreamCFileFactory, StreamReadFileFactory};
    static const DecoderFactory decoders[] = {DecoderRawFactory, DecoderMSWavFactory, DecoderStbVorbisFactory,
                                              DecoderMPC8Factory};
    // What a repeated call returns, equal to the number the fourth decoder gets the first time.
    int last = 3;
    // Both tables must be empty, so a type registered by hand before Initialize keeps the built-in
    // ones out.
    if (m_internal->GetStreamTypeCount() == 0 && m_internal->GetDecoderTypeCount() == 0) {
        for (StreamFactory f : streams)
            m_internal->RegisterStreamType(f);
        for (DecoderFactory f : decoders)
            last = m_internal->RegisterDecoderType(f);
    }
    return last;
}

void PellixEngine::Update(float seconds)
{
    // Sources go first: a dying data object takes its emitters with it, and these are then not
    // updated in the same step. Data that becomes ready to die during the emitter pass waits for
    // the next step.
    UpdateSources();
    UpdateEmitters(seconds);
}

void PellixEngine::UpdateSources()
{
    if (m_internal)
        m_internal->UpdateSources();
}

void PellixEngine::UpdateEmitters(float seconds)
{
    if (m_internal)
        m_internal->UpdateEmitters(seconds);
}

void PellixEngine::SetMasterGain(float gain, float fade)
{
    if (m_internal)
        m_internal->SetMasterGain(gain, fade);
}

// Bit i of the mask selects group i, so 0x5 reaches groups 0 and 2.
void PellixEngine::SetGroupGain(unsigned mask, float gain, float fade)
{
    if (m_internal)
        m_internal->SetGroupGain(mask, gain, fade);
}

float PellixEngine::GetMasterGain() { return m_internal ? m_internal->GetMasterGain() : 0.0f; }

float PellixEngine::GetGroupGain(int group) { return m_internal ? m_internal->GetGroupGain(group) : 0.0f; }

void PellixEngine::Set3DGeneralParameterf(int id, float value)
{
    if (m_internal)
        m_internal->Set3DGeneralParameterf(id, value);
}

void PellixEngine::Set3DGeneralParameteri(int id, int value)
{
    if (m_internal)
        m_internal->Set3DGeneralParameteri(id, value);
}

DataHandle PellixEngine::LoadDataSource(int streamType, void* streamParams, int decoderType, void* decoderParams,
                                        int group)
{
    if (!m_internal)
        return DataHandle();
    return m_internal->LoadDataSource(streamType, streamParams, decoderType, decoderParams, group);
}

DataHandle PellixEngine::ConvertToRamBufferSource(const DataHandle& data)
{
    return m_internal ? m_internal->ConvertToRamBufferSource(data) : DataHandle();
}

DataHandle PellixEngine::ConvertToRawSource(const DataHandle& data)
{
    return m_internal ? m_internal->ConvertToRawSource(data) : DataHandle();
}

void PellixEngine::ReleaseDatasource(unsigned mask)
{
    if (m_internal)
        m_internal->ReleaseDatasource(mask);
}

void PellixEngine::ReleaseDatasource(const DataHandle& data)
{
    if (m_internal)
        m_internal->ReleaseDatasource(data);
}

void PellixEngine::SetUserData(const DataHandle& data, DataHandleUserData value)
{
    if (m_internal)
        m_internal->SetUserData(data, value);
}

bool PellixEngine::IsValid(const DataHandle& data) { return m_internal && m_internal->IsValid(data); }

EmitterHandle PellixEngine::CreateEmitter(const DataHandle& data, int priority, void* driverParams)
{
    return m_internal ? m_internal->CreateEmitter(data, priority, driverParams) : EmitterHandle();
}

int PellixEngine::GetEmitterHandles(const DataHandle& data, EmitterHandle* output, int capacity)
{
    return m_internal ? m_internal->GetEmitterHandles(data, output, capacity) : 0;
}

void PellixEngine::KillEmitter(const EmitterHandle& emitter)
{
    if (m_internal)
        m_internal->KillEmitter(emitter);
}

bool PellixEngine::IsValid(const EmitterHandle& emitter) { return m_internal && m_internal->IsValid(emitter); }

// True without an engine, so a caller that waits for the end of a sound does not wait forever.
bool PellixEngine::IsDone(const EmitterHandle& emitter) { return !m_internal || m_internal->IsDone(emitter); }

bool PellixEngine::IsPlaying(const EmitterHandle& emitter) { return m_internal && m_internal->IsPlaying(emitter); }

void PellixEngine::SetGroup(const EmitterHandle& emitter, int group)
{
    if (m_internal)
        m_internal->SetGroup(emitter, group);
}

void PellixEngine::SetPlayCursor(const EmitterHandle& emitter, float seconds)
{
    if (m_internal)
        m_internal->SetPlayCursor(emitter, seconds);
}

// On an emitter that is already playing this starts the sound again from the beginning; Resume is
// the call that keeps the position.
void PellixEngine::Play(const EmitterHandle& emitter, bool loop, float fade)
{
    if (m_internal)
        m_internal->Play(emitter, loop, fade);
}

void PellixEngine::Pause(const EmitterHandle& emitter, float fade)
{
    if (m_internal)
        m_internal->Pause(emitter, fade);
}

void PellixEngine::Stop(const EmitterHandle& emitter, float fade)
{
    if (m_internal)
        m_internal->Stop(emitter, fade);
}

void PellixEngine::Resume(const EmitterHandle& emitter, float fade)
{
    if (m_internal)
        m_internal->Resume(emitter, fade);
}

void PellixEngine::PauseAllEmitters(unsigned mask, float fade)
{
    if (m_internal)
        m_internal->PauseAllEmitters(mask, fade);
}

void PellixEngine::StopAllEmitters(unsigned mask, float fade)
{
    if (m_internal)
        m_internal->StopAllEmitters(mask, fade);
}

void PellixEngine::ResumeAllEmitters(unsigned mask, float fade)
{
    if (m_internal)
        m_internal->ResumeAllEmitters(mask, fade);
}

void PellixEngine::SetAutoKillAfterDone(const EmitterHandle& emitter, bool flag)
{
    if (m_internal)
        m_internal->SetAutoKillAfterDone(emitter, flag);
}

int PellixEngine::RegisterStreamType(StreamFactory factory)
{
    // On success this is the number to pass as the stream type of LoadDataSource; -1 means that
    // the table is full or there is no engine.
    return m_internal ? m_internal->RegisterStreamType(factory) : -1;
}

int PellixEngine::RegisterDecoderType(DecoderFactory factory)
{
    return m_internal ? m_internal->RegisterDecoderType(factory) : -1;
}

} // namespace pellix
