/*
 * Turns an element type, or its name, into a live GUI element by calling the matching creation
 * method of the environment. The name overload only translates its text into a type and then
 * relies on the type overload, so both share one switch. The remaining methods let a caller walk
 * through the types by index and read their names, with bounds checks in front of the name table.
 */
#include "CDefaultGUIElementFactory.h"

#include "IGUIButton.h"
#include "IGUICheckBox.h"
#include "IGUIColorSelectDialog.h"
#include "IGUIComboBox.h"
#include "IGUIContextMenu.h"
#include "IGUIEditBox.h"
#include "IGUIEnvironment.h"
#include "IGUIFileOpenDialog.h"
#include "IGUIImage.h"
#include "IGUIInOutFader.h"
#include "IGUIListBox.h"
#include "IGUIMeshViewer.h"
#include "IGUIScrollBar.h"
#include "IGUISpinBox.h"
#include "IGUIStaticText.h"
#include "IGUITabControl.h"
#include "IGUITable.h"
#include "IGUIToolBar.h"
#include "IGUIWindow.h"

#include <cstring>

namespace zoz {
namespace gui {

IGUIElement* CDefaultGUIElementFactory::addGUIElement(EGUI_ELEMENT_TYPE type, IGUIElement* parent)
{
    // A placeholder size for the creation calls that take a rectangle; the caller is expected to
    // set the real geometry afterwards. Calls such as addMenu and addToolBar take none.
    const core::rect<s32> r(0, 0, 100, 100);
    switch (type) {
    case EGUIET_BUTTON:
        return Environment->addButton(r, parent);
    case EGUIET_CHECK_BOX:
        return Environment->addCheckBox(false, r, parent);
    case EGUIET_EDIT_BOX:
        return Environment->addEditBox(nullptr, r, true, parent, -1);
    case EGUIET_SPIN_BOX:
        return Environment->addSpinBox(nullptr, r, parent, -1);
    case EGUIET_COMBO_BOX:
        return Environment->addComboBox(r, parent);
    case EGUIET_CONTEXT_MENU:
        return Environment->addContextMenu(r, parent);
    case EGUIET_MENU:
        return Environment->addMenu(parent);
    case EGUIET_TOOL_BAR:
        return Environment->addToolBar(parent);
    case EGUIET_TAB_CONTROL:
        return Environment->addTabControl(r, parent, false, true, -1);
    case EGUIET_TAB:
        return Environment->addTab(r, parent, -1);
    case EGUIET_FILE_OPEN_DIALOG:
        return Environment->addFileOpenDialog(nullptr, true, parent, -1);
    case EGUIET_COLOR_SELECT_DIALOG:
        return Environment->addColorSelectDialog(nullptr, true, parent, -1);
    case EGUIET_TABLE:
        return Environment->addTable(r, parent, -1, false);
    case EGUIET_MESH_VIEWER:
        return Environment->addMeshViewer(r, parent);
    case EGUIET_LIST_BOX:
        return Environment->addListBox(r, parent);
    case EGUIET_MESSAGE_BOX:
        return Environment->addMessageBox(nullptr, nullptr, false, 0, parent, -1);
    case EGUIET_MODAL_SCREEN:
        return Environment->addModalScreen(parent);
    case EGUIET_WINDOW:
        return Environment->addWindow(r, false, nullptr, parent, -1);
    case EGUIET_SCROLL_BAR:
        return Environment->addScrollBar(false, r, parent);
    case EGUIET_IN_OUT_FADER:
        return Environment->addInOutFader(nullptr, parent, -1);
    case EGUIET_IMAGE:
        return Environment->addImage(nullptr, core::position2d<s32>(0, 0), true, parent, -1, nullptr);
    case EGUIET_STATIC_TEXT:
        return Environment->addStaticText(nullptr, r, false, true, parent, -1, false);
    // Reached by EGUIET_ELEMENT and by any value without a case above, so callers must be ready
    // for null.
    default:
        return nullptr;
    }
}

IGUIElement* CDefaultGUIElementFactory::addGUIElement(const c8* typeName, IGUIElement* parent)
{
    // Stays in place when the name is null or matches nothing; the type overload has no case for
    // it and returns null.
    EGUI_ELEMENT_TYPE type = EGUIET_ELEMENT;
    if (typeName) {
        // The table ends with a null entry, and a name's position is its enum value, so table and
        // enum must keep the same order. The comparison is case-sensitive.
        for (s32 i = 0; GUIElementTypeNames[i]; ++i) {
            if (!std::strcmp(typeName, GUIElementTypeNames[i])) {
                type = (EGUI_ELEMENT_TYPE)i;
                break;
            }
        }
    }
    return addGUIElement(type, parent);
}

EGUI_ELEMENT_TYPE CDefaultGUIElementFactory::getCreateableGUIElementType(s32 idx) const
{
    // The unsigned cast covers both bounds with one comparison: an index of -1 becomes 4294967295,
    // fails the test and gives EGUIET_ELEMENT.
    return (u32)idx < (u32)EGUIET_COUNT ? (EGUI_ELEMENT_TYPE)idx : EGUIET_ELEMENT;
}

const c8* CDefaultGUIElementFactory::getCreateableGUIElementTypeName(s32 idx) const
{
    // Null answers an index outside the enum, which keeps the table's terminating entry and
    // anything beyond it from being read by index.
    return (u32)idx < (u32)EGUIET_COUNT ? GUIElementTypeNames[idx] : nullptr;
}

const c8* CDefaultGUIElementFactory::getCreateableGUIElementTypeName(EGUI_ELEMENT_TYPE type) const
{
    return (u32)type < (u32)EGUIET_COUNT ? GUIElementTypeNames[type] : nullptr;
}

} // namespace gui
} // namespace zoz
