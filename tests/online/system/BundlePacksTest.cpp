// The sample bundle's online packs open and hold what the host loads: the
// fourteen fonts over one atlas, the menu and flag sprites, and the texts of
// every language.

#include "TestPaths.h"
#include "CVendrelASprite.h"
#include "CVendrelFont.h"
#include "CVendrelResFile.h"
#include "CVendrelResourceManager.h"
#include "HeadlessGLContext.h"
#include "VDRServices.h"
#include "TestHost.h"
#include "VendrelStringManager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

using namespace vendrel;

TEST(BundlePacks, HoldWhatTheHostLoads)
{
    const std::string bundle = std::string(THORSK_BINARY_DIR) + "/bundle";
    if (FILE* f = std::fopen((bundle + "/vdr_res.pak").c_str(), "rb"))
        std::fclose(f);
    else
        GTEST_SKIP() << "no sample bundle at " << bundle;
    host::HeadlessGLContext gl;
    ASSERT_TRUE(gl.create(320, 480)) << gl.error();
    VDRSetResourcePath(bundle.c_str());
    CVendrelResourceManager packs;
    std::unique_ptr<systemtest::TestHost> host(new systemtest::TestHost(&packs));
    {
        CVendrelResFile fonts, res, strs;
        ASSERT_EQ(fonts.Open("vdr_font.pak"), 1);
        ASSERT_EQ(res.Open("vdr_res.pak"), 1);
        ASSERT_EQ(strs.Open("vdr_str.pak"), 1);

        packs.AddResFile(&fonts);
        std::unique_ptr<CVendrelFont> font[14];
        for (int i = 0; i < 14; ++i) {
            font[i].reset(new CVendrelFont);
            font[i]->Load(("font" + std::to_string(i + 1)).c_str(), "font");
            ASSERT_NE(font[i]->m_pSprite->m_pImage, nullptr) << i;
            EXPECT_EQ(font[i]->m_pSprite->m_pImage, font[0]->m_pSprite->m_pImage) << "one shared atlas";
        }
        font[0]->UpdateStringSizeEN("Grüße €");
        EXPECT_GT(font[0]->m_stringWidth, 30);
        EXPECT_GT(font[0]->GetLineHeight(), 10);
        packs.RemoveResFile(&fonts);

        packs.AddResFile(&res);
        CVendrelASprite menu("menu", nullptr, 0, false);
        CVendrelASprite flag("flag", nullptr, 0, false);
        EXPECT_EQ(menu.FrameCount(), 294);
        EXPECT_EQ(flag.FrameCount(), 83);
        EXPECT_NE(menu.m_pImage, nullptr);
        EXPECT_NE(flag.m_pImage, nullptr);

        packs.AddResFile(&strs);
        StringManager strings;
        strings.load();
        EXPECT_STREQ(strings.getString(0, 0), "Text 0");
        EXPECT_STREQ(strings.getString(244, 3), "Texte 244");
        EXPECT_STREQ(strings.getString(12, 5), "Texto 12");
        packs.RemoveResFile(&strs);
        packs.RemoveResFile(&res);
    }
    host.reset();
    VDRSetResourcePath("./");
    gl.destroy();
}
