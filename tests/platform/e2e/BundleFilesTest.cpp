// Plays the built game headless on the whole sample bundle, through the
// title and the menus and into the stage: every file the game opens from the
// bundle must be there, so the log may not name a file it could not open.

#include "TestPaths.h"
#include "EndToEndSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kScripts = std::string(THORSK_SOURCE_DIR) + "/tests/platform/e2e";

class BundleFiles : public e2e::GameRunTest {
protected:
    BundleFiles() : GameRunTest("files") {}
};

TEST_F(BundleFiles, NoFileTheGameOpensIsMissing)
{
    struct Case {
        const char* name;
        std::string args;
    };
    const Case cases[] = {
        { "menus", "--input-script '" + kScripts + "/menus/tap-through.txt'" },
        { "stage", "--frames 800 --input-script '" + kScripts + "/stage/play-stage.txt'" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string args = "--headless " + c.args + " --documents '" + m_dir + "/docs-" + c.name + "'";
        ASSERT_EQ(0, runGame(e2e::kBundle, args)) << m_log;
        EXPECT_EQ("", e2e::unopenedFiles(m_log));
    }
}

} // namespace
