// The game's sound manager over the real engine, the pull output unit and a
// scripted music library: sounds, music and voices by id, volumes, the duck,
// pause and resume, interruptions and the player's own music.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "AudioSession.h"
#include "CPellixManager.h"
#include "PellixEngineInternal.h"
#include "PellixIphone.h"
#include "PellixSoundManager.h"
#include "PullAudioOutput.h"
#include "SoundProbe.h"
#include "SoundWriter.h"

using testsupport::SoundProbe;

namespace {

const int kMusic = 311;     // m_title
const int kOtherMusic = 296; // m_boss
const int kEffect = 288;    // sfx_menu_confirm
const int kVoice = 175;     // vfx_lvl01_L01_thorsk

class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_oldCwd = std::filesystem::current_path();
        char pattern[] = "/tmp/thorsk_sound_XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        m_dir = pattern;
        std::filesystem::current_path(m_dir);
        SoundProbe::reset();
        for (int id : {kMusic, kOtherMusic, kEffect, kVoice, SOUND_ID_BOSS_WIN})
            SoundProbe::writeSound(SOUND_FILE_NAMES[id]);
        sound.reset(new CPellixManager);
        sound->m_bSoundEnabled = true;
        sound->Init();
        sound->SetMasterVolume(1.0f);
        sound->SetMusicVolume(1.0f);
        sound->SetSoundVolume(1.0f);
        engine = sound->m_pEngine;
    }
    void TearDown() override
    {
        sound.reset();
        pellix::PellixIphone::DestroyPellixEngine();
        std::filesystem::current_path(m_oldCwd);
        std::filesystem::remove_all(m_dir);
    }
    /// Game frames: an update, then the output that plays until the next one.
    long frames(int count)
    {
        long energy = 0;
        for (int i = 0; i < count; ++i) {
            sound->Update(0.0f);
            if (host::PullAudioOutput* unit = host::PullAudioOutput::current())
                for (int16_t s : unit->pull(2048))
                    energy += std::labs(s);
        }
        return energy;
    }
    int emitters() const { return int(pellix::PellixEngine::m_internal->GetEmitters().size()); }

    std::unique_ptr<CPellixManager> sound;
    pellix::PellixEngine* engine = nullptr;
    std::filesystem::path m_oldCwd, m_dir;
};

} // namespace

TEST_F(SoundManagerTest, EffectsByIdRestartOrOverlap)
{
    sound->PlaySound(kEffect, false, 0.0f);
    sound->PlaySound(kEffect, false, 0.0f);
    EXPECT_EQ(1, emitters()) << "one emitter per id, restarted";
    EXPECT_TRUE(sound->IsSoundPlaying(kEffect));
    EXPECT_GT(frames(2), 0);

    sound->PlaySoundChannel(kVoice, false, 0.0f);
    sound->PlaySoundChannel(kVoice, false, 0.0f);
    EXPECT_EQ(3, emitters()) << "channel instances overlap";
    sound->StopSoundChannel(kVoice, false, 0.0f);
    frames(1);
    EXPECT_EQ(2, emitters()) << "stopped instances die, but for the one the manager still holds";

    // A sound whose file is missing plays nothing, and is tried again only
    // once the sounds are unloaded.
    const int missing = 289;
    sound->PlaySound(missing, false, 0.0f);
    EXPECT_FALSE(sound->IsSoundPlaying(missing));
    SoundProbe::writeSound(SOUND_FILE_NAMES[missing]);
    sound->PlaySound(missing, false, 0.0f);
    EXPECT_FALSE(sound->IsSoundPlaying(missing));
    sound->UnLoadSound(286, 290);
    frames(2);
    sound->PlaySound(missing, false, 0.0f);
    EXPECT_TRUE(sound->IsSoundPlaying(missing));
    sound->PlaySound(-5, false, 0.0f); // an id outside the table does nothing
    sound->PlaySound(SOUND_FILE_COUNT, false, 0.0f);
}

TEST_F(SoundManagerTest, RefCountedSoundsStopWithTheirLastUser)
{
    sound->PlaySoundRef(kEffect, true, 0.0f);
    sound->PlaySoundRef(kEffect, true, 0.0f);
    sound->StopSoundRef(kEffect, false, 0.0f);
    frames(1);
    EXPECT_TRUE(sound->IsSoundPlaying(kEffect));
    sound->StopSoundRef(kEffect, false, 0.0f);
    frames(1);
    EXPECT_FALSE(sound->IsSoundPlaying(kEffect));
    sound->StopSoundRef(kOtherMusic, false, 0.0f); // never started: the count stays at 0
}

TEST_F(SoundManagerTest, VolumesFromTheSettings)
{
    struct Case {
        float master, music, effects;
        int masterRead, musicRead;
    };
    for (const Case& c : {Case{0.5f, 0.5f, 0.5f, 25, 50}, Case{1.0f, 0.3f, 0.0f, 100, 30}, Case{0.0f, 1.0f, 1.0f, 0, 100}}) {
        sound->SetMasterVolume(c.master);
        sound->SetMusicVolume(c.music);
        sound->SetSoundVolume(c.effects);
        EXPECT_EQ(c.masterRead, sound->GetMasterVolume());
        EXPECT_EQ(c.musicRead, sound->GetMusicVolume());
        EXPECT_FLOAT_EQ(c.effects * c.effects, engine->GetGroupGain(2));
    }
    // What is heard follows: music at half volume is about half as loud.
    sound->SetMasterVolume(1.0f);
    sound->SetMusicVolume(1.0f);
    sound->PlayMusic(kMusic, true, 0.0f);
    frames(2);
    const long full = frames(4);
    sound->SetMusicVolume(0.5f);
    frames(1);
    const long half = frames(4);
    EXPECT_NEAR(0.5, double(half) / double(full), 0.02);
}

TEST_F(SoundManagerTest, MusicAndTheBossWinDuck)
{
    sound->PlayMusic(kMusic, true, 0.0f);
    EXPECT_EQ(kMusic, sound->m_nCurrentMusic);
    frames(1);
    sound->PlayMusic(kMusic, true, 0.0f); // playing already: nothing changes
    EXPECT_EQ(1, SoundProbe::emitters(2, 1));

    sound->PlayMusic(SOUND_ID_BOSS_WIN, false, 0.0f);
    EXPECT_EQ(SOUND_ID_BOSS_WIN, sound->m_nCurrentMusic);
    EXPECT_EQ(0, sound->GetDuckCounter());
    EXPECT_EQ(2, SoundProbe::emitters(2, 1)) << "the old music is left alone";
    // Four updates pause the current music, the fifth resumes it with a 15 s fade-in.
    for (int update = 1; update <= 4; ++update) {
        frames(1);
        EXPECT_TRUE(SoundProbe::musicPaused()) << update;
    }
    frames(1);
    EXPECT_FALSE(SoundProbe::musicPaused());
    frames(1);
    EXPECT_EQ(-1, sound->GetDuckCounter());

    sound->StopMusic();
    EXPECT_EQ(-1, sound->m_nCurrentMusic);
}

TEST_F(SoundManagerTest, MusicPlayedAgainWhileItIsPausedKeepsItsEmitterAndData)
{
    // The title screen asks for its music at every frame: a paused current
    // music is played again, not left to its release and loaded anew.
    const auto dataIds = [] {
        std::vector<int64_t> ids;
        for (pellix::Handlable* object : pellix::PellixEngine::m_internal->GetDataObjects())
            ids.push_back(object->GetId());
        return ids;
    };
    sound->PlayMusic(kMusic, true, 0.0f);
    frames(1);
    const std::vector<int64_t> loaded = dataIds();
    ASSERT_EQ(1u, loaded.size());
    sound->PauseCurMusic(0.0f);
    frames(1);
    EXPECT_TRUE(SoundProbe::musicPaused());
    for (int frame = 0; frame < 4; ++frame) {
        sound->PlayMusic(kMusic, true, 0.0f);
        frames(1);
        EXPECT_EQ(1, SoundProbe::emitters(2, 1)) << frame;
        EXPECT_EQ(loaded, dataIds()) << frame;
    }
    EXPECT_EQ(1, emitters());
    EXPECT_EQ(kMusic, sound->m_nCurrentMusic);
}

TEST_F(SoundManagerTest, VoicesReplaceEachOther)
{
    sound->PlayVoice(kVoice, false);
    EXPECT_EQ(kVoice, sound->m_nCurrentVoice);
    frames(1);
    EXPECT_TRUE(sound->IsVoicePlaying());
    sound->PlayVoice(kEffect, false);
    EXPECT_EQ(kEffect, sound->m_nCurrentVoice);
    sound->StopVoice();
    EXPECT_EQ(-1, sound->m_nCurrentVoice);
    sound->PlayVoice(287, false); // no file: nothing plays
    EXPECT_EQ(-1, sound->m_nCurrentVoice);
}

TEST_F(SoundManagerTest, PauseAndResumeWithTheGame)
{
    sound->PlayMusic(kMusic, true, 0.0f);
    sound->PlaySound(kEffect, true, 0.0f);
    EXPECT_GT(frames(2), 0);
    sound->PauseCurMusic(0.0f);
    sound->PauseSound();
    frames(1);
    EXPECT_EQ(0, frames(2)) << "paused: silence";
    sound->ResumeSound();
    sound->ResumeCurMusic(0.0f);
    EXPECT_GT(frames(2), 0);
}

TEST_F(SoundManagerTest, UnloadEmptiesEverythingButKeepsTheCurrentIds)
{
    sound->PlayMusic(kMusic, true, 0.0f);
    sound->PlayVoice(kVoice, false);
    sound->PlaySound(kEffect, false, 0.0f);
    frames(1);
    sound->UnLoadSound(286, 290);
    EXPECT_EQ(0, emitters());
    EXPECT_EQ(kMusic, sound->m_nCurrentMusic);
    EXPECT_EQ(kVoice, sound->m_nCurrentVoice);
    frames(2);
    EXPECT_EQ(0u, pellix::PellixEngine::m_internal->GetDataObjects().size());
}

TEST_F(SoundManagerTest, ASoundThatFailsToLoadIsTriedAgainOnlyAfterTheSoundsAreUnloaded)
{
    // A missing file, or one the decoder refuses (a plain RIFF WAVE, whose
    // emitter cannot be made); once it is a good file, only a play after the
    // unload finds it.
    const int kFailing = 295; // m_birthday_party
    std::string path = SOUND_FILE_NAMES[kFailing];
    path.replace(path.size() - 3, 3, "dyx");
    const std::string riff = fixtures::riffWave(1, 32000, fixtures::sineWave(1, 32000, 440.0, 0.5, 6000));
    struct Case {
        const char* what;
        void (*play)(CPellixManager&, int);
        unsigned mask;
        bool refused; // else missing
    };
    const Case cases[] = {
        {"music, missing", [](CPellixManager& m, int id) { m.PlayMusic(id, true, 0.0f); }, 2, false},
        {"music, refused", [](CPellixManager& m, int id) { m.PlayMusic(id, true, 0.0f); }, 2, true},
        {"effect, missing", [](CPellixManager& m, int id) { m.PlaySound(id, true, 0.0f); }, 4, false},
        {"effect, refused", [](CPellixManager& m, int id) { m.PlaySound(id, true, 0.0f); }, 4, true},
        {"voice, refused", [](CPellixManager& m, int id) { m.PlayVoice(id, false); }, 4, true},
        {"channel, missing", [](CPellixManager& m, int id) { m.PlaySoundChannel(id, true, 0.0f); }, 4, false},
    };
    for (const Case& c : cases) {
        SoundProbe::writeSound(SOUND_FILE_NAMES[kFailing]);
        if (c.refused)
            std::ofstream(path, std::ios::binary).write(riff.data(), std::streamsize(riff.size()));
        else
            std::filesystem::remove(path);
        c.play(*sound, kFailing);
        frames(1);
        EXPECT_EQ(0, SoundProbe::emitters(c.mask, 1)) << c.what;
        SoundProbe::writeSound(SOUND_FILE_NAMES[kFailing]);
        c.play(*sound, kFailing);
        frames(1);
        EXPECT_EQ(0, SoundProbe::emitters(c.mask, 1)) << c.what << ": not loaded again";
        sound->UnLoadSound(286, 290);
        frames(2);
        c.play(*sound, kFailing);
        frames(1);
        EXPECT_EQ(1, SoundProbe::emitters(c.mask, 1)) << c.what << ": loaded after the unload";
        sound->UnLoadSound(286, 290);
        frames(2);
    }
}

TEST_F(SoundManagerTest, ASoundThatCannotPlayKeepsNothingLoaded)
{
    // A file the decoder refuses (a plain RIFF WAVE) still makes a data
    // object, which holds the file open (an archive entry inflated whole):
    // a sound that gets no emitter lets it go, for every kind of play.
    const int kFailing = 295; // m_birthday_party
    std::string path = SOUND_FILE_NAMES[kFailing];
    path.replace(path.size() - 3, 3, "dyx");
    const std::string riff = fixtures::riffWave(1, 32000, fixtures::sineWave(1, 32000, 440.0, 0.5, 6000));
    std::ofstream(path, std::ios::binary).write(riff.data(), std::streamsize(riff.size()));
    struct Case {
        const char* what;
        void (*play)(CPellixManager&, int);
    };
    const Case cases[] = {
        {"music", [](CPellixManager& m, int id) { m.PlayMusic(id, true, 0.0f); }},
        {"effect", [](CPellixManager& m, int id) { m.PlaySound(id, true, 0.0f); }},
        {"voice", [](CPellixManager& m, int id) { m.PlayVoice(id, false); }},
        {"channel", [](CPellixManager& m, int id) { m.PlaySoundChannel(id, false, 0.0f); }},
    };
    for (const Case& c : cases) {
        c.play(*sound, kFailing);
        c.play(*sound, kFailing);
        frames(2);
        EXPECT_EQ(0u, pellix::PellixEngine::m_internal->GetDataObjects().size()) << c.what;
        EXPECT_EQ(0, emitters()) << c.what;
        sound->UnLoadSound(286, 290);
        frames(2);
    }
}

TEST_F(SoundManagerTest, SoundDisabledTouchesNoEngine)
{
    sound.reset();
    pellix::PellixIphone::DestroyPellixEngine();
    CPellixManager off;
    off.Init();
    off.PlayMusic(kMusic, true, 0.0f);
    EXPECT_EQ(kMusic, off.m_nCurrentMusic);
    off.PlaySound(kEffect, false, 0.0f);
    off.Update(0.0f);
    EXPECT_EQ(nullptr, off.m_pEngine);
    EXPECT_EQ(nullptr, pellix::PellixEngine::s_pellixEngine);
}

TEST_F(SoundManagerTest, InterruptionsSuspendAndComeBack)
{
    sound->PlayMusic(kMusic, true, 0.0f);
    frames(2);
    auto* internal = static_cast<pellix::PellixIphoneInternal*>(pellix::PellixEngine::m_internal);

    // Begin and end with no update between: the output stays off until the forced end,
    // three ticks of more than 0.5 s of updates after the end: the 24th update.
    pellix::AudioSessionInterrupt(1);
    EXPECT_FALSE(pellix::AudioSessionGetState().active);
    for (int16_t s : host::PullAudioOutput::current()->pull(512))
        ASSERT_EQ(0, s) << "the output is suspended";
    pellix::AudioSessionInterrupt(0);
    EXPECT_EQ(-1, internal->GetInterruptionCounter());
    for (int update = 1; update <= 23; ++update)
        ASSERT_EQ(0, frames(1)) << update;
    frames(1);
    EXPECT_FALSE(internal->IsInterruptionLocked());
    EXPECT_TRUE(pellix::AudioSessionGetState().active);
    EXPECT_GT(frames(2), 0) << "the music plays on, not restarted";

    // A beginning while an ended one waits is a fresh interruption, and its end brings all back.
    pellix::AudioSessionInterrupt(1);
    pellix::AudioSessionInterrupt(0);
    pellix::AudioSessionInterrupt(1);
    EXPECT_EQ(1, internal->GetInterruptionCounter());
    frames(1);
    pellix::AudioSessionInterrupt(0);
    pellix::AudioSessionInterrupt(1); // and once more, during the wait
    pellix::AudioSessionInterrupt(0);
    for (int update = 0; update < 30 && internal->IsInterruptionLocked(); ++update)
        frames(1);
    EXPECT_FALSE(internal->IsInterruptionLocked());
    EXPECT_EQ(0, internal->GetInterruptionCounter());
    EXPECT_GT(frames(2), 0);
}

TEST_F(SoundManagerTest, InterruptionEndingNormallyFadesTheMasterBackIn)
{
    sound->PlayMusic(kMusic, true, 0.0f);
    frames(2);
    auto* internal = static_cast<pellix::PellixIphoneInternal*>(pellix::PellixEngine::m_internal);
    pellix::AudioSessionInterrupt(1);
    frames(1); // an update while interrupted: the end is not forced
    internal->beginInterruption();
    internal->endInterruption(); // back to 1
    EXPECT_TRUE(internal->IsInterruptionLocked());
    pellix::AudioSessionInterrupt(0);
    EXPECT_EQ(-1, internal->GetInterruptionCounter()) << "an end while pending waits for the forced end";
}

TEST_F(SoundManagerTest, ThePlayersOwnMusicDucksTheGameMusic)
{
    PellixSoundManager playlist;
    playlist.SetPellixEngine(engine);
    sound->SetMusicVolume(0.8f);
    sound->PlayMusic(kMusic, true, 0.0f);
    frames(2);
    SoundProbe::library().setState(1); // the player starts
    EXPECT_FLOAT_EQ(0.0f, engine->GetGroupGain(1));
    frames(8);
    EXPECT_FLOAT_EQ(0.0f, pellix::PellixEngine::m_internal->GetEffectiveGroupGain(1));
    EXPECT_EQ(0, frames(2)) << "the game's music faded out";

    // Raising the music meanwhile pauses the player; its pause restores the volume asked for.
    const int pauses = SoundProbe::library().m_pauseCount;
    sound->SetMusicVolume(0.5f);
    EXPECT_EQ(pauses + 1, SoundProbe::library().m_pauseCount);
    frames(9);
    EXPECT_FLOAT_EQ(0.5f, engine->GetGroupGain(1));
    EXPECT_GT(frames(2), 0);

    // Seeking neither starts nor ends ducking.
    SoundProbe::library().setState(4);
    frames(1);
    EXPECT_FLOAT_EQ(0.5f, engine->GetGroupGain(1));
}
