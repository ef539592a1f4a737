#pragma once

// The playlist menu's list of names laid over the GL view as platform text
// labels: up to 16 rows in a clipping view that the menu scrolls, a
// now-playing line in a clipping view of its own that scrolls like a
// marquee, and a title. Frames are given in the 480 x 320 landscape picture
// and turned a quarter turn onto the portrait GL view.
//
// The views are kept at file level, so one list view exists at a time.

class CSongListView {
public:
    /// Most rows a list view holds.
    static constexpr int kMaxLabels = 16;

    /// `labels` rows of height `rowHeight` (also their font size), `rowSpacing`
    /// apart, the first at `firstRowOffset`, in a list `width` x `height`
    /// centred at (`centerX`, `centerY`). All views start hidden.
    CSongListView(int labels, int centerX, int centerY, int width, int height, int rowSpacing, int rowHeight,
                  int firstRowOffset);
    /// Hides, removes and releases every view.
    ~CSongListView();
    CSongListView(const CSongListView&) = delete;
    CSongListView& operator=(const CSongListView&) = delete;

    void SetText(int label, const char* utf8);
    void SetMiniLabelText(const char* utf8);
    /// Shows or hides the list and the title together.
    void SetVisible(bool visible);
    void SetMiniLabelVisible(bool visible);
    /// Puts the now-playing label's left edge at x inside its clipping view.
    void SetMiniLabelTextOffX(int x);
    /// Scrolls the list: row k is centred at y + offset + k x spacing + height / 2.
    void UpdateOffY(int y);

    int m_nLabelCount = 0;
    int m_nRowHeight = 0;
    int m_nRowSpacing = 0;
    int m_nFirstRowOffset = 0;
};

/// The list view of the open playlist menu, or null.
extern CSongListView* g_songListView;
