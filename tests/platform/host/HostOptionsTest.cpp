#include "HostOptions.h"
#include "UIDevice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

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
    ASSERT_TRUE(parse({"--bundle", "b", "--documents", "d", "--headless", "--frames", "120", "--screenshot-every", "60",
                       "shots", "--input-script", "in.txt", "-v"},
                      o, error))
        << error;
    EXPECT_EQ(o.bundle, "b");
    EXPECT_EQ(o.documents, "d");
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 120);
    EXPECT_EQ(o.screenshotEvery, 60);
    EXPECT_EQ(o.screenshotDir, "shots");
    EXPECT_EQ(o.inputScript, "in.txt");
    EXPECT_TRUE(o.verbose);
    EXPECT_FALSE(o.help);
    host::HostOptions h;
    ASSERT_TRUE(parse({"--help"}, h, error));
    EXPECT_TRUE(h.help);
}

TEST(HostOptions, RejectsBadCommandLines)
{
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
        host::HostOptions o;
        std::string error;
        EXPECT_FALSE(parse(args, o, error)) << args[0];
        EXPECT_FALSE(error.empty()) << args[0];
    }
}

TEST(DeviceFacts, LanguageAndCountryComeFromTheLocale)
{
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
    EXPECT_EQ(device->systemVersion().substr(0, 2), "3.");
    EXPECT_EQ(device->uniqueIdentifier(), std::string(40, '0'));
    // The model decides the game's speed class: an iPhone of the second generation.
    EXPECT_EQ(host::hardwareMachine(), "iPhone2,1");
}

} // namespace
