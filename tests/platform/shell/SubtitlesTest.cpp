// The intro movie's subtitle overlay and its timing: the line shown at each
// movie time, the switches that hide the lines, and the skip and subtitle
// buttons with their fade under touches.

#include "MovieFixture.h"

#include "CDevice.h"
#include "CGame.h"
#include "MoviePlayback.h"
#include "StringManager.h"
#include "UIButton.h"
#include "VideoSubtitles.h"
#include "substView.h"

#include <cstring>
#include <map>
#include <string>

namespace {

class SubtitlesTest : public MovieTest {
protected:
    void SetUp() override
    {
        MovieTest::SetUp();
        startGame();
        // No session runs, so none asks for a movie of its own over the
        // overlays these tests put up.
        game()->EnterState(GAMESTATE_NONE, 0, 0);
        // Pack 5 of the current language holds "line 0" to "line 11".
        StringManager* strings = game()->m_pStringManager;
        ASSERT_NE(strings, nullptr);
        StringPack& pack = strings->m_Packs[strings->m_nLanguage][5];
        pack.Free();
        std::wstring text;
        pack.m_pOffsets = new uint16_t[12];
        for (int i = 0; i < 12; ++i) {
            pack.m_pOffsets[i] = static_cast<uint16_t>(text.size() * 2);
            text += L"line " + std::to_wstring(i);
            text += L'\0';
        }
        pack.m_pText = new wchar_t[text.size() + 1];
        std::wmemcpy(pack.m_pText, text.data(), text.size());
        pack.m_pText[text.size()] = L'\0';
        pack.m_nCount = 12;
        pack.m_nTextLength = static_cast<int>(text.size());
        setLanguage("fr");
    }

    void setLanguage(const char* language)
    {
        std::strncpy(game()->m_pDevice->m_szLanguage, language, sizeof game()->m_pDevice->m_szLanguage - 1);
    }

    /// An overlay over the window, as a UI-type-2 movie puts it there.
    substView* showOverlay()
    {
        substView* overlay = new substView(host::CGRectMake(0, 0, 320, 480));
        host::UIWindow::keyWindow()->addSubview(overlay);
        view()->m_subtitles = overlay;
        return overlay;
    }

    /// Runs the timing tick by tick (9 ms apart from movie time 0) and
    /// returns the label's text at each of the given movie times.
    std::map<int, std::string> linesAt(const std::vector<int>& times)
    {
        std::map<int, std::string> out;
        const int64_t start = nowMs();
        VideoSubtitles_StartSubtitles();
        for (int t = 0; t <= times.back(); t += 9) {
            m_clock.advanceTo((start + t) * 1000);
            VideoSubtitles_Tick();
            out[t] = view()->m_subtitles->m_label->text();
        }
        return out;
    }
};

TEST_F(SubtitlesTest, LineShownFollowsTheMovieTime)
{
    substView* overlay = showOverlay();
    ASSERT_TRUE(gDisplaySubtitle);
    // Line i shows from start(i) + 1500 ms for end(i) - start(i) ms counted
    // from its first tick, fades for 16 ticks and is cleared on the 17th.
    // Lines 8 and 9 show strings 9 and 8.
    struct Case {
        int time;
        const char* text;
    } cases[] = {
        {0, ""},          {1998, ""},        {2007, "line 0"},  {5499, "line 0"},  {5508, "line 0"},
        {5652, "line 0"}, {5661, ""},        {6993, ""},        {7002, "line 1"},  {10503, "line 2"},
        {45000, "line 7"}, {53505, "line 9"}, {56502, "line 8"}, {63000, "line 10"}, {72504, "line 11"},
        {78750, ""},      {99999, ""},
    };
    std::vector<int> times;
    for (const Case& c : cases)
        times.push_back(c.time);
    std::map<int, std::string> lines = linesAt(times);
    for (const Case& c : cases) {
        ASSERT_TRUE(lines.count(c.time)) << c.time << " is not a tick";
        EXPECT_EQ(lines[c.time], c.text) << "movie time " << c.time;
    }
    // The shadow carries the same text, fully opaque even while the line fades.
    EXPECT_EQ(overlay->m_shadowLabel->text(), overlay->m_label->text());
    EXPECT_EQ(overlay->m_shadowLabel->textColor().alpha, 1.0f);
    host::CGPoint label = overlay->m_label->center(), shadow = overlay->m_shadowLabel->center();
    EXPECT_FLOAT_EQ(shadow.x, label.x - 2);
    EXPECT_FLOAT_EQ(shadow.y, label.y + 2);
    // After the last line the timing waits in state 1 until the movie ends.
    EXPECT_EQ(me_VideoSubtitles_Behaviour, 1);
    EXPECT_EQ(mi_VideoSubtitles_LineIndex, 11);
    EXPECT_EQ(mi_VideoSubtitles_NextLine_Time, 1499);
}

TEST_F(SubtitlesTest, SwitchesHideTheLines)
{
    showOverlay();
    struct Case {
        bool display;   // g_bDisplaySubtitle
        bool visible;   // the player's switch at the start
        const char* text;
    } cases[] = {{true, true, "line 0"}, {false, true, ""}, {true, false, ""}};
    for (const Case& c : cases) {
        g_bDisplaySubtitle = c.display;
        gDisplaySubtitle = c.visible;
        EXPECT_EQ(linesAt({2007})[2007], c.text) << c.display << c.visible;
    }
    g_bDisplaySubtitle = true;
}

TEST_F(SubtitlesTest, SubtitleSwitchStartsOffOnlyForTheLanguageTextEn)
{
    struct Case {
        const char* language;
        bool display;
        const char* title;
    } cases[] = {{"en", false, " subtitle: off"}, {"en_US", true, " subtitle: on"},
                 {"en-GB", true, " subtitle: on"}, {"fr", true, " subtitle: on"}, {"", true, " subtitle: on"}};
    for (const Case& c : cases) {
        gDisplaySubtitle = true;
        setLanguage(c.language);
        substView overlay(host::CGRectMake(0, 0, 320, 480));
        EXPECT_EQ(gDisplaySubtitle, c.display) << c.language;
        EXPECT_EQ(overlay.m_subtitleBtn->title(), c.title) << c.language;
        EXPECT_EQ(overlay.m_skipBtn->title(), " skip");
        EXPECT_EQ(overlay.m_skipBtn->imageName(), "buttonImage.png");
        EXPECT_EQ(overlay.m_skipBtn->alpha(), 0.0f);
    }
}

TEST_F(SubtitlesTest, SubtitleButtonTogglesTheLineFromTheNextTick)
{
    substView* overlay = showOverlay();
    const int64_t start = nowMs();
    VideoSubtitles_StartSubtitles();
    m_clock.advanceTo((start + 2007) * 1000);
    VideoSubtitles_Tick();
    ASSERT_EQ(overlay->m_label->text(), "line 0");
    const host::CGPoint subtitle = {295, 120};
    tap(subtitle); // shows the buttons
    ASSERT_EQ(overlay->m_subtitleBtn->alpha(), 1.0f);
    struct Step {
        bool display;
        const char* title;
        const char* text;
    } steps[] = {{false, "subtitle: off", ""}, {true, "subtitle: on", "line 0"}};
    int t = 2007;
    for (const Step& s : steps) {
        tap(subtitle);
        EXPECT_EQ(gDisplaySubtitle, s.display);
        EXPECT_EQ(overlay->m_subtitleBtn->title(), s.title);
        m_clock.advanceTo((start + (t += 9)) * 1000);
        VideoSubtitles_Tick();
        EXPECT_EQ(overlay->m_label->text(), s.text);
    }
}

TEST_F(SubtitlesTest, ButtonsShowOnATapAndFadeOutByThemselves)
{
    substView* overlay = showOverlay();
    const host::CGPoint elsewhere = {100, 300};
    // A tap shows both buttons; a tap while they are shown hides them at once.
    tap(elsewhere);
    EXPECT_EQ(overlay->m_skipBtn->alpha(), 1.0f);
    EXPECT_TRUE(overlay->m_subtitleBtn->isEnabled());
    tap(elsewhere);
    EXPECT_EQ(overlay->m_skipBtn->alpha(), 0.0f);
    EXPECT_FALSE(overlay->m_skipBtn->isEnabled());
    // Let that timer run out first.
    runUntil(nowMs() + 3000);

    // Shown, they stay for 59 ticks of 30 ms, fade from the 60th and are
    // hidden and disabled on the 93rd.
    const int64_t t = nowMs();
    tap(elsewhere);
    runUntil(t + 30 * 59 + 1);
    EXPECT_EQ(overlay->m_skipBtn->alpha(), 1.0f);
    runUntil(t + 30 * 92 + 1);
    EXPECT_GT(overlay->m_skipBtn->alpha(), 0.0f);
    EXPECT_LT(overlay->m_skipBtn->alpha(), 0.05f);
    EXPECT_TRUE(overlay->m_skipBtn->isEnabled());
    runUntil(t + 30 * 93 + 1);
    EXPECT_EQ(overlay->m_skipBtn->alpha(), 0.0f);
    EXPECT_EQ(overlay->m_subtitleBtn->alpha(), 0.0f);
    EXPECT_FALSE(overlay->m_subtitleBtn->isEnabled());
    const int ticks = overlay->m_functionTimes;
    runUntil(nowMs() + 300);
    EXPECT_EQ(overlay->m_functionTimes, ticks) << "the timer stopped itself";
}

TEST_F(SubtitlesTest, ShowHideShowLeavesTwoFadeTimersThatFadeTwiceAsFast)
{
    substView* overlay = showOverlay();
    const host::CGPoint elsewhere = {100, 300};
    const int64_t t = nowMs();
    tap(elsewhere);
    tap(elsewhere);
    tap(elsewhere);
    runUntil(t + 30 * 45 + 1);
    EXPECT_GT(overlay->m_skipBtn->alpha(), 0.0f);
    runUntil(t + 30 * 48 + 1);
    EXPECT_EQ(overlay->m_skipBtn->alpha(), 0.0f);
    const int ticks = overlay->m_functionTimes;
    runUntil(nowMs() + 300);
    EXPECT_EQ(overlay->m_functionTimes, ticks) << "both timers stopped themselves";
}

TEST_F(SubtitlesTest, WideTextsBecomeUtf8OrNothing)
{
    struct Case {
        std::wstring text;
        bool ok;
        std::string utf8;
    } cases[] = {
        {L"line", true, "line"},
        {L"Mise \u00e0 jour", true, "Mise \xc3\xa0 jour"},
        {L"\u66f4\u65b0", true, "\xe6\x9b\xb4\xe6\x96\xb0"},
        {std::wstring(1, static_cast<wchar_t>(0x1F600)), true, "\xf0\x9f\x98\x80"},
        {std::wstring(1, static_cast<wchar_t>(0xD800)), false, ""},
        {std::wstring(1, static_cast<wchar_t>(0x110000)), false, ""},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(WideToUtf8(c.text.c_str(), out), c.ok);
        if (c.ok) {
            EXPECT_EQ(out, c.utf8);
        }
    }
}

} // namespace
