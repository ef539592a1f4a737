#include "VideoSubtitles.h"

#include "CGame.h"
#include "EAGLView.h"
#include "StringManager.h"
#include "os.h"
#include "substView.h"

#include <cstdint>

bool gDisplaySubtitle = true;
bool g_bDisplaySubtitle = true;
int me_VideoSubtitles_Behaviour = 0;
bool mb_VideoSubtitles_IsVisible = false;
int mi_VideoSubtitles_LineIndex = 0;
float mf_VideoSubtitles_Alpha = 0.0f;
int mi_VideoSubtitles_Line_Time = 0;
int mi_VideoSubtitles_NextLine_Time = 0;
int mi_VideoSubtitles_Line_Duration = 0;
int mf_VideoSubtitles_Time_LineStart = 0;
int VIDEO_gs64_StartTime = 0;

const int SUBTITLES_TIME_DATA[13][2] = {
    {500, 4000},     {5500, 8000},    {9000, 11000},   {13800, 22000}, {23000, 29000},
    {30000, 31300},  {32800, 34500},  {35000, 50000},  {52000, 54500}, {55000, 60000},
    {61500, 70000},  {71000, 77000},  {-1, -1},
};

const int SUBTITLES_TEXT_ID[13] = {5120, 5121, 5122, 5123, 5124, 5125, 5126, 5127, 5129, 5128, 5130, 5131, 0};

namespace {

/// Lines start this long after their table time.
const int kLineOffset = 1500;

int clockMs()
{
    return static_cast<int>(zoz::os::Timer::getRealTime());
}

/// Milliseconds from `from` to `to` on the 32-bit clock, right across a wrap.
int since(int from, int to)
{
    return static_cast<int32_t>(static_cast<uint32_t>(to) - static_cast<uint32_t>(from));
}

void clearText()
{
    SetSubtitles(L"", 0.0f);
}

} // namespace

void VideoSubtitles_StartSubtitles()
{
    me_VideoSubtitles_Behaviour = 1;
    mb_VideoSubtitles_IsVisible = gDisplaySubtitle;
    VIDEO_gs64_StartTime = clockMs();
    mi_VideoSubtitles_LineIndex = -1;
    mf_VideoSubtitles_Alpha = 0.0f;
    mi_VideoSubtitles_Line_Time = 0;
    mi_VideoSubtitles_Line_Duration = 0;
    mf_VideoSubtitles_Time_LineStart = 0;
    mi_VideoSubtitles_NextLine_Time = SUBTITLES_TIME_DATA[0][0] + kLineOffset;
}

void VideoSubtitles_SetVisible(bool visible)
{
    mb_VideoSubtitles_IsVisible = visible;
}

void VideoSubtitles_Tick()
{
    if (me_VideoSubtitles_Behaviour == 0)
        return;
    int movieTime = since(VIDEO_gs64_StartTime, clockMs());
    if (mi_VideoSubtitles_NextLine_Time >= 0 && movieTime >= mi_VideoSubtitles_NextLine_Time &&
        mi_VideoSubtitles_LineIndex <= 10) {
        int index = ++mi_VideoSubtitles_LineIndex;
        mi_VideoSubtitles_Line_Time = SUBTITLES_TIME_DATA[index][0] + kLineOffset;
        mi_VideoSubtitles_Line_Duration = SUBTITLES_TIME_DATA[index][1] - SUBTITLES_TIME_DATA[index][0];
        mf_VideoSubtitles_Time_LineStart = clockMs();
        if (mi_VideoSubtitles_Line_Time >= 0) {
            mi_VideoSubtitles_NextLine_Time = SUBTITLES_TIME_DATA[index + 1][0] + kLineOffset;
            me_VideoSubtitles_Behaviour = 2;
        } else {
            mi_VideoSubtitles_NextLine_Time = -1;
        }
    }
    int now = clockMs();
    if (!g_bDisplaySubtitle || !mb_VideoSubtitles_IsVisible || mi_VideoSubtitles_LineIndex == -1 ||
        mi_VideoSubtitles_LineIndex > 11) {
        clearText();
        return;
    }
    switch (me_VideoSubtitles_Behaviour) {
    case 2:
        mf_VideoSubtitles_Alpha = 1.0f;
        me_VideoSubtitles_Behaviour = 3;
        // The new line is timed as a shown one.
        [[fallthrough]];
    case 3:
        if (mi_VideoSubtitles_Line_Duration < 0 ||
            (mi_VideoSubtitles_Line_Duration != 0 &&
             since(mf_VideoSubtitles_Time_LineStart, now) >= mi_VideoSubtitles_Line_Duration))
            me_VideoSubtitles_Behaviour = 4;
        break;
    case 4:
        mf_VideoSubtitles_Alpha = static_cast<float>(static_cast<double>(mf_VideoSubtitles_Alpha) - 0.06);
        if (mf_VideoSubtitles_Alpha <= 0.0f) {
            mf_VideoSubtitles_Alpha = 0.0f;
            me_VideoSubtitles_Behaviour = mi_VideoSubtitles_NextLine_Time >= 0 ? 1 : 0;
        }
        break;
    default:
        break;
    }
    if (mf_VideoSubtitles_Alpha == 0.0f) {
        clearText();
        return;
    }
    CGame* game = CGame::GetGame();
    const wchar_t* text = game && game->m_pStringManager
                              ? game->m_pStringManager->GetString(SUBTITLES_TEXT_ID[mi_VideoSubtitles_LineIndex])
                              : nullptr;
    // A line whose string is missing shows nothing rather than reading a null text.
    SetSubtitles(text ? text : L"", mf_VideoSubtitles_Alpha);
}

bool WideToUtf8(const wchar_t* text, std::string& out)
{
    out.clear();
    for (const wchar_t* p = text; *p; ++p) {
        uint32_t c = static_cast<uint32_t>(*p);
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return false;
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return true;
}

void SetSubtitles(const wchar_t* text, float alpha)
{
    if (!g_sharedInstanceUIView || !text)
        return;
    std::string utf8;
    if (!WideToUtf8(text, utf8))
        return;
    g_sharedInstanceUIView->setSubstAlpha(alpha);
    g_sharedInstanceUIView->setSubstText(utf8);
}

void EAGLView::setSubstAlpha(float)
{
    // Every line's shadow is fully opaque; the timing's alpha only decides
    // when a line is cleared.
    m_substAlpha = 1.0f;
}

void EAGLView::setSubstText(const std::string& text)
{
    if (m_subtitles)
        m_subtitles->SetSubstTextAlpha(text, m_substAlpha);
}
