#pragma once

// The engine's facade: every operation of the game passes through it to the
// internal engine (none while there is no internal engine: then each returns
// its fallback: the empty handle, false, 0, or true for IsDone).

#include "PellixEngineInternal.h"

namespace pellix {

class PellixEngine {
public:
    PellixEngine();
    virtual ~PellixEngine();
    /// Creates the driver and registers the stream and decoder types; the last type number (3), or 0.
    virtual int Initialize();
    virtual void Shutdown() {}

    /// The facade singleton, a plain one created on first use.
    static PellixEngine* GetPellixEngine();
    static PellixEngine* s_pellixEngine;
    static PellixEngineInternal* m_internal;

    void Update(float seconds);
    void UpdateSources();
    void UpdateEmitters(float seconds);
    void SetMasterGain(float gain, float fade);
    void SetGroupGain(unsigned mask, float gain, float fade);
    float GetMasterGain();
    float GetGroupGain(int group);
    void Set3DGeneralParameterf(int id, float value);
    void Set3DGeneralParameteri(int id, int value);
    DataHandle LoadDataSource(int streamType, void* streamParams, int decoderType, void* decoderParams, int group);
    DataHandle ConvertToRamBufferSource(const DataHandle& data);
    DataHandle ConvertToRawSource(const DataHandle& data);
    void ReleaseDatasource(unsigned mask);
    void ReleaseDatasource(const DataHandle& data);
    void SetUserData(const DataHandle& data, DataHandleUserData value);
    bool IsValid(const DataHandle& data);
    EmitterHandle CreateEmitter(const DataHandle& data, int priority, void* driverParams);
    int GetEmitterHandles(const DataHandle& data, EmitterHandle* output, int capacity);
    void KillEmitter(const EmitterHandle& emitter);
    bool IsValid(const EmitterHandle& emitter);
    bool IsDone(const EmitterHandle& emitter);
    bool IsPlaying(const EmitterHandle& emitter);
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
    int RegisterStreamType(StreamFactory factory);
    int RegisterDecoderType(DecoderFactory factory);
};

} // namespace pellix
