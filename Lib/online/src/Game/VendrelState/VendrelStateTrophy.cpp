/*
 * Runs a screen that shows the user's games as a carousel of cards, each with an icon, a score and
 * a scrolling grid of trophies. Data arrives as a chain in which a reply triggers the next
 * request: game icons, the user's trophies per game, the full trophy list per game, then icons of
 * the user's trophies. Replies are matched to games by shared indices, not by their contents, so
 * requests must stay one at a time and in order. Touches change the carousel position, scroll and
 * selection; painting reads that state and draws whatever has arrived.
 */
#include "VendrelStateTrophy.h"

#include "CGLImage.h"
#include "CVendrelASprite.h"
#include "CVendrelFont.h"
#include "CVendrelGraphics.h"
#include "MqbxPorting.h"
#include "TamblorUser.h"
#include "VendrelBase64.h"
#include "VendrelMenu.h"

#include <GLES/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

using namespace vendrel;

namespace {

// These ids tell what kind of reply came in, not which game or trophy it is for; that comes from
// m_iconGame, m_iconTrophy and m_requestGame.
constexpr int kRequestTrophyIcon = 84;
constexpr int kRequestGameTrophies = 86;
constexpr int kRequestUserTrophies = 87;
constexpr int kRequestGameIcon = 90;

// Where a press starts a tap or a drag; below, between them, the bottom bar.
const _TouchRect kViewArea = {0, 0, 480, 250};
// Starts at x = 70, so a press further left in the bottom bar goes to VendrelState instead.
const _TouchRect kViewAreaLow = {70, 250, 410, 70};
const _TouchRect kGridArea = {80, 130, 300, 150};

std::string CacheName(const char* format, int id)
{
    // The longest name is "Trophy-" with an 11-character negative int and ".png": 22 characters
    // and the terminator, which fits in 32.
    char name[32];
    std::snprintf(name, sizeof name, format, id);
    return name;
}

// The cached picture under `name`, or null when there is none.
CGLImage* LoadCachedIcon(const std::string& name)
{
    char* data = nullptr;
    int length = 0;
    if (!VendrelState::LoadFileFromLocal(name.c_str(), data, length))
        return nullptr;
    CGLImage* image = new CGLImage(data, length);
    // The buffer is the caller's to free, and it goes right after the image is built, so the image
    // must not rely on it later.
    delete[] data;
    return image;
}

// Decodes a Base64 picture into an icon and keeps its bytes in the cache;
// bytes that make no picture are not kept, so that they are asked for again.
CGLImage* IconFromBase64(const char* text, int length, const std::string& cacheName)
{
    char* bytes = nullptr;
    int count = 0;
    base64_decode(text, length, bytes, count);
    // Takes ownership before the first return, so the decoded bytes are released on both paths,
    // yet live long enough to be saved below.
    std::unique_ptr<char[]> owned(bytes);
    if (count <= 0)
        return nullptr;
    CGLImage* image = new CGLImage(bytes, count);
    if (!image->IsNull())
        VendrelState::SaveFileToLocal(cacheName.c_str(), bytes, count);
    // The image is returned even if IsNull() holds, so a non-null result does not prove that the
    // bytes made a picture.
    return image;
}

} // namespace

// Copies the game names, ids and scores out of the user object and sends no request;
// UpdateAnimation starts the loading. Without a user the count is 0, which keeps the loops and
// index checks below away from both the arrays and m_gl_user.
VendrelStateTrophy::VendrelStateTrophy(VendrelStateHandler* handler)
    : VendrelState(handler, true), m_touchStartX(0), m_bDragging(false), m_dragDelta(0), m_carouselPos(0),
      m_bThumbDrag(false), m_touchY(0), m_bListDrag(false), m_pListScroll(nullptr), m_curGame(0),
      m_pSelected(nullptr), m_bPressed(false), m_pUserGames(nullptr), m_pGameTrophies(nullptr), m_requestGame(0),
      m_iconGame(0), m_iconTrophy(0), m_bIconsStarted(false), m_gameCount(0)
{
    EnableGo(false);
    if (VendrelMenuItem* back = m_pMenu->GetItemById(kBack))
        back->SetTitle("");
    // The arrays are sized once: a later game list does not resize them.
    m_gameCount = m_gl_user ? std::max(0, m_gl_user->getNumberUserGameList()) : 0;
    // The count was clamped to 0 or more above; a negative one would turn into a huge size here.
    const size_t n = size_t(m_gameCount);
    m_pListScroll = new int[n]();
    // The zeros mean that the first trophy of each game starts out selected; -1 stands for no
    // selection.
    m_pSelected = new int[n]();
    m_pUserGames = new VendrelGameInfo[n];
    m_pGameTrophies = new VendrelGameInfo[n];
    if (!m_pMessageBox)
        m_pMessageBox = new CVendrelMessageBox(nullptr, nullptr);
    for (int i = 0; i < m_gameCount; ++i) {
        VendrelGameInfo& game = m_pUserGames[i];
        const char* name = m_gl_user->getUserGameName(i);
        // Cuts a name that is too long for the field and still terminates it; a null name becomes
        // an empty one.
        std::snprintf(game.name, sizeof game.name, "%s", name ? name : "");
        const char* pid = m_gl_user->getUserGamePID(i);
        game.gameId = Mqbx_API_ATOI(pid ? pid : "");
        game.trophyScore = m_gl_user->getUserGameTrophy(i);
    }
}

VendrelStateTrophy::~VendrelStateTrophy()
{
    delete[] m_pListScroll;
    delete[] m_pSelected;
    delete[] m_pUserGames;
    delete[] m_pGameTrophies;
}

// Counts grid rows of four, rounding up: 8 trophies give 2 rows, 9 give 3. It uses the full list
// of the game, not the user's own, and gives 0 until that list has arrived.
int VendrelStateTrophy::GetPageLines(int game) const
{
    if (game < 0 || game >= m_gameCount)
        return 0;
    return (m_pGameTrophies[game].trophyCount + 3) / 4;
}

bool VendrelStateTrophy::UpdateAnimation()
{
    // The flag makes this a one-time start; without it each tick would send the icon request
    // again.
    if (m_gameCount > 0 && !m_bIconsStarted) {
        m_bIconsStarted = true;
        LoadGameIcon();
    }
    return VendrelState::UpdateAnimation();
}

// Takes icons from the cache until one is missing, then requests that one and returns. The success
// or failure handler moves m_iconGame on and calls this again, so the walk resumes where it
// stopped. Past the last game it starts the trophy lists.
void VendrelStateTrophy::LoadGameIcon()
{
    while (m_iconGame < m_gameCount) {
        VendrelGameInfo& game = m_pUserGames[m_iconGame];
        if (CGLImage* icon = LoadCachedIcon(CacheName("Game-%d.png", game.gameId))) {
            delete game.icon;
            game.icon = icon;
            ++m_iconGame;
            continue;
        }
        m_gl_user->sendGetGameIcon(game.gameId);
        return;
    }
    // The index is reused: it counted game icons so far and counts games again when the trophy
    // icons load.
    m_iconGame = 0;
    m_requestGame = 0;
    if (m_gameCount > 0)
        m_gl_user->sendGetUserGameTrophyList(m_pUserGames[0].gameId, m_gl_user->getUserName());
}

// Works like LoadGameIcon, but over two indices: the game and the trophy within the user's own
// list. Games with no trophies fall through the inner loop. It needs the lists to be loaded
// already, since their counts bound the walk.
void VendrelStateTrophy::LoadCurTrophyIcon()
{
    while (m_iconGame < m_gameCount) {
        VendrelGameInfo& game = m_pUserGames[m_iconGame];
        while (m_iconTrophy < game.trophyCount) {
            TrophyInfo& trophy = game.trophies[m_iconTrophy];
            if (CGLImage* icon = LoadCachedIcon(CacheName("Trophy-%d.png", trophy.id))) {
                delete trophy.icon;
                trophy.icon = icon;
                ++m_iconTrophy;
                continue;
            }
            m_gl_user->sendGetTrophyIcon(trophy.id);
            return;
        }
        ++m_iconGame;
        // The trophy index belongs to one game, so it must restart whenever the game changes.
        m_iconTrophy = 0;
    }
}

// Stores a reply under the current index, advances that index and sends the next request. With two
// games the list requests go: user list 0, user list 1, full list 0, full list 1, then trophy
// icons.
void VendrelStateTrophy::OnRequestSuccess(int id, char* text, int length)
{
    switch (id) {
    case kRequestGameIcon: {
        Mqbx_DEBUG_OUT("[VendrelStateFriends] Get game icon OK!\n");
        if (m_iconGame >= m_gameCount)
            return;
        // The picture is the reply's second '|'-separated value, which the
        // user service has cut out already; it never reaches past the reply.
        const std::string& icon = m_gl_user->getGameIcon();
        if (text && *text && !icon.empty()) {
            VendrelGameInfo& game = m_pUserGames[m_iconGame];
            delete game.icon;
            game.icon = IconFromBase64(icon.data(), int(icon.size()), CacheName("Game-%d.png", game.gameId));
        }
        // Advances even when the reply held no picture; otherwise the same icon would be requested
        // again without end.
        ++m_iconGame;
        LoadGameIcon();
        return;
    }
    case kRequestUserTrophies:
        Mqbx_DEBUG_OUT("[VendrelStateTrophy] Get user game trophy list OK!\n");
        if (m_requestGame >= m_gameCount)
            return;
        {
            VendrelGameInfo& game = m_pUserGames[m_requestGame];
            // The old list must go first, as the pointer is overwritten next. processTrophyList
            // sets the count too, so an empty reply leaves a null list with count 0.
            delete[] game.trophies;
            game.trophies = processTrophyList(text, length, game.trophyCount);
        }
        ++m_requestGame;
        if (m_requestGame < m_gameCount) {
            m_gl_user->sendGetUserGameTrophyList(m_pUserGames[m_requestGame].gameId, m_gl_user->getUserName());
        } else {
            // The same index now runs over the games a second time, for the full lists.
            m_requestGame = 0;
            m_gl_user->sendGetGameTrophyList(m_pUserGames[0].gameId);
        }
        return;
    case kRequestGameTrophies:
        Mqbx_DEBUG_OUT("[VendrelStateTrophy] Get game trophy list OK!\n");
        if (m_requestGame >= m_gameCount)
            return;
        {
            VendrelGameInfo& game = m_pGameTrophies[m_requestGame];
            delete[] game.trophies;
            game.trophies = processTrophyList(text, length, game.trophyCount);
        }
        ++m_requestGame;
        if (m_requestGame < m_gameCount) {
            m_gl_user->sendGetGameTrophyList(m_pUserGames[m_requestGame].gameId);
        } else {
            // All lists are in, so both icon indices restart for the walk over the user's
            // trophies.
            m_iconGame = 0;
            m_iconTrophy = 0;
            LoadCurTrophyIcon();
        }
        return;
    case kRequestTrophyIcon:
        Mqbx_DEBUG_OUT("[VendrelStateTrophy] Get trophy icon OK!\n");
        if (m_iconGame >= m_gameCount || m_iconTrophy >= m_pUserGames[m_iconGame].trophyCount)
            return;
        if (text && *text && length > 0) {
            TrophyInfo& trophy = m_pUserGames[m_iconGame].trophies[m_iconTrophy];
            delete trophy.icon;
            trophy.icon = IconFromBase64(text, length, CacheName("Trophy-%d.png", trophy.id));
        }
        ++m_iconTrophy;
        LoadCurTrophyIcon();
        return;
    default:
        VendrelState::OnRequestSuccess(id, text, length);
    }
}

void VendrelStateTrophy::OnRequestFailure(int id, int code)
{
    switch (id) {
    case kRequestGameIcon:
        Mqbx_DEBUG_OUT("[VendrelStateFriends] Get game icon fail!\n");
        // Skips the icon that failed, so one missing picture does not hold up the rest; the card
        // goes on showing the waiting animation.
        ++m_iconGame;
        LoadGameIcon();
        return;
    case kRequestUserTrophies:
        Mqbx_DEBUG_OUT("[VendrelStateTrophy] Get user game trophy list fail!\n");
        return;
    case kRequestTrophyIcon:
        Mqbx_DEBUG_OUT("[VendrelStateTrophy] Get trophy icon fail!\n");
        ++m_iconTrophy;
        LoadCurTrophyIcon();
        return;
    default:
        VendrelState::OnRequestFailure(id, code);
    }
}

// Maps the scroll offset, 0 down to -range, onto a thumb offset of 0 to 134 pixels. Halfway, at
// -range / 2, it gives 67. The early return also prevents a division by zero when the rows just
// fill the grid.
int VendrelStateTrophy::ThumbTop(int game) const
{
    const int rows = GetPageLines(game);
    const int range = rows * kCellStep - kGridHeight;
    if (range <= 0)
        return 0;
    return int(double(m_pListScroll[game]) * -134.0 / double(range));
}

// Keeps the offset between the last row at the bottom of the grid and 0. When the rows are shorter
// than the grid, `lowest` is positive and the outer min still yields 0, so the order of min and
// max matters.
void VendrelStateTrophy::ClampScroll(int game)
{
    const int lowest = kGridHeight - GetPageLines(game) * kCellStep;
    int& scroll = m_pListScroll[game];
    scroll = std::min(0, std::max(lowest, scroll));
}

bool VendrelStateTrophy::HandleEvent(_event event)
{
    return HandleEventView(event);
}

// Kind 1 starts a touch, kind 3 moves it and kind 2 ends it. A touch begins as a possible tap
// (m_bPressed) and may turn into one kind of drag: carousel, thumb or list. Most paths also pass
// the event on to VendrelState.
bool VendrelStateTrophy::HandleEventView(_event event)
{
    const int x = event.x;
    const int y = event.y;
    const bool hasGame = m_curGame >= 0 && m_curGame < m_gameCount;
    switch (event.kind) {
    case 1:
        if (Contain(kViewArea, x, y) || Contain(kViewAreaLow, x, y)) {
            m_touchStartX = x;
            m_touchY = y;
            m_bPressed = true;
            return true;
        }
        return VendrelState::HandleEvent(event);
    case 3:
        // Up to 2 pixels of movement still counts as a tap. Beyond that the larger direction
        // decides, once per touch: from (200,150) to (204,151) drags the carousel by 4. A tie
        // counts as vertical.
        if (m_bPressed && (std::abs(x - m_touchStartX) > 2 || std::abs(y - m_touchY) > 2)) {
            m_bPressed = false;
            if (std::abs(x - m_touchStartX) > std::abs(y - m_touchY)) {
                m_bDragging = true;
                m_dragDelta = x - m_touchStartX;
            } else if (hasGame && GetPageLines(m_curGame) > 2) {
                const _TouchRect thumb = {375, int16_t(ThumbTop(m_curGame) + 121), 30, 30};
                if (Contain(thumb, m_touchStartX, m_touchY))
                    m_bThumbDrag = true;
                else if (Contain(kGridArea, m_touchStartX, m_touchY))
                    m_bListDrag = true;
            }
        }
        if (m_bDragging) {
            m_dragDelta = x - m_touchStartX;
        } else if (m_bThumbDrag && hasGame) {
            const int range = GetPageLines(m_curGame) * kCellStep - kGridHeight;
            // Inverse of ThumbTop, with the finger at the middle of the thumb: y = 136 gives 0 and
            // y = 270 gives -range. Positions outside that span are clamped next.
            m_pListScroll[m_curGame] = int(double(136 - y) * double(range) / 134.0);
            ClampScroll(m_curGame);
        } else if (m_bListDrag && hasGame) {
            m_pListScroll[m_curGame] += y - m_touchY;
            // The list moves by the step since the last event, so the reference point has to
            // follow the finger; otherwise earlier movement would be added again.
            m_touchY = y;
            ClampScroll(m_curGame);
        }
        return VendrelState::HandleEvent(event);
    case 2:
        if (m_bPressed) {
            m_bPressed = false;
            if (hasGame) {
                // Turns the point into a trophy index: row times 4 plus column, so row 1, column 2
                // is 6. Subtracting the negative scroll counts the rows hidden above. The index
                // may lie past the last trophy; PaintCover checks for that.
                if (x > 90 && x < 400 && y > 130 && y < 280)
                    m_pSelected[m_curGame] = (y - m_pListScroll[m_curGame] - 130) / kCellStep * 4 + (x - 90) / kCellStep;
                else
                    m_pSelected[m_curGame] = -1;
            }
        } else if (m_bListDrag || m_bThumbDrag) {
            m_bListDrag = false;
            m_bThumbDrag = false;
        } else if (m_bDragging) {
            m_bDragging = false;
            int position = m_carouselPos + m_dragDelta;
            // Rounds to the nearest whole card. Integer division cuts towards zero, so the half
            // step is added with the sign of the position.
            position = (position + (position < 0 ? -kCardStep / 2 : kCardStep / 2)) / kCardStep * kCardStep;
            // The limits give each game one resting place: 5 games allow cards -2 to 2, and 4
            // games allow -2 to 1. With no games both limits are 0.
            const int lowest = -(m_gameCount / 2) * kCardStep;
            const int highest = std::max(0, (m_gameCount - 1) / 2) * kCardStep;
            m_carouselPos = std::min(highest, std::max(lowest, position));
            // The drag is now part of m_carouselPos; keeping it would make PaintCover count it
            // twice.
            m_dragDelta = 0;
            m_touchStartX = x;
            m_curGame = GameOfCard(m_carouselPos / kCardStep);
            return true;
        }
        return VendrelState::HandleEvent(event);
    default:
        return VendrelState::HandleEvent(event);
    }
}

void VendrelStateTrophy::Paint()
{
    m_pHandler->ClearScreen();
    if (CVendrelASprite* sprite = m_pHandler->GetASprite(0))
        sprite->PaintFrame(m_pHandler->GetGraphics(), 0, 0, 0, 0, 0, 0);
    // Goes from the outermost slots inwards, so the middle card is painted last, over its
    // neighbours.
    for (int slot : {-3, 3, -2, 2, -1, 1, 0})
        PaintCover(slot);
    // The covers narrow the clip, so it is opened to the full screen before the base class paints.
    m_pHandler->GetGraphics()->SetClip(0, 0, 480, 320);
    VendrelState::Paint();
}

// Draws the card in slot `a`, where 0 is the middle. The total offset is split into whole cards
// and a remainder within half a step: at three quarters of a step, k goes up by one and the
// remainder becomes minus a quarter. So the middle slot changes game halfway through a drag.
void VendrelStateTrophy::PaintCover(int a)
{
    const int s = m_carouselPos + m_dragDelta;
    int r = s % kCardStep;
    int k = a + s / kCardStep;
    if (r < -kCardStep / 2)
        --k;
    else if (r > kCardStep / 2)
        ++k;
    const int game = GameOfCard(k);
    // Slots with no game behind them stay blank. This comes before BeginDraw3D, which needs its
    // matching EndDraw3D.
    if (game > m_gameCount - 1)
        return;
    CVendrelFont* titleFont = m_pHandler->GetFont(1);
    CVendrelFont* nameFont = m_pHandler->GetFont(5);
    CVendrelFont* numberFont = m_pHandler->GetFont(13);
    CVendrelFont* textFont = m_pHandler->GetFont(3);
    CVendrelGraphics* canvas = m_pHandler->GetGraphics();
    CVendrelASprite* sprite = m_pHandler->GetASprite(0);
    const auto frame = [&](int f, int x, int y) {
        if (sprite)
            sprite->PaintFrame(canvas, f, x, y, 0, 0, 0);
    };
    // Cycles through frames 232 to 239 in place of a picture that has not arrived. The callers'
    // scales are 57/64 and 48/64, matching the 57 and 48 pixel icons.
    const auto waiting = [&](float scale, int x, int y) {
        canvas->BeginScaleIn3D(scale, scale, x, y);
        frame(232 + m_frameCount % 8, x, y);
        canvas->EndScaleIn3D();
    };

    canvas->BeginDraw3D();
    if (r < -kCardStep / 2)
        r += kCardStep;
    else if (r > kCardStep / 2)
        r -= kCardStep;
    const int d = r - a * kCardStep;
    const int distance = std::abs(d);
    glTranslatef(float(d), float(-160 - distance / 20), float(distance / 1.5 + 415.68));
    // Left edge of the card: -163 for a centred one, shifted against `d` by 163 for every 400.
    // Everything on the card is placed relative to it.
    const float left = float(163 * d) / -400.0f - 163.0f;
    const int li = int(left);

    canvas->SetClip(li, 0, 480, 320);
    frame(147, li, 20);
    const VendrelGameInfo& userGame = m_pUserGames[game];
    if (userGame.icon)
        canvas->DrawRegion(userGame.icon, 0, 0, 57, 57, 1, int(left + 8), 30, 0);
    else
        waiting(0.890625f, int(left + 8), 30);
    if (titleFont) {
        titleFont->UpdateStringSize(userGame.name, false);
        if (titleFont->m_stringWidth < 116)
            titleFont->DrawString(canvas, userGame.name, int(left + 95), 35, 20);
        else
            titleFont->DrawScrollString(canvas, userGame.name, int(left + 95), 35, 115);
    }
    const float u = left + 298.0f;
    const int ui = int(u);
    if (numberFont) {
        // The score is laid out from right to left: maximum, slash, then the user's score. Each
        // width must be read before the next UpdateStringSize replaces it. With widths 30 and 6
        // the score is placed at u - 36.
        numberFont->UpdateStringSize(kMaxScore);
        const int maxWidth = numberFont->m_stringWidth;
        numberFont->DrawNumber(canvas, kMaxScore, ui, 37, 24);
        numberFont->UpdateStringSize("/", false);
        const int slashWidth = numberFont->m_stringWidth;
        numberFont->DrawString(canvas, "/", int(u - float(maxWidth)), 37, 24);
        numberFont->DrawNumber(canvas, userGame.trophyScore, int(u - float(maxWidth + slashWidth)), 37, 24);
    }
    frame(268, int(left + 301), 29);

    const VendrelGameInfo& allTrophies = m_pGameTrophies[game];
    const int scroll = m_pListScroll[game];
    const int selected = m_pSelected[game];
    // A tap on an empty cell can leave an index past the end, and the list may not be there yet;
    // in both cases the details and the highlight are left out.
    if (allTrophies.trophies && selected >= 0 && selected < allTrophies.trophyCount) {
        const TrophyInfo& trophy = allTrophies.trophies[selected];
        const char* name = trophy.name ? trophy.name : "";
        if (nameFont) {
            nameFont->UpdateStringSize(name, false);
            if (nameFont->m_stringWidth < 191)
                nameFont->DrawString(canvas, name, int(left + 72), 70, 20);
            else
                nameFont->DrawScrollString(canvas, name, int(left + 72), 70, 190);
        }
        if (numberFont)
            numberFont->DrawNumber(canvas, trophy.points, ui, 72, 24);
        frame(268, int(left + 301), 64);
        if (textFont && trophy.description) {
            textFont->InitPage(trophy.description, 315);
            textFont->DrawPage(canvas, trophy.description, int(left + 10), 106, 6, 2);
        }
        // Limits drawing to the grid, so that a half-scrolled highlight does not run into the text
        // above.
        canvas->SetClip(li, 130, 480, kGridHeight);
        frame(148, int(left + 8 + float((selected % 4) * kCellStep + 6)), scroll + selected / 4 * kCellStep + 138);
    }

    // A side card gets its grid only once the icon walk has passed its game; the middle card gets
    // it as soon as its list exists.
    if (a == 0 || game < m_iconGame) {
        canvas->SetClip(li, 130, 480, kGridHeight);
        const VendrelGameInfo& earned = m_pUserGames[game];
        for (int i = 0; allTrophies.trophies && i < allTrophies.trophyCount; ++i) {
            const int x = int(left + 8.0f + float(kCellStep * (i % 4)));
            const int y = scroll + kCellStep * (i / 4) + 143;
            const int id = allTrophies.trophies[i].id;
            // This test guarantees that the search below finds an entry, which is why `mine` is
            // used without a null check. Both must go on matching by id.
            if (HasTheTrophy(earned.trophies, earned.trophyCount, id)) {
                const TrophyInfo* mine = nullptr;
                for (int j = 0; j < earned.trophyCount && !mine; ++j)
                    if (earned.trophies[j].id == id)
                        mine = &earned.trophies[j];
                if (mine->icon)
                    canvas->DrawRegion(mine->icon, 0, 0, 48, 48, 1, x + 13, y, 0);
                else
                    waiting(0.75f, x + 13, y);
            } else {
                frame(258, x + 10, y);
            }
        }
        // More than 8 trophies means more than 2 rows, the same limit at which HandleEventView
        // allows vertical drags.
        if (allTrophies.trophyCount > 8) {
            frame(149, int(left + 308), 132);
            frame(98, int(left + 302), ThumbTop(game) + 126);
        }
        canvas->ResetClip();
    }
    canvas->EndDraw3D();
}

// A null list counts as empty whatever `count` says, so games whose list has not arrived are
// handled here.
bool VendrelStateTrophy::HasTheTrophy(TrophyInfo* list, int count, int id)
{
    for (int i = 0; list && i < count; ++i)
        if (list[i].id == id)
            return true;
    return false;
}

// Splits the reply into records at '|' and each record into up to five values at '^'.
// "12^Gold^Win^50" gives id 12, name "Gold", description "Win" and 50 points, with no extra text.
// The caller owns the array and frees it with delete[].
TrophyInfo* VendrelStateTrophy::processTrophyList(char* text, int length, int& count)
{
    count = 0;
    if (!text || !*text || length <= 0)
        return nullptr;
    // The reply is read up to its end or `length`, whichever comes first.
    const std::string reply(text, strnlen(text, size_t(length)));
    int records = 1;
    for (char c : reply)
        if (c == '|')
            ++records;
    // This one number sizes the array, bounds the loop and becomes the count. It must not exceed
    // the number of records: after the last one `start` lies past the end of the reply, and substr
    // would throw.
    records = vendrel::TamblorWebComponent::CapListCount(records, "trophy list");
    TrophyInfo* list = new TrophyInfo[size_t(records)];
    size_t start = 0;
    for (int j = 0; j < records; ++j) {
        const size_t end = std::min(reply.find('|', start), reply.size());
        const std::string record = reply.substr(start, end - start);
        start = end + 1;
        std::string values[5];
        size_t at = 0;
        // Stops early on a short record, leaving the remaining values empty, and ignores anything
        // after the fifth. A trailing '^' gives an empty value, because `at` may equal the size.
        for (int k = 0; k < 5 && at <= record.size(); ++k) {
            const size_t stop = std::min(record.find('^', at), record.size());
            values[k] = record.substr(at, stop - at);
            at = stop + 1;
        }
        list[j].id = vendrel::Mqbx_API_ATOI(values[0].c_str());
        list[j].name = vendrel::Mqbx_API_STRNEW(values[1].c_str());
        list[j].description = vendrel::Mqbx_API_STRNEW(values[2].c_str());
        list[j].points = vendrel::Mqbx_API_ATOI(values[3].c_str());
        list[j].extraText = vendrel::Mqbx_API_STRNEW(values[4].c_str());
    }
    count = records;
    return list;
}
