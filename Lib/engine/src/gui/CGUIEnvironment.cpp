/*
 * Runs the GUI as a tree whose root is the environment itself. User input enters through
 * postEventFromUser, which refreshes Hovered and Focus before it passes the event to an element.
 * Each drawAll fits the root to the screen, draws the tree and then may launch a tooltip.
 * Elements, skins, fonts, sprite banks and factories are shared by reference count, and the
 * pointers handed out by the add methods are kept alive by the tree, not by the caller. Saving and
 * loading walk the tree recursively as XML, with texture names translated through two small
 * filters around the real reader and writer.
 */
#include "CGUIEnvironment.h"

#include "BuiltInFont.h"
#include "CDefaultGUIElementFactory.h"
#include "CGUIButton.h"
#include "CGUICheckBox.h"
#include "CGUIColorSelectDialog.h"
#include "CGUIComboBox.h"
#include "CGUIContextMenu.h"
#include "CGUIEditBox.h"
#include "CGUIFileOpenDialog.h"
#include "CGUIFont.h"
#include "CGUIImage.h"
#include "CGUIInOutFader.h"
#include "CGUIListBox.h"
#include "CGUIMenu.h"
#include "CGUIMeshViewer.h"
#include "CGUIMessageBox.h"
#include "CGUIModalScreen.h"
#include "CGUIScrollBar.h"
#include "CGUISkin.h"
#include "CGUISpinBox.h"
#include "CGUISpriteBank.h"
#include "CGUIStaticText.h"
#include "CGUITabControl.h"
#include "CGUITable.h"
#include "CGUIToolBar.h"
#include "CGUIWindow.h"
#include "GUIFileNames.h"
#include "IAttributes.h"
#include "IFileSystem.h"
#include "IGUIElementFactory.h"
#include "IGUIFontBitmap.h"
#include "IOSOperator.h"
#include "IReadFile.h"
#include "ITexture.h"
#include "IVideoDriver.h"
#include "IWriteFile.h"
#include "IXMLWriter.h"
#include "os.h"

namespace zoz {
namespace gui {

namespace {

/// Passes a GUI file's XML through to an attribute set, with the value of
/// every texture attribute replaced by its name inside `folder`, or by ""
/// when the name is absolute or climbs out with "..". Texture attributes
/// load their texture from that value as they are read.
class CTextureNameReader : public io::IXMLReader {
public:
    // Source is borrowed, not grabbed, so the wrapped reader has to outlive the filter.
    // readGUIElement keeps to this by dropping the filter as soon as one attribute block has been
    // read.
    CTextureNameReader(io::IXMLReader* source, const core::stringc& folder) : Source(source), Folder(folder) {}

    bool read() override { return Source->read(); }
    io::EXML_NODE getNodeType() const override { return Source->getNodeType(); }
    int getAttributeCount() const override { return Source->getAttributeCount(); }
    const wchar_t* getAttributeName(int idx) const override { return Source->getAttributeName(idx); }
    const wchar_t* getAttributeValue(int idx) const override
    {
        // Access by index is sent through the name, so that a texture value fetched by position is
        // resolved just like one fetched by name. An index that has no name goes to Source
        // unchanged.
        const wchar_t* name = Source->getAttributeName(idx);
        return name ? getAttributeValue(name) : Source->getAttributeValue(idx);
    }
    const wchar_t* getAttributeValue(const wchar_t* name) const override
    {
        const wchar_t* value = Source->getAttributeValue(name);
        if (!value || !isTextureValue(name))
            return value;
        // The caller receives a bare pointer, so the resolved name needs storage that outlives
        // this call. Resolved provides it, but the next texture value overwrites it: a caller that
        // needs two such values at once must copy the first.
        Resolved = core::stringw(resolveNextTo(Folder, core::stringc(value)).c_str());
        return Resolved.c_str();
    }
    const wchar_t* getAttributeValueSafe(const wchar_t* name) const override
    {
        // Built on this class's own getAttributeValue. Forwarding to the safe getter of Source
        // would hand out texture names without resolving them.
        const wchar_t* value = getAttributeValue(name);
        return value ? value : L"";
    }
    int getAttributeValueAsInt(const wchar_t* name) const override { return Source->getAttributeValueAsInt(name); }
    int getAttributeValueAsInt(int idx) const override { return Source->getAttributeValueAsInt(idx); }
    float getAttributeValueAsFloat(const wchar_t* name) const override
    {
        return Source->getAttributeValueAsFloat(name);
    }
    float getAttributeValueAsFloat(int idx) const override { return Source->getAttributeValueAsFloat(idx); }
    const wchar_t* getNodeName() const override { return Source->getNodeName(); }
    const wchar_t* getNodeData() const override { return Source->getNodeData(); }
    bool isEmptyElement() const override { return Source->isEmptyElement(); }
    io::ETEXT_FORMAT getSourceFormat() const override { return Source->getSourceFormat(); }
    io::ETEXT_FORMAT getParserFormat() const override { return Source->getParserFormat(); }

private:
    bool isTextureValue(const wchar_t* name) const
    {
        // Both the attribute name and the node name must match. The value of a texture node is
        // resolved, while its name attribute, or the value of a string node, passes through
        // untouched.
        return core::stringw(L"value") == name && core::stringw(L"texture") == Source->getNodeName();
    }

    io::IXMLReader* Source;
    core::stringc Folder;
    mutable core::stringw Resolved;
};

/// Passes a GUI file's XML through to its writer, with the value of every
/// texture attribute written relative to the folder the file is saved in,
/// so that loading, which looks for texture names beside the file, finds
/// them again. Names outside that folder are written as they are.
class CTextureNameWriter : public io::IXMLWriter {
public:
    /// `folder` is the file's folder as named; `absoluteFolder` the same
    /// folder as an absolute path, for textures named by absolute paths.
    CTextureNameWriter(io::IXMLWriter* target, const core::stringc& folder, const core::stringc& absoluteFolder)
        : Target(target), Folder(folder), AbsoluteFolder(absoluteFolder)
    {
    }

    void writeXMLHeader() override { Target->writeXMLHeader(); }
    void writeElement(const wchar_t* name, bool empty, const wchar_t* attr1Name, const wchar_t* attr1Value,
                      const wchar_t* attr2Name, const wchar_t* attr2Value, const wchar_t* attr3Name,
                      const wchar_t* attr3Value, const wchar_t* attr4Name, const wchar_t* attr4Value,
                      const wchar_t* attr5Name, const wchar_t* attr5Value) override
    {
        // Declared outside the if because attr2Value may point into its buffer until
        // Target->writeElement returns. Inside the inner block it would be destroyed too early.
        core::stringw relative;
        // Just the second attribute is inspected, so this relies on texture attributes being
        // written with their value in second place. If that order changes, names are saved without
        // being shortened.
        if (name && core::stringw(L"texture") == name && attr2Name && attr2Value &&
            core::stringw(L"value") == attr2Name) {
            relative = core::stringw(relativeName(core::stringc(attr2Value)).c_str());
            attr2Value = relative.c_str();
        }
        Target->writeElement(name, empty, attr1Name, attr1Value, attr2Name, attr2Value, attr3Name, attr3Value,
                             attr4Name, attr4Value, attr5Name, attr5Value);
    }
    void writeElement(const wchar_t* name, bool empty, core::array<core::stringw>& names,
                      core::array<core::stringw>& values) override
    {
        // Elements given as arrays are forwarded as they are, so a texture attribute written
        // through this overload keeps its full name.
        Target->writeElement(name, empty, names, values);
    }
    void writeComment(const wchar_t* comment) override { Target->writeComment(comment); }
    void writeClosingTag(const wchar_t* name) override { Target->writeClosingTag(name); }
    void writeText(const wchar_t* text) override { Target->writeText(text); }
    void writeLineBreak() override { Target->writeLineBreak(); }
    bool hasWriteError() const override { return Target->hasWriteError(); }

private:
    /// `name` without the leading folder when it lies inside it. Texture
    /// names are kept in lower case, so the folder is compared without case.
    core::stringc relativeName(const core::stringc& name) const
    {
        // The two folders are spellings of the same place. A name that starts with a slash or
        // backslash is compared with AbsoluteFolder, other names with Folder, because a relative
        // name could never match an absolute lead.
        const bool absolute = name.size() && (name[0] == '/' || name[0] == '\\');
        const core::stringc& folder = absolute ? AbsoluteFolder : Folder;
        // A name no longer than the folder cannot have a file part behind it, and an empty folder
        // has nothing to strip. The check also ensures that the lead below is exactly as long as
        // the folder, so one index serves both strings in the loop.
        if (folder.empty() || name.size() <= folder.size())
            return name;
        // With the folder "media/gui/" and the name "media\gui\ok.png", the lead is the first 10
        // characters. It differs from the folder only in its separators, which count as equal, so
        // "ok.png" is returned. With "media/fonts/a.png" the loop stops at the first differing
        // letter and the name is returned whole.
        core::stringc lead = name.subString(0, (s32)folder.size());
        core::stringc lowered = folder;
        lead.make_lower();
        lowered.make_lower();
        for (u32 i = 0; i < lead.size(); ++i) {
            // Either separator stands for the other.
            const bool sep = (lead[i] == '/' || lead[i] == '\\') && (lowered[i] == '/' || lowered[i] == '\\');
            if (!sep && lead[i] != lowered[i])
                return name;
        }
        return name.subString(folder.size(), (s32)(name.size() - folder.size()));
    }

    io::IXMLWriter* Target;
    core::stringc Folder;
    core::stringc AbsoluteFolder;
};

core::rect<s32> screenRect(const video::IVideoDriver* driver)
{
    // Without a driver the screen is an empty rectangle, so the environment can still be built and
    // can hold elements.
    if (!driver)
        return core::rect<s32>(0, 0, 0, 0);
    const core::dimension2d<s32>& size = driver->getScreenSize();
    return core::rect<s32>(0, 0, size.Width, size.Height);
}

} // namespace

// The environment passes itself to its base as the environment and has no parent, which makes it
// the root of the tree. The driver, file system and operator may be null; those given are grabbed
// here and dropped in the destructor.
CGUIEnvironment::CGUIEnvironment(io::IFileSystem* fs, video::IVideoDriver* driver, IOSOperator* op)
    : IGUIElement(EGUIET_ELEMENT, this, nullptr, 0, screenRect(driver)), Driver(driver), Hovered(nullptr),
      Focus(nullptr), LastHoveredMousePos(0, 0), CurrentSkin(nullptr), FileSystem(fs), UserReceiver(nullptr),
      Operator(op)
{
    ToolTip.LastTime = 0;
    ToolTip.LaunchTime = 1000;
    ToolTip.Element = nullptr;

    if (Driver)
        Driver->grab();
    if (FileSystem)
        FileSystem->grab();
    if (Operator)
        Operator->grab();

    // The new factory starts with one reference and registration adds a second. Dropping the first
    // leaves Factories as the sole owner. Being registered first, this factory is also the first
    // one addGUIElement asks.
    IGUIElementFactory* factory = new (EMH_DEFAULT) CDefaultGUIElementFactory(this);
    registerGUIElementFactory(factory);
    factory->drop();

    // This has to come before createSkin, which takes the skin's font and its sprite bank from the
    // built-in font. In the other order the default skin would be given neither.
    loadBuiltInFont();

    // The same hand-over as with the factory: createSkin returns a reference that belongs to this
    // function, setSkin takes its own, and the drop leaves CurrentSkin holding the only one.
    IGUISkin* skin = createSkin(EGST_WINDOWS_METALLIC);
    setSkin(skin);
    skin->drop();

    IsTabGroup = true;
}

CGUIEnvironment::~CGUIEnvironment()
{
    // The tree goes first, while the driver, the skin and the fonts its
    // elements may still use are certainly alive.
    while (!Children.empty())
        (*Children.getLast())->remove();

    // The root is stored in Hovered without a grab, see updateHoveredElement, so it must not be
    // dropped either. Focus needs no such test, because setFocus turns the root into null before
    // storing it.
    if (Hovered && Hovered != this)
        Hovered->drop();
    Hovered = nullptr;
    if (Focus)
        Focus->drop();
    Focus = nullptr;
    if (ToolTip.Element)
        ToolTip.Element->drop();
    ToolTip.Element = nullptr;
    if (CurrentSkin)
        CurrentSkin->drop();
    // Fonts and Banks each own one reference per entry. It is released here whether or not an
    // element, skin or font has held the same object as well.
    for (u32 i = 0; i < Banks.size(); ++i)
        if (Banks[i].Bank)
            Banks[i].Bank->drop();
    for (u32 i = 0; i < Fonts.size(); ++i)
        if (Fonts[i].Font)
            Fonts[i].Font->drop();
    for (u32 i = 0; i < Factories.size(); ++i)
        Factories[i]->drop();
    if (Driver)
        Driver->drop();
    if (FileSystem)
        FileSystem->drop();
    if (Operator)
        Operator->drop();
}

core::dimension2d<s32> CGUIEnvironment::screenSize() const
{
    const core::rect<s32> r = screenRect(Driver);
    return core::dimension2d<s32>(r.getWidth(), r.getHeight());
}

void CGUIEnvironment::drawAll()
{
    if (Driver) {
        core::dimension2d<s32> size = screenSize();
        // The size is compared on each frame, so a changed window or a turned 2D system is picked
        // up without any event. With an 800 by 600 screen and orientation 1 the root becomes 600
        // wide and 800 high.
        const s32 orientation = (s32)Driver->getOrthoOrientation();
        // A quarter-turned 2D system has the screen's sides swapped.
        if (orientation == 1 || orientation == 3) {
            const s32 w = size.Width;
            size.Width = size.Height;
            size.Height = w;
        }
        const core::position2d<s32> target(size.Width, size.Height);
        if (AbsoluteRect.LowerRightCorner != target) {
            // The root has no parent to be laid out in, so its rectangles are set by hand before
            // updateAbsolutePosition is called. That call is made only when the lower right corner
            // has really changed, not on each frame.
            DesiredRect.LowerRightCorner = target;
            AbsoluteRect = DesiredRect;
            AbsoluteClippingRect = DesiredRect;
            updateAbsolutePosition();
        }
    }

    // Elements added since the last frame may have been placed above the tooltip, so it is moved
    // to the front again before drawing.
    if (ToolTip.Element)
        bringToFront(ToolTip.Element);

    draw();
    // Runs after drawing, so a tooltip created here first appears in the next drawAll.
    OnPostRender(os::Timer::getTime());
}

// Delivers a GUI event to the caller's own OnEvent and returns its answer. setFocus and
// removeFocus read true as a veto, while the hover events ignore the result. The caller must not
// be null; `other` may be.
bool CGUIEnvironment::sendGUIEvent(IGUIElement* caller, IGUIElement* other, EGUI_EVENT_TYPE type)
{
    SEvent e;
    e.EventType = EET_GUI_EVENT;
    e.GUIEvent.Caller = caller;
    e.GUIEvent.Element = other;
    e.GUIEvent.EventType = type;
    return caller->OnEvent(e);
}

// Moves the focus in two steps, each of which can be refused: the present owner is told that it
// loses the focus, then the new element that it gains it. Passing null or the root clears the
// focus. The result is true only if the change went through, so asking for the element that
// already has the focus gives false.
bool CGUIEnvironment::setFocus(IGUIElement* element)
{
    if (element == Focus)
        return false;
    if (element == this)
        element = nullptr;

    // Both elements are held while their handlers run, which may remove
    // them from the tree.
    if (element)
        element->grab();

    if (Focus) {
        // The extra reference is needed because the handler may lead to Focus being dropped, and
        // the element's own code is still running at that moment. On a refusal the grab taken on
        // the new element is given back as well.
        IGUIElement* current = Focus;
        current->grab();
        const bool refused = sendGUIEvent(current, element, GUI_EVENT_FOCUS_LOST);
        current->drop();
        if (refused) {
            if (element)
                element->drop();
            return false;
        }
    }

    if (element && sendGUIEvent(element, Focus, GUI_EVENT_FOCUSED)) {
        element->drop();
        return false;
    }

    // Focus is read again instead of reusing `current`, since the handlers above may have changed
    // it. The reference grabbed on `element` at the start now belongs to Focus, so there is no
    // second grab.
    if (Focus)
        Focus->drop();
    Focus = element;
    return true;
}

bool CGUIEnvironment::removeFocus(IGUIElement* element)
{
    // Only the owner of the focus can give it up; any other element leaves
    // it where it is, so the owner never misses its focus-lost event.
    if (!Focus || element != Focus)
        return true;

    IGUIElement* current = Focus;
    current->grab();
    const bool refused = sendGUIEvent(current, nullptr, GUI_EVENT_FOCUS_LOST);
    if (refused) {
        current->drop();
        return false;
    }
    // The handler may already have moved the focus elsewhere. Only if it still rests on the same
    // element is the reference released, so that a focus set meanwhile is kept.
    if (Focus == current) {
        Focus->drop();
        Focus = nullptr;
    }
    current->drop();
    return true;
}

// Empties the tree but keeps the skin, fonts, banks and factories. The focus is dropped silently:
// no focus-lost event is sent, so no handler can refuse. A Hovered that points at the root stays,
// as the root itself survives.
void CGUIEnvironment::clear()
{
    if (Focus) {
        Focus->drop();
        Focus = nullptr;
    }
    if (Hovered && Hovered != this) {
        Hovered->drop();
        Hovered = nullptr;
    }
    while (!Children.empty())
        (*Children.getLast())->remove();
}

void CGUIEnvironment::updateHoveredElement(core::position2d<s32> mousePos)
{
    // `previous` takes over the old reference and gives it back at the end of the method. Until
    // then the element left by the mouse stays alive, even if a handler removes it from the tree.
    IGUIElement* previous = Hovered;
    LastHoveredMousePos = mousePos;

    // The root answers for itself when no child is under the point.
    Hovered = getElementFromPoint(mousePos);

    if (Hovered) {
        const u32 now = os::Timer::getTime();
        // The grab is made even when the element has not changed; the drop of `previous` below
        // then balances it. An unmoved hover therefore ends with the same count as before, at one
        // reference for Hovered.
        if (Hovered != this)
            Hovered->grab();
        // Events are sent and the tooltip is reset only when the mouse crosses from one element to
        // another. Moves inside the same element leave a visible tooltip in place.
        if (Hovered != previous) {
            if (previous)
                sendGUIEvent(previous, nullptr, GUI_EVENT_LEFT);

            if (ToolTip.Element) {
                // Two references are released here: remove() takes the tooltip out of the tree,
                // and the drop returns the grab that launchToolTip made for ToolTip.Element.
                // Clearing the pointer lets a new tooltip be launched.
                ToolTip.Element->remove();
                ToolTip.Element->drop();
                ToolTip.Element = nullptr;
                ToolTip.LastTime += 500;
            } else if (now - ToolTip.LastTime < ToolTip.LastTime) {
                ToolTip.LastTime += 500;
            } else {
                ToolTip.LastTime = now;
            }

            IGUIElement* hovered = Hovered;
            hovered->grab();
            sendGUIEvent(hovered, nullptr, GUI_EVENT_HOVERED);
            hovered->drop();
        }
    }

    if (previous && previous != this)
        previous->drop();
}

// Entry point for raw input, answering whether an element absorbed it. Mouse and key events are
// handled; other types return false and reach no element from here.
bool CGUIEnvironment::postEventFromUser(const SEvent& event)
{
    switch (event.EventType) {
    case EET_MOUSE_INPUT_EVENT: {
        // The hover must be brought up to date first, as both the focus change and the delivery
        // below use Hovered.
        updateHoveredElement(core::position2d<s32>(event.MouseInput.X, event.MouseInput.Y));

        // A left press moves the focus to the element under the mouse before the press is
        // delivered, so that element receives it as the focused one. A press on empty ground finds
        // the root, which setFocus turns into null, and so it clears the focus.
        if (event.MouseInput.Event == EMIE_LMOUSE_PRESSED_DOWN)
            if ((Hovered && Hovered != Focus) || !Focus)
                setFocus(Hovered);

        if (Focus) {
            // The focused element is asked first, even when the mouse is over another one, which
            // lets a drag continue outside its element. If it declines and a focus still exists,
            // the event ends here. The hovered element gets its turn only when there is no focus,
            // or when the handler gave it up.
            IGUIElement* focus = Focus;
            focus->grab();
            const bool absorbed = focus->OnEvent(event);
            focus->drop();
            if (absorbed)
                return true;
            if (Focus)
                return false;
        }
        if (!Hovered)
            return false;
        IGUIElement* hovered = Hovered;
        hovered->grab();
        const bool absorbed = hovered->OnEvent(event);
        hovered->drop();
        return absorbed;
    }
    case EET_KEY_INPUT_EVENT: {
        // Tab moves the focus, Shift reverses the direction and Control steps between groups. If
        // there is no other element to go to, or the change is refused, the key falls through and
        // is offered to the focused element like any other key.
        if (event.KeyInput.PressedDown && event.KeyInput.Key == KEY_TAB) {
            IGUIElement* next = findNextTabElement(event.KeyInput.Shift, event.KeyInput.Control);
            if (next && next != Focus && setFocus(next))
                return true;
        }
        if (!Focus)
            return false;
        IGUIElement* focus = Focus;
        focus->grab();
        const bool absorbed = focus->OnEvent(event);
        focus->drop();
        return absorbed;
    }
    default:
        return false;
    }
}

// Searches within the tab group of the focused element, or from the root when groups are being
// stepped through or there is no group. A start order of -1 stands for having no starting point.
IGUIElement* CGUIEnvironment::findNextTabElement(bool reverse, bool group)
{
    IGUIElement* startGroup = Focus ? Focus->getTabGroup() : nullptr;

    s32 startOrder = -1;
    if (group && startGroup) {
        startOrder = startGroup->getTabOrder();
    } else if (!group && Focus && !Focus->isTabGroup()) {
        startOrder = Focus->getTabOrder();
        // An element without an order of its own starts from its nearest
        // ordered ancestor.
        IGUIElement* el = Focus;
        // Example: the focused element has order -1 and its parent has order 3. The loop goes up
        // one level and starts the search from 3. It ends at the root at the latest, which has no
        // parent.
        while (startOrder == -1 && el->getParent()) {
            el = el->getParent();
            startOrder = el->getTabOrder();
        }
    }

    IGUIElement* searchRoot = (group || !startGroup) ? this : startGroup;
    IGUIElement* first = nullptr;
    IGUIElement* closest = nullptr;
    searchRoot->getNextElement(startOrder, reverse, group, first, closest, false);

    // `first` is the fallback when the search finds no closest element. In a group search without
    // a result the root is returned, and passing that to setFocus clears the focus.
    if (closest)
        return closest;
    if (first)
        return first;
    return group ? this : nullptr;
}

// Last stop for events that no element absorbed on the way up. Mouse and key events are declined,
// so postEventFromUser can report them as unused. GUI events called by the root itself, such as
// the hover events sent when the mouse is over empty ground, are kept from the user's receiver.
bool CGUIEnvironment::OnEvent(const SEvent& event)
{
    if (UserReceiver && event.EventType != EET_MOUSE_INPUT_EVENT && event.EventType != EET_KEY_INPUT_EVENT &&
        !(event.EventType == EET_GUI_EVENT && event.GUIEvent.Caller == this))
        return UserReceiver->OnEvent(event);
    return false;
}

void CGUIEnvironment::OnPostRender(u32 time)
{
    launchToolTip(time);
    IGUIElement::OnPostRender(time);
}

void CGUIEnvironment::launchToolTip(u32 time)
{
    // With LastTime 5000 and LaunchTime 1000, nothing is shown before time 6000. The order of the
    // tests matters: Hovered and CurrentSkin are checked for null before they are used, and a
    // tooltip that already exists prevents a second one.
    if (time - ToolTip.LastTime < ToolTip.LaunchTime || !Hovered || Hovered == this || ToolTip.Element ||
        Hovered->getToolTipText().size() == 0 || !CurrentSkin || !CurrentSkin->getFont(EGDF_TOOLTIP))
        return;

    IGUIFont* font = CurrentSkin->getFont(EGDF_TOOLTIP);
    const core::dimension2d<s32> dim = font->getDimension(Hovered->getToolTipText().c_str());
    const s32 dx = CurrentSkin->getSize(EGDS_TEXT_DISTANCE_X);
    const s32 dy = CurrentSkin->getSize(EGDS_TEXT_DISTANCE_Y);
    const s32 x = LastHoveredMousePos.X;
    const s32 y = LastHoveredMousePos.Y;

    // Places the box just above the mouse, starting at its x. With the mouse at (100, 200), a text
    // of 60 by 12 and distances of 2 and 1, X runs from 100 to 164 and Y from 185 to 198, which
    // leaves the point under the mouse uncovered.
    core::rect<s32> pos;
    pos.UpperLeftCorner.X = x;
    pos.LowerRightCorner.X = x + dim.Width + 2 * dx;
    pos.UpperLeftCorner.Y = y - 1 - (dim.Height + 2 * dy);
    pos.LowerRightCorner.Y = pos.UpperLeftCorner.Y + dim.Height + 2 * dy - 1;

    // Kept on screen unless it is larger than the screen.
    const core::rect<s32>& root = AbsoluteRect;
    // Each step shifts the whole box and keeps its size. On a root 800 wide, a box from 780 to 844
    // moves left by 44 and ends up from 736 to 800. A box larger than the root in either direction
    // is not moved at all, as no shift could make it fit.
    if (root.getWidth() >= pos.getWidth() && root.getHeight() >= pos.getHeight()) {
        if (pos.LowerRightCorner.X > root.LowerRightCorner.X)
            pos -= core::position2d<s32>(pos.LowerRightCorner.X - root.LowerRightCorner.X, 0);
        if (pos.LowerRightCorner.Y > root.LowerRightCorner.Y)
            pos -= core::position2d<s32>(0, pos.LowerRightCorner.Y - root.LowerRightCorner.Y);
        if (pos.UpperLeftCorner.X < root.UpperLeftCorner.X)
            pos += core::position2d<s32>(root.UpperLeftCorner.X - pos.UpperLeftCorner.X, 0);
        if (pos.UpperLeftCorner.Y < root.UpperLeftCorner.Y)
            pos += core::position2d<s32>(0, root.UpperLeftCorner.Y - pos.UpperLeftCorner.Y);
    }

    IGUIStaticText* tip = addStaticText(Hovered->getToolTipText().c_str(), pos, true, true, this, -1, true);
    tip->setOverrideColor(CurrentSkin->getColor(EGDC_TOOLTIP));
    tip->setBackgroundColor(CurrentSkin->getColor(EGDC_TOOLTIP_BACKGROUND));
    tip->setOverrideFont(font);
    // As a sub-element the tooltip is passed over by writeGUIElement, so saving the GUI while one
    // is visible does not store it.
    tip->setSubElement(true);
    // ToolTip.Element needs its own reference, because the pointer from addStaticText is held only
    // by the tree. updateHoveredElement or the destructor gives it back.
    tip->grab();
    ToolTip.Element = tip;

    core::rect<s32> fitted = tip->getRelativePosition();
    // The height is taken from the text only now, after the override font has been set; the first
    // rectangle was an estimate from the font's measurement of the text.
    fitted.LowerRightCorner.Y = fitted.UpperLeftCorner.Y + tip->getTextHeight();
    tip->setRelativePosition(fitted);
}

void CGUIEnvironment::setSkin(IGUISkin* skin)
{
    if (skin == CurrentSkin)
        return;
    // The new skin is grabbed before the old one is dropped, so the new one stays alive even if
    // only the old skin was holding it. Null is allowed and leaves the environment without a skin,
    // a case the users of CurrentSkin in this code test for.
    if (skin)
        skin->grab();
    if (CurrentSkin)
        CurrentSkin->drop();
    CurrentSkin = skin;
}

// The returned skin carries one reference that belongs to the caller, who must drop it after
// passing it to setSkin.
IGUISkin* CGUIEnvironment::createSkin(EGUI_SKIN_TYPE type)
{
    IGUISkin* skin = new (EMH_DEFAULT) CGUISkin(type, Driver);
    IGUIFont* builtIn = getBuiltInFont();
    skin->setFont(builtIn);
    IGUISpriteBank* bank = nullptr;
    // The type test is what makes the static_cast valid: only a bitmap font has the interface that
    // offers a sprite bank. For other fonts, or when there is none, the skin is given a null bank.
    if (builtIn && builtIn->getType() == EGFT_BITMAP)
        bank = static_cast<IGUIFontBitmap*>(builtIn)->getSpriteBank();
    skin->setSpriteBank(bank);
    return skin;
}

void CGUIEnvironment::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    // Without a skin nothing is written, so the attribute set stays empty and writeGUIElement
    // leaves out the root's tag. The child elements are then written at the top level.
    if (!CurrentSkin)
        return;
    out->addEnum("Skin", CurrentSkin->getType(), GUISkinTypeNames, false);
    CurrentSkin->serializeAttributes(out, options);
}

void CGUIEnvironment::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    if (in->existsAttribute("Skin")) {
        // A look without a name in the table is the unknown look.
        const s32 index = in->getAttributeAsEnumeration("Skin", GUISkinTypeNames);
        const EGUI_SKIN_TYPE type = index < 0 ? EGST_UNKNOWN : (EGUI_SKIN_TYPE)index;
        // The skin is replaced only when its type differs; otherwise the present object stays and
        // just takes over the stored values, so pointers to it remain good.
        if (!CurrentSkin || CurrentSkin->getType() != type) {
            IGUISkin* skin = createSkin(type);
            setSkin(skin);
            skin->drop();
        }
        if (CurrentSkin)
            CurrentSkin->deserializeAttributes(in, options);
    }
    // The root always covers the screen, so its rectangles are taken from the driver and not from
    // the file, which may have been saved at another resolution.
    RelativeRect = AbsoluteRect = screenRect(Driver);
}

void CGUIEnvironment::registerGUIElementFactory(IGUIElementFactory* factoryToAdd)
{
    if (!factoryToAdd)
        return;
    factoryToAdd->grab();
    Factories.push_back(factoryToAdd);
}

IGUIElementFactory* CGUIEnvironment::getGUIElementFactory(u32 index) const
{
    return index < Factories.size() ? Factories[index] : nullptr;
}

IGUIElement* CGUIEnvironment::addGUIElement(const c8* elementName, IGUIElement* parent)
{
    for (u32 i = 0; i < Factories.size(); ++i) {
        // Factories are asked in the order of registration and the first one that knows the name
        // wins. A later factory therefore cannot replace a type that an earlier one already
        // creates. A null parent means the root.
        IGUIElement* element = Factories[i]->addGUIElement(elementName, parent ? parent : this);
        if (element)
            return element;
    }
    return nullptr;
}

bool CGUIEnvironment::saveGUI(const c8* filename, IGUIElement* start)
{
    io::IWriteFile* file = FileSystem ? FileSystem->createAndWriteFile(filename, false) : nullptr;
    if (!file)
        return false;
    const bool saved = saveGUI(file, start);
    file->drop();
    return saved;
}

bool CGUIEnvironment::saveGUI(io::IWriteFile* file, IGUIElement* start)
{
    if (!file || !FileSystem)
        return false;
    io::IXMLWriter* writer = FileSystem->createXMLWriter(file);
    if (!writer)
        return false;
    // Textures may be named relative to the working directory or by absolute path, so the file's
    // folder is prepared in both forms. A file without a folder lies in the working directory,
    // which "." stands for.
    const core::stringc folder = folderOf(core::stringc(file->getFileName()));
    core::stringc absoluteFolder = FileSystem->getAbsolutePath(folder.empty() ? core::stringc(".") : folder);
    // relativeName cuts off exactly as many characters as the folder has. With "/a/gui/", the name
    // "/a/gui/ok.png" becomes "ok.png"; without the closing slash it would become "/ok.png", which
    // reads as an absolute name.
    if (absoluteFolder.size() && absoluteFolder[absoluteFolder.size() - 1] != '/')
        absoluteFolder += "/";
    CTextureNameWriter* filtered = new (EMH_DEFAULT) CTextureNameWriter(writer, folder, absoluteFolder);
    filtered->writeXMLHeader();
    writeGUIElement(filtered, start ? start : this);
    // The filter only borrows the writer, so it goes first. Both were created in this method and
    // are released here, while the file remains the caller's.
    filtered->drop();
    writer->drop();
    return true;
}

bool CGUIEnvironment::loadGUI(const c8* filename, IGUIElement* parent)
{
    io::IReadFile* file = FileSystem ? FileSystem->createAndOpenFile(filename) : nullptr;
    if (!file) {
        os::Printer::log("Unable to open gui file", filename ? filename : "", ELL_ERROR);
        return false;
    }
    const bool loaded = loadGUI(file, parent);
    file->drop();
    return loaded;
}

bool CGUIEnvironment::loadGUI(io::IReadFile* file, IGUIElement* parent)
{
    if (!file) {
        os::Printer::log("Unable to open GUI file", ELL_ERROR);
        return false;
    }
    io::IXMLReader* reader = FileSystem ? FileSystem->createXMLReader(file) : nullptr;
    if (!reader) {
        os::Printer::log("GUI is not a valid XML file", file->getFileName(), ELL_ERROR);
        return false;
    }
    // Texture names in the file are taken relative to it.
    const core::stringc previousFolder = LoadingFolder;
    LoadingFolder = folderOf(core::stringc(file->getFileName()));
    // Each node at the top level is offered to readGUIElement, which skips ends and unknown kinds
    // by itself. It consumes a whole element with its children, so this loop goes on behind it.
    while (reader->read())
        readGUIElement(reader, parent);
    LoadingFolder = previousFolder;
    reader->drop();
    return true;
}

// Writes one element and then its children inside the same tag, so the nesting in the file mirrors
// the tree. A null writer or node, or no file system to supply the attribute set, makes this do
// nothing.
void CGUIEnvironment::writeGUIElement(io::IXMLWriter* writer, IGUIElement* node)
{
    if (!writer || !node || !FileSystem)
        return;

    io::IAttributes* attributes = FileSystem->createEmptyAttributes(nullptr);
    node->serializeAttributes(attributes);

    const wchar_t* name = nullptr;
    // An element without attributes gets no tag of its own. Its children are still written and so
    // end up in the nearest ancestor that has one. The closing tag depends on the same flag, which
    // keeps the tags balanced.
    const bool written = attributes->getAttributeCount() != 0;
    if (written) {
        if (node == getRootGUIElement()) {
            name = L"zoz_gui";
            writer->writeElement(name, false);
        } else {
            name = L"element";
            const core::stringw type(node->getTypeName());
            writer->writeElement(name, false, L"type", type.c_str());
        }
        writer->writeLineBreak();
        writer->writeLineBreak();
        attributes->write(writer, false, nullptr);
        writer->writeLineBreak();
    }

    const core::list<IGUIElement*>& children = node->getChildren();
    // Sub-elements are parts that their parent creates for itself. Saving them would make them
    // appear twice after loading, once from the parent and once from the file.
    for (core::list<IGUIElement*>::ConstIterator it = children.begin(); it != children.end(); ++it)
        if (!(*it)->isSubElement())
            writeGUIElement(writer, *it);

    if (written) {
        writer->writeClosingTag(name);
        writer->writeLineBreak();
        writer->writeLineBreak();
    }
    attributes->drop();
}

void CGUIEnvironment::readGUIElement(io::IXMLReader* reader, IGUIElement* node)
{
    // The outermost element has depth 0, so depths from 0 to MaxGUIFileDepth - 1 are built and
    // anything deeper is skipped.
    readGUIElement(reader, node, 0);
}

void CGUIEnvironment::readGUIElement(io::IXMLReader* reader, IGUIElement* node, u32 depth)
{
    if (!reader)
        return;
    const io::EXML_NODE kind = reader->getNodeType();
    if (kind == io::EXN_NONE || kind == io::EXN_UNKNOWN || kind == io::EXN_ELEMENT_END)
        return;

    const core::stringw guiName(L"zoz_gui");
    const core::stringw elementName(L"element");

    if (depth >= MaxGUIFileDepth) {
        // A hostile file cannot nest deeper than this: the subtree is
        // skipped without recursion.
        os::Printer::log("GUI file nests its elements too deeply, skipped a part", ELL_ERROR);
        if (reader->isEmptyElement())
            return;
        // `open` counts the tags still to be closed, beginning with the one the reader stands on.
        // An inner opening tag raises it to 2 and its end brings it back to 1; the end of the
        // skipped element makes it 0 and stops the loop. Empty elements have no end tag and so
        // must not be counted.
        u32 open = 1;
        while (open && reader->read()) {
            const io::EXML_NODE k = reader->getNodeType();
            const bool gui = guiName == reader->getNodeName() || elementName == reader->getNodeName();
            if (k == io::EXN_ELEMENT && gui && !reader->isEmptyElement())
                ++open;
            else if (k == io::EXN_ELEMENT_END && gui)
                --open;
        }
        return;
    }

    IGUIElement* current = nullptr;
    // The GUI tag creates nothing: without a given parent it stands for the root, so its
    // attributes are applied to the environment. An element tag creates a new element under
    // `node`, or under the root if `node` is null.
    if (!node && guiName == reader->getNodeName()) {
        current = this;
    } else if (elementName == reader->getNodeName()) {
        const core::stringc type(reader->getAttributeValueSafe(L"type"));
        current = addGUIElement(type.c_str(), node);
        if (!current)
            os::Printer::log("Could not create GUI element of unknown type", type.c_str(), ELL_INFORMATION);
    }

    // The element is held while its file is read: attributes may not remove
    // it, but an application's factory element might.
    if (current)
        current->grab();

    while (reader->read()) {
        switch (reader->getNodeType()) {
        case io::EXN_ELEMENT: {
            const core::stringw name(reader->getNodeName());
            if (name == L"attributes") {
                if (FileSystem) {
                    io::IAttributes* attributes = FileSystem->createEmptyAttributes(Driver);
                    CTextureNameReader* filtered = new (EMH_DEFAULT) CTextureNameReader(reader, LoadingFolder);
                    // The block is read even if no element could be created, because this is what
                    // moves the reader past it. The filter wraps the reader only for this block,
                    // so that texture names are resolved against LoadingFolder before the
                    // attribute set loads them.
                    attributes->read(filtered, true, nullptr);
                    filtered->drop();
                    if (current)
                        current->deserializeAttributes(attributes);
                    attributes->drop();
                }
            } else if (name == elementName || name == guiName) {
                readGUIElement(reader, current, depth + 1);
            } else {
                os::Printer::log("Found unknown element in vudorede GUI file", core::stringc(name).c_str(),
                                 ELL_INFORMATION);
            }
            break;
        }
        case io::EXN_ELEMENT_END:
            if (elementName == reader->getNodeName() || guiName == reader->getNodeName()) {
                if (current)
                    current->drop();
                return;
            }
            break;
        default:
            break;
        }
    }
    // Reached when the file ends before the closing tag. The reference taken above has to be
    // returned on this way out as well.
    if (current)
        current->drop();
}

// Like the other add methods, it makes the element with one reference, lets the parent take its
// own, and drops the first. The returned pointer is thus owned by the tree: a caller who wants to
// keep it beyond the element's removal has to grab it.
IGUIButton* CGUIEnvironment::addButton(const core::rect<s32>& rectangle, IGUIElement* parent, s32 id,
                                       const wchar_t* text, const wchar_t* tooltiptext)
{
    CGUIButton* button = new (EMH_DEFAULT) CGUIButton(this, parent ? parent : this, id, rectangle);
    if (text)
        button->setText(text);
    if (tooltiptext)
        button->setToolTipText(tooltiptext);
    button->drop();
    return button;
}

IGUIWindow* CGUIEnvironment::addWindow(const core::rect<s32>& rectangle, bool modal, const wchar_t* text,
                                       IGUIElement* parent, s32 id)
{
    parent = parent ? parent : this;
    if (modal) {
        // A modal window is put inside a screen element that becomes its parent. Dropping the
        // screen before the window exists is fine, as the outer parent already holds it.
        parent = new (EMH_DEFAULT) CGUIModalScreen(this, parent, -1);
        parent->drop();
    }
    CGUIWindow* win = new (EMH_DEFAULT) CGUIWindow(this, parent, id, rectangle);
    if (text)
        win->setText(text);
    win->drop();
    return win;
}

IGUIWindow* CGUIEnvironment::addMessageBox(const wchar_t* caption, const wchar_t* text, bool modal, s32 flags,
                                           IGUIElement* parent, s32 id)
{
    if (!CurrentSkin)
        return nullptr;
    parent = parent ? parent : this;
    const s32 w = CurrentSkin->getSize(EGDS_MESSAGE_BOX_WIDTH);
    const s32 h = CurrentSkin->getSize(EGDS_MESSAGE_BOX_HEIGHT);
    const core::rect<s32>& area = parent->getAbsolutePosition();
    // Centres the box in the parent that was passed in, which is why this comes before a modal
    // screen takes the parent's place. In a parent 800 by 600, a box of 300 by 100 gets its corner
    // at (250, 250). A box larger than the parent gets negative coordinates and sticks out equally
    // on both sides.
    const s32 x = (area.getWidth() - w) / 2;
    const s32 y = (area.getHeight() - h) / 2;
    if (modal) {
        parent = new (EMH_DEFAULT) CGUIModalScreen(this, parent, -1);
        parent->drop();
    }
    CGUIMessageBox* box =
        new (EMH_DEFAULT) CGUIMessageBox(this, caption, text, flags, parent, id, core::rect<s32>(x, y, x + w, y + h));
    box->drop();
    return box;
}

IGUIElement* CGUIEnvironment::addModalScreen(IGUIElement* parent)
{
    IGUIElement* screen = new (EMH_DEFAULT) CGUIModalScreen(this, parent ? parent : this, -1);
    screen->drop();
    return screen;
}

IGUIScrollBar* CGUIEnvironment::addScrollBar(bool horizontal, const core::rect<s32>& rectangle, IGUIElement* parent,
                                             s32 id)
{
    CGUIScrollBar* bar = new (EMH_DEFAULT) CGUIScrollBar(horizontal, this, parent ? parent : this, id, rectangle);
    bar->drop();
    return bar;
}

IGUICheckBox* CGUIEnvironment::addCheckBox(bool checked, const core::rect<s32>& rectangle, IGUIElement* parent,
                                           s32 id, const wchar_t* text)
{
    CGUICheckBox* box = new (EMH_DEFAULT) CGUICheckBox(checked, this, parent ? parent : this, id, rectangle);
    if (text)
        box->setText(text);
    box->drop();
    return box;
}

IGUIEditBox* CGUIEnvironment::addEditBox(const wchar_t* text, const core::rect<s32>& rectangle, bool border,
                                         IGUIElement* parent, s32 id)
{
    CGUIEditBox* box = new (EMH_DEFAULT) CGUIEditBox(text, border, this, parent ? parent : this, id, rectangle);
    box->drop();
    return box;
}

IGUISpinBox* CGUIEnvironment::addSpinBox(const wchar_t* text, const core::rect<s32>& rectangle, IGUIElement* parent,
                                         s32 id)
{
    CGUISpinBox* box = new (EMH_DEFAULT) CGUISpinBox(text, this, parent ? parent : this, id, rectangle);
    box->drop();
    return box;
}

IGUIComboBox* CGUIEnvironment::addComboBox(const core::rect<s32>& rectangle, IGUIElement* parent, s32 id)
{
    CGUIComboBox* box = new (EMH_DEFAULT) CGUIComboBox(this, parent ? parent : this, id, rectangle);
    box->drop();
    return box;
}

IGUIContextMenu* CGUIEnvironment::addContextMenu(const core::rect<s32>& rectangle, IGUIElement* parent, s32 id)
{
    CGUIContextMenu* menu =
        new (EMH_DEFAULT) CGUIContextMenu(this, parent ? parent : this, id, rectangle, true, true);
    menu->drop();
    return menu;
}

IGUIContextMenu* CGUIEnvironment::addMenu(IGUIElement* parent, s32 id)
{
    if (!parent)
        parent = this;
    // The rectangle is relative to the parent, so it starts at 0, 0 and offers the menu the
    // parent's whole area.
    const core::rect<s32> r(0, 0, parent->getAbsolutePosition().getWidth(), parent->getAbsolutePosition().getHeight());
    CGUIMenu* menu = new (EMH_DEFAULT) CGUIMenu(this, parent, id, r);
    menu->drop();
    return menu;
}

IGUIToolBar* CGUIEnvironment::addToolBar(IGUIElement* parent, s32 id)
{
    CGUIToolBar* bar = new (EMH_DEFAULT) CGUIToolBar(this, parent ? parent : this, id, core::rect<s32>(0, 0, 10, 10));
    bar->drop();
    return bar;
}

IGUITabControl* CGUIEnvironment::addTabControl(const core::rect<s32>& rectangle, IGUIElement* parent,
                                               bool fillbackground, bool border, s32 id)
{
    CGUITabControl* control =
        new (EMH_DEFAULT) CGUITabControl(this, parent ? parent : this, rectangle, fillbackground, border, id);
    control->drop();
    return control;
}

IGUITab* CGUIEnvironment::addTab(const core::rect<s32>& rectangle, IGUIElement* parent, s32 id)
{
    CGUITab* tab = new (EMH_DEFAULT) CGUITab(-1, this, parent ? parent : this, rectangle, id);
    tab->drop();
    return tab;
}

IGUIFileOpenDialog* CGUIEnvironment::addFileOpenDialog(const wchar_t* title, bool modal, IGUIElement* parent,
                                                       s32 id)
{
    parent = parent ? parent : this;
    if (modal) {
        parent = new (EMH_DEFAULT) CGUIModalScreen(this, parent, -1);
        parent->drop();
    }
    CGUIFileOpenDialog* dialog = new (EMH_DEFAULT) CGUIFileOpenDialog(title, this, parent, id);
    dialog->drop();
    return dialog;
}

IGUIColorSelectDialog* CGUIEnvironment::addColorSelectDialog(const wchar_t* title, bool modal, IGUIElement* parent,
                                                             s32 id)
{
    parent = parent ? parent : this;
    if (modal) {
        parent = new (EMH_DEFAULT) CGUIModalScreen(this, parent, -1);
        parent->drop();
    }
    CGUIColorSelectDialog* dialog = new (EMH_DEFAULT) CGUIColorSelectDialog(title, this, parent, id);
    dialog->drop();
    return dialog;
}

IGUITable* CGUIEnvironment::addTable(const core::rect<s32>& rectangle, IGUIElement* parent, s32 id,
                                     bool drawBackground)
{
    CGUITable* table =
        new (EMH_DEFAULT) CGUITable(this, parent ? parent : this, id, rectangle, true, drawBackground, false);
    table->drop();
    return table;
}

IGUIMeshViewer* CGUIEnvironment::addMeshViewer(const core::rect<s32>& rectangle, IGUIElement* parent, s32 id,
                                               const wchar_t* text)
{
    CGUIMeshViewer* viewer = new (EMH_DEFAULT) CGUIMeshViewer(this, parent ? parent : this, id, rectangle);
    if (text)
        viewer->setText(text);
    viewer->drop();
    return viewer;
}

IGUIListBox* CGUIEnvironment::addListBox(const core::rect<s32>& rectangle, IGUIElement* parent, s32 id,
                                         bool drawBackground)
{
    CGUIListBox* box =
        new (EMH_DEFAULT) CGUIListBox(this, parent ? parent : this, id, rectangle, true, drawBackground, false);
    // The skin's bank has priority, so a custom skin decides how the icons look. The bank of the
    // built-in font steps in when there is no skin or the skin has none; without either, the list
    // box keeps what it has.
    IGUISpriteBank* bank = CurrentSkin ? CurrentSkin->getSpriteBank() : nullptr;
    if (!bank) {
        IGUIFont* font = getBuiltInFont();
        if (font && font->getType() == EGFT_BITMAP)
            bank = static_cast<IGUIFontBitmap*>(font)->getSpriteBank();
    }
    if (bank)
        box->setSpriteBank(bank);
    box->drop();
    return box;
}

IGUIImage* CGUIEnvironment::addImage(video::ITexture* image, core::position2d<s32> pos, bool useAlphaChannel,
                                     IGUIElement* parent, s32 id, const wchar_t* text)
{
    // The picture's original size determines the element's size. A null image gives an empty
    // rectangle at `pos`, and the element is still created.
    core::dimension2d<s32> size(0, 0);
    if (image)
        size = image->getOriginalSize();
    const core::rect<s32> r(pos, core::position2d<s32>(pos.X + size.Width, pos.Y + size.Height));
    CGUIImage* img = new (EMH_DEFAULT) CGUIImage(this, parent ? parent : this, id, r);
    if (text)
        img->setText(text);
    if (useAlphaChannel)
        img->setUseAlphaChannel(true);
    if (image)
        img->setImage(image);
    img->drop();
    return img;
}

IGUIImage* CGUIEnvironment::addImage(const core::rect<s32>& rectangle, IGUIElement* parent, s32 id,
                                     const wchar_t* text)
{
    CGUIImage* img = new (EMH_DEFAULT) CGUIImage(this, parent ? parent : this, id, rectangle);
    if (text)
        img->setText(text);
    img->drop();
    return img;
}

IGUIStaticText* CGUIEnvironment::addStaticText(const wchar_t* text, const core::rect<s32>& rectangle, bool border,
                                               bool wordWrap, IGUIElement* parent, s32 id, bool fillBackground)
{
    CGUIStaticText* element = new (EMH_DEFAULT)
        CGUIStaticText(text, border, this, parent ? parent : this, id, rectangle, fillBackground);
    element->setWordWrap(wordWrap);
    element->drop();
    return element;
}

IGUIInOutFader* CGUIEnvironment::addInOutFader(const core::rect<s32>* rectangle, IGUIElement* parent, s32 id)
{
    // A null rectangle means the whole screen as it is at this moment.
    const core::rect<s32> r = rectangle ? *rectangle : screenRect(Driver);
    CGUIInOutFader* fader = new (EMH_DEFAULT) CGUIInOutFader(this, parent ? parent : this, id, r);
    fader->drop();
    return fader;
}

void CGUIEnvironment::loadBuiltInFont()
{
    io::IReadFile* file =
        io::createMemoryReadFile((void*)BuiltInFontData, (long)BuiltInFontDataSize, "#DefaultFont", false);
    if (!file)
        return;
    CGUIFont* font = new (EMH_DEFAULT) CGUIFont(this, "#DefaultFont");
    if (font->load(file)) {
        SFont entry;
        entry.Filename = "#DefaultFont";
        // The font's first reference passes to the list without another grab; the destructor
        // releases it.
        entry.Font = font;
        Fonts.push_back(entry);
    } else {
        os::Printer::log("Error: Could not load built-in Font. Did you compile without the BMP loader?", ELL_ERROR);
        // The bank has to be fetched and removed while the font still exists, since the drop may
        // delete it. After a failure no entry is added and getBuiltInFont can return null, which
        // createSkin and addListBox allow for.
        removeSpriteBank(font->getSpriteBank());
        font->drop();
    }
    file->drop();
}

IGUIFont* CGUIEnvironment::getBuiltInFont()
{
    // The constructor adds the built-in font before any other, and this depends on its entry
    // staying at index 0. Code that adds or reorders fonts must keep that true.
    return Fonts.size() ? Fonts[0].Font : nullptr;
}

// Looks in the cache first, then tries the file as an XML font description, and last as an image.
// The returned font belongs to the environment, so the caller must not drop it. Null means that
// the file is missing or could not be used.
IGUIFont* CGUIEnvironment::getFont(const c8* filename)
{
    // The key is lower-cased for the cache only; files are opened by the name
    // as given, so names with capitals load on a case-sensitive file system.
    const core::stringc name(filename);
    // "Fonts/Main.xml" and "fonts/main.XML" share the key "fonts/main.xml", so the second request
    // finds the font loaded by the first.
    SFont entry;
    entry.Filename = name;
    entry.Filename.make_lower();
    entry.Font = nullptr;
    const s32 found = Fonts.binary_search(entry);
    if (found != -1)
        return Fonts[found].Font;

    if (!FileSystem || !FileSystem->existFile(name)) {
        os::Printer::log("Could not load font because the file does not exist", entry.Filename.c_str(), ELL_ERROR);
        return nullptr;
    }

    IGUIFont* font = nullptr;
    io::IXMLReader* xml = FileSystem->createXMLReader(name.c_str());
    if (xml) {
        enum { Neither, Bitmap, Vector } kind = Neither;
        // Only the first font element counts. If its type is neither of the two known ones, or the
        // file has no such element, `kind` stays Neither and the image attempt below follows.
        while (xml->read()) {
            if (xml->getNodeType() == io::EXN_ELEMENT && core::stringw(L"font") == xml->getNodeName()) {
                const core::stringw type(xml->getAttributeValue(L"type"));
                if (type == L"vector")
                    kind = Vector;
                else if (type == L"bitmap")
                    kind = Bitmap;
                break;
            }
        }
        if (kind == Bitmap) {
            // Texture names are resolved against the description's directory
            // by the font itself; the working directory is left alone.
            CGUIFont* bitmap = new (EMH_DEFAULT) CGUIFont(this, name.c_str());
            if (bitmap->load(xml)) {
                font = bitmap;
            } else {
                // A failed description must take its bank with it, because the image attempt below
                // creates another font for the same file.
                removeSpriteBank(bitmap->getSpriteBank());
                bitmap->drop();
            }
        } else if (kind == Vector) {
            os::Printer::log("Unable to load font, XML vector fonts are not supported yet", entry.Filename.c_str(),
                             ELL_ERROR);
        }
        xml->drop();
    }

    if (!font) {
        CGUIFont* image = new (EMH_DEFAULT) CGUIFont(this, entry.Filename.c_str());
        // Without a sprite bank there is nowhere to put the characters, so loading is not even
        // tried. removeSpriteBank accepts the null that follows from this case.
        if (image->getSpriteBank() && image->load(name.c_str())) {
            font = image;
        } else {
            // Leave no half-made bank behind, so a later request starts afresh.
            removeSpriteBank(image->getSpriteBank());
            image->drop();
            return nullptr;
        }
    }

    entry.Font = font;
    // Only fonts that loaded are stored, so a failed request is tried again from the file the next
    // time. The reference from the creation passes to the list.
    Fonts.push_back(entry);
    return font;
}

void CGUIEnvironment::removeSpriteBank(IGUISpriteBank* bank)
{
    if (!bank)
        return;
    for (u32 i = 0; i < Banks.size(); ++i) {
        if (Banks[i].Bank == bank) {
            // The entry is erased before the drop, so Banks never holds a pointer to a deleted
            // bank. A bank that is not in the list is left alone, since the environment has no
            // reference to give back.
            Banks.erase(i);
            bank->drop();
            return;
        }
    }
}

IGUISpriteBank* CGUIEnvironment::getSpriteBank(const c8* filename)
{
    SSpriteBank wanted;
    wanted.Filename = filename;
    wanted.Filename.make_lower();
    wanted.Bank = nullptr;
    const s32 found = Banks.binary_search(wanted);
    if (found != -1)
        return Banks[found].Bank;
    // Banks are never loaded from files; a missing file is worth a word.
    if (!FileSystem || !FileSystem->existFile(wanted.Filename))
        os::Printer::log("Could not load sprite bank because the file does not exist", filename ? filename : "",
                         ELL_ERROR);
    return nullptr;
}

IGUISpriteBank* CGUIEnvironment::addEmptySpriteBank(const c8* filename)
{
    SSpriteBank entry;
    entry.Filename = filename;
    entry.Bank = nullptr;
    // A name that is taken gives null, not the existing bank, so a caller cannot fill a bank that
    // already belongs to another user. The new bank is owned by Banks, and the caller gets a
    // borrowed pointer.
    if (Banks.binary_search(entry) != -1)
        return nullptr;
    entry.Bank = new (EMH_DEFAULT) CGUISpriteBank(this);
    Banks.push_back(entry);
    return entry.Bank;
}

} // namespace gui
} // namespace zoz
