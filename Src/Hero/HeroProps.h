#pragma once

// Helpers for the props the hero's figures carry (broom, wind, key glow,
// dizzy stars, the companion's light burst): loaded scenes whose first
// animator drives their one effect clip.

namespace zoz {
namespace scene {
class ISceneNode;
class ITimelineController;
} // namespace scene
} // namespace zoz

namespace HeroProps {

/// The timeline of a scene's first animator, set to the start of clip 0
/// and looping or not; null when the scene has no animator.
zoz::scene::ITimelineController* firstTimeline(zoz::scene::ISceneNode* node, bool loop);

} // namespace HeroProps
