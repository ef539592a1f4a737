/*
 * Loads cinematics from level data and plays them frame by frame. A cinematic holds threads for
 * actors, the camera or events; a thread holds keys, each a frame with commands. When the clock
 * reaches a key, UpdateThread runs its commands and then derives per-frame speeds from the
 * following key, which the actor or camera reads through a pointer into the thread. Start binds
 * the actors before playback, advance runs the threads before moving the clock, and Stop releases
 * everything. Skip runs the remaining keys through the same UpdateThread while jumping over frames
 * without any.
 */
#include "CCinematic.h"

#include "CLevelFileReader.h"
#include "LevelValues.h"

#include <cstdio>

namespace {

// The smallest stored sizes, against which every count is checked before
// anything is sized from it.
const size_t kThreadSize = 12;  // target, type, key count
const size_t kKeySize = 8;      // frame, command count
const size_t kCommandSize = 8;  // opcode, argument count
// Upper bound passed to ReadCount for every count, 16777216, alongside the smallest size of one
// element.
const int kCountLimit = 1 << 24;

} // namespace

// Reads threads, keys, commands and arguments depth first, each count before its elements. The
// first failed read returns false and leaves what was read so far in place, so the object is not
// fit to play then.
bool CCinematic::LoadFromFile(CLevelFileReader& reader, int position)
{
    int threadCount = 0;
    if (!reader.ReadInt(m_nID) || !reader.ReadInt(m_nLength)
        || !reader.ReadCount(threadCount, kThreadSize, kCountLimit, "cinematic thread"))
        return false;
    // Sized once before the loop: the warning text below finds a thread's number from its address,
    // which needs the vector to stay put.
    m_Threads.resize((size_t)threadCount);
    for (_CinematicThreadInfo& thread : m_Threads) {
        int keyCount = 0;
        if (!reader.ReadInt(thread.targetId) || !reader.ReadInt(thread.type)
            || !reader.ReadCount(keyCount, kKeySize, kCountLimit, "cinematic key"))
            return false;
        thread.keys.resize((size_t)keyCount);
        for (_CinematicKey& key : thread.keys) {
            int commandCount = 0;
            if (!reader.ReadInt(key.frame) || !reader.ReadCount(commandCount, kCommandSize, kCountLimit, "cinematic command"))
                return false;
            key.commands.resize((size_t)commandCount);
            for (_CinematicCommand& command : key.commands) {
                int argumentCount = 0;
                if (!reader.ReadInt(command.opcode)
                    || !reader.ReadCount(argumentCount, 4, kCountLimit, "cinematic argument"))
                    return false;
                command.args.resize((size_t)argumentCount);
                for (int& a : command.args)
                    if (!reader.ReadInt(a))
                        return false;
                // Arguments are points, times, ids and property values: all
                // held within the level bounds, one warning for each moved.
                for (size_t n = 0; n < command.args.size(); ++n) {
                    char field[64];
                    std::snprintf(field, sizeof(field), "thread %u key frame %d opcode %d argument %u",
                                  (unsigned)(&thread - m_Threads.data()), key.frame, command.opcode, (unsigned)n);
                    command.args[n] = reader.Parameter(command.args[n], "cinematic", position, field);
                }
            }
        }
        // Keeps the highest frame seen up to each key, a rising list that can be searched by
        // halves even if the keys are not in order. Keys at 0, 30, 20, 60 give 0, 30, 30, 60. A
        // key that follows one with the same or a later frame is therefore not reached in
        // playback.
        thread.latestFrames.reserve(thread.keys.size());
        for (const _CinematicKey& key : thread.keys)
            thread.latestFrames.push_back(thread.latestFrames.empty() || key.frame > thread.latestFrames.back()
                                              ? key.frame
                                              : thread.latestFrames.back());
        // The camera uses 0-2 for the eye, 3-5 for the look-at and 6 for the roll; an actor uses
        // 0-2 for movement and 3 for turning. Raw pointers to this storage are handed out during
        // playback, so it must not be resized afterwards.
        if (thread.type == _CinematicThreadInfo::CAMERA)
            thread.speed.assign(8, 0.0f);
        else if (thread.type == _CinematicThreadInfo::ACTOR)
            thread.speed.assign(4, 0.0f);
    }
    return true;
}

// ---------------------------------------------------------------------------
// Playback

#include "CAIManager.h"
#include "CActorBase.h"
#include "CBackGround.h"
#include "CCinematicManager.h"
#include "CDevice.h"
#include "CGame.h"
#include "CGameCamera.h"
#include "CGameObjectManager.h"
#include "CGameObject_Application.h"
#include "CGamePad.h"
#include "CGamePlay.h"
#include "CPellixManager.h"
#include "CSpecialFXManager.h"
#include "CTavrixPhysicsGeom.h"
#include "CVectorHelper.h"
#include "SettingBlock.h"
#include "os.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <functional>

using zoz::core::vector3df;

namespace {

// Arguments each command reads; a command stored with fewer is skipped.
size_t cameraArguments(int opcode)
{
    // These counts must cover the highest index that runCameraCommand and cameraLeadIn read.
    // Opcodes not listed need none and fall through the switches without effect.
    switch (opcode) {
    case 0: case 1: return 3;
    case 5: case 7: case 9: case 10: return 1;
    case 11: case 12: return 4;
    default: return 0;
    }
}

size_t eventArguments(int opcode)
{
    switch (opcode) {
    case 0: return 1;
    case 3: return 2;
    default: return 0;
    }
}

size_t actorArguments(int opcode)
{
    // Must match the indexes used in runActorCommand: opcode 15 reads up to a[8], and 18 reads a
    // point from a[1] to a[3] and then a[4] and a[5].
    switch (opcode) {
    case 0: case 1: return 3;
    case 6: case 10: case 17: case 21: return 2;
    case 8: case 9: case 11: case 12: case 13: case 14: case 19: return 1;
    case 15: return 9;
    case 18: return 6;
    default: return 0;
    }
}

// Builds a point from three arguments starting at first, changing the stored Z with NegateLevelZ.
// The caller has to check that first + 2 is in range.
vector3df levelPoint(const std::vector<int>& a, size_t first)
{
    return vector3df((float)a[first], (float)a[first + 1], (float)NegateLevelZ(a[first + 2]));
}

CGameCamera* cameraOf(const CCinematicManager* manager)
{
    // A null result covers a missing manager as well as a missing camera, so callers test just the
    // one pointer.
    return manager ? manager->m_pCamera : nullptr;
}

// The first key whose frame is not below frame (the keys' count when none):
// the first key whose latest frame so far is not below it.
size_t firstKeyFrom(const _CinematicThreadInfo& thread, int frame)
{
    const std::vector<int>& latest = thread.latestFrames;
    if (latest.size() != thread.keys.size()) {
        // Keys not read from a file: a plain search.
        size_t k = 0;
        while (k < thread.keys.size() && thread.keys[k].frame < frame)
            ++k;
        return k;
    }
    // Halving finds the same key as the plain search, because the running maximum first reaches
    // frame at the very key whose own frame does.
    return size_t(std::lower_bound(latest.begin(), latest.end(), frame) - latest.begin());
}

// The first frame from frame on at which the thread runs a key.
bool nextKeyedFrame(const _CinematicThreadInfo& thread, int frame, int& keyed)
{
    const size_t k = firstKeyFrom(thread, frame);
    if (k == thread.keys.size())
        return false;
    // The key's own frame is exact here: the running maximum rises at this key, so the two are
    // equal.
    keyed = thread.keys[k].frame;
    return true;
}

// Compared by frame first and thread index second, so threads due at the same frame leave the heap
// in thread order.
typedef std::pair<int, size_t> DueThread; // frame, thread index

void pushDue(std::vector<DueThread>& due, DueThread d)
{
    due.push_back(d);
    // std::greater puts the smallest entry in front; the default order would put the latest frame
    // there.
    std::push_heap(due.begin(), due.end(), std::greater<DueThread>());
}

DueThread popDue(std::vector<DueThread>& due)
{
    std::pop_heap(due.begin(), due.end(), std::greater<DueThread>());
    const DueThread d = due.back();
    due.pop_back();
    return d;
}

/// Moves the clock on from the frame its threads have just run: to the next
/// frame, back to 0 at the length of a looping cinematic, or to a stop at
/// the length of any other. False once the cinematic has stopped, there or
/// by a command of that frame.
bool stepClock(CCinematic& cinematic)
{
    // A command of the frame just run may have stopped the cinematic; moving the clock then would
    // disturb the 0 that Stop left.
    if (!cinematic.m_bRunning)
        return false;
    ++cinematic.m_nCurrentFrame;
    // The length itself is not played: with length 100, frames 0 to 99 run and a key at 100 does
    // not. A length of 0 still gets its frame 0.
    if (cinematic.m_nCurrentFrame < cinematic.m_nLength)
        return true;
    if (!cinematic.m_bLooping) {
        cinematic.Stop();
        return false;
    }
    // Looping resets just the clock. Start is not called again, so actors and camera carry on from
    // where they are.
    cinematic.m_nCurrentFrame = 0;
    return true;
}

} // namespace

// Looks the actor up through the manager and logs a warning when there is none. The null result
// stays in the thread, and UpdateThread passes over it.
CActorBase* CCinematic::findActor(int id) const
{
    CActorBase* actor = m_pManager ? m_pManager->FindActor(id) : nullptr;
    if (!actor) {
        char message[96];
        std::snprintf(message, sizeof(message), "Cinematic %d: actor %d not found, its thread is skipped", m_nID, id);
        zoz::os::Printer::log(message, zoz::ELL_WARNING);
    }
    return actor;
}

void CCinematic::Start()
{
    CGame* game = CGame::GetGame();
    CPellixManager* pellix = CPellixManager::GetPellix();
    // Sound drops to 80 percent of the player's setting: a setting of 50 gives 0.4. Stop restores
    // 0.5 when the manager's current cinematic ends.
    if (game && pellix)
        pellix->SetSoundVolume(0.8f * GetSettingInt(game->m_Setting, SETTING_SOUND_VOLUME) / 100.0f);
    // The stage is not in play while a cinematic runs.
    if (game && game->m_pGamePlay)
        game->m_pGamePlay->m_bInPlay = 0;
    m_bSkipped = false;
    m_bPaused = false;
    m_nCurrentFrame = 0;
    m_bRunning = true;
    // Stop takes this back without checking that the cinematic runs, so each Start needs exactly
    // one Stop.
    if (m_pManager)
        ++m_pManager->m_nRunningCount;
    // Actors are looked up once here and used through the stored pointer until Stop.
    for (_CinematicThreadInfo& thread : m_Threads) {
        if (thread.type == _CinematicThreadInfo::ACTOR) {
            thread.actor = findActor(thread.targetId);
            if (thread.actor) {
                thread.actor->m_bInCinematic = true;
                thread.actor->m_bCinematicPaused = false;
                thread.actor->StartCinematic();
            }
        } else if (thread.type == _CinematicThreadInfo::CAMERA) {
            if (CGameCamera* camera = cameraOf(m_pManager))
                camera->StartCameraCinematic();
        } else {
            thread.actor = nullptr;
        }
    }
}

void CCinematic::Stop()
{
    // Cleared before anything else; UpdateThread and stepClock test this flag to notice that a
    // command ended the cinematic.
    m_bRunning = false;
    m_bPaused = false;
    m_nCurrentFrame = 0;
    if (m_pManager)
        --m_pManager->m_nRunningCount;
    for (_CinematicThreadInfo& thread : m_Threads) {
        if (thread.type == _CinematicThreadInfo::ACTOR) {
            // Looked up again by id rather than through the stored pointer, and without the
            // warning, so an actor that can no longer be found is passed over.
            thread.actor = m_pManager ? m_pManager->FindActor(thread.targetId) : nullptr;
            if (thread.actor) {
                thread.actor->m_bInCinematic = false;
                thread.actor->m_bCinematicOnGround = false;
                // The actor must let go of the thread's speed array, which belongs to this
                // cinematic.
                thread.actor->m_pCinematicSpeed = nullptr;
                thread.actor->m_bCinematicPaused = false;
                thread.actor->EndCinematic();
            }
        } else if (thread.type == _CinematicThreadInfo::CAMERA) {
            if (CGameCamera* camera = cameraOf(m_pManager))
                camera->EndCameracinematic();
        }
    }
    // Play, frame interval and volume come back when the manager's current cinematic stops;
    // another one ending leaves them alone. The manager's fields are reset first, so EndCineamtic
    // finds no current cinematic.
    if (m_pManager && m_pManager->m_pCurrent == this) {
        m_pManager->m_pCurrent = nullptr;
        m_pManager->m_bRunning = false;
        m_pManager->EndCineamtic();
        CGame* game = CGame::GetGame();
        if (game) {
            game->m_nFrameInterval = game->m_pDevice && game->m_pDevice->m_nDeviceClass == 2 ? 30 : 60;
            if (CPellixManager* pellix = CPellixManager::GetPellix())
                pellix->SetSoundVolume(GetSettingInt(game->m_Setting, SETTING_SOUND_VOLUME) / 100.0f);
            // Play resumes with the pad let go: a touch held through the
            // cinematic does not carry into the stage.
            if (CGamePlay* play = game->m_pGamePlay) {
                if (play->m_pGamePad)
                    play->m_pGamePad->Clean();
                play->m_bInPlay = 1;
            }
        }
    }
}

// Holds the clock, since Update returns early, and tells the bound actors and the camera. A paused
// camera still moves if m_bTimedMove is set.
void CCinematic::Pause()
{
    m_bPaused = true;
    for (_CinematicThreadInfo& thread : m_Threads)
        if (thread.type == _CinematicThreadInfo::ACTOR && thread.actor)
            thread.actor->m_bCinematicPaused = true;
    if (CGameCamera* camera = cameraOf(m_pManager))
        camera->m_bCinematicPaused = true;
}

void CCinematic::Resume()
{
    m_bPaused = false;
    for (_CinematicThreadInfo& thread : m_Threads)
        if (thread.type == _CinematicThreadInfo::ACTOR && thread.actor)
            thread.actor->m_bCinematicPaused = false;
    if (CGameCamera* camera = cameraOf(m_pManager)) {
        camera->m_bCinematicPaused = false;
        // A timed move ends with the pause; left set, cameraLeadIn would go on copying its
        // velocity instead of aiming at the next key.
        camera->m_bTimedMove = false;
    }
}

bool CCinematic::advance()
{
    // The clock is read again for each thread, so threads after one that stopped or restarted the
    // cinematic get the new frame. skipStep keeps to the same rule.
    for (_CinematicThreadInfo& thread : m_Threads)
        UpdateThread(&thread, m_nCurrentFrame);
    return stepClock(*this);
}

void CCinematic::Update()
{
    // One call is one frame; a paused cinematic neither runs keys nor moves its clock.
    if (m_bPaused)
        return;
    advance();
}

// Plays the rest of the cinematic at once, so scripts, positions and states set by later keys
// still take effect. It does nothing when the cinematic is not skippable.
void CCinematic::Skip()
{
    if (!m_bSkippable)
        return;
    // Makes runActorCommand leave out dialogues, which would otherwise open one after another
    // within this call.
    m_bSkipping = true;
    // A looping cinematic would never end by itself: one full pass at most.
    // Frames without keys do nothing, so the time taken grows with the keys,
    // not with the length the file gives.
    long long framesLeft = m_nLength > 0 ? m_nLength : 1;
    std::vector<DueThread> due;
    // No valid frame, so the first step fills the heap.
    int dueFrame = -1;
    while (m_bRunning && framesLeft > 0) {
        // A command may pause the cinematic. Nobody would resume it inside this loop, so the pause
        // is lifted at once, which also frees actors and camera.
        if (m_bPaused)
            Resume();
        skipStep(framesLeft, due, dueFrame);
    }
    // A looping cinematic is still running after its pass. One that stopped itself must not be
    // stopped twice, as the running count would drop twice.
    if (m_bRunning)
        Stop();
    m_bSkipping = false;
    m_bSkipped = true;
    if (m_pManager)
        m_pManager->m_bPending = false;
}

void CCinematic::skipStep(long long& framesLeft, std::vector<DueThread>& due, int& dueFrame)
{
    // due holds, for each thread with keys left, its next keyed frame from
    // dueFrame on; any other change of the clock fills it again.
    const int start = m_nCurrentFrame;
    // The heap is valid for one clock value. After a wrap to 0 or a restart, keys already passed
    // are due again, so it is rebuilt from the current frame.
    if (dueFrame != start) {
        due.clear();
        for (size_t t = 0; t < m_Threads.size(); ++t) {
            int keyed = 0;
            if (nextKeyedFrame(m_Threads[t], start, keyed))
                pushDue(due, DueThread(keyed, t));
        }
    }
    // The clock passes over frames without keys, up to the last frame before
    // the length at most: that one ends or loops through the step below.
    long long idle = due.empty() ? LLONG_MAX : (long long)due.front().first - start;
    // Leaves at least one frame for the step below. At frame 10 of 100, with 90 frames left and
    // the next key at 50, idle is 40 and frame 50 runs next. With the next key at 150, idle ends
    // at 89 and frame 99 runs without it.
    idle = std::min(idle, std::min(framesLeft - 1, (long long)m_nLength - 1 - start));
    if (idle > 0) {
        // No key lies in the stretch jumped over, so the heap entries remain correct.
        m_nCurrentFrame = int(start + idle);
        framesLeft -= idle;
    }
    // The threads keyed at this frame in thread order, as a plain step runs
    // them; the others have nothing at it.
    const int frame = m_nCurrentFrame;
    bool steady = true;
    while (!due.empty() && due.front().first == frame) {
        const size_t t = popDue(due).second;
        UpdateThread(&m_Threads[t], frame);
        if (m_nCurrentFrame != frame) {
            // A command moved the clock (the cinematic stopped or started
            // again): the remaining threads see the new frame.
            for (size_t rest = t + 1; rest < m_Threads.size(); ++rest)
                UpdateThread(&m_Threads[rest], m_nCurrentFrame);
            steady = false;
            break;
        }
        int keyed = 0;
        // Puts the thread back with its following key, which keeps one entry per thread at most.
        // The INT_MAX test keeps frame + 1 from overflowing.
        if (frame < INT_MAX && nextKeyedFrame(m_Threads[t], frame + 1, keyed))
            pushDue(due, DueThread(keyed, t));
    }
    // Counted for each step, whatever it did, so a looping cinematic cannot keep Skip going.
    --framesLeft;
    if (!stepClock(*this))
        return;
    // The heap can be reused just when the clock went on by one; -1 forces a refill after a wrap
    // or a clock change by a command.
    dueFrame = steady && m_nCurrentFrame == frame + 1 ? m_nCurrentFrame : -1;
}

// Runs the thread's key if one lies exactly at this frame, then prepares the motion towards the
// next. On frames without a key it returns at once and the speeds set earlier stay in force.
void CCinematic::UpdateThread(_CinematicThreadInfo* thread, int frame)
{
    const std::vector<_CinematicKey>& keys = thread->keys;
    const size_t k = firstKeyFrom(*thread, frame);
    if (k == keys.size() || keys[k].frame != frame)
        return;
    if (thread->type == _CinematicThreadInfo::ACTOR && !thread->actor)
        return; // its actor was not found at start
    const _CinematicKey& key = keys[k];
    for (const _CinematicCommand& c : key.commands) {
        if (thread->type == _CinematicThreadInfo::CAMERA)
            runCameraCommand(c);
        else if (thread->type == _CinematicThreadInfo::EVENT)
            runEventCommand(c);
        else if (thread->type == _CinematicThreadInfo::ACTOR)
            runActorCommand(thread, c);
        // Stop has just taken the speed pointer away from the actors; carrying on would hand it
        // out again to an actor no longer in the cinematic.
        if (!m_bRunning)
            return;
    }
    // Clears what led to this key, so a part the next key does not mention stands still, as does
    // the whole thread after its last key. This comes after the commands, so the lead-in starts
    // from the positions they set.
    for (float& v : thread->speed)
        v = 0.0f;
    // The first key after it with a later frame.
    const size_t next = frame == INT_MAX ? keys.size() : firstKeyFrom(*thread, frame + 1);
    if (next == keys.size())
        return;
    // At least 1, because next has a later frame, so dividing by it is defined.
    const int frames = keys[next].frame - key.frame;
    const int* keyPosition = nullptr;
    for (const _CinematicCommand& c : keys[next].commands) {
        if (thread->type == _CinematicThreadInfo::CAMERA) {
            cameraLeadIn(thread, c, frames);
            if (CGameCamera* camera = cameraOf(m_pManager))
                camera->SetCameraCinematicSpeed(thread->speed.data());
        } else if (thread->type == _CinematicThreadInfo::ACTOR) {
            actorLeadIn(thread, c, frames, keyPosition);
            // Remembered after the lead-in, for a look-at command later in the same key: its
            // heading is then taken from where the actor will stand.
            if (c.opcode == 0 && c.args.size() >= 3)
                keyPosition = c.args.data();
            thread->actor->SetCinematicSpeed(thread->speed.data());
        }
    }
}

void CCinematic::runCameraCommand(const _CinematicCommand& c)
{
    CGameCamera* camera = cameraOf(m_pManager);
    // A camera also implies a manager, which is why m_pManager is used below without a test.
    if (!camera || c.args.size() < cameraArguments(c.opcode))
        return;
    const std::vector<int>& a = c.args;
    switch (c.opcode) {
    case 0: camera->SetCameraCinematicPos(levelPoint(a, 0)); break;
    case 1: camera->SetCameraCinematicLookAt(levelPoint(a, 0)); break;
    case 5: camera->SetCameraCinematicRoateZ((float)a[0]); break;
    case 7:
    case 10: {
        CActorBase* actor = m_pManager->FindActor(a[0]);
        if (c.opcode == 7)
            camera->SetCameraTargetActor(actor);
        else
            camera->SetCameraFollowActor(actor);
        // An actor that is not found is still passed on as null above, but the look-at point stays
        // where it was.
        if (actor)
            camera->SetCameraCinematicLookAt(actor->m_vPosition);
        break;
    }
    case 9: camera->SetCameraCinematicFov((float)a[0]); break;
    case 11:
    case 12: {
        // Turns the duration into whole frames of 66.6667, dropping the rest: 500 gives 7.
        const int frames = (int)(a[0] / 66.6667f);
        if (frames <= 0)
            break; // shorter than one frame: no timed motion
        vector3df from = c.opcode == 11 ? camera->m_vPosition : camera->m_vLookAt;
        vector3df velocity = (levelPoint(a, 1) - from) / (float)frames;
        // Kept in two places: cameraLeadIn reads this copy while the cinematic plays on, and the
        // camera's own copy moves it while the cinematic is paused.
        float* stored = c.opcode == 11 ? m_TimedEyeVelocity : m_TimedLookAtVelocity;
        stored[0] = velocity.X;
        stored[1] = velocity.Y;
        stored[2] = velocity.Z;
        if (c.opcode == 11)
            camera->m_vTimedEye = velocity;
        else
            camera->m_vTimedLookAt = velocity;
        camera->m_bTimedMove = true;
        break;
    }
    default: break;
    }
}

void CCinematic::runEventCommand(const _CinematicCommand& c)
{
    if (c.args.size() < eventArguments(c.opcode))
        return;
    if (c.opcode == 0) {
        CAIManager* ai = m_pManager ? m_pManager->m_pAIManager : nullptr;
        // Each link may be null; the script is then left out and the cinematic plays on.
        CGameObjectManager* db = ai ? ai->m_pGameObjectManager : nullptr;
        if (db && db->m_pApplication)
            db->m_pApplication->METHOD_EXECUTESCRIPT(c.args[0]);
    }
    if (c.opcode == 3) {
        // The alternating shake of amplitude a0 and length a1.
        CGame* game = CGame::GetGame();
        if (game && game->m_pSFXManager)
            game->m_pSFXManager->OpenSfxShakeScreen(2, c.args[0], c.args[1]);
    }
}

// Applies one command to the thread's actor, which UpdateThread has already checked for null.
// Commands with too few arguments are dropped.
void CCinematic::runActorCommand(_CinematicThreadInfo* thread, const _CinematicCommand& c)
{
    CActorBase* actor = thread->actor;
    if (c.args.size() < actorArguments(c.opcode))
        return;
    const std::vector<int>& a = c.args;
    switch (c.opcode) {
    case 0: {
        const int z = NegateLevelZ(a[2]);
        if (actor->m_bCinematicOnGround) {
            // The position has to be set before PutOnGround, which takes no point of its own.
            // SetPosition then receives the grounded result cut to whole numbers.
            actor->m_vPosition.set((float)a[0], (float)a[1], (float)z);
            actor->PutOnGround();
            actor->SetPosition((int)actor->m_vPosition.X, (int)actor->m_vPosition.Y, (int)actor->m_vPosition.Z, false);
        } else {
            actor->SetPosition(a[0], a[1], z, false);
        }
        break;
    }
    case 1: actor->SetLookAt(a[0], a[1], NegateLevelZ(a[2]), false); break;
    case 6: actor->SetCurrentAnimation(a[0], a[1] != 0); break;
    case 8: actor->SetVisiable(a[0] != 0); break;
    case 9: actor->SetActive(a[0] != 0); break;
    case 10: actor->PROPERTY_SET(a[0], a[1]); break;
    case 11: actor->m_bCinematicOnGround = a[0] > 0; break;
    case 12:
    case 14: actor->SetCinematicState(a[0]); break;
    case 13: actor->SetCinematicActorState(a[0]); break;
    case 15:
        if (!m_bSkipping && m_pManager)
            m_pManager->StartDialog(a[0], a[1], a[2] > 0, a[3] > 0, a[4], a[5], a[6], a[7], a[8] == 1);
        break;
    case 17: actor->SetEffect(a[0], a[1] > 0); break;
    case 18: actor->SetRotateMove(a[0] > 0, levelPoint(a, 1), a[4], a[5]); break;
    case 19: {
        // The argument is a percentage: 150 scales the actor to 1.5 on all three axes.
        const float s = a[0] / 100.0f;
        actor->SetScale(s, s, s);
        break;
    }
    case 21:
        if (a[0] > 0)
            actor->SetEnvMap(actor->m_pSceneNode, true, a[1]);
        else
            actor->SetEnvMap(actor->m_pSceneNode, false, 0);
        break;
    default: break;
    }
}

void CCinematic::cameraLeadIn(_CinematicThreadInfo* thread, const _CinematicCommand& c, int frames)
{
    CGameCamera* camera = cameraOf(m_pManager);
    if (!camera || c.args.size() < cameraArguments(c.opcode))
        return;
    float* speed = thread->speed.data();
    const float n = (float)frames;
    if (c.opcode == 0 || c.opcode == 1) {
        const bool eye = c.opcode == 0;
        float* out = eye ? speed : speed + 3;
        // A timed move takes precedence over the next key: its stored velocity is copied and the
        // key's point does not shape the path.
        if (camera->m_bTimedMove) {
            const float* timed = eye ? m_TimedEyeVelocity : m_TimedLookAtVelocity;
            out[0] = timed[0];
            out[1] = timed[1];
            out[2] = timed[2];
        } else {
            // The remaining way divided by the frames to the key: 300 units over 30 frames give 10
            // a frame.
            vector3df v = (levelPoint(c.args, 0) - (eye ? camera->m_vPosition : camera->m_vLookAt)) / n;
            out[0] = v.X;
            out[1] = v.Y;
            out[2] = v.Z;
        }
    } else if (c.opcode == 5) {
        // The same division for the roll, in degrees per frame: from 0 to 30 over 10 frames is 3.
        speed[6] = ((float)c.args[0] - camera->m_fRoll) / n;
    }
}

void CCinematic::actorLeadIn(_CinematicThreadInfo* thread, const _CinematicCommand& c, int frames,
                             const int* keyPosition)
{
    CActorBase* actor = thread->actor;
    if (c.args.size() < actorArguments(c.opcode))
        return;
    float* speed = thread->speed.data();
    if (c.opcode == 0) {
        vector3df target = levelPoint(c.args, 0);
        if (actor->m_bCinematicOnGround) {
            // A walk on the ground aims at the ground under the target,
            // searched from 1000 above it; without ground the height stays.
            CAIManager* ai = m_pManager ? m_pManager->m_pAIManager : nullptr;
            CBackGround* background = ai ? ai->m_pBackGround : nullptr;
            _TavrixIntersect_Info info;
            float height = 0.0f;
            if (background && background->GetHeightWithActor(target.X, target.Z, target.Y + 1000.0f, &height, nullptr,
                                                             2, &info))
                target.Y = height;
        }
        // Measured from where the actor stands now, so any drift from earlier rounding is taken up
        // in this stretch.
        vector3df v = (target - actor->m_vPosition) / (float)frames;
        speed[0] = v.X;
        speed[1] = v.Y;
        speed[2] = v.Z;
    } else if (c.opcode == 1) {
        // Without a position command before it in the key, the actor's own position stands in.
        const float px = keyPosition ? (float)keyPosition[0] : actor->m_vPosition.X;
        const float pz = keyPosition ? (float)NegateLevelZ(keyPosition[2]) : actor->m_vPosition.Z;
        const int heading = CVectorHelper::DegreeFromCoordinate((float)c.args[0] - px,
                                                                (float)NegateLevelZ(c.args[2]) - pz);
        // Whole heading units per frame, dropping the remainder: a difference of 1000 over 30
        // frames gives 33 and covers 990. The look-at command of the next key then sets the facing
        // itself.
        speed[3] = (float)(CVectorHelper::DegreeDiff(actor->m_nRotY, heading) / frames);
    }
}
