#pragma once

// The subtitles of the intro movie: the line to show follows the movie's
// elapsed time on the engine clock, from two fixed tables (times and string
// ids); the GL view hands each line to the subtitle overlay.

#include <string>

/// The player's subtitle switch (the overlay's subtitle button).
extern bool gDisplaySubtitle;
/// Cleared for good when the application resigns active: no subtitle shows after that.
extern bool g_bDisplaySubtitle;

/// 0 idle, 1 waiting for the next line, 2 a line starts, 3 a line is shown, 4 a line is fading.
extern int me_VideoSubtitles_Behaviour;
extern bool mb_VideoSubtitles_IsVisible;
/// The current line, -1 before the first.
extern int mi_VideoSubtitles_LineIndex;
extern float mf_VideoSubtitles_Alpha;
/// The current line's start in ms of movie time.
extern int mi_VideoSubtitles_Line_Time;
/// When the next line starts in ms of movie time; -1 when none.
extern int mi_VideoSubtitles_NextLine_Time;
/// How long the current line stays, in ms.
extern int mi_VideoSubtitles_Line_Duration;
/// The clock when the current line started.
extern int mf_VideoSubtitles_Time_LineStart;
/// The clock when the movie time started.
extern int VIDEO_gs64_StartTime;

/// Start and end (ms, before the 1500 ms offset) of each line.
extern const int SUBTITLES_TIME_DATA[13][2];
/// The string id of each line.
extern const int SUBTITLES_TEXT_ID[13];

/// Starts the movie time (again).
void VideoSubtitles_StartSubtitles();
/// One tick of the GL view while the movie plays.
void VideoSubtitles_Tick();
void VideoSubtitles_SetVisible(bool visible);

/// Hands a line (a NUL-terminated wide text) to the overlay through the GL view.
void SetSubtitles(const wchar_t* text, float alpha);

/// A wide text (UTF-32 code points) as UTF-8; false for a code point that is
/// not a character.
bool WideToUtf8(const wchar_t* text, std::string& out);
