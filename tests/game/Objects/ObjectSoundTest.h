#pragma once

// The real sound manager over the real engine, with the sounds a test
// listens for written where the manager reads them, in a working directory
// of the test's own.

#include "CPellixManager.h"
#include "PellixIphone.h"
#include "SoundProbe.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <memory>

namespace objecttest {

class ObjectSoundTest : public ::testing::Test {
protected:
    /// Writes the sounds of these ids and starts the manager on them.
    void StartSounds(std::initializer_list<int> ids)
    {
        oldCwd = std::filesystem::current_path();
        char pattern[] = "/tmp/thorsk_objectsound_XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        dir = pattern;
        std::filesystem::current_path(dir);
        testsupport::SoundProbe::reset();
        for (int id : ids)
            testsupport::SoundProbe::writeSound(SOUND_FILE_NAMES[id]);
        sound.reset(new CPellixManager);
        sound->m_bSoundEnabled = true;
        sound->Init();
        ASSERT_EQ(sound.get(), CPellixManager::GetPellix());
    }
    void TearDown() override
    {
        sound.reset();
        pellix::PellixIphone::DestroyPellixEngine();
        if (!dir.empty()) {
            std::filesystem::current_path(oldCwd);
            std::filesystem::remove_all(dir);
        }
    }
    std::unique_ptr<CPellixManager> sound;
    std::filesystem::path oldCwd, dir;
};

} // namespace objecttest
