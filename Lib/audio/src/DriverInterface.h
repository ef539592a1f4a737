#pragma once

// The engine's view of an output driver and of its voices (driver sources).

namespace pellix {

struct PellixVector3f {
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

struct ListenerParameters {
    PellixVector3f position;
    PellixVector3f velocity;
    PellixVector3f orientationAt;
    PellixVector3f orientationUp;
};

/// Voice states: 0 initial, 1 play, 2 pause, 3 stop, -1 error.
class DriverSourceInterface {
public:
    virtual ~DriverSourceInterface() {}
    virtual void Play() = 0;
    virtual void Stop() = 0;
    virtual void Pause() = 0;
    virtual void Reset() = 0;
    virtual int GetState() = 0;
    virtual int GetByteOffset() = 0;
    virtual void SetByteOffset(int offset) = 0;
    /// True when the ring can take one more buffer.
    virtual bool NeedData() = 0;
    virtual void UploadData(const void* bytes, int length) = 0;
    virtual void SetGain(float gain) = 0;
    virtual void SetPitch(float pitch) = 0;
    virtual float GetGain() = 0;
    virtual float GetPitch() = 0;
    virtual void Set3DParameter(int id, const void* value) = 0;
    virtual void SetDSPParameter(int, const void*) {}
    virtual void Update(float) {}
    virtual bool AllowBufferReference() { return false; }
    virtual void PrintDebug() = 0;
    virtual void Init() = 0;
    virtual void Cleanup() = 0;
};

class DriverInterface {
public:
    virtual ~DriverInterface() {}
    virtual void Init(void* params) = 0;
    virtual void Shutdown() = 0;
    virtual void Suspend() = 0;
    virtual void Resume() = 0;
    virtual void Update(float) {}
    virtual void Set3DParameter(int id, const void* value) = 0;
    virtual void SetDSPParameter(int, const void*) {}
    virtual void SetStaticBusRouting(const char*) {}
    virtual void SetDynamicBusRouting(const char*) {}
    virtual void SetSFXPresetActive(int, bool, float) {}
    virtual void PrintDebug() = 0;
    /// A new voice for a track (driver parameters: null or a pointer to an int buffer count); null when refused.
    virtual DriverSourceInterface* CreateDriverSource(const void* trackParams, const void* driverParams,
                                                      int priority) = 0;
    virtual void DestroyDriverSource(DriverSourceInterface* source) = 0;
};

/// The platform's output driver, created by the engine's Initialize.
DriverInterface* CreateDriver();

} // namespace pellix
