#pragma once

// What the end-to-end tests share: a fresh folder per test, the sample
// bundle linked there without its movies, runs of the built game whose
// standard error the test reads, and the hero's state changes in that log.

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

/// A state change of the hero in a verbose log: where it happened and how
/// many game frames the run had played by then.
struct HeroStep {
    int state;
    float x, y, z;
    int frame;
};

std::vector<HeroStep> heroSteps(const std::string& log);

} // namespace e2e
