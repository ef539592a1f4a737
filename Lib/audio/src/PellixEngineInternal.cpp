/*
 * Keeps the loaded sounds, their playing instances and the output driver, and advances them all in
 * steps. Loading joins a stream and a decoder, picked by type number, into a data object; each
 * emitter then opens its own cursors on that object and gets its own voice from the driver.
 * Callers hold handles whose ids are looked up on each call, so a handle to something already gone
 * has no effect. Destruction has two stages: an object is detached from its store by id, then its
 * resources are given back and it is deleted.
 */
#include "PellixEngineInternal.h"

#include <algorithm>
#include <vector>

#include "DecoderInterface.h"
#include "PellixAlloc.h"
#include "PellixFileSystem.h"
#include "StreamInterface.h"
#include "StreamMemoryBuffer.h"

namespace pellix {

PellixEngineInternal* PellixEngineInternal::s_pellixEngineInternal = nullptr;

PellixEngineInternal* PellixEngineInternal::GetPellixEngineInternal()
{
    if (!s_pellixEngineInternal)
        s_pellixEngineInternal = PellixNew<PellixEngineInternal>();
    return s_pellixEngineInternal;
}

PellixEngineInternal::PellixEngineInternal() : m_bankManager(PellixNew<PriorityBankManager>(1))
{
    std::fill(std::begin(m_effectiveGains), std::end(m_effectiveGains), 1.0f);
}

PellixEngineInternal::~PellixEngineInternal()
{
    // Objects still alive give their voices back while the driver exists.
    ReleaseDatasource(0xFFFFFFFFu);
    // Takes the emitters that the release above did not reach. The first element is fetched anew
    // each time because Detach changes the container.
    while (m_emitters.size() > 0) {
        EmitterObj* emitter = static_cast<EmitterObj*>(m_emitters.Detach((*m_emitters.begin())->GetId()));
        PellixEngineInternal::KillEmitter(emitter);
    }
    // The bank manager and the driver go after the emitters, because KillEmitter uses both: one to
    // drop the emitter from its bank, the other to destroy its voice.
    PellixDelete(m_bankManager);
    m_bankManager = nullptr;
    PellixDelete(m_driver);
    m_driver = nullptr;
    FileSystemInterface::DestroyInstance();
    if (s_pellixEngineInternal == this)
        s_pellixEngineInternal = nullptr;
}

void PellixEngineInternal::Initialize()
{
    // A repeated call keeps the existing driver, and tries again if creating it failed before.
    // Without a driver sounds can be loaded, but CreateEmitter returns the empty handle.
    if (!m_driver)
        m_driver = CreateDriver();
    FileSystemInterface::GetInstance();
}

int PellixEngineInternal::RegisterStreamType(StreamFactory factory)
{
    // Accepts 31 types, numbered 0 to 30; the 32nd call gets -1. The number returned is the index
    // LoadDataSource takes.
    if (m_streamTypeCount > 30)
        return -1;
    m_streamTypes[m_streamTypeCount] = factory;
    return m_streamTypeCount++;
}

int PellixEngineInternal::RegisterDecoderType(DecoderFactory factory)
{
    if (m_decoderTypeCount > 30)
        return -1;
    m_decoderTypes[m_decoderTypeCount] = factory;
    return m_decoderTypeCount++;
}

// Only stores the value and marks it; the driver receives it in the next Update3D. Other ids
// return before the flag is written, so they cannot index outside the array.
void PellixEngineInternal::Set3DGeneralParameterf(int id, float value)
{
    if (id == 0)
        m_dopplerFactor = value;
    else if (id == 1)
        m_speedOfSound = value;
    else
        return;
    m_dirty3D[id] = true;
}

void PellixEngineInternal::Set3DGeneralParameteri(int id, int value)
{
    if (id != 2)
        return;
    m_distanceModel = value;
    m_dirty3D[2] = true;
}

float PellixEngineInternal::GetGroupGain(int group) const
{
    // The unsigned comparison also rejects negative groups, since -1 becomes 4294967295. The
    // result is the gain the group is heading for, not the value a running fade has reached.
    if (unsigned(group) >= 32)
        return 0.0f;
    return m_groupFaders[group].target;
}

void PellixEngineInternal::SetMasterGain(float gain, float fade)
{
    gain = std::clamp(gain, 0.0f, 1.0f);
    // Starts from the value reached so far, so a new fade in the middle of an old one does not
    // jump. The extra millisecond keeps the duration above zero for a fade of 0: the old gain then
    // holds until the next step, and a step of 1 ms or more reaches the new one.
    m_masterFader.Restart(m_masterFader.GetCurrentValue(), gain, fade + 0.001f);
}

void PellixEngineInternal::SetGroupGain(unsigned mask, float gain, float fade)
{
    gain = std::clamp(gain, 0.0f, 1.0f);
    for (int i = 0; i < 32; ++i) {
        if (mask & (1u << i))
            m_groupFaders[i].Restart(m_groupFaders[i].GetCurrentValue(), gain, fade + 0.001f);
    }
}

// ---- lookups and counts --------------------------------------------------------

EmitterObj* PellixEngineInternal::FindEmitter(int64_t id) const
{
    return static_cast<EmitterObj*>(m_emitters.Find(id));
}

DataObj* PellixEngineInternal::FindData(int64_t id) const { return static_cast<DataObj*>(m_dataObjects.Find(id)); }

void PellixEngineInternal::IncreaseDataObjectRefCount(int64_t id)
{
    if (Handlable* object = m_dataObjects.Find(id))
        object->Retain();
}

void PellixEngineInternal::DecreaseDataObjectRefCount(int64_t id)
{
    // A handle may outlive its object, so an id that is no longer found is ignored.
    if (Handlable* object = m_dataObjects.Find(id))
        object->Release();
}

void PellixEngineInternal::IncreaseEmitterObjectRefCount(int64_t id)
{
    if (Handlable* object = m_emitters.Find(id))
        object->Retain();
}

void PellixEngineInternal::DecreaseEmitterObjectRefCount(int64_t id)
{
    // The count feeds EmitterObj::ShouldDie: an emitter that is done is destroyed by the step only
    // once its count is zero.
    if (Handlable* object = m_emitters.Find(id))
        object->Release();
}

namespace {

/// Largest sound decoded whole into memory (loading flag 2): the longest
/// music of a bundle as 16-bit stereo at 32,000 Hz is a few minutes, and
/// 64 MiB holds 8 minutes 44 seconds, as an archive entry may.
const int64_t kMaxRawSourceBytes = 64 << 20;

} // namespace

// ---- data objects --------------------------------------------------------------

DataHandle PellixEngineInternal::LoadDataSource(int streamType, void* streamParams, int decoderType,
                                                void* decoderParams, int group)
{
    if (streamType < 0 || streamType >= m_streamTypeCount || !m_streamTypes[streamType])
        return DataHandle();
    StreamInterface* stream = m_streamTypes[streamType](streamParams);
    if (!stream)
        return DataHandle();
    // The stream already exists at this point, so each failure from here on has to delete what was
    // made before it.
    if (decoderType < 0 || decoderType >= m_decoderTypeCount || !m_decoderTypes[decoderType]) {
        PellixDelete(stream);
        return DataHandle();
    }
    DecoderInterface* decoder = m_decoderTypes[decoderType](decoderParams);
    if (!decoder) {
        PellixDelete(stream);
        return DataHandle();
    }
    // A trial pair of cursors proves that the stream can be decoded and yields the track
    // parameters. Both are closed again before returning, as emitters open their own.
    StreamCursorInterface* streamCursor = stream->CreateNewCursor();
    DecoderCursorInterface* decoderCursor = streamCursor ? decoder->CreateNewCursor(streamCursor) : nullptr;
    if (!decoderCursor) {
        if (streamCursor)
            stream->DestroyCursor(streamCursor);
        PellixDelete(decoder);
        PellixDelete(stream);
        return DataHandle();
    }
    const TrackParams params = decoderCursor->GetTrackParams();
    decoder->DestroyCursor(decoderCursor);
    const int64_t id = m_dataObjects.TakeId();
    // The data object takes over the stream and the decoder. If its allocation fails, nobody owns
    // them and they are deleted below.
    DataObj* data = PellixNew<DataObj>(id, stream, decoder, params, group, 0);
    // Closed before the null test, so that success and failure share this line; it must also come
    // before the stream itself is deleted.
    stream->DestroyCursor(streamCursor);
    if (!data) {
        PellixDelete(decoder);
        PellixDelete(stream);
        return DataHandle();
    }
    m_dataObjects.Add(data);
    return DataHandle(id, &s_pellixEngineInternal, data);
}

// Copies the stream's bytes into memory still encoded and loads them with the same decoder type,
// parameter and group. The source object stays loaded; an empty stream or a failed allocation
// gives the empty handle.
DataHandle PellixEngineInternal::ConvertToRamBufferSource(const DataHandle& handle)
{
    DataObj* data = FindData(handle.GetId());
    if (!data || !data->m_stream || !data->m_decoder)
        return DataHandle();
    void* block = nullptr;
    const int size = data->m_stream->Size();
    if (StreamCursorInterface* cursor = data->m_stream->CreateNewCursor()) {
        if (size > 0)
            block = PellixAlloc(size_t(size));
        if (block) {
            cursor->Seek(0, 0);
            cursor->Read(block, size);
        }
        data->m_stream->DestroyCursor(cursor);
    }
    if (!block)
        return DataHandle();
    StreamMemoryBufferParams params;
    params.data = block;
    params.size = size;
    // Asks the memory stream for its own copy, because the block is freed as soon as the load
    // returns.
    params.copy = true;
    DataHandle result = LoadDataSource(0, &params, data->m_decoder->GetType(), data->m_decoder->GetParam(),
                                       data->m_group);
    PellixFree(block);
    return result;
}

// Decodes the whole sound into one block and loads that as raw PCM in the same group, leaving the
// source object as it is. Playing the result needs no further decompression, at the price of the
// memory.
DataHandle PellixEngineInternal::ConvertToRawSource(const DataHandle& handle)
{
    DataObj* data = FindData(handle.GetId());
    if (!data || !data->m_stream)
        return DataHandle();
    StreamCursorInterface* streamCursor = data->m_stream->CreateNewCursor();
    if (!streamCursor)
        return DataHandle();
    DecoderCursorInterface* cursor = data->m_decoder ? data->m_decoder->CreateNewCursor(streamCursor) : nullptr;
    if (!cursor) {
        data->m_stream->DestroyCursor(streamCursor);
        return DataHandle();
    }
    const TrackParams params = cursor->GetTrackParams();
    // Sized in 64 bits from checked parameters. The length is what the file
    // declares (an IMA ADPCM file's fact count, a Vorbis stream's last
    // position), not what it holds: a sound longer than the budget is not
    // converted.
    const int64_t total = int64_t(params.numSamples) * (params.bitsPerSample / 8) * params.channels;
    // Ten seconds of 16-bit stereo at 32,000 Hz are 320,000 frames, or 1,280,000 bytes, and pass.
    // The upper bound also keeps the later cast of the total to int from overflowing.
    void* block = total > 0 && total <= kMaxRawSourceBytes ? PellixAlloc(size_t(total)) : nullptr;
    int decoded = 0;
    if (block) {
        cursor->Seek(0);
        decoded = cursor->Decode(block, int(total));
    }
    data->m_decoder->DestroyCursor(cursor);
    data->m_stream->DestroyCursor(streamCursor);
    if (!block)
        return DataHandle();
    StreamMemoryBufferParams memory;
    memory.data = block;
    // The count actually decoded, not the declared total, so the unfilled tail of the block does
    // not become part of the sound.
    memory.size = decoded;
    memory.copy = true;
    // Raw samples carry no header, so the raw decoder is told the format through its parameter;
    // this copy is needed because that parameter is a pointer to non-const.
    TrackParams rawParams = params;
    DataHandle result = LoadDataSource(0, &memory, 0, &rawParams, data->m_group);
    PellixFree(block);
    return result;
}

// Expects a data object already detached from the store. Its emitters must go first, because
// KillEmitter closes their cursors through this object's stream and decoder. Each pass has to
// remove one id from the list or the loop would not end: KillEmitter does so for a live emitter,
// the else branch for an id whose emitter is already gone.
void PellixEngineInternal::ReleaseDatasource(DataObj* data)
{
    while (!data->m_emitters.empty()) {
        const int64_t id = data->m_emitters.back();
        EmitterObj* emitter = static_cast<EmitterObj*>(m_emitters.Detach(id));
        if (emitter)
            KillEmitter(emitter);
        else
            data->UnregisterEmitter(id);
    }
    PellixDelete(data);
}

void PellixEngineInternal::ReleaseDatasource(const DataHandle& handle)
{
    if (DataObj* data = static_cast<DataObj*>(m_dataObjects.Detach(handle.GetId())))
        ReleaseDatasource(data);
}

void PellixEngineInternal::ReleaseDatasource(unsigned mask)
{
    // Ids are gathered first because detaching during the walk would change the container being
    // walked. Each is then looked up again, so one that has vanished in the meantime is skipped.
    std::vector<int64_t> ids;
    for (Handlable* object : m_dataObjects) {
        if (static_cast<DataObj*>(object)->IsGroup(mask))
            ids.push_back(object->GetId());
    }
    for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
        if (DataObj* data = static_cast<DataObj*>(m_dataObjects.Detach(*it)))
            ReleaseDatasource(data);
    }
}

void PellixEngineInternal::SetUserData(const DataHandle& handle, DataHandleUserData value)
{
    if (DataObj* data = FindData(handle.GetId()))
        data->m_userData = value;
}

bool PellixEngineInternal::IsValid(const DataHandle& handle) const { return FindData(handle.GetId()) != nullptr; }

// ---- emitters --------------------------------------------------------------------

EmitterHandle PellixEngineInternal::CreateEmitter(const DataHandle& handle, int priority, void* driverParams)
{
    DataObj* data = FindData(handle.GetId());
    if (!data || !data->m_stream || !data->m_decoder || !m_driver)
        return EmitterHandle();
    StreamCursorInterface* streamCursor = data->m_stream->CreateNewCursor();
    if (!streamCursor)
        return EmitterHandle();
    DecoderCursorInterface* cursor = data->m_decoder->CreateNewCursor(streamCursor);
    if (!cursor) {
        data->m_stream->DestroyCursor(streamCursor);
        return EmitterHandle();
    }
    const TrackParams params = cursor->GetTrackParams();
    // Used on the failure paths once both cursors are open. The decoder's cursor goes first
    // because it reads through the stream's.
    auto closeCursors = [&]() {
        data->m_decoder->DestroyCursor(cursor);
        data->m_stream->DestroyCursor(streamCursor);
    };
    DriverSourceInterface* source = m_driver->CreateDriverSource(&params, driverParams, priority);
    if (!source) {
        closeCursors();
        return EmitterHandle();
    }
    const int64_t bytesPerFrame = int64_t(params.channels) * params.bitsPerSample / 8;
    const int64_t quarter = int64_t(params.samplingRate) * bytesPerFrame / 4;
    // A quarter second, rounded down to whole frames: 16-bit mono at 22,050 Hz gives 44,100 / 4 =
    // 11,025 bytes, cut to 11,024 so that no sample is split between two buffers. Computed in 64
    // bits, then checked to fit the int the emitter takes.
    const int64_t size = bytesPerFrame > 0 ? quarter - quarter % bytesPerFrame : 0;
    if (size <= 0 || size > 0x7fffffff || !IsPlayableTrack(params)) {
        closeCursors();
        m_driver->DestroyDriverSource(source);
        return EmitterHandle();
    }
    const int64_t id = m_emitters.TakeId();
    // The emitter receives the decoder cursor but not the stream cursor; KillEmitter gets that one
    // back through GetStreamCursor.
    EmitterObj* emitter = PellixNew<EmitterObj>(id, priority, data->m_bankIndex, int(size), source, cursor, data);
    if (!emitter) {
        closeCursors();
        m_driver->DestroyDriverSource(source);
        return EmitterHandle();
    }
    emitter->m_group = data->m_group;
    // The data object has to know the id, or releasing it would leave this emitter alive with a
    // dangling data pointer.
    data->RegisterEmitter(id);
    m_emitters.Add(emitter);
    return EmitterHandle(id, &s_pellixEngineInternal, emitter);
}

// Returns the number of handles written, at most the capacity, so a completely filled array may
// mean that there are more emitters.
int PellixEngineInternal::GetEmitterHandles(const DataHandle& handle, EmitterHandle* output, int capacity)
{
    DataObj* data = FindData(handle.GetId());
    if (!data || !output)
        return 0;
    int filled = 0;
    for (Handlable* object : m_emitters) {
        if (filled >= capacity)
            break;
        if (static_cast<EmitterObj*>(object)->m_data == data)
            output[filled++] = EmitterHandle(object->GetId(), &s_pellixEngineInternal, nullptr);
    }
    return filled;
}

void PellixEngineInternal::KillEmitter(const EmitterHandle& handle)
{
    if (EmitterObj* emitter = static_cast<EmitterObj*>(m_emitters.Detach(handle.GetId())))
        KillEmitter(emitter);
}

// Expects an emitter already detached from the store, and frees everything it was given: bank
// entry, decode buffer, both cursors and the voice. The pointer is invalid afterwards.
void PellixEngineInternal::KillEmitter(EmitterObj* emitter)
{
    if (!emitter)
        return;
    // Done before the delete, so that the bank manager is not left with a pointer to a destroyed
    // emitter.
    if (emitter->m_inBank && m_bankManager)
        m_bankManager->RemoveEmitter(emitter->m_bankIndex, emitter);
    emitter->FreeBuffers();
    DataObj* data = emitter->m_data;
    if (data && emitter->m_cursor) {
        // Fetched while the decoder cursor still exists, as it is the only way to reach the stream
        // cursor.
        StreamCursorInterface* streamCursor = emitter->m_cursor->GetStreamCursor();
        if (data->m_stream)
            data->m_stream->DestroyCursor(streamCursor);
        else
            PellixDelete(streamCursor);
        if (data->m_decoder)
            data->m_decoder->DestroyCursor(emitter->m_cursor);
        else
            PellixDelete(emitter->m_cursor);
        emitter->m_cursor = nullptr;
    }
    if (data)
        data->UnregisterEmitter(emitter->GetId());
    if (emitter->m_source && m_driver)
        m_driver->DestroyDriverSource(emitter->m_source);
    emitter->m_source = nullptr;
    PellixDelete(emitter);
}

bool PellixEngineInternal::IsValid(const EmitterHandle& handle) const { return FindEmitter(handle.GetId()) != nullptr; }

bool PellixEngineInternal::IsDone(const EmitterHandle& handle) const
{
    EmitterObj* emitter = FindEmitter(handle.GetId());
    // An emitter that cannot be found counts as done, since the step removes finished ones by
    // itself.
    return !emitter || emitter->IsDone();
}

bool PellixEngineInternal::IsPlaying(const EmitterHandle& handle) const
{
    EmitterObj* emitter = FindEmitter(handle.GetId());
    return emitter && emitter->IsPlaying();
}

void PellixEngineInternal::SetGroup(const EmitterHandle& handle, int group)
{
    // Covers negative numbers too. Keeping the group within 0 to 31 lets it serve as a shift count
    // for the masks.
    if (unsigned(group) > 31)
        group = 0;
    if (EmitterObj* emitter = FindEmitter(handle.GetId()))
        emitter->m_group = group;
}

void PellixEngineInternal::SetPlayCursor(const EmitterHandle& handle, float seconds)
{
    if (EmitterObj* emitter = FindEmitter(handle.GetId()))
        emitter->SetPlayCursor(seconds);
}

// Playing requires a place in the emitter's bank. An old place is given up before a new one is
// requested, so the emitter is not entered twice; if the bank refuses, the emitter is stopped
// without a fade.
void PellixEngineInternal::Play(EmitterObj* emitter, bool loop, float fade)
{
    if (emitter->m_inBank) {
        m_bankManager->RemoveEmitter(emitter->m_bankIndex, emitter);
        emitter->m_inBank = false;
    }
    if (!m_bankManager->AddEmitter(emitter->m_bankIndex, emitter)) {
        emitter->m_inBank = false;
        emitter->Stop(0.0f);
        return;
    }
    // Has to be tested before the Play call below, which sets the target state to 1 and would make
    // the answer always true. An emitter at rest thus keeps a position set with SetPlayCursor,
    // while a playing one starts over.
    if (emitter->IsPlaying())
        emitter->m_rewindPending = true;
    emitter->Play(fade);
    emitter->m_requestedLoop = loop;
    emitter->m_inBank = true;
}

void PellixEngineInternal::Stop(EmitterObj* emitter, float fade)
{
    // The place in the bank is given up at once, even though the sound may still be fading out.
    if (emitter->m_inBank)
        m_bankManager->RemoveEmitter(emitter->m_bankIndex, emitter);
    emitter->m_inBank = false;
    emitter->Stop(fade);
}

void PellixEngineInternal::Resume(EmitterObj* emitter, float fade)
{
    // A paused voice fades in. One still playing, perhaps in the middle of fading out for a pause,
    // returns to full fade gain at once. Other states are left alone.
    if (emitter->m_currentState == 2)
        emitter->Play(fade);
    else if (emitter->m_currentState == 1)
        emitter->Play(0.0f);
}

void PellixEngineInternal::Play(const EmitterHandle& handle, bool loop, float fade)
{
    if (EmitterObj* emitter = FindEmitter(handle.GetId()))
        Play(emitter, loop, fade);
}

void PellixEngineInternal::Pause(const EmitterHandle& handle, float fade)
{
    if (EmitterObj* emitter = FindEmitter(handle.GetId()))
        emitter->Pause(fade);
}

void PellixEngineInternal::Stop(const EmitterHandle& handle, float fade)
{
    if (EmitterObj* emitter = FindEmitter(handle.GetId()))
        Stop(emitter, fade);
}

void PellixEngineInternal::Resume(const EmitterHandle& handle, float fade)
{
    if (EmitterObj* emitter = FindEmitter(handle.GetId()))
        Resume(emitter, fade);
}

void PellixEngineInternal::PauseAllEmitters(unsigned mask, float fade)
{
    for (Handlable* object : m_emitters) {
        EmitterObj* emitter = static_cast<EmitterObj*>(object);
        // The range test comes first because shifting a 32-bit value by 32 or more is undefined,
        // and the group taken over from a data object is not checked in CreateEmitter.
        if (unsigned(emitter->m_group) < 32 && (mask & (1u << emitter->m_group)))
            emitter->Pause(fade);
    }
}

void PellixEngineInternal::StopAllEmitters(unsigned mask, float fade)
{
    for (Handlable* object : m_emitters) {
        EmitterObj* emitter = static_cast<EmitterObj*>(object);
        // Stop changes the emitter's state and its bank entry but does not detach it from this
        // store; removal is left to UpdateEmitters.
        if (unsigned(emitter->m_group) < 32 && (mask & (1u << emitter->m_group)))
            Stop(emitter, fade);
    }
}

void PellixEngineInternal::ResumeAllEmitters(unsigned mask, float fade)
{
    for (Handlable* object : m_emitters) {
        EmitterObj* emitter = static_cast<EmitterObj*>(object);
        if (unsigned(emitter->m_group) < 32 && (mask & (1u << emitter->m_group)))
            Resume(emitter, fade);
    }
}

void PellixEngineInternal::SetAutoKillAfterDone(const EmitterHandle& handle, bool flag)
{
    if (EmitterObj* emitter = FindEmitter(handle.GetId()))
        emitter->m_autoKill = flag;
}

// ---- the step --------------------------------------------------------------------

void PellixEngineInternal::Update3D()
{
    for (int id = 0; id < 6; ++id) {
        if (!m_dirty3D[id])
            continue;
        if (m_driver) {
            const void* value = nullptr;
            // The driver is handed a pointer to these locals, which is valid only during the call.
            // What it points to depends on the id: one float for 0 and 1, an int for 2, three
            // floats for 3 and 4, six for 5.
            float vector3[3];
            float orientation[6];
            switch (id) {
            case 0: value = &m_dopplerFactor; break;
            case 1: value = &m_speedOfSound; break;
            case 2: value = &m_distanceModel; break;
            case 3:
                vector3[0] = m_listener.position.x, vector3[1] = m_listener.position.y,
                vector3[2] = m_listener.position.z;
                value = vector3;
                break;
            case 4:
                vector3[0] = m_listener.velocity.x, vector3[1] = m_listener.velocity.y,
                vector3[2] = m_listener.velocity.z;
                value = vector3;
                break;
            default:
                // The forward vector fills the first three floats and the up vector the last
                // three.
                orientation[0] = m_listener.orientationAt.x, orientation[1] = m_listener.orientationAt.y,
                orientation[2] = m_listener.orientationAt.z, orientation[3] = m_listener.orientationUp.x,
                orientation[4] = m_listener.orientationUp.y, orientation[5] = m_listener.orientationUp.z;
                value = orientation;
                break;
            }
            m_driver->Set3DParameter(id, value);
        }
        m_dirty3D[id] = false;
    }
}

void PellixEngineInternal::UpdateDSP(float seconds)
{
    if (m_driver)
        m_driver->Update(seconds);
}

void PellixEngineInternal::UpdateGroupGains(float seconds)
{
    m_masterFader.Advance(seconds);
    const float master = m_masterFader.GetCurrentValue();
    for (int i = 0; i < 32; ++i) {
        m_groupFaders[i].Advance(seconds);
        // A master gain of 0.5 and a group gain of 0.8 give 0.4, which UpdateEmitters passes to
        // the group's emitters in the same step.
        m_effectiveGains[i] = master * m_groupFaders[i].GetCurrentValue();
    }
}

void PellixEngineInternal::UpdateEmitters(float seconds)
{
    // 3D parameters, driver and group gains come before the emitters, so that each emitter
    // computes its gain from this step's values.
    Update3D();
    UpdateDSP(seconds);
    UpdateGroupGains(seconds);
    std::vector<int64_t> dying;
    for (Handlable* object : m_emitters) {
        EmitterObj* emitter = static_cast<EmitterObj*>(object);
        // The mask keeps the index within the 32 entries whatever the group holds: 32 maps to 0
        // and -1 to 31.
        emitter->SetGainModifier(m_effectiveGains[unsigned(emitter->m_group) & 31]);
        emitter->Update(seconds);
    }
    for (Handlable* object : m_emitters) {
        if (static_cast<EmitterObj*>(object)->ShouldDie())
            dying.push_back(object->GetId());
    }
    // Runs before the dying emitters are deleted, while those still entered in a bank are valid
    // objects.
    m_bankManager->Update();
    for (auto it = dying.rbegin(); it != dying.rend(); ++it) {
        if (EmitterObj* emitter = static_cast<EmitterObj*>(m_emitters.Detach(*it)))
            KillEmitter(emitter);
    }
}

void PellixEngineInternal::UpdateSources()
{
    // Same two passes as for emitters: choose by id, then detach and release. Releasing a data
    // object also kills the emitters still registered with it.
    std::vector<int64_t> dying;
    for (Handlable* object : m_dataObjects) {
        if (static_cast<DataObj*>(object)->ShouldDie())
            dying.push_back(object->GetId());
    }
    for (auto it = dying.rbegin(); it != dying.rend(); ++it) {
        if (DataObj* data = static_cast<DataObj*>(m_dataObjects.Detach(*it)))
            ReleaseDatasource(data);
    }
}

} // namespace pellix
