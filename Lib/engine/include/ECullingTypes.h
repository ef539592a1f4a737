#pragma once

namespace zoz {
namespace scene {

/// How the scene manager decides whether a node is outside the view.
enum E_CULLING_TYPE {
    EAC_OFF = 0,
    /// The node's box against the view frustum's box.
    EAC_BOX = 1,
    /// The box test, then the six frustum planes.
    EAC_FRUSTUM_BOX = 2,
    /// The box test, then the left, right and far planes only.
    EAC_FRUSTUM_BOX_3 = 8
};

/// Attribute names of the culling kinds, closed by a null entry.
extern const char* const AutomaticCullingNames[];

/// The attribute name of a culling value; null for a value without one.
const char* getAutomaticCullingName(int culling);

/// The culling value of an attribute name; -1 when the name is unknown.
int getAutomaticCullingFromName(const char* name);

} // namespace scene
} // namespace zoz
