#pragma once

// Full-screen movies: any part of the game asks for one with startMovie;
// the GL view's next tick plays it (its movie gate), and while a movie is
// requested or playing the ticks run no game frame. A movie played after the
// game has started pauses the game and the user's own music; its end
// resumes both.

/// The movie files of the bundle by movie number: 0 the intro, 1 the logo.
extern const char* const MOVE_NAMES[2];
/// 0 no movie; 1 a movie is requested; 2 a movie is playing.
extern int m_nMoviePlayState;
/// The number of the requested or playing movie.
extern int m_nCurMovieId;
/// 0 without controls; 1 with the player's standard controls; 2 with the subtitle overlay.
extern int m_nMovieUIType;
/// Set when a movie found the user's music playing and paused it; never cleared.
extern bool g_isPlayingUserMusic;

/// Requests a movie; ignored while one is requested or playing.
void startMovie(int movie, int uiType);
/// The file name of movie 0 or 1; null for any other number.
const char* getMovieName(int movie);
/// Ends the playing movie (the overlay's skip button).
void StopMovie();
