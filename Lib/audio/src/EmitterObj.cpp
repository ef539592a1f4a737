/*
 * Runs one playing sound by comparing a wanted state with the state its voice reports. Play, Pause
 * and Stop only set the wanted state and restart a fade; Update does the work at each engine step
 * in a fixed order: rewind, loop flag, changed 3D parameters, fades, gain, pitch, end test,
 * decoding and last the state change. The emitter frees its decode buffer itself, while the cursor
 * and the voice are handed in and have to be given back by the code that destroys it.
 */
#include "EmitterObj.h"

#include "DataObj.h"
#include "DecoderInterface.h"
#include "PellixAlloc.h"

namespace pellix {

EmitterObj::EmitterObj(int64_t id, int priority, int bankIndex, int decodeAheadSize, DriverSourceInterface* source,
                       DecoderCursorInterface* cursor, DataObj* data)
    : Handlable(id), m_priority(priority), m_bankIndex(bankIndex), m_decodeBufferSize(decodeAheadSize),
      m_source(source), m_cursor(cursor), m_data(data)
{
    // At least one byte is requested, because malloc may answer null for zero bytes and null is
    // taken as a failure here.
    m_decodeBuffer = static_cast<unsigned char*>(PellixAlloc(size_t(decodeAheadSize > 0 ? decodeAheadSize : 1)));
    if (!m_decodeBuffer)
        m_failed = true;
    SetDefaultParameters();
}

EmitterObj::~EmitterObj() { FreeBuffers(); }

void EmitterObj::FreeBuffers()
{
    PellixFree(m_decodeBuffer);
    m_decodeBuffer = nullptr;
}

void EmitterObj::SetDefaultParameters()
{
    m_relative = 0;
    m_maxDistance = 3.4028235e38f;
    m_referenceDistance = 1.0f;
    m_rolloffFactor = 1.0f;
    m_coneInnerAngle = 360.0f;
    m_coneOuterAngle = 360.0f;
    m_coneOuterGain = 0.0f;
    m_position = m_velocity = m_direction = PellixVector3f();
    // Everything but 7, which has no field, is marked so that the first Update sends the voice the
    // full set.
    for (int id = 0; id <= 10; ++id)
        m_dirty[id] = id != 7;
}

void EmitterObj::Set3DParameterf(int id, float value)
{
    // The table is indexed by id; slot 0 is a filler that the range test below keeps from being
    // dereferenced.
    float* fields[] = {nullptr,          &m_maxDistance,    &m_referenceDistance, &m_rolloffFactor,
                       &m_coneInnerAngle, &m_coneOuterAngle, &m_coneOuterGain};
    if (id < 1 || id > 6)
        return;
    *fields[id] = value;
    m_dirty[id] = true;
}

void EmitterObj::Set3DParameterfv(int id, const float* value)
{
    if (!value)
        return;
    PellixVector3f* field = id == 8 ? &m_position : id == 9 ? &m_velocity : id == 10 ? &m_direction : nullptr;
    if (!field)
        return;
    *field = {value[0], value[1], value[2]};
    m_dirty[id] = true;
}

void EmitterObj::Play(float fade)
{
    m_targetState = 1;
    m_fadeFader.Restart(0.0f, 1.0f, fade);
}

void EmitterObj::Pause(float fade)
{
    // A repeated pause must not restart the fade, which would jump back to full gain.
    if (m_targetState == 2)
        return;
    m_targetState = 2;
    m_fadeFader.Restart(1.0f, 0.0f, fade);
}

void EmitterObj::Stop(float fade)
{
    if (m_targetState == 3)
        return;
    m_targetState = 3;
    m_fadeFader.Restart(1.0f, 0.0f, fade);
}

void EmitterObj::SetPlayCursor(float seconds)
{
    if (seconds < 0.0f)
        seconds = 0.0f;
    const TrackParams& params = m_data ? m_data->m_trackParams : TrackParams();
    const double frame = double(params.samplingRate) * double(seconds);
    // Converting a double beyond the unsigned range is undefined, so the frame is capped first.
    const unsigned sample = frame >= 4294967295.0 ? 0xffffffffu : unsigned(frame);
    if (m_source) {
        m_source->Reset();
        // 1.5 s of 16-bit stereo at 32,000 Hz is frame 48,000, byte 192,000.
        m_source->SetByteOffset(int(int64_t(sample) * (params.bitsPerSample / 8) * params.channels));
    }
    if (m_cursor)
        m_cursor->Seek(sample);
    if (m_targetState == 2)
        m_targetState = 3;
}

void EmitterObj::Update(float seconds)
{
    if (!m_source || !m_cursor)
        return;
    // 1. A rewind asked for by an end or a replay.
    if (m_rewindPending) {
        m_rewindPending = false;
        m_cursor->Seek(0);
        m_currentState = m_source->GetState();
        // A voice that has left the initial state is reset and the step ends here; the next step
        // carries on from the rewound cursor.
        if (m_currentState != 0) {
            m_source->Reset();
            return;
        }
    }
    // 2. Loop.
    if (m_loop != m_requestedLoop) {
        m_cursor->SetLoop(m_requestedLoop);
        m_loop = m_requestedLoop;
    }
    // 3. Changed 3D parameters.
    for (int id = 0; id <= 10; ++id) {
        if (id == 7 || !m_dirty[id])
            continue;
        switch (id) {
        case 0: m_source->Set3DParameter(id, &m_relative); break;
        case 1: m_source->Set3DParameter(id, &m_maxDistance); break;
        case 2: m_source->Set3DParameter(id, &m_referenceDistance); break;
        case 3: m_source->Set3DParameter(id, &m_rolloffFactor); break;
        case 4: m_source->Set3DParameter(id, &m_coneInnerAngle); break;
        case 5: m_source->Set3DParameter(id, &m_coneOuterAngle); break;
        case 6: m_source->Set3DParameter(id, &m_coneOuterGain); break;
        case 8: m_source->Set3DParameter(id, &m_position); break;
        case 9: m_source->Set3DParameter(id, &m_velocity); break;
        case 10: m_source->Set3DParameter(id, &m_direction); break;
        default: break;
        }
        m_dirty[id] = false;
    }
    m_source->Update(seconds);
    // 4. Fades.
    m_gainFader.Advance(seconds);
    m_fadeFader.Advance(seconds);
    // 5. Gain.
    m_targetGain = m_gainModifier * m_fadeFader.GetCurrentValue() * m_gainFader.GetCurrentValue();
    // Read back from the voice instead of remembered, so that the zero gain set on a pause is
    // noticed and replaced after a resume.
    m_voiceGain = m_source->GetGain();
    if (m_voiceGain != m_targetGain) {
        m_source->SetGain(m_targetGain);
        m_voiceGain = m_targetGain;
    }
    // 6. Pitch.
    m_pitchFader.Advance(seconds);
    m_targetPitch = m_pitchFader.GetCurrentValue();
    m_voicePitch = m_source->GetPitch();
    if (m_voicePitch != m_targetPitch) {
        m_source->SetPitch(m_targetPitch);
        m_voicePitch = m_targetPitch;
    }
    // 7. End of the sound.
    m_currentState = m_source->GetState();
    // An end needs both conditions: a voice that stopped while the cursor still has data is
    // started again by the transition below if the target is play.
    if (m_currentState == 3 && !m_cursor->HasData()) {
        m_targetState = 3;
        m_rewindPending = true;
    } else if (m_currentState == -1) {
        return;
    }
    // 8. Decode a quarter second ahead.
    if (m_source->NeedData() && m_cursor->HasData()) {
        if (!m_decodeBuffer) {
            m_targetState = -1;
        } else if (m_targetState == 1) {
            // Decoding comes before the transition, so a starting voice is given a buffer before
            // Play is called.
            const int decoded = m_cursor->Decode(m_decodeBuffer, m_decodeBufferSize);
            m_source->UploadData(m_decodeBuffer, decoded);
        }
    }
    // 9. Transition.
    if (m_targetState == m_currentState)
        return;
    switch (m_targetState) {
    case 0: m_targetState = m_currentState; break;
    case 1:
        m_source->Play();
        m_currentState = m_source->GetState();
        break;
    case 2:
        // Fader::Advance sets done one step after the fade has run out: with a fade of 0.5 s and
        // steps of 0.25 s, the third step pauses the voice, by then at gain 0.
        if (m_fadeFader.done) {
            m_source->SetGain(0.0f);
            m_source->Pause();
            m_currentState = m_source->GetState();
        }
        break;
    case 3:
        if (m_fadeFader.done) {
            m_source->Stop();
            m_currentState = m_source->GetState();
            // A voice back in its initial state counts as stopped; otherwise IsDone would not hold
            // and the emitter would not be let go.
            if (m_currentState == 0)
                m_currentState = 3;
            m_rewindPending = true;
        }
        break;
    default: m_currentState = m_targetState = -1; break;
    }
}

} // namespace pellix
