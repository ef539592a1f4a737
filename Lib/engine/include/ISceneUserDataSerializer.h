#pragma once

namespace zoz {
namespace io {
class IAttributes;
}
namespace scene {

class ISceneNode;

/// The application's own data of nodes in scene files; the engine has no
/// implementation of its own.
class ISceneUserDataSerializer
{
public:
    virtual ~ISceneUserDataSerializer() {}

    /// A node (or the scene's root) was read completely, its children included.
    virtual void onSceneNodeRead(ISceneNode* node) = 0;

    /// One attribute set of the node's user data (owned by the reader).
    virtual void readNodeUserData(ISceneNode* node, io::IAttributes* userData) = 0;

    /// The user data to write for a node, or null; the writer drops it after writing.
    virtual io::IAttributes* createNodeUserData(ISceneNode* node) = 0;
};

} // namespace scene
} // namespace zoz
