#pragma once

// An animated effect mesh that is shown while its clip plays: the root node
// of a loaded effect scene, the timeline controller of its first animator and
// whether the record may be handed out again.

namespace zoz { namespace scene {
class ISceneNode;
class ITimelineController;
} }

struct SSfx3DSprite {
    zoz::scene::ISceneNode* pNode = nullptr;
    zoz::scene::ITimelineController* pTimeline = nullptr;
    bool bFree = true;

    /// End of a clip for pooled records: frees the record, hides its node,
    /// switches looping off and rewinds the timeline to 0.
    static void AnimFinished(zoz::scene::ITimelineController* controller, void* record);
    /// End of a clip for records that actors drive themselves: only frees it.
    static void AnimFinishedNew(zoz::scene::ITimelineController* controller, void* record);

    /// Loads the effect scene `file` into the record (null when it cannot be
    /// loaded); when the scene's first animator has a positive length, hooks
    /// AnimFinished on its timeline and switches looping on. The node is not
    /// placed in the scene.
    void LoadScene(const char* file);
    /// Stops a busy record the way AnimFinished does.
    void Rewind();
    /// Plays the clip once at a point: a free record is marked busy, shown,
    /// placed and its looping switched off (a busy one is left alone).
    void PlayAt(float x, float y, float z);
};
