#pragma once

#include "ISceneCollisionManager.h"

namespace zoz {
namespace video {
class IVideoDriver;
}
namespace scene {

class ISceneManager;

// Stand-in: the real collision manager picks nodes and slides ellipsoids;
// this one answers no queries.
class CSceneCollisionManager : public ISceneCollisionManager
{
public:
    CSceneCollisionManager(ISceneManager* smgr, video::IVideoDriver* driver)
    {
        (void)smgr;
        (void)driver;
    }
};

} // namespace scene
} // namespace zoz
