/*
 * Builds two clipping views, their text labels and a title through the platform's label factory,
 * then passes text, visibility and scroll changes on to them. File-level pointers hold the views:
 * the constructor fills them, the setters test them, and the destructor releases and nulls them.
 * Without a platform the pointers stay null and the setters do nothing.
 */
#include "CSongListView.h"

#include "PlatformLabels.h"

#include <cmath>

CSongListView* g_songListView = nullptr;

namespace {

const float kQuarterTurn = static_cast<float>(M_PI / 2);
const unsigned kWhite = 0xFFFFFFFFu;
const unsigned kClear = 0x00000000u;

/// Width of the now-playing label, which is wider than its clipping view so
/// that a long title can scroll through it.
const int kMiniLabelWidth = 300;

PlatformLabel* s_listClip = nullptr;
PlatformLabel* s_labels[CSongListView::kMaxLabels] = {};
PlatformLabel* s_miniClip = nullptr;
PlatformLabel* s_miniLabel = nullptr;
PlatformLabel* s_title = nullptr;

// Carries the quarter turn for what it contains, so labels added as subviews get no angle of their
// own.
PlatformLabelDesc ClipDesc(float x, float y, float w, float h)
{
    PlatformLabelDesc d;
    d.x = x;
    d.y = y;
    d.width = w;
    d.height = h;
    d.angle = kQuarterTurn;
    d.clips = true;
    d.hidden = true;
    d.opaque = true;
    d.backgroundColor = kClear;
    return d;
}

PlatformLabelDesc LabelDesc(float x, float y, float w, float h, float fontSize)
{
    PlatformLabelDesc d;
    d.x = x;
    d.y = y;
    d.width = w;
    d.height = h;
    d.opaque = true;
    d.backgroundColor = kClear;
    d.label = true;
    d.textColor = kWhite;
    d.fontSize = fontSize;
    d.alignment = 0;
    return d;
}

// Takes the pointer by reference to null it, which the setters' tests and a repeated release rely
// on.
void Release(PlatformLabel*& view)
{
    if (!view)
        return;
    view->SetHidden(true);
    view->RemoveFromSuperview();
    delete view;
    view = nullptr;
}

} // namespace

// The row count is clamped to 0 to 16. The list frame is worked out unturned around the point (320
// - centerY, centerX): centre (240, 160) with size 200 x 100 gives x = 320 - 160 - 100 = 60 and y
// = 240 - 50 = 190.
CSongListView::CSongListView(int labels, int centerX, int centerY, int width, int height, int rowSpacing,
                             int rowHeight, int firstRowOffset)
    : m_nLabelCount(labels < 0 ? 0 : labels > kMaxLabels ? kMaxLabels : labels),
      m_nRowHeight(rowHeight),
      m_nRowSpacing(rowSpacing),
      m_nFirstRowOffset(firstRowOffset)
{
    PlatformLabels* platform = GetPlatformLabels();
    if (!platform) {
        m_nLabelCount = 0;
        return;
    }
    // A landscape point (x, y) lies at (320 - y, x) of the portrait GL view.
    s_listClip = platform->CreateView(ClipDesc(static_cast<float>(320 - centerY - width / 2),
                                               static_cast<float>(centerX - height / 2), static_cast<float>(width),
                                               static_cast<float>(height)));
    platform->AddToGLView(s_listClip);
    for (int k = 0; k < m_nLabelCount; ++k) {
        s_labels[k] = platform->CreateView(LabelDesc(0.0f, static_cast<float>(firstRowOffset + k * rowSpacing),
                                                     static_cast<float>(width), static_cast<float>(rowHeight),
                                                     static_cast<float>(rowHeight)));
        if (s_listClip)
            s_listClip->AddSubview(s_labels[k]);
    }

    s_miniClip = platform->CreateView(ClipDesc(201.0f, 353.0f, 112.0f, 14.0f));
    platform->AddToGLView(s_miniClip);
    s_miniLabel = platform->CreateView(LabelDesc(0.0f, 0.0f, static_cast<float>(kMiniLabelWidth), 14.0f, 14.0f));
    if (s_miniClip)
        s_miniClip->AddSubview(s_miniLabel);

    PlatformLabelDesc title = LabelDesc(152.0f, 322.0f, 260.0f, 16.0f, 16.0f);
    // The title lies directly on the GL view, with no clipping view to turn it, so it needs the
    // angle itself.
    title.angle = kQuarterTurn;
    title.hidden = true;
    s_title = platform->CreateView(title);
    platform->AddToGLView(s_title);
}

CSongListView::~CSongListView()
{
    // Labels go before the clipping views that contain them.
    for (int k = 0; k < m_nLabelCount; ++k)
        Release(s_labels[k]);
    Release(s_listClip);
    Release(s_miniLabel);
    Release(s_miniClip);
    Release(s_title);
    m_nLabelCount = 0;
}

void CSongListView::SetText(int label, const char* utf8)
{
    if (label < 0 || label >= m_nLabelCount || !s_labels[label])
        return;
    s_labels[label]->SetText(utf8 ? utf8 : "");
}

void CSongListView::SetMiniLabelText(const char* utf8)
{
    if (s_miniLabel)
        s_miniLabel->SetText(utf8 ? utf8 : "");
}

void CSongListView::SetVisible(bool visible)
{
    if (s_listClip)
        s_listClip->SetHidden(!visible);
    if (s_title)
        s_title->SetHidden(!visible);
}

void CSongListView::SetMiniLabelVisible(bool visible)
{
    if (s_miniClip)
        s_miniClip->SetHidden(!visible);
}

// Labels are moved by their centre, so half the label width is added: x = 0 gives 150, x = -100
// gives 50. At x = 112, the width of the clipping view, the label starts just past the right edge.
void CSongListView::SetMiniLabelTextOffX(int x)
{
    if (s_miniLabel)
        s_miniLabel->SetCenter(static_cast<float>(x + kMiniLabelWidth / 2), s_miniLabel->CenterY());
}

// Positions are absolute, so repeated calls do not add up. With offset 10, spacing 20 and height
// 14, row 2 at y = 0 gets 0 + 10 + 40 + 7 = 57, the centre of the frame the constructor gave it.
void CSongListView::UpdateOffY(int y)
{
    for (int k = 0; k < m_nLabelCount; ++k) {
        if (s_labels[k])
            s_labels[k]->SetCenter(s_labels[k]->CenterX(),
                                   static_cast<float>(y + m_nFirstRowOffset + k * m_nRowSpacing + m_nRowHeight / 2));
    }
}
