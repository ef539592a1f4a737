/*
 * Holds editable text as one string, reacts to key and mouse input, and draws the text with its
 * selection and a blinking cursor. The cursor and both marks are indexes into that string, while
 * two parallel arrays hold the display lines and the index at which each starts. Input handlers
 * turn points or keys into indexes, change the text, then break it into lines and scroll to the
 * cursor; that order matters, because scrolling looks the cursor up in the lines. Measuring, hit
 * testing, scrolling and drawing share one scratch rectangle, which is recomputed for a line just
 * before it is used.
 */
#include "CGUIEditBox.h"

#include "IAttributes.h"
#include "IGUIEnvironment.h"
#include "IGUIFont.h"
#include "IGUISkin.h"
#include "IOSOperator.h"
#include "IVideoDriver.h"
#include "os.h"

namespace zoz {
namespace gui {

CGUIEditBox::CGUIEditBox(const wchar_t* text, bool border, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
                         const core::rect<s32>& rectangle)
    : IGUIEditBox(environment, parent, id, rectangle), MouseMarking(false), Border(border),
      OverrideColorEnabled(false), MarkBegin(0), MarkEnd(0), OverrideColor(101, 255, 255, 255), OverrideFont(nullptr),
      LastBreakFont(nullptr), Operator(nullptr), BlinkStartTime(0), CursorPos(0), HScrollPos(0), VScrollPos(0),
      Max(0), WordWrap(false), MultiLine(false), AutoScroll(true), PasswordBox(false), PasswordChar(L'*'),
      HAlign(EGUIA_UPPERLEFT), VAlign(EGUIA_CENTER), CurrentTextRect(0, 0, 1, 1), FrameRect(rectangle)
{
    Text = text ? text : L"";

    // The reference is held for the life of the box, since the clipboard keys use it later; the
    // destructor releases it. A null operator leaves copy, cut and paste without effect.
    Operator = environment->getOSOperator();
    if (Operator)
        Operator->grab();

    setTabStop(true);
    setTabOrder(-1);

    IGUISkin* skin = environment->getSkin();
    // Insets the text area in the same way as draw does, so the first scroll calculation has a
    // usable frame. With a text distance of 2, a box 100 wide keeps 100 - 3 - 3 = 94 for text.
    if (Border && skin) {
        FrameRect.UpperLeftCorner.X += skin->getSize(EGDS_TEXT_DISTANCE_X) + 1;
        FrameRect.UpperLeftCorner.Y += skin->getSize(EGDS_TEXT_DISTANCE_Y) + 1;
        FrameRect.LowerRightCorner.X -= skin->getSize(EGDS_TEXT_DISTANCE_X) + 1;
        FrameRect.LowerRightCorner.Y -= skin->getSize(EGDS_TEXT_DISTANCE_Y) + 1;
    }

    breakText();
    calculateScrollPos();
}

CGUIEditBox::~CGUIEditBox()
{
    if (OverrideFont)
        OverrideFont->drop();
    if (Operator)
        Operator->drop();
}

// Null goes back to the skin's font. The new font is grabbed before the old one is dropped, so
// that passing the font already in use can't destroy it in between. Lines are broken again because
// word widths depend on the font.
void CGUIEditBox::setOverrideFont(IGUIFont* font)
{
    if (font)
        font->grab();
    if (OverrideFont)
        OverrideFont->drop();
    OverrideFont = font;
    breakText();
}

// Setting a colour also switches it on; a caller that wants it stored but inactive must disable it
// afterwards.
void CGUIEditBox::setOverrideColor(video::SColor color)
{
    OverrideColor = color;
    OverrideColorEnabled = true;
}

// Alignment shifts only the rectangles computed by setTextRect, not the line breaks, so no new
// breaking is needed.
void CGUIEditBox::setTextAlignment(EGUI_ALIGNMENT horizontal, EGUI_ALIGNMENT vertical)
{
    HAlign = horizontal;
    VAlign = vertical;
}

void CGUIEditBox::setWordWrap(bool enable)
{
    WordWrap = enable;
    breakText();
}

// Switching the mode on forces a single unwrapped line. Switching it off leaves the mask
// character, the wrapping and the multi-line setting as they are.
void CGUIEditBox::setPasswordBox(bool passwordBox, wchar_t passwordChar)
{
    PasswordBox = passwordBox;
    if (PasswordBox) {
        PasswordChar = passwordChar;
        setMultiLine(false);
        setWordWrap(false);
        // Draw keeps the mask in BrokenText and rebuilds it only when its length differs from the
        // text's. Without this clear, a new mask character would not show until the length
        // changed.
        BrokenText.clear();
    }
}

// Zero means no limit. A smaller limit cuts text already present: with "abcdef" and a limit of 4,
// "abcd" remains and a cursor at 6 moves to 4.
void CGUIEditBox::setMax(u32 max)
{
    Max = max;
    if (Max != 0 && Text.size() > Max) {
        Text = Text.subString(0, (s32)Max);
        keepPositionsInText();
    }
}

// Clamps the cursor and marks to 0..size after the text got shorter. The size itself is valid: it
// is the place behind the last character.
void CGUIEditBox::keepPositionsInText()
{
    const s32 size = (s32)Text.size();
    s32* positions[] = {&CursorPos, &MarkBegin, &MarkEnd};
    for (s32* p : positions) {
        if (*p > size)
            *p = size;
        else if (*p < 0)
            *p = 0;
    }
}

// Null counts as empty text. The old cursor and marks may lie beyond the new text, so they are
// reset before the lines are rebuilt.
void CGUIEditBox::setText(const wchar_t* text)
{
    Text = text ? text : L"";
    CursorPos = 0;
    HScrollPos = 0;
    clearMarks();
    breakText();
}

// The wrap width comes from the element's rectangle, so a change of size needs new line breaks.
void CGUIEditBox::updateAbsolutePosition()
{
    IGUIElement::updateAbsolutePosition();
    breakText();
}

// The override font wins over the skin's default. The result is null when there is neither an
// override nor a skin, and callers must test for that.
IGUIFont* CGUIEditBox::activeFont() const
{
    if (OverrideFont)
        return OverrideFont;
    IGUISkin* skin = Environment->getSkin();
    return skin ? skin->getFont(EGDF_DEFAULT) : nullptr;
}

s32 CGUIEditBox::getLineFromPos(s32 pos) const
{
    if (!linesMode())
        return 0;
    for (u32 i = 0; i < BrokenTextPositions.size(); ++i) {
        if (BrokenTextPositions[i] > pos)
            return (s32)i - 1;
    }
    return (s32)BrokenTextPositions.size() - 1;
}

// Gives a line and, in `start`, its index in Text. Outside lines mode the whole text is the line,
// whatever number is passed. A line out of range yields an empty string and start 0. The reference
// points into the box's own strings, so it must not be kept across a change of text or a new
// breakText.
const core::stringw& CGUIEditBox::lineText(s32 line, s32& start) const
{
    static const core::stringw none;
    if (!linesMode()) {
        start = 0;
        return Text;
    }
    if (line < 0 || line >= (s32)BrokenText.size()) {
        start = 0;
        return none;
    }
    start = BrokenTextPositions[line];
    return BrokenText[line];
}

core::dimension2d<s32> CGUIEditBox::getTextDimension()
{
    core::rect<s32> box;
    setTextRect(0);
    box = CurrentTextRect;
    for (s32 i = 1; i < (s32)BrokenText.size(); ++i) {
        setTextRect(i);
        box.addInternalPoint(CurrentTextRect.UpperLeftCorner);
        box.addInternalPoint(CurrentTextRect.LowerRightCorner);
    }
    return core::dimension2d<s32>(box.getWidth(), box.getHeight());
}

// An event that the box consumes ends here with true; others go on to the base class. While
// disabled, the box handles none of them itself.
bool CGUIEditBox::OnEvent(const SEvent& event)
{
    if (IsEnabled) {
        switch (event.EventType) {
        case EET_GUI_EVENT:
            // Ends a drag whose button release may never reach this box. The event is not
            // consumed, so the base class gets it as well.
            if (event.GUIEvent.EventType == GUI_EVENT_FOCUS_LOST && event.GUIEvent.Caller == this) {
                MouseMarking = false;
                clearMarks();
            }
            break;
        case EET_KEY_INPUT_EVENT:
            if (processKey(event))
                return true;
            break;
        case EET_MOUSE_INPUT_EVENT:
            if (processMouse(event))
                return true;
            break;
        default:
            break;
        }
    }
    return IGUIElement::OnEvent(event);
}

// Needs a selection. "abcdef" with marks 2 and 4 becomes "abef" with the cursor at 2. The marks
// and lines are left stale: callers must clear the marks and break the text again.
void CGUIEditBox::deleteSelection()
{
    const s32 start = selectionStart();
    const s32 end = selectionEnd();
    Text = Text.subString(0, start) + Text.subString((u32)end, (s32)Text.size() - end);
    CursorPos = start;
}

// Returns true when the key is used up. Editing branches set `textChanged`, so the lines are
// rebuilt once at the end, while branches that go through inputChar return early because it does
// that work itself.
bool CGUIEditBox::processKey(const SEvent& event)
{
    if (!event.KeyInput.PressedDown)
        return false;

    bool textChanged = false;
    // This is the length before any edit, so it must not be used as a bound after Text has
    // changed.
    const s32 size = (s32)Text.size();

    if (event.KeyInput.Control) {
        switch (event.KeyInput.Key) {
        case KEY_KEY_A:
            MarkBegin = 0;
            MarkEnd = size;
            break;
        case KEY_KEY_C:
        case KEY_KEY_X:
            // A password box gives nothing to the clipboard, and cut then removes nothing either.
            if (!PasswordBox && Operator && hasSelection()) {
                const s32 start = selectionStart();
                const s32 end = selectionEnd();
                core::stringc bytes;
                for (s32 i = start; i < end && i < (s32)Text.size(); ++i)
                    bytes.append((c8)Text[(u32)i]);
                Operator->copyToClipboard(bytes.c_str());
                if (event.KeyInput.Key == KEY_KEY_X && IsEnabled) {
                    deleteSelection();
                    clearMarks();
                    textChanged = true;
                }
            }
            break;
        case KEY_KEY_V:
            if (IsEnabled && Operator) {
                const c8* pasted = Operator->getTextFromClipboard();
                if (pasted) {
                    const core::stringw inserted(pasted);
                    // Without a selection both ends equal the cursor, which makes the paste a
                    // plain insertion; with one, the selected part is replaced.
                    const s32 at = hasSelection() ? selectionStart() : CursorPos;
                    const s32 from = hasSelection() ? selectionEnd() : CursorPos;
                    const core::stringw candidate =
                        Text.subString(0, at) + inserted + Text.subString((u32)from, size - from);
                    // A paste that would exceed the limit is dropped whole instead of being
                    // shortened. With a limit of 10 and 8 characters present, pasting 3 more
                    // leaves the text as it was.
                    if (Max == 0 || candidate.size() <= Max) {
                        Text = candidate;
                        CursorPos = at + (s32)inserted.size();
                    }
                }
                clearMarks();
                textChanged = true;
            }
            break;
        // With Control held, Home and End go to the ends of the whole text; without it they stay
        // within the displayed line.
        case KEY_HOME:
            if (event.KeyInput.Shift) {
                MarkEnd = CursorPos;
                MarkBegin = 0;
                CursorPos = 0;
            } else {
                CursorPos = 0;
                clearMarks();
            }
            break;
        case KEY_END:
            if (event.KeyInput.Shift) {
                MarkBegin = CursorPos;
                MarkEnd = size;
                CursorPos = size;
            } else {
                CursorPos = size;
                clearMarks();
            }
            break;
        // Other Control combinations are passed on and never typed as characters.
        default:
            return false;
        }
    } else {
        switch (event.KeyInput.Key) {
        case KEY_BACK:
            if (IsEnabled && size > 0) {
                if (hasSelection()) {
                    deleteSelection();
                } else {
                    Text = Text.subString(0, CursorPos - 1) + Text.subString((u32)CursorPos, size - CursorPos);
                    if (CursorPos > 0)
                        --CursorPos;
                }
                // Restarting the blink period makes the cursor visible straight after the action,
                // as the elapsed time is then near 0.
                BlinkStartTime = os::Timer::getTime();
                clearMarks();
                textChanged = true;
            }
            break;
        case KEY_DELETE:
            if (IsEnabled && size > 0) {
                if (hasSelection())
                    deleteSelection();
                else
                    Text = Text.subString(0, CursorPos) + Text.subString((u32)CursorPos + 1, size - CursorPos - 1);
                if (CursorPos > (s32)Text.size())
                    CursorPos = (s32)Text.size();
                BlinkStartTime = os::Timer::getTime();
                clearMarks();
                textChanged = true;
            }
            break;
        case KEY_RETURN:
            // The line break counts as a typed character, so it obeys the length limit and
            // replaces a selection.
            if (MultiLine) {
                inputChar(L'\n');
                return true;
            }
            if (Parent) {
                SEvent e;
                e.EventType = EET_GUI_EVENT;
                e.GUIEvent.Caller = this;
                e.GUIEvent.Element = nullptr;
                e.GUIEvent.EventType = GUI_EVENT_EDIT_BOX_ENTER;
                // The parent may remove this box while it handles the event.
                grab();
                Parent->OnEvent(e);
                // A null parent after the call means that the box was removed, and the scrolling
                // below is skipped. It is read before drop(), which may destroy the box if this
                // was the last reference.
                const bool removed = Parent == nullptr;
                drop();
                if (removed)
                    return true;
            }
            break;
        // The first shifted step anchors MarkBegin at the cursor, and later steps move just
        // MarkEnd. From position 5, two steps give marks 5 and 4, then 5 and 3. The marks can
        // therefore be in reverse order, and code that cuts text goes through selectionStart and
        // selectionEnd.
        case KEY_LEFT:
            if (event.KeyInput.Shift) {
                if (CursorPos > 0) {
                    if (!hasSelection())
                        MarkBegin = CursorPos;
                    MarkEnd = CursorPos - 1;
                    --CursorPos;
                }
            } else {
                clearMarks();
                if (CursorPos > 0)
                    --CursorPos;
            }
            BlinkStartTime = os::Timer::getTime();
            break;
        case KEY_RIGHT:
            if (event.KeyInput.Shift) {
                if (CursorPos < size) {
                    if (!hasSelection())
                        MarkBegin = CursorPos;
                    MarkEnd = CursorPos + 1;
                    ++CursorPos;
                }
            } else {
                clearMarks();
                if (CursorPos < size)
                    ++CursorPos;
            }
            BlinkStartTime = os::Timer::getTime();
            break;
        case KEY_HOME:
        // In lines mode these keys move within the displayed line that holds the cursor, otherwise
        // to the ends of the text.
        case KEY_END: {
            s32 target = event.KeyInput.Key == KEY_HOME ? 0 : size;
            const s32 line = getLineFromPos(CursorPos);
            if (linesMode() && line >= 0 && line < (s32)BrokenText.size()) {
                target = BrokenTextPositions[line];
                if (event.KeyInput.Key == KEY_END) {
                    // A broken line counts its line break as one character. For "abc" plus a break
                    // starting at 0, the length is 4, so the target steps back to 3; otherwise the
                    // cursor would land on the next line. Text is tested because the displayed
                    // line has a space in place of the break.
                    target += (s32)BrokenText[line].size();
                    if (target > 0 && (Text[(u32)target - 1] == L'\r' || Text[(u32)target - 1] == L'\n'))
                        --target;
                }
            }
            if (event.KeyInput.Shift) {
                if (!hasSelection())
                    MarkBegin = CursorPos;
                MarkEnd = target;
            } else {
                clearMarks();
            }
            CursorPos = target;
            BlinkStartTime = os::Timer::getTime();
            break;
        }
        case KEY_UP:
        case KEY_DOWN: {
            // With a single line there is nowhere to go, so the key is left to others.
            if (!linesMode() || !(MultiLine || (WordWrap && BrokenText.size() > 1)))
                return false;
            const bool up = event.KeyInput.Key == KEY_UP;
            // Taken before the cursor moves. Up keeps the far end of an existing selection and
            // Down keeps the near end: with 3 to 8 selected, Up anchors at 8.
            const s32 anchor = !hasSelection() ? CursorPos : up ? selectionEnd() : selectionStart();
            const s32 line = getLineFromPos(CursorPos);
            const s32 target = up ? line - 1 : line + 1;
            if (line >= 0 && target >= 0 && target < (s32)BrokenText.size()) {
                // The column is carried over to the target line. With lines starting at 0 and 10,
                // Up from 13 is column 3 and leads to 3 if the upper line is long enough. On the
                // first or last line the cursor stays put.
                const s32 column = CursorPos - BrokenTextPositions[line];
                const s32 length = (s32)BrokenText[target].size();
                // A line shorter than the column takes the cursor before its
                // last character (its line break, when it has one).
                CursorPos = BrokenTextPositions[target] + (column > length ? (length > 0 ? length - 1 : 0) : column);
            }
            if (event.KeyInput.Shift) {
                MarkBegin = anchor;
                MarkEnd = CursorPos;
            } else {
                clearMarks();
            }
            break;
        }
        case KEY_TAB:
        case KEY_SHIFT:
        case KEY_ESCAPE:
            return false;
        // The remaining keys are consumed even if they carry no character; inputChar ignores a
        // zero one.
        default:
            if (event.KeyInput.Key >= KEY_F1 && event.KeyInput.Key <= KEY_F24)
                return false;
            inputChar(event.KeyInput.Char);
            return true;
        }
    }

    // The lines must match the new text before the scroll calculation looks for the cursor's line.
    if (textChanged)
        breakText();
    calculateScrollPos();
    return true;
}

// Types one character at the cursor or over the selection: "abcd" with marks 1 and 3 and an 'x'
// typed becomes "axd" with the cursor at 2. A zero character or a full text inserts nothing. Does
// nothing while disabled.
void CGUIEditBox::inputChar(wchar_t c)
{
    if (!IsEnabled)
        return;
    if (c != 0 && (Max == 0 || Text.size() < Max)) {
        if (hasSelection()) {
            const s32 start = selectionStart();
            const s32 end = selectionEnd();
            core::stringw s = Text.subString(0, start);
            s.append(c);
            s += Text.subString((u32)end, (s32)Text.size() - end);
            Text = s;
            CursorPos = start + 1;
        } else {
            core::stringw s = Text.subString(0, CursorPos);
            s.append(c);
            s += Text.subString((u32)CursorPos, (s32)Text.size() - CursorPos);
            Text = s;
            ++CursorPos;
        }
        BlinkStartTime = os::Timer::getTime();
        clearMarks();
    }
    breakText();
    calculateScrollPos();
}

// MouseMarking spans the time from press to release. During it MarkBegin stays where the press was
// and MarkEnd follows the mouse.
bool CGUIEditBox::processMouse(const SEvent& event)
{
    const bool focused = Environment->hasFocus(this);
    switch (event.MouseInput.Event) {
    case EMIE_LMOUSE_PRESSED_DOWN:
        // The press that finds the box without focus starts a fresh, empty selection at the point.
        if (!focused) {
            BlinkStartTime = os::Timer::getTime();
            MouseMarking = true;
            CursorPos = getCursorPos(event.MouseInput.X, event.MouseInput.Y);
            MarkBegin = MarkEnd = CursorPos;
            calculateScrollPos();
            return true;
        }
        // A focused box may also receive presses outside its visible area; those are passed on.
        if (!AbsoluteClippingRect.isPointInside(core::position2d<s32>(event.MouseInput.X, event.MouseInput.Y)))
            return false;
        CursorPos = getCursorPos(event.MouseInput.X, event.MouseInput.Y);
        // If marking is still on from an earlier press, the old start is kept and the selection is
        // extended.
        if (!MouseMarking)
            MarkBegin = CursorPos;
        MouseMarking = true;
        MarkEnd = CursorPos;
        calculateScrollPos();
        return true;
    case EMIE_LMOUSE_LEFT_UP:
        if (!focused)
            return false;
        CursorPos = getCursorPos(event.MouseInput.X, event.MouseInput.Y);
        if (MouseMarking)
            MarkEnd = CursorPos;
        MouseMarking = false;
        calculateScrollPos();
        return true;
    case EMIE_MOUSE_MOVED:
        if (!MouseMarking)
            return false;
        CursorPos = MarkEnd = getCursorPos(event.MouseInput.X, event.MouseInput.Y);
        calculateScrollPos();
        return true;
    default:
        return false;
    }
}

// Fills BrokenText and BrokenTextPositions in step: entry i of the second is the index in Text
// where line i starts. Characters gather in `word`, the gap before it in `whitespace`, and both
// move to `line` once the word is known to fit. Even empty text yields one line. Without a skin or
// font the old lines stay. Text itself can shrink here, because a CR LF pair is reduced to one
// character.
void CGUIEditBox::breakText()
{
    // A password box shows one mask line; its lines are never broken.
    if (!linesMode() || !Environment->getSkin())
        return;
    IGUIFont* font = activeFont();
    if (!font)
        return;

    BrokenText.clear();
    BrokenTextPositions.clear();
    // Remembered so that draw can notice a change of the font in use and break the text again.
    LastBreakFont = font;

    core::stringw line;
    core::stringw word;
    core::stringw whitespace;
    s32 lastLineStart = 0;
    s32 size = (s32)Text.size();
    s32 length = 0;
    // Words are measured against the element's own width less 6, not against FrameRect: an element
    // 100 wide wraps at 94.
    const s32 elWidth = RelativeRect.getWidth() - 6;

    for (s32 i = 0; i < size; ++i) {
        wchar_t c = Text[(u32)i];
        bool lineBreak = false;
        // CR, LF and CR LF each count as a single break. The break is stored in the line as a
        // space, which keeps the line's length in step with indexes in Text.
        if (c == L'\r') {
            lineBreak = true;
            c = L' ';
            if (Text[(u32)i + 1] == L'\n') {
                Text.erase((u32)i + 1);
                // `size` must shrink together with Text. In "a", CR, LF, "b" the LF at index 2
                // goes and "b" moves from 3 to 2, so a cursor at 3 becomes 2, while one at 2
                // stays.
                --size;
                // The cursor and the marks stay on the characters they were on.
                s32* positions[] = {&CursorPos, &MarkBegin, &MarkEnd};
                for (s32* p : positions) {
                    if (*p > i + 1)
                        --*p;
                }
            }
        } else if (c == L'\n') {
            lineBreak = true;
            c = L' ';
        }
        // In a box that wraps but is not multi-line, a break is shown as a space and starts no new
        // line.
        if (!MultiLine)
            lineBreak = false;

        // The last character also ends the word, so that the pending part gets placed. If it is a
        // letter, it passes through `whitespace` and joins the line after the loop.
        if (c == L' ' || c == 0 || i == size - 1) {
            if (word.size()) {
                const s32 whiteWidth = font->getDimension(whitespace.c_str()).Width;
                const s32 wordWidth = font->getDimension(word.c_str()).Width;
                // With a width of 94, a line of 60, a gap of 5 and a word of 30 make 95, so the
                // word opens a new line. The gap is dropped from display but stays in Text. For
                // "aaa bbb " the second word ends at i = 7, so its line starts at 7 - 3 = 4.
                if (WordWrap && length + wordWidth + whiteWidth > elWidth) {
                    BrokenText.push_back(line);
                    BrokenTextPositions.push_back(lastLineStart);
                    lastLineStart = i - (s32)word.size();
                    line = word;
                    length = wordWidth;
                } else {
                    line += whitespace;
                    line += word;
                    length += whiteWidth + wordWidth;
                }
                word = L"";
                whitespace = L"";
            }
            whitespace.append(c);
            if (lineBreak) {
                line += whitespace;
                line += word;
                BrokenText.push_back(line);
                BrokenTextPositions.push_back(lastLineStart);
                // The next line begins behind the break: in "ab", LF, "cd" the break is at 2 and
                // the second line starts at 3.
                lastLineStart = i + 1;
                line = L"";
                word = L"";
                whitespace = L"";
                length = 0;
            }
        } else {
            word.append(c);
        }
    }
    // The rest becomes the last line. If the text ends with a break, this line is empty and gives
    // the cursor a place to stand.
    line += whitespace;
    line += word;
    BrokenText.push_back(line);
    BrokenTextPositions.push_back(lastLineStart);
}

// Computes CurrentTextRect for one line from the alignment, FrameRect and the scroll offsets.
// Callers read the result from the member and may alter it until the next call. Without a font the
// previous rectangle remains.
void CGUIEditBox::setTextRect(s32 line)
{
    IGUIFont* font = activeFont();
    if (!font)
        return;

    core::dimension2d<s32> d;
    s32 lineCount = 1;
    if (!linesMode()) {
        d = font->getDimension(Text.c_str());
        // A single line gets the element's full height. Centred in a 24 high element with a frame
        // of 18 and no kerning, it starts at 9 - 12 = -3, which cancels the frame's inset of 3.
        d.Height = AbsoluteRect.getHeight();
    } else {
        s32 start;
        d = font->getDimension(lineText(line, start).c_str());
        lineCount = (s32)BrokenText.size();
    }
    d.Height += font->getKerningHeight();

    const s32 W = FrameRect.getWidth();
    const s32 H = FrameRect.getHeight();
    switch (HAlign) {
    case EGUIA_LOWERRIGHT:
        CurrentTextRect.UpperLeftCorner.X = W - d.Width;
        CurrentTextRect.LowerRightCorner.X = W;
        break;
    case EGUIA_CENTER:
        CurrentTextRect.UpperLeftCorner.X = W / 2 - d.Width / 2;
        CurrentTextRect.LowerRightCorner.X = W / 2 + d.Width / 2;
        break;
    default:
        CurrentTextRect.UpperLeftCorner.X = 0;
        CurrentTextRect.LowerRightCorner.X = d.Width;
        break;
    }
    switch (VAlign) {
    case EGUIA_LOWERRIGHT:
        CurrentTextRect.UpperLeftCorner.Y = d.Height * (line - lineCount) + H;
        break;
    case EGUIA_CENTER:
        CurrentTextRect.UpperLeftCorner.Y = line * d.Height + H / 2 - (lineCount * d.Height) / 2;
        break;
    default:
        CurrentTextRect.UpperLeftCorner.Y = line * d.Height;
        break;
    }
    CurrentTextRect.UpperLeftCorner.X += FrameRect.UpperLeftCorner.X - HScrollPos;
    CurrentTextRect.LowerRightCorner.X += FrameRect.UpperLeftCorner.X - HScrollPos;
    CurrentTextRect.UpperLeftCorner.Y += FrameRect.UpperLeftCorner.Y - VScrollPos;
    CurrentTextRect.LowerRightCorner.Y = CurrentTextRect.UpperLeftCorner.Y + d.Height;
}

// Turns a point into an index in Text, by line first and then by character. Without a font the
// cursor's present position is returned.
s32 CGUIEditBox::getCursorPos(s32 x, s32 y)
{
    IGUIFont* font = activeFont();
    if (!font)
        return CursorPos;

    const s32 lineCount = linesMode() ? (s32)BrokenText.size() : 1;
    const core::stringw* txtLine = nullptr;
    s32 startPos = 0;
    for (s32 i = 0; i < lineCount; ++i) {
        setTextRect(i);
        // A point above the first line or below the last is pulled onto that line, so a drag
        // beyond the text still selects.
        if (i == 0 && y < CurrentTextRect.UpperLeftCorner.Y)
            y = CurrentTextRect.UpperLeftCorner.Y;
        if (i == lineCount - 1 && y > CurrentTextRect.LowerRightCorner.Y)
            y = CurrentTextRect.LowerRightCorner.Y;
        if (y >= CurrentTextRect.UpperLeftCorner.Y && y <= CurrentTextRect.LowerRightCorner.Y) {
            txtLine = &lineText(i, startPos);
            break;
        }
    }
    // No line under the point (no lines at all): the cursor stays.
    if (!txtLine)
        return CursorPos;

    // The 3 added pixels let a click just before a character count as being on it. Points left of
    // the line are treated as its start.
    s32 dx = x + 3 - CurrentTextRect.UpperLeftCorner.X;
    if (dx < 0)
        dx = 0;
    // A result of -1 is taken as a point past the last character and gives the end of the line.
    const s32 idx = font->getCharacterFromPos(txtLine->c_str(), dx);
    if (idx == -1)
        return (s32)txtLine->size() + startPos;
    return idx + startPos;
}

// Chooses the offsets that bring the cursor into the frame, and returns to 0 on an axis where it
// fits unscrolled. Relies on current lines and on FrameRect.
void CGUIEditBox::calculateScrollPos()
{
    if (!AutoScroll)
        return;
    IGUIFont* font = activeFont();
    if (!font)
        return;

    const s32 cursLine = getLineFromPos(CursorPos);
    if (cursLine < 0)
        return;
    setTextRect(cursLine);

    // Wrapped lines are not scrolled sideways. Adding HScrollPos undoes the shift that setTextRect
    // applied, so the result does not depend on the old offset.
    if (!WordWrap) {
        s32 start;
        const core::stringw& txtLine = lineText(cursLine, start);
        const s32 cPos = CursorPos - start;
        const s32 cStart = CurrentTextRect.UpperLeftCorner.X + HScrollPos +
            font->getDimension(txtLine.subString(0, cPos).c_str()).Width;
        // Leaves room for the underscore cursor and a space. With a frame from 10 to 110 and a
        // cursor spanning 130 to 142, the offset is 32 and the cursor is drawn from 98 to 110. A
        // cursor left of the frame gives a negative offset, which moves the text right.
        const s32 cEnd = cStart + font->getDimension(L"_ ").Width;
        if (FrameRect.LowerRightCorner.X < cEnd)
            HScrollPos = cEnd - FrameRect.LowerRightCorner.X;
        else if (FrameRect.UpperLeftCorner.X > cStart)
            HScrollPos = cStart - FrameRect.UpperLeftCorner.X;
        else
            HScrollPos = 0;
    }

    // The same is done vertically for the cursor's whole line, again with the old offset removed
    // first.
    const s32 top = CurrentTextRect.UpperLeftCorner.Y + VScrollPos;
    const s32 bottom = CurrentTextRect.LowerRightCorner.Y + VScrollPos;
    if (FrameRect.LowerRightCorner.Y < bottom)
        VScrollPos = bottom - FrameRect.LowerRightCorner.Y;
    else if (FrameRect.UpperLeftCorner.Y > top)
        VScrollPos = top - FrameRect.UpperLeftCorner.Y;
    else
        VScrollPos = 0;
}

void CGUIEditBox::draw()
{
    if (!IsVisible)
        return;
    IGUISkin* skin = Environment->getSkin();
    if (!skin)
        return;

    const bool focus = Environment->hasFocus(this);
    // Must precede the text calls below, since setTextRect places lines relative to this frame.
    FrameRect = AbsoluteRect;

    if (Border) {
        skin->draw3DSunkenPane(this, skin->getColor(EGDC_WINDOW), false, true, FrameRect, &AbsoluteClippingRect);
        FrameRect.UpperLeftCorner.X += skin->getSize(EGDS_TEXT_DISTANCE_X) + 1;
        FrameRect.UpperLeftCorner.Y += skin->getSize(EGDS_TEXT_DISTANCE_Y) + 1;
        FrameRect.LowerRightCorner.X -= skin->getSize(EGDS_TEXT_DISTANCE_X) + 1;
        FrameRect.LowerRightCorner.Y -= skin->getSize(EGDS_TEXT_DISTANCE_Y) + 1;
    }

    core::rect<s32> localClip = FrameRect;
    localClip.clipAgainst(AbsoluteClippingRect);

    IGUIFont* font = activeFont();
    if (!font) {
        IGUIElement::draw();
        return;
    }
    // The skin can switch to another font without the box being told, which would leave breaks
    // measured with the old one.
    if (font != LastBreakFont)
        breakText();

    const bool ml = linesMode();
    const s32 realmbgn = selectionStart();
    const s32 realmend = selectionEnd();
    const s32 hlineStart = ml ? getLineFromPos(realmbgn) : 0;
    const s32 hlineEnd = ml ? getLineFromPos(realmend) : 0;
    const s32 lineCount = ml ? (s32)BrokenText.size() : 1;

    // A disabled box borrows the override colour to draw in grey; both members are restored after
    // the lines are drawn. An override set by the user takes precedence over the grey.
    const bool prevOverride = OverrideColorEnabled;
    const video::SColor prevColor = OverrideColor;

    if (Text.size()) {
        if (!IsEnabled && !OverrideColorEnabled) {
            OverrideColorEnabled = true;
            OverrideColor = skin->getColor(EGDC_GRAY_TEXT);
        }

        for (s32 i = 0; i < lineCount; ++i) {
            setTextRect(i);
            s32 startPos;
            const core::stringw* txtLine = &lineText(i, startPos);
            // BrokenText is free in this mode and serves as a cache for the mask. The mask has as
            // many characters as Text, so cursor and mark indexes apply to it unchanged.
            if (PasswordBox) {
                if (BrokenText.size() != 1) {
                    BrokenText.clear();
                    BrokenText.push_back(core::stringw());
                }
                if (BrokenText[0].size() != Text.size()) {
                    BrokenText[0] = L"";
                    for (u32 j = 0; j < Text.size(); ++j)
                        BrokenText[0].append(PasswordChar);
                }
                txtLine = &BrokenText[0];
                startPos = 0;
            }

            font->draw(txtLine->c_str(), CurrentTextRect,
                       OverrideColorEnabled ? OverrideColor : skin->getColor(EGDC_BUTTON_TEXT), false, true,
                       &localClip);

            if (focus && hasSelection() && i >= hlineStart && i <= hlineEnd) {
                const s32 mbegin = i == hlineStart ? realmbgn - startPos : 0;
                const s32 mend = i == hlineEnd ? realmend - startPos : (s32)txtLine->size();
                const s32 startWidth = i == hlineStart ? font->getDimension(txtLine->subString(0, mbegin).c_str()).Width : 0;
                const s32 endWidth = i == hlineEnd ? font->getDimension(txtLine->subString(0, mend).c_str()).Width
                                                   : font->getDimension(txtLine->c_str()).Width;
                // Saved because both edges are measured from the line's left side and the next
                // statement overwrites it.
                const s32 left = CurrentTextRect.UpperLeftCorner.X;
                CurrentTextRect.UpperLeftCorner.X = left + startWidth;
                CurrentTextRect.LowerRightCorner.X = left + endWidth;
                Environment->getVideoDriver()->draw2DRectangle(skin->getColor(EGDC_HIGH_LIGHT), CurrentTextRect,
                                                               &localClip);

                // The highlight rectangle covers the text drawn before, so the marked part is
                // drawn again on top in its own colour.
                const core::stringw marked = txtLine->subString((u32)(mbegin > 0 ? mbegin : 0), mend - mbegin);
                if (marked.size())
                    font->draw(marked.c_str(), CurrentTextRect,
                               OverrideColorEnabled ? OverrideColor : skin->getColor(EGDC_HIGH_LIGHT_TEXT), false,
                               true, &localClip);
            }
        }

        OverrideColorEnabled = prevOverride;
        OverrideColor = prevColor;
    }

    // The cursor, an underscore that shows for 350 ms of every 700.
    s32 cursorLine = 0;
    s32 startPos = 0;
    const core::stringw* txtLine = &Text;
    // The cursor is placed by the width of what is displayed, so a password box measures its mask
    // instead of the text.
    if (!ml) {
        if (PasswordBox && Text.size() && BrokenText.size() == 1)
            txtLine = &BrokenText[0];
    } else {
        cursorLine = getLineFromPos(CursorPos);
        txtLine = &lineText(cursorLine, startPos);
    }
    const s32 charCursorPos = font->getDimension(txtLine->subString(0, CursorPos - startPos).c_str()).Width;

    // The phase counts from BlinkStartTime: 100 ms after it the cursor shows, at 400 ms it is
    // hidden and at 800 ms it shows again. The rectangle is computed anew because the loop above
    // leaves it on the last line, perhaps narrowed to a highlight.
    if (focus && (os::Timer::getTime() - BlinkStartTime) % 700 < 350) {
        setTextRect(cursorLine);
        CurrentTextRect.UpperLeftCorner.X += charCursorPos;
        font->draw(L"_", CurrentTextRect, OverrideColorEnabled ? OverrideColor : skin->getColor(EGDC_BUTTON_TEXT),
                   false, true, &localClip);
    }

    IGUIElement::draw();
}

void CGUIEditBox::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    out->addBool("OverrideColorEnabled", OverrideColorEnabled);
    out->addColor("OverrideColor", OverrideColor);
    out->addInt("MaxChars", (s32)Max);
    out->addBool("WordWrap", WordWrap);
    out->addBool("MultiLine", MultiLine);
    out->addBool("AutoScroll", AutoScroll);
    out->addBool("PasswordBox", PasswordBox);
    // Stored as a string of one character, which deserializeAttributes reads back by its first
    // element.
    const wchar_t passwordChar[2] = {PasswordChar, 0};
    out->addString("PasswordChar", passwordChar);
    out->addEnum("HTextAlign", HAlign, GUIAlignmentNames);
    out->addEnum("VTextAlign", VAlign, GUIAlignmentNames);
    IGUIEditBox::serializeAttributes(out, options);
}

// The order matters. Setting the colour switches it on, so the stored flag must follow. The
// password mode comes after wrapping and multi-line, because it turns both off.
void CGUIEditBox::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    IGUIEditBox::deserializeAttributes(in, options);
    setOverrideColor(in->getAttributeAsColor("OverrideColor"));
    enableOverrideColor(in->getAttributeAsBool("OverrideColorEnabled"));
    setMax((u32)in->getAttributeAsInt("MaxChars"));
    setWordWrap(in->getAttributeAsBool("WordWrap"));
    setMultiLine(in->getAttributeAsBool("MultiLine"));
    setAutoScroll(in->getAttributeAsBool("AutoScroll"));
    const core::stringw passwordChar = in->getAttributeAsStringW("PasswordChar");
    // An empty stored string falls back to an asterisk.
    setPasswordBox(in->getAttributeAsBool("PasswordBox"), passwordChar.size() ? passwordChar[0] : L'*');
    setTextAlignment((EGUI_ALIGNMENT)in->getAttributeAsEnumeration("HTextAlign", GUIAlignmentNames),
                     (EGUI_ALIGNMENT)in->getAttributeAsEnumeration("VTextAlign", GUIAlignmentNames));
}

} // namespace gui
} // namespace zoz
