#pragma once

// Creates GUI elements by type number or type name; the environment asks its
// factories in registration order.

#include "IGUIElement.h"

namespace zoz {
namespace gui {

class IGUIElementFactory : public virtual IReferenceCounted {
public:
    virtual ~IGUIElementFactory() {}

    /// A new element of that type under `parent` (the root when null), or
    /// null for a type this factory does not make. The pointer is borrowed.
    virtual IGUIElement* addGUIElement(EGUI_ELEMENT_TYPE type, IGUIElement* parent = nullptr) = 0;
    /// The same by type name (compared exactly).
    virtual IGUIElement* addGUIElement(const c8* typeName, IGUIElement* parent = nullptr) = 0;

    virtual s32 getCreatableGUIElementTypeCount() const = 0;
    /// The type at that index, or EGUIET_ELEMENT out of range.
    virtual EGUI_ELEMENT_TYPE getCreateableGUIElementType(s32 idx) const = 0;
    /// The name at that index, or null out of range.
    virtual const c8* getCreateableGUIElementTypeName(s32 idx) const = 0;
    /// The name of a type this factory makes, or null.
    virtual const c8* getCreateableGUIElementTypeName(EGUI_ELEMENT_TYPE type) const = 0;
};

} // namespace gui
} // namespace zoz
