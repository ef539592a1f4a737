/*
 * Drives the GUI environment with made-up pointer and key events and checks focus, hover, tab
 * order, skins, factories and element lifetime. Input enters through postEventFromUser and reaches
 * Probe elements, which count it and can absorb it or refuse a focus change. GUI events they do
 * not stop climb to the root, which hands them to Receiver, where they become short strings.
 * takeLog() empties that log, so each comparison covers just what happened since the last call.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CAttributes.h"
#include "CGUIEnvironment.h"
#include "IGUIFontBitmap.h"
#include "IGUIStaticText.h"
#include "RecordingDriver.h"
#include "os.h"

using namespace zoz;
using namespace zoz::gui;
using guitest::RecordingDriver;

namespace {

using core::position2di;
using core::recti;

// A type without a name of its own still gives a string with its number, so an unexpected event
// shows up in the log and fails the comparison.
std::string eventName(s32 type)
{
    switch (type) {
    case GUI_EVENT_FOCUS_LOST:
        return "lost";
    case GUI_EVENT_FOCUSED:
        return "focused";
    case GUI_EVENT_HOVERED:
        return "hovered";
    case GUI_EVENT_LEFT:
        return "left";
    default:
        return "gui" + std::to_string(type);
    }
}

/// The application's receiver: logs the GUI events that reach the root as
/// "kind:caller id[:other id]".
struct Receiver : public IEventReceiver {
    bool OnEvent(const SEvent& e) override
    {
        if (e.EventType == EET_GUI_EVENT) {
            // Elements are told apart by id alone, so the probes of one test need different ids.
            std::string s = eventName(e.GUIEvent.EventType) + ":" + std::to_string(e.GUIEvent.Caller->getID());
            // The second element is optional. "focused:2:1" says that 2 got the focus and 1 had it
            // before, while "hovered:1" has no second element.
            if (e.GUIEvent.Element)
                s += ":" + std::to_string(e.GUIEvent.Element->getID());
            Log.push_back(s);
        } else {
            ++Others;
        }
        // A true answer is how a focus change gets refused, so the receiver must answer false to
        // stay a mere observer.
        return false;
    }
    std::vector<std::string> Log;
    int Others = 0;
};

/// An element that can refuse focus changes, absorb input, and remove
/// itself from the tree inside its own handler.
class Probe : public IGUIElement {
public:
    Probe(IGUIEnvironment* env, IGUIElement* parent, s32 id, const recti& r)
        : IGUIElement(EGUIET_STATIC_TEXT, env, parent, id, r)
    {
    }
    bool OnEvent(const SEvent& e) override
    {
        // Events of child elements pass through here on their way up. The caller check keeps the
        // refusals to changes of this element's own focus.
        if (e.EventType == EET_GUI_EVENT && e.GUIEvent.Caller == this) {
            if (e.GUIEvent.EventType == GUI_EVENT_FOCUS_LOST && RefuseLoss)
                return true;
            if (e.GUIEvent.EventType == GUI_EVENT_FOCUSED && RefuseFocus)
                return true;
        }
        if (e.EventType == EET_MOUSE_INPUT_EVENT || e.EventType == EET_KEY_INPUT_EVENT) {
            // Counted before the decision to absorb, so Inputs tells how often the element was
            // reached, not how often it answered.
            ++Inputs;
            if (RemoveOnInput) {
                // The environment holds this element while it runs.
                Environment->removeFocus(this);
                // The focus goes first, while the parent link still exists, so the lost event can
                // climb to the receiver. After this line the element has no parent to pass events
                // to.
                remove();
                return true;
            }
            // Input ends here with the flag as the answer; it is not handed to the base class or
            // the parent.
            return AbsorbInput;
        }
        return IGUIElement::OnEvent(e);
    }
    bool RefuseLoss = false;
    bool RefuseFocus = false;
    bool AbsorbInput = false;
    bool RemoveOnInput = false;
    int Inputs = 0;
};

class Environment : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The timer is global state. It is reset and set to a fixed time here and reset again in
        // TearDown, so that no test depends on the clock or on the test before it.
        os::Timer::resetForTests();
        os::Timer::setTime(10000);
        driver = new RecordingDriver();
        env = new CGUIEnvironment(nullptr, driver, nullptr);
        // Set after construction, so the log starts with what the test itself causes. The receiver
        // is a member of the fixture and outlives the environment, which is dropped in TearDown.
        env->setUserEventReceiver(&receiver);
    }
    void TearDown() override
    {
        env->drop();
        driver->drop();
        os::Timer::resetForTests();
    }

    // Makes an element whose rectangle is relative to its parent, the root by default. The parent
    // holds it, so the creating reference is dropped at once and the returned pointer is only
    // borrowed: it must not be used once the element has left the tree and the environment has let
    // go of it.
    Probe* probe(s32 id, const recti& r, IGUIElement* parent = nullptr)
    {
        Probe* p = new Probe(env, parent ? parent : env, id, r);
        p->drop();
        return p;
    }

    // Posts one pointer event and returns whether it was handled. A press needs no move before it,
    // since the environment finds the hovered element from the position given here.
    bool mouse(EMOUSE_INPUT_EVENT kind, s32 x, s32 y)
    {
        SEvent e;
        e.EventType = EET_MOUSE_INPUT_EVENT;
        e.MouseInput.X = x;
        e.MouseInput.Y = y;
        e.MouseInput.Wheel = 0.f;
        e.MouseInput.Event = kind;
        return env->postEventFromUser(e);
    }

    // Posts a key press without a release and without a character, which is enough for the tab
    // walk and for routing.
    bool key(EKEY_CODE code, bool shift = false, bool control = false)
    {
        SEvent e;
        e.EventType = EET_KEY_INPUT_EVENT;
        e.KeyInput.Char = 0;
        e.KeyInput.Key = code;
        e.KeyInput.PressedDown = true;
        e.KeyInput.Shift = shift;
        e.KeyInput.Control = control;
        return env->postEventFromUser(e);
    }

    std::vector<std::string> takeLog()
    {
        std::vector<std::string> l;
        // Swapping with an empty vector returns the entries and clears the log in one step.
        l.swap(receiver.Log);
        return l;
    }

    RecordingDriver* driver = nullptr;
    CGUIEnvironment* env = nullptr;
    Receiver receiver;
};

using Log = std::vector<std::string>;

} // namespace

TEST_F(Environment, ConstructionBuildsRootFontAndMetallicSkin)
{
    EXPECT_EQ(env->getRootGUIElement(), static_cast<IGUIElement*>(env));
    EXPECT_EQ(env->getType(), EGUIET_ELEMENT);
    EXPECT_EQ(env->getID(), 0);
    EXPECT_TRUE(env->isTabGroup());
    EXPECT_FALSE(env->isTabStop());
    // 480 x 320 is the screen of a RecordingDriver made without a size; the positions in the other
    // tests rely on it.
    EXPECT_EQ(env->getAbsolutePosition(), recti(0, 0, 480, 320));

    IGUIFont* font = env->getBuiltInFont();
    ASSERT_NE(font, nullptr);
    IGUISkin* skin = env->getSkin();
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->getType(), EGST_WINDOWS_METALLIC);
    EXPECT_EQ(skin->getFont(), font);
    EXPECT_EQ(skin->getSpriteBank(), static_cast<IGUIFontBitmap*>(font)->getSpriteBank());

    // Without a driver the root has no size and drawing skips the layout.
    CGUIEnvironment* bare = new CGUIEnvironment(nullptr, nullptr, nullptr);
    EXPECT_EQ(bare->getAbsolutePosition(), recti(0, 0, 0, 0));
    bare->drawAll();
    EXPECT_EQ(bare->getAbsolutePosition(), recti(0, 0, 0, 0));
    bare->drop();
}

TEST_F(Environment, DrawAllFitsTheRootToTheTurnedScreen)
{
    RecordingDriver* portrait = new RecordingDriver(core::dimension2d<s32>(320, 480));
    CGUIEnvironment* e = new CGUIEnvironment(nullptr, portrait, nullptr);
    IGUIElement* right = new Probe(e, e, 1, recti(300, 0, 320, 20));
    // Both side edges follow the parent's right side and both others its top. When the root widens
    // from 320 to 480, the child moves by 160, from 300..320 to 460..480, and keeps its height on
    // the screen.
    right->setAlignment(EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_UPPERLEFT);
    right->drop();

    e->drawAll();
    EXPECT_EQ(e->getAbsolutePosition(), recti(0, 0, 320, 480)) << "orientation 0 keeps the screen's sides";

    const struct {
        video::E_ORTHO_ORIENTATION orientation;
        recti root;
        recti child;
    } cases[] = {
        {video::EOO_90, recti(0, 0, 480, 320), recti(460, 0, 480, 20)},
        {video::EOO_90, recti(0, 0, 480, 320), recti(460, 0, 480, 20)}, // a second draw changes nothing
        {video::EOO_180, recti(0, 0, 320, 480), recti(300, 0, 320, 20)},
        {video::EOO_270, recti(0, 0, 480, 320), recti(460, 0, 480, 20)},
    };
    // The same environment runs through all cases, so each layout starts from the one before. The
    // step to 180 degrees shows that the child also comes back by 160 when the root narrows again.
    for (const auto& c : cases) {
        portrait->setOrthoOrientation(c.orientation);
        e->drawAll();
        EXPECT_EQ(e->getAbsolutePosition(), c.root) << c.orientation;
        EXPECT_EQ(e->getAbsoluteClippingRect(), c.root) << c.orientation;
        EXPECT_EQ(right->getAbsolutePosition(), c.child) << c.orientation;
    }
    e->drop();
    portrait->drop();
}

TEST_F(Environment, LeftPressMovesTheFocusAndHoverIsReported)
{
    Probe* a = probe(1, recti(0, 0, 100, 100));
    Probe* b = probe(2, recti(200, 0, 300, 100));

    EXPECT_FALSE(mouse(EMIE_MOUSE_MOVED, 10, 10));
    EXPECT_EQ(takeLog(), (Log{"hovered:1"}));

    // The pointer is already over this element, so the press logs no second hovered event, only
    // the focus.
    EXPECT_FALSE(mouse(EMIE_LMOUSE_PRESSED_DOWN, 10, 10));
    EXPECT_EQ(takeLog(), (Log{"focused:1"}));
    EXPECT_EQ(env->getFocus(), a);
    EXPECT_EQ(a->Inputs, 2) << "the hovered element, then the focused one, get the pointer";

    // One press yields the whole chain: the pointer leaves 1 and enters 2, then 1 loses the focus
    // to 2 and 2 gets it from 1. Hover is settled before focus, and each focus event names the
    // other element.
    mouse(EMIE_LMOUSE_PRESSED_DOWN, 250, 50);
    EXPECT_EQ(takeLog(), (Log{"left:1", "hovered:2", "lost:1:2", "focused:2:1"}));
    EXPECT_EQ(env->getFocus(), b);

    // A press on empty screen hovers the root, whose focus means none.
    mouse(EMIE_LMOUSE_PRESSED_DOWN, 400, 300);
    EXPECT_EQ(takeLog(), (Log{"left:2", "lost:2"})) << "the root's own hover event stays inside";
    // "lost:2" above has no second id because no element takes the focus over.
    EXPECT_EQ(env->getFocus(), nullptr);

    // Outside the root nothing is hovered and the focus stays.
    mouse(EMIE_LMOUSE_PRESSED_DOWN, 10, 10);
    takeLog();
    // The point lies outside the 480 x 320 root. The empty log below shows that not even a left
    // event is reported.
    mouse(EMIE_LMOUSE_PRESSED_DOWN, 1000, 1000);
    EXPECT_EQ(env->getFocus(), a);
    EXPECT_EQ(takeLog(), Log{});
}

TEST_F(Environment, InputGoesToTheFocusThenTheHoveredElement)
{
    Probe* a = probe(1, recti(0, 0, 100, 100));
    Probe* b = probe(2, recti(200, 0, 300, 100));
    env->setFocus(a);
    a->AbsorbInput = true;
    b->AbsorbInput = true;

    EXPECT_TRUE(mouse(EMIE_MOUSE_MOVED, 250, 50));
    EXPECT_EQ(a->Inputs, 1);
    EXPECT_EQ(b->Inputs, 0) << "the focus answered";

    // The answer alone does not decide the routing: the focus element now declines, yet the
    // hovered one gets nothing because the focus is still set.
    a->AbsorbInput = false;
    EXPECT_FALSE(mouse(EMIE_MOUSE_MOVED, 250, 50));
    EXPECT_EQ(b->Inputs, 0) << "a focus that stays set keeps the event";

    EXPECT_FALSE(key(KEY_KEY_A));
    // Two pointer moves and one key make three; all went to the focus element.
    EXPECT_EQ(a->Inputs, 3);

    // A focus element that removes itself passes the event to the hovered one.
    a->RemoveOnInput = true;
    EXPECT_TRUE(mouse(EMIE_MOUSE_MOVED, 250, 50));
    // probe() kept no reference, so from here on the test looks only at the environment and at b.
    EXPECT_EQ(env->getFocus(), nullptr);
    EXPECT_TRUE(env->getChildren().size() == 1);
    EXPECT_EQ(b->Inputs, 0) << "absorbed by the focus element as it left";
    EXPECT_FALSE(key(KEY_KEY_A)) << "no focus: a key goes nowhere";
}

TEST_F(Environment, AnElementMayRemoveItselfWhileHandlingInput)
{
    Probe* a = probe(1, recti(0, 0, 100, 100));
    a->RemoveOnInput = true;
    // Hovered and focused, then gone from the tree inside its own handler:
    // the environment's references keep it alive until it lets go.
    EXPECT_TRUE(mouse(EMIE_LMOUSE_PRESSED_DOWN, 10, 10));
    EXPECT_TRUE(env->getChildren().empty());
    EXPECT_EQ(env->getFocus(), nullptr);
    // The pointer moves on while the removed element is still the one last hovered, so the
    // environment has to finish with an element that has no parent.
    mouse(EMIE_MOUSE_MOVED, 300, 300);
    EXPECT_EQ(takeLog(), (Log{"hovered:1", "focused:1", "lost:1"})) << "its left event no longer bubbles to the root";
}

TEST_F(Environment, FocusChangesCanBeRefused)
{
    Probe* a = probe(1, recti(0, 0, 100, 100));
    Probe* b = probe(2, recti(200, 0, 300, 100));

    EXPECT_TRUE(env->setFocus(a));
    EXPECT_FALSE(env->setFocus(a)) << "already focused";
    EXPECT_TRUE(env->hasFocus(a));

    // Here the old owner refuses and the new one would accept. Both setFocus and removeFocus must
    // then leave things as they were.
    a->RefuseLoss = true;
    EXPECT_FALSE(env->setFocus(b));
    EXPECT_EQ(env->getFocus(), a);
    EXPECT_FALSE(env->removeFocus(a));
    EXPECT_EQ(env->getFocus(), a);
    // Allowed again, so that the next failure can only come from b.
    a->RefuseLoss = false;

    b->RefuseFocus = true;
    EXPECT_FALSE(env->setFocus(b));
    // The old owner had agreed to give the focus up, but it keeps it because the new one declined.
    EXPECT_EQ(env->getFocus(), a);
    // Throws away what the attempts above logged, so the next log holds just the removal.
    takeLog();

    // The root never holds the focus: asking for it removes the focus.
    EXPECT_TRUE(env->setFocus(env));
    EXPECT_EQ(env->getFocus(), nullptr);
    EXPECT_EQ(takeLog(), (Log{"lost:1"}));
    EXPECT_FALSE(env->setFocus(nullptr)) << "no focus already";
}

TEST_F(Environment, RemoveFocusOfAnotherElementLeavesTheFocusAlone)
{
    Probe* a = probe(1, recti(0, 0, 100, 100));
    Probe* b = probe(2, recti(200, 0, 300, 100));
    // True means that the element does not have the focus afterwards, not that something changed.
    // setFocus differs: it returns false when there is nothing to change.
    EXPECT_TRUE(env->removeFocus(a)) << "without a focus";
    env->setFocus(a);
    takeLog();

    EXPECT_TRUE(env->removeFocus(b));
    EXPECT_EQ(env->getFocus(), a) << "the owner keeps it and misses no focus-lost event";
    EXPECT_EQ(takeLog(), Log{});

    EXPECT_TRUE(env->removeFocus(a));
    EXPECT_EQ(env->getFocus(), nullptr);
    EXPECT_EQ(takeLog(), (Log{"lost:1"}));
}

TEST_F(Environment, TabWalksTheTabOrder)
{
    Probe* a = probe(1, recti(0, 0, 10, 10));
    Probe* b = probe(2, recti(20, 0, 30, 10));
    Probe* c = probe(3, recti(40, 0, 50, 10));
    // The orders differ from the order of creation: sorted by tab order the ids are 2, 3, 1.
    a->setTabStop(true);
    a->setTabOrder(2);
    b->setTabStop(true);
    b->setTabOrder(0);
    c->setTabStop(true);
    c->setTabOrder(1);

    // From no focus, tab gives 2, 3, 1 and wraps to 2. Shift-tab then walks back over the start to
    // 1, 3, 2 and 1. Each step starts from the focus the last one left.
    const struct {
        bool shift;
        s32 expected;
    } steps[] = {{false, 2}, {false, 3}, {false, 1}, {false, 2}, {true, 1}, {true, 3}, {true, 2}, {true, 1}};
    for (const auto& s : steps) {
        EXPECT_TRUE(key(KEY_TAB, s.shift));
        ASSERT_NE(env->getFocus(), nullptr);
        EXPECT_EQ(env->getFocus()->getID(), s.expected) << (s.shift ? "shift-tab" : "tab");
    }

    // A window-like group: tab stays inside it, control-tab moves between groups.
    Probe* group = probe(10, recti(100, 100, 200, 200));
    group->setTabGroup(true);
    group->setTabStop(true);
    group->setTabOrder(0);
    // The rectangles count from the group's corner, and the tab orders 0 and 1 repeat those of b
    // and c outside. They do not clash, because the walk stays within one group.
    Probe* inner1 = probe(11, recti(0, 0, 10, 10), group);
    Probe* inner2 = probe(12, recti(20, 0, 30, 10), group);
    inner1->setTabStop(true);
    inner1->setTabOrder(0);
    inner2->setTabStop(true);
    inner2->setTabOrder(1);
    env->setFocus(inner1);
    key(KEY_TAB);
    EXPECT_EQ(env->getFocus(), inner2);
    key(KEY_TAB);
    EXPECT_EQ(env->getFocus(), inner1) << "wraps inside the group";

    // Apart from the root there is one group, so moving on from inside it ends at that same group,
    // on the group element and not on a child.
    EXPECT_TRUE(key(KEY_TAB, false, true));
    EXPECT_EQ(env->getFocus(), group) << "control-tab moves between tab groups, wrapping";
}

TEST_F(Environment, TabWithoutStopsLeavesTheFocusAndPassesTheKey)
{
    Probe* a = probe(1, recti(0, 0, 10, 10));
    a->AbsorbInput = true;
    env->setFocus(a);
    // True comes from the probe, which absorbs the key; no focus change took place.
    EXPECT_TRUE(key(KEY_TAB));
    EXPECT_EQ(env->getFocus(), a);
    EXPECT_EQ(a->Inputs, 1) << "the tab key reached the focus element";

    // Control-tab without groups picks the root: the focus goes.
    EXPECT_TRUE(key(KEY_TAB, false, true));
    EXPECT_EQ(env->getFocus(), nullptr);
}

TEST_F(Environment, OnlyGuiEventsOfOtherElementsReachTheUserReceiver)
{
    SEvent e;
    e.EventType = EET_GUI_EVENT;
    // The event is handed straight to the root with the root as its own caller, the case that must
    // not reach the application.
    e.GUIEvent.Caller = env;
    e.GUIEvent.Element = nullptr;
    e.GUIEvent.EventType = GUI_EVENT_HOVERED;
    EXPECT_FALSE(env->OnEvent(e));
    EXPECT_TRUE(receiver.Log.empty());

    e.EventType = EET_USER_EVENT;
    env->OnEvent(e);
    e.EventType = EET_MOUSE_INPUT_EVENT;
    env->OnEvent(e);
    EXPECT_EQ(receiver.Others, 1) << "a user event passes, a mouse event does not";

    e.EventType = EET_LOG_TEXT_EVENT;
    EXPECT_FALSE(env->postEventFromUser(e)) << "only pointer and key input is routed";
}

TEST_F(Environment, ClearEmptiesTheTree)
{
    // Declared before the elements because their destructors write to it through the pointer they
    // keep.
    int destroyed = 0;
    struct Counted : Probe {
        Counted(CGUIEnvironment* env, s32 id, int* d) : Probe(env, env, id, recti(0, 0, 50, 50)), D(d) {}
        ~Counted() override { ++*D; }
        int* D;
    };
    (new Counted(env, 1, &destroyed))->drop();
    (new Counted(env, 2, &destroyed))->drop();
    // The press makes one of the two both hovered and focused, so the environment holds references
    // to it besides the tree's.
    mouse(EMIE_LMOUSE_PRESSED_DOWN, 10, 10);
    ASSERT_NE(env->getFocus(), nullptr);
    env->clear();
    // The count is 2 only if every reference has gone; one still held would keep its element
    // alive.
    EXPECT_EQ(destroyed, 2) << "focus and hover references are let go too";
    EXPECT_TRUE(env->getChildren().empty());
    EXPECT_EQ(env->getFocus(), nullptr);
}

TEST_F(Environment, SkinsAndTheirAttributes)
{
    IGUISkin* classic = env->createSkin(EGST_WINDOWS_CLASSIC);
    // The count goes from 1 for the caller to 2 once setSkin takes its own reference, and back to
    // 1 with the drop. After that the pointer is good only while this skin is the current one.
    EXPECT_EQ(classic->getReferenceCount(), 1) << "owned by the caller";
    EXPECT_NE(env->getSkin(), classic) << "not made current";
    EXPECT_EQ(classic->getFont(), env->getBuiltInFont());
    env->setSkin(classic);
    EXPECT_EQ(classic->getReferenceCount(), 2);
    classic->drop();

    classic->setColor(EGDC_WINDOW, video::SColor(0x12345678));
    io::CAttributes* out = new io::CAttributes();
    env->serializeAttributes(out);
    // The name of the look is stored next to the colours, so that reading can tell whether the
    // current skin fits or a new one is needed.
    EXPECT_EQ(out->getAttributeAsString("Skin"), core::stringc("windowsClassic"));
    EXPECT_EQ(out->getAttributeAsColor("Window"), video::SColor(0x12345678));

    // Same look: the current skin reads the values.
    classic->setColor(EGDC_WINDOW, video::SColor(0));
    env->deserializeAttributes(out);
    EXPECT_EQ(env->getSkin(), classic);
    EXPECT_EQ(classic->getColor(EGDC_WINDOW), video::SColor(0x12345678));

    // Another look: a new skin of it becomes current and reads them.
    out->setAttribute("Skin", "burning");
    env->deserializeAttributes(out);
    ASSERT_NE(env->getSkin(), nullptr);
    EXPECT_EQ(env->getSkin()->getType(), EGST_BURNING_SKIN);
    EXPECT_EQ(env->getSkin()->getColor(EGDC_WINDOW), video::SColor(0x12345678));
    // The environment is the sole owner of a skin it made while reading. The classic skin has been
    // replaced, so its pointer is not used again.
    EXPECT_EQ(env->getSkin()->getReferenceCount(), 1);

    // A look the table does not name gives the unknown look.
    out->setAttribute("Skin", "no such look");
    env->deserializeAttributes(out);
    EXPECT_EQ(env->getSkin()->getType(), EGST_UNKNOWN);
    out->drop();

    env->setSkin(nullptr);
    io::CAttributes* none = new io::CAttributes();
    env->serializeAttributes(none);
    // Without a skin nothing is written, not even a name.
    EXPECT_EQ(none->getAttributeCount(), 0u);
    none->drop();
}

TEST_F(Environment, FactoriesAreKeptInOrder)
{
    // An index past the end gives null, so callers can probe without checking the count first.
    EXPECT_EQ(env->getGUIElementFactory(1000), nullptr);
    const u32 before = env->getRegisteredGUIElementFactoryCount();
    env->registerGUIElementFactory(nullptr);
    // A null factory is ignored and takes up no slot.
    EXPECT_EQ(env->getRegisteredGUIElementFactoryCount(), before);
    // A type name that no factory knows gives null and adds nothing to the tree.
    EXPECT_EQ(env->addGUIElement("no such type"), nullptr);
}

TEST_F(Environment, StaticTextUnderTheRootLivesAsLongAsItStaysInTheTree)
{
    IGUIStaticText* text = env->addStaticText(L"fps", recti(370, 70, 480, 320));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getParent(), static_cast<IGUIElement*>(env));
    EXPECT_EQ(text->getReferenceCount(), 1) << "the root is the only owner";
    EXPECT_EQ(text->getID(), -1);
    EXPECT_TRUE(text->isWordWrapEnabled());
    // The root held the only reference, so this destroys the text and the pointer must not be used
    // afterwards.
    text->remove();
    EXPECT_TRUE(env->getChildren().empty());
}
