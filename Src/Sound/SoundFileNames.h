#pragma once

/// Number of sound ids.
const int SOUND_FILE_COUNT = 459;

/// The path of every sound id ("./Sound/...wav"; the file read ends in ".dyx").
extern const char* const SOUND_FILE_NAMES[SOUND_FILE_COUNT];

/// Ids the sound manager gives a meaning: the boss-victory music and the dragon laser.
const int SOUND_ID_BOSS_WIN = 297;
const int SOUND_ID_DRAGON_LASER = 333;
