/*
 * Puts a camera of its own in place of the scene's active one while a mini-game object lives, and
 * moves the figures and shared HUD of that game. CreateMiniGame constructs a game and then
 * initialises it; from there the clock, the level and the result belong to the game, and results
 * and digits pass through the hosting session when there is one. A figure first gets its node from
 * BuildScene or LoadScene, which also finds the timeline that SetCurrentAnimation drives and that
 * reports back through AnimFinished. Position, yaw and keys are plain fields until
 * UpdateRotateAndPosition and UpdateControlInfo carry them to the node or refresh them. Most steps
 * accept a null game, scene manager, session or sprite and then do nothing, so a game can run with
 * parts absent.
 */
#include "CMiniGame_Base.h"

#include "ASprite.h"
#include "CAIManager.h"
#include "CBackGround.h"
#include "CColladaDatabase.h"
#include "IColladaSceneNodeAnimator.h"
#include "CGame.h"
#include "CGameMiniGame.h"
#include "CMiniGame_Archery.h"
#include "CMiniGame_Basketball.h"
#include "CMiniGame_Cowboy.h"
#include "CMiniGame_Dancing.h"
#include "CPellixManager.h"
#include "CZozDevice.h"
#include "ICameraSceneNode.h"
#include "ISceneManager.h"
#include "ISceneNode.h"
#include "ISceneNodeAnimator.h"
#include "ITimelineController.h"
#include "MCColladaFactory.h"
#include "Memory.h"
#include "SFX_AmbientParticles.h"
#include "StringManager.h"
#include "os.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cwchar>

using zoz::core::vector3df;

namespace {

const float kPi = 3.14159265358979f;

} // namespace

zoz::core::quaternion MiniGameYawQuaternion(float angle)
{
    // A quaternion holds the sine and cosine of half the turn, so the angle is halved: a half turn
    // (pi) gives (0, 1, 0, 0) and angle 0 gives the identity (0, 0, 0, 1).
    return zoz::core::quaternion(0.0f, std::sin(angle / 2), 0.0f, std::cos(angle / 2));
}

void MiniGamePlaySound(int id)
{
    if (CPellixManager* sound = CPellixManager::GetPellix())
        sound->PlaySound(id, false, 0.0f);
}

void MiniGameLog(const char* format, ...)
{
    // A longer line is cut to 127 characters and the terminator, as vsnprintf never writes past
    // the size it is given.
    char message[128];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    zoz::os::Printer::log(message, zoz::ELL_INFORMATION);
}

int MiniGameDigitCount(int value)
{
    char text[16];
    // snprintf returns the number of characters written, so a minus sign counts too: 50 gives 2
    // and -5 gives 2. The longest 32-bit value takes 11 characters and fits.
    return std::snprintf(text, sizeof text, "%d", value);
}

void MiniGamePaintFrame(ASprite* sprite, int frame, int x, int y, int alpha, int scaleX, int scaleY)
{
    if (!sprite)
        return;
    const int modules = sprite->GetFModuleCount(frame);
    for (int m = 0; m < modules; ++m)
        sprite->PaintFModule(frame, m, x, y, 0, 0, 0, alpha, 0, scaleX, scaleY, nullptr);
}

// ---------------------------------------------------------------------------
// The game

CMiniGame_Base::CMiniGame_Base()
    : m_nLevel(0)
    , m_fGameTime(0.0f)
    , m_pCamera(nullptr)
    , m_pPrevCamera(nullptr)
    , m_pAIManager(nullptr)
    , m_pVideoDriver(CZozDevice::GetVideoDriver())
    , m_pSceneManager(CZozDevice::GetSceneManager())
    , m_pDevice(CZozDevice::GetVudoredeDevice())
    , m_pGame(CGame::GetGame())
    , m_pStringManager(nullptr)
    , m_pPetalBomb(GAME_NEW CSFX_PetalBombParticle)
{
    if (m_pGame) {
        m_pAIManager = m_pGame->m_pAIManager;
        m_pStringManager = m_pGame->m_pStringManager;
    }
    if (!m_pSceneManager)
        return;
    // Read before the game's own camera is made active, because afterwards the scene could no
    // longer tell which camera to go back to. The reference keeps that camera alive until the
    // destructor has restored it.
    m_pPrevCamera = m_pSceneManager->getActiveCamera();
    if (m_pPrevCamera)
        m_pPrevCamera->grab();
    m_pCamera = m_pSceneManager->addCameraSceneNode(m_pSceneManager->getRootSceneNode(), vector3df(0, 400, -1000),
                                                    vector3df(0, 0, 0), -1);
    if (!m_pCamera)
        return;
    // This reference is the game's own and is given back by the drop in the destructor.
    m_pCamera->grab();
    m_pSceneManager->setActiveCamera(m_pCamera);
    m_pCamera->setFOV(kPi / 4);
    m_pCamera->setNearValue(10.0f);
    m_pCamera->setFarValue(60000.0f);
    // Replaces the position passed at creation: the camera starts 1000 units along +z and looks at
    // the origin until a game calls SetupCamera.
    m_pCamera->setPosition(vector3df(0, 0, 1000));
    m_pCamera->setTarget(vector3df(0, 0, 0));
    m_pCamera->setUpVector(vector3df(0, 1, 0));
}

CMiniGame_Base::~CMiniGame_Base()
{
    if (m_pCamera) {
        m_pCamera->remove();
        // The pointer is still valid after remove() because of the reference taken in the
        // constructor. The earlier camera returns only if this one is still active, so a camera
        // that someone else has activated meanwhile stays in place.
        if (m_pSceneManager && m_pSceneManager->getActiveCamera() == m_pCamera)
            m_pSceneManager->setActiveCamera(m_pPrevCamera);
        m_pCamera->drop();
        m_pCamera = nullptr;
    }
    if (m_pPrevCamera) {
        m_pPrevCamera->drop();
        m_pPrevCamera = nullptr;
    }
    if (m_pPetalBomb) {
        // The effect is put into state 4 and unloaded while the object still exists; the delete
        // has to come last.
        m_pPetalBomb->EnterState(4);
        m_pPetalBomb->Unload();
        delete m_pPetalBomb;
        m_pPetalBomb = nullptr;
    }
}

CMiniGame_Base* CMiniGame_Base::CreateMiniGame(MINIGAME_TYPE type)
{
    CMiniGame_Base* game = nullptr;
    switch (type) {
    case MINIGAME_TYPE_COWBOY: game = GAME_NEW CMiniGame_Cowboy; break;
    case MINIGAME_TYPE_ARCHERY: game = GAME_NEW CMiniGame_Archery; break;
    case MINIGAME_TYPE_BASKETBALL: game = GAME_NEW CMiniGame_Basketball; break;
    case MINIGAME_TYPE_DANCING: game = GAME_NEW CMiniGame_Dancing; break;
    default: return nullptr;
    }
    // Initialize is virtual and has to wait until the whole object is constructed: called from the
    // base constructor, it would not reach the derived game's override. The caller owns the
    // returned game and deletes it through the virtual destructor.
    game->Initialize();
    return game;
}

void CMiniGame_Base::UpdateLevel(float) {}

void CMiniGame_Base::EnterLevel(int level) { m_nLevel = level; }

bool CMiniGame_Base::IsGameOver() { return false; }

void CMiniGame_Base::Initialize()
{
    if (m_pSceneManager && m_pAIManager && m_pAIManager->m_pBackGround)
        m_pAIManager->m_pBackGround->OptimizeHierarchy(m_pSceneManager->getRootSceneNode(), 0, 1);
    if (m_pPetalBomb) {
        m_pPetalBomb->m_pGame = m_pGame;
        m_pPetalBomb->Load();
    }
}

void CMiniGame_Base::Update(float dt) { m_fGameTime += dt; }

void CMiniGame_Base::Render2D() {}
void CMiniGame_Base::RenderSFX() {}
void CMiniGame_Base::Render3D() {}

void CMiniGame_Base::SetupCamera(const vector3df& position, const vector3df& target, const vector3df& up)
{
    if (!m_pCamera)
        return;
    m_pCamera->setPosition(position);
    m_pCamera->setTarget(target);
    m_pCamera->setUpVector(up);
}

CGameMiniGame* CMiniGame_Base::Host() const { return m_pGame ? m_pGame->m_pMiniGame : nullptr; }

bool CMiniGame_Base::EnteredFromStage() const
{
    const CGameMiniGame* host = Host();
    return host && host->m_bBetweenStages;
}

void CMiniGame_Base::Report(int level, int levels, int points) const
{
    // Without a session the result is simply dropped.
    if (CGameMiniGame* host = Host())
        host->SetReprotInfo({ level, levels, points });
}

int CMiniGame_Base::PaintHostNumber(int value, int x, int y, bool asTime, bool rightAligned)
{
    CGameMiniGame* host = Host();
    // Without a session x comes back unchanged, so a caller that places the next item after the
    // number still has a usable position.
    return host ? host->PaintNumber(value, x, y, 0, 255, asTime, rightAligned) : x;
}

void CMiniGame_Base::RenderLevelBox()
{
    MiniGamePaintFrame(m_pGame ? m_pGame->GetSprite(17) : nullptr, 5, 360, 10, 255, 120, 200);
    if (!m_pStringManager)
        return;
    m_pStringManager->DrawString(9, 1090, 370, 30, 0);
    // The height of the number depends on the language: 32 for languages 5 and 7, 30 for 6 and 35
    // for the others. Levels count from 0 inside the game, so level 0 is shown as 1.
    const int language = m_pStringManager->m_nLanguage;
    wchar_t text[16];
    std::swprintf(text, 16, L"%d", m_nLevel + 1);
    m_pStringManager->DrawString(9, text, 430, language == 5 || language == 7 ? 32 : language == 6 ? 30 : 35, 0);
}

void CMiniGame_Base::RenderClock(int seconds)
{
    MiniGamePaintFrame(m_pGame ? m_pGame->GetSprite(15) : nullptr, 39, 24, 320, 255, 120, 100);
    PaintHostNumber(seconds, 8, 280, true, false);
}

// The start is found by reserving 14 pixels a character to the left of x = 447. From the menus, 30
// points of 50 make 2 + 2 characters, so printing starts at 447 - 56 = 391; entered from a stage,
// 30 alone starts at 447 - 28 = 419.
void CMiniGame_Base::RenderScoreGroup(int points, int needed, bool lastLevel, bool rightAlignedScore)
{
    ASprite* hud = m_pGame ? m_pGame->GetSprite(14) : nullptr;
    if (EnteredFromStage()) {
        PaintHostNumber(points, 447 - 14 * MiniGameDigitCount(points), 280, false, rightAlignedScore);
        return;
    }
    // The mark that stands for the last level's target counts as two characters.
    const int chars = MiniGameDigitCount(points) + (lastLevel ? 2 : MiniGameDigitCount(needed));
    // The separator and what follows are placed from the x where the points really ended, not from
    // the 14-pixel estimate, so they stay next to the digits whatever their width.
    const int end = PaintHostNumber(points, 447 - 14 * chars, 280, false, false);
    MiniGamePaintFrame(hud, 138, end, 280, 255, 80, 80);
    if (lastLevel)
        MiniGamePaintFrame(hud, 145, end + 18, 286);
    else
        PaintHostNumber(needed, end + 16, 280, false, false);
}

// ---------------------------------------------------------------------------
// The figures

CMiniGame_Actor_Base::CMiniGame_Actor_Base()
    : m_pAIManager(nullptr)
    , m_pVideoDriver(CZozDevice::GetVideoDriver())
    , m_pSceneManager(CZozDevice::GetSceneManager())
    , m_pDevice(CZozDevice::GetVudoredeDevice())
    , m_pGame(CGame::GetGame())
    , m_vPosition(0, 0, 0)
    , m_vPosition2(0, 0, 0)
    , m_nYaw(0)
    , m_nCurrentAnim(0)
    , m_bAnimEnd(false)
    , m_nAnimTime(0)
    , m_bLoop(false)
    , m_pNode(nullptr)
    , m_pTimeline(nullptr)
    , m_fDelta(0.0f)
    , m_nKeyPressed(0)
    , m_nPrevKeyPressed(0)
    , m_nKeyHold(0)
    , m_nPrevKeyHold(0)
    , m_nState(0)
{
    if (m_pGame)
        m_pAIManager = m_pGame->m_pAIManager;
}

CMiniGame_Actor_Base::~CMiniGame_Actor_Base()
{
    // The node is taken out of the scene before the actor's reference is dropped, since the drop
    // may destroy it.
    if (m_pNode) {
        m_pNode->remove();
        m_pNode->drop();
        m_pNode = nullptr;
    }
}

// The node is only stored here; AttachNode hangs it in the scene. m_pNode is assigned directly, so
// an actor should build or load one scene at most.
bool CMiniGame_Actor_Base::BuildScene(const char* file, bool withAnimator)
{
    zoz::collada::MCColladaFactory factory;
    m_pNode = zoz::collada::CColladaDatabase::constructScene(file, withAnimator, &factory);
    if (!m_pNode)
        return false;
    // Without an animator the timeline stays null, and the animation methods then only keep their
    // own fields.
    if (withAnimator && !m_pNode->getAnimators().empty())
        m_pTimeline = (*m_pNode->getAnimators().begin())->getTimelineCtrl();
    return true;
}

bool CMiniGame_Actor_Base::LoadScene(const char* file, bool withAnimator)
{
    m_pNode = m_pSceneManager ? m_pSceneManager->loadColladaScene(file) : nullptr;
    if (!m_pNode)
        return false;
    if (!withAnimator)
        return true;
    // The scene's own animators come first; one is built from the file only when there are none,
    // so that a clip is not driven twice.
    if (m_pNode->getAnimators().empty()) {
        if (zoz::collada::ISceneNodeAnimator* animator = zoz::collada::CColladaDatabase::constructAnimator(file)) {
            m_pNode->addAnimator(animator);
            // Gives back the reference from constructAnimator; the node's list keeps the animator,
            // and the timeline is read from there below.
            animator->drop();
        }
    }
    if (!m_pNode->getAnimators().empty())
        m_pTimeline = (*m_pNode->getAnimators().begin())->getTimelineCtrl();
    // True means that a node was loaded, even if no timeline was found for it.
    return true;
}

void CMiniGame_Actor_Base::AttachNode(zoz::scene::ISceneNode* parent)
{
    if (!m_pNode)
        return;
    if (!parent && m_pSceneManager)
        parent = m_pSceneManager->getRootSceneNode();
    if (parent)
        parent->addChild(m_pNode);
}

void CMiniGame_Actor_Base::UpdateRotateAndPosition()
{
    if (!m_pNode)
        return;
    // Converts the yaw to radians: 16384 units are a quarter turn, 16384 * 2 * pi / 65536 = pi /
    // 2. Changes to m_nYaw and m_vPosition show only after this call.
    m_pNode->setRotation(MiniGameYawQuaternion((float)m_nYaw * 2.0f * kPi / 65536.0f));
    m_pNode->setPosition(m_vPosition);
}

// Uses the delta stored by Update, so Update has to run first. The sum is cut to a whole number:
// 100 plus 16.7 gives 116.
void CMiniGame_Actor_Base::UpdateAnim() { m_nAnimTime = (int)((float)m_nAnimTime + m_fDelta); }

void CMiniGame_Actor_Base::SetCurrentAnimation(int clip, bool loop)
{
    m_nCurrentAnim = clip;
    m_bLoop = loop;
    // Without a timeline the clip and loop flag are still recorded, so GetCurrentAnimation answers
    // with the clip asked for.
    if (!m_pTimeline)
        return;
    m_pTimeline->setClip(clip);
    m_pTimeline->setLoop(loop);
    // Cleared on every start, even of the same clip, so that the end of the previous clip is not
    // taken for the end of this one.
    m_bAnimEnd = false;
    m_nAnimTime = 0;
    m_pTimeline->EndCallback = &CMiniGame_Actor_Base::AnimFinished;
    // The timeline keeps this bare pointer and AnimFinished casts it back to the base type, so it
    // must be passed as a CMiniGame_Actor_Base pointer, and the actor must outlive the callbacks.
    m_pTimeline->EndCallbackUserData = this;
}

void CMiniGame_Actor_Base::AnimFinished(zoz::scene::ITimelineController*, void* actor)
{
    if (actor)
        static_cast<CMiniGame_Actor_Base*>(actor)->m_bAnimEnd = true;
}

// Without a timeline the answer stays false, so code that waits for the end of a clip needs a
// timeline to get any further.
bool CMiniGame_Actor_Base::IsAnimationEnd() { return m_pTimeline ? m_bAnimEnd : false; }

int CMiniGame_Actor_Base::GetCurrentAnimation() { return m_nCurrentAnim; }

void CMiniGame_Actor_Base::Initialize() {}

void CMiniGame_Actor_Base::Update(float dt) { m_fDelta = dt; }

void CMiniGame_Actor_Base::Render() {}

void CMiniGame_Actor_Base::UpdateControlInfo()
{
    // The old flags are saved before the current ones are cleared, so comparing the two shows a
    // key going down or up. Call it once per update: a second call would overwrite the previous
    // flags with the current ones. Without a game the current flags stay 0, as if no key were
    // down.
    m_nPrevKeyPressed = m_nKeyPressed;
    m_nPrevKeyHold = m_nKeyHold;
    m_nKeyPressed = 0;
    m_nKeyHold = 0;
    if (!m_pGame)
        return;
    // Left and right, up and down exclude each other: the first of a pair wins.
    for (int pass = 0; pass < 2; ++pass) {
        // The first pass gathers the held keys and the second the pressed ones, by the same rules.
        // With left, right and up held together, the first pass gives KEY_LEFT | KEY_UP = 0x05.
        const bool held = pass == 0;
        auto down = [this, held](int key) { return held ? m_pGame->IsKeyHold(key) : m_pGame->IsKeyPressed(key); };
        int flags = 0;
        if (down(11))
            flags |= KEY_LEFT;
        else if (down(12))
            flags |= KEY_RIGHT;
        if (down(10))
            flags |= KEY_UP;
        else if (down(13))
            flags |= KEY_DOWN;
        if (down(1))
            flags |= KEY_1;
        if (down(2))
            flags |= KEY_2;
        if (down(3))
            flags |= KEY_3;
        // Either of two keys sets the same fire flag.
        if (down(8) || down(4))
            flags |= KEY_FIRE;
        (held ? m_nKeyHold : m_nKeyPressed) = flags;
    }
}

// ---------------------------------------------------------------------------
// The bonus list

CMiniGame_BonusEmitter::~CMiniGame_BonusEmitter()
{
    // The list owns its objects; the virtual destructor lets each actor kind release its own parts
    // and its node.
    for (CMiniGame_Actor_Base* bonus : m_Bonuses)
        delete bonus;
    m_Bonuses.clear();
}

void CMiniGame_BonusEmitter::Initialize() { m_Bonuses.clear(); }
