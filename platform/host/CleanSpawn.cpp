#include "CleanSpawn.h"

#include <csignal>

namespace host {

CleanSpawn::CleanSpawn()
{
    posix_spawn_file_actions_init(&m_files);
    posix_spawnattr_init(&m_attributes);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&m_attributes, &none);
    posix_spawnattr_setsigdefault(&m_attributes, &all);
    posix_spawnattr_setpgroup(&m_attributes, 0);
    posix_spawnattr_setflags(&m_attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
}

CleanSpawn::~CleanSpawn()
{
    posix_spawn_file_actions_destroy(&m_files);
    posix_spawnattr_destroy(&m_attributes);
}

void CleanSpawn::closeTheRest()
{
    posix_spawn_file_actions_addclosefrom_np(&m_files, 3);
}

} // namespace host
