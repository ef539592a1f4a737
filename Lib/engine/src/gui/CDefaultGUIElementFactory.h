#pragma once

#include "IGUIElementFactory.h"

namespace zoz {
namespace gui {

/// Creates the toolkit's own elements through the environment's creation
/// operations, each with identifier -1 and a default rectangle.
class CDefaultGUIElementFactory : public IGUIElementFactory {
public:
    /// The environment is not counted, so that it and its factory do not
    /// keep each other alive.
    explicit CDefaultGUIElementFactory(IGUIEnvironment* env) : Environment(env) {}

    IGUIElement* addGUIElement(EGUI_ELEMENT_TYPE type, IGUIElement* parent = nullptr) override;
    IGUIElement* addGUIElement(const c8* typeName, IGUIElement* parent = nullptr) override;
    s32 getCreatableGUIElementTypeCount() const override { return EGUIET_COUNT; }
    EGUI_ELEMENT_TYPE getCreateableGUIElementType(s32 idx) const override;
    const c8* getCreateableGUIElementTypeName(s32 idx) const override;
    const c8* getCreateableGUIElementTypeName(EGUI_ELEMENT_TYPE type) const override;

private:
    IGUIEnvironment* Environment;
};

} // namespace gui
} // namespace zoz
