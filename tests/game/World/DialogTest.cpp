// Page timing, advances held by the voice line, closing and portraits of the
// dialogue box. Without a game there is no window sprite, so the window's
// animation counts as ended; the drawing's "next page start" is played by
// the test (three lines a page).

#include "ASprite.h"
#include "ASpriteInstance.h"
#include "CCDialog.h"
#include "SpriteWriter.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class TestDialog : public CCDialog {
public:
    bool voice = false;

    /// One frame of 100 ms, then the page drawn as Render would.
    void Frame()
    {
        Update(100.0f);
        if (m_bTextVisible)
            m_nNextPageStart = m_nPageStart + LINES_PER_PAGE;
    }
    /// Frames until the page start changes or the box finishes; the count.
    int FramesUntilChange(int limit = 1000)
    {
        const int page = m_nPageStart;
        for (int i = 1; i <= limit; ++i) {
            Frame();
            if (m_nPageStart != page || m_bFinished)
                return i;
        }
        return -1;
    }

protected:
    bool IsVoicePlaying() const override { return voice; }
};

void Open(TestDialog& d, int lines, bool closeAnim)
{
    d.SetDialogInfo(7, 2, 1, true, closeAnim);
    d.m_nLineCount = lines; // what the font's wrapping would give
    d.Frame();
}

TEST(Dialog, TimedPagesWaitForTheVoiceBeforeClosing)
{
    for (bool closeAnim : {false, true}) {
        SCOPED_TRACE(closeAnim);
        TestDialog d;
        Open(d, 9, closeAnim);
        d.SetTime(2000, 2000, 2000, 0, 0);
        d.voice = true;
        // The timer must pass 2000 ms: the 21st frame of 100 ms (one already ran).
        EXPECT_EQ(20, d.FramesUntilChange());
        EXPECT_EQ(3, d.m_nPageStart);
        EXPECT_EQ(21, d.FramesUntilChange());
        EXPECT_EQ(6, d.m_nPageStart);
        // The last page is done, but the voice still speaks: held.
        EXPECT_EQ(-1, d.FramesUntilChange(100));
        EXPECT_TRUE(d.m_bAdvanceRequested);
        EXPECT_TRUE(d.m_bTextVisible);
        d.voice = false;
        d.Frame(); // with no window to animate, a closing ends in the same frame
        EXPECT_TRUE(d.m_bFinished);
        EXPECT_FALSE(d.m_bClosing);
        EXPECT_FALSE(d.m_bTextVisible && closeAnim);
        for (float t : d.m_fPageTimes)
            EXPECT_EQ(0.0f, t);
    }
}

TEST(Dialog, UntimedPagesWaitForNextPage)
{
    TestDialog d;
    Open(d, 5, false);
    d.SetTime(0, 0, 0, 0, 0);
    EXPECT_EQ(-1, d.FramesUntilChange(300));
    d.NextPage();
    EXPECT_EQ(3, d.m_nPageStart);
    d.Frame();
    d.NextPage();
    EXPECT_TRUE(d.m_bFinished);
    // Finished stays until the next dialogue opens.
    d.Frame();
    EXPECT_TRUE(d.m_bFinished);
    d.SetDialogInfo(8, 0, 1, false, false);
    EXPECT_FALSE(d.m_bFinished);
    EXPECT_EQ(0, d.m_nPageStart);
}

TEST(Dialog, TimedAdvancesStopAfterTheFifthTime)
{
    TestDialog d;
    Open(d, 300, false);
    d.SetTime(100, 100, 100, 100, 100);
    for (int i = 0; i < 40; ++i)
        d.Frame();
    EXPECT_EQ(CCDialog::PAGE_TIME_COUNT, d.m_nPageTimeIndex);
    EXPECT_EQ(5 * 3, d.m_nPageStart);
    // A new set of times after all five were used does not advance by itself.
    d.SetTime(100, 100, 100, 100, 100);
    for (int i = 0; i < 40; ++i)
        d.Frame();
    EXPECT_EQ(5 * 3, d.m_nPageStart);
}

TEST(Dialog, ExitAndClearTime)
{
    TestDialog d;
    Open(d, 9, true);
    d.SetTime(500, 500, 0, 0, 0);
    d.ClearTime();
    EXPECT_EQ(-1, d.FramesUntilChange(50));
    d.DialogExit();
    EXPECT_TRUE(d.m_bFinished);
    EXPECT_FALSE(d.m_bTextVisible);
    EXPECT_FALSE(d.m_bClosing);
    EXPECT_EQ(0, d.m_nPageStart);
}

TEST(Dialog, TheWindowsHeldAnimationsOpenAndCloseTheBox)
{
    // A window sprite whose six animations have three frames of one tick.
    fixtures::SpriteDesc desc;
    fixtures::SpriteModule module;
    module.kind = 0xFE;
    module.w = module.h = 4;
    desc.modules.push_back(module);
    for (int f = 0; f < 3; ++f)
        desc.frames.push_back({{fixtures::SpriteFModule{}}});
    for (int a = 0; a <= CCDialog::ANIM_CLOSE; ++a)
        desc.anims.push_back({{{0, 1}, {1, 1}, {2, 1}}});
    const fixtures::Bytes bytes = fixtures::makeSprite(desc);
    std::unique_ptr<ASprite, void (*)(ASprite*)> sprite(new ASprite, [](ASprite* s) { s->drop(); });
    ASSERT_TRUE(sprite->Load(bytes.data(), static_cast<int>(bytes.size())));

    TestDialog d;
    d.m_pSprite = sprite.get();
    delete d.m_pWindow;
    d.m_pWindow = new ASpriteInstance(sprite.get());
    d.SetDialogInfo(7, 2, 1, true, true);
    d.m_nLineCount = 2;
    int frames = 0;
    while (d.m_bOpening && frames < 50) {
        d.Frame();
        ++frames;
    }
    EXPECT_FALSE(d.m_bOpening); // the opening animation holds its last frame
    EXPECT_LE(frames, 4);
    d.NextPage(); // the only page is done: the closing animation starts
    EXPECT_TRUE(d.m_bClosing);
    EXPECT_EQ(CCDialog::ANIM_CLOSE, d.m_pWindow->m_nAnim);
    frames = 0;
    while (!d.m_bFinished && frames < 50) {
        d.Frame();
        ++frames;
    }
    EXPECT_TRUE(d.m_bFinished);
    EXPECT_LE(frames, 4);
    EXPECT_FALSE(d.m_bTextVisible);
}

TEST(Dialog, PortraitsBySpeaker)
{
    struct Case {
        int speaker;
        bool shown;
        int frame, x, y;
    };
    const Case cases[] = {{0, true, 29, 42, 290}, {1, true, 28, 42, 290}, {9, true, 35, 42, 290},
                          {13, true, 44, 42, 290}, {15, true, 47, 35, 297}, {16, false, 0, 0, 0},
                          {-1, false, 0, 0, 0}};
    for (const Case& c : cases) {
        int frame = 0, x = 0, y = 0;
        EXPECT_EQ(c.shown, CCDialog::Portrait(c.speaker, frame, x, y)) << c.speaker;
        if (c.shown) {
            EXPECT_EQ(c.frame, frame);
            EXPECT_EQ(c.x, x);
            EXPECT_EQ(c.y, y);
        }
    }
}

} // namespace
