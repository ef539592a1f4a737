#pragma once

// What the thin sessions of the platform-view states share: each stops the
// game's music when it starts and otherwise waits for the platform view.

/// Stops the game's music when the sound manager exists.
void StopGameMusicForPlatformView();
/// The game language 0 to 7 of the string manager, 0 when there is none yet.
int CurrentGameLanguage();
