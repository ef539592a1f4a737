/*
 * Turns calls made with counted handles into work on the objects behind them. Data is loaded
 * first, from a stream type and a decoder type, emitters are then created from that data, and the
 * playback calls take the emitter's handle. Handles refer to objects by id, and copying or
 * destroying one comes back here as a change of that object's count. Overloads taking raw object
 * pointers do the same jobs for callers that already hold the object.
 */
#pragma once

// The internal engine: owns every data object and emitter, the group and
// master faders, the priority banks, the stream and decoder type tables and
// the output driver, and runs one engine step. Main thread only; the render
// callback reaches only the driver and its voices.

#include "DataObj.h"
#include "DriverInterface.h"
#include "EmitterObj.h"
#include "Fader.h"
#include "PellixHandle.h"
#include "PriorityBank.h"

namespace pellix {

class StreamInterface;
class DecoderInterface;

typedef StreamInterface* (*StreamFactory)(void* params);
typedef DecoderInterface* (*DecoderFactory)(void* params);

class PellixEngineInternal {
public:
    PellixEngineInternal();
    virtual ~PellixEngineInternal();

    /// The singleton, constructed on first use.
    static PellixEngineInternal* GetPellixEngineInternal();
    // Handles keep the address of this pointer, not its value, and read it anew at each retain and
    // release. It has to be null once the engine is gone, or surviving handles would call into
    // freed memory.
    static PellixEngineInternal* s_pellixEngineInternal;

    /// Creates the output driver when there is none and the file-system instance.
    void Initialize();

    virtual void UpdateSources();
    virtual void UpdateEmitters(float seconds);
    // A derived class that overrides this overload hides the KillEmitter taking a handle, unless
    // it adds a using declaration.
    virtual void KillEmitter(EmitterObj* emitter);
    virtual void SetGroupGain(unsigned mask, float gain, float fade);
    virtual void SetMasterGain(float gain, float fade);

    // Gives the value the fader is heading for, not a level on the way there.
    float GetMasterGain() const { return m_masterFader.target; }
    float GetGroupGain(int group) const;
    void Set3DGeneralParameterf(int id, float value);
    void Set3DGeneralParameteri(int id, int value);

    int RegisterStreamType(StreamFactory factory);
    int RegisterDecoderType(DecoderFactory factory);
    int GetStreamTypeCount() const { return m_streamTypeCount; }
    int GetDecoderTypeCount() const { return m_decoderTypeCount; }

    DataHandle LoadDataSource(int streamType, void* streamParams, int decoderType, void* decoderParams, int group);
    DataHandle ConvertToRamBufferSource(const DataHandle& data);
    DataHandle ConvertToRawSource(const DataHandle& data);
    void ReleaseDatasource(const DataHandle& data);
    // Pass 0u rather than a plain 0, which is ambiguous with the protected DataObj* overload:
    // access is checked only after an overload is chosen.
    void ReleaseDatasource(unsigned mask);
    void SetUserData(const DataHandle& data, DataHandleUserData value);
    bool IsValid(const DataHandle& data) const;

    EmitterHandle CreateEmitter(const DataHandle& data, int priority, void* driverParams);
    int GetEmitterHandles(const DataHandle& data, EmitterHandle* output, int capacity);
    void KillEmitter(const EmitterHandle& emitter);
    bool IsValid(const EmitterHandle& emitter) const;
    bool IsDone(const EmitterHandle& emitter) const;
    bool IsPlaying(const EmitterHandle& emitter) const;
    void SetGroup(const EmitterHandle& emitter, int group);
    void SetPlayCursor(const EmitterHandle& emitter, float seconds);
    void Play(const EmitterHandle& emitter, bool loop, float fade);
    void Pause(const EmitterHandle& emitter, float fade);
    void Stop(const EmitterHandle& emitter, float fade);
    void Resume(const EmitterHandle& emitter, float fade);
    void PauseAllEmitters(unsigned mask, float fade);
    void StopAllEmitters(unsigned mask, float fade);
    void ResumeAllEmitters(unsigned mask, float fade);
    void SetAutoKillAfterDone(const EmitterHandle& emitter, bool flag);

    // Called by handles that may outlive their object, so an id that is no longer found has to be
    // harmless.
    void IncreaseDataObjectRefCount(int64_t id);
    void DecreaseDataObjectRefCount(int64_t id);
    void IncreaseEmitterObjectRefCount(int64_t id);
    void DecreaseEmitterObjectRefCount(int64_t id);

    EmitterObj* FindEmitter(int64_t id) const;
    DataObj* FindData(int64_t id) const;
    DriverInterface* GetDriver() const { return m_driver; }
    const HandlableContainer& GetEmitters() const { return m_emitters; }
    const HandlableContainer& GetDataObjects() const { return m_dataObjects; }
    // The mask keeps the index within the 32 entries by wrapping: group 33 reads entry 1 and -1
    // reads entry 31.
    float GetEffectiveGroupGain(int group) const { return m_effectiveGains[group & 31]; }
    const Fader& GetGroupFader(int group) const { return m_groupFaders[group & 31]; }

protected:
    void Play(EmitterObj* emitter, bool loop, float fade);
    void Stop(EmitterObj* emitter, float fade);
    void Resume(EmitterObj* emitter, float fade);
    /// Kills its emitters (the newest first), then destroys the decoder, the stream and the object.
    void ReleaseDatasource(DataObj* data);
    void Update3D();
    void UpdateDSP(float seconds);
    void UpdateGroupGains(float seconds);

    HandlableContainer m_dataObjects;
    // Declared after m_dataObjects so that it is destroyed before it: emitters still listed go
    // ahead of the data. Each container numbers from 1 on its own, so a data object and an emitter
    // can share an id, which is why the counting methods come in pairs.
    HandlableContainer m_emitters;
    PriorityBankManager* m_bankManager;
    Fader m_masterFader;
    Fader m_groupFaders[32];
    float m_effectiveGains[32];
    ListenerParameters m_listener;
    float m_dopplerFactor = 0.0f;
    float m_speedOfSound = 0.0f;
    int m_distanceModel = 0;
    bool m_dirty3D[6] = {};
    StreamFactory m_streamTypes[31] = {};
    int m_streamTypeCount = 0;
    DecoderFactory m_decoderTypes[31] = {};
    int m_decoderTypeCount = 0;
    DriverInterface* m_driver = nullptr;
};

} // namespace pellix
