/*
 * Provides the shared base of the menus: the item list, the opening and closing animation, the
 * shade behind them and touch tracking. StartMenuAnim and EndMenuAnim set a state, Render steps
 * the fade, and Update ends the state when the animation reaches its end, which after a closing
 * sets m_bExit. The touch helpers remember the finger that pressed a region and answer later
 * questions about that same finger.
 */
#include "CGameMenuBase.h"

#include "ASprite.h"
#include "ASpriteInstance.h"
#include "CGame.h"
#include "CHQGameWndSession.h"
#include "CMouseEventManager.h"
#include "CPellixManager.h"
#include "CVectorHelper.h"
#include "CZozDevice.h"
#include "IVideoDriver.h"
#include "Memory.h"
#include "StringManager.h"
#include "os.h"
#include "rect.h"

namespace {

const int kScreenWidth = 480;
const int kScreenHeight = 320;
/// The fade counter stops here; the overlay's full alpha is 80.
const int kFadeFrames = 17;
const int kFadeAlpha = 80;
/// A clock reading this far before the deadline means the clock went back.
const int kClockBackLimit = 4000;

} // namespace

// Takes the string manager from the menu's game once, so the menu must have its m_pGame set before
// items are made. Without a manager, Draw does nothing.
CGameMenuItem::CGameMenuItem(CGameMenuBase* menu)
    : m_nStringId(0)
    , m_nFont(0)
    , m_pMenu(menu)
    , m_pStringManager(menu && menu->m_pGame ? menu->m_pGame->m_pStringManager : nullptr)
    , m_nScale(100)
    , m_nX(0)
    , m_nY(0)
{
}

void CGameMenuItem::Draw()
{
    if (m_pStringManager)
        m_pStringManager->DrawString(m_nFont, m_nStringId, m_nX, m_nY + 13,
                                     ASprite::ANCHOR_HCENTER | ASprite::ANCHOR_VCENTER, false, 0, 255, 0, m_nScale,
                                     m_nScale, false, false, 0);
}

// Without a session the menu falls back to the global game, which may be null; later uses check
// for that.
CGameMenuBase::CGameMenuBase(CHQGameWndSession* session)
    : m_nCurTime(0)
    , m_nExitTime(0)
    , m_nExitParam(0)
    , m_nExitParam2(0)
    , m_bWaitToExit(false)
    , m_pMenuAnim(nullptr)
    , m_pMenuSprite(nullptr)
    , m_pSubSprite(nullptr)
    , m_nAnimFrame(0)
    , m_pSession(session)
    , m_pGame(session ? session->m_pGame : CGame::GetGame())
    , m_nSelectedIndex(-1)
    , m_bChangeMenu(false)
    , m_nNextMenu(GAMEMENU_NONE)
    , m_nReturnMenu(GAMEMENU_MAIN)
    , m_bResumeMusic(false)
    , m_bClosing(false)
    , m_bOpening(false)
    , m_nItemCount(0)
    , m_bExit(false)
{
}

CGameMenuBase::~CGameMenuBase()
{
    // The items belong to the menu; a subclass has deleted them in its Release.
    for (CGameMenuItem* item : m_items)
        delete item;
    // Only the instance is deleted. The sprite it plays comes from the game and is left alone.
    delete m_pMenuAnim;
}

void CGameMenuBase::EndMenuAnim(int anim)
{
    if (m_pMenuAnim)
        m_pMenuAnim->SetAnim(anim, 0);
    m_nAnimFrame = 0;
    // Only marks the menu as closing; m_bExit follows from Update once the animation has reached
    // its end.
    m_bClosing = true;
}

void CGameMenuBase::StartMenuAnim(int anim)
{
    if (m_pMenuAnim)
        m_pMenuAnim->SetAnim(anim, 0);
    m_nAnimFrame = 0;
    m_bOpening = true;
}

// Each call moves a running fade one step, so it should be called once per drawn frame. When the
// menu is neither opening nor closing it returns the full alpha and leaves the counter still.
int CGameMenuBase::NextFadeAlpha()
{
    int alpha = kFadeAlpha;
    if (m_bOpening)
        alpha = m_nAnimFrame * kFadeAlpha / kFadeFrames;
    else if (m_bClosing)
        alpha = m_nAnimFrame > kFadeFrames ? 0 : (kFadeFrames - m_nAnimFrame) * kFadeAlpha / kFadeFrames;
    if ((m_bOpening || m_bClosing) && m_nAnimFrame <= kFadeFrames)
        ++m_nAnimFrame;
    return alpha;
}

void CGameMenuBase::Render()
{
    DrawMenuShade(NextFadeAlpha());
}

void CGameMenuBase::RenderMenuItem()
{
    for (CGameMenuItem* item : m_items)
        if (item)
            item->Draw();
}

int CGameMenuBase::Update()
{
    // An opening is ended before a closing is looked at, so with both flags set the closing waits
    // for a later call. Without a menu animation neither state ends here.
    if (m_bOpening && m_pMenuAnim && MenuAnimAtEnd(m_pMenuAnim)) {
        m_bOpening = false;
    } else if (m_bClosing && m_pMenuAnim && MenuAnimAtEnd(m_pMenuAnim)) {
        m_bClosing = false;
        m_bExit = true;
    }
    return -1;
}

int CGameMenuBase::UpdateKeyEvent() { return -1; }
int CGameMenuBase::UpdatePadEvent() { return -1; }
void CGameMenuBase::OnRelase() {}

void CGameMenuBase::Release()
{
    // The slots are set to null but kept, so RenderMenuItem skips them and the destructor's delete
    // has no effect on them.
    for (CGameMenuItem*& item : m_items) {
        delete item;
        item = nullptr;
    }
}

void CGameMenuBase::Initialize() { InitRect(); }
void CGameMenuBase::InitRect() {}

void CGameMenuBase::InitSprite(int spriteId, int x, int y)
{
    ASprite* sprite = m_pGame ? m_pGame->GetSprite(spriteId) : nullptr;
    // Frees the instance of an earlier call, so a menu may change its sprite.
    delete m_pMenuAnim;
    m_pMenuAnim = GAME_NEW ASpriteInstance(sprite);
    m_pMenuAnim->SetAchievable(false);
    m_pMenuAnim->SetPosition(x, y);
    m_pMenuSprite = sprite;
}

void CGameMenuBase::InitMenuItem(int count, int first, int font)
{
    m_nItemCount = count;
    // String ids run upwards from first: first 40 and count 3 give 40, 41 and 42. Items are added
    // behind those already in the list.
    for (int i = 0; i < count; ++i) {
        CGameMenuItem* item = GAME_NEW CGameMenuItem(this);
        item->m_nStringId = first + i;
        item->m_nFont = font;
        m_items.push_back(item);
    }
}

void CGameMenuBase::Exit() { m_bExit = true; }

// Only stores the deadline and the two parameters; nothing happens until UpdateWaitToExit is
// polled and returns true.
void CGameMenuBase::WaitToExit(int delay, int param, int param2)
{
    m_bWaitToExit = true;
    const int now = static_cast<int>(zoz::os::Timer::getRealTime());
    m_nExitParam = param;
    m_nExitParam2 = param2;
    m_nCurTime = now;
    m_nExitTime = now + delay;
}

bool CGameMenuBase::UpdateWaitToExit()
{
    m_nCurTime = static_cast<int>(zoz::os::Timer::getRealTime());
    // Compared as a difference so that the 32-bit clock may wrap.
    const int left = static_cast<int>(static_cast<unsigned>(m_nExitTime) - static_cast<unsigned>(m_nCurTime));
    // With a deadline of 1500, a clock at 1400 leaves 100 and waits, and at 1500 the wait is over.
    // More than 4000 left also ends it, so a delay has to be 4000 or less to be waited out.
    return left <= 0 || left > kClockBackLimit;
}

CMouseEventManager* CMenuTouch::Queue()
{
    CGame* game = CGame::GetGame();
    return game ? game->m_pMouseEventManager : nullptr;
}

// Where regions overlap, the first in the array wins. With no hit the touch remembered earlier is
// kept.
int CMenuTouch::Pressed(const zoz::core::rect<int>* regions, int count)
{
    CMouseEventManager* queue = Queue();
    if (!queue)
        return -1;
    for (int i = 0; i < count; ++i)
        if (const CMouseEventManager::TouchEvent* e = queue->isRegionClicked(&regions[i])) {
            m_pTouch = e->pTouch;
            return i;
        }
    return -1;
}

int CMenuTouch::Moved(const zoz::core::rect<int>* regions, int count)
{
    CMouseEventManager* queue = Queue();
    if (!queue)
        return -1;
    for (int i = 0; i < count; ++i)
        if (const CMouseEventManager::TouchEvent* e = queue->isRegionMoved(&regions[i])) {
            // The touch that moved into the region becomes the tracked one, even if it was pressed
            // elsewhere.
            m_pTouch = e->pTouch;
            return i;
        }
    return -1;
}

bool CMenuTouch::Lifted() const
{
    CMouseEventManager* queue = Queue();
    // False while no touch is tracked, so a release counts only after a press or move has been
    // noted.
    return queue && m_pTouch && queue->isUnClicked(m_pTouch);
}

bool CMenuTouch::LiftedIn(const zoz::core::rect<int>& region) const
{
    CMouseEventManager* queue = Queue();
    return queue && m_pTouch && queue->isRegionUnClicked(&region, m_pTouch);
}

bool MenuRectContains(const zoz::core::rect<int>& r, int x, int y)
{
    // All four edges are inside, so neighbouring rectangles that share an edge both contain its
    // points.
    return x >= r.UpperLeftCorner.X && x <= r.LowerRightCorner.X && y >= r.UpperLeftCorner.Y &&
           y <= r.LowerRightCorner.Y;
}

void PlayMenuSound(int sound)
{
    if (CPellixManager* pellix = CPellixManager::GetPellix())
        pellix->PlaySound(sound, false, 0.0f);
}

void PaintMenuFrame(ASprite* sprite, int frame, int x, int y, int scale)
{
    if (!sprite)
        return;
    const int count = sprite->GetFModuleCount(frame);
    for (int i = 0; i < count; ++i)
        sprite->PaintFModule(frame, i, x, y, 0, 0, 0, 255, 0, scale, scale, nullptr);
}

void DrawMenuShade(int alpha)
{
    zoz::video::IVideoDriver* driver = CZozDevice::GetVideoDriver();
    if (!driver)
        return;
    driver->set2DUseVertexAlpha(true);
    driver->draw2DRectangle(zoz::video::SColor(alpha, 0, 0, 0),
                            zoz::core::rect<zoz::s32>(0, 0, kScreenWidth, kScreenHeight), nullptr);
}

namespace {

// An animation without frames, or whose current frame has no duration, would never advance.
// Counting it as finished keeps a menu from waiting on it forever. The tests run in this order
// because each relies on the ones before it.
bool CannotPlay(const ASpriteInstance* instance)
{
    return !instance || !instance->m_pSprite || instance->m_nAnim < 0 ||
           instance->m_pSprite->GetAFrames(instance->m_nAnim) <= 0 ||
           instance->m_pSprite->GetAFrameTime(instance->m_nAnim, instance->m_nCurrentFrame) <= 0;
}

} // namespace

bool MenuAnimOver(const ASpriteInstance* instance) { return CannotPlay(instance) || instance->IsAnimOver(); }

bool MenuAnimAtEnd(const ASpriteInstance* instance)
{
    return CannotPlay(instance) || instance->m_bLastFrameReached;
}

// The queue must not be null. A swipe is judged between successive moves, not from the first
// press.
int CMenuSwipe::Track(CMouseEventManager* queue)
{
    if (const CMouseEventManager::TouchEvent* down = queue->isClicked()) {
        m_pTouch = down->pTouch;
        m_nX = down->x;
        m_nY = down->y;
    }
    if (!m_pTouch)
        return SWIPE_NONE;
    const CMouseEventManager::TouchEvent* move = queue->isMoved(m_pTouch);
    // Moves outside this area are ignored and do not update the last position.
    if (!move || move->x < 71 || move->x > 409 || move->y <= 50 || move->y > 279)
        return SWIPE_NONE;
    const float dx = float(move->x - m_nX);
    const float dy = float(move->y - m_nY);
    // Updated before the length test, so slow drags do not add up: steps of 10 pixels give 100
    // each and never pass. A single step of 25 gives 625 and does.
    m_nX = move->x;
    m_nY = move->y;
    if (dx * dx + dy * dy <= 600.0f)
        return SWIPE_NONE;
    const int angle = CVectorHelper::DegreeFromCoordinate(dx, dy);
    // Angles outside both ranges, such as 30000, count as no swipe.
    if (angle >= 6001 && angle <= 26767)
        return SWIPE_LEFT;
    if (angle >= 38769 && angle <= 59535)
        return SWIPE_RIGHT;
    return SWIPE_NONE;
}

int TrackMenuDifficulty(CMenuTouch& touch, const zoz::core::rect<int> (&difficulties)[3],
                        const zoz::core::rect<int>& back, int (&fonts)[3], bool& backPressed, int pressedFont,
                        int selectedFont, int normalFont)
{
    const int pressed = touch.Pressed(difficulties, 3);
    if (pressed >= 0)
        fonts[pressed] = pressedFont;
    else if (touch.Pressed(&back, 1) == 0)
        backPressed = true;
    CMouseEventManager* queue = CMenuTouch::Queue();
    // Runs after the press handling, so a move in the same call overrides the pressed font. All
    // three fonts are rewritten, so the highlight follows the finger and goes out when it leaves.
    if (queue && touch.HasTouch())
        if (const CMouseEventManager::TouchEvent* move = queue->isMoved(touch.m_pTouch))
            for (int i = 0; i < 3; ++i)
                fonts[i] = MenuRectContains(difficulties[i], move->x, move->y) ? selectedFont : normalFont;
    if (!touch.Lifted())
        return MENU_DIFF_NONE;
    // A lift anywhere resets the looks first; one outside all regions then returns MENU_DIFF_NONE.
    for (int& font : fonts)
        font = normalFont;
    backPressed = false;
    int chosen = MENU_DIFF_NONE;
    if (touch.LiftedIn(back)) {
        PlayMenuSound(MENU_SOUND_BACK);
        chosen = MENU_DIFF_BACK;
    } else {
        for (int i = 0; i < 3 && chosen == MENU_DIFF_NONE; ++i)
            if (touch.LiftedIn(difficulties[i])) {
                PlayMenuSound(MENU_SOUND_CONFIRM);
                chosen = i;
            }
    }
    // Dropped last, since LiftedIn needs the tracked touch.
    touch.Drop();
    return chosen;
}

bool AdvanceMenuAnim(ASpriteInstance* instance)
{
    if (instance)
        instance->Update();
    // A null instance counts as over, so callers waiting for the end move on.
    return MenuAnimOver(instance);
}
