#pragma once

namespace zoz {
namespace io {
class IAttributes;
}
namespace scene {

class ISceneNode;

/// Reads and writes the user's own data of nodes in scene files.
class ISceneUserDataSerializer
{
public:
    virtual ~ISceneUserDataSerializer() {}
    /// Called for every node read with the user data found for it.
    virtual void OnReadUserData(ISceneNode* forSceneNode, io::IAttributes* userData) = 0;
    /// The user data to write for a node (one reference for the caller), or null.
    virtual io::IAttributes* createUserData(ISceneNode* forSceneNode) = 0;
};

} // namespace scene
} // namespace zoz
