#pragma once

#include "zozTypes.h"

namespace zoz {
namespace io {
class IReadFile;
}
namespace scene {
class ISceneNode;
}
namespace collada {

// Stand-in: the binary scene runtime's factory of scene objects.
class CColladaFactory
{
};

// Stand-in: the binary scene runtime builds the scene graph of a .bdae file;
// this one builds none.
class CColladaDatabase
{
public:
    /// The root of the scene built from the file, or null.
    static scene::ISceneNode* constructScene(io::IReadFile* file, bool createInstances, CColladaFactory* factory)
    {
        (void)file;
        (void)createInstances;
        (void)factory;
        return 0;
    }

    static CColladaFactory DefaultFactory;
};

inline CColladaFactory CColladaDatabase::DefaultFactory;

} // namespace collada
} // namespace zoz
