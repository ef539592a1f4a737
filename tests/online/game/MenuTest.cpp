// Buttons turn one touch event per frame into clicks after a short press
// animation; the message box keeps its two geometries.

#include "TamblorObserver.h"
#include "VendrelMenu.h"

#include <gtest/gtest.h>

#include <vector>

using vendrel::_event;
using vendrel::_TouchRect;

namespace {

// Menus are run without a host or a GL surface: touches go in as events, and an observer collects
// the ids of the clicked items. RunFrames repeats the host's order, Update before the event, and
// notes the frame of each click, since a click can come from either call. The remaining tests read
// the fields of items and message boxes directly to pin down limits, defaults and which arguments
// leave a value unchanged. The other observer callbacks are empty because no test here depends on
// them.
class Clicks : public vendrel::TamblorObserver {
public:
    void OnMenuItemClicked(int id) override { ids.push_back(id); }
    void OnNetworkError() override {}
    void OnRequestTimeout(int) override {}
    void OnRequestSuccess(int, char*, int) override {}
    void OnRequestFailure(int, int) override {}
    void OnChatConnected() override {}
    void OnChatDisconnect(int) override {}
    void OnChatRoster(const char*, const char*, const char*, int) override {}
    void OnChatRosterPresence(const char*, const char*, const char*, int) override {}
    void OnChatSession(char*) override {}
    void OnChatMessage(char*, char*) override {}
    void OnChatAddBuddy(const char*) override {}
    void OnChatRemoveBuddy(const char*) override {}
    void OnChatBuddyRequest(const char*, const char*) override {}
    void OnChatRoomInvitation(const char*, const char*, const char*, const char*, const char*) override {}
    void OnChatRoomMessage(const char*, const char*, const char*) override {}
    void OnChatRoomFound(const char*, const char*) override {}
    void OnChatRoomPresence(const char*, const char*, int) override {}
    void OnChatRoomInvitationDecline(const char*, const char*, const char*) override {}
    void OnChatRoomConfigResult(const char*, bool) override {}

    std::vector<int> ids;
};

// A touch of one frame: kind 0 none, 1 pressed, 2 released, 3 held.
struct Touch {
    // Clicks depend on these numbers, which match the event kinds the menu receives.
    int kind;
    int x;
    int y;
};

// The frame at which each click arrived (1-based), running the menu as the
// host does: Update, then the frame's event.
std::vector<std::pair<int, int>> RunFrames(VendrelMenu& menu, Clicks& clicks, const std::vector<Touch>& touches,
                                     int extraFrames)
{
    std::vector<std::pair<int, int>> at;
    // The extra frames call Update without an event, which gives a delayed click time to arrive
    // after the last touch.
    const int frames = int(touches.size()) + extraFrames;
    for (int f = 0; f < frames; ++f) {
        // Remembering the count before Update lets clicks from both Update and HandleEvent be
        // credited to this frame.
        const size_t before = clicks.ids.size();
        menu.Update();
        if (size_t(f) < touches.size()) {
            const Touch& t = touches[size_t(f)];
            // The first field is true only in the frame of the press, not while the finger is
            // held.
            menu.HandleEvent(_event{t.kind == 1, t.kind, t.x, t.y});
        }
        for (size_t i = before; i < clicks.ids.size(); ++i)
            at.push_back({f + 1, clicks.ids[i]});
    }
    return at;
}

std::vector<Touch> Held(int x, int y, int frames)
{
    return std::vector<Touch>(size_t(frames), Touch{3, x, y});
}

TEST(Menu, PressesBecomeClicksAfterTheAnimation)
{
    // Item 7 at (10, 10, 50, 30), item 8 at (100, 10, 50, 30).
    struct Case {
        const char* what;
        std::vector<Touch> touches;
        std::vector<std::pair<int, int>> clicks;
    };
    // One press, 29 held frames and one release make 31 touches, so a click on the release falls
    // in frame 31. The slide below has 1 + 9 + 1 = 11.
    std::vector<Touch> longPress{{1, 20, 20}};
    for (const Touch& t : Held(20, 20, 29))
        longPress.push_back(t);
    longPress.push_back({2, 20, 20});
    std::vector<Touch> slide{{1, 20, 20}};
    for (const Touch& t : Held(120, 20, 9))
        slide.push_back(t);
    slide.push_back({2, 120, 20});
    // An expected pair is the frame and the item id. The quick tap is released in frame 2 but
    // clicks in frame 8, while a press held long enough clicks in the release frame itself. For
    // the edges, item 7 ends before x = 10 + 50 = 60 and y = 10 + 30 = 40.
    const Case cases[] = {
        {"a quick tap clicks from Update once the count passes 5", {{1, 20, 20}, {2, 20, 20}}, {{8, 7}}},
        {"a long press clicks on the release", longPress, {{31, 7}}},
        {"sliding onto the other item clicks that one", slide, {{11, 8}}},
        {"sliding off before the release clicks nothing", {{1, 20, 20}, {3, 300, 200}, {2, 300, 200}}, {}},
        {"the right and bottom edges are outside", {{1, 60, 20}, {2, 60, 20}, {1, 20, 40}, {2, 20, 40}}, {}},
        {"the left and top edges are inside", {{1, 10, 10}, {2, 10, 10}}, {{8, 7}}},
        {"a touch that misses clicks nothing", {{1, 5, 5}, {2, 5, 5}}, {}},
    };
    for (const Case& c : cases) {
        // A new menu for each case keeps a press or a running count from reaching the next one.
        VendrelMenu menu(0, 0);
        Clicks clicks;
        menu.AddMenuItem(&clicks, 7, nullptr, _TouchRect{10, 10, 50, 30});
        menu.AddMenuItem(&clicks, 8, nullptr, _TouchRect{100, 10, 50, 30});
        EXPECT_EQ(RunFrames(menu, clicks, c.touches, 12), c.clicks) << c.what;
    }
}

TEST(Menu, TheSelectedPictureShowsWhileTheFingerIsOnTheItem)
{
    VendrelMenu menu(0, 0);
    Clicks clicks;
    menu.AddMenuItem(&clicks, 1, nullptr, _TouchRect{0, 0, 40, 40});
    EXPECT_TRUE(menu.HandleEvent(_event{true, 1, 5, 5}));
    EXPECT_TRUE(menu.GetItem(0)->m_bSelected);
    // Leaving the item drops the press altogether: the event is no longer taken, the selected
    // picture goes, and the pressed index returns to -1.
    EXPECT_FALSE(menu.HandleEvent(_event{false, 3, 50, 50}));
    EXPECT_FALSE(menu.GetItem(0)->m_bSelected);
    EXPECT_EQ(menu.m_pressedIndex, -1);
}

TEST(Menu, DisabledAndHiddenItemsNeverPress)
{
    struct Case {
        const char* what;
        // A plain function pointer is enough here because the lambdas capture nothing.
        void (*set)(VendrelMenuItem&);
        bool pressable;
    };
    const Case cases[] = {
        {"disabled", [](VendrelMenuItem& i) { i.SetEnable(false); }, false},
        {"hidden", [](VendrelMenuItem& i) { i.SetVisible(false); }, false},
        {"enabling a hidden item has no effect",
         [](VendrelMenuItem& i) {
             // The order matters: enabling does not bring a hidden item back, whereas showing it
             // does.
             i.SetVisible(false);
             i.SetEnable(true);
         },
         false},
        {"showing a hidden item enables it",
         [](VendrelMenuItem& i) {
             i.SetVisible(false);
             i.SetVisible(true);
         },
         true},
        {"re-enabled", [](VendrelMenuItem& i) {
             i.SetEnable(false);
             i.SetEnable(true);
         },
         true},
    };
    for (const Case& c : cases) {
        VendrelMenu menu(0, 0);
        Clicks clicks;
        menu.AddMenuItem(&clicks, 3, nullptr, _TouchRect{0, 0, 40, 40});
        c.set(*menu.GetItem(0));
        EXPECT_EQ(menu.HandleEvent(_event{true, 1, 5, 5}), c.pressable) << c.what;
        // The press was already sent above, so these frames begin with the release. Ten frames
        // leave room for the delayed click, and a pressable item must give exactly one.
        RunFrames(menu, clicks, {{2, 5, 5}}, 10);
        EXPECT_EQ(clicks.ids.size(), c.pressable ? 1u : 0u) << c.what;
    }
}

TEST(Menu, HoldsNineItemsMovedByItsOrigin)
{
    VendrelMenu menu(30, -5);
    Clicks clicks;
    // The tenth item, id 109, is dropped without disturbing the nine before it, so the valid
    // indexes are 0 to 8.
    for (int i = 0; i < 10; ++i)
        menu.AddMenuItem(&clicks, 100 + i, "x", _TouchRect{int16_t(i * 10), 20, 10, 10});
    EXPECT_EQ(menu.m_itemCount, 9);
    EXPECT_EQ(menu.GetItem(9), nullptr);
    EXPECT_EQ(menu.GetItem(-1), nullptr);
    EXPECT_EQ(menu.GetItem(10), nullptr);
    EXPECT_EQ(menu.GetItemById(109), nullptr);
    ASSERT_NE(menu.GetItemById(104), nullptr);
    // The menu's origin is added to the item's rectangle: 4 * 10 + 30 = 70 across and 20 - 5 = 15
    // down.
    EXPECT_EQ(menu.GetItemById(104)->GetRect().x, 70);
    EXPECT_EQ(menu.GetItemById(104)->GetRect().y, 15);
    menu.RemoveAll();
    EXPECT_EQ(menu.m_itemCount, 0);
    EXPECT_EQ(menu.GetItem(0), nullptr);
}

TEST(MenuItem, SettersKeepWhatTheyAreNotGiven)
{
    Clicks clicks;
    VendrelMenuItem item(&clicks, 5, _TouchRect{0, 0, 41, 21}, "go");
    // The title position starts at the middle of the rectangle, rounded down: 41 / 2 = 20 and 21 /
    // 2 = 10.
    EXPECT_EQ(item.m_titleX, 20);
    EXPECT_EQ(item.m_titleY, 10);
    EXPECT_EQ(item.m_titleWidth, 43);
    EXPECT_EQ(item.m_titleAnchor, 3);
    EXPECT_EQ(item.m_font, 2);
    EXPECT_EQ(item.m_lineSpacing, -1);

    item.SetTitlePos(4, 6, 24, 0);
    EXPECT_EQ(item.m_titleWidth, 43) << "width 0 keeps the wrap width";
    EXPECT_EQ(item.m_titleAnchor, 24);
    item.SetTitlePos(4, 6, 24, 90);
    EXPECT_EQ(item.m_titleWidth, 90);

    // A font of -1 makes the whole call do nothing, so the spacing of 5 is dropped too.
    item.SetFont(-1, 5);
    EXPECT_EQ(item.m_font, 2);
    EXPECT_EQ(item.m_lineSpacing, -1);
    // Zero is a real line spacing and is stored, unlike a title width of zero.
    item.SetFont(3, 0);
    EXPECT_EQ(item.m_font, 3);
    EXPECT_EQ(item.m_lineSpacing, 0);

    item.SetTitle(nullptr);
    EXPECT_STREQ(item.m_pTitle, "go");
    item.SetTitle("back");
    EXPECT_STREQ(item.m_pTitle, "back");

    item.SetPic(0, 8, 1, 2);
    // A second call replaces the first picture's values.
    item.SetPic(1, 9, 3, 4);
    ASSERT_NE(item.m_pPic, nullptr);
    EXPECT_EQ(item.m_pPic->frame, 9);
    EXPECT_TRUE(item.m_pPic->Usable());
    // A frame of -1 still leaves a picture object behind, so code that draws must ask Usable and
    // not only test the pointer.
    item.SetSelPic(0, -1, 0, 0);
    EXPECT_FALSE(item.m_pSelPic->Usable());
}

TEST(MessageBox, OneOrTwoButtonGeometry)
{
    CVendrelMessageBox box("Title", "Text");
    EXPECT_FALSE(box.m_bTwoButtons);
    EXPECT_EQ(box.m_boxY, 85);
    EXPECT_EQ(box.m_boxHeight, 150);
    // The second button makes the box taller on both sides: the top moves from 85 up to 75, and
    // the bottom from 85 + 150 = 235 down to 75 + 165 = 240.
    box.SetButtonType(1);
    EXPECT_TRUE(box.m_bTwoButtons);
    EXPECT_EQ(box.m_boxX, 99);
    EXPECT_EQ(box.m_boxY, 75);
    EXPECT_EQ(box.m_boxWidth, 280);
    EXPECT_EQ(box.m_boxHeight, 165);
    // Setting the text resets the button type even when the text itself is kept, so a caller who
    // wants two buttons must choose the type afterwards.
    box.SetText(nullptr);
    EXPECT_FALSE(box.m_bTwoButtons) << "a null text still goes back to one button";
    EXPECT_STREQ(box.m_pText, "Text");
    box.SetTitle(nullptr);
    EXPECT_STREQ(box.m_pTitle, "Title");
}

TEST(MessageBox, ConfirmMenuHasNoOnTheLeftAndYesOnTheRight)
{
    Clicks clicks;
    // The caller owns the returned menu and deletes it, as at the end of this test.
    VendrelMenu* menu = CVendrelMessageBox::GenerateConfirmMenu(&clicks);
    ASSERT_EQ(menu->m_itemCount, 2);
    const struct {
        int id, x, frame, pressed;
    } expected[] = {{1793, 141, 135, 136}, {1792, 276, 133, 134}};
    for (int i = 0; i < 2; ++i) {
        VendrelMenuItem* item = menu->GetItem(i);
        EXPECT_EQ(item->GetId(), expected[i].id);
        EXPECT_EQ(item->GetRect().x, expected[i].x);
        EXPECT_EQ(item->GetRect().y, 182);
        EXPECT_EQ(item->GetRect().w, 63);
        EXPECT_EQ(item->GetRect().h, 45);
        EXPECT_EQ(item->m_pPic->frame, expected[i].frame);
        EXPECT_EQ(item->m_pSelPic->frame, expected[i].pressed);
        EXPECT_EQ(item->m_pTitle, nullptr);
    }
    // The tap at (300, 200) lies in the right button, which spans x 276 to 338 and y 182 to 226,
    // so only the id for yes arrives.
    RunFrames(*menu, clicks, {{1, 300, 200}, {2, 300, 200}}, 10);
    EXPECT_EQ(clicks.ids, std::vector<int>{1792});
    delete menu;
}

} // namespace
