#pragma once

// What the end-to-end tests share: a fresh folder per test, the sample
// bundle linked there without its movies, runs of the built game whose
// standard error the test reads, the hero's state changes in that log, the
// screenshots and the saves the game wrote, and the kept images and files
// those are compared with.

#include "BdaeWriter.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CGameObjectManager;
namespace zoz::io {
class IFileSystem;
}

namespace e2e {

/// The built game and the sample bundle it reads.
extern const std::string kBinary;
extern const std::string kBundle;

/// Where the sample stage's checkpoint "CP1" lies on its camera route.
inline constexpr int kCheckpointNode = 2;

/// A test that runs the built game in a folder of its own, removed after it.
class GameRunTest : public ::testing::Test {
protected:
    /// `tag` names the folder: /tmp/thorsk-<tag>-XXXXXX.
    explicit GameRunTest(std::string tag) : m_tag(std::move(tag)) {}

    void SetUp() override;
    void TearDown() override;

    /// The sample bundle but for its movies (links to its files in the
    /// test's folder), so that no movie holds the first frames.
    std::string bundleWithoutMovies();

    /// Runs the game on `bundle` with the arguments, its saves folder
    /// defaulting to one in the test's folder and `env` (NAME=value ...)
    /// added to its environment; returns its exit status and keeps its
    /// standard error in m_log.
    int runGame(const std::string& bundle, const std::string& args, const std::string& env = "");

    std::string m_dir;
    std::string m_log;

private:
    std::string m_tag;
};

struct Picture;

/// How far a screenshot may stray from its kept image: a pixel differs
/// where one of its channels is off by more than `channel`, and at most
/// `pixels` pixels may differ (the software rasteriser repeats itself
/// exactly, but another CPU may round an edge differently: half a percent
/// of the 480 x 320 screen, which the menus' images have held to on other
/// machines).
struct GoldenTolerance {
    int channel = 24;
    int pixels = 768;
};

/// A test that plays a sample stage over the whole bundle (movies included,
/// as scripts/run plays it) with an input script kept beside the tests,
/// taking a screenshot every few frames.
class StagePlayTest : public GameRunTest {
protected:
    /// `script` is the input script's path below tests/platform/e2e/.
    StagePlayTest(std::string tag, const std::string& script, int shotEvery);

    void SetUp() override;

    /// Plays the script verbosely and checks that the game ended well,
    /// opened no file missing from the bundle and loaded the stage (and,
    /// where asked, that no new game started on the way).
    void playStage(int stage, bool checkNoNewGame = true);

    /// Hands each screenshot of the run to `use` in order; false (and a
    /// failure) where one cannot be read.
    bool eachShot(const std::function<void(Picture&&)>& use) const;

    /// The checkpoint's status save and the settings save the run wrote.
    std::vector<uint8_t> statusSave() const;
    std::vector<uint8_t> settingsSave() const;
    /// Puts `bytes` where the run will find its settings save, so that it
    /// starts as a player who has come that far (call before playStage).
    void seedSettings(const std::vector<uint8_t>& bytes) const;
    /// Seeds the settings save of a player who has reached `level` with five
    /// lives on the normal difficulty, in the first language (the level runs'
    /// start from the chooser's slides).
    void seedReachedLevel(int level) const;

    /// The screenshot of picture `frame` (as its file is numbered) against the
    /// kept image `name`.
    void expectGoldenShot(int frame, const std::string& name, const GoldenTolerance& tolerance = {}) const;
    /// Both saves against the kept files `name`-status.sav and `name`-settings.sav.
    void expectGoldenSaves(const std::string& name) const;

    /// Checks the sound the run mixed scene by scene (see scenesOf): no
    /// scene clips, and each scene named in `mustPlay` is louder than
    /// `floorRms`. Needs m_audioSeconds.
    void expectSoundInScenes(const std::vector<std::string>& mustPlay, double floorRms) const;

    /// Plays `text` as the input script from now on, written into the
    /// test's folder (a test that makes its scripts from a table); the
    /// saves and screenshots of an earlier run go, so that the next run
    /// starts as the game's first start.
    void useScript(const std::string& text);

    std::string m_script;
    const int m_shotEvery;
    std::string m_shots;
    /// Seconds of the mixed sound the run writes to m_dir/mixed.wav (none when 0).
    int m_audioSeconds = 0;
};

/// Loads stage's level file ("Stage/StageN/Design.lev") from `fs` with the
/// game's reader and hands the loaded records to `use`; false when `fs` has
/// no such file (a file that does not load is a test failure).
bool withStageLevel(zoz::io::IFileSystem* fs, int stage, const std::function<void(CGameObjectManager&)>& use);

/// The stages a verbose log loaded, in order (one entry a load: its
/// "stage N loading step 5" line).
std::vector<int> stagesLoaded(const std::string& log);

/// A state change of the hero in a verbose log: where it happened and how
/// many game frames the run had played by then.
struct HeroStep {
    int state;
    float x, y, z;
    int frame;
};

std::vector<HeroStep> heroSteps(const std::string& log);

/// A stage's scene read in a verbose log: the stage and where its line lies.
/// Every stage reads its scene, also one entered inside a level (which logs
/// no loading steps).
struct SceneLoad {
    int stage;
    size_t at;
};

std::vector<SceneLoad> sceneLoads(const std::string& log);
/// The hero's steps from the scene load `i` of `loads` to the next one (or
/// the log's end).
std::vector<HeroStep> heroStepsInScene(const std::string& log, const std::vector<SceneLoad>& loads, size_t i);
/// Fails for the first of `lines` the log does not hold after the ones before
/// it; returns where the last was found (npos after a failure).
size_t expectLinesInOrder(const std::string& log, const std::vector<std::string>& lines, size_t from = 0);
/// The log lines of a level's end followed by basketball between the
/// levels: the result, the mini-game state, one basket, its report and its
/// result menu, then `next` (the line the next level's start logs).
std::vector<std::string> basketballBreakLines(const std::string& next);
/// The first step from `from` on in that state (steps.size() where none).
size_t findStep(const std::vector<HeroStep>& steps, size_t from, int state);

/// The log's lines that report a file the game could not open.
std::string unopenedFiles(const std::string& log);

struct Rgb {
    int r, g, b;
};

/// A screenshot as RGB pixels.
struct Picture {
    bool ok = false;
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;

    Rgb at(int x, int y) const
    {
        const size_t i = (static_cast<size_t>(y) * width + x) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
    /// Pixels of the rectangle [x0, x1) x [y0, y1) for which `test` holds.
    template <class Test> int count(int x0, int y0, int x1, int y1, Test test) const
    {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += test(at(x, y)) ? 1 : 0;
        return n;
    }
};

Picture readPicture(const std::string& path);
/// Writes RGB pixels as a PNG; false where it cannot.
bool writePicture(const std::string& path, const Picture& picture);

/// Archery being played: the target's blue ring somewhere along the range,
/// and the bow's wood before the camera.
bool archeryRange(const Picture& p);

/// Within `tolerance` of the colour on every channel (the screen keeps 5 or
/// 6 bits).
bool like(const Rgb& c, const fixtures::BdaeColor& k, int tolerance = 12);

/// The red of the HUD's hearts in a screenshot, top left: the more life
/// the hero has, the more of it.
int hudHearts(const Picture& p);

/// The cream of the menus' plates.
bool creamPlate(const Rgb& c);
/// A yes / no question (the game-over's, the pause menu's): its two plates
/// side by side.
bool yesNoQuestion(const Picture& p);

/// The folder of the kept images and files, tests/platform/e2e/golden/.
std::string goldenDir();
/// Where a mismatch leaves what the run made and the diff image: golden-out/
/// in the test build's folder, which outlives the test's own folder.
std::string goldenOutDir();
/// Whether this run rewrites the kept images and files instead of checking
/// them (THORSK_REGENERATE_GOLDEN=1).
bool regeneratingGoldens();

/// Compares the PNG at `shot` with the kept image <name>.png. Where more
/// pixels differ than the tolerance allows, the test fails with the count,
/// the rectangle they lie in and the largest difference, and
/// <name>-actual.png and <name>-diff.png (the kept image dimmed, the
/// differing pixels red) go to goldenOutDir(). When regenerating, the
/// screenshot becomes the kept image.
void expectGoldenPicture(const std::string& shot, const std::string& name, const GoldenTolerance& tolerance = {});

/// Compares bytes with the kept file `name` byte for byte: a mismatch names
/// the sizes, the first differing offset and the count of differing bytes,
/// and leaves the bytes as <name>.actual in goldenOutDir(). When
/// regenerating, the bytes become the kept file.
void expectGoldenBytes(const std::vector<uint8_t>& bytes, const std::string& name);

/// The sound a run mixed (--audio-wav): 16-bit stereo, left and right
/// samples interleaved.
struct MixedSound {
    bool ok = false;
    int rate = 0;
    std::vector<int16_t> samples;
};

MixedSound readWav(const std::string& path);

/// A part of a run that a verbose log marks, from the start of the game
/// frame after its mark to the start of the frame after the next mark (or
/// of the run's last frame), on the virtual clock.
struct Scene {
    std::string name;
    int64_t fromMs = 0, toMs = 0;
};

/// The scenes of a verbose log, in order: "splash", "menus", "stage",
/// "mini-game" or "state K" from each "game state K" line, then within a
/// stage "stage N loading" from its loading step 0 and "stage N" from its
/// last step (5).
std::vector<Scene> scenesOf(const std::string& log);

/// How loud a stretch of mixed sound is: the RMS of its samples, and the
/// longest run of consecutive samples of one channel at full scale (a run
/// longer than a sample or two is the mixer clipping).
struct Loudness {
    size_t frames = 0;
    double rms = 0;
    int longestClip = 0;
};

Loudness loudnessOf(const MixedSound& sound, int64_t fromMs, int64_t toMs);

/// A file's bytes (none when it cannot be read).
std::vector<uint8_t> readBytes(const std::string& path);
/// The little-endian int at offset.
int32_t intAt(const std::vector<uint8_t>& bytes, size_t offset);
/// The little-endian float at offset.
float floatAt(const std::vector<uint8_t>& bytes, size_t offset);

} // namespace e2e
