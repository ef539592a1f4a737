#include "CleanSpawn.h"

#include <csignal>

namespace host {

CleanSpawn::CleanSpawn(Detach detach)
{
    posix_spawn_file_actions_init(&m_files);
    posix_spawnattr_init(&m_attributes);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&m_attributes, &none);
    posix_spawnattr_setsigdefault(&m_attributes, &all);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    if (detach == OWN_SESSION) {
        flags |= POSIX_SPAWN_SETSID;
    } else {
        posix_spawnattr_setpgroup(&m_attributes, 0);
        flags |= POSIX_SPAWN_SETPGROUP;
    }
    posix_spawnattr_setflags(&m_attributes, flags);
}

CleanSpawn::~CleanSpawn()
{
    posix_spawn_file_actions_destroy(&m_files);
    posix_spawnattr_destroy(&m_attributes);
}

int CleanSpawn::spawn(pid_t* pid, const char* path, char* const argv[], char* const envp[], bool searchPath)
{
    // Last, so that the caller's own actions may still read what it closes.
    posix_spawn_file_actions_addclosefrom_np(&m_files, 3);
    return searchPath ? posix_spawnp(pid, path, &m_files, &m_attributes, argv, envp)
                      : posix_spawn(pid, path, &m_files, &m_attributes, argv, envp);
}

} // namespace host
