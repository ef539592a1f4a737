#pragma once

// Where the effects build and draw: the engine device's scene manager and
// video driver, unless a run without the game's device (a benchmark over the
// null driver) names others.

namespace zoz {
namespace scene { class ISceneManager; }
namespace video { class IVideoDriver; }
} // namespace zoz

zoz::scene::ISceneManager* SfxSceneManager();
zoz::video::IVideoDriver* SfxVideoDriver();
/// Replaces the engine device's scene manager and driver; nulls return to them.
void SfxUseEngine(zoz::scene::ISceneManager* sceneManager, zoz::video::IVideoDriver* driver);
