/*
 * Checks the base GUI element on small trees: layout under alignment and size limits, clipping,
 * hit tests, searches, reference counts, event bubbling, tab order and attribute storage. A test
 * builds a tree whose root stands for the screen, changes one element, and reads the effect on it,
 * its parent or its children. Elements belong to their parent, so the pointers a test holds are
 * borrowed and end with the tree unless the test grabs a reference. No environment is present, so
 * what is tested here works without one.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "CAttributes.h"
#include "IGUIElement.h"

using namespace zoz;
using namespace zoz::gui;

namespace {

using core::position2di;
using core::recti;

/// A plain element with a counter of destructions and a log of the events
/// that reach it.
class TestElement : public IGUIElement {
public:
    TestElement(IGUIElement* parent, s32 id, const recti& r, int* destroyed = nullptr,
                EGUI_ELEMENT_TYPE type = EGUIET_STATIC_TEXT)
        : IGUIElement(type, nullptr, parent, id, r), Destroyed(destroyed)
    {
    }
    // Runs when the last reference goes, which lets a test tell a released element from one that
    // is merely detached. A null counter switches the counting off.
    ~TestElement() override
    {
        if (Destroyed)
            ++*Destroyed;
    }
    // The event is logged before the choice to absorb it, so an absorbing element still shows it
    // in Seen. Otherwise the base class passes it on to the parent. The GUI part of the event is
    // read unchecked, so send GUI events only.
    bool OnEvent(const SEvent& event) override
    {
        Seen.push_back(event.GUIEvent.EventType);
        return Absorb ? true : IGUIElement::OnEvent(event);
    }

    int* Destroyed;
    bool Absorb = false;
    std::vector<s32> Seen;
};

/// A root spanning a 480 x 320 screen, as the environment's is.
struct Tree {
    Tree() : Root(new TestElement(nullptr, 0, recti(0, 0, 480, 320), nullptr, EGUIET_ELEMENT)) {}
    // Dropping the root releases its children in turn, so elements still in the tree need no
    // cleanup of their own.
    ~Tree() { Root->drop(); }

    /// A child of `parent` whose creator reference goes to the tree.
    TestElement* add(IGUIElement* parent, s32 id, const recti& r, int* destroyed = nullptr)
    {
        // The new element has the creator's reference and a second one taken by the parent.
        // Dropping the first leaves the parent as sole owner. With a null parent the drop would
        // destroy the element and return a dangling pointer, so parent must not be null.
        TestElement* e = new TestElement(parent, id, r, destroyed);
        e->drop();
        return e;
    }

    TestElement* Root;
};

// Moves the right and bottom edges and keeps the upper-left corner. Going through
// setRelativePosition is what makes the children lay themselves out again.
void resizeParent(IGUIElement* parent, s32 dw, s32 dh)
{
    recti r = parent->getRelativePosition();
    r.LowerRightCorner.X += dw;
    r.LowerRightCorner.Y += dh;
    parent->setRelativePosition(r);
}

} // namespace

TEST(GUIElementLayout, EdgesFollowTheParentByAlignment)
{
    struct Case {
        EGUI_ALIGNMENT align;
        s32 growth;
        s32 expectedShift;
    };
    // A centred edge moves by half the growth, cut toward zero: 31 gives 15 and -31 gives -15.
    // Lower-right edges take the whole growth and upper-left edges none.
    const Case cases[] = {
        {EGUIA_UPPERLEFT, 30, 0},   {EGUIA_LOWERRIGHT, 30, 30}, {EGUIA_CENTER, 30, 15},
        {EGUIA_CENTER, 31, 15},     {EGUIA_CENTER, -31, -15},   {EGUIA_LOWERRIGHT, -31, -31},
    };
    for (const Case& c : cases) {
        Tree t;
        TestElement* parent = t.add(t.Root, 1, recti(10, 10, 210, 110));
        TestElement* child = t.add(parent, 2, recti(50, 20, 90, 40));
        // The order is left, right, top, bottom. Both vertical edges stay tied to the top, so the
        // y values must not change.
        child->setAlignment(c.align, c.align, EGUIA_UPPERLEFT, EGUIA_UPPERLEFT);
        resizeParent(parent, c.growth, 0);
        EXPECT_EQ(child->getRelativePosition(), recti(50 + c.expectedShift, 20, 90 + c.expectedShift, 40))
            << "alignment " << c.align << " growth " << c.growth;
        // The parent's corner stays at (10,10) while it grows, so that offset still separates
        // relative from absolute.
        EXPECT_EQ(child->getAbsolutePosition(), child->getRelativePosition() + position2di(10, 10));
    }
}

TEST(GUIElementLayout, ScaleEdgesKeepTheirFractions)
{
    Tree t;
    TestElement* parent = t.add(t.Root, 1, recti(0, 0, 200, 100));
    TestElement* child = t.add(parent, 2, recti(50, 10, 150, 30));
    // The fractions are taken from the parent's size at this moment, 200 x 100, so this has to
    // come before the resize.
    child->setAlignment(EGUIA_SCALE, EGUIA_SCALE, EGUIA_SCALE, EGUIA_UPPERLEFT);
    resizeParent(parent, 101, 33);
    // Fractions 0.25 and 0.75 of the width, 0.1 of the height, truncated.
    EXPECT_EQ(child->getRelativePosition(),
              recti((s32)(301.f * 0.25f), (s32)(133.f * 0.1f), (s32)(301.f * 0.75f), 30));

    // A parent of zero width (placed, never laid out) gives non-finite
    // fractions; the layout puts both edges at 0, then the minimum width applies.
    TestElement* flat = t.add(t.Root, 3, recti(0, 0, 0, 100));
    TestElement* inFlat = t.add(flat, 4, recti(50, 10, 150, 30));
    inFlat->setAlignment(EGUIA_SCALE, EGUIA_SCALE, EGUIA_UPPERLEFT, EGUIA_UPPERLEFT);
    // Nothing resizes flat, so the layout is asked for directly.
    inFlat->updateAbsolutePosition();
    EXPECT_EQ(inFlat->getRelativePosition(), recti(0, 10, 1, 30));
}

TEST(GUIElementLayout, SizeLimitsAndRepair)
{
    Tree t;
    TestElement* e = t.add(t.Root, 1, recti(0, 0, 5, 5));
    // A maximum of 0 sets no limit, so the height of 5 is left alone. A minimum of 0 is raised to
    // 1, as getMinSize shows below.
    e->setMaxSize(core::dimension2d<s32>(8, 0));
    e->setMinSize(core::dimension2d<s32>(10, 0));
    // The maximum is tested against the width measured before the minimum raised it.
    EXPECT_EQ(e->getRelativePosition(), recti(0, 0, 10, 5));
    EXPECT_EQ(e->getMinSize(), core::dimension2d<s32>(10, 1));

    e->setMinSize(core::dimension2d<s32>(1, 1));
    e->setMaxSize(core::dimension2d<s32>(0, 0));
    e->setRelativePosition(recti(40, 10, 20, 30));
    // A negative width is below the minimum of at least 1, so the right edge
    // is put one minimum past the left before the repair step looks at it.
    EXPECT_EQ(e->getRelativePosition(), recti(40, 10, 41, 30));

    // The desired rectangle keeps what was asked and moves as it is.
    e->move(position2di(5, -5));
    // The stored request (40,10)-(20,30) moves to (45,5)-(25,25), and the same correction then
    // puts the right edge at 46.
    EXPECT_EQ(e->getRelativePosition(), recti(45, 5, 46, 25));
    e->setRelativePosition(recti(10, 5, 40, 25));
    EXPECT_EQ(e->getAbsolutePosition(), recti(10, 5, 40, 25));
}

TEST(GUIElementLayout, ClippingRules)
{
    Tree t;
    TestElement* parent = t.add(t.Root, 1, recti(100, 100, 200, 200));
    TestElement* partly = t.add(parent, 2, recti(50, 50, 150, 80));
    TestElement* outside = t.add(parent, 3, recti(150, 10, 180, 20));
    TestElement* ignoring = t.add(parent, 4, recti(50, 50, 150, 80));
    ignoring->setIgnoreAllClipping(true);
    TestElement* noClip = t.add(parent, 5, recti(50, 50, 450, 80));
    noClip->setNotClipped(true);
    // Starting at the root recomputes the whole tree, so flags set after construction take effect
    // on the clipping rectangles.
    t.Root->updateAbsolutePosition();

    // The element covers (150,150)-(250,180) on screen and its parent ends at x 200, so the right
    // half is cut off.
    EXPECT_EQ(partly->getAbsoluteClippingRect(), recti(150, 150, 200, 180));
    EXPECT_EQ(outside->getAbsoluteClippingRect(), recti(200, 110, 200, 120)) << "collapses to the border";
    EXPECT_EQ(ignoring->getAbsoluteClippingRect(), recti(150, 150, 250, 180));
    // Its own right edge would be at 550; the screen ends at 480.
    EXPECT_EQ(noClip->getAbsoluteClippingRect(), recti(150, 150, 480, 180)) << "cut by the root only";

    // The constructor's first placement uses the same rule.
    TestElement* fresh = t.add(parent, 6, recti(50, 50, 150, 80));
    EXPECT_EQ(fresh->getAbsoluteClippingRect(), recti(150, 150, 200, 180));

    const recti c = partly->getAbsoluteClippingRect();
    // All four corners count as inside, so the right and bottom borders are inclusive.
    for (position2di p : {c.UpperLeftCorner, c.LowerRightCorner, position2di(150, 180), position2di(200, 150)})
        EXPECT_TRUE(partly->isPointInside(p)) << p.X << "," << p.Y;
    // This point lies within the element's full rectangle, which reaches 250, but outside its
    // clipped one. The hit test uses the clipped one.
    EXPECT_FALSE(partly->isPointInside(position2di(201, 160)));
    EXPECT_FALSE(partly->isPointInside(position2di(160, 149)));
}

TEST(GUIElementTree, HitTestFindsTheFrontMostVisibleElement)
{
    Tree t;
    TestElement* back = t.add(t.Root, 1, recti(0, 0, 100, 100));
    TestElement* front = t.add(t.Root, 2, recti(50, 50, 150, 150));
    TestElement* hidden = t.add(t.Root, 3, recti(200, 0, 300, 100));
    TestElement* inHidden = t.add(hidden, 4, recti(0, 0, 50, 50));
    hidden->setVisible(false);

    // Both elements cover (60,60); the later child is in front and wins. Moving back to the end of
    // the child list reverses that below.
    EXPECT_EQ(t.Root->getElementFromPoint(position2di(60, 60)), front);
    EXPECT_EQ(t.Root->getElementFromPoint(position2di(10, 10)), back);
    EXPECT_EQ(t.Root->getElementFromPoint(position2di(210, 10)), t.Root) << "hidden subtree";
    // Hiding the parent does not touch the child's own flag; the hit test skips the subtree
    // because it stops at the hidden parent.
    EXPECT_TRUE(inHidden->isVisible());

    EXPECT_TRUE(t.Root->bringToFront(back));
    EXPECT_EQ(t.Root->getElementFromPoint(position2di(60, 60)), back);
    // Only a direct child can be moved, and this one is a grandchild of the root.
    EXPECT_FALSE(t.Root->bringToFront(inHidden));
    EXPECT_EQ(*t.Root->getChildren().getLast(), back);
    EXPECT_EQ(back->getReferenceCount(), 1);
}

TEST(GUIElementTree, SearchByIdentifier)
{
    Tree t;
    TestElement* a = t.add(t.Root, 1, recti(0, 0, 10, 10));
    TestElement* grandchild = t.add(a, 7, recti(0, 0, 5, 5));
    TestElement* laterSibling = t.add(t.Root, 7, recti(0, 0, 10, 10));

    // Without the deep search the grandchild with the same number is passed over. With it, the
    // subtree of a child is searched before the next sibling, so the grandchild comes first.
    EXPECT_EQ(t.Root->getElementFromId(7, false), laterSibling);
    EXPECT_EQ(t.Root->getElementFromId(7, true), grandchild);
    EXPECT_EQ(a->getElementFromId(1, true), nullptr) << "the element itself is not searched";
    EXPECT_EQ(t.Root->getElementFromId(99, true), nullptr);
}

TEST(GUIElementTree, ReferencesFollowTheTree)
{
    // Declared outside the block so that it outlives the tree and can be read after the root is
    // gone.
    int destroyed = 0;
    {
        Tree t;
        TestElement* a = t.add(t.Root, 1, recti(0, 0, 100, 100), &destroyed);
        TestElement* b = t.add(t.Root, 2, recti(10, 10, 20, 20), &destroyed);
        TestElement* c = t.add(a, 3, recti(0, 0, 5, 5), &destroyed);
        EXPECT_EQ(c->getReferenceCount(), 1);

        // Moving to a new parent keeps one reference, held by the new parent.
        b->addChild(c);
        EXPECT_EQ(c->getParent(), b);
        EXPECT_EQ(c->getReferenceCount(), 1);
        EXPECT_TRUE(a->getChildren().empty());

        // Cycles are refused.
        c->addChild(b);
        c->addChild(c);
        EXPECT_EQ(b->getParent(), t.Root);
        EXPECT_TRUE(c->getChildren().empty());

        // Re-adding to the own parent moves the element to the front.
        t.Root->addChild(a);
        EXPECT_EQ(*t.Root->getChildren().getLast(), a);
        EXPECT_EQ(a->getReferenceCount(), 1);

        // Removing an element that is not a child changes nothing.
        a->removeChild(c);
        EXPECT_EQ(c->getParent(), b);

        // Without this extra reference remove would destroy c, since the parent holds the only
        // one.
        c->grab();
        c->remove();
        EXPECT_EQ(c->getParent(), nullptr);
        EXPECT_EQ(destroyed, 0);
        c->drop();
        EXPECT_EQ(destroyed, 1);

        t.add(b, 4, recti(0, 0, 1, 1), &destroyed);
    }
    // The three named elements and the one added last make 4. The root has no counter and is not
    // included.
    EXPECT_EQ(destroyed, 4) << "the root released the whole tree";
}

TEST(GUIElementTree, EventsBubbleToTheRoot)
{
    Tree t;
    TestElement* a = t.add(t.Root, 1, recti(0, 0, 100, 100));
    TestElement* b = t.add(a, 2, recti(0, 0, 10, 10));
    SEvent e;
    e.EventType = EET_GUI_EVENT;
    e.GUIEvent.Caller = b;
    e.GUIEvent.Element = nullptr;
    e.GUIEvent.EventType = GUI_EVENT_BUTTON_CLICKED;

    // False means that nobody handled the event, although both ancestors saw it.
    EXPECT_FALSE(b->OnEvent(e));
    EXPECT_EQ(a->Seen, std::vector<s32>{GUI_EVENT_BUTTON_CLICKED});
    EXPECT_EQ(t.Root->Seen, std::vector<s32>{GUI_EVENT_BUTTON_CLICKED});

    a->Absorb = true;
    EXPECT_TRUE(b->OnEvent(e));
    // Still the one event from the first round: a stopped the second, and its true came back
    // through b.
    EXPECT_EQ(t.Root->Seen.size(), 1u);
}

TEST(GUIElementTabOrder, NumberingAndSearch)
{
    Tree t;
    t.Root->setTabGroup(true);
    TestElement* a = t.add(t.Root, 1, recti(0, 0, 10, 10));
    TestElement* group = t.add(t.Root, 2, recti(0, 0, 10, 10));
    TestElement* b = t.add(t.Root, 3, recti(0, 0, 10, 10));
    TestElement* inGroup = t.add(group, 4, recti(0, 0, 10, 10));
    group->setTabGroup(true);
    for (TestElement* e : {a, b, inGroup}) {
        e->setTabStop(true);
        // A negative order asks for the next free number in the element's cycle, so the order of
        // these calls decides the numbers: a is numbered before b.
        e->setTabOrder(-1);
    }
    group->setTabStop(true);
    group->setTabOrder(-1);

    // An element counts itself (order 0 while it searches), so a cycle starts at 1.
    EXPECT_EQ(a->getTabOrder(), 1);
    EXPECT_EQ(b->getTabOrder(), 2);
    EXPECT_EQ(inGroup->getTabOrder(), 1) << "its own cycle";
    // The group sits between a and b in the child list, but it is not counted with them, which is
    // why b got 2.
    EXPECT_EQ(group->getTabOrder(), 1) << "tab groups are numbered among groups";
    EXPECT_EQ(inGroup->getTabGroup(), group);
    EXPECT_EQ(a->getTabGroup(), t.Root);

    // The exact field is the expected return value: true when the search met precisely the next
    // order, or the previous one when going backwards. Otherwise closest is the nearest match in
    // that direction, and first is where to wrap to.
    struct Case {
        s32 start;
        bool reverse;
        IGUIElement* closest;
        IGUIElement* first;
        bool exact;
    };
    const Case cases[] = {
        {1, false, b, nullptr, true},
        {2, false, nullptr, a, false}, // wraps to first
        {2, true, a, nullptr, true},
        {0, false, a, nullptr, true},
        {-1, true, nullptr, b, false}, // the highest order is "first" backwards
        {5, true, b, b, false},        // nearest below
    };
    for (const Case& c : cases) {
        // Fresh nulls for each case, as the search takes both by reference and an earlier result
        // must not carry over.
        IGUIElement* first = nullptr;
        IGUIElement* closest = nullptr;
        EXPECT_EQ(t.Root->getNextElement(c.start, c.reverse, false, first, closest), c.exact)
            << c.start << " " << c.reverse;
        EXPECT_EQ(closest, c.closest) << c.start << " " << c.reverse;
        // An exact match settles the search, so first is not part of the expectation then.
        if (!c.exact) {
            EXPECT_EQ(first, c.first) << c.start << " " << c.reverse;
        }
    }

    // Invisible elements and their subtrees are skipped unless asked for.
    b->setVisible(false);
    IGUIElement* first = nullptr;
    IGUIElement* closest = nullptr;
    // a has order 1 and b, with order 2, is hidden, so nothing visible follows 1.
    EXPECT_FALSE(t.Root->getNextElement(1, false, false, first, closest));
    EXPECT_EQ(closest, nullptr);
    EXPECT_TRUE(t.Root->getNextElement(1, false, false, first, closest, true));
    EXPECT_EQ(closest, b);
}

TEST(GUIElementAttributes, SaveAndLoadReproduceTheElement)
{
    Tree t;
    TestElement* parent = t.add(t.Root, 1, recti(0, 0, 200, 100));
    TestElement* e = t.add(parent, 42, recti(20, 10, 120, 60));
    e->setText(L"Caption \u00e9");
    e->setToolTipText(L"tip");
    e->setMaxSize(core::dimension2d<s32>(300, 200));
    e->setMinSize(core::dimension2d<s32>(4, 5));
    e->setNotClipped(true);
    e->setEnabled(false);
    e->setTabStop(true);
    // Four different alignments, so that two edges swapped in saving or loading would show up.
    e->setAlignment(EGUIA_LOWERRIGHT, EGUIA_SCALE, EGUIA_CENTER, EGUIA_UPPERLEFT);

    io::CAttributes* saved = new io::CAttributes();
    e->serializeAttributes(saved);
    const char* const keys[] = {"Id",        "Caption",    "Rect",       "MinSize", "MaxSize",  "NoClip",
                                "IgnoreAllClipping", "LeftAlign", "RightAlign", "TopAlign", "BottomAlign",
                                "Visible",   "Enabled",    "TabStop",    "TabGroup", "TabOrder"};
    // Must hold before the loops below, which use the indices 0 to 15 into both the set and keys.
    ASSERT_EQ(saved->getAttributeCount(), 16u);
    for (u32 i = 0; i < 16; ++i)
        EXPECT_STREQ(saved->getAttributeName((s32)i), keys[i]);
    EXPECT_STREQ(saved->getAttributeAsEnumeration("RightAlign"), "scale");

    // Placed under the same parent as e, because the scaled right edge depends on the parent's
    // size.
    TestElement* loaded = t.add(parent, 0, recti(0, 0, 1, 1));
    loaded->deserializeAttributes(saved);
    io::CAttributes* again = new io::CAttributes();
    loaded->serializeAttributes(again);
    for (u32 i = 0; i < 16; ++i)
        EXPECT_EQ(again->getAttributeAsStringW((s32)i), saved->getAttributeAsStringW((s32)i)) << keys[i];
    // setTabOrder would turn -1 into a fresh number, so loading must not go through that
    // numbering.
    EXPECT_EQ(loaded->getTabOrder(), -1) << "stored unchanged";
    EXPECT_EQ(loaded->getRelativePosition(), e->getRelativePosition());
    saved->drop();
    again->drop();

    // Missing keys read as the attribute set's defaults.
    io::CAttributes* empty = new io::CAttributes();
    loaded->deserializeAttributes(empty);
    empty->drop();
    EXPECT_FALSE(loaded->isVisible());
    EXPECT_EQ(loaded->getMinSize(), core::dimension2d<s32>(1, 1));
    // The missing rectangle reads as all zeros, and the minimum size of 1 x 1 then widens it.
    EXPECT_EQ(loaded->getRelativePosition(), recti(0, 0, 1, 1));
    EXPECT_STREQ(loaded->getText(), L"");
}

TEST(GUIElementTypes, NamesOfTypes)
{
    Tree t;
    EXPECT_EQ(t.Root->getTypeName(), nullptr);
    TestElement* text = t.add(t.Root, 1, recti(0, 0, 1, 1));
    EXPECT_STREQ(text->getTypeName(), "staticText");
    EXPECT_STREQ(GUIElementTypeNames[EGUIET_WINDOW], "window");
    // Both name tables end in a null entry, so a lookup can walk them without knowing their
    // length.
    EXPECT_EQ(GUIElementTypeNames[EGUIET_COUNT], nullptr);
    EXPECT_STREQ(GUIAlignmentNames[EGUIA_SCALE], "scale");
    EXPECT_EQ(GUIAlignmentNames[4], nullptr);

    text->setText(nullptr);
    EXPECT_STREQ(text->getText(), L"");
    text->setText(L"keep");
    // The argument points into the element's own caption, so setText must not lose the old
    // characters before it has copied them.
    text->setText(text->getText());
    EXPECT_STREQ(text->getText(), L"keep");
}
