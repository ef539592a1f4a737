#pragma once

// The platform glue: the plain functions through which the GL view and the
// application delegate start the game, run its frames and pause and resume it.

class CGame;

/// Creates the game object, fixes the working directory and initialises the game.
void GameStart();
/// One game frame, unless the application is exiting.
void GameLoop();
/// Pauses the game once until the next GameResume.
void GamePause();
/// Resumes the game after a GamePause.
void GameResume();

/// Makes the Documents folder the working directory and records it.
void ChangeCurrentDirToDocumentPath();
/// Makes the bundle folder the working directory and records it.
void ChangeCurrentDirToApplicationDir();

/// The game object, set by GameStart.
extern CGame* m_pMyGame;
/// When true, GameLoop runs no frame.
extern bool g_bAppExit;
/// The game is paused by GamePause and not yet resumed.
extern bool m_paused;
