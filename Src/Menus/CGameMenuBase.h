#pragma once

// The base of every full-screen menu screen and its text items. A menu lives
// inside one host session (the title session, a stage or a mini-game), which
// owns it, initialises it once and then updates and renders it once a frame.
// A title menu asks its host for another menu through m_bChangeMenu and
// m_nNextMenu; an in-level or mini-game menu asks its host to close it
// through m_bExit.

#include <vector>

class ASprite;
class ASpriteInstance;
class CGame;
class CGameMenuBase;
class CHQGameWndSession;
class CMouseEventManager;
class StringManager;

namespace zoz { namespace core { template <class T> class rect; } }

/// Names every menu; values 8 to 11, 13 and 14 name none.
typedef int GAMEMENU_TYPE;
enum {
    GAMEMENU_NONE = -1,             // close the open menu
    GAMEMENU_MAIN = 0,
    GAMEMENU_LOADLEVEL = 1,
    GAMEMENU_INGAME = 2,            // pause menu of a level
    GAMEMENU_INGAMEOPTION = 3,
    GAMEMENU_OPTION = 4,
    GAMEMENU_INFO = 5,
    GAMEMENU_MINIGAME = 6,          // mini-game chooser
    GAMEMENU_CUSTOMIZE = 7,         // control layout
    GAMEMENU_GAMEOVER = 12,
    GAMEMENU_REPORTRESULT = 15,     // level result
    GAMEMENU_MINIGAME_INGAME = 16,  // pause menu of a mini-game
    GAMEMENU_MINIGAME_RESULT = 17,
    GAMEMENU_PLAYLIST = 18,
    GAMEMENU_ACHIEVEMENT = 19,
    GAMEMENU_ABOUT = 20             // credits
};

/// Sounds of the menus.
enum { MENU_SOUND_BACK = 286, MENU_SOUND_CONFIRM = 288 };

/// One text line of a menu, drawn from the string tables.
class CGameMenuItem {
public:
    explicit CGameMenuItem(CGameMenuBase* menu);

    /// Draws the string centred on (m_nX, m_nY + 13) at m_nScale percent.
    void Draw();

    /// pack x 1024 + index.
    int m_nStringId;
    /// Font slot of the string manager.
    int m_nFont;
    CGameMenuBase* m_pMenu;
    StringManager* m_pStringManager;
    /// Percent, both axes.
    int m_nScale;
    int m_nX, m_nY;
};

class CGameMenuBase {
public:
    explicit CGameMenuBase(CHQGameWndSession* session);
    virtual ~CGameMenuBase();

    CGameMenuBase(const CGameMenuBase&) = delete;
    CGameMenuBase& operator=(const CGameMenuBase&) = delete;

    /// Starts animation `anim` of m_pMenuAnim as the closing animation.
    virtual void EndMenuAnim(int anim);
    /// Starts animation `anim` of m_pMenuAnim as the opening animation.
    virtual void StartMenuAnim(int anim);
    /// Draws the fade overlay over the whole screen.
    virtual void Render();
    /// Draws every item in order.
    virtual void RenderMenuItem();
    /// Ends a finished opening or closing animation; returns -1.
    virtual int Update();
    virtual int UpdateKeyEvent();
    /// Touch handling; returns -1 here.
    virtual int UpdatePadEvent();
    virtual void OnRelase();
    /// Deletes every item; the array keeps its length with empty slots.
    virtual void Release();
    /// Called once by the host right after construction; calls InitRect.
    virtual void Initialize();
    /// Sets the menu's touch rectangles.
    virtual void InitRect();
    /// Makes m_pMenuAnim on the game's sprite `spriteId` at (x, y), held on its last frame.
    virtual void InitSprite(int spriteId, int x, int y);
    /// Appends `count` items with the string ids first, first + 1, ... in font slot `font`.
    virtual void InitMenuItem(int count, int first, int font);

    /// Asks the host to close the menu.
    void Exit();
    /// Starts a wait of `delay` ms, keeping the two values for the subclass.
    void WaitToExit(int delay, int param, int param2);
    /// True once the wait has ended (or the clock went back by more than 4 s).
    bool UpdateWaitToExit();

    /// The fade overlay's alpha this frame; advances the fade counter.
    int NextFadeAlpha();

    int m_nCurTime;
    int m_nExitTime;
    int m_nExitParam;
    int m_nExitParam2;
    bool m_bWaitToExit;
    ASpriteInstance* m_pMenuAnim;
    ASprite* m_pMenuSprite;
    ASprite* m_pSubSprite;
    int m_nAnimFrame;
    CHQGameWndSession* m_pSession;
    CGame* m_pGame;
    /// Highlighted item; -1 none.
    int m_nSelectedIndex;
    bool m_bChangeMenu;
    GAMEMENU_TYPE m_nNextMenu;
    GAMEMENU_TYPE m_nReturnMenu;
    /// On becoming active again in a level, the current music resumes only when set.
    bool m_bResumeMusic;
    bool m_bClosing;
    bool m_bOpening;
    int m_nItemCount;
    std::vector<CGameMenuItem*> m_items;
    /// The menu is finished; in-level and mini-game hosts close it after the next Render.
    bool m_bExit;
};

/// Follows one touch through a menu's regions: presses and moves select a
/// region and record the touch; its lift or cancel is then looked up region
/// by region. Regions include all four edges.
class CMenuTouch {
public:
    /// The touch queue of the current frame, or null when the game has none.
    static CMouseEventManager* Queue();

    /// The first of `count` regions in which a touch went down this frame
    /// (that touch is recorded), or -1.
    int Pressed(const zoz::core::rect<int>* regions, int count);
    /// The first region in which a touch moved this frame (that touch is recorded), or -1.
    int Moved(const zoz::core::rect<int>* regions, int count);
    /// Whether the recorded touch was lifted or cancelled this frame.
    bool Lifted() const;
    /// Whether the recorded touch was lifted or cancelled inside the region.
    bool LiftedIn(const zoz::core::rect<int>& region) const;
    /// Forgets the recorded touch.
    void Drop() { m_pTouch = nullptr; }
    bool HasTouch() const { return m_pTouch != nullptr; }

    void* m_pTouch = nullptr;
};

/// Follows the finger that last went down on a chooser and reads its moves
/// across the chooser's panel as swipes to the left or to the right.
class CMenuSwipe {
public:
    enum { SWIPE_NONE = 0, SWIPE_LEFT = 1, SWIPE_RIGHT = 2 };

    /// Takes up any finger that went down this frame; then, when the followed
    /// finger moved inside the panel, the way it swiped (a move of more than
    /// about 25 pixels, within 60 degrees of the horizontal), or SWIPE_NONE.
    int Track(CMouseEventManager* queue);

    void* m_pTouch = nullptr;
    /// Where the followed finger was last seen inside the panel.
    int m_nX = 0, m_nY = 0;
};

/// What a lift on a difficulty panel chose: a difficulty 0-2, back, or nothing.
enum { MENU_DIFF_NONE = -1, MENU_DIFF_BACK = 3 };

/// The touches of a difficulty panel of three buttons with a back button.
/// A press highlights the difficulty pressed (font `pressedFont`) or else the
/// back button; a move highlights the difficulty under it (`selectedFont`,
/// the others `normalFont`). On the lift every font goes back to normal, the
/// back button's highlight ends, the touch is dropped, and a lift on back
/// or on a difficulty plays its sound and is returned; MENU_DIFF_NONE else.
int TrackMenuDifficulty(CMenuTouch& touch, const zoz::core::rect<int> (&difficulties)[3],
                        const zoz::core::rect<int>& back, int (&fonts)[3], bool& backPressed, int pressedFont,
                        int selectedFont, int normalFont);

/// Whether (x, y) lies in the region, edges included.
bool MenuRectContains(const zoz::core::rect<int>& region, int x, int y);

/// Plays a menu sound when the game has a sound manager.
void PlayMenuSound(int sound);

/// Draws every module of a sprite frame at (x, y), opaque, at `scale`
/// percent.
void PaintMenuFrame(ASprite* sprite, int frame, int x, int y, int scale = 100);
/// A black rectangle of `alpha` over the whole 480 x 320 screen.
void DrawMenuShade(int alpha);
/// Whether a menu animation has ended. An animation that its sprite lacks
/// (missing or damaged art) counts as ended, so that a menu cannot wait on
/// it for ever.
bool MenuAnimOver(const ASpriteInstance* instance);
/// Steps a menu animation by one tick, when there is one; whether it has
/// ended (see MenuAnimOver).
bool AdvanceMenuAnim(ASpriteInstance* instance);
/// Whether a held menu animation stands on its last frame (or cannot play).
bool MenuAnimAtEnd(const ASpriteInstance* instance);
