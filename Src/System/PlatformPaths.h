#pragma once

// The folders of the installed game on this host. On the handheld they come
// from the application bundle and the user's Documents folder; here the
// platform layer chooses them (a data folder and a writable save folder)
// before the game starts. Unset folders read as empty texts, which the
// start-up treats as missing.

#include <string>

/// Folder of the game's read-only data: the archives and loose bundle files.
void SetPlatformBundlePath(const char* folder);
/// Folder in which the game keeps its saves.
void SetPlatformDocumentsPath(const char* folder);
/// Full path of the running executable; by default read from the system.
void SetPlatformExecutablePath(const char* path);

const std::string& GetPlatformBundlePath();
const std::string& GetPlatformDocumentsPath();
const std::string& GetPlatformExecutablePath();

/// The folder with exactly one "/" at its end; empty stays empty.
std::string PlatformFolderWithSlash(const std::string& folder);
