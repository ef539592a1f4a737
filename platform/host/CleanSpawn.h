#pragma once

// Starts a program that begins with nothing of the game's but what its
// caller hands it, whatever the game's threads hold: no signal blocked,
// every signal at its default action, a process group (or a session) of its
// own, so that a key that interrupts the game's terminal does not reach it,
// and no descriptor of the game's open past the caller's own 0 to 2.

#include <spawn.h>

namespace host {

class CleanSpawn {
public:
    /// A process group of its own, or a session of its own, which also has
    /// no controlling terminal (a program that outlives the moment, as a
    /// browser, is then never stopped for writing to the game's terminal).
    enum Detach { OWN_PROCESS_GROUP, OWN_SESSION };

    explicit CleanSpawn(Detach detach);
    ~CleanSpawn();
    CleanSpawn(const CleanSpawn&) = delete;
    CleanSpawn& operator=(const CleanSpawn&) = delete;

    /// The file actions, for the caller's own descriptors 0 to 2.
    posix_spawn_file_actions_t* files() { return &m_files; }
    /// Starts the program (looked up in PATH when `searchPath`) after the
    /// caller's file actions, with every descriptor past 2 closed; 0 when
    /// it started, or the error number.
    int spawn(pid_t* pid, const char* path, char* const argv[], char* const envp[], bool searchPath = false);

private:
    posix_spawn_file_actions_t m_files;
    posix_spawnattr_t m_attributes;
};

} // namespace host
