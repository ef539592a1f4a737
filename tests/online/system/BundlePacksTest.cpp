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

#include <algorithm>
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

        // The bottom bar's back and go buttons (frames 8 and 10, pressed 9 and
        // 11) carry their placement: painted at (0, 0) they lie over the
        // bar's touch regions at (12, 251) and (406, 251), as large as the
        // frames; painted 160 pixels higher, as the text entry paints them,
        // they lie over its Back and OK regions.
        struct Button {
            int frame, barX, editX;
        };
        for (const Button& b : { Button{ 8, 12, 15 }, Button{ 9, 12, 15 }, Button{ 10, 406, 410 },
                                 Button{ 11, 406, 410 } }) {
            SCOPED_TRACE(b.frame);
            ASSERT_EQ(menu.m_frameCount[size_t(b.frame)], 1);
            const int x = menu.GetFrameModuleX(b.frame, 0), y = menu.GetFrameModuleY(b.frame, 0);
            const int w = menu.GetFrameModuleWidth(b.frame, 0), h = menu.GetFrameModuleHeight(b.frame, 0);
            EXPECT_EQ(x, b.barX);
            EXPECT_EQ(y, 251);
            EXPECT_EQ(w, menu.GetFrameWidth(b.frame));
            EXPECT_EQ(h, menu.GetFrameHeight(b.frame));
            EXPECT_LE(x + w, 480);
            EXPECT_LE(y + h, 320);
            // Over most of the text entry's 60 x 60 region at (editX, 85).
            const int ow = std::min(x + w, b.editX + 60) - std::max(x, b.editX);
            const int oh = std::min(y - 160 + h, 85 + 60) - std::max(y - 160, 85);
            EXPECT_GE(ow * oh, 60 * 60 / 2);
        }

        packs.AddResFile(&strs);
        StringManager strings;
        strings.load();
        EXPECT_STREQ(strings.getString(0, 0), "Text 0");
        EXPECT_STREQ(strings.getString(244, 3), "Texte 244");
        EXPECT_STREQ(strings.getString(12, 5), "Texto 12");
        // The bar's captions (strings 0 and 3, font 3) fit on one line of
        // their buttons' width, every language.
        for (int language = 0; language < 5; ++language)
            for (const auto& [id, frame] : { std::pair<int, int>{ 0, 8 }, std::pair<int, int>{ 3, 10 } }) {
                font[3]->UpdateStringSizeEN(strings.getString(id, language));
                EXPECT_LE(font[3]->m_stringWidth, menu.GetFrameWidth(frame)) << strings.getString(id, language);
            }
        packs.RemoveResFile(&strs);
        packs.RemoveResFile(&res);
    }
    host.reset();
    VDRSetResourcePath("./");
    gl.destroy();
}
