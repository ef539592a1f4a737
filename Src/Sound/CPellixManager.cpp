/*
 * Plays music, effects and voices by sound index through the audio engine. Each kind has a map of
 * data handles and a map of emitter handles, filled on first use by the load methods and emptied
 * to release a sound. Effects have two routes over the same data map: PlaySound restarts one
 * emitter per sound, while PlaySoundChannel makes a new emitter per call so that instances
 * overlap. Init has to come before playback, and Update must be called regularly, because it
 * drives both the engine and the short pause of the music that StartDuck begins.
 */
#include "CPellixManager.h"

#include "CZozDevice.h"
#include "PellixIphone.h"
#include "PellixUtils.h"
#include "StreamReadFile.h"

namespace {

/// Engine groups and their masks.
const int kMusicGroup = 1;
// Voices are put in this group as well, so pausing, stopping or changing the volume of the effects
// reaches them too.
const int kEffectGroup = 2;
// Only the data loaded by LoadSoundChannel carries this group; its emitters are moved to
// kEffectGroup, so the effect mask still covers them.
const int kChannelDataGroup = 5;
// Most engine calls here take a mask, but SetGroup, loading and GetGroupGain take the plain group
// number: group 2 has mask 4.
const unsigned kMusicMask = 1u << kMusicGroup;
const unsigned kEffectMask = 1u << kEffectGroup;
const unsigned kAllGroups = 0xFFFFFFFFu;
/// Fade-in of the music after the boss-victory jingle.
const float kBossWinFadeIn = 15.0f;
/// Most instances of one sound the channel operations reach.
const int kMaxChannelInstances = 10;

} // namespace

CPellixManager* CPellixManager::g_pPellix = nullptr;

// The manager constructed last is the one GetPellix returns.
CPellixManager::CPellixManager() { g_pPellix = this; }

CPellixManager::~CPellixManager()
{
    // Emitter handles are let go before the data handles they play from.
    m_channelInstance = pellix::EmitterHandle();
    m_soundEmitters.clear();
    m_soundPlayCounts.clear();
    m_soundData.clear();
    m_musicEmitters.clear();
    m_musicData.clear();
    m_voiceEmitters.clear();
    m_voiceData.clear();
    // If a newer manager has taken over, its global pointer and the file system must stay.
    if (g_pPellix == this) {
        g_pPellix = nullptr;
        pellix::StreamReadFile::SetFileSystem(nullptr);
    }
}

CPellixManager* CPellixManager::GetPellix() { return g_pPellix; }

void CPellixManager::Init()
{
    if (!m_bSoundEnabled)
        return;
    m_pEngine = pellix::PellixIphone::GetPellixEngine();
    m_pEngine->Initialize();
    // Sounds are read through the engine's file system, so "sound.bar" is searched first.
    pellix::StreamReadFile::SetFileSystem(CZozDevice::GetFileSystem());
    // Handles from before this initialization are forgotten, and so are failed loads, which gives
    // those sounds another chance.
    m_soundEmitters.clear();
    m_soundPlayCounts.clear();
    m_soundData.clear();
    m_musicEmitters.clear();
    m_musicData.clear();
    m_voiceEmitters.clear();
    m_voiceData.clear();
    m_failedLoads.clear();
}

void CPellixManager::Update(float)
{
    if (!m_bSoundEnabled || !Engine())
        return;
    // The engine advances by a fixed fifteenth of a second per call, whatever time the caller
    // passes.
    Engine()->Update(0.0666667f);
    // After StartDuck sets the counter to 0, four updates (0 to 3) pause the music, the fifth
    // resumes it with the fade-in and the sixth returns the counter to -1, which means idle.
    // Pausing on each of the four also catches music that became current in between.
    if (m_nDuckCounter >= 0 && m_nDuckCounter <= 3) {
        const pellix::EmitterHandle& music = m_musicEmitters[m_nCurrentMusic];
        if (Engine()->IsValid(music))
            Engine()->Pause(music, 0.0f);
        ++m_nDuckCounter;
    } else if (m_nDuckCounter == 4) {
        ResumeCurMusic(m_fDuckFadeIn);
        ++m_nDuckCounter;
    } else if (m_nDuckCounter > 4) {
        m_nDuckCounter = -1;
    }
}

void CPellixManager::StartDuck(float fadeIn)
{
    // Calling this during a running duck starts the count over and replaces the fade-in.
    m_nDuckCounter = 0;
    m_fDuckFadeIn = fadeIn;
}

// ---- loading ------------------------------------------------------------------

pellix::EmitterHandle CPellixManager::Load(int index, int group, int priority,
                                           std::map<int, pellix::DataHandle>& data,
                                           std::map<int, pellix::EmitterHandle>& emitters)
{
    if (!Engine() || !MayLoad(index))
        return pellix::EmitterHandle();
    data[index] = pellix::PellixUtils::LoadDataSourceFromFileAutoDetectDecoderEx(SOUND_FILE_NAMES[index], group, 0,
                                                                                   nullptr);
    emitters[index] = Engine()->CreateEmitter(data[index], priority, nullptr);
    Engine()->SetGroup(emitters[index], group);
    // Testing the emitter covers both failures: data that did not load and data from which no
    // emitter could be made.
    if (!Engine()->IsValid(emitters[index])) {
        m_failedLoads.insert(index);
        // The data holds its file open, an archive entry inflated whole: a
        // sound that cannot play lets it go at the engine's next step.
        data[index] = pellix::DataHandle();
    }
    return emitters[index];
}

pellix::EmitterHandle CPellixManager::LoadSound(int index)
{
    return Load(index, kEffectGroup, 2, m_soundData, m_soundEmitters);
}

pellix::EmitterHandle CPellixManager::LoadVoice(int index)
{
    return Load(index, kEffectGroup, 2, m_voiceData, m_voiceEmitters);
}

pellix::EmitterHandle CPellixManager::LoadMusic(int index)
{
    return Load(index, kMusicGroup, 1, m_musicData, m_musicEmitters);
}

pellix::DataHandle CPellixManager::LoadSoundChannel(int index)
{
    if (!Engine() || !MayLoad(index))
        return pellix::DataHandle();
    // No emitter is made here. The entry is the one LoadSound uses, so data loaded by either route
    // serves later channel plays.
    m_soundData[index] = pellix::PellixUtils::LoadDataSourceFromFileAutoDetectDecoderEx(
        SOUND_FILE_NAMES[index], kChannelDataGroup, 0, nullptr);
    if (!Engine()->IsValid(m_soundData[index]))
        m_failedLoads.insert(index);
    return m_soundData[index];
}

// ---- effects --------------------------------------------------------------------

void CPellixManager::PlaySound(int index, bool loop, float fade)
{
    if (index == SOUND_ID_BOSS_WIN)
        StartDuck(kBossWinFadeIn);
    if (!m_bSoundEnabled || !Engine())
        return;
    pellix::EmitterHandle emitter = m_soundEmitters[index];
    if (!Engine()->IsValid(emitter))
        emitter = LoadSound(index);
    if (Engine()->IsValid(emitter)) {
        // Rewinding makes a sound that is still playing start over instead of overlapping itself.
        Engine()->SetPlayCursor(emitter, 0.0f);
        Engine()->Play(emitter, loop, fade);
    }
}

void CPellixManager::PlaySoundRef(int index, bool loop, float fade)
{
    PlaySound(index, loop, fade);
    // The count goes up even when nothing could be played, so each call needs its own
    // StopSoundRef.
    ++m_soundPlayCounts[index];
}

void CPellixManager::StopSoundRef(int index, bool unload, float fade)
{
    int& count = m_soundPlayCounts[index];
    // After two PlaySoundRef calls the first stop leaves 1 and returns, and the second reaches 0
    // and stops the sound. A surplus call would give -1; it is held at 0 so that the next
    // PlaySoundRef counts from 1 again.
    if (--count < 0)
        count = 0;
    if (count > 0)
        return;
    StopSound(index, unload, fade);
}

void CPellixManager::StopSound(int index, bool unload, float fade)
{
    if (Engine() && Engine()->IsValid(m_soundEmitters[index]))
        Engine()->Stop(m_soundEmitters[index], fade);
    // Dropping the data also affects PlaySoundChannel, which must load the file again at its next
    // call for this index.
    if (unload) {
        m_soundEmitters[index] = pellix::EmitterHandle();
        m_soundData[index] = pellix::DataHandle();
    }
}

bool CPellixManager::IsSoundPlaying(int index)
{
    // This sees only the emitter of PlaySound, not the instances made by PlaySoundChannel.
    const pellix::EmitterHandle& emitter = m_soundEmitters[index];
    return Engine() && !Engine()->IsDone(emitter);
}

pellix::EmitterHandle CPellixManager::PlaySoundChannel(int index, bool loop, float fade)
{
    // When nothing new is started here, the caller receives the handle left by the previous
    // channel call, which may belong to another sound.
    if (!m_bSoundEnabled || !Engine())
        return m_channelInstance;
    pellix::DataHandle data = m_soundData[index];
    if (!Engine()->IsValid(data))
        data = LoadSoundChannel(index);
    if (!Engine()->IsValid(data))
        return m_channelInstance;
    m_channelInstance = Engine()->CreateEmitter(data, 2, nullptr);
    pellix::EmitterHandle others[1];
    // A new instance can fail even though the data is good. Another emitter on the same data shows
    // that it does play, so the data is given up only when there is none; room for one handle is
    // enough to find out.
    if (!Engine()->IsValid(m_channelInstance) && Engine()->GetEmitterHandles(data, others, 1) == 0) {
        // A file the decoder refuses still loads as data, but never plays:
        // it is let go, with the file it holds open, and not loaded again.
        m_failedLoads.insert(index);
        m_soundData[index] = pellix::DataHandle();
        return m_channelInstance;
    }
    // A finished instance removes itself, so repeated plays do not pile up. A looping one runs
    // until it is stopped.
    Engine()->SetAutoKillAfterDone(m_channelInstance, true);
    Engine()->SetGroup(m_channelInstance, kEffectGroup);
    Engine()->SetPlayCursor(m_channelInstance, 0.0f);
    Engine()->Play(m_channelInstance, loop, fade);
    return m_channelInstance;
}

void CPellixManager::StopSoundChannel(int index, bool, float fade)
{
    if (!Engine())
        return;
    pellix::EmitterHandle instances[kMaxChannelInstances];
    // Instances are found through their data, so an emitter that PlaySound made from the same data
    // is stopped along with them.
    const int count = Engine()->GetEmitterHandles(m_soundData[index], instances, kMaxChannelInstances);
    for (int i = 0; i < count; ++i)
        Engine()->Stop(instances[i], fade);
}

void CPellixManager::ResumeSound(int index)
{
    if (!Engine())
        return;
    pellix::EmitterHandle instances[kMaxChannelInstances];
    const int count = Engine()->GetEmitterHandles(m_soundData[index], instances, kMaxChannelInstances);
    for (int i = 0; i < count; ++i)
        Engine()->Resume(instances[i], 0.0f);
}

void CPellixManager::PauseSound()
{
    if (Engine())
        Engine()->PauseAllEmitters(kEffectMask, 0.0f);
}

void CPellixManager::ResumeSound()
{
    if (Engine())
        Engine()->ResumeAllEmitters(kEffectMask, 0.0f);
}

void CPellixManager::StopAllSound()
{
    if (Engine())
        Engine()->StopAllEmitters(kEffectMask, 0.0f);
}

void CPellixManager::StopAllAudio()
{
    if (Engine())
        Engine()->StopAllEmitters(kAllGroups, 0.0f);
}

void CPellixManager::UnpauseAll()
{
    m_bPausedAll = false;
    if (Engine())
        Engine()->ResumeAllEmitters(kAllGroups, 0.0f);
}

void CPellixManager::UnLoadSound(int, int)
{
    // The ids are copied first because StopSound writes to m_soundEmitters through operator[],
    // which would add entries to a map being walked.
    std::vector<int> ids;
    for (const auto& entry : m_soundEmitters)
        ids.push_back(entry.first);
    for (const auto& entry : m_musicEmitters)
        ids.push_back(entry.first);
    for (const auto& entry : m_voiceEmitters)
        ids.push_back(entry.first);
    for (int id : ids)
        StopSound(id, true, 0.0f);
    if (Engine())
        Engine()->ReleaseDatasource(kAllGroups);
    m_soundEmitters.clear();
    // Clearing the counts means that a StopSoundRef still to come for an unloaded sound starts
    // from 0 and simply stops it.
    m_soundPlayCounts.clear();
    m_soundData.clear();
    m_musicEmitters.clear();
    m_musicData.clear();
    m_voiceEmitters.clear();
    m_voiceData.clear();
    m_failedLoads.clear();
}

// ---- music ----------------------------------------------------------------------

void CPellixManager::PlayMusic(int index, bool loop, float fade)
{
    if (!m_bSoundEnabled || !Engine()) {
        // The request is remembered while sound is off, so PlayMusic(bool) can start this music
        // later.
        m_nCurrentMusic = index;
        return;
    }
    // Both handles are copied before StopMusic runs, because it empties the map entries of the
    // current music, which may be this one.
    pellix::EmitterHandle emitter = m_musicEmitters[index];
    const pellix::DataHandle data = m_musicData[index];
    // Music already playing goes on undisturbed; the new loop and fade values are not applied to
    // it.
    if (Engine()->IsValid(emitter) && Engine()->IsPlaying(emitter))
        return;
    if (index == SOUND_ID_BOSS_WIN)
        StartDuck(kBossWinFadeIn);
    else
        StopMusic(m_nCurrentMusic, false, 0.0f);
    if (Engine()->IsValid(emitter)) {
        // Stopping the current music forgot its handles; the music played
        // again (a paused current music) keeps them, so that its data is not
        // released at the next step and loaded again at the next call.
        m_musicEmitters[index] = emitter;
        m_musicData[index] = data;
    } else {
        emitter = LoadMusic(index);
        if (!Engine()->IsValid(emitter))
            return;
    }
    Engine()->Play(emitter, loop, fade);
    m_nCurrentMusic = index;
}

void CPellixManager::PlayMusic(bool loop) { PlayMusic(m_nCurrentMusic, loop, 0.0f); }

void CPellixManager::StopMusic()
{
    if (Engine() && Engine()->IsValid(m_musicEmitters[m_nCurrentMusic]))
        Engine()->Stop(m_musicEmitters[m_nCurrentMusic], 0.0f);
    // Emptying the handles releases the music, so playing it again loads the file anew. Index -1
    // stands for no current music.
    m_musicEmitters[m_nCurrentMusic] = pellix::EmitterHandle();
    m_musicData[m_nCurrentMusic] = pellix::DataHandle();
    m_nCurrentMusic = -1;
}

void CPellixManager::StopMusic(int index, bool, float fade)
{
    if (Engine() && Engine()->IsValid(m_musicEmitters[index])) {
        // The music may be paused by a duck or by PauseCurMusic, so its group is resumed before
        // the emitter is stopped.
        Engine()->ResumeAllEmitters(kMusicMask, 0.0f);
        ResumeSound(SOUND_ID_DRAGON_LASER);
        Engine()->Stop(m_musicEmitters[index], fade);
    }
    m_musicEmitters[m_nCurrentMusic] = pellix::EmitterHandle();
    m_musicData[m_nCurrentMusic] = pellix::DataHandle();
    m_nCurrentMusic = -1;
}

void CPellixManager::PauseCurMusic(float fade)
{
    if (Engine() && Engine()->IsValid(m_musicEmitters[m_nCurrentMusic]))
        Engine()->Pause(m_musicEmitters[m_nCurrentMusic], fade);
}

void CPellixManager::ResumeCurMusic(float fade)
{
    if (!Engine() || !Engine()->IsValid(m_musicEmitters[m_nCurrentMusic]))
        return;
    const pellix::EmitterHandle emitter = m_musicEmitters[m_nCurrentMusic];
    Engine()->Resume(emitter, fade);
    // If resuming was not enough, the music is started again as a loop. PlayMusic receives the
    // index by value, so it survives StopMusic setting m_nCurrentMusic to -1 on the way.
    if (!Engine()->IsPlaying(emitter))
        PlayMusic(m_nCurrentMusic, true, fade);
}

// The argument is the length of the fade back in; the music itself is paused at once and stays so
// for four updates.
void CPellixManager::FadeOutMusic(float seconds) { StartDuck(seconds); }

// ---- voices ---------------------------------------------------------------------

void CPellixManager::PlayVoice(int index, bool loop)
{
    if (!m_bSoundEnabled || !Engine())
        return;
    if (index == SOUND_ID_BOSS_WIN)
        StartDuck(kBossWinFadeIn);
    // One voice plays at a time. The previous one is also unloaded, so repeating the same voice
    // loads it again, and if the new voice fails to load, no voice is current.
    StopVoice(m_nCurrentVoice, false);
    pellix::EmitterHandle emitter = m_voiceEmitters[index];
    if (!Engine()->IsValid(emitter))
        emitter = LoadVoice(index);
    if (!Engine()->IsValid(emitter))
        return;
    Engine()->SetPlayCursor(emitter, 0.0f);
    Engine()->Play(emitter, loop, 0.0f);
    m_nCurrentVoice = index;
}

void CPellixManager::StopVoice(int index, bool)
{
    if (Engine() && Engine()->IsValid(m_voiceEmitters[index]))
        Engine()->Stop(m_voiceEmitters[index], 0.0f);
    // The handles are emptied whether or not the voice was playing, so stopping a voice unloads
    // it.
    m_voiceEmitters[index] = pellix::EmitterHandle();
    m_voiceData[index] = pellix::DataHandle();
    m_nCurrentVoice = -1;
}

void CPellixManager::StopVoice() { StopVoice(m_nCurrentVoice, false); }

bool CPellixManager::IsVoicePlaying()
{
    return Engine() && Engine()->IsPlaying(m_voiceEmitters[m_nCurrentVoice]);
}

// ---- volumes --------------------------------------------------------------------

void CPellixManager::SetMasterVolume(float volume)
{
    if (Engine())
        Engine()->SetMasterGain(volume * volume, 0.0f);
}

void CPellixManager::SetSoundVolume(float volume)
{
    if (Engine())
        Engine()->SetGroupGain(kEffectMask, volume * volume, 0.0f);
}

void CPellixManager::SetMusicVolume(float volume)
{
    if (Engine())
        Engine()->SetGroupGain(kMusicMask, volume, 0.0f);
}

// This reports the engine's gain, not the volume that was set: after SetMasterVolume(0.5) it
// returns 25, whereas GetMusicVolume returns 50 after SetMusicVolume(0.5). Fractions are cut off,
// and without an engine both return 0.
int CPellixManager::GetMasterVolume() { return Engine() ? int(Engine()->GetMasterGain() * 100.0f) : 0; }

int CPellixManager::GetMusicVolume() { return Engine() ? int(Engine()->GetGroupGain(kMusicGroup) * 100.0f) : 0; }
