#pragma once

// The factory the heroes, the dragon, the ally and the mini-games' actors
// build their models through: like the engine's, except that each skinned
// mesh keeps skin buffers of its own from the game's video driver instead of
// taking scratch buffers every frame.

#include "CColladaFactory.h"

namespace zoz {
namespace collada {

class MCColladaFactory : public CColladaFactory {
public:
    ~MCColladaFactory() override {}

    scene::IColladaMesh* createSkin(const CColladaDatabase& database, const SController* controller,
                                    const res::vector<res::String>* names, IRootSceneNode* root) override;
};

} // namespace collada
} // namespace zoz
