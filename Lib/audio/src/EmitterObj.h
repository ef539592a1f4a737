#pragma once

// One playing instance of a loaded sound: its own decoder cursor and its own
// voice of the mixer. Each engine step decodes a quarter second ahead into
// the voice's ring, pushes gain and pitch, forwards changed 3D parameters and
// moves between the states with fades.

#include "DriverInterface.h"
#include "Fader.h"
#include "PellixHandle.h"

namespace pellix {

class DataObj;
class DecoderCursorInterface;

/// States: 0 initial, 1 play, 2 pause, 3 stop, -1 error.
class EmitterObj : public Handlable {
public:
    EmitterObj(int64_t id, int priority, int bankIndex, int decodeAheadSize, DriverSourceInterface* source,
               DecoderCursorInterface* cursor, DataObj* data);
    ~EmitterObj() override;

    void Play(float fade);
    void Pause(float fade);
    void Stop(float fade);
    void SetPlayCursor(float seconds);
    bool IsPlaying() const { return m_currentState == 1 || m_targetState == 1; }
    bool IsDone() const { return m_currentState == 3 && m_targetState == 3; }
    bool ShouldDie() const { return (IsDone() && GetRefCount() == 0) || m_failed || m_currentState == -1; }
    void SetGainModifier(float gain) { m_gainModifier = gain; }
    bool GetLoop() const { return m_loop; }
    void Update(float seconds);

    void SetDefaultParameters();
    void Set3DParameterf(int id, float value);
    void Set3DParameterfv(int id, const float* value);
    /// Frees the decode buffer.
    void FreeBuffers();

    int GetPriority() const { return m_priority; }

    int m_group = 0;
    int m_priority;
    int m_bankIndex;
    bool m_inBank = false;
    float m_voiceGain = 1.0f;
    float m_targetGain = 1.0f;
    float m_gainModifier = 1.0f;
    Fader m_gainFader{0.0f, 1.0f, 0.0f, 0.0f, true};
    Fader m_fadeFader{0.0f, 1.0f, 0.0f, 0.0f, true};
    float m_voicePitch = 1.0f;
    float m_targetPitch = 1.0f;
    Fader m_pitchFader{0.0f, 1.0f, 0.0f, 0.0f, true};
    bool m_loop = false;
    bool m_requestedLoop = false;
    int m_currentState = 0;
    int m_targetState = 0;
    bool m_rewindPending = false;
    PellixVector3f m_position, m_direction, m_velocity;
    int m_relative = 0;
    float m_maxDistance = 3.4028235e38f;
    float m_referenceDistance = 1.0f;
    float m_rolloffFactor = 1.0f;
    float m_coneInnerAngle = 360.0f;
    float m_coneOuterAngle = 360.0f;
    float m_coneOuterGain = 0.0f;
    bool m_dirty[11] = {};
    unsigned char* m_decodeBuffer = nullptr;
    int m_decodeBufferSize;
    DriverSourceInterface* m_source;
    DecoderCursorInterface* m_cursor;
    DataObj* m_data;
    bool m_failed = false;
    bool m_autoKill = false;
};

} // namespace pellix
