/*
 * Checks how the host turns its command line and environment into options, and which facts it
 * reports about the device. Parsing is tested on its own through a small argv builder, then the
 * filling in of folders, which reads the environment and creates directories on disk. The folder
 * tests therefore work in temporary directories and put the environment variables back afterwards.
 * Another test captures stderr to see how hostile text is quoted in the log.
 */
#include "TestPaths.h"
#include "HostOptions.h"
#include "OutputCapture.h"
#include "UIApplication.h"
#include "UIDevice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Takes the arguments by value because argv needs writable characters: the pointers aim into these
// copies, which live until the call returns. The program name goes first, as in a real command
// line. No null pointer closes the list, so the parser has to go by the count.
bool parse(std::vector<std::string> args, host::HostOptions& options, std::string& error)
{
    std::vector<char*> argv;
    static char name[] = "thorsk";
    argv.push_back(name);
    for (std::string& a : args)
        argv.push_back(&a[0]);
    return host::parseHostOptions(static_cast<int>(argv.size()), argv.data(), options, error);
}

TEST(HostOptions, ParsesTheWholeCommandLine)
{
    host::HostOptions o;
    std::string error;
    // --screenshot-every takes two values, the interval and then the folder.
    ASSERT_TRUE(parse({"--bundle", "b", "--documents", "d", "--headless", "--frames", "120", "--screenshot-every", "60",
                       "shots", "--input-script", "in.txt", "--debug-overlay", "-v"},
                      o, error))
        << error;
    EXPECT_EQ(o.bundle, "b");
    EXPECT_EQ(o.documents, "d");
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 120);
    EXPECT_EQ(o.screenshotEvery, 60);
    EXPECT_EQ(o.screenshotDir, "shots");
    EXPECT_EQ(o.inputScript, "in.txt");
    EXPECT_TRUE(o.debugOverlay);
    EXPECT_TRUE(o.verbose);
    EXPECT_FALSE(o.help);
    // The overlay is off by default, so the true above came from the flag.
    EXPECT_FALSE(host::HostOptions().debugOverlay);
    host::HostOptions h;
    ASSERT_TRUE(parse({"--help"}, h, error));
    EXPECT_TRUE(h.help);
}

TEST(HostOptions, RejectsBadCommandLines)
{
    // In order: a missing value, a word for a number, a negative count, digits with a tail, an
    // interval without its folder, a zero interval, a missing folder, an unknown option and a
    // stray word.
    const std::vector<std::vector<std::string>> bad = {
        {"--frames"},
        {"--frames", "many"},
        {"--frames", "-3"},
        {"--frames", "12x"},
        {"--screenshot-every", "60"},
        {"--screenshot-every", "0", "dir"},
        {"--bundle"},
        {"--fullscreen"},
        {"extra"},
    };
    for (const auto& args : bad) {
        // Fresh for each case, so a message left by the one before can't pass for this one's.
        host::HostOptions o;
        std::string error;
        EXPECT_FALSE(parse(args, o, error)) << args[0];
        EXPECT_FALSE(error.empty()) << args[0];
    }
}

/// Sets or unsets an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name)
    {
        // The old value is copied before setenv or unsetenv runs, since either may invalidate the
        // pointer getenv returned. m_had tells a variable that was unset from one that was set but
        // empty.
        const char* old = std::getenv(name);
        m_had = old != nullptr;
        if (old)
            m_old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (m_had)
            setenv(m_name, m_old.c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the callers pass literals.
    const char* m_name;
    bool m_had = false;
    std::string m_old;
};

TEST(HostOptions, DefaultFoldersAreTheBuildsBundleAndAFolderUnderTheDataHome)
{
    namespace fs = std::filesystem;
    // mkdtemp writes the chosen name over the X's, so this must be a writable array.
    char pattern[] = "/tmp/thorsk-options-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    struct Case {
        bool set;
        std::string dataHome;
        std::string documents;
    } cases[] = {
        {true, dir + "/data", dir + "/data/thorsk"},
        // A relative data home is ignored, as the base-directory rules say.
        {true, "relative/data", dir + "/home/.local/share/thorsk"},
        {false, "", dir + "/home/.local/share/thorsk"},
        {true, "", dir + "/home/.local/share/thorsk"},
    };
    for (const Case& c : cases) {
        // A null pointer unsets the variable, while the last case sets it to an empty string; both
        // must fall back to the folder under HOME.
        ScopedEnv data("XDG_DATA_HOME", c.set ? c.dataHome.c_str() : nullptr);
        ScopedEnv home("HOME", (dir + "/home").c_str());
        host::HostOptions o;
        ASSERT_TRUE(host::applyDefaultFolders(o));
        EXPECT_EQ(o.documents, c.documents) << (c.set ? c.dataHome : "(unset)");
        // The last three cases share one folder, so the first of them needs it made and the other
        // two find it there.
        EXPECT_TRUE(fs::is_directory(o.documents)) << "made when missing";
        EXPECT_EQ(fs::path(o.bundle), fs::path(THORSK_BINARY_DIR) / "bundle");
    }
    // Folders given on the command line are kept, made absolute.
    host::HostOptions given;
    given.bundle = "some/bundle";
    given.documents = dir + "/docs";
    ASSERT_TRUE(host::applyDefaultFolders(given));
    EXPECT_EQ(given.bundle, (fs::current_path() / "some/bundle").string());
    EXPECT_EQ(given.documents, dir + "/docs");
    // With their "." and ".." parts taken out.
    given.bundle = "./some/../bundle";
    given.documents = dir + "/./docs/../docs";
    ASSERT_TRUE(host::applyDefaultFolders(given));
    EXPECT_EQ(given.bundle, (fs::current_path() / "bundle").string());
    EXPECT_EQ(given.documents, dir + "/docs");
    // A ".." after a link names, taken out, another folder than the system
    // finds: the saves folder made is the one the saves then go to.
    fs::create_directories(dir + "/real/sub");
    // For the system, link/../saves is real/saves, because the link leads to real/sub; taking the
    // parts out as text gives saves directly under the temporary folder.
    fs::create_symlink(dir + "/real/sub", dir + "/link");
    given.documents = dir + "/link/../saves";
    ASSERT_TRUE(host::applyDefaultFolders(given));
    EXPECT_EQ(given.documents, dir + "/saves");
    EXPECT_TRUE(fs::is_directory(given.documents)) << "made when missing";
    // With an error code, a failed clean-up doesn't throw and fail the test.
    std::error_code ec;
    fs::remove_all(dir, ec);
}

/// Every control byte, a C1 control in UTF-8 and a line the text would forge.
std::string everyControl()
{
    std::string text;
    // Starts at 1 because a zero byte would end the text when it is passed as a C string.
    for (int c = 1; c < 0x20; ++c)
        text += static_cast<char>(c);
    // The literal is split after \x9b because a hex escape swallows every hex digit that follows,
    // here the 3 and the 1. The bytes c2 9b are U+009B, which a terminal may take as the start of
    // a colour sequence.
    return text + "\x7f\xc2\x9b" "31m\nthorsk info: game state 1";
}

// A folder the host names in its log and a command line it refuses are
// written as one line each, their control bytes escaped.
TEST(HostOptions, WhatItQuotesIsLoggedOneLineEachEscaped)
{
    char pattern[] = "/tmp/thorsk-quoted-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    host::HostOptions o;
    // This folder is never created, which brings on the warning; the call still succeeds.
    o.bundle = dir + "/missing-" + everyControl();
    o.documents = dir + "/docs";
    std::string logged;
    {
        testsupport::OutputCapture log(stderr);
        ASSERT_TRUE(host::applyDefaultFolders(o));
        logged = log.text();
    }
    // Tab, newline and carriage return get their short escapes, the other control bytes \x and two
    // digits, and the C1 control its code point. The only real newline is the one that ends the
    // line.
    EXPECT_EQ(logged, "thorsk warning: bundle folder " + dir +
                          "/missing-\\x01\\x02\\x03\\x04\\x05\\x06\\x07\\x08\\t\\n\\x0b\\x0c\\r\\x0e\\x0f\\x10\\x11"
                          "\\x12\\x13\\x14\\x15\\x16\\x17\\x18\\x19\\x1a\\x1b\\x1c\\x1d\\x1e\\x1f\\x7f\\u009b31m\\n"
                          "thorsk info: game state 1 does not exist\n");

    // One argument, control bytes included, so it doesn't match --frames and is refused as
    // unknown.
    std::string argument = "--frames" + everyControl();
    char name[] = "thorsk";
    char* argv[] = {name, &argument[0], nullptr};
    {
        testsupport::OutputCapture log(stderr);
        EXPECT_EQ(host::UIApplicationMain(2, argv, nullptr, nullptr), 2);
        logged = log.text();
    }
    EXPECT_EQ(testsupport::firstUnreadableByte(logged), "") << logged;
    EXPECT_EQ(testsupport::linesWith(logged, "unknown argument \"--frames\\x01"), 1) << logged;
    // The forged text may appear, but on one line only, and the check below makes sure that it
    // doesn't begin a line.
    EXPECT_EQ(testsupport::linesWith(logged, "game state 1"), 1) << logged;
    EXPECT_EQ(logged.find("\nthorsk info: game state 1"), std::string::npos) << logged;
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

TEST(DeviceFacts, LanguageAndCountryComeFromTheLocale)
{
    // The language is the part before the underscore and the country the part after it, up to a
    // dot or an at sign. Chinese gets a script instead, Hans for CN and Hant for TW. A missing
    // country becomes US, and C, POSIX or an empty locale gives en and US.
    struct Case {
        const char* locale;
        const char* language;
        const char* country;
    } cases[] = {
        {"fr_FR.UTF-8", "fr", "FR"},
        {"de_DE@euro", "de", "DE"},
        {"en_GB", "en", "GB"},
        {"ja_JP.eucJP", "ja", "JP"},
        {"zh_CN.UTF-8", "zh-Hans", "CN"},
        {"zh_TW.UTF-8", "zh-Hant", "TW"},
        {"ko", "ko", "US"},
        {"C", "en", "US"},
        {"POSIX", "en", "US"},
        {"", "en", "US"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(host::languageFromLocale(c.locale), c.language) << c.locale;
        EXPECT_EQ(host::countryFromLocale(c.locale), c.country) << c.locale;
    }
}

TEST(DeviceFacts, FirmwareIsOfTheThreeLineAndNoMachineIdentifierIsGiven)
{
    host::UIDevice* device = host::UIDevice::currentDevice();
    // Only the major version is compared, so the rest may change freely.
    EXPECT_EQ(device->systemVersion().substr(0, 2), "3.");
    EXPECT_EQ(device->uniqueIdentifier(), std::string(40, '0'));
    // The model decides the game's speed class: an iPhone of the second generation.
    EXPECT_EQ(host::hardwareMachine(), "iPhone2,1");
}

} // namespace
