// The engine's object model: ids, counted handles, type tables, data objects
// and their emitters, groups, faders and priority banks.

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <filesystem>
#include <thread>

#include "AudioHarness.h"
#include "FixtureBytes.h"
#include "PellixMutex.h"
#include "PellixUtils.h"
#include "SoundWriter.h"

using namespace pellix;

namespace {

// Returns the bytes of a complete sound file holding a sine tone, not a path. With the defaults
// that is 32,000 mono frames, or 64,000 bytes of PCM.
std::string toneFile(int channels = 1, int rate = 32000, double seconds = 1.0)
{
    return fixtures::writeSoundFile(
        fixtures::pcmSound(channels, rate, fixtures::sineWave(channels, rate, 440.0, seconds, 8000)));
}

} // namespace

TEST(PellixEngine, IdsStartAtOneAndFailuresTakeNone)
{
    AudioHarness h;
    const std::string tone = toneFile();
    EXPECT_EQ(-1, h.engine->LoadDataSource(2, nullptr, 1, nullptr, 2).GetId()) << "no file system behind type 2";
    EXPECT_EQ(-1, h.engine->LoadDataSource(9, nullptr, 1, nullptr, 2).GetId());
    // Every failed load gives the id -1. The next good load still gets id 1, so the counter moves
    // only on success.
    EXPECT_EQ(-1, h.load(tone, 7).GetId());
    DataHandle a = h.load(tone);
    DataHandle b = h.load(tone);
    EXPECT_EQ(1, a.GetId());
    EXPECT_EQ(2, b.GetId());
    // Emitters are numbered apart from data objects: this one is 1 although data ids 1 and 2 are
    // taken.
    EXPECT_EQ(1, h.engine->CreateEmitter(a, 2, nullptr).GetId());
    // A file the decoder refuses loads with zero track parameters, and makes no emitter.
    DataHandle refused = h.load("not a sound at all, not a sound at all");
    EXPECT_EQ(3, refused.GetId());
    EXPECT_EQ(-1, h.engine->CreateEmitter(refused, 2, nullptr).GetId());
    EXPECT_EQ(2, h.engine->CreateEmitter(b, 2, nullptr).GetId()) << "a refused emitter takes no id";
}

TEST(PellixEngine, HandlesCountReferencesAndOutliveTheirObjects)
{
    // Declared outside the block so that it is still alive after the harness and its engine are
    // destroyed.
    EmitterHandle survivor;
    {
        AudioHarness h;
        DataHandle data = h.load(toneFile());
        // A raw pointer, so looking at the object doesn't change the count being measured.
        DataObj* object = h.internal()->FindData(data.GetId());
        ASSERT_NE(nullptr, object);
        EXPECT_EQ(1, object->GetRefCount());
        {
            DataHandle copy = data;
            DataHandle assigned;
            assigned = copy;
            // data, copy and assigned each hold one reference. The default-constructed handle held
            // none until the assignment.
            EXPECT_EQ(3, object->GetRefCount());
        }
        EXPECT_EQ(1, object->GetRefCount());

        EmitterHandle emitter = h.engine->CreateEmitter(data, 2, nullptr);
        survivor = emitter;
        // Killing takes effect at once even though two handles still refer to the emitter.
        // Afterwards it is both not valid and done, so IsDone alone can't tell a finished emitter
        // from a killed one.
        h.engine->KillEmitter(emitter);
        EXPECT_FALSE(h.engine->IsValid(emitter));
        EXPECT_TRUE(h.engine->IsDone(emitter));
        EmitterHandle copy = emitter; // inert
        EXPECT_FALSE(h.engine->IsValid(copy));

        // A data object without handles or emitters goes at the next step.
        data = DataHandle();
        h.step();
        EXPECT_EQ(0u, h.internal()->GetDataObjects().size());
    }
    // The engine clears its global pointer when it is destroyed. Handles that remain must cope
    // with finding it null, both when copied and when released.
    EXPECT_EQ(nullptr, PellixEngineInternal::s_pellixEngineInternal);
    EmitterHandle after = survivor; // the engine is gone: nothing happens
    after = EmitterHandle();
}

TEST(PellixEngine, TypeTablesHoldThirtyOneTypes)
{
    // Works on the engine internals directly, without the harness, so the tables start empty and
    // the first type gets number 0.
    PellixEngineInternal* internal = PellixEngineInternal::GetPellixEngineInternal();
    for (int i = 0; i < 31; ++i)
        EXPECT_EQ(i, internal->RegisterStreamType(nullptr));
    // Numbers 0 to 30 are taken, so the thirty-second call is refused with -1. A null entry uses
    // up a number like any other.
    EXPECT_EQ(-1, internal->RegisterStreamType(nullptr));
    // The instance is global, so the filled table has to go before another test builds an engine.
    PellixDelete(internal);
}

TEST(PellixEngine, InitializeRegistersTheFixedTypeNumbers)
{
    AudioHarness h;
    EXPECT_EQ(3, h.engine->Initialize()) << "a second call keeps the first numbers";
    // The counts stay at three stream types and four decoder types, so the second call added
    // nothing.
    EXPECT_EQ(3, h.internal()->GetStreamTypeCount());
    EXPECT_EQ(4, h.internal()->GetDecoderTypeCount());
}

TEST(PellixEngine, ReleasingDataKillsItsEmitters)
{
    AudioHarness h;
    DataHandle data = h.load(toneFile());
    // These handles stay alive during the release, so the emitters end because their data goes,
    // not because nobody refers to them.
    EmitterHandle e[3];
    for (EmitterHandle& each : e) {
        each = h.engine->CreateEmitter(data, 2, nullptr);
        h.engine->Play(each, true, 0.0f);
    }
    h.step();
    EXPECT_TRUE(h.engine->IsPlaying(e[2]));
    // No step follows the release: the emitters must be out of the engine's list as soon as the
    // call returns.
    h.engine->ReleaseDatasource(data);
    for (const EmitterHandle& each : e)
        EXPECT_FALSE(h.engine->IsValid(each));
    EXPECT_FALSE(h.engine->IsValid(data));
    EXPECT_EQ(0u, h.internal()->GetEmitters().size());
}

TEST(PellixEngine, GetEmitterHandlesFillsUpToTheCapacity)
{
    AudioHarness h;
    DataHandle data = h.load(toneFile(1, 8000, 0.1));
    DataHandle other = h.load(toneFile(1, 8000, 0.1));
    // Made before the others, so finding made[0] in out[0] shows that emitters of another data
    // object are passed over.
    h.engine->CreateEmitter(other, 2, nullptr);
    std::vector<EmitterHandle> made;
    for (int i = 0; i < 12; ++i)
        made.push_back(h.engine->CreateEmitter(data, 2, nullptr));
    EmitterHandle out[10];
    // Twelve emitters match and ten fit. The result is the number written, in order of creation,
    // and says nothing about the two left out.
    EXPECT_EQ(10, h.engine->GetEmitterHandles(data, out, 10));
    EXPECT_EQ(made[0], out[0]);
    EXPECT_EQ(made[9], out[9]);
    EXPECT_EQ(0, h.engine->GetEmitterHandles(DataHandle(), out, 10));
}

TEST(PellixEngine, ConvertToRawDecodesTheWholeSound)
{
    AudioHarness h;
    DataHandle data = h.load(toneFile(2, 32000, 1.0));
    DataHandle raw = h.engine->ConvertToRawSource(data);
    // Stops the test here if the conversion failed, since the object looked up next is
    // dereferenced.
    ASSERT_TRUE(h.engine->IsValid(raw));
    DataObj* object = h.internal()->FindData(raw.GetId());
    // One second is 32,000 frames of 2 channels with 2 bytes each, so 128,000 bytes.
    EXPECT_EQ(128000, object->m_stream->Size());
    EXPECT_EQ(0, object->m_decoder->GetType());
    // Unlike the raw conversion, which ends with decoder type 0, the copy in RAM has type 1.
    DataHandle ram = h.engine->ConvertToRamBufferSource(data);
    EXPECT_EQ(1, h.internal()->FindData(ram.GetId())->m_decoder->GetType());
}

TEST(PellixEngine, ConvertToRawRefusesADeclaredLengthPastTheBudget)
{
    // An IMA ADPCM file of a few blocks whose fact chunk declares 2^28
    // frames: a gigabyte of PCM that the file does not hold.
    AudioHarness h;
    fixtures::SoundFileDesc desc =
        fixtures::imaAdpcmSound(1, 32000, 256, fixtures::sineWave(1, 32000, 440.0, 0.1, 6000));
    // The four bytes read in little-endian order as 0x10000000, which is 2^28. The explicit length
    // 4 is needed because a string built from the literal alone would end at its first zero byte.
    for (fixtures::SoundChunk& chunk : desc.chunks)
        if (chunk.id == "fact")
            chunk.body = std::string("\0\0\0\x10", 4);
    DataHandle data = h.load(fixtures::writeSoundFile(desc));
    // The load accepts the file. Only the conversion, which would have to hold the whole declared
    // length, turns it down.
    ASSERT_TRUE(h.engine->IsValid(data));
    EXPECT_FALSE(h.engine->IsValid(h.engine->ConvertToRawSource(data)));
}

TEST(PellixEngine, GroupAndMasterGains)
{
    AudioHarness h;
    // Master gain is clamped to the range 0 to 1 when it is set, so reading it back gives the
    // clamped value.
    h.engine->SetMasterGain(1.5f, 0.0f);
    EXPECT_FLOAT_EQ(1.0f, h.engine->GetMasterGain());
    h.engine->SetMasterGain(-0.2f, 0.0f);
    EXPECT_FLOAT_EQ(0.0f, h.engine->GetMasterGain());
    h.engine->SetMasterGain(1.0f, 0.0f);
    h.step();

    // The first argument is a mask: 6 is binary 110, so groups 1 and 2 change and group 3 keeps
    // 1.0.
    h.engine->SetGroupGain(6, 0.5f, 0.0f);
    EXPECT_FLOAT_EQ(0.5f, h.engine->GetGroupGain(1));
    EXPECT_FLOAT_EQ(0.5f, h.engine->GetGroupGain(2));
    EXPECT_FLOAT_EQ(1.0f, h.engine->GetGroupGain(3));
    EXPECT_FLOAT_EQ(1.0f, h.internal()->GetEffectiveGroupGain(1)) << "takes effect at the next step";
    h.step();
    EXPECT_FLOAT_EQ(0.5f, h.internal()->GetEffectiveGroupGain(1));
    // Group numbers outside 0 to 31 read as gain 0, not as the neutral 1.0.
    EXPECT_FLOAT_EQ(0.0f, h.engine->GetGroupGain(32));
    EXPECT_FLOAT_EQ(0.0f, h.engine->GetGroupGain(-1));

    // A one-second fade of group 2 falls linearly and reaches 0 once 1.001 s have passed.
    h.engine->SetGroupGain(4, 0.0f, 1.0f);
    float previous = 0.5f;
    // Fifteen steps of 1/15 s are 1.0 s, just short of the end of the fade, so the gain is still
    // above 0. The sixteenth passes it.
    for (int step = 1; step <= 16; ++step) {
        h.step();
        const float gain = h.internal()->GetEffectiveGroupGain(2);
        EXPECT_LE(gain, previous) << step;
        previous = gain;
        if (step == 15) {
            EXPECT_GT(gain, 0.0f);
        }
    }
    EXPECT_FLOAT_EQ(0.0f, previous);
}

TEST(PellixEngine, SetGroupOutsideTheRangeMeansGroupZero)
{
    AudioHarness h;
    DataHandle data = h.load(toneFile());
    EmitterHandle e = h.engine->CreateEmitter(data, 2, nullptr);
    for (int group : {40, -1}) {
        // Moves the emitter to group 5 first, so that the 0 found below comes from the call with
        // the bad number and was not simply left over.
        h.engine->SetGroup(e, 5);
        h.engine->SetGroup(e, group);
        EXPECT_EQ(0, h.internal()->FindEmitter(e.GetId())->m_group) << group;
    }
}

TEST(PriorityBankManager, FullBankModes)
{
    AudioHarness h;
    DataHandle data = h.load(toneFile(1, 8000, 0.1));
    // The handle ends with the lambda and only a raw pointer is returned. The test runs no engine
    // step while it uses these pointers.
    auto emitter = [&](int priority) {
        EmitterHandle handle = h.engine->CreateEmitter(data, priority, nullptr);
        return h.internal()->FindEmitter(handle.GetId());
    };
    struct Case {
        int mode;
        int priorities[3];
        bool admitted;
        int evicted; // index of the emitter stopped, or -1
    };
    // The first two priorities fill the bank and the third is the newcomer. Mode 2 refuses it.
    // Mode 0 stops the first emitter even at equal priority. Mode 1 stops one only if the newcomer
    // ranks higher: 2 beats the 1 at index 0, while 1 against {1, 2} beats nobody.
    const Case cases[] = {
        {2, {1, 1, 1}, false, -1},
        {0, {1, 1, 1}, true, 0},
        {1, {1, 2, 2}, true, 0},
        {1, {1, 2, 1}, false, -1},
    };
    for (const Case& c : cases) {
        PriorityBankManager banks(1);
        banks.GetBank(0)->capacity = 2;
        banks.GetBank(0)->fullBankMode = c.mode;
        EmitterObj* e[3];
        for (int i = 0; i < 3; ++i)
            e[i] = emitter(c.priorities[i]);
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(banks.AddEmitter(0, e[i]));
            // The test calls the bank directly, so it sets this mark itself for the two emitters
            // admitted.
            e[i]->m_inBank = true;
        }
        EXPECT_EQ(c.admitted, banks.AddEmitter(0, e[2])) << c.mode;
        // A target state of 3 means told to stop. When the newcomer is refused, both emitters must
        // stay at 0.
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(i == c.evicted ? 3 : 0, e[i]->m_targetState) << c.mode << " emitter " << i;
    }
    PriorityBankManager defaults(1);
    // INT_MIN is refused even by an empty bank, while INT_MIN + 1 gets in. Bank 1 is refused
    // because this manager has only bank 0.
    EXPECT_FALSE(defaults._CanAddEmitter(0, INT_MIN));
    EXPECT_FALSE(defaults._CanAddEmitter(1, 5));
    EXPECT_TRUE(defaults._CanAddEmitter(0, INT_MIN + 1));
}

TEST(PellixUtils, ExtensionChoosesTheDecoderAndTheFileName)
{
    AudioHarness h;
    // The process id in the name keeps test runs going on at the same time out of each other's
    // files.
    const auto dir = std::filesystem::temp_directory_path() / ("pellix_utils_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string tone = toneFile();
    ASSERT_TRUE(fixtures::saveBytes((dir / "beep.dyx").string(), fixtures::Bytes(tone.begin(), tone.end())));
    const std::string base = (dir / "beep.").string();
    struct Case {
        std::string path;
        bool loads;
    };
    // Only beep.dyx is on disk. A wav extension in either case is replaced by dyx and the file is
    // found, but asking for dyx directly is refused, as is a path too short to hold an extension.
    const Case cases[] = {{base + "wav", true}, {base + "WAV", true}, {base + "dyx", false},
                          {base + "mp3", false}, {"av", false}};
    for (const Case& c : cases)
        EXPECT_EQ(c.loads, PellixUtils::LoadDataSourceFromFileAutoDetectDecoder(c.path.c_str(), 2).GetId() != -1)
            << c.path;
    EXPECT_EQ(-1, PellixUtils::LoadDataSourceFromFileAutoDetectDecoder(nullptr, 2).GetId());

    // Decoding it into memory: the file-backed object goes at the next step.
    const DataHandleUserData mark = 42;
    // The user data goes in by address, and the value 42 itself is found in the object below.
    DataHandle raw = PellixUtils::LoadDataSourceFromFileAutoDetectDecoderEx((base + "wav").c_str(), 2, 2, &mark);
    ASSERT_NE(-1, raw.GetId());
    DataObj* object = h.internal()->FindData(raw.GetId());
    // One second of mono 16-bit sound is 64,000 bytes, and decoder type 0 marks it as raw PCM.
    EXPECT_EQ(64000, object->m_stream->Size());
    EXPECT_EQ(0, object->m_decoder->GetType());
    EXPECT_EQ(42, object->m_userData);
    h.step();
    // The objects from the table above lost their temporary handles too, so after one step only
    // the raw one is left.
    EXPECT_EQ(1u, h.internal()->GetDataObjects().size());
    std::filesystem::remove_all(dir);
}

TEST(PellixMutex, TryLockFailsAtOnceWhileAnotherThreadHoldsIt)
{
    Mutex mutex;
    // Two flags make a handshake between the threads: held says the lock is taken, release lets
    // the holder give it back.
    std::atomic<bool> held{false}, release{false};
    std::thread holder([&] {
        mutex.Lock();
        held = true;
        while (!release)
            std::this_thread::yield();
        mutex.Unlock();
    });
    // Without this wait TryLock could run before the other thread has the lock, and succeed.
    while (!held)
        std::this_thread::yield();
    EXPECT_FALSE(mutex.TryLock());
    release = true;
    // Joining first makes sure Unlock has run before the lock is tried again.
    holder.join();
    EXPECT_TRUE(mutex.TryLock());
    mutex.Unlock();
}
