#pragma once

#include "CGameMenuBase.h"
#include "rect.h"

// Music from the device's own library during a stage: the left column
// chooses a list (playlists, albums, artists, songs), the right side shows
// its entries as a scrolling list of platform labels over the GL view, with
// a now-playing line that scrolls like a marquee. A playlist, artist or
// album opens its songs; a song is queued on the player and closes the menu.
class CGameMenu_PlayList : public CGameMenuBase {
public:
    enum { ITEM_COUNT = 4, ROW_HEIGHT = 47, SHOWN_LABELS = 7 };

    explicit CGameMenu_PlayList(CHQGameWndSession* session);
    ~CGameMenu_PlayList() override;

    void Initialize() override;
    void Release() override;
    int Update() override;
    int UpdatePadEvent() override;
    void Render() override;

    void RenderMusicList();
    void UpdateMusicListPos();

    /// The lowest scroll offset the list allows.
    int LowestOffset() const;

    zoz::core::rect<int> m_rcItems[ITEM_COUNT];
    zoz::core::rect<int> m_rcBack;
    bool m_bOpening;
    bool m_bClosing;
    bool m_bBackHighlighted;
    ASprite* m_pMenu1;
    ASpriteInstance* m_pOpenClose;
    StringManager* m_pStringManager;
    int m_nItemFont[ITEM_COUNT];
    zoz::core::rect<int> m_rcList;
    zoz::core::rect<int> m_rcRow;
    zoz::core::rect<int> m_rcScreen;
    CMenuTouch m_Touch;
    /// Updates since the followed touch last went down or moved.
    int m_nStillFrames;
    int m_nMarqueeX;
    int m_nTargetOffset;
    /// 0 or negative, pixels.
    int m_nOffset;
    int m_nVelocity;
    int m_nLastX, m_nLastY;
    int m_nEntryCount;
    int m_nDragDelta;
    /// Updates since the closing animation ended.
    int m_nClosingWait;
};
