/*
 * Runs the built game as a separate process in a temporary folder and judges it afterwards by what
 * it left there: its standard error, numbered screenshots, two saves and a sound file. Within a
 * test the order is fixed: SetUp makes the folder, a script or settings save may be put in place,
 * playStage runs the game and fills m_log, and the checks read the results before TearDown deletes
 * them. The free functions below the fixtures turn log text, PNG, WAV and save bytes into small
 * structs and keep no state between calls. The golden checks compare those results with kept
 * files, or rewrite the kept files when the environment asks for it.
 */
#include "TestPaths.h"
#include "EndToEndSupport.h"

#include "CCinematicManager.h"
#include "CGameObjectManager.h"
#include "IFileSystem.h"
#include "IReadFile.h"
#include "SettingsSaveBuilder.h"

#include <png.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

namespace e2e {

namespace fs = std::filesystem;

// Both strings are built during dynamic initialisation, so a global in another source file must
// not use them in its own initialiser.
const std::string kBinary = std::string(THORSK_BINARY_DIR) + "/platform/thorsk";
const std::string kBundle = std::string(THORSK_BINARY_DIR) + "/bundle";

void GameRunTest::SetUp()
{
    std::string pattern = "/tmp/thorsk-" + m_tag + "-XXXXXX";
    // mkdtemp replaces the X characters in place, which is why the pattern is a writable string.
    // m_dir is set only after it succeeds, so TearDown finds it empty after a failure and deletes
    // nothing.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_dir = pattern;
    ASSERT_TRUE(fs::exists(kBinary)) << kBinary;
}

void GameRunTest::TearDown()
{
    // With an error code remove_all reports trouble without throwing. It deletes symbolic links
    // themselves and not what they point to, so the shared bundle survives the removal of a folder
    // of links.
    std::error_code ec;
    if (!m_dir.empty())
        fs::remove_all(m_dir, ec);
}

std::string GameRunTest::bundleWithoutMovies()
{
    const std::string dir = m_dir + "/bundle";
    // A second call in the same test reuses the folder, because creating links that already exist
    // would throw.
    if (!fs::exists(dir)) {
        fs::create_directories(dir);
        // Only the top level is walked: a subfolder of the bundle becomes one link and its
        // contents are not filtered.
        for (const auto& entry : fs::directory_iterator(kBundle))
            if (entry.path().extension() != ".m4v")
                fs::create_symlink(entry.path(), dir + "/" + entry.path().filename().string());
    }
    return dir;
}

// The paths are put in single quotes for the shell, but `args` and `env` go in as they are, so the
// caller quotes any path inside them. `env` follows XDG_DATA_HOME, so an assignment to the same
// name there wins.
int GameRunTest::runGame(const std::string& bundle, const std::string& args, const std::string& env)
{
    const std::string log = m_dir + "/stderr.txt";
    const std::string command = "env XDG_DATA_HOME='" + m_dir + "/data' " + env + " '" + kBinary + "' --bundle '" +
                                bundle + "' " + args + " > /dev/null 2> '" + log + "'";
    // system() waits for the command to end, so the log is complete when it is read below. Each
    // run overwrites the file, and m_log holds the latest run alone.
    const int status = std::system(command.c_str());
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    m_log = text.str();
    // A normal exit gives 0 to 255, so -1 cannot be mistaken for one. It covers a command ended by
    // a signal and a system() call that failed itself.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

StagePlayTest::StagePlayTest(std::string tag, const std::string& script, int shotEvery)
    : GameRunTest(std::move(tag)),
      m_script(std::string(THORSK_SOURCE_DIR) + "/tests/platform/e2e/" + script),
      m_shotEvery(shotEvery)
{
}

void StagePlayTest::SetUp()
{
    // A fatal assertion leaves only the function it stands in. Without this wrapper a failed base
    // SetUp would return here and the rest would go on with an empty m_dir.
    ASSERT_NO_FATAL_FAILURE(GameRunTest::SetUp());
    ASSERT_TRUE(fs::exists(m_script)) << m_script;
    m_shots = m_dir + "/shots";
}

// Call this before seedSettings or seedReachedLevel: it deletes the data folder, and a seeded save
// would go with it.
void StagePlayTest::useScript(const std::string& text)
{
    fs::remove_all(m_dir + "/data");
    fs::remove_all(m_shots);
    m_script = m_dir + "/script.txt";
    // The temporary stream is closed at the end of this statement, so the script is fully on disk
    // before a run opens it.
    std::ofstream(m_script, std::ios::binary | std::ios::trunc) << text;
}

void StagePlayTest::playStage(int stage, bool checkNoNewGame)
{
    std::string args = "--headless --screenshot-every " + std::to_string(m_shotEvery) + " '" + m_shots +
                       "' --input-script '" + m_script + "' -v";
    // m_audioSeconds is read here, so a test sets it before playStage; changing it later has no
    // effect on the run.
    if (m_audioSeconds > 0)
        args += " --audio-wav " + std::to_string(m_audioSeconds) + " '" + m_dir + "/mixed.wav'";
    // The first-run language follows the locale, and some runs compare their
    // settings save byte for byte: every run gets the same one.
    ASSERT_EQ(runGame(kBundle, args, "LC_ALL=C.UTF-8"), 0) << m_log;
    EXPECT_EQ("", unopenedFiles(m_log)) << "files missing from the bundle";
    // The space after the number keeps stage 1 from being satisfied by a line about stage 12.
    EXPECT_NE(std::string::npos, m_log.find("stage " + std::to_string(stage) + " loading step 5")) << m_log;
    // A test that plays stage 0 has to pass false, since the check above demands a stage 0 line
    // and this one forbids it.
    if (checkNoNewGame) {
        EXPECT_EQ(std::string::npos, m_log.find("stage 0 loading step")) << "a new game started instead";
    }
}

// File names are derived from the interval: with m_shotEvery at 30 it reads frame-000030.png, then
// frame-000060.png, and stops at the first number that has no file. A run without screenshots
// therefore returns true with `use` never called, so a caller that needs pictures must count them.
// The interval must be positive for the numbers to advance.
bool StagePlayTest::eachShot(const std::function<void(Picture&&)>& use) const
{
    for (int frame = m_shotEvery;; frame += m_shotEvery) {
        char name[32];
        std::snprintf(name, sizeof(name), "/frame-%06d.png", frame);
        if (!fs::exists(m_shots + name))
            return true;
        Picture p = readPicture(m_shots + name);
        if (!p.ok) {
            ADD_FAILURE() << "cannot read " << name;
            return false;
        }
        use(std::move(p));
    }
}

std::vector<uint8_t> StagePlayTest::statusSave() const { return readBytes(m_dir + "/data/thorsk/thorskstatus.sav"); }

std::vector<uint8_t> StagePlayTest::settingsSave() const { return readBytes(m_dir + "/data/thorsk/thorsksave.sav"); }

void StagePlayTest::seedSettings(const std::vector<uint8_t>& bytes) const
{
    // The game has not run yet, so the folder it keeps its saves in has to be made here.
    fs::create_directories(m_dir + "/data/thorsk");
    std::ofstream out(m_dir + "/data/thorsk/thorsksave.sav", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << m_dir;
}

void StagePlayTest::seedReachedLevel(int level) const
{
    fixtures::SettingsSaveBuilder settings;
    settings.firstRunDefaults().byte(24, 0).languageFromDevice(0).language(0).reachedLevel(level).lives(5)
        .carriedLives(5).difficulty(1);
    seedSettings(settings.bytes());
}

// The result tells only whether the file exists. A file that is there but does not load returns
// true with a test failure recorded and `use` not called.
bool withStageLevel(zoz::io::IFileSystem* fs, int stage, const std::function<void(CGameObjectManager&)>& use)
{
    const std::string name = "Stage/Stage" + std::to_string(stage) + "/Design.lev";
    zoz::io::IReadFile* file = fs->createAndOpenFile(name.c_str());
    if (!file)
        return false;
    std::vector<unsigned char> bytes(static_cast<size_t>(file->getSize()));
    // A short read counts as a failure, and the && below then keeps the incomplete buffer from the
    // level reader.
    const bool read = file->read(bytes.data(), static_cast<zoz::u32>(bytes.size())) == (zoz::s32)bytes.size();
    file->drop();
    // Declared before the object manager, which is given its address, so that it is destroyed
    // after it. The file's bytes outlive the manager for the same reason.
    CCinematicManager cinematics;
    CGameObjectManager db;
    db.InitializeGameObjectManager(nullptr, &cinematics);
    const bool loaded = read && db.LoadFromMemory(bytes.data(), bytes.size(), name.c_str());
    EXPECT_TRUE(loaded) << name;
    // The manager lives only until this function returns, so `use` must copy what it wants to
    // keep.
    if (loaded)
        use(db);
    return true;
}

std::vector<int> stagesLoaded(const std::string& log)
{
    std::vector<int> stages;
    static const std::regex loaded("stage ([0-9]+) loading step 5");
    for (std::sregex_iterator it(log.begin(), log.end(), loaded), end; it != end; ++it)
        stages.push_back(std::stoi((*it)[1].str()));
    return stages;
}

// The positions are offsets into this very log, so heroStepsInScene must be given the same string.
std::vector<SceneLoad> sceneLoads(const std::string& log)
{
    std::vector<SceneLoad> loads;
    static const std::regex line("Loaded mesh: stage/stage([0-9]+)/scene\\.bdae");
    for (std::sregex_iterator it(log.begin(), log.end(), line), end; it != end; ++it)
        loads.push_back({std::stoi((*it)[1].str()), static_cast<size_t>(it->position())});
    return loads;
}

std::vector<HeroStep> heroStepsInScene(const std::string& log, const std::vector<SceneLoad>& loads, size_t i)
{
    if (i >= loads.size())
        return {};
    const size_t to = i + 1 < loads.size() ? loads[i + 1].at : log.size();
    // The slice is parsed on its own, so a step logged before the slice's first "game frame" line
    // carries frame 0.
    return heroSteps(log.substr(loads[i].at, to - loads[i].at));
}

bool archeryRange(const Picture& p)
{
    // Scans a 480 by 170 band, 81600 pixels, of which about one percent must be blue.
    const int blue = p.count(0, 60, 480, 230, [](const Rgb& c) { return c.b > 120 && c.r < 70 && c.g < 100; });
    // The last condition asks for a clear gap between red and blue: red 160 with blue 85 meets the
    // separate limits but fails here, as 160 is not above 165.
    const int bow = p.count(40, 190, 440, 250, [](const Rgb& c) {
        return c.r > 150 && c.g > 100 && c.b < 90 && c.r > c.b + 80;
    });
    return blue > 800 && bow > 500;
}

std::vector<std::string> basketballBreakLines(const std::string& next)
{
    // These are fragments that expectLinesInOrder looks up one after another, so their order here
    // is the order the log must show.
    return {
        "font_thorsk_result",
        "game state 9",
        "mini-game 2 state 0",
        "basketball ball state 5, level 0, score 10",
        "mini-game 2 report: level 0 of 7, 1 points",
        "mini-game 2 menu 17",
        next,
    };
}

size_t expectLinesInOrder(const std::string& log, const std::vector<std::string>& lines, size_t from)
{
    size_t at = from;
    for (const std::string& line : lines) {
        const size_t found = log.find(line, at);
        if (found == std::string::npos) {
            ADD_FAILURE() << "no \"" << line << "\" after the lines before it";
            return std::string::npos;
        }
        // The next search starts at the match and not behind it, so two fragments may be found in
        // the same log line, and a fragment listed twice is satisfied by one occurrence.
        at = found;
    }
    return at;
}

void StagePlayTest::expectGoldenShot(int frame, const std::string& name, const GoldenTolerance& tolerance) const
{
    char file[32];
    std::snprintf(file, sizeof(file), "/frame-%06d.png", frame);
    expectGoldenPicture(m_shots + file, name, tolerance);
}

// A fatal failure in the first comparison ends only that helper, so the settings save is still
// compared.
void StagePlayTest::expectGoldenSaves(const std::string& name) const
{
    expectGoldenBytes(statusSave(), name + "-status.sav");
    expectGoldenBytes(settingsSave(), name + "-settings.sav");
}

void StagePlayTest::expectSoundInScenes(const std::vector<std::string>& mustPlay, double floorRms) const
{
    ASSERT_GT(m_audioSeconds, 0) << "the run wrote no sound";
    const MixedSound sound = readWav(m_dir + "/mixed.wav");
    ASSERT_TRUE(sound.ok) << m_dir << "/mixed.wav";
    const std::vector<Scene> scenes = scenesOf(m_log);
    // The report is gathered over all scenes first, so that each failure message below can show
    // the whole run.
    std::string report;
    for (const Scene& scene : scenes) {
        const Loudness l = loudnessOf(sound, scene.fromMs, scene.toMs);
        char line[160];
        std::snprintf(line, sizeof(line), "%s, %lld-%lld ms: rms %.0f, longest clipped run %d\n", scene.name.c_str(),
                      static_cast<long long>(scene.fromMs), static_cast<long long>(scene.toMs), l.rms,
                      l.longestClip);
        report += line;
    }
    for (const Scene& scene : scenes) {
        const Loudness l = loudnessOf(sound, scene.fromMs, scene.toMs);
        // Up to two full-scale samples in a row are accepted as ordinary peaks; three count as
        // clipping.
        EXPECT_LE(l.longestClip, 2) << "the sound clips in " << scene.name << "\n" << report;
    }
    for (const std::string& name : mustPlay) {
        bool found = false;
        for (const Scene& scene : scenes) {
            // A name can occur several times in a run, and each scene that bears it has to be loud
            // enough.
            if (scene.name != name)
                continue;
            found = true;
            const Loudness l = loudnessOf(sound, scene.fromMs, scene.toMs);
            // A scene that starts after the recording ends has no frames, so it passes the
            // clipping check above unnoticed and is caught here.
            EXPECT_GT(l.frames, 0u) << name << " lies past the sound written\n" << report;
            EXPECT_GE(l.rms, floorRms) << "too quiet in " << name << "\n" << report;
        }
        EXPECT_TRUE(found) << "no scene " << name << "\n" << report;
    }
}

MixedSound readWav(const std::string& path)
{
    MixedSound out;
    const std::vector<uint8_t> bytes = readBytes(path);
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4))
        return out;
    bool format = false;
    // Walks the chunks, each a four-byte tag and a four-byte length followed by its body. The loop
    // condition guarantees a whole header.
    for (size_t at = 12; at + 8 <= bytes.size();) {
        // The length passes through uint32_t so that one with its top bit set is not sign-extended
        // into a huge size_t.
        const size_t size = static_cast<uint32_t>(intAt(bytes, at + 4));
        const size_t body = at + 8;
        // `body` is never past the end here, so the subtraction cannot wrap, whereas adding size
        // to body could on a 32-bit build.
        if (size > bytes.size() - body)
            return out;
        if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0 && size >= 16) {
            const int kind = bytes[body] | bytes[body + 1] << 8, channels = bytes[body + 2] | bytes[body + 3] << 8;
            const int bits = bytes[body + 14] | bytes[body + 15] << 8;
            out.rate = intAt(bytes, body + 4);
            // Only uncompressed 16-bit stereo is accepted. For anything else the data chunk is
            // skipped and `ok` stays false, as it does when data comes before the format chunk.
            format = kind == 1 && channels == 2 && bits == 16;
        } else if (std::memcmp(bytes.data() + at, "data", 4) == 0 && format) {
            out.samples.resize(size / 2);
            // The samples are copied without swapping bytes, which relies on a little-endian host.
            std::memcpy(out.samples.data(), bytes.data() + body, out.samples.size() * 2);
            out.ok = true;
            return out;
        }
        // Chunks are padded to an even length: a body of 5 bytes puts the next header 6 bytes
        // after its start.
        at = body + size + (size & 1);
    }
    return out;
}

std::vector<Scene> scenesOf(const std::string& log)
{
    // One pattern with alternatives keeps the matches in log order. Group 1 is a frame's time,
    // group 2 a game state, groups 3 and 4 a stage and its loading step; the groups of the other
    // alternatives stay unmatched.
    static const std::regex line(
        "game frame [0-9]+ at ([0-9]+) ms|game state ([0-9]+)|stage ([0-9]+) loading step ([0-9]+)");
    std::vector<Scene> scenes;
    std::vector<std::string> pending; // marks waiting for the start of their frame
    int64_t lastMs = 0;
    for (std::sregex_iterator it(log.begin(), log.end(), line), end; it != end; ++it) {
        const std::smatch& m = *it;
        if (m[1].matched) {
            lastMs = std::stoll(m[1]);
            // If a mark stands between the frames at 1000 ms and 1033 ms, the scene before it ends
            // at 1033 and the new one starts there. With two marks between the same frames, the
            // first becomes a scene of no length.
            for (const std::string& name : pending) {
                if (!scenes.empty())
                    scenes.back().toMs = lastMs;
                scenes.push_back({name, lastMs, lastMs});
            }
            pending.clear();
        } else if (m[2].matched) {
            static const char* const names[] = {"state 0", "menus", "stage", "splash", "state 4",
                                                "state 5", "state 6", "state 7", "state 8", "mini-game"};
            const int state = std::stoi(m[2]);
            // The state number is the index into the table, and numbers from 10 up get a plain
            // "state 12" style name.
            pending.push_back(state >= 0 && state < 10 ? names[state] : "state " + std::string(m[2]));
        } else if (m[4] == "0") {
            pending.push_back("stage " + std::string(m[3]) + " loading");
        } else if (m[4] == "5") {
            pending.push_back("stage " + std::string(m[3]));
        }
    }
    // The last scene has no successor to close it, so it ends at the last frame logged. Marks
    // still pending at this point had no frame after them and are dropped.
    if (!scenes.empty())
        scenes.back().toMs = lastMs;
    return scenes;
}

Loudness loudnessOf(const MixedSound& sound, int64_t fromMs, int64_t toMs)
{
    Loudness out;
    const size_t frames = sound.samples.size() / 2;
    // Times become frame indices clamped to the recording: at 44100 frames a second, 500 ms is
    // frame 22050. The time must not be negative, since the cast would turn it into a very large
    // index.
    const size_t from = std::min(frames, static_cast<size_t>(fromMs * sound.rate / 1000));
    // Taking the larger of the two times keeps `to` from falling below `from`, so the unsigned
    // subtraction for out.frames cannot wrap.
    const size_t to = std::min(frames, static_cast<size_t>(std::max(fromMs, toMs) * sound.rate / 1000));
    double sum = 0;
    // The channels are interleaved, so each has its own run; a single counter would be reset by a
    // quiet sample on the other side.
    int run[2] = {0, 0};
    for (size_t f = from; f < to; ++f)
        for (int c = 0; c < 2; ++c) {
            const int v = sound.samples[f * 2 + c];
            sum += static_cast<double>(v) * v;
            run[c] = v >= 32767 || v <= -32768 ? run[c] + 1 : 0;
            out.longestClip = std::max(out.longestClip, run[c]);
        }
    out.frames = to - from;
    // Both channels went into the sum, hence twice the frame count. An empty stretch gives 0
    // instead of a division by zero.
    out.rms = out.frames ? std::sqrt(sum / (2.0 * static_cast<double>(out.frames))) : 0.0;
    return out;
}

std::string goldenDir() { return std::string(THORSK_SOURCE_DIR) + "/tests/platform/e2e/golden"; }

std::string goldenOutDir() { return std::string(THORSK_BINARY_DIR) + "/golden-out"; }

bool regeneratingGoldens()
{
    const char* value = std::getenv("THORSK_REGENERATE_GOLDEN");
    // Only the exact value 1 switches to rewriting; "0", "true" or an empty value leave the checks
    // on.
    return value && std::strcmp(value, "1") == 0;
}

namespace {

bool writeBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

} // namespace

void expectGoldenPicture(const std::string& shot, const std::string& name, const GoldenTolerance& tolerance)
{
    SCOPED_TRACE("golden image " + name);
    const Picture got = readPicture(shot);
    ASSERT_TRUE(got.ok) << "cannot read " << shot;
    const std::string kept = goldenDir() + "/" + name + ".png";
    // This comes after the screenshot was read, so an unreadable one never replaces a kept image.
    // The tolerance plays no part here.
    if (regeneratingGoldens()) {
        fs::create_directories(goldenDir());
        ASSERT_TRUE(writePicture(kept, got)) << kept;
        std::printf("regenerated %s: look at it before keeping it\n", kept.c_str());
        return;
    }
    const Picture want = readPicture(kept);
    ASSERT_TRUE(want.ok) << "no kept image " << kept << " (THORSK_REGENERATE_GOLDEN=1 writes it)";
    // The loop below indexes both pictures by the kept one's size, so unequal sizes have to stop
    // the test first.
    ASSERT_EQ(want.width, got.width);
    ASSERT_EQ(want.height, got.height);

    Picture diff = want;
    int differing = 0, largest = 0;
    // The rectangle starts inside out, so the first differing pixel sets all four edges.
    int x0 = want.width, y0 = want.height, x1 = -1, y1 = -1;
    for (int y = 0; y < want.height; ++y)
        for (int x = 0; x < want.width; ++x) {
            const Rgb a = got.at(x, y), b = want.at(x, y);
            // A pixel's difference is that of its worst channel, not a sum: with a limit of 24,
            // being off by 20 on all three passes, while 30 on green alone counts.
            const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            uint8_t* out = &diff.rgb[(static_cast<size_t>(y) * want.width + x) * 3];
            if (d > tolerance.channel) {
                ++differing;
                largest = std::max(largest, d);
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
                out[0] = 255, out[1] = 0, out[2] = 0;
            } else {
                for (int c = 0; c < 3; ++c)
                    out[c] = static_cast<uint8_t>(out[c] / 3);
            }
        }
    // Within the tolerance nothing is written, so files in goldenOutDir() may come from an earlier
    // failure.
    if (differing <= tolerance.pixels)
        return;
    fs::create_directories(goldenOutDir());
    const std::string actual = goldenOutDir() + "/" + name + "-actual.png";
    const std::string diffPath = goldenOutDir() + "/" + name + "-diff.png";
    writePicture(actual, got);
    writePicture(diffPath, diff);
    ADD_FAILURE() << shot << " differs from " << kept << " in " << differing << " pixels (at most "
                  << tolerance.pixels << " may differ by more than " << tolerance.channel << " on a channel), within x "
                  << x0 << "-" << x1 << ", y " << y0 << "-" << y1 << ", by up to " << largest
                  << "; the run's picture is " << actual << " and the differences are red in " << diffPath;
}

void expectGoldenBytes(const std::vector<uint8_t>& bytes, const std::string& name)
{
    SCOPED_TRACE("golden file " + name);
    const std::string kept = goldenDir() + "/" + name;
    if (regeneratingGoldens()) {
        fs::create_directories(goldenDir());
        ASSERT_TRUE(writeBytes(kept, bytes)) << kept;
        std::printf("regenerated %s: look at it before keeping it\n", kept.c_str());
        return;
    }
    ASSERT_TRUE(fs::exists(kept)) << "no kept file " << kept << " (THORSK_REGENERATE_GOLDEN=1 writes it)";
    const std::vector<uint8_t> want = readBytes(kept);
    if (bytes == want)
        return;
    // Starts at the common length, which is the right answer when one file is the beginning of the
    // other: 10 kept bytes and 12 written ones that agree so far report offset 10 and a count of
    // 0.
    size_t first = std::min(bytes.size(), want.size()), count = 0;
    for (size_t i = 0; i < std::min(bytes.size(), want.size()); ++i)
        if (bytes[i] != want[i]) {
            first = std::min(first, i);
            ++count;
        }
    fs::create_directories(goldenOutDir());
    const std::string actual = goldenOutDir() + "/" + name + ".actual";
    writeBytes(actual, bytes);
    ADD_FAILURE() << "the run wrote " << bytes.size() << " bytes where " << kept << " keeps " << want.size()
                  << "; the first difference is at offset " << first << ", " << count
                  << " bytes of the common length differ; the run's bytes are in " << actual;
}

std::vector<HeroStep> heroSteps(const std::string& log)
{
    std::vector<HeroStep> steps;
    const std::regex line("game frame ([0-9]+)|hero state ([0-9]+) at (-?[0-9]+) (-?[0-9]+) (-?[0-9]+)");
    // Carries the number of the latest "game frame" line to the steps that follow it; a step
    // before any such line gets 0.
    int frame = 0;
    for (std::sregex_iterator it(log.begin(), log.end(), line), end; it != end; ++it) {
        if ((*it)[1].matched)
            frame = std::stoi((*it)[1]);
        else
            steps.push_back({std::stoi((*it)[2]), std::stof((*it)[3]), std::stof((*it)[4]), std::stof((*it)[5]),
                             frame});
    }
    return steps;
}

// To find the next occurrence, pass the returned index plus one. Compare the result with
// steps.size() before indexing with it.
size_t findStep(const std::vector<HeroStep>& steps, size_t from, int state)
{
    for (size_t i = from; i < steps.size(); ++i)
        if (steps[i].state == state)
            return i;
    return steps.size();
}

std::string unopenedFiles(const std::string& log)
{
    // Matches anywhere in a line and in any case, so a message that says "not found" about
    // something other than a file is returned as well.
    static const std::regex line("(could not open|cannot open|could not be opened|not found)", std::regex::icase);
    std::istringstream in(log);
    std::string out, text;
    while (std::getline(in, text))
        if (std::regex_search(text, line))
            out += text + "\n";
    return out;
}

Picture readPicture(const std::string& path)
{
    Picture out;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return out;
    // Set after the header is read and before the size is asked for, because the buffer size
    // depends on it: a 480 by 320 picture needs 460800 bytes at three bytes a pixel.
    image.format = PNG_FORMAT_RGB;
    out.rgb.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means rows packed without gaps, which Picture::at relies on. Width and
    // height are filled in even if decoding fails, so callers must go by `ok`.
    out.ok = png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr) != 0;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    return out;
}

bool writePicture(const std::string& path, const Picture& picture)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = PNG_FORMAT_RGB;
    // The picture must hold width times height times three bytes, since libpng takes the buffer's
    // size from those fields.
    return png_image_write_to_file(&image, path.c_str(), 0, picture.rgb.data(), 0, nullptr) != 0;
}

std::vector<uint8_t> readBytes(const std::string& path)
{
    // One read of the whole file: the mixed sound of a long run is tens of
    // megabytes, which a byte-by-byte copy takes seconds over in the
    // sanitizer build.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return {};
    // The stream was opened at its end, so the position is the file's size. An empty file and an
    // unreadable one both come back as an empty vector.
    std::vector<uint8_t> bytes(static_cast<size_t>(in.tellg()));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        return {};
    return bytes;
}

int32_t intAt(const std::vector<uint8_t>& bytes, size_t offset)
{
    uint32_t v = 0;
    // Bytes 2C 01 00 00 give 300. The value is put together unsigned so that the top byte is not
    // shifted into a sign bit, and at() throws if the four bytes run past the end.
    for (int b = 0; b < 4; ++b)
        v |= static_cast<uint32_t>(bytes.at(offset + b)) << (8 * b);
    return static_cast<int32_t>(v);
}

bool like(const Rgb& c, const fixtures::BdaeColor& k, int tolerance)
{
    return std::abs(c.r - k.r) <= tolerance && std::abs(c.g - k.g) <= tolerance && std::abs(c.b - k.b) <= tolerance;
}

int hudHearts(const Picture& p)
{
    // Counts within a 110 by 40 rectangle, so the result lies between 0 and 4400.
    return p.count(75, 20, 185, 60, [](const Rgb& c) { return c.r > 200 && c.g < 60 && c.b < 80; });
}

// The upper limit on blue separates cream from white, which passes the three lower limits.
bool creamPlate(const Rgb& c) { return c.r > 210 && c.g > 195 && c.b > 150 && c.b < 185; }

bool yesNoQuestion(const Picture& p)
{
    // Each rectangle has 85 by 45, or 3825, pixels, so more than half of it must be cream; the
    // rest leaves room for the lettering.
    return p.count(115, 160, 200, 205, creamPlate) > 2000 && p.count(285, 160, 370, 205, creamPlate) > 2000;
}

float floatAt(const std::vector<uint8_t>& bytes, size_t offset)
{
    const int32_t bits = intAt(bytes, offset);
    float f;
    // Copies the bit pattern without converting the number: bytes 00 00 80 3F become 1.0.
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

} // namespace e2e
