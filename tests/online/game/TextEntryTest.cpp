// The text entry: typing within a byte limit, OK, Back and Return, the cut
// to whole characters, rotation and the password field.

#include "CVendrelGraphics.h"
#include "GameTestSupport.h"
#include "TextEntryInput.h"
#include "VendrelMenu.h"
#include "VendrelStateEdit.h"
#include "VendrelViewController.h"

#include <gtest/gtest.h>

#include <cstring>

using gametest::HostTest;
using gametest::Screen;

namespace {

// Drives the text entry through a running host: a caller screen is pushed first, an entry is
// pushed on top, and keys, taps or button clicks then reach the entry's control. Typed text stays
// in the control until OK or a field's Return copies it into m_buffer, so comparing the buffer
// with the control shows whether an entry was committed. Closing is checked by the caller being
// the current state again. The pure cutting routine is tested alone, without host or fixture.
class TextEntryTest : public HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        m_caller = push(VendrelState::kProfile, "profile");
    }
    // The orientation is global state, so it is put back before the host goes; otherwise the
    // turned-device test would change the coordinates of the tests after it.
    void TearDown() override
    {
        vdrSetOrientation(0);
        HostTest::TearDown();
    }

    // The buffer is cleared first so that no text of an earlier entry remains behind the new one.
    // It belongs to the fixture and has to outlive the entry, which writes to it on commit. The
    // returned pointer is only borrowed from the host; the tests do not delete it.
    VendrelStateEdit* open(const char* initial, unsigned maxLength, bool password, bool view)
    {
        std::memset(m_buffer, 0, sizeof m_buffer);
        std::strcpy(m_buffer, initial);
        auto* edit = new VendrelStateEdit(m_host.get(), "Name", m_buffer, password, maxLength, view);
        EXPECT_EQ(m_host->PushVendrelState(edit), 1);
        return edit;
    }

    // Taps a landscape point with the host's frames until the entry has gone.
    void tap(int x, int y)
    {
        // Touches arrive in portrait coordinates, so the landscape point is turned: (440, 115)
        // becomes (204, 440). Press and release are separated by a frame so that the host handles
        // them as two events.
        m_host->handleTouch(float(320 - 1 - y), float(x), true);
        m_host->Update();
        m_host->handleTouch(float(320 - 1 - y), float(x), false);
        // The limit of ten frames turns an entry that stays open into a failed check instead of an
        // endless loop.
        for (int i = 0; i < 10 && m_host->GetCurState()->State() == VendrelState::kTextEntry; ++i)
            m_host->Update();
        m_host->Update();
    }

    Screen* m_caller = nullptr;
    char m_buffer[256];
};

// Typed text is appended to the initial text, so "old" and "er" give "older". The same edit is
// then closed by either button, and only OK may change the buffer.
TEST_F(TextEntryTest, OkWritesTheTextAndBackKeepsTheOld)
{
    const struct {
        const char* what;
        const char* typed;
        int button;
        const char* result;
    } cases[] = {
        {"OK unchanged", "", VendrelState::kGo, "old"},
        {"OK after typing", "er", VendrelState::kGo, "older"},
        {"Back after typing", "er", VendrelState::kBack, "old"},
    };
    for (const auto& c : cases) {
        open("old", 15, false, false);
        EXPECT_TRUE(host::TextEntryType(c.typed));
        // Clearing the log here drops what opening the entry recorded, so the "profile: switch"
        // found below comes from closing it.
        m_log.clear();
        // OK at (410, 85, 60, 60), Back at (15, 85, 60, 60).
        tap(c.button == VendrelState::kGo ? 440 : 40, 115);
        EXPECT_STREQ(m_buffer, c.result) << c.what;
        EXPECT_EQ(m_host->GetCurState(), m_caller) << c.what;
        EXPECT_NE(std::find(m_log.begin(), m_log.end(), "profile: switch"), m_log.end()) << c.what;
        EXPECT_EQ(host::TextEntryCurrent(), nullptr) << "the keyboard closed with the entry: " << c.what;
    }
}

// The limit of 15 counts bytes, not characters, and a character that does not fit is refused
// whole.
TEST_F(TextEntryTest, TypingStopsAtTheByteLimitAndDeletingAlwaysWorks)
{
    VendrelStateEdit* edit = open("", 15, false, false);
    VendrelViewController* control = edit->m_pController;
    for (int i = 0; i < 16; ++i)
        host::TextEntryType("a");
    EXPECT_EQ(control->Text(), std::string(15, 'a')) << "the sixteenth key is refused";
    host::TextEntryBackspace();
    // One backspace left 14 bytes. This character needs two, which would make 16, so the text
    // stays at 14.
    host::TextEntryType("\xC3\xA9");
    EXPECT_EQ(control->Text().size(), 14u) << "a two-byte character does not fit in the last byte";
    host::TextEntryType("b");
    host::TextEntryBackspace();
    host::TextEntryBackspace();
    // The "b" filled byte 15 and two backspaces went down to 13, so the same character now fits
    // exactly.
    host::TextEntryType("\xC3\xA9");
    EXPECT_EQ(control->Text(), std::string(13, 'a') + "\xC3\xA9");
    host::TextEntryBackspace();
    EXPECT_EQ(control->Text(), std::string(13, 'a')) << "backspace takes the whole character";

    open("", 15, false, false);
    host::TextEntryType("0123456789");
    // Ten bytes are present and six more would make 16. The paste is not shortened to the five
    // that would fit.
    host::TextEntryType("abcdef");
    // Without a current control the empty string is compared, which fails the check rather than
    // dereferencing null.
    EXPECT_EQ(host::TextEntryCurrent() ? static_cast<VendrelViewController*>(host::TextEntryCurrent())->Text() : "",
              "0123456789")
        << "a paste that would pass the limit is refused whole";
}

// The limit may fall inside a UTF-8 sequence, and then the whole sequence goes. Fourteen letters
// plus a two-byte character are 16 bytes; cut at 15 only half the character would remain, so 14
// bytes are kept.
TEST(TextEntryCopy, CutsToWholeCharacters)
{
    const struct {
        const char* what;
        std::string source;
        int max;
        std::string result;
    } cases[] = {
        {"fits", "abc", 15, "abc"},
        {"two-byte character cut in half", std::string(14, 'x') + "\xC3\xA9", 15, std::string(14, 'x')},
        {"three-byte character cut after one byte", "ab\xE2\x82\xAC", 3, "ab"},
        {"three-byte character cut after two bytes", "ab\xE2\x82\xAC", 4, "ab"},
        {"whole euro sign", "ab\xE2\x82\xAC", 5, "ab\xE2\x82\xAC"},
        {"four-byte character", "\xF0\x9F\x98\x80z", 3, ""},
        {"nothing allowed", "abc", 0, ""},
    };
    for (const auto& c : cases) {
        char buffer[32];
        // The filler makes untouched bytes visible: a zero found later must have been written by
        // the copy.
        std::memset(buffer, 'Z', sizeof buffer);
        VendrelViewController::CopyWholeCharacters(buffer, c.max, c.source);
        EXPECT_EQ(std::string(buffer), c.result) << c.what;
        // Zeros are expected from the end of the text up to and including index max, so a
        // destination needs max + 1 bytes. For "abc" with a limit of 15 these are bytes 3 to 15.
        for (int i = int(c.result.size()); i <= c.max; ++i)
            EXPECT_EQ(buffer[i], 0) << c.what << " byte " << i;
    }
}

// The last argument of open() chooses between the single-line field, where Return acts like OK,
// and the view, where it is a character of the text.
TEST_F(TextEntryTest, ReturnCommitsAFieldAndBreaksALineInAView)
{
    open("", 40, false, false);
    host::TextEntryType("name");
    // The buffer and the current state are checked before another frame runs, so the commit has to
    // happen within this call.
    host::TextEntryReturn();
    EXPECT_STREQ(m_buffer, "name");
    EXPECT_EQ(m_host->GetCurState(), m_caller) << "Return closed the field";
    m_host->Update();

    VendrelStateEdit* view = open("", 40, false, true);
    host::TextEntryType("line");
    host::TextEntryReturn();
    host::TextEntryType("two");
    EXPECT_EQ(m_host->GetCurState(), view);
    EXPECT_EQ(view->m_pController->Text(), "line\ntwo");
    // Return is taken by the line break here, so the view is committed through its button handler,
    // called directly without a touch.
    view->OnMenuItemClicked(VendrelState::kGo);
    EXPECT_STREQ(m_buffer, "line\ntwo");
}

// A turn is only noticed at the next host frame. Until then the control keeps its old frame, and
// afterwards it must still be the one being edited.
TEST_F(TextEntryTest, TurningTheDeviceMovesTheControlOnTheNextFrame)
{
    VendrelStateEdit* edit = open("", 15, false, false);
    const vendrel::_TouchRect before = edit->m_pController->Frame();
    // The control is centred on the 480 pixel wide landscape screen: 280 wide around 240 puts its
    // left edge at 100.
    EXPECT_EQ(before.x + before.w / 2, 240);
    EXPECT_EQ(before.w, 280);
    EXPECT_EQ(before.h, 30);
    // The other constructor takes a buffer and a screen and gives a larger control with its own
    // limit. This entry is not pushed on the host, so the test deletes it itself.
    VendrelStateEdit* chat = new VendrelStateEdit(m_host.get(), m_buffer, m_caller);
    EXPECT_EQ(chat->m_pController->Frame().w, 320);
    EXPECT_EQ(chat->m_pController->Frame().h, 80);
    EXPECT_EQ(chat->m_pController->m_maxlen, 127);
    delete chat;

    // The default middle, 240, would map to itself when measured from the other end. With 200 the
    // move shows: 480 - 200 = 280.
    edit->m_pController->m_middle = 200;
    vdrSetOrientation(1);
    EXPECT_EQ(edit->m_pController->Frame().x, before.x) << "not before the frame";
    m_host->Update();
    // Adding 140, half the control's width, turns the left edge back into the middle.
    EXPECT_EQ(edit->m_pController->Frame().x + 140, 280) << "measured from the other end";
    EXPECT_TRUE(edit->m_pController->IsEditing());
    EXPECT_EQ(host::TextEntryCurrent(), edit->m_pController);
}

TEST_F(TextEntryTest, PasswordShowsDotsAndWritesTheClearText)
{
    VendrelStateEdit* edit = open("", 15, true, false);
    // The literal is split because "c" is a hexadecimal digit and would otherwise be read as part
    // of the \xA9 escape.
    host::TextEntryType("s\xC3\xA9" "cret");
    // One two-byte middle dot stands for each character, not each byte: the six characters typed
    // take seven bytes but show six dots.
    EXPECT_EQ(edit->m_pController->DisplayText(), "\xC2\xB7\xC2\xB7\xC2\xB7\xC2\xB7\xC2\xB7\xC2\xB7");
    EXPECT_EQ(edit->m_pController->DisplayText().find("cret"), std::string::npos);
    edit->OnMenuItemClicked(VendrelState::kGo);
    EXPECT_STREQ(m_buffer, "s\xC3\xA9" "cret");
}

TEST_F(TextEntryTest, ControlIsDrawnOverTheScreens)
{
    VendrelStateEdit* edit = open("", 15, false, false);
    // The black background gives the pixel just right of the control a red value of 0, so a
    // control drawn too wide would show.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    m_host->Update();
    const vendrel::_TouchRect r = edit->m_pController->Frame();
    EXPECT_EQ(gametest::At(r.x + 3, r.y + 3), (testsupport::RGBA{255, 255, 255, 255}));
    EXPECT_EQ(gametest::At(r.x + r.w + 3, r.y + 3).r, 0);
    // The OK and Back pictures are the bottom bar's, 160 pixels higher.
    EXPECT_EQ(gametest::At(420, 100), (testsupport::RGBA{255, 0, 0, 255}));
    EXPECT_EQ(gametest::At(20, 100), (testsupport::RGBA{255, 0, 0, 255}));

    edit->OnMenuItemClicked(VendrelState::kBack);
    // The control is inspected right after Back, before another frame runs, so hiding must not
    // wait for the next update.
    EXPECT_TRUE(edit->m_pController->IsHidden());
}

// Closing by a lost connection is neither OK nor Back. The typed "new" exists only in the control
// and goes with it, while the caller's buffer keeps "old".
TEST_F(TextEntryTest, KeepAliveLossClosesTheEntryAndDropsTheText)
{
    VendrelStateEdit* edit = open("old", 15, false, false);
    host::TextEntryType("new");
    for (int i = 0; i < 3; ++i)
        edit->OnNetworkError();
    // The errors are reported outside a frame; the disconnect screen is expected as the current
    // state once this update has run.
    m_host->Update();
    EXPECT_EQ(m_host->GetCurState()->State(), VendrelState::kDisconnect);
    EXPECT_STREQ(m_buffer, "old");
    EXPECT_EQ(host::TextEntryCurrent(), nullptr);
}

} // namespace
