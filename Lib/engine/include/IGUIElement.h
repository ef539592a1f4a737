#pragma once

// The base of every GUI element: tree links, layout rectangles and the rule
// by which an element follows its parent, the common flags and texts, the
// keyboard tab order, hit testing, search by identifier and the base
// attributes. Also the numbering of element types and GUI event kinds.

#include "IAttributeExchangingObject.h"
#include "IEventReceiver.h"
#include "dimension2d.h"
#include "position2d.h"
#include "rect.h"
#include "zozList.h"
#include "zozString.h"

namespace zoz {
namespace io {
class IAttributes;
}
namespace gui {

class IGUIEnvironment;

/// How one edge of an element follows its parent.
enum EGUI_ALIGNMENT : s32 {
    /// Follows the parent's upper-left corner (does not move on resize).
    EGUIA_UPPERLEFT = 0,
    /// Follows the parent's lower-right corner (moves by the full change).
    EGUIA_LOWERRIGHT,
    /// Follows the parent's centre (moves by half the change).
    EGUIA_CENTER,
    /// Keeps a fixed fraction of the parent's width or height.
    EGUIA_SCALE
};

/// Names of the alignments as written in attribute sets; null-terminated.
extern const c8* const GUIAlignmentNames[];

/// Kinds of GUI elements.
enum EGUI_ELEMENT_TYPE {
    EGUIET_BUTTON = 0,
    EGUIET_CHECK_BOX,
    EGUIET_COMBO_BOX,
    EGUIET_CONTEXT_MENU,
    EGUIET_MENU,
    EGUIET_EDIT_BOX,
    EGUIET_FILE_OPEN_DIALOG,
    EGUIET_COLOR_SELECT_DIALOG,
    EGUIET_IN_OUT_FADER,
    EGUIET_IMAGE,
    EGUIET_LIST_BOX,
    EGUIET_MESH_VIEWER,
    EGUIET_MESSAGE_BOX,
    EGUIET_MODAL_SCREEN,
    EGUIET_SCROLL_BAR,
    EGUIET_SPIN_BOX,
    EGUIET_STATIC_TEXT,
    EGUIET_TAB,
    EGUIET_TAB_CONTROL,
    EGUIET_TABLE,
    EGUIET_TOOL_BAR,
    EGUIET_WINDOW,
    /// Number of named types.
    EGUIET_COUNT,
    /// The environment's root element; also the answer for an unknown name.
    EGUIET_ELEMENT,
    EGUIET_FORCE_32_BIT = 0x7fffffff
};

/// Names of the element types 0 to 21; null-terminated.
extern const c8* const GUIElementTypeNames[];

/// Kinds of GUI events (the EventType of SEvent::SGUIEvent).
enum EGUI_EVENT_TYPE {
    GUI_EVENT_FOCUS_LOST = 0,
    GUI_EVENT_FOCUSED,
    GUI_EVENT_HOVERED,
    GUI_EVENT_LEFT,
    GUI_EVENT_CLOSED,
    GUI_EVENT_BUTTON_CLICKED,
    GUI_EVENT_SCROLL_BAR_CHANGED,
    GUI_EVENT_CHECK_BOX_CHANGED,
    GUI_EVENT_LIST_BOX_CHANGED,
    GUI_EVENT_LIST_BOX_SELECTED_AGAIN,
    GUI_EVENT_FILE_SELECTED,
    GUI_EVENT_FILE_CHOOSE_CANCELLED,
    GUI_EVENT_MESSAGE_BOX_YES,
    GUI_EVENT_MESSAGE_BOX_NO,
    GUI_EVENT_MESSAGE_BOX_OK,
    GUI_EVENT_MESSAGE_BOX_CANCEL,
    GUI_EVENT_EDIT_BOX_ENTER,
    GUI_EVENT_TAB_CHANGED,
    GUI_EVENT_MENU_ITEM_SELECTED,
    GUI_EVENT_COMBO_BOX_CHANGED,
    GUI_EVENT_SPIN_BOX_CHANGED,
    GUI_EVENT_TABLE_CHANGED,
    GUI_EVENT_TABLE_HEADER_CHANGED,
    GUI_EVENT_TABLE_SELECTED_AGAIN
};

class IGUIElement : public virtual io::IAttributeExchangingObject, public IEventReceiver {
public:
    /// Joins `parent` (when given) and takes its first placement from it.
    IGUIElement(EGUI_ELEMENT_TYPE type, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
                const core::rect<s32>& rectangle);

    /// Releases every child.
    ~IGUIElement() override;

    /// Passes the event to the parent; false without one.
    bool OnEvent(const SEvent& event) override;

    /// Lays out this element and, recursively, its children.
    virtual void updateAbsolutePosition();

    /// True when the point lies inside the clipping rectangle, edges included.
    virtual bool isPointInside(const core::position2d<s32>& point) const;

    /// Takes a reference on the child and makes it the front-most child.
    /// The element itself and its ancestors are refused, so the tree stays
    /// free of cycles.
    virtual void addChild(IGUIElement* child);
    /// Unlinks and drops a child; an element that is not a child is ignored.
    virtual void removeChild(IGUIElement* child);
    /// Leaves the parent (which may destroy this element).
    virtual void remove();

    /// Draws the children back to front when visible.
    virtual void draw();
    /// Passes the time on to the children when visible.
    virtual void OnPostRender(u32 timeMs);

    /// Moves the desired rectangle by the offset and lays out again.
    virtual void move(core::position2d<s32> absoluteMovement);

    virtual bool isVisible() const { return IsVisible; }
    virtual void setVisible(bool visible) { IsVisible = visible; }
    virtual bool isSubElement() const { return IsSubElement; }
    virtual void setSubElement(bool subElement) { IsSubElement = subElement; }
    virtual bool isEnabled() const { return IsEnabled; }
    virtual void setEnabled(bool enabled) { IsEnabled = enabled; }

    /// A null text is stored as the empty string.
    virtual void setText(const wchar_t* text);
    virtual const wchar_t* getText() const { return Text.c_str(); }
    virtual void setToolTipText(const wchar_t* text);
    virtual const core::stringw& getToolTipText() const { return ToolTipText; }

    virtual s32 getID() const { return ID; }
    virtual void setID(s32 id) { ID = id; }

    /// Moves a child to the end of the list (front-most); false when it is
    /// not a child.
    virtual bool bringToFront(IGUIElement* child);

    virtual const core::list<IGUIElement*>& getChildren() const { return Children; }

    /// The first descendant with this identifier (depth first, pre-order).
    virtual IGUIElement* getElementFromId(s32 id, bool searchChildren = false) const;

    /// The type's name, or null for a type without one.
    virtual const c8* getTypeName() const;

    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

    /// The front-most visible element under the point, or null.
    IGUIElement* getElementFromPoint(const core::position2d<s32>& point);

    /// Tab-order search below this element. `first` collects the wrap-around
    /// target, `closest` the nearest order after (or before, when reversing)
    /// `startOrder`; true when the exact next order was found.
    bool getNextElement(s32 startOrder, bool reverse, bool group, IGUIElement*& first, IGUIElement*& closest,
                        bool includeInvisible = false) const;

    IGUIElement* getParent() const { return Parent; }
    const core::rect<s32>& getRelativePosition() const { return RelativeRect; }
    const core::rect<s32>& getAbsolutePosition() const { return AbsoluteRect; }
    const core::rect<s32>& getAbsoluteClippingRect() const { return AbsoluteClippingRect; }
    EGUI_ELEMENT_TYPE getType() const { return Type; }
    IGUIEnvironment* getEnvironment() const { return Environment; }

    /// Sets the desired rectangle (relative to the parent) and lays out.
    void setRelativePosition(const core::rect<s32>& r);
    /// Stores the four edge alignments; no layout.
    void setAlignment(EGUI_ALIGNMENT left, EGUI_ALIGNMENT right, EGUI_ALIGNMENT top, EGUI_ALIGNMENT bottom);
    /// 0 in a component means no limit.
    void setMaxSize(core::dimension2d<s32> size);
    /// Components below 1 are raised to 1.
    void setMinSize(core::dimension2d<s32> size);
    const core::dimension2d<s32>& getMaxSize() const { return MaxSize; }
    const core::dimension2d<s32>& getMinSize() const { return MinSize; }

    bool isNotClipped() const { return NoClip; }
    void setNotClipped(bool noClip) { NoClip = noClip; }
    bool isIgnoringAllClipping() const { return IgnoreAllClipping; }
    void setIgnoreAllClipping(bool ignore) { IgnoreAllClipping = ignore; }

    bool isTabStop() const { return IsTabStop; }
    void setTabStop(bool enable) { IsTabStop = enable; }
    s32 getTabOrder() const { return TabOrder; }
    /// A negative index takes the next free number of the element's cycle.
    void setTabOrder(s32 index);
    bool isTabGroup() const { return IsTabGroup; }
    void setTabGroup(bool isGroup) { IsTabGroup = isGroup; }
    /// The nearest of this element and its ancestors that is a tab group.
    IGUIElement* getTabGroup();

protected:
    /// Places the element in its parent without laying out its children.
    void placeInParent();

    core::list<IGUIElement*> Children;
    IGUIElement* Parent;
    core::rect<s32> RelativeRect;
    core::rect<s32> AbsoluteRect;
    core::rect<s32> AbsoluteClippingRect;
    core::rect<s32> DesiredRect;
    core::rect<s32> LastParentRect;
    core::rect<f32> ScaleRect;
    core::dimension2d<s32> MaxSize;
    core::dimension2d<s32> MinSize;
    bool IsVisible;
    bool IsEnabled;
    bool IsSubElement;
    bool NoClip;
    bool IgnoreAllClipping;
    core::stringw Text;
    core::stringw ToolTipText;
    s32 ID;
    bool IsTabStop;
    s32 TabOrder;
    bool IsTabGroup;
    EGUI_ALIGNMENT AlignLeft;
    EGUI_ALIGNMENT AlignRight;
    EGUI_ALIGNMENT AlignTop;
    EGUI_ALIGNMENT AlignBottom;
    IGUIEnvironment* Environment;
    EGUI_ELEMENT_TYPE Type;

private:
    bool isSelfOrAncestor(const IGUIElement* element) const;
    /// Stores the fraction of every scale-aligned edge of the desired rectangle.
    void storeScaleFractions();
};

} // namespace gui
} // namespace zoz
