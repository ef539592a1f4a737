/*
 * Keeps GUI elements in a tree and works out where each one lies. A parent holds one reference on
 * each child, and its child list runs from back to front, which sets both drawing order and hit
 * testing. Position changes go into DesiredRect; updateAbsolutePosition then applies alignment and
 * size limits to get RelativeRect, adds the parent's corner for AbsoluteRect, clips it, and
 * repeats this for the children. Unhandled events travel the other way, from child to parent. Tab
 * order is found by searching the same tree.
 */
#include "IGUIElement.h"

#include "GUICoordinates.h"
#include "IAttributes.h"
#include "zozFloatCast.h"

namespace zoz {
namespace gui {

// The order must follow the values of EGUI_ALIGNMENT, since alignments are saved and loaded
// through this table; the null ends it.
const c8* const GUIAlignmentNames[] = {"upperLeft", "lowerRight", "center", "scale", nullptr};

// Indexed directly by Type in getTypeName, so a new element type needs its name at the matching
// place.
const c8* const GUIElementTypeNames[] = {"button",   "checkBox",   "comboBox",    "contextMenu", "menu",
                                         "editBox",  "fileOpenDialog", "colorSelectDialog", "inOutFader",
                                         "image",    "listBox",    "meshViewer",  "messageBox",  "modalScreen",
                                         "scrollBar", "spinBox",   "staticText",  "tab",         "tabControl",
                                         "table",    "toolBar",    "window",      nullptr};

namespace {

/// The edge's new position under its alignment after the parent's extent
/// changed by `delta`; `extent` and `fraction` serve scale-aligned edges.
s32 alignEdge(s32 edge, EGUI_ALIGNMENT alignment, s32 delta, f32 extent, f32 fraction)
{
    // If the parent grows from 300 to 400, a lower-right edge moves by 100 and a centred one by
    // 50, while a scaled edge with fraction 0.25 is set to 100 whatever it was before.
    switch (alignment) {
    case EGUIA_LOWERRIGHT:
        return edge + delta;
    case EGUIA_CENTER:
        return edge + delta / 2;
    case EGUIA_SCALE:
        // A parent of zero extent gives a non-finite fraction: NaN lays out
        // at 0 and infinities at the ends of the coordinate range, where
        // widths and offsets still fit.
        return clampGUICoordinate(core::checkedFloatToInt<s32>(extent * fraction));
    default:
        return edge;
    }
}

/// The clipping rule shared by layout and the first placement.
void clipInto(core::rect<s32>& r, const core::rect<s32>& c)
{
    // Shrinks r to its overlap with c, one edge at a time.
    if (c.LowerRightCorner.X < r.LowerRightCorner.X)
        r.LowerRightCorner.X = c.LowerRightCorner.X;
    if (c.LowerRightCorner.Y < r.LowerRightCorner.Y)
        r.LowerRightCorner.Y = c.LowerRightCorner.Y;
    if (c.UpperLeftCorner.X > r.UpperLeftCorner.X)
        r.UpperLeftCorner.X = c.UpperLeftCorner.X;
    if (c.UpperLeftCorner.Y > r.UpperLeftCorner.Y)
        r.UpperLeftCorner.Y = c.UpperLeftCorner.Y;
    // Without any overlap the edges have crossed, so the rectangle collapses to zero extent:
    // 120..150 clipped to 0..100 first becomes 120..100, then 100..100.
    if (r.UpperLeftCorner.Y > r.LowerRightCorner.Y)
        r.UpperLeftCorner.Y = r.LowerRightCorner.Y;
    if (r.UpperLeftCorner.X > r.LowerRightCorner.X)
        r.UpperLeftCorner.X = r.LowerRightCorner.X;
}

} // namespace

IGUIElement::IGUIElement(EGUI_ELEMENT_TYPE type, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
                         const core::rect<s32>& rectangle)
    : Parent(nullptr), RelativeRect(rectangle), AbsoluteRect(rectangle), AbsoluteClippingRect(rectangle),
      DesiredRect(rectangle), LastParentRect(0, 0, 0, 0), ScaleRect(0.f, 0.f, 0.f, 0.f), MaxSize(0, 0),
      MinSize(1, 1), IsVisible(true), IsEnabled(true), IsSubElement(false), NoClip(false),
      IgnoreAllClipping(false), ID(id), IsTabStop(false), TabOrder(-1), IsTabGroup(false),
      AlignLeft(EGUIA_UPPERLEFT), AlignRight(EGUIA_UPPERLEFT), AlignTop(EGUIA_UPPERLEFT),
      AlignBottom(EGUIA_UPPERLEFT), Environment(environment), Type(type)
{
    // The first placement uses the rectangle as given; alignment and size limits first apply in
    // updateAbsolutePosition. addChild is what sets Parent.
    if (parent) {
        parent->addChild(this);
        if (Parent)
            placeInParent();
    }
}

IGUIElement::~IGUIElement()
{
    // A child that is also referenced elsewhere outlives this element, so its Parent is cleared
    // before the drop to keep it from pointing at freed memory.
    for (core::list<IGUIElement*>::Iterator it = Children.begin(); it != Children.end(); ++it) {
        (*it)->Parent = nullptr;
        (*it)->drop();
    }
}

void IGUIElement::placeInParent()
{
    // Remembering the parent's present size makes the next layout see no change. Starting from an
    // empty rectangle, a lower-right edge would jump by the parent's whole width.
    LastParentRect = Parent->getAbsolutePosition();
    AbsoluteRect = RelativeRect + Parent->getAbsolutePosition().UpperLeftCorner;
    AbsoluteClippingRect = AbsoluteRect;
    clipInto(AbsoluteClippingRect, Parent->getAbsoluteClippingRect());
}

bool IGUIElement::OnEvent(const SEvent& event)
{
    // The event climbs until some element handles it; the root answers false.
    return Parent ? Parent->OnEvent(event) : false;
}

void IGUIElement::updateAbsolutePosition()
{
    core::rect<s32> parentAbsolute(0, 0, 0, 0);
    core::rect<s32> clipSource(0, 0, 0, 0);
    if (Parent) {
        parentAbsolute = Parent->getAbsolutePosition();
        // With NoClip the element may reach outside its parent, but it is still cut to the
        // clipping rectangle of the topmost ancestor.
        if (NoClip) {
            const IGUIElement* top = this;
            while (top->Parent)
                top = top->Parent;
            clipSource = top->getAbsoluteClippingRect();
        } else {
            clipSource = Parent->getAbsoluteClippingRect();
        }
    }

    const s32 pw = parentAbsolute.getWidth();
    const s32 ph = parentAbsolute.getHeight();
    // Alignment works on the change in parent size since the last layout, so moving the parent
    // without resizing it gives zero here.
    const s32 dx = pw - LastParentRect.getWidth();
    const s32 dy = ph - LastParentRect.getHeight();
    const f32 fw = (AlignLeft == EGUIA_SCALE || AlignRight == EGUIA_SCALE) ? (f32)pw : 0.f;
    const f32 fh = (AlignTop == EGUIA_SCALE || AlignBottom == EGUIA_SCALE) ? (f32)ph : 0.f;

    // The edges are moved in DesiredRect, not in RelativeRect, so the size limits below never
    // alter what was asked for: a width of 300 held at 200 by MaxSize returns to 300 when the
    // limit is lifted.
    DesiredRect.UpperLeftCorner.X = alignEdge(DesiredRect.UpperLeftCorner.X, AlignLeft, dx, fw, ScaleRect.UpperLeftCorner.X);
    DesiredRect.LowerRightCorner.X =
        alignEdge(DesiredRect.LowerRightCorner.X, AlignRight, dx, fw, ScaleRect.LowerRightCorner.X);
    DesiredRect.UpperLeftCorner.Y = alignEdge(DesiredRect.UpperLeftCorner.Y, AlignTop, dy, fh, ScaleRect.UpperLeftCorner.Y);
    DesiredRect.LowerRightCorner.Y =
        alignEdge(DesiredRect.LowerRightCorner.Y, AlignBottom, dy, fh, ScaleRect.LowerRightCorner.Y);

    const s32 w = DesiredRect.getWidth();
    const s32 h = DesiredRect.getHeight();
    RelativeRect = DesiredRect;
    // Limits keep the upper-left corner and move the other one. Both tests use the width from
    // before the limits, and the maximum comes last: a width of 50 with a minimum of 80 and a
    // maximum of 40 ends at 40. A maximum of 0 means no limit.
    if (w < MinSize.Width)
        RelativeRect.LowerRightCorner.X = RelativeRect.UpperLeftCorner.X + MinSize.Width;
    if (h < MinSize.Height)
        RelativeRect.LowerRightCorner.Y = RelativeRect.UpperLeftCorner.Y + MinSize.Height;
    if (MaxSize.Width && w > MaxSize.Width)
        RelativeRect.LowerRightCorner.X = RelativeRect.UpperLeftCorner.X + MaxSize.Width;
    if (MaxSize.Height && h > MaxSize.Height)
        RelativeRect.LowerRightCorner.Y = RelativeRect.UpperLeftCorner.Y + MaxSize.Height;

    // setMinSize keeps the minimum at 1 or more, which already widens an inverted rectangle, but a
    // negative maximum can still invert it: a left edge of 10 with a maximum of -50 gives 10..-40,
    // swapped to -40..10.
    if (RelativeRect.LowerRightCorner.X < RelativeRect.UpperLeftCorner.X) {
        const s32 t = RelativeRect.LowerRightCorner.X;
        RelativeRect.LowerRightCorner.X = RelativeRect.UpperLeftCorner.X;
        RelativeRect.UpperLeftCorner.X = t;
    }
    if (RelativeRect.LowerRightCorner.Y < RelativeRect.UpperLeftCorner.Y) {
        const s32 t = RelativeRect.LowerRightCorner.Y;
        RelativeRect.LowerRightCorner.Y = RelativeRect.UpperLeftCorner.Y;
        RelativeRect.UpperLeftCorner.Y = t;
    }

    AbsoluteRect = RelativeRect + parentAbsolute.UpperLeftCorner;
    AbsoluteClippingRect = AbsoluteRect;
    // An element without a parent clips against itself; the empty default would collapse it to
    // nothing.
    if (!Parent)
        clipSource = AbsoluteRect;
    if (!IgnoreAllClipping)
        clipInto(AbsoluteClippingRect, clipSource);

    // Must be stored on each pass, or the next layout would apply the same size change twice.
    LastParentRect = parentAbsolute;

    // Children read this element's absolute and clipping rectangles, so they are updated only once
    // both are final.
    for (core::list<IGUIElement*>::Iterator it = Children.begin(); it != Children.end(); ++it)
        (*it)->updateAbsolutePosition();
}

bool IGUIElement::isPointInside(const core::position2d<s32>& point) const
{
    // Tests the clipped rectangle, so a part hidden by clipping can't be hit.
    return AbsoluteClippingRect.isPointInside(point);
}

bool IGUIElement::isSelfOrAncestor(const IGUIElement* element) const
{
    for (const IGUIElement* e = this; e; e = e->Parent)
        if (e == element)
            return true;
    return false;
}

void IGUIElement::addChild(IGUIElement* child)
{
    // Attaching an element to itself or below its own descendant would close a loop, and the walks
    // up and down the tree would never end.
    if (!child || isSelfOrAncestor(child))
        return;
    // The old parent may hold the last reference, so the child is grabbed before it is removed.
    // That same reference then becomes this parent's.
    child->grab();
    child->remove();
    child->LastParentRect = getAbsolutePosition();
    child->Parent = this;
    // The end of the list is the front, so a new child covers its siblings. Adding an existing
    // child again brings it to the front.
    Children.push_back(child);
}

void IGUIElement::removeChild(IGUIElement* child)
{
    for (core::list<IGUIElement*>::Iterator it = Children.begin(); it != Children.end(); ++it) {
        if (*it == child) {
            // The child is unlinked and its Parent cleared before the drop, which may free it.
            // Returning at once also avoids stepping an iterator whose node is gone.
            Children.erase(it);
            child->Parent = nullptr;
            child->drop();
            return;
        }
    }
}

void IGUIElement::remove()
{
    // This releases the parent's reference and may free the element, so a caller that still needs
    // it must grab it first.
    if (Parent)
        Parent->removeChild(this);
}

void IGUIElement::draw()
{
    if (!IsVisible)
        return;
    for (core::list<IGUIElement*>::Iterator it = Children.begin(); it != Children.end(); ++it)
        (*it)->draw();
}

void IGUIElement::OnPostRender(u32 timeMs)
{
    // Hiding an element also stops this call for everything below it.
    if (!IsVisible)
        return;
    for (core::list<IGUIElement*>::Iterator it = Children.begin(); it != Children.end(); ++it)
        (*it)->OnPostRender(timeMs);
}

void IGUIElement::move(core::position2d<s32> absoluteMovement)
{
    // Starts from DesiredRect, so a size limit now in force doesn't become part of the requested
    // size.
    setRelativePosition(DesiredRect + absoluteMovement);
}

void IGUIElement::setText(const wchar_t* text)
{
    // Passing the element's own text back in would assign the string from its own buffer; nothing
    // has to change in that case. Null gives an empty text.
    if (text == Text.c_str())
        return;
    Text = text ? text : L"";
}

void IGUIElement::setToolTipText(const wchar_t* text)
{
    if (text == ToolTipText.c_str())
        return;
    ToolTipText = text ? text : L"";
}

bool IGUIElement::bringToFront(IGUIElement* child)
{
    for (core::list<IGUIElement*>::Iterator it = Children.begin(); it != Children.end(); ++it) {
        if (*it == child) {
            // Only the position in the list changes; the parent's reference carries over, so there
            // is no grab or drop.
            Children.erase(it);
            Children.push_back(child);
            return true;
        }
    }
    return false;
}

IGUIElement* IGUIElement::getElementFromId(s32 id, bool searchChildren) const
{
    // Depth first: a child's whole subtree is searched before its next sibling, and with duplicate
    // ids the first one met wins. The element itself isn't tested.
    for (core::list<IGUIElement*>::ConstIterator it = Children.begin(); it != Children.end(); ++it) {
        if ((*it)->getID() == id)
            return *it;
        if (searchChildren) {
            IGUIElement* found = (*it)->getElementFromId(id, true);
            if (found)
                return found;
        }
    }
    return nullptr;
}

const c8* IGUIElement::getTypeName() const
{
    // A type outside the table gives null instead of an out-of-range read.
    if ((s32)Type < 0 || (s32)Type >= (s32)EGUIET_COUNT)
        return nullptr;
    return GUIElementTypeNames[Type];
}

IGUIElement* IGUIElement::getElementFromPoint(const core::position2d<s32>& point)
{
    if (!isVisible())
        return nullptr;
    // Children are asked front-most first.
    for (core::list<IGUIElement*>::Iterator it = Children.getLast(); it != Children.end(); --it) {
        // Children are asked even if the point misses this element, since with NoClip or
        // IgnoreAllClipping they can extend outside it.
        IGUIElement* found = (*it)->getElementFromPoint(point);
        if (found)
            return found;
    }
    return isPointInside(point) ? this : nullptr;
}

bool IGUIElement::getNextElement(s32 startOrder, bool reverse, bool group, IGUIElement*& first,
                                 IGUIElement*& closest, bool includeInvisible) const
{
    // Returns true only on an exact match for the next number. Otherwise closest holds the nearest
    // number in the search direction and first the extreme one to wrap to, if any. With orders 1,
    // 4 and 7, searching forward from 1 leaves closest at 4 and first at 1; searching backward
    // from 4 leaves them at 1 and 7. Callers start both at null.
    s32 wanted = startOrder + (reverse ? -1 : 1);
    if (wanted == -2)
        wanted = 1073741824; // matches no ordinary number

    for (core::list<IGUIElement*>::ConstIterator it = Children.begin(); it != Children.end(); ++it) {
        IGUIElement* child = *it;
        // A skipped child takes its whole subtree with it. A search for ordinary tab stops
        // therefore stays out of nested tab groups, which are numbered separately.
        if ((!child->isVisible() && !includeInvisible) || (!group && child->isTabGroup()))
            continue;

        if (child->isTabStop() && child->isTabGroup() == group) {
            const s32 o = child->getTabOrder();
            if (o == wanted) {
                closest = child;
                return true;
            }
            if (closest) {
                const s32 c = closest->getTabOrder();
                if ((reverse && o > c && o < startOrder) || (!reverse && o < c && o > startOrder))
                    closest = child;
            } else if ((reverse && o < startOrder) || (!reverse && o > startOrder)) {
                closest = child;
            }
            // Going forward this keeps the lowest order seen, going backward the highest.
            if (first) {
                const s32 f = first->getTabOrder();
                if ((reverse && f < o) || (!reverse && f > o))
                    first = child;
            } else {
                first = child;
            }
        }

        // Both candidates are passed by reference, so the comparison carries on across the whole
        // subtree.
        if (child->getNextElement(startOrder, reverse, group, first, closest))
            return true;
    }
    return false;
}

void IGUIElement::storeScaleFractions()
{
    if (!Parent)
        return;
    const core::rect<s32>& p = Parent->getAbsolutePosition();
    const f32 w = (f32)p.getWidth();
    const f32 h = (f32)p.getHeight();
    // Keeps each scaled edge as a share of the parent: an edge at 200 in a parent 800 wide gives
    // 0.25, which lands at 250 once the parent is 1000 wide.
    if (AlignLeft == EGUIA_SCALE)
        ScaleRect.UpperLeftCorner.X = (f32)DesiredRect.UpperLeftCorner.X / w;
    if (AlignRight == EGUIA_SCALE)
        ScaleRect.LowerRightCorner.X = (f32)DesiredRect.LowerRightCorner.X / w;
    if (AlignTop == EGUIA_SCALE)
        ScaleRect.UpperLeftCorner.Y = (f32)DesiredRect.UpperLeftCorner.Y / h;
    if (AlignBottom == EGUIA_SCALE)
        ScaleRect.LowerRightCorner.Y = (f32)DesiredRect.LowerRightCorner.Y / h;
}

void IGUIElement::setRelativePosition(const core::rect<s32>& r)
{
    DesiredRect = r;
    // Fractions have to be refreshed before the layout, which recomputes scaled edges from them
    // and would otherwise put the old position back.
    storeScaleFractions();
    updateAbsolutePosition();
}

void IGUIElement::setAlignment(EGUI_ALIGNMENT left, EGUI_ALIGNMENT right, EGUI_ALIGNMENT top, EGUI_ALIGNMENT bottom)
{
    AlignLeft = left;
    AlignRight = right;
    AlignTop = top;
    AlignBottom = bottom;
    // Takes the fractions from the current edges, so switching to scaling doesn't move the
    // element. No layout runs here.
    storeScaleFractions();
}

void IGUIElement::setMaxSize(core::dimension2d<s32> size)
{
    MaxSize = size;
    updateAbsolutePosition();
}

void IGUIElement::setMinSize(core::dimension2d<s32> size)
{
    MinSize = size;
    // At least one pixel each way, which updateAbsolutePosition relies on to repair empty or
    // inverted rectangles.
    if (MinSize.Width < 1)
        MinSize.Width = 1;
    if (MinSize.Height < 1)
        MinSize.Height = 1;
    updateAbsolutePosition();
}

IGUIElement* IGUIElement::getTabGroup()
{
    // The search includes the element itself and gives null when no ancestor is a group.
    IGUIElement* e = this;
    while (e && !e->isTabGroup())
        e = e->Parent;
    return e;
}

void IGUIElement::setTabOrder(s32 index)
{
    // An explicit order is taken as it is, even if another element already has it.
    if (index >= 0) {
        TabOrder = index;
        return;
    }
    // The old number is cleared first so that it can't win the search below; 0 also remains when
    // nothing is found.
    TabOrder = 0;
    IGUIElement* root = nullptr;
    // Groups are numbered across the whole tree, other elements only within their nearest
    // enclosing group.
    if (IsTabGroup) {
        root = this;
        while (root->Parent)
            root = root->Parent;
    } else {
        root = Parent ? Parent->getTabGroup() : nullptr;
    }
    if (!root)
        return;
    IGUIElement* first = nullptr;
    IGUIElement* closest = nullptr;
    // Searching backward from -1 matches no exact number, so the walk covers everything and first
    // ends at the highest order, hidden elements included. With 0, 1 and 2 in use the new order is
    // 3.
    root->getNextElement(-1, true, IsTabGroup, first, closest, true);
    if (first)
        TabOrder = first->getTabOrder() + 1;
}

void IGUIElement::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
    out->addInt("Id", ID, false);
    out->addString("Caption", getText(), false);
    // Saves the requested rectangle, not the limited one, so that loading can apply the size
    // limits afresh. The attribute names must match those in deserializeAttributes.
    out->addRect("Rect", DesiredRect, false);
    out->addPosition2d("MinSize", core::position2di(MinSize.Width, MinSize.Height), false);
    out->addPosition2d("MaxSize", core::position2di(MaxSize.Width, MaxSize.Height), false);
    out->addBool("NoClip", NoClip, false);
    out->addBool("IgnoreAllClipping", IgnoreAllClipping, false);
    out->addEnum("LeftAlign", AlignLeft, GUIAlignmentNames, false);
    out->addEnum("RightAlign", AlignRight, GUIAlignmentNames, false);
    out->addEnum("TopAlign", AlignTop, GUIAlignmentNames, false);
    out->addEnum("BottomAlign", AlignBottom, GUIAlignmentNames, false);
    out->addBool("Visible", IsVisible, false);
    out->addBool("Enabled", IsEnabled, false);
    out->addBool("TabStop", IsTabStop, false);
    out->addBool("TabGroup", IsTabGroup, false);
    out->addInt("TabOrder", TabOrder, false);
}

void IGUIElement::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
    setID(in->getAttributeAsInt("Id"));
    setText(in->getAttributeAsStringW("Caption").c_str());
    setVisible(in->getAttributeAsBool("Visible"));
    setEnabled(in->getAttributeAsBool("Enabled"));
    IsTabStop = in->getAttributeAsBool("TabStop");
    IsTabGroup = in->getAttributeAsBool("TabGroup");
    // Written directly, because setTabOrder would replace a negative number with an automatic one.
    TabOrder = in->getAttributeAsInt("TabOrder");

    // Sizes and edges from a file are kept in the range the layout can add
    // and subtract.
    const core::position2di maxSize = in->getAttributeAsPosition2d("MaxSize");
    // Each size setter runs a layout at once, which may shift DesiredRect; the rectangle loaded at
    // the end replaces any such result.
    setMaxSize(core::dimension2d<s32>(clampGUICoordinate(maxSize.X), clampGUICoordinate(maxSize.Y)));
    const core::position2di minSize = in->getAttributeAsPosition2d("MinSize");
    setMinSize(core::dimension2d<s32>(clampGUICoordinate(minSize.X), clampGUICoordinate(minSize.Y)));

    NoClip = in->getAttributeAsBool("NoClip");
    IgnoreAllClipping = in->getAttributeAsBool("IgnoreAllClipping");

    // Alignment goes before the rectangle, so that setRelativePosition computes the scale
    // fractions from the loaded edges.
    setAlignment((EGUI_ALIGNMENT)in->getAttributeAsEnumeration("LeftAlign", GUIAlignmentNames),
                 (EGUI_ALIGNMENT)in->getAttributeAsEnumeration("RightAlign", GUIAlignmentNames),
                 (EGUI_ALIGNMENT)in->getAttributeAsEnumeration("TopAlign", GUIAlignmentNames),
                 (EGUI_ALIGNMENT)in->getAttributeAsEnumeration("BottomAlign", GUIAlignmentNames));

    const core::rect<s32> r = in->getAttributeAsRect("Rect");
    // This final layout also puts the clipping flags into effect. An edge of 5000000 is brought
    // down to 1048576.
    setRelativePosition(core::rect<s32>(clampGUICoordinate(r.UpperLeftCorner.X), clampGUICoordinate(r.UpperLeftCorner.Y),
                                        clampGUICoordinate(r.LowerRightCorner.X),
                                        clampGUICoordinate(r.LowerRightCorner.Y)));
}

} // namespace gui
} // namespace zoz
