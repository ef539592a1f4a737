/*
 * Lets the player pick music from the device's library during a stage, keeping the scroll state
 * here and handing the visible rows to the shared label view g_songListView. Render drives a
 * frame: it reads the touches, draws, fills the labels at the current offset, then runs Update,
 * which plays the opening or closing animation, moves the title and scrolls the list. A lift on
 * the left column loads a list and its entry count; a lift on a row opens a deeper list or starts
 * a song. Leaving goes through m_bClosing, and m_bExit follows only after the animation and a
 * short wait.
 */
#include "CGameMenu_PlayList.h"

#include "ASprite.h"
#include "ASpriteInstance.h"
#include "CGame.h"
#include "CGamePlay.h"
#include "CMouseEventManager.h"
#include "CSongListView.h"
#include "HUD.h"
#include "Memory.h"
#include "PellixSoundManager.h"
#include "StringManager.h"

#include <string>

namespace {

const int kFontNormal = 4;
const int kFontHighlighted = 2;
/// The list each item opens: playlists, albums, artists, songs.
const int kItemList[CGameMenu_PlayList::ITEM_COUNT] = { 1, 3, 2, 4 };
const int kItemLabel[CGameMenu_PlayList::ITEM_COUNT] = { 1119, 1120, 1121, 1122 };
const int kItemLabelY[CGameMenu_PlayList::ITEM_COUNT] = { 90, 123, 159, 193 };
// Pixels per update in either direction, however fast the finger moves.
const int kMaxVelocity = 40;
/// Updates the menu waits after its closing animation.
const int kClosingWait = 10;

PellixSoundManager* Library() { return PellixSoundManager::GetInstance(); }

} // namespace

CGameMenu_PlayList::CGameMenu_PlayList(CHQGameWndSession* session)
    : CGameMenuBase(session)
    , m_bOpening(true)
    , m_bClosing(false)
    , m_bBackHighlighted(false)
    , m_pMenu1(nullptr)
    , m_pOpenClose(nullptr)
    , m_pStringManager(nullptr)
    , m_nItemFont{}
    , m_rcList(167, 63, 479, 293)
    , m_rcRow(190, 80, 502, 127)
    , m_rcScreen(0, 0, 480, 320)
    , m_nStillFrames(0)
    , m_nMarqueeX(112)
    , m_nTargetOffset(0)
    , m_nOffset(0)
    , m_nVelocity(0)
    , m_nLastX(0)
    , m_nLastY(0)
    , m_nEntryCount(0)
    , m_nDragDelta(0)
    , m_nClosingWait(0)
{
    m_rcItems[0] = { 1, 67, 158, 98 };
    m_rcItems[1] = { 1, 102, 152, 132 };
    m_rcItems[2] = { 1, 136, 149, 164 };
    m_rcItems[3] = { 1, 170, 143, 201 };
    m_rcBack = { 4, 268, 69, 318 };
}

CGameMenu_PlayList::~CGameMenu_PlayList() { Release(); }

void CGameMenu_PlayList::Initialize()
{
    if (m_pGame) {
        m_pMenu1 = m_pGame->GetSprite(8);
        m_pStringManager = m_pGame->m_pStringManager;
    }
    for (int& font : m_nItemFont)
        font = kFontNormal;
    // Deleting first lets Initialize run again without leaking the earlier animation; on the first
    // run the pointer is null, which delete ignores.
    delete m_pOpenClose;
    m_pOpenClose = GAME_NEW ASpriteInstance(m_pMenu1);
    m_pOpenClose->SetAnim(15, 0);
    m_pOpenClose->SetPosition(0, 0);
    // The view is a global, so one left by an earlier menu is destroyed before the new one takes
    // its place.
    delete g_songListView;
    g_songListView = GAME_NEW CSongListView(SHOWN_LABELS, 320, 178, 260, 230, ROW_HEIGHT, 16, 13);
    g_songListView->SetVisible(true);
    g_songListView->SetMiniLabelVisible(true);
}

// Also run by the destructor. Each pointer is nulled after its delete, so a second call finds
// nothing here to free.
void CGameMenu_PlayList::Release()
{
    delete g_songListView;
    g_songListView = nullptr;
    CGameMenuBase::Release();
    delete m_pOpenClose;
    m_pOpenClose = nullptr;
}

// Five rows count as visible, so only the rows beyond them can be scrolled: 8 entries give -47 * 3
// = -141, and 5 or fewer give 0.
int CGameMenu_PlayList::LowestOffset() const
{
    const int hidden = m_nEntryCount - 5;
    return -ROW_HEIGHT * (hidden > 0 ? hidden : 0);
}

int CGameMenu_PlayList::Update()
{
    // Once the closing animation has ended it is not played again while the menu waits.
    const bool closed = m_bClosing && m_nClosingWait > 0;
    if ((m_bOpening || m_bClosing) && m_pOpenClose) {
        if (!closed)
            m_pOpenClose->Update();
        if (m_bOpening && MenuAnimOver(m_pOpenClose)) {
            // The closing animation is set up now but stands still, because the instance is
            // updated only while the menu opens or closes.
            m_pOpenClose->SetAnim(16, 0);
            m_bOpening = false;
        } else if (m_bClosing && (closed || MenuAnimOver(m_pOpenClose))) {
            if (g_songListView) {
                g_songListView->SetVisible(false);
                g_songListView->SetMiniLabelVisible(false);
            }
            // The value before the increment is compared, so with a wait of 10 the menu exits on
            // the twelfth pass, counting the one in which the animation ended. The first pass also
            // makes the counter positive, which is what marks the animation as finished from then
            // on.
            if (m_nClosingWait++ > kClosingWait) {
                m_bClosing = false;
                m_bExit = true;
            }
        }
    }

    // The now-playing title runs from right to left and starts again once it has gone.
    PellixSoundManager* library = Library();
    const std::string title = library ? library->Ipod_GetNowPlayingItemName() : std::string();
    // Five pixels are allowed per byte of title, so 20 bytes restart the run once x falls below
    // -100. The cast matters: -5 times an unsigned size would wrap to a huge value and reset the
    // position on every update.
    if (m_nMarqueeX < -5 * static_cast<int>(title.size()))
        m_nMarqueeX = 112;
    if (g_songListView)
        g_songListView->SetMiniLabelTextOffX(m_nMarqueeX);
    m_nMarqueeX -= 2;

    UpdateMusicListPos();
    return 0;
}

// Moves m_nOffset by the drag, or by the speed left over from it, and lets it pass either end of
// the list. The target follows the offset while the list moves, but is held at the end once that
// is passed, and with the finger up the offset is drawn back to it.
void CGameMenu_PlayList::UpdateMusicListPos()
{
    // After a lift m_nDragDelta is zero and the speed loses a twentieth per update. Integer
    // division rounds toward zero, so the list does come to rest: 40, 38, 36 and finally 2, 1, 0.
    if (m_nDragDelta != 0 && MenuRectContains(m_rcList, m_nLastX, m_nLastY))
        m_nVelocity = m_nDragDelta;
    else
        m_nVelocity = m_nVelocity * 19 / 20;
    if (m_nVelocity > kMaxVelocity - 1)
        m_nVelocity = kMaxVelocity;
    else if (m_nVelocity < -(kMaxVelocity - 1))
        m_nVelocity = -kMaxVelocity;

    m_nOffset += m_nVelocity;
    const int lowest = LowestOffset();
    const bool dragging = m_Touch.HasTouch();
    if (m_nVelocity != 0 || dragging)
        m_nTargetOffset = m_nOffset;
    // Each update covers about three tenths of the way back: an offset of 30 with target 0 goes to
    // 21, 14, 9 and on to 0.
    if (!dragging && (m_nTargetOffset == lowest || m_nTargetOffset == 0))
        m_nOffset = (3 * m_nTargetOffset + 7 * m_nOffset) / 10;
    // Only the target is clamped, not the offset, so the overshoot stays visible and the easing
    // above undoes it in later updates.
    if (m_nOffset < lowest) {
        m_nTargetOffset = lowest;
        m_nVelocity = 0;
    } else if (m_nOffset > 0) {
        m_nTargetOffset = 0;
        m_nVelocity = 0;
    }
    ++m_nStillFrames;
}

// Spreads the seven labels over a window of entries that starts one row above the first visible
// one, so a partly scrolled row still has its text. With 20 entries and both offsets at -470, top
// is 10, entries 9 to 15 are named and the labels are placed at -470 + 9 * 47 = -47.
void CGameMenu_PlayList::RenderMusicList()
{
    const int top = (m_nTargetOffset < 0 ? -m_nTargetOffset : m_nTargetOffset) / ROW_HEIGHT;
    int first, last;
    if (m_nEntryCount < 5 || top < m_nEntryCount - 5) {
        first = top - 1 < 0 ? 0 : top - 1;
        last = top + 6 > m_nEntryCount ? m_nEntryCount : top + 6;
    } else {
        // At the end of the list the window is fixed to the last six entries: 20 entries give 14
        // to 19, and the seventh label gets an empty text. The clamp to 0 covers a list of exactly
        // five.
        first = m_nEntryCount - 6 < 0 ? 0 : m_nEntryCount - 6;
        last = m_nEntryCount;
    }
    if (!g_songListView)
        return;
    PellixSoundManager* library = Library();
    for (int j = 0; j < SHOWN_LABELS; ++j) {
        const int entry = first + j;
        const std::string name = library && entry < last ? library->Ipod_GetName(entry) : std::string();
        g_songListView->SetText(j, name.c_str());
    }
    g_songListView->UpdateOffY(m_nOffset + first * ROW_HEIGHT);
}

// Handles the column, the back button and the list in that order. A lift that chooses a list or
// leaves returns 1 before the scroll code is reached; the other paths return 0.
int CGameMenu_PlayList::UpdatePadEvent()
{
    CMouseEventManager* queue = CMenuTouch::Queue();
    if (m_bClosing || !queue)
        return 0;
    PellixSoundManager* library = Library();

    int item = m_Touch.Pressed(m_rcItems, ITEM_COUNT);
    if (item < 0)
        item = m_Touch.Moved(m_rcItems, ITEM_COUNT);
    if (item >= 0) {
        for (int i = 0; i < ITEM_COUNT; ++i)
            m_nItemFont[i] = i == item ? kFontHighlighted : kFontNormal;
        m_nSelectedIndex = item;
    }
    if (m_Touch.Pressed(&m_rcBack, 1) == 0)
        m_bBackHighlighted = true;
    const CMouseEventManager::TouchEvent* move = m_Touch.HasTouch() ? queue->isMoved(m_Touch.m_pTouch) : nullptr;
    if (move)
        m_bBackHighlighted = MenuRectContains(m_rcBack, move->x, move->y);
    // The result is not needed; the call is made for its effect on m_Touch, which the scroll code
    // below reads.
    m_Touch.Pressed(&m_rcList, 1);

    if (m_nSelectedIndex >= 0 && m_Touch.LiftedIn(m_rcItems[m_nSelectedIndex])) {
        if (library) {
            library->Ipod_SetMainQueryType(kItemList[m_nSelectedIndex]);
            m_nEntryCount = library->Ipod_GetCount();
        } else {
            m_nEntryCount = 0;
        }
        m_Touch.Drop();
        // The new list starts at its top, with no speed carried over from the last one.
        m_nTargetOffset = m_nOffset = m_nVelocity = 0;
        PlayMenuSound(MENU_SOUND_CONFIRM);
        return 1;
    }
    if (m_bBackHighlighted && m_Touch.LiftedIn(m_rcBack)) {
        m_Touch.Drop();
        PlayMenuSound(MENU_SOUND_BACK);
        m_bClosing = true;
        m_bBackHighlighted = false;
        return 1;
    }

    // Scrolling follows the finger anywhere on the screen.
    if (queue->isRegionClicked(&m_rcScreen))
        m_nStillFrames = 0;
    if (move) {
        m_nStillFrames = 0;
        // Has to be computed before m_nLastY is overwritten below, as it is the distance since the
        // previous call.
        m_nDragDelta = move->y - m_nLastY;
    }
    const bool lifted = m_Touch.Lifted();
    if (lifted)
        m_nDragDelta = 0;
    m_nLastX = CMouseEventManager::x;
    m_nLastY = CMouseEventManager::y;

    if (!lifted)
        return 0;
    const CMouseEventManager::TouchEvent* up = queue->isRegionUnClicked(&m_rcList, m_Touch.m_pTouch);
    m_Touch.Drop();
    // Tells a tap from a drag: m_nStillFrames is zeroed by a press or a move and grows by one per
    // update, so a lift selects a row only after two updates without movement.
    if (!up || m_nStillFrames <= 1)
        return 0;
    for (int i = 0; i < m_nEntryCount; ++i) {
        // Row i starts at offset + 57 + 47 * i and is 47 pixels high: at offset -47, row 2 spans
        // 104 to 151. Neighbours share an edge, and the upper row gets it because the loop stops
        // at the first hit.
        const int top = m_nOffset - 23 + ROW_HEIGHT * i + m_rcRow.UpperLeftCorner.Y;
        const int bottom = m_nOffset - 23 + ROW_HEIGHT * i + m_rcRow.LowerRightCorner.Y;
        if (up->x < m_rcRow.UpperLeftCorner.X || up->x > m_rcRow.LowerRightCorner.X || up->y < top || up->y > bottom)
            continue;
        if (!library)
            break;
        // Types 1 to 3 have entries that open another list, while an entry of types 4 to 7 is
        // played and closes the menu. Other values ignore the tap.
        const int shown = library->Ipod_GetSubQueryType();
        if (shown >= 1 && shown <= 3) {
            library->Ipod_SetSubQueryType(i);
            m_nEntryCount = library->Ipod_GetCount();
        } else if (shown >= 4 && shown <= 7) {
            library->Ipod_SetNowPlayingItem(i);
            m_bClosing = true;
            if (CGamePlay* play = dynamic_cast<CGamePlay*>(m_pSession))
                if (play->m_pHUD)
                    play->m_pHUD->m_bIpodPlaying = true;
        }
        break;
    }
    return 0;
}

// Scrolling comes last, so the rows are placed from the offset of the previous Update. During the
// opening and closing animation the column is not drawn, but the labels are still filled.
void CGameMenu_PlayList::Render()
{
    UpdatePadEvent();
    DrawMenuShade(100);
    if (m_bOpening || m_bClosing) {
        if (m_pOpenClose)
            m_pOpenClose->Draw(nullptr);
    } else {
        PaintMenuFrame(m_pMenu1, 75 + m_nSelectedIndex, 0, 320);
        PaintMenuFrame(m_pMenu1, m_bBackHighlighted ? 70 : 69, 0, 320);
        if (m_pStringManager)
            for (int i = 0; i < ITEM_COUNT; ++i)
                m_pStringManager->DrawString(m_nItemFont[i], kItemLabel[i], 74, kItemLabelY[i],
                                             ASprite::ANCHOR_HCENTER);
    }
    PellixSoundManager* library = Library();
    if (g_songListView)
        g_songListView->SetMiniLabelText(library ? library->Ipod_GetNowPlayingItemName().c_str() : "");
    RenderMusicList();
    Update();
}
