/*
 * Tests how a static text breaks its text into lines, measures them and draws them, and how the
 * environment uses such a text as a tool tip. Expected widths and positions are measured with the
 * built-in font, so they follow the font's data. For drawing, the tests let the font and the skin
 * draw the expected parts directly and compare the recorded calls with those of the control. The
 * clock is global and is set by hand in the fixture, because tool tips depend on it.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BuiltInFont.h"
#include "CAttributes.h"
#include "CGUIFont.h"
#include "CGUIEnvironment.h"
#include "CGUIStaticText.h"
#include "IGUIFont.h"
#include "IReadFile.h"
#include "RecordingDriver.h"
#include "os.h"

using namespace zoz;
using namespace zoz::gui;
using core::recti;
using guitest::DrawCall;
using guitest::rectCall;
using guitest::RecordingDriver;

namespace {

class StaticText : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The clock is shared by the whole process. It is set to a known start of 10000 here and
        // reset again in TearDown(), so that no other test sees it.
        os::Timer::resetForTests();
        os::Timer::setTime(10000);
        driver = new RecordingDriver();
        env = new CGUIEnvironment(nullptr, driver, nullptr);
        font = env->getBuiltInFont();
        ASSERT_NE(font, nullptr);
    }
    void TearDown() override
    {
        // The environment goes first, while the driver it was made with still has the test's
        // reference.
        env->drop();
        driver->drop();
        os::Timer::resetForTests();
    }

    s32 w(const wchar_t* text) const { return font->getDimension(text).Width; }
    // The distance from one line to the next as the text height counts it: the glyph height plus
    // the font's extra vertical spacing.
    s32 lineStep() const { return font->getDimension(L"A").Height + font->getKerningHeight(); }

    CGUIStaticText* text(const wchar_t* t, const recti& r, bool wrap = true)
    {
        // The tests need the concrete class, since they read the broken lines, which they reach
        // through CGUIStaticText.
        return static_cast<CGUIStaticText*>(env->addStaticText(t, r, false, wrap));
    }

    static std::vector<std::wstring> lines(CGUIStaticText* t)
    {
        // Copies the lines into plain strings, so a test can compare the whole list at once and a
        // later rebuild does not change the result.
        std::vector<std::wstring> out;
        for (u32 i = 0; i < t->getBrokenText().size(); ++i)
            out.push_back(t->getBrokenText()[i].c_str());
        return out;
    }

    /// What the font itself draws for these lines at these rectangles.
    std::vector<DrawCall> fontCalls(const std::vector<std::pair<std::wstring, recti>>& expected, video::SColor color,
                                    const recti& clip, RecordingDriver* d = nullptr, IGUIFont* f = nullptr)
    {
        d = d ? d : driver;
        f = f ? f : font;
        // The font draws into the same list of calls that the test is about to check, so the list
        // is put aside and restored before returning. This lets a test call this function within
        // the very comparison that reads the driver's calls.
        const std::vector<DrawCall> saved = d->Calls;
        d->Calls.clear();
        for (const auto& line : expected)
            f->draw(line.first.c_str(), line.second, color, false, false, &clip);
        std::vector<DrawCall> out = d->Calls;
        d->Calls = saved;
        return out;
    }

    RecordingDriver* driver = nullptr;
    CGUIEnvironment* env = nullptr;
    IGUIFont* font = nullptr;
};

using Lines = std::vector<std::wstring>;

} // namespace

TEST_F(StaticText, BreaksLinesAtTheWrapWidth)
{
    // Widths are measured with the font, so each case sits exactly at or
    // one pixel beyond its limit.
    const s32 twoWords = w(L"aa") + w(L" ") + w(L"b") + w(L"b");
    // Sums the parts around the hyphen in the way twoWords does around the space.
    const s32 hyphenated = w(L"ab") + w(L"-") + w(L"c") + w(L"d");
    // A line must stay below the wrap width: "aa bb" fits with one pixel to spare and breaks when
    // it would reach the width. The space at a break disappears, while a hyphen stays. A word that
    // is too wide is not cut; it moves to the next line and leaves an empty one before it.
    const struct {
        const wchar_t* text;
        s32 wrapWidth;
        Lines expected;
    } cases[] = {
        {L"", 100, {L""}},
        {L"aa bb", twoWords + 1, {L"aa bb"}},
        {L"aa bb", twoWords, {L"aa", L"bb"}}, // reaching the width exactly breaks
        {L"aa  bb", 200, {L"aa  bb"}},        // runs of spaces stay inside a line
        {L"a\nb", 200, {L"a ", L"b"}},        // a line break stays as a trailing space
        {L"ab\n", 200, {L"ab ", L""}},
        {L"abcdef", w(L"abc"), {L"", L"abcdef"}}, // a word wider than the line
        {L"ab-cd", hyphenated + 1, {L"ab-cd"}},
        {L"ab-cd", hyphenated, {L"ab-", L"cd"}}, // the hyphen stays on the first line
        {L"aa bb cc", w(L"aa") + w(L" ") + w(L"bb") + 1, {L"aa bb", L"cc"}},
    };
    for (const auto& c : cases) {
        // The control is made 6 pixels wider than the wrap width, because wrapping leaves that
        // much of its width unused.
        CGUIStaticText* t = text(c.text, recti(0, 0, c.wrapWidth + 6, 100));
        EXPECT_EQ(lines(t), c.expected) << "\"" << std::wstring(c.text).size() << "\" at " << c.wrapWidth;
        // The environment lives on through all cases, so each text is taken out again.
        t->remove();
    }
}

TEST_F(StaticText, CarriageReturnLineFeedCountsOnce)
{
    CGUIStaticText* t = text(L"a\r\nb", recti(0, 0, 200, 100));
    EXPECT_EQ(std::wstring(t->getText()), L"a\rb") << "the line feed leaves the text";
    EXPECT_EQ(lines(t), (Lines{L"a ", L"b"}));
    // If the pair counted as two breaks there would be three lines here.
    EXPECT_EQ(t->getTextHeight(), 2 * lineStep());
    // The width is that of the widest line. The break became a space at the end of the first line,
    // and that space is measured too.
    EXPECT_EQ(t->getTextWidth(), w(L"a "));
}

TEST_F(StaticText, SizesAndWhatRebuildsTheLines)
{
    CGUIStaticText* t = text(L"", recti(0, 0, 200, 100));
    EXPECT_EQ(t->getTextHeight(), lineStep()) << "an empty text has one empty line";

    t->setText(L"one two");
    EXPECT_EQ(lines(t), Lines{L"one two"});
    // Leaves room for "one" and one more pixel after the 6 unused ones, so "two" has to move down.
    t->setRelativePosition(recti(0, 0, 6 + w(L"one") + 1, 100));
    EXPECT_EQ(lines(t), (Lines{L"one", L"two"})) << "a new width rebuilds";

    // Without word wrap the text is measured as a single line, whatever the control's width. The
    // broken lines from before stay in place but are not used.
    t->setWordWrap(false);
    EXPECT_EQ(t->getTextHeight(), lineStep());
    EXPECT_EQ(t->getTextWidth(), w(L"one two"));
    t->setText(L"three");
    EXPECT_EQ(lines(t), (Lines{L"one", L"two"})) << "without word wrap the lines are left alone";

    t->setText(nullptr);
    EXPECT_EQ(std::wstring(t->getText()), L"");

    // Colours and flags: setting a colour also switches it on.
    EXPECT_FALSE(t->isOverrideColorEnabled());
    EXPECT_EQ(t->getOverrideColor(), video::SColor(101, 255, 255, 255));
    t->setOverrideColor(video::SColor(255, 1, 2, 3));
    EXPECT_TRUE(t->isOverrideColorEnabled());
    EXPECT_EQ(t->getBackgroundColor(), env->getSkin()->getColor(EGDC_3D_FACE));
    EXPECT_FALSE(t->isDrawBackgroundEnabled());
    t->setBackgroundColor(video::SColor(255, 4, 5, 6));
    EXPECT_TRUE(t->isDrawBackgroundEnabled());

    // Without a skin nothing is measured and nothing is drawn.
    env->setSkin(nullptr);
    // Switching word wrap on makes the control break its text again. With no skin there is no font
    // to do it with, so no lines result and the height is 0.
    t->setWordWrap(true);
    EXPECT_EQ(t->getTextHeight(), 0);
    driver->Calls.clear();
    t->draw();
    EXPECT_TRUE(driver->Calls.empty());
}

TEST_F(StaticText, TheDebugOverlayDrawsItsWrappedLinesInItsCorner)
{
    // The game's own text: (370, 70)-(480, 320) on a 480 x 320 landscape
    // screen, word-wrapped, no border, no background.
    RecordingDriver* portrait = new RecordingDriver(core::dimension2d<s32>(320, 480));
    // Turned by 90, the 320 x 480 screen becomes 480 wide and 320 high. Unturned, the overlay at x
    // = 370 would lie outside it.
    portrait->setOrthoOrientation(video::EOO_90);
    CGUIEnvironment* e = new CGUIEnvironment(nullptr, portrait, nullptr);
    IGUIStaticText* overlay = e->addStaticText(L"", recti(370, 70, 480, 320), false, true, nullptr, -1, false);
    // Three line feeds give four lines. The tabs do not break a line and stay in the text.
    overlay->setText(L"X:120\tY:45\nF:60\tT:1200\n main:9\n 30HZ Mode");
    e->drawAll();

    const CGUIStaticText* t = static_cast<CGUIStaticText*>(overlay);
    ASSERT_EQ(t->getBrokenText().size(), 4u);
    const recti clip(370, 70, 480, 320);
    std::vector<std::pair<std::wstring, recti>> expected;
    // When drawing, the distance between lines also includes the font's tracking, which
    // getTextHeight() does not count.
    const s32 step = lineStep() + font->getTracking();
    // Each line gets the whole frame moved down by its number of steps, and the clip stays at the
    // unmoved frame.
    for (u32 i = 0; i < 4; ++i)
        expected.push_back({t->getBrokenText()[i].c_str(), recti(370, 70 + (s32)i * step, 480, 320 + (s32)i * step)});
    EXPECT_EQ(expected[0].first, L"X:120\tY:45 ");
    EXPECT_EQ(expected[3].first, L" 30HZ Mode");

    const std::vector<DrawCall> want =
        fontCalls(expected, e->getSkin()->getColor(EGDC_BUTTON_TEXT), clip, portrait, e->getBuiltInFont());
    // Without this check two empty lists would compare equal, and the test would pass with nothing
    // drawn.
    ASSERT_FALSE(want.empty());
    EXPECT_EQ(portrait->Calls, want);
    e->drop();
    portrait->drop();
}

TEST_F(StaticText, BackgroundBorderAndAlignment)
{
    const recti r(10, 20, 110, 120);
    CGUIStaticText* t = static_cast<CGUIStaticText*>(env->addStaticText(L"ab cd", r, true, true, nullptr, 3, true));
    t->setBackgroundColor(video::SColor(255, 1, 2, 3));
    // A disabled text is drawn in the skin's gray text colour, which the expected calls below use.
    t->setEnabled(false);

    // The border comes from the skin; measure it on its own.
    driver->Calls.clear();
    env->getSkin()->draw3DSunkenPane(t, video::SColor(0), true, false, r, &r);
    const std::vector<DrawCall> border = driver->Calls;

    // With a border the text starts further in, by the skin's horizontal text distance. Once the
    // border is off, the lines below start at the frame's edge, x = 10.
    const s32 left = r.UpperLeftCorner.X + env->getSkin()->getSize(EGDS_TEXT_DISTANCE_X);
    const video::SColor gray = env->getSkin()->getColor(EGDC_GRAY_TEXT);
    driver->Calls.clear();
    t->draw();
    // The order of the calls counts: background first, then the border over it, then the text on
    // top.
    std::vector<DrawCall> want{rectCall(0xFF010203, r, &r)};
    want.insert(want.end(), border.begin(), border.end());
    const auto text = fontCalls({{L"ab cd", recti(left, 20, 110, 120)}}, gray, r);
    want.insert(want.end(), text.begin(), text.end());
    EXPECT_EQ(driver->Calls, want);

    // Right and bottom alignment place each line against the frame's edges.
    t->setDrawBorder(false);
    t->setDrawBackground(false);
    t->setText(L"ab cd ef");
    // Wide enough for "ab cd" plus one pixel, so "ef" goes to a second line of a different width.
    // Right alignment then has to place each line by itself.
    t->setRelativePosition(recti(10, 20, 10 + 6 + w(L"ab cd") + 1, 120));
    ASSERT_EQ(t->getBrokenText().size(), 2u);
    t->setTextAlignment(EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT);
    driver->Calls.clear();
    t->draw();
    const recti& a = t->getAbsolutePosition();
    // Two lines have one gap between them, so tracking is counted once, while step holds it for
    // every move down. The block's top is the frame's bottom less this total.
    const s32 total = 2 * lineStep() + font->getTracking();
    const s32 top = a.LowerRightCorner.Y - total;
    const s32 step = lineStep() + font->getTracking();
    const std::wstring l0 = t->getBrokenText()[0].c_str(), l1 = t->getBrokenText()[1].c_str();
    // Each line's rectangle starts its own width before the right edge, and its bottom moves down
    // with the line number.
    EXPECT_EQ(driver->Calls,
              fontCalls({{l0, recti(a.LowerRightCorner.X - w(l0.c_str()), top, a.LowerRightCorner.X, 120)},
                         {l1, recti(a.LowerRightCorner.X - w(l1.c_str()), top + step, a.LowerRightCorner.X,
                                    120 + step)}},
                        gray, t->getAbsoluteClippingRect()));

    // "scale" draws like upper-left.
    t->setTextAlignment(EGUIA_SCALE, EGUIA_SCALE);
    driver->Calls.clear();
    t->draw();
    EXPECT_EQ(driver->Calls, fontCalls({{l0, recti(10, 20, a.LowerRightCorner.X, 120)},
                                        {l1, recti(10, 20 + step, a.LowerRightCorner.X, 120 + step)}},
                                       gray, t->getAbsoluteClippingRect()));
}

TEST_F(StaticText, ToolTipShowsAfterTheDelayAndGoesOnTheNextHoverChange)
{
    // This text touches the right edge of the 480 pixel screen, so that its tool tip has to be
    // shifted. The second one lies at the left edge.
    IGUIStaticText* a = env->addStaticText(L"a", recti(400, 100, 480, 200));
    a->setToolTipText(L"a long tool tip");
    IGUIStaticText* b = env->addStaticText(L"b", recti(0, 100, 80, 200));

    SEvent move;
    move.EventType = EET_MOUSE_INPUT_EVENT;
    move.MouseInput.X = 470;
    move.MouseInput.Y = 150;
    move.MouseInput.Wheel = 0.f;
    move.MouseInput.Event = EMIE_MOUSE_MOVED;
    // The move puts the pointer on the first text while the clock stands at 10000, and the delay
    // is counted from then: 999 later nothing shows, at 1000 the tool tip appears.
    env->postEventFromUser(move);

    os::Timer::setTime(10999);
    env->drawAll();
    EXPECT_EQ(env->getChildren().size(), 2u) << "not yet";

    os::Timer::setTime(11000);
    env->drawAll();
    ASSERT_EQ(env->getChildren().size(), 3u);
    // The tool tip is a child of the environment itself and comes last in the list. It is marked
    // as a sub element, being no part of the user's own layout.
    IGUIStaticText* tip = static_cast<IGUIStaticText*>(*env->getChildren().getLast());
    EXPECT_TRUE(tip->isSubElement());
    EXPECT_STREQ(tip->getText(), L"a long tool tip");
    EXPECT_EQ(tip->getOverrideColor(), env->getSkin()->getColor(EGDC_TOOLTIP));

    const core::dimension2d<s32> dim = font->getDimension(L"a long tool tip");
    // The box is the measured text plus the skin's text distance on both sides. It sits above the
    // pointer, its top being one pixel plus the box height over y = 150.
    const s32 dx = env->getSkin()->getSize(EGDS_TEXT_DISTANCE_X);
    const s32 dy = env->getSkin()->getSize(EGDS_TEXT_DISTANCE_Y);
    const s32 width = dim.Width + 2 * dx;
    const s32 top = 150 - 1 - (dim.Height + 2 * dy);
    // Shifted left so that its right edge meets the screen's.
    EXPECT_EQ(tip->getRelativePosition(), recti(480 - width, top, 480, top + tip->getTextHeight()));

    // x = 10 lies on the second text, which has no tool tip yet, so only the two texts remain.
    move.MouseInput.X = 10;
    env->postEventFromUser(move);
    EXPECT_EQ(env->getChildren().size(), 2u) << "a hover change takes the tool tip away";

    // A tool tip wider than the screen stays at the pointer.
    std::wstring wide;
    // Adds words until the text is wider than the screen. No shift to the left could make it fit
    // then.
    while (w(wide.c_str()) <= 480)
        wide += L"wide tool tip ";
    b->setToolTipText(wide.c_str());
    os::Timer::setTime(20000);
    env->drawAll();
    ASSERT_EQ(env->getChildren().size(), 3u);
    // The earlier tool tip was taken away by the hover change, so the pointer has to be fetched
    // again.
    tip = static_cast<IGUIStaticText*>(*env->getChildren().getLast());
    EXPECT_EQ(tip->getRelativePosition().UpperLeftCorner.X, 10);
}

TEST_F(StaticText, FontChangesRebuildTheLines)
{
    // A second font: the built-in one with wider letter spacing.
    io::IReadFile* file =
        io::createMemoryReadFile((void*)BuiltInFontData, (long)BuiltInFontDataSize, "#DefaultFont", false);
    CGUIFont* wide = new CGUIFont(env, "wide");
    ASSERT_TRUE(wide->load(file));
    file->drop();
    // Three more pixels for each letter are enough to push "bb" off a line that fits the normal
    // font with one pixel to spare.
    wide->setKerningWidth(3);

    const s32 fits = w(L"aa") + w(L" ") + w(L"b") + w(L"b") + 1;
    CGUIStaticText* t = text(L"aa bb", recti(0, 0, fits + 6, 100));
    EXPECT_EQ(lines(t), Lines{L"aa bb"});

    t->setOverrideFont(wide);
    EXPECT_EQ(lines(t), (Lines{L"aa", L"bb"})) << "a new override font rebuilds at once";
    EXPECT_EQ(t->getOverrideFont(), wide);
    t->setOverrideFont(nullptr);
    EXPECT_EQ(lines(t), Lines{L"aa bb"});

    // The skin's font is looked at when drawing.
    env->getSkin()->setFont(wide);
    EXPECT_EQ(lines(t), Lines{L"aa bb"});
    t->draw();
    EXPECT_EQ(lines(t), (Lines{L"aa", L"bb"}));

    // The skin gets the built-in font back before the test drops its own reference to the wide
    // one.
    env->getSkin()->setFont(font);
    wide->drop();
}
