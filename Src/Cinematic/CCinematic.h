#pragma once

// One cinematic of a stage: its threads (camera, event, actor), each a list
// of keys in frame order whose commands run when the cinematic's frame clock
// reaches them, and its playback state.

#include <cstddef>
#include <utility>
#include <vector>

class CActorBase;
class CCinematicManager;
class CLevelFileReader;

struct _CinematicCommand {
    int opcode = 0;
    std::vector<int> args;
};

struct _CinematicKey {
    int frame = 0;
    std::vector<_CinematicCommand> commands;
};

struct _CinematicThreadInfo {
    enum { CAMERA = 0, EVENT = 1, ACTOR = 2 };
    int type = 0;
    int targetId = 0;
    /// Looked up when the cinematic starts and stops; null for camera and event threads.
    CActorBase* actor = nullptr;
    std::vector<_CinematicKey> keys;
    /// For each key, the latest frame among it and the keys before it: the
    /// key due at a frame is found by a binary search over these, whatever
    /// order the file gave the keys in.
    std::vector<int> latestFrames;
    /// Per-frame velocities: 8 floats for a camera thread, 4 for an actor thread.
    std::vector<float> speed;
};

class CCinematic {
public:
    explicit CCinematic(CCinematicManager* manager) : m_pManager(manager) {}

    /// Reads one cinematic record of the level file.
    bool LoadFromFile(CLevelFileReader& reader, int position = 0);

    /// Takes its actors and the camera over and runs from frame 0.
    void Start();
    /// Hands actors and camera back; the manager's current one ends.
    void Stop();
    void Pause();
    void Resume();
    /// One frame: every thread at the current frame, then the clock.
    void Update();
    /// Runs every remaining command at once and stops (when skippable).
    void Skip();
    /// The thread's key at frame, and the lead-in velocities to its next key.
    void UpdateThread(_CinematicThreadInfo* thread, int frame);

    int m_nID = 0;
    /// Length in frames.
    int m_nLength = 0;
    std::vector<_CinematicThreadInfo> m_Threads;
    bool m_bRunning = false;
    bool m_bBackground = false;
    bool m_bLooping = false;
    int m_nCurrentFrame = 0;
    bool m_bSkippable = true;
    bool m_bSkipped = false;
    bool m_bPaused = false;
    CCinematicManager* m_pManager = nullptr;
    float m_TimedEyeVelocity[3] = {0, 0, 0};
    float m_TimedLookAtVelocity[3] = {0, 0, 0};

private:
    CActorBase* findActor(int id) const;
    void runCameraCommand(const _CinematicCommand& c);
    void runEventCommand(const _CinematicCommand& c);
    void runActorCommand(_CinematicThreadInfo* thread, const _CinematicCommand& c);
    void cameraLeadIn(_CinematicThreadInfo* thread, const _CinematicCommand& c, int frames);
    void actorLeadIn(_CinematicThreadInfo* thread, const _CinematicCommand& c, int frames, const int* keyPosition);
    /// One step of the frame clock; false once the cinematic stopped.
    bool advance();
    /// One step of the clock while skipping: frames at which no thread has a
    /// key pass at once, and only the threads keyed at the frame run.
    void skipStep(long long& framesLeft, std::vector<std::pair<int, std::size_t>>& due, int& dueFrame);

    bool m_bSkipping = false;
};
