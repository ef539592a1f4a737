/*
 * Drives an edit box with keys and pointer inputs and checks the resulting text, clipboard, events
 * and draw calls. The fixture swaps the base environment for one with an operator, since copy, cut
 * and paste go through it. Most tests cannot see the cursor or the selection directly, so they
 * type a character and look at where it lands or what it replaces. Drawing is checked by comparing
 * recorded calls, and the cursor's blinking by setting the timer to chosen times.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CAttributes.h"
#include "CGUIEditBox.h"
#include "COSOperator.h"
#include "IGUIFont.h"
#include "IGUISkin.h"
#include "WidgetTestKit.h"

using namespace zoz;
using namespace zoz::gui;
using namespace guitest;
using core::recti;

namespace {

class EditBox : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        // The same environment, with a clipboard.
        env->drop();
        op = new COSOperator("test");
        env = new CGUIEnvironment(nullptr, driver, op);
        // A new environment knows no receiver; without this call the event log would stay empty.
        env->setUserEventReceiver(&receiver);
    }
    void TearDown() override
    {
        // The base tears down first, while op is still alive, because env was built with op.
        WidgetTest::TearDown();
        op->drop();
    }

    /// A bordered box 200 x 30 at (10, 10), focused, holding `text`.
    IGUIEditBox* box(const wchar_t* text, s32 id = 4)
    {
        IGUIEditBox* b = env->addEditBox(text, recti(10, 10, 210, 40), true, nullptr, id);
        env->setFocus(b);
        return b;
    }

    std::string clipboard() const
    {
        // Null means that nothing has been copied. It becomes a marker because a std::string
        // cannot be built from null, and an empty result would look like a copied empty text.
        const c8* t = op->getTextFromClipboard();
        return t ? t : "<none>";
    }

    IGUIFont* font() const { return env->getSkin()->getFont(EGDF_DEFAULT); }

    COSOperator* op = nullptr;
};

// Returns a std::wstring so that EXPECT_EQ compares characters; two plain wchar_t pointers would
// be compared by address.
std::wstring text(IGUIElement* e)
{
    return e->getText();
}

/// Keys that don't type: their character is 0.
Input key(EKEY_CODE k)
{
    return keyDown(k);
}

// One row of the key table: a start text, the inputs, and the text and clipboard they must leave.
// A max of 0 means no limit.
struct KeyCase {
    const char* name;
    const wchar_t* start;
    bool multiLine;
    u32 max;
    std::vector<Input> inputs;
    const wchar_t* expected;
    const char* clipboard;
};

TEST_F(EditBox, KeysEditTextCursorAndSelection)
{
    // Limits are tested against the whole text before a selection is taken out, so a full box
    // refuses even a letter that would replace everything. A paste that does not fit is refused
    // whole: 4 + 4 exceeds 5, so "abcd" stays. In the row with the short line the cursor leaves
    // column 4 of "long", finds one character above and stops at index 1, giving "ax". Shift and
    // down from index 1 of "ab\ncd" selects up to index 4, so delete leaves "ad".
    const KeyCase cases[] = {
        {"new text has the cursor at 0", L"abc", false, 0, {typed(L'x')}, L"xabc", "<none>"},
        {"right right back space", L"abc", false, 0, {key(KEY_RIGHT), key(KEY_RIGHT), key(KEY_BACK)}, L"ac", "<none>"},
        {"back space at 0 changes nothing", L"abc", false, 0, {key(KEY_BACK), typed(L'x')}, L"xabc", "<none>"},
        {"delete at the end changes nothing", L"abc", false, 0, {key(KEY_END), key(KEY_DELETE)}, L"abc", "<none>"},
        {"delete at 0", L"abc", false, 0, {key(KEY_DELETE)}, L"bc", "<none>"},
        {"left stops at 0", L"abc", false, 0, {key(KEY_LEFT), typed(L'x')}, L"xabc", "<none>"},
        {"right stops at the end", L"ab", false, 0, {key(KEY_RIGHT), key(KEY_RIGHT), key(KEY_RIGHT), typed(L'x')},
         L"abx", "<none>"},
        {"end then home", L"abc", false, 0, {key(KEY_END), key(KEY_HOME), typed(L'x')}, L"xabc", "<none>"},
        {"typing replaces a shift selection", L"abc", false, 0, {shifted(KEY_RIGHT), shifted(KEY_RIGHT), typed(L'z')},
         L"zc", "<none>"},
        {"shift left from the end", L"abc", false, 0, {key(KEY_END), shifted(KEY_LEFT), key(KEY_BACK)}, L"ab",
         "<none>"},
        {"shift end selects to the end", L"abc", false, 0, {key(KEY_RIGHT), shifted(KEY_END), key(KEY_DELETE)}, L"a",
         "<none>"},
        {"shift home selects to the start", L"abc", false, 0, {key(KEY_END), key(KEY_LEFT), shifted(KEY_HOME),
         typed(L'z')}, L"zc", "<none>"},
        {"control A selects all", L"abc", false, 0, {ctrl(KEY_KEY_A), typed(L'q')}, L"q", "<none>"},
        {"copy then paste at the end", L"abc", false, 0, {ctrl(KEY_KEY_A), ctrl(KEY_KEY_C), key(KEY_END),
         ctrl(KEY_KEY_V)}, L"abcabc", "abc"},
        {"cut then paste", L"abc", false, 0, {key(KEY_RIGHT), shifted(KEY_RIGHT), ctrl(KEY_KEY_X), key(KEY_END),
         ctrl(KEY_KEY_V)}, L"acb", "b"},
        {"paste replaces the selection", L"abc", false, 0, {shifted(KEY_RIGHT), ctrl(KEY_KEY_C), key(KEY_END),
         shifted(KEY_LEFT), shifted(KEY_LEFT), ctrl(KEY_KEY_V), typed(L'!')}, L"aa!", "a"},
        {"copy without a selection copies nothing", L"abc", false, 0, {ctrl(KEY_KEY_C)}, L"abc", "<none>"},
        {"an empty clipboard still clears the selection", L"abc", false, 0, {shifted(KEY_RIGHT), ctrl(KEY_KEY_V),
         typed(L'z')}, L"azbc", "<none>"},
        {"control shift end", L"abc", false, 0, {key(KEY_RIGHT), ctrlShift(KEY_END), typed(L'z')}, L"az", "<none>"},
        {"control shift home", L"abc", false, 0, {key(KEY_END), key(KEY_LEFT), ctrlShift(KEY_HOME), typed(L'z')},
         L"zc", "<none>"},
        {"control end then control home", L"abc", false, 0, {ctrl(KEY_END), ctrl(KEY_HOME), typed(L'z')}, L"zabc",
         "<none>"},
        {"control with another letter types nothing", L"abc", false, 0, {ctrl(KEY_KEY_B)}, L"abc", "<none>"},
        {"tab, escape and F5 type nothing", L"abc", false, 0,
         {Input{Input::KeyDown, 0, 0, KEY_TAB, 0.f, L'\t'}, Input{Input::KeyDown, 0, 0, KEY_ESCAPE, 0.f, 27},
          Input{Input::KeyDown, 0, 0, KEY_F5, 0.f, L'x'}}, L"abc", "<none>"},
        {"key releases do nothing", L"abc", false, 0, {Input{Input::KeyUp, 0, 0, KEY_KEY_X, 0.f, L'x'}}, L"abc",
         "<none>"},
        {"a full text refuses a character", L"abcde", false, 5, {key(KEY_END), typed(L'f')}, L"abcde", "<none>"},
        {"a full text refuses typing over a selection", L"abcde", false, 5, {ctrl(KEY_KEY_A), typed(L'z')}, L"abcde",
         "<none>"},
        {"a paste beyond the limit is refused", L"abcd", false, 5, {ctrl(KEY_KEY_A), ctrl(KEY_KEY_C), ctrl(KEY_END),
         ctrl(KEY_KEY_V)}, L"abcd", "abcd"},
        {"a paste within the limit", L"ab", false, 5, {shifted(KEY_RIGHT), ctrl(KEY_KEY_C), ctrl(KEY_KEY_V),
         ctrl(KEY_KEY_V), ctrl(KEY_KEY_V), typed(L'z')}, L"aaazb", "a"},
        {"return in a multi-line box", L"ab", true, 0, {key(KEY_RIGHT), Input{Input::KeyDown, 0, 0, KEY_RETURN,
         0.f, L'\r'}}, L"a\nb", "<none>"},
        {"down keeps the column", L"ab\ncd", true, 0, {key(KEY_RIGHT), key(KEY_DOWN), typed(L'x')}, L"ab\ncxd",
         "<none>"},
        {"down on the last line stays", L"ab\ncd", true, 0, {ctrl(KEY_END), key(KEY_DOWN), typed(L'x')}, L"ab\ncdx",
         "<none>"},
        {"up from beyond a short line lands before its break", L"a\nlong", true, 0, {ctrl(KEY_END), key(KEY_UP),
         typed(L'x')}, L"ax\nlong", "<none>"},
        {"shift down selects to the same column", L"ab\ncd", true, 0, {key(KEY_RIGHT), shifted(KEY_DOWN),
         key(KEY_DELETE)}, L"ad", "<none>"},
        {"home goes to the line start", L"ab\ncd", true, 0, {ctrl(KEY_END), key(KEY_HOME), typed(L'x')}, L"ab\nxcd",
         "<none>"},
        {"end stops before the line break", L"ab\ncd", true, 0, {key(KEY_END), typed(L'x')}, L"abx\ncd", "<none>"},
        {"carriage return and line feed make one break", L"ab\r\ncd", true, 0, {key(KEY_DOWN), typed(L'x')},
         L"ab\rxcd", "<none>"},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new operator for each row gives an empty clipboard, so text copied by one row cannot
        // satisfy the next. The old environment is dropped before the old operator it was built
        // with.
        COSOperator* fresh = new COSOperator("test");
        env->drop();
        op->drop();
        op = fresh;
        env = new CGUIEnvironment(nullptr, driver, op);
        env->setUserEventReceiver(&receiver);

        IGUIEditBox* b = box(nullptr);
        // The mode is set before the text, so breaks in the start text meet a box that is already
        // multi-line. The limit comes last and cuts nothing here, since no start text is longer
        // than its max.
        b->setMultiLine(c.multiLine);
        b->setText(c.start);
        b->setMax(c.max);
        const Log events = run(c.inputs);
        EXPECT_EQ(text(b), std::wstring(c.expected));
        EXPECT_EQ(clipboard(), c.clipboard);
        // None of these edits reports an event, not even Return in a multi-line box.
        EXPECT_EQ(events, Log{});
    }
}

TEST_F(EditBox, ReturnReportsEnterOnlyInASingleLineBox)
{
    IGUIEditBox* b = box(L"ab");
    EXPECT_EQ(run({Input{Input::KeyDown, 0, 0, KEY_RETURN, 0.f, L'\r'}}), (Log{"enter:4"}));
    EXPECT_EQ(text(b), L"ab");

    b->setMultiLine(true);
    EXPECT_EQ(run({Input{Input::KeyDown, 0, 0, KEY_RETURN, 0.f, L'\r'}}), Log{});
    // The cursor is still at 0, so the break lands in front of "ab". The carriage return that was
    // typed is stored as a line feed.
    EXPECT_EQ(text(b), L"\nab");
}

/// A receiver that removes the box that reports enter.
struct RemoveOnEnter : public IEventReceiver {
    bool OnEvent(const SEvent& e) override
    {
        if (e.EventType == EET_GUI_EVENT && e.GUIEvent.EventType == GUI_EVENT_EDIT_BOX_ENTER) {
            // The box is taken out of the tree while it is still handling the key that raised this
            // event, so it has to survive until that handling returns.
            e.GUIEvent.Caller->remove();
            ++removed;
        }
        return false;
    }
    int removed = 0;
};

TEST_F(EditBox, AParentMayRemoveTheBoxOnEnter)
{
    RemoveOnEnter remover;
    env->setUserEventReceiver(&remover);
    box(L"ab");
    run({Input{Input::KeyDown, 0, 0, KEY_RETURN, 0.f, L'\r'}});
    EXPECT_EQ(remover.removed, 1);
    EXPECT_TRUE(env->getRootGUIElement()->getChildren().empty());
    // The remover is a local object that ends with this test, while the environment lives on until
    // TearDown(). Leaving it set would keep a dangling pointer there.
    env->setUserEventReceiver(&receiver);
}

TEST_F(EditBox, PasswordBoxNeitherCopiesNorCuts)
{
    IGUIEditBox* b = box(L"secret");
    b->setPasswordBox(true);
    run({ctrl(KEY_KEY_A), ctrl(KEY_KEY_C), ctrl(KEY_KEY_X)});
    EXPECT_EQ(clipboard(), "<none>");
    EXPECT_EQ(text(b), L"secret");
    run({typed(L'!')});
    EXPECT_EQ(text(b), L"!") << "the selection still exists for typing";

    // Multi-line switched on later keeps it one line, and keys stay safe.
    b->setText(L"ab\ncd");
    b->setMultiLine(true);
    b->setWordWrap(true);
    // Shift and End must reach the end of the whole text, line break included, so that the typed
    // letter replaces it all. Were the text split in two lines, only "ab" would be selected and
    // "z\ncd" would remain.
    run({key(KEY_DOWN), key(KEY_UP), key(KEY_END), key(KEY_HOME), shifted(KEY_END), typed(L'z')});
    EXPECT_EQ(text(b), L"z");
}

TEST_F(EditBox, DisabledBoxPassesKeysOn)
{
    IGUIEditBox* b = box(L"abc");
    b->setEnabled(false);
    // False means that the box did not consume the key, so it remains available to others.
    EXPECT_FALSE(post(typed(L'x')));
    EXPECT_FALSE(post(key(KEY_BACK)));
    EXPECT_EQ(text(b), L"abc");
}

TEST_F(EditBox, SetMaxCutsTheTextAndKeepsTheCursor)
{
    IGUIEditBox* b = box(L"abcde");
    run({key(KEY_END)});
    // The cursor stood at 5 and must come back to 3, the new end. Back space then removes "c"; one
    // step left puts the cursor between "a" and "b", and the next back space removes "a".
    b->setMax(3);
    EXPECT_EQ(text(b), L"abc");
    EXPECT_EQ(b->getMax(), 3u);
    run({key(KEY_BACK)});
    EXPECT_EQ(text(b), L"ab") << "the cursor moved to the new end";
    run({key(KEY_LEFT), key(KEY_BACK)});
    EXPECT_EQ(text(b), L"b");
}

TEST_F(EditBox, TextThatShrinksKeepsCursorAndSelectionInside)
{
    // A selection over the whole text, cut short by the limit: copy takes
    // only the characters that are left.
    IGUIEditBox* b = box(L"abcde");
    run({ctrl(KEY_KEY_A)});
    // The selection ran from 0 to 5. Its end must shrink to 3 along with the text, or the copy
    // would reach past the last character.
    b->setMax(3);
    run({ctrl(KEY_KEY_C)});
    EXPECT_EQ(clipboard(), "abc");

    // Breaking the lines drops the line feed of a carriage return and line
    // feed pair: the cursor and the selection stay on their characters.
    const wchar_t* pairs = L"a\r\nbc\r\n\r\nd";
    // In a single-line box End goes to index 10, behind "d", and six steps left reach index 4, the
    // "c".
    const Input toC[] = {key(KEY_END), key(KEY_LEFT), key(KEY_LEFT), key(KEY_LEFT), key(KEY_LEFT), key(KEY_LEFT),
                         key(KEY_LEFT)};
    // Lifts the limit of 3 set above, which would otherwise cut the longer text.
    b->setMax(0);
    b->setText(pairs);
    run(std::vector<Input>(std::begin(toC), std::end(toC)));
    run({ctrlShift(KEY_END)});
    b->setMultiLine(true);
    b->setWordWrap(false);
    // Three line feeds are dropped and one of them stood before "c". The selection therefore moves
    // from 4 to 10 to 3 to 7, which still covers "c" through "d".
    EXPECT_EQ(text(b), L"a\rbc\r\rd");
    run({ctrl(KEY_KEY_C)});
    EXPECT_EQ(clipboard(), "c\r\rd");

    // Back to a single line before the text is set, because in a multi-line box End would stop at
    // the first break and the steps in toC would no longer lead to "c".
    b->setMultiLine(false);
    b->setText(pairs);
    run(std::vector<Input>(std::begin(toC), std::end(toC)));
    b->setMultiLine(true);
    b->setWordWrap(false);
    run({typed(L'x')});
    // The cursor alone makes the same move, from 4 to 3, so the letter goes between "b" and "c".
    EXPECT_EQ(text(b), L"a\rbxc\r\rd");
}

TEST_F(EditBox, PointerPlacesTheCursorAndDragSelects)
{
    IGUIEditBox* b = box(L"hello");
    // Far left and far right of the field: before the first and after the
    // last character.
    run({press(12, 25), release(12, 25), typed(L'<')});
    EXPECT_EQ(text(b), L"<hello");
    run({press(200, 25), release(200, 25), typed(L'>')});
    EXPECT_EQ(text(b), L"<hello>");

    // A drag from the left edge to the right edge selects everything.
    run({press(12, 25), moveTo(100, 25), moveTo(200, 25), release(200, 25), typed(L'x')});
    EXPECT_EQ(text(b), L"x");

    // The middle of the text: the character the font reports there. Hit
    // tests use the frame of the last draw.
    env->drawAll();
    b->setText(L"abcdef");
    // The left edge of the text: the box starts at 10, followed by the skin's text distance and
    // one more pixel.
    const s32 left = 10 + env->getSkin()->getSize(EGDS_TEXT_DISTANCE_X) + 1;
    // The box looks 3 pixels right of the pointer; one pixel into "d".
    const s32 x = left + font()->getDimension(L"abc").Width + 1 - 3;
    run({press(x, 25), release(x, 25), typed(L'q')});
    EXPECT_EQ(text(b), L"abcqdef");

    // Losing the focus clears the selection.
    run({ctrl(KEY_KEY_A)});
    env->removeFocus(b);
    env->setFocus(b);
    run({typed(L'z')});
    // Had the selection survived, "z" would have replaced everything. The cursor keeps its place
    // behind "q" through the change of focus.
    EXPECT_EQ(text(b), L"abcqzdef");
}

TEST_F(EditBox, WordWrapStartsAWordOnTheNextLine)
{
    IGUIEditBox* b = box(L"aaa bbb");
    // The last letter is never measured: the box is one pixel too narrow for
    // "aaa bb".
    const s32 width = font()->getDimension(L"aaa bb").Width - 1 + 6;
    b->setRelativePosition(recti(10, 10, 10 + width, 80));
    b->setWordWrap(true);
    // Line 1 starts at the second word: down from 0 lands on its first letter.
    run({key(KEY_DOWN), typed(L'x')});
    EXPECT_EQ(text(b), L"aaa xbbb");

    const core::dimension2d<s32> one = font()->getDimension(L"aaa");
    const core::dimension2d<s32> size = b->getTextDimension();
    EXPECT_EQ(size.Height, 2 * (one.Height + font()->getKerningHeight()));
    // Only a lower bound, since the wider of the two lines sets the width and that need not be
    // "aaa".
    EXPECT_GE(size.Width, one.Width);
}

TEST_F(EditBox, CursorBlinksForHalfOfEverySevenHundredMilliseconds)
{
    IGUIEditBox* b = box(L"ab");
    run({key(KEY_END)}); // restarts the blink at 10000
    env->removeFocus(b);
    // A hidden cursor must leave exactly these calls, so the unfocused box serves as the picture
    // for the dark half of the blink.
    const std::vector<DrawCall> unfocused = drawn(b);
    env->setFocus(b);
    const std::vector<DrawCall> shown = drawn(b);
    EXPECT_NE(shown, unfocused);
    const struct {
        u32 t;
        bool visible;
    } times[] = {{10349, true}, {10350, false}, {10699, false}, {10700, true}, {11049, true}, {11050, false}};
    for (const auto& c : times) {
        os::Timer::setTime(c.t);
        EXPECT_EQ(drawn(b), c.visible ? shown : unfocused) << c.t;
    }
}

TEST_F(EditBox, DrawsBorderTextAndHighlight)
{
    IGUIEditBox* b = box(L"abc");
    // Without the focus no cursor is drawn, which leaves only pane and text to compare.
    env->removeFocus(b);
    IGUISkin* skin = env->getSkin();
    const recti frame(10, 10, 210, 40);
    recti inner = frame;
    inner.UpperLeftCorner.X += skin->getSize(EGDS_TEXT_DISTANCE_X) + 1;
    inner.UpperLeftCorner.Y += skin->getSize(EGDS_TEXT_DISTANCE_Y) + 1;
    inner.LowerRightCorner.X -= skin->getSize(EGDS_TEXT_DISTANCE_X) + 1;
    inner.LowerRightCorner.Y -= skin->getSize(EGDS_TEXT_DISTANCE_Y) + 1;
    const s32 lineH = 30 + font()->getKerningHeight();
    // The line is as tall as the box, so it is centred and then scrolled up
    // until its bottom fits the frame.
    s32 top = inner.UpperLeftCorner.Y + inner.getHeight() / 2 - lineH / 2;
    top -= std::max(0, top + lineH - inner.LowerRightCorner.Y);
    const recti line(inner.UpperLeftCorner.X, top, inner.UpperLeftCorner.X + font()->getDimension(L"abc").Width,
                     top + lineH);

    const auto pane = calls([&] { skin->draw3DSunkenPane(b, skin->getColor(EGDC_WINDOW), false, true, frame, &frame); });
    const auto plain = calls([&] { font()->draw(L"abc", line, skin->getColor(EGDC_BUTTON_TEXT), false, true, &inner); });
    EXPECT_EQ(drawn(b), pane + plain);

    // Disabled: grey text unless the override colour is on.
    b->setEnabled(false);
    const auto grey = calls([&] { font()->draw(L"abc", line, skin->getColor(EGDC_GRAY_TEXT), false, true, &inner); });
    EXPECT_EQ(drawn(b), pane + grey);
    // Setting the colour also switches it on, so no separate call is needed, and it wins over the
    // grey of a disabled box.
    b->setOverrideColor(video::SColor(255, 1, 2, 3));
    const auto own = calls([&] { font()->draw(L"abc", line, video::SColor(255, 1, 2, 3), false, true, &inner); });
    EXPECT_EQ(drawn(b), pane + own);
    // Both are undone so that the selection check below starts again from the plain text calls.
    b->enableOverrideColor(false);
    b->setEnabled(true);

    // A focused selection of "b": a highlight behind it and the letter again
    // in the highlight text colour; the cursor is hidden at this time.
    env->setFocus(b);
    // The last key restarts the blink, and 400 ms later the cursor is in its hidden half, from 350
    // to 699.
    run({key(KEY_RIGHT), shifted(KEY_RIGHT), wait(400)});
    const s32 a = font()->getDimension(L"a").Width;
    const s32 ab = font()->getDimension(L"ab").Width;
    // The edges are the widths of "a" and "ab" measured from the line start, so the mark lines up
    // with the text as drawn in one piece.
    const recti mark(line.UpperLeftCorner.X + a, line.UpperLeftCorner.Y, line.UpperLeftCorner.X + ab,
                     line.LowerRightCorner.Y);
    const auto highlight = calls([&] {
        driver->draw2DRectangle(skin->getColor(EGDC_HIGH_LIGHT), mark, &inner);
        font()->draw(L"b", mark, skin->getColor(EGDC_HIGH_LIGHT_TEXT), false, true, &inner);
    });
    EXPECT_EQ(drawn(b), pane + plain + highlight);
}

TEST_F(EditBox, PasswordBoxDrawsOneMaskCharacterPerCharacter)
{
    IGUIEditBox* masked = box(L"abcd", 1);
    masked->setPasswordBox(true, L'#');
    // Creating the second box takes the focus from the first, and removing it again leaves neither
    // with a cursor. Both have the same rectangle, so their calls can match exactly.
    IGUIEditBox* shown = box(L"####", 2);
    env->removeFocus(shown);
    EXPECT_EQ(drawn(masked), drawn(shown));
}

TEST_F(EditBox, WithoutASkinNothingIsDrawn)
{
    IGUIEditBox* b = box(L"abc");
    env->setSkin(nullptr);
    EXPECT_TRUE(drawn(b).empty());
    // Editing and cursor movement have to work without a skin, and so without a font from it to
    // measure the text.
    run({typed(L'x'), key(KEY_END)});
    EXPECT_EQ(text(b), L"xabc");
}

TEST_F(EditBox, AttributesRoundTrip)
{
    IGUIEditBox* b = box(L"caption");
    b->setOverrideColor(video::SColor(0x80102030));
    // The colour is kept but switched off. Loading must restore both, although setting a colour
    // would switch it on.
    b->enableOverrideColor(false);
    b->setMax(20);
    b->setWordWrap(true);
    b->setMultiLine(true);
    b->setAutoScroll(false);
    b->setTextAlignment(EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT);

    io::CAttributes* a = new io::CAttributes();
    b->serializeAttributes(a);
    // The box writes its own attributes ahead of those every element has, so this one has index 0.
    EXPECT_EQ(a->getAttributeName(0), std::string("OverrideColorEnabled"));
    EXPECT_EQ(a->getAttributeAsString("HTextAlign"), "lowerRight");
    EXPECT_EQ(a->getAttributeAsStringW("PasswordChar"), L"*");

    IGUIEditBox* copy = env->addEditBox(nullptr, recti(0, 0, 1, 1));
    copy->deserializeAttributes(a);
    io::CAttributes* b2 = new io::CAttributes();
    copy->serializeAttributes(b2);
    EXPECT_EQ(b2->getAttributeCount(), a->getAttributeCount());
    for (u32 i = 0; i < a->getAttributeCount(); ++i) {
        // These two belong to the individual element and may differ between a box and its copy;
        // the rest must match by index.
        if (std::string(a->getAttributeName((s32)i)) == "Id" || std::string(a->getAttributeName((s32)i)) == "TabOrder")
            continue;
        EXPECT_EQ(b2->getAttributeAsString((s32)i), a->getAttributeAsString((s32)i)) << a->getAttributeName((s32)i);
    }
    EXPECT_EQ(text(copy), L"caption");

    // A password box with no character in the file masks with '*'.
    a->setAttribute("PasswordBox", true);
    a->setAttribute("PasswordChar", L"");
    copy->deserializeAttributes(a);
    EXPECT_TRUE(copy->isPasswordBox());
    // The attributes still ask for multi-line as well, but the password mode wins.
    EXPECT_FALSE(copy->isMultiLineEnabled());
    // Emptied first, so that the character checked next comes from this serialization and not from
    // the earlier one.
    b2->clear();
    copy->serializeAttributes(b2);
    EXPECT_EQ(b2->getAttributeAsStringW("PasswordChar"), L"*");
    a->drop();
    b2->drop();
}

} // namespace
