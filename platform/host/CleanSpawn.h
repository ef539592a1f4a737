#pragma once

// What a program the game starts begins with, whatever the game's threads
// hold: no signal blocked, every signal at its default action, a process
// group of its own (a key that interrupts the game's terminal does not
// reach it), and no file of the game's open but those the caller hands it.

#include <spawn.h>

namespace host {

class CleanSpawn {
public:
    CleanSpawn();
    ~CleanSpawn();
    CleanSpawn(const CleanSpawn&) = delete;
    CleanSpawn& operator=(const CleanSpawn&) = delete;

    /// The file actions, for the caller's own descriptors 0 to 2.
    posix_spawn_file_actions_t* files() { return &m_files; }
    const posix_spawnattr_t* attributes() const { return &m_attributes; }
    /// Closes every descriptor past 2 in the program: added after the
    /// caller's own file actions, which may read from them.
    void closeTheRest();

private:
    posix_spawn_file_actions_t m_files;
    posix_spawnattr_t m_attributes;
};

} // namespace host
