#pragma once

// Tangent buffers for normal-mapped materials: the scene manager's mesh
// manipulator makes a copy of the buffer over tangent vertices.

#include "CMeshManipulator.h"
#include "IMeshBuffer.h"
#include "ISceneManager.h"
#include "SMesh.h"

namespace zoz {
namespace scene {
namespace meshformats {

/// A new buffer of tangent vertices with the source's material (one
/// reference, the caller's), or null without a mesh manipulator. Normals are
/// taken as they are.
inline IMeshBuffer* createTangentBuffer(ISceneManager* manager, IMeshBuffer* source)
{
    CMeshManipulator* manipulator = manager ? manager->getMeshManipulator() : 0;
    if (!manipulator)
        return 0;
    SMesh* alone = new SMesh();
    alone->addMeshBuffer(source);
    SMesh* withTangents = manipulator->createMeshWithTangents(alone, false, false, false);
    alone->drop();
    IMeshBuffer* result = 0;
    if (withTangents) {
        if (withTangents->getMeshBufferCount() > 0) {
            result = withTangents->getMeshBuffer(0);
            result->grab();
        }
        withTangents->drop();
    }
    return result;
}

} // namespace meshformats
} // namespace scene
} // namespace zoz
