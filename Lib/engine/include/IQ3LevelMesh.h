#pragma once

#include "IAnimatedMesh.h"
#include "IQ3Shader.h"

namespace zoz {
namespace scene {

/// A Quake 3 level: an animated mesh of one frame whose getMesh gives the
/// geometry mesh (0), the mesh of the faces drawn with shaders (1) and a
/// third mesh that stays empty (2), and which hands out the level's shaders
/// and entities.
class IQ3LevelMesh : public IAnimatedMesh {
public:
    /// The shader of that name, reading its script file when needed: the
    /// name itself when fileNameIsValid, else "scripts/<folder>.shader" of
    /// the name's last folder. Null when not found.
    virtual const quake3::SShader* getShader(const c8* filename, bool fileNameIsValid = true) = 0;
    /// The shader at that position (low 16 bits of the index), or null.
    virtual const quake3::SShader* getShader(u32 index) const = 0;
    /// The level's entities, sorted by class name.
    virtual quake3::tQ3EntityList& getEntityList() = 0;
    /// Drops the mesh of that index (0 geometry, 1 shaders, 2 third).
    virtual void releaseMesh(s32 index) = 0;
};

} // namespace scene
} // namespace zoz
