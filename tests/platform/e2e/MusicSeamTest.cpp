// The sample bundle's music through the real mixer: every piece plays longer
// than two seconds before it loops, and where it loops the mixed output does
// not jump (a jump there is a click on every pass).

#include "TestPaths.h"
#include "EndToEndSupport.h"

#include "../../audio/AudioHarness.h"

#include "CFileSystem.h"
#include "DataObj.h"
#include "PellixEngineInternal.h"
#include "IReadFile.h"
#include "SoundFileNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

namespace {

/// Output frames per engine step at 32,000 Hz (four blocks of 512).
const int kBlocksPerStep = 4;
const int kOutputRate = 32000;

/// The bytes of a file in one of the bundle's archives; empty when it is not there.
std::string readFromBundle(const std::string& archive, const std::string& name)
{
    zoz::io::IFileSystem* fs = zoz::io::createFileSystem();
    std::string bytes;
    if (fs->addZipFileArchive((e2e::kBundle + "/" + archive).c_str())) {
        if (zoz::io::IReadFile* file = fs->createAndOpenFile(name.c_str())) {
            bytes.resize(size_t(file->getSize()));
            if (file->read(bytes.data(), zoz::u32(bytes.size())) != zoz::s32(bytes.size()))
                bytes.clear();
            file->drop();
        }
    }
    fs->drop();
    return bytes;
}

/// The music files the game names, as the bundle stores them.
std::set<std::string> musicFiles()
{
    std::set<std::string> out;
    for (int id = 0; id < SOUND_FILE_COUNT; ++id) {
        std::string name = SOUND_FILE_NAMES[id];
        if (name.find("/music/") == std::string::npos)
            continue;
        if (name.compare(0, 2, "./") == 0)
            name.erase(0, 2);
        name.replace(name.size() - 3, 3, "dyx");
        out.insert(name);
    }
    return out;
}

TEST(MusicSeam, EveryPieceLastsOverTwoSecondsAndLoopsWithoutAJump)
{
    const std::set<std::string> names = musicFiles();
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string bytes = readFromBundle("sound.bar", name);
        ASSERT_FALSE(bytes.empty());
        AudioHarness p;
        pellix::DataHandle data = p.load(bytes);
        pellix::EmitterHandle e = p.engine->CreateEmitter(data, 2, nullptr);
        pellix::DataObj* object = p.internal()->FindData(data.GetId());
        ASSERT_NE(nullptr, object);
        const int frames = object->m_trackParams.numSamples;
        const int rate = object->m_trackParams.samplingRate;
        ASSERT_GT(rate, 0);
        EXPECT_GT(frames, 2 * rate) << "one pass of the piece is " << frames << " frames at " << rate << " Hz";

        // Two passes and a little more, mixed.
        p.engine->Play(e, true, 0.0f);
        std::vector<int16_t> heard;
        const size_t wanted = size_t(2.2 * frames * kOutputRate / rate) * 2;
        while (heard.size() < wanted) {
            p.step();
            for (int b = 0; b < kBlocksPerStep; ++b) {
                const std::vector<int16_t> block = p.pull(512);
                heard.insert(heard.end(), block.begin(), block.end());
            }
        }
        // The first frame of the piece, then where the second pass begins.
        size_t start = 0;
        while (start * 2 < heard.size() && heard[start * 2] == 0 && heard[start * 2 + 1] == 0)
            ++start;
        const size_t seam = start + size_t(double(frames) * kOutputRate / rate + 0.5);
        int peak = 0, jump = 0;
        for (size_t f = start + 1; f * 2 + 1 < heard.size(); ++f)
            for (int c = 0; c < 2; ++c) {
                peak = std::max(peak, std::abs(int(heard[f * 2 + c])));
                if (f + 8 >= seam && f <= seam + 8)
                    jump = std::max(jump, std::abs(heard[f * 2 + c] - heard[(f - 1) * 2 + c]));
            }
        ASSERT_GT(peak, 500) << "the piece is heard";
        EXPECT_LT(jump, peak / 50) << "the output around the seam at frame " << seam << " jumps by " << jump;
    }
}

} // namespace
