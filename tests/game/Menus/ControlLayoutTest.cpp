#include "LevelMenuSupport.h"

#include "CGameMenu_Customize.h"
#include "CGamePad.h"

namespace levelmenutest {
namespace {

const int kReset[2] = { 160, 30 };
const int kDone[2] = { 310, 30 };

class ControlLayoutTest : public LevelMenuTest {
protected:
    CGameMenu_Customize* Open(int scheme)
    {
        SetWord(SETTING_CONTROL_LAYOUT, scheme);
        OpenInLevel(GAMEMENU_CUSTOMIZE);
        return dynamic_cast<CGameMenu_Customize*>(Menu());
    }
    /// Drags a finger from one point to others, one frame each, and lifts it at the last.
    void Drag(std::initializer_list<std::pair<int, int>> points)
    {
        auto it = points.begin();
        Down(it->first, it->second);
        Frame();
        std::pair<int, int> last = *it;
        for (++it; it != points.end(); ++it) {
            Move(it->first, it->second);
            Frame();
            last = *it;
        }
        Up(last.first, last.second);
        Frame();
    }
    int X(int offset) const { return Word(offset); }
    int Y(int offset) const { return Word(offset + 4); }
};

TEST_F(ControlLayoutTest, DraggedButtonsStopAtTheEndsOfTheirRanges)
{
    struct Case {
        int offset;                         // settings of the button
        std::pair<int, int> from, to;
        int x, y;                           // offsets after the drag
    };
    const Case cases[] = {
        { SETTING_BUTTON1_OFFSET, { 370, 280 }, { -400, 280 }, -335, 0 },  // A far left
        { SETTING_BUTTON1_OFFSET, { 370, 280 }, { 900, 319 }, 65, 5 },     // A far right and down
        { SETTING_BUTTON1_OFFSET, { 370, 280 }, { 350, 200 }, -20, -80 },  // A within range
        { SETTING_BUTTON2_OFFSET, { 440, 230 }, { -400, 300 }, -405, 47 }, // B far left and down
        { SETTING_BUTTON2_OFFSET, { 440, 230 }, { 900, 170 }, 0, -60 },    // B right: at most 0
        { SETTING_BUTTON3_OFFSET, { 440, 150 }, { 60, 100 }, -380, -50 },  // C has no range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset << " to " << c.to.first << "," << c.to.second);
        Restart();
        CGameMenu_Customize* menu = Open(0);
        ASSERT_NE(nullptr, menu);
        Drag({ c.from, c.to });
        EXPECT_EQ(c.x, X(c.offset));
        EXPECT_EQ(c.y, Y(c.offset));
        // The button's touch region moved with it.
        const int b = c.offset == SETTING_BUTTON1_OFFSET ? 0 : c.offset == SETTING_BUTTON2_OFFSET ? 1 : 2;
        const int homeLeft[3] = { 336, 412, 403 };
        EXPECT_EQ(homeLeft[b] + c.x, menu->m_rcButton[b].UpperLeftCorner.X);
        EXPECT_FALSE(menu->m_bButtonDragging[b]);
    }
}

TEST_F(ControlLayoutTest, ButtonsFollowOnlyInsideTheirTouchWindow)
{
    Open(0);
    // C stops following outside x 47-429, y 32-274 and keeps its last place.
    Drag({ { 440, 150 }, { 420, 150 }, { 440, 150 }, { 400, 150 } });
    EXPECT_EQ(-20 - 20, X(SETTING_BUTTON3_OFFSET)); // the move to 440 was ignored; the next counts from 420
    // A ignores moves at y 160 and above the line.
    Drag({ { 370, 280 }, { 370, 150 } });
    EXPECT_EQ(0, Y(SETTING_BUTTON1_OFFSET));
}

TEST_F(ControlLayoutTest, ThePadFreezesAboveTheLineThenJumpsByTheWholeMove)
{
    CGameMenu_Customize* menu = Open(0);
    Down(60, 250);
    Frame();
    Move(70, 200);
    Frame();
    EXPECT_EQ(10, X(SETTING_PAD8_OFFSET));
    EXPECT_EQ(-50, Y(SETTING_PAD8_OFFSET));
    Move(100, 120); // above y 160: frozen
    Frame();
    EXPECT_EQ(10, X(SETTING_PAD8_OFFSET));
    EXPECT_EQ(-50, Y(SETTING_PAD8_OFFSET));
    Move(120, 190); // back below: the whole move since 70, 200 counts
    Frame();
    EXPECT_EQ(60, X(SETTING_PAD8_OFFSET));
    EXPECT_EQ(-60, Y(SETTING_PAD8_OFFSET));
    EXPECT_EQ(20 + 60, menu->m_pPad8->drawX);
    EXPECT_EQ(258 - 60, menu->m_pPad8->centerY);
    EXPECT_EQ(menu->m_pPad8->centerX, menu->m_pPad8->originX);
    EXPECT_EQ(0 + 60, menu->m_pPad8->touchArea.UpperLeftCorner.X);
    Up(120, 190);
    Frame();
    EXPECT_FALSE(menu->m_pPad8->tracking);
    // The stick of the other scheme kept its place.
    EXPECT_EQ(0, X(SETTING_STICK_OFFSET));
}

TEST_F(ControlLayoutTest, TheShownSchemeIsTheOneDragged)
{
    for (int scheme : { 0, 1 }) {
        SCOPED_TRACE(scheme);
        Restart();
        SetWord(SETTING_PAD8_OFFSET, 5);
        SetWord(SETTING_STICK_OFFSET, 7);
        CGameMenu_Customize* menu = Open(scheme);
        Frame();
        const std::vector<Drawn> drawn = Drawn_();
        EXPECT_EQ(scheme == 0, DrewFrame(drawn, 52)); // the eight-way pad
        EXPECT_EQ(scheme == 1, DrewFrame(drawn, 0) && DrewFrame(drawn, 1)); // the stick and its knob
        Drag({ { 40, 300 }, { 60, 300 } });
        EXPECT_EQ(scheme == 0 ? 25 : 5, X(SETTING_PAD8_OFFSET));
        EXPECT_EQ(scheme == 1 ? 27 : 7, X(SETTING_STICK_OFFSET));
        EXPECT_EQ(scheme == 1, menu->m_bShowStick);
    }
}

TEST_F(ControlLayoutTest, ControlsShiverUnlessDragged)
{
    Open(0);
    std::vector<int> padY, buttonAY;
    for (int i = 0; i < 4; ++i) {
        Frame();
        for (const Drawn& d : Drawn_()) {
            if (d.frame == 52)
                padY.push_back(d.y);
            if (d.frame == 2)
                buttonAY.push_back(d.y);
        }
    }
    EXPECT_EQ((std::vector<int>{ 300, 299, 300, 299 }), padY);
    EXPECT_EQ((std::vector<int>{ 310, 309, 310, 309 }), buttonAY);
    // A dragged button shows its pressed frame and holds still.
    Down(370, 280);
    Frame();
    Drawn_();
    std::vector<int> draggedY;
    for (int i = 0; i < 3; ++i) {
        Frame();
        for (const Drawn& d : Drawn_())
            if (d.frame == 3)
                draggedY.push_back(d.y);
    }
    EXPECT_EQ((std::vector<int>{ 310, 310, 310 }), draggedY);
}

TEST_F(ControlLayoutTest, ResetPutsEveryControlBackAndDoneHandsThePlacesToThePad)
{
    CGameMenu_Customize* menu = Open(1);
    SetWord(SETTING_PAD8_OFFSET, 30); // the other scheme's control is displaced too
    Drag({ { 60, 250 }, { 90, 230 } });
    Drag({ { 370, 280 }, { 300, 280 } });
    ASSERT_EQ(30, X(SETTING_STICK_OFFSET));
    Down(kReset[0], kReset[1]);
    Frame();
    EXPECT_EQ(CGameMenu_Customize::SELECT_RESET, menu->m_nSelectedIndex);
    EXPECT_EQ(8, menu->m_nResetFont);
    Up(kReset[0], kReset[1]);
    Frame();
    EXPECT_EQ(7, menu->m_nResetFont);
    for (int offset = SETTING_STICK_OFFSET; offset < SETTING_BUTTON3_OFFSET + 8; offset += 4)
        EXPECT_EQ(0, Word(offset)) << offset;
    EXPECT_EQ(30, menu->m_pPadD->drawX);
    EXPECT_EQ(20, menu->m_pPad8->drawX);
    EXPECT_EQ(336, menu->m_rcButton[0].UpperLeftCorner.X);

    play->m_pGamePad = new CGamePad;
    play->m_pGamePad->Init();
    Drag({ { 370, 280 }, { 350, 280 } });
    EXPECT_EQ(336, play->m_pGamePad->m_Button[0].area.UpperLeftCorner.X); // not before done
    Down(kDone[0], kDone[1]);
    Up(kDone[0], kDone[1]);
    Frame();
    EXPECT_EQ(316, play->m_pGamePad->m_Button[0].area.UpperLeftCorner.X);
    EXPECT_EQ(GAMEMENU_INGAMEOPTION, MenuKind(Menu()));
}

} // namespace
} // namespace levelmenutest
