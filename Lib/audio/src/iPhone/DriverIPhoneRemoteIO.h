#pragma once

// The output driver: the software mixer played through the output unit at
// 32,000 Hz, 16-bit stereo. Its voices are plain mixing voices.

#include "AudioOutputUnit.h"
#include "DriverCallbackInterface.h"

namespace pellix {

class DriverIPhoneRemoteIOSource : public DriverCallbackSourceInterface {
public:
    using DriverCallbackSourceInterface::DriverCallbackSourceInterface;
    void PrintDebug() override {}
};

class DriverIPhoneRemoteIO : public DriverCallbackInterface {
public:
    DriverIPhoneRemoteIO();
    ~DriverIPhoneRemoteIO() override;

    void Init(void* params) override;
    void Shutdown() override;
    void Suspend() override;
    void Resume() override;
    void PrintDebug() override {}
    DriverSourceInterface* CreateDriverSource(const void* trackParams, const void* driverParams,
                                              int priority) override;
    void DestroyDriverSource(DriverSourceInterface* source) override;
    void FillBuffer(int16_t* output, int frames) override;

    /// The unit's render callback.
    static void playbackCallback(void* reference, int16_t* output, int frames);

    /// The output rate the mixer renders at.
    static const int kSampleRate = 32000;

private:
    AudioOutputUnit* m_unit = nullptr;
};

/// The major system version; our host answers as a 3.x system.
int GetMajorOSVersion();

} // namespace pellix
