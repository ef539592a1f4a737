#include "TestPaths.h"
#include "EndToEndSupport.h"

#include <png.h>
#include <sys/wait.h>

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

const std::string kBinary = std::string(THORSK_BINARY_DIR) + "/platform/thorsk";
const std::string kBundle = std::string(THORSK_BINARY_DIR) + "/bundle";

void GameRunTest::SetUp()
{
    std::string pattern = "/tmp/thorsk-" + m_tag + "-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_dir = pattern;
    ASSERT_TRUE(fs::exists(kBinary)) << kBinary;
}

void GameRunTest::TearDown()
{
    std::error_code ec;
    if (!m_dir.empty())
        fs::remove_all(m_dir, ec);
}

std::string GameRunTest::bundleWithoutMovies()
{
    const std::string dir = m_dir + "/bundle";
    if (!fs::exists(dir)) {
        fs::create_directories(dir);
        for (const auto& entry : fs::directory_iterator(kBundle))
            if (entry.path().extension() != ".m4v")
                fs::create_symlink(entry.path(), dir + "/" + entry.path().filename().string());
    }
    return dir;
}

int GameRunTest::runGame(const std::string& bundle, const std::string& args, const std::string& env)
{
    const std::string log = m_dir + "/stderr.txt";
    const std::string command = "env XDG_DATA_HOME='" + m_dir + "/data' " + env + " '" + kBinary + "' --bundle '" +
                                bundle + "' " + args + " > /dev/null 2> '" + log + "'";
    const int status = std::system(command.c_str());
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    m_log = text.str();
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
    ASSERT_NO_FATAL_FAILURE(GameRunTest::SetUp());
    ASSERT_TRUE(fs::exists(m_script)) << m_script;
    m_shots = m_dir + "/shots";
}

void StagePlayTest::playStage(int stage, bool checkNoNewGame)
{
    ASSERT_EQ(runGame(kBundle, "--headless --screenshot-every " + std::to_string(m_shotEvery) + " '" + m_shots +
                                   "' --input-script '" + m_script + "' -v"),
              0)
        << m_log;
    EXPECT_EQ("", unopenedFiles(m_log)) << "files missing from the bundle";
    EXPECT_NE(std::string::npos, m_log.find("stage " + std::to_string(stage) + " loading step 5")) << m_log;
    if (checkNoNewGame) {
        EXPECT_EQ(std::string::npos, m_log.find("stage 0 loading step")) << "a new game started instead";
    }
}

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

std::vector<HeroStep> heroSteps(const std::string& log)
{
    std::vector<HeroStep> steps;
    const std::regex line("game frame ([0-9]+)|hero state ([0-9]+) at (-?[0-9]+) (-?[0-9]+) (-?[0-9]+)");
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

size_t findStep(const std::vector<HeroStep>& steps, size_t from, int state)
{
    for (size_t i = from; i < steps.size(); ++i)
        if (steps[i].state == state)
            return i;
    return steps.size();
}

std::string unopenedFiles(const std::string& log)
{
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
    image.format = PNG_FORMAT_RGB;
    out.rgb.resize(PNG_IMAGE_SIZE(image));
    out.ok = png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr) != 0;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    return out;
}

std::vector<uint8_t> readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int32_t intAt(const std::vector<uint8_t>& bytes, size_t offset)
{
    uint32_t v = 0;
    for (int b = 0; b < 4; ++b)
        v |= static_cast<uint32_t>(bytes.at(offset + b)) << (8 * b);
    return static_cast<int32_t>(v);
}

bool like(const Rgb& c, const fixtures::BdaeColor& k, int tolerance)
{
    return std::abs(c.r - k.r) <= tolerance && std::abs(c.g - k.g) <= tolerance && std::abs(c.b - k.b) <= tolerance;
}

float floatAt(const std::vector<uint8_t>& bytes, size_t offset)
{
    const int32_t bits = intAt(bytes, offset);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

} // namespace e2e
