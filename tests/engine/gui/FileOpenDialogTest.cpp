/*
 * Works the file open dialog by clicks at screen positions over a real temporary folder and checks
 * its layout, listing, answers, dragging and drawing. The fixture swaps the environment of
 * WidgetTest for one whose file system reports that folder as its working directory, so the
 * process never changes its own. row() and click() turn a list row or a widget into a press and a
 * release, and answers() posts such steps and returns the events the dialog sent meanwhile. Only a
 * dialog with id 7 is logged, the id that dialog() gives.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "CFileSystem.h"
#include "CGUIFileOpenDialog.h"
#include "CGUIListBox.h"
#include "IGUIImage.h"
#include "IGUIScrollBar.h"
#include "IGUIStaticText.h"
#include "WidgetTestKit.h"

using namespace zoz;
using namespace zoz::gui;
using namespace guitest;
using core::recti;
namespace fs = std::filesystem;

namespace {

/// A file system whose working directory is a folder of the test's own.
class FolderFileSystem : public io::CFileSystem {
public:
    // The pointer refers to Folder itself, so it stays valid only until Folder is changed.
    const c8* getWorkingDirectory() override { return Folder.c_str(); }
    std::string Folder;
};

/// Keeps the GUI events of one caller and reads the dialog's file name
/// while its answer is being delivered.
struct DialogLog : public IEventReceiver {
    bool OnEvent(const SEvent& e) override
    {
        // Buttons and the list send events through the same root. The id check leaves just the
        // dialog's own answers and also makes the cast below valid.
        if (e.EventType != EET_GUI_EVENT || e.GUIEvent.Caller->getID() != 7)
            return false;
        Log.push_back(guiEventName(e.GUIEvent.EventType));
        // The name is read during delivery because the dialog leaves the tree after its answer and
        // may be gone by the time the test looks.
        if (e.GUIEvent.EventType == GUI_EVENT_FILE_SELECTED)
            NameAtAnswer = static_cast<IGUIFileOpenDialog*>(e.GUIEvent.Caller)->getFileName();
        return false;
    }
    guitest::Log Log;
    std::wstring NameAtAnswer;
};

class FileOpenDialog : public WidgetTest {
protected:
    void SetUp() override
    {
        // The base class goes first: it provides the driver used again below and an environment
        // that is then replaced.
        WidgetTest::SetUp();
        char tmpl[] = "/tmp/thorsk-open-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root = tmpl;
        fs::create_directory(root + "/alpha");
        fs::create_directory(root + "/beta");
        fs::create_directory(root + "/many");
        // The byte e9 alone is not valid UTF-8. It checks that names are taken byte by byte, here
        // giving the character U+00E9. b.txt is written before a.txt, while the list is expected
        // in sorted order.
        for (const char* name : {"b.txt", "a.txt", "caf\xe9.dat", "alpha/inner.txt"})
            std::ofstream(root + "/" + name) << "x";
        // Forty files and the ".." entry are more rows than the list can show, which the scrolling
        // test needs.
        for (int i = 0; i < 40; ++i)
            std::ofstream(root + "/many/f" + std::to_string(i)) << "x";

        files = new FolderFileSystem();
        files->Folder = root;
        // The file system is given to the environment when it is built, so the one from the base
        // class has to go.
        env->drop();
        env = new CGUIEnvironment(files, driver, nullptr);
        env->setUserEventReceiver(&log);
    }
    void TearDown() override
    {
        // The new environment was built on the file system, so the base class tears down first and
        // the file system is dropped after it. The folder is deleted last.
        WidgetTest::TearDown();
        files->drop();
        fs::remove_all(root);
    }

    // The tree owns the dialog and the returned pointer is borrowed. A test that reads it after an
    // answer must grab it first.
    CGUIFileOpenDialog* dialog(const wchar_t* title = L"Open")
    {
        return static_cast<CGUIFileOpenDialog*>(env->addFileOpenDialog(title, false, nullptr, 7));
    }
    static std::vector<std::wstring> items(CGUIFileOpenDialog* d)
    {
        std::vector<std::wstring> texts;
        for (u32 i = 0; i < d->getFileBox()->getItemCount(); ++i)
            texts.push_back(d->getFileBox()->getListItem(i));
        return texts;
    }
    /// Clicks row `row` of the file list.
    std::vector<Input> row(CGUIFileOpenDialog* d, s32 r)
    {
        const s32 h = static_cast<CGUIListBox*>(d->getFileBox())->getItemHeight();
        const recti& box = d->getFileBox()->getAbsolutePosition();
        // Aims at the middle of the row, past one pixel of border. With rows 20 high, row 4 is hit
        // 1 + 80 + 10 = 91 below the top of the box. This holds only while the list is not
        // scrolled.
        const s32 y = box.UpperLeftCorner.Y + 1 + r * h + h / 2;
        return {press(box.UpperLeftCorner.X + 20, y), release(box.UpperLeftCorner.X + 20, y)};
    }
    static std::vector<Input> click(IGUIElement* e)
    {
        const core::position2di c = e->getAbsolutePosition().getCenter();
        return {press(c.X, c.Y), release(c.X, c.Y)};
    }
    Log answers(const std::vector<std::vector<Input>>& steps)
    {
        // Cleared first, so the result holds only the events of these steps.
        log.Log.clear();
        for (const auto& step : steps)
            for (const Input& in : step)
                post(in);
        return log.Log;
    }

    std::string root;
    FolderFileSystem* files = nullptr;
    DialogLog log;
};

using Texts = std::vector<std::wstring>;

} // namespace

TEST_F(FileOpenDialog, LayoutAndListing)
{
    CGUIFileOpenDialog* d = dialog();
    IGUISkin* skin = env->getSkin();
    const s32 bw = skin->getSize(EGDS_WINDOW_BUTTON_WIDTH);
    EXPECT_EQ(d->getType(), EGUIET_FILE_OPEN_DIALOG);
    // The root is 480 x 320, so the margins are (480 - 350) / 2 = 65 and (320 - 250) / 2 = 35.
    EXPECT_EQ(d->getRelativePosition(), recti(65, 35, 415, 285)) << "350 x 250 centred";
    EXPECT_EQ(std::wstring(d->getText()), L"Open");
    EXPECT_TRUE(d->isTabGroup());
    EXPECT_EQ(d->getCloseButton()->getRelativePosition(), recti(350 - bw - 4, 3, 346, 3 + bw));
    EXPECT_FALSE(d->getCloseButton()->isTabStop());
    EXPECT_EQ(d->getOkButton()->getRelativePosition(), recti(270, 30, 340, 50));
    EXPECT_EQ(std::wstring(d->getOkButton()->getText()), skin->getDefaultText(EGDT_MSG_BOX_OK));
    EXPECT_EQ(d->getCancelButton()->getRelativePosition(), recti(270, 55, 340, 75));
    EXPECT_EQ(d->getFileBox()->getRelativePosition(), recti(10, 55, 260, 230));
    EXPECT_EQ(d->getPathText()->getRelativePosition(), recti(10, 30, 260, 50));
    for (IGUIElement* child : d->getChildren())
        EXPECT_TRUE(child->isSubElement());

    // Folders first, then files; each byte of a name is one character.
    EXPECT_EQ(items(d), (Texts{L"..", L"alpha", L"beta", L"many", L"a.txt", L"b.txt", L"caf\u00e9.dat"}));
    // Rows 0 to 3 are "..", alpha, beta and many, and rows 4 to 6 are the files. The other tests
    // click by these numbers, so a new entry in SetUp would shift them.
    EXPECT_EQ(d->getFileBox()->getIcon(1), (s32)skin->getIcon(EGDI_DIRECTORY));
    EXPECT_EQ(d->getFileBox()->getIcon(4), (s32)skin->getIcon(EGDI_FILE));
    EXPECT_EQ(std::wstring(d->getPathText()->getText()), std::wstring(root.begin(), root.end()));
    // With no file chosen the name is an empty string, not null.
    EXPECT_EQ(std::wstring(d->getFileName()), L"");

    // In a parent 300 wide the dialog overhangs it by 25 on both sides.
    IGUIElement* narrow = env->addImage(recti(0, 0, 300, 300));
    EXPECT_EQ(env->addFileOpenDialog(nullptr, false, narrow)->getRelativePosition(), recti(-25, 25, 325, 275));
}

TEST_F(FileOpenDialog, AnswersOnlyWithAChosenFile)
{
    // Each step stands for one click: File is row 4 with a.txt, Folder is row 2 with beta, and the
    // others are the buttons.
    enum Step { File, Folder, Ok, Cancel, Close };
    const struct {
        const char* name;
        std::vector<Step> steps;
        Log expected;
        bool stays;
        std::string chosen; // below the folder; "" for none
    } cases[] = {
        {"a file then OK", {File, Ok}, {"fileSelected"}, false, "/a.txt"},
        {"OK with nothing chosen", {Ok}, {}, true, ""},
        {"a folder then OK", {File, Folder, Ok}, {}, true, ""},
        {"a file twice is not an answer", {File, File}, {}, true, "/a.txt"},
        {"cancel keeps the name", {File, Cancel}, {"fileCancelled"}, false, "/a.txt"},
        {"close", {Close}, {"fileCancelled"}, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Some cases leave their dialog open, and it must not catch the clicks meant for the next
        // one.
        env->clear();
        CGUIFileOpenDialog* d = dialog();
        // An answered dialog leaves the tree. This reference keeps it alive for the checks of its
        // parent and file name and is given back at the end of the loop.
        d->grab();
        std::vector<std::vector<Input>> inputs;
        // All positions are worked out before the first click is posted, so a case may not contain
        // a step that moves the dialog or changes its list.
        for (Step s : c.steps) {
            inputs.push_back(s == File ? row(d, 4) : s == Folder ? row(d, 2)
                : s == Ok ? click(d->getOkButton()) : s == Cancel ? click(d->getCancelButton())
                                                                  : click(d->getCloseButton()));
            // A pause of 600 keeps two clicks on one row apart, so they count as two selections
            // and not as a double choice.
            inputs.push_back({wait(600)});
        }
        log.NameAtAnswer.clear();
        EXPECT_EQ(answers(inputs), c.expected);
        EXPECT_EQ(d->getParent() != nullptr, c.stays);
        const std::string expectedName = c.chosen.empty() ? "" : root + c.chosen;
        EXPECT_EQ(std::wstring(d->getFileName()), std::wstring(expectedName.begin(), expectedName.end()));
        if (!c.stays && c.expected == Log{"fileSelected"}) {
            EXPECT_EQ(log.NameAtAnswer, std::wstring(expectedName.begin(), expectedName.end()))
                << "the name is readable while the answer is delivered";
        }
        d->drop();
    }
}

TEST_F(FileOpenDialog, FoldersChosenTwiceAreEnteredWithoutChangingTheCurrentDirectory)
{
    char before[4096];
    ASSERT_NE(getcwd(before, sizeof before), nullptr);

    CGUIFileOpenDialog* d = dialog();
    // A file is chosen first, so that the empty name further down shows that entering the folder
    // cleared it.
    answers({row(d, 4)});
    ASSERT_NE(std::wstring(d->getFileName()), L"");
    // Two clicks on a row only 100 apart enter the folder. The later steps start with a wait of
    // 600, so that their first click is not paired with the last one here.
    answers({row(d, 1), {wait(100)}, row(d, 1)});
    EXPECT_EQ(items(d), (Texts{L"..", L"inner.txt"}));
    EXPECT_EQ(d->getFolder(), (root + "/alpha").c_str());
    const std::string alpha = root + "/alpha";
    EXPECT_EQ(std::wstring(d->getPathText()->getText()), std::wstring(alpha.begin(), alpha.end()));
    EXPECT_EQ(std::wstring(d->getFileName()), L"") << "entering a folder forgets the file";

    // The file chosen inside is named by its full path.
    answers({{wait(600)}, row(d, 1)});
    const std::string inner = alpha + "/inner.txt";
    EXPECT_EQ(std::wstring(d->getFileName()), std::wstring(inner.begin(), inner.end()));

    // ".." twice goes back up.
    answers({{wait(600)}, row(d, 0), {wait(100)}, row(d, 0)});
    EXPECT_EQ(d->getFolder(), root.c_str());
    // Seven entries again, the same number as in the first listing.
    EXPECT_EQ(items(d).size(), 7u);

    char after[4096];
    ASSERT_NE(getcwd(after, sizeof after), nullptr);
    EXPECT_STREQ(after, before);
}

TEST_F(FileOpenDialog, WheelScrollsTheListAnywhereAndDraggingMovesTheDialog)
{
    CGUIFileOpenDialog* d = dialog();
    answers({row(d, 3), {wait(100)}, row(d, 3)});
    // Row 3 is the folder many: 40 files and the ".." entry.
    ASSERT_EQ(d->getFileBox()->getItemCount(), 41u);
    IGUIScrollBar* bar = static_cast<CGUIListBox*>(d->getFileBox())->getScrollBar();
    ASSERT_TRUE(bar->isVisible());
    const s32 pos = bar->getPos();
    // The list starts at 35 + 55 = 90 on the screen, so the pointer at height 40 is over the
    // dialog but not over the list.
    EXPECT_TRUE(post(wheel(100, 40, -1.f))) << "over the title bar";
    EXPECT_EQ(bar->getPos(), pos + 10);

    // Dragging by the frame; steps with the pointer outside the parent are
    // swallowed without moving.
    run({press(100, 40), moveTo(110, 50), moveTo(0, 60), moveTo(120, 45), release(120, 45)});
    // From the press at (100, 40) to the last point (120, 45) the pointer has gone 20 right and 5
    // down, so 65, 35 becomes 85, 40 with the size unchanged.
    EXPECT_EQ(d->getRelativePosition(), recti(85, 40, 435, 290));
    // After the release a move no longer drags.
    EXPECT_EQ(run({moveTo(200, 200)}), Log{});
    EXPECT_EQ(d->getRelativePosition(), recti(85, 40, 435, 290));
}

TEST_F(FileOpenDialog, ModalDialogsLeaveWithTheirScreen)
{
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "ok" : "cancel");
        env->clear();
        CGUIFileOpenDialog* d = static_cast<CGUIFileOpenDialog*>(env->addFileOpenDialog(L"Open", true, nullptr, 7));
        ASSERT_EQ(d->getParent()->getType(), EGUIET_MODAL_SCREEN);
        if (ok)
            answers({row(d, 5), {wait(600)}});
        // Posted on its own, so the log is cleared once more and its last entry belongs to this
        // button.
        answers({click(ok ? d->getOkButton() : d->getCancelButton())});
        // Guards the next line, since back() must not be called on an empty vector.
        ASSERT_FALSE(log.Log.empty());
        EXPECT_EQ(log.Log.back(), ok ? "fileSelected" : "fileCancelled");
        EXPECT_TRUE(env->getChildren().empty()) << "the modal screen went with its dialog";
    }
    // The factory makes a modal dialog without a title.
    IGUIElement* made = env->addGUIElement("fileOpenDialog");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getType(), EGUIET_FILE_OPEN_DIALOG);
    EXPECT_EQ(made->getParent()->getType(), EGUIET_MODAL_SCREEN);
    EXPECT_EQ(std::wstring(made->getText()), L"");
}

TEST_F(FileOpenDialog, DrawsAWindowFrameWithItsTitle)
{
    CGUIFileOpenDialog* d = dialog(L"Open");
    IGUISkin* skin = env->getSkin();
    // The expected calls are recorded by asking the skin and its font directly, so the test
    // follows the skin's sizes and colours instead of fixed numbers.
    const std::vector<DrawCall> frame = calls([&] {
        recti bar = skin->draw3DWindowBackground(d, true, skin->getColor(EGDC_ACTIVE_BORDER), d->getAbsolutePosition(),
                                                 &d->getAbsoluteClippingRect());
        bar.UpperLeftCorner.X += 2;
        // The title ends before the close button, which starts its own width plus 4 from the
        // dialog's right edge.
        bar.LowerRightCorner.X -= skin->getSize(EGDS_WINDOW_BUTTON_WIDTH) + 5;
        skin->getFont(EGDF_WINDOW)->draw(L"Open", bar, skin->getColor(EGDC_ACTIVE_CAPTION), false, true,
                                         &d->getAbsoluteClippingRect());
    });
    const std::vector<DrawCall> all = drawn(d);
    // The dialog must draw more than its frame, and the prefix taken below needs at least that
    // many calls.
    ASSERT_GT(all.size(), frame.size());
    EXPECT_EQ(std::vector<DrawCall>(all.begin(), all.begin() + (long)frame.size()), frame);
    d->setVisible(false);
    EXPECT_TRUE(drawn(d).empty());
}
