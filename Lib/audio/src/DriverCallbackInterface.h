#pragma once

// The software mixer. Every voice holds a small ring of decoded 16-bit PCM
// buffers that the main thread fills; the render callback pulls a block of
// stereo frames through FillBuffer, which adds every playing voice into a
// 32-bit mix buffer (Q14 gains with ramps, linear resampling, constant-power
// panning and 3D attenuation for mono voices) and saturates the sum.
//
// Threads: the mix lock guards the source list and every voice. The render
// callback holds it while it mixes; the main thread holds it only for the
// duration of one voice or driver operation. Decoding never happens under it.

#include <atomic>
#include <cstdint>
#include <list>
#include <vector>

#include "DecoderInterface.h"
#include "DriverInterface.h"
#include "PellixMutex.h"

namespace pellix {

struct DriverBuffer {
    unsigned char* data = nullptr;
    int usedSize = 0;
    int capacity = 0;
    /// Q14 frame position.
    int64_t cursor = 0;
    /// Nothing left to play in it.
    bool free = true;
};

class DriverCallbackInterface;

class DriverCallbackSourceInterface : public DriverSourceInterface {
public:
    DriverCallbackSourceInterface(const TrackParams& params, const void* driverParams, unsigned id,
                                  DriverCallbackInterface* driver);
    ~DriverCallbackSourceInterface() override;

    void Play() override;
    void Stop() override;
    void Pause() override;
    void Reset() override;
    int GetState() override;
    int GetByteOffset() override;
    void SetByteOffset(int offset) override;
    bool NeedData() override;
    void UploadData(const void* bytes, int length) override;
    void SetGain(float gain) override;
    void SetPitch(float pitch) override;
    float GetGain() override;
    float GetPitch() override;
    void Set3DParameter(int id, const void* value) override;
    bool AllowBufferReference() override { return true; }
    void Init() override;
    void Cleanup() override;

    /// Adds the voice into the mix (render thread, under the mix lock).
    void FillBuffer(int32_t* mix, int frames);

    /// The mixer's output rate; set before any voice exists.
    static void SetDriverSampleRate(int rate) { s_driverSampleRate = rate; }

    // 3D gains, in float (render thread).
    float GetDistanceGain() const;
    float GetDirectionalGain() const;
    /// -1 full left, 1 full right.
    float GetStereoPanning() const;
    float GetDopplerPitch() const;

    static int s_driverSampleRate;
    static ListenerParameters s_listenerParameters;
    static int s_distanceModel;
    static float s_dopplerFactor;
    static float s_alteredSpeedOfSound;

    /// What the tests look at: the Q14 gains and the ring.
    int GetCurrentGainLeft() const { return m_currentGainLeft; }
    int GetCurrentGainRight() const { return m_currentGainRight; }
    int GetBufferCount() const { return m_bufferCount; }
    int GetRawState() const { return m_state; }

private:
    void LockedReset(int state);
    void MixDirect(int32_t* mix, int frames, int targetL, int targetR);
    void MixResampled(int32_t* mix, int frames, int64_t step, int targetL, int targetR);
    int GetWorkData(unsigned char* destination, int bytes, int64_t advance);
    int BytesPerFrame() const { return m_trackParams.channels * (m_trackParams.bitsPerSample / 8); }

    DriverCallbackInterface* m_driver;
    int m_rateRatio = 16384;
    TrackParams m_trackParams;
    int m_gain = 16384;
    int m_currentGainLeft = 0;
    int m_currentGainRight = 0;
    int m_pitch = 16384;
    int m_bufferCount = 3;
    int m_writeIndex = 0;
    int m_readIndex = 0;
    int m_state = 0;
    unsigned m_id;
    int m_byteOffset = 0;
    std::vector<DriverBuffer> m_ring;
    PellixVector3f m_position, m_velocity, m_direction;
    int m_relative = 0;
    float m_maxDistance = 3.4028235e38f;
    float m_referenceDistance = 1.0f;
    float m_rolloffFactor = 1.0f;
    float m_coneInnerAngle = 360.0f;
    float m_coneOuterAngle = 360.0f;
    float m_coneOuterGain = 0.0f;
    int m_dopplerPitch = 16384;
};

class DriverCallbackInterface : public DriverInterface {
public:
    DriverCallbackInterface();
    ~DriverCallbackInterface() override;

    void Init(void* params) override;
    void Set3DParameter(int id, const void* value) override;
    /// Driver 3D parameters 0 to 5 to their defaults, in id order.
    void SetDefaultParameter();
    /// Mixes `frames` stereo frames into `output` (the render callback).
    virtual void FillBuffer(int16_t* output, int frames);

    Mutex& GetMixLock() { return m_mixLock; }
    bool IsActive() const { return m_active.load(); }

protected:
    /// Copies the driver's 3D parameters into the voices' statics (render thread).
    void Set3DParameters();
    void AddSource(DriverCallbackSourceInterface* source);
    /// Removes the first entry holding the source, under the mix lock.
    void RemoveSource(DriverCallbackSourceInterface* source);

    Mutex m_mixLock;
    std::atomic<bool> m_active{false};
    unsigned m_nextSourceId = 1;
    std::list<DriverCallbackSourceInterface*> m_sources;
    float m_dopplerFactor = 0.0f;
    float m_speedOfSound = 0.0f;
    int m_distanceModel = 0;
    ListenerParameters m_listener;

public:
    /// Shared by every voice inside the render callback; they grow and never shrink.
    static std::vector<unsigned char> m_sWorkBuffer;
    static std::vector<int32_t> m_sMixingBuffer;
};

} // namespace pellix
