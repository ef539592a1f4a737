/*
 * Registers the latest instance for GetInstance and answers for the music player from a static
 * flag, which therefore outlives any one instance.
 */
#include "PellixSoundManager.h"

PellixSoundManager* PellixSoundManager::s_pInstance = nullptr;
bool PellixSoundManager::s_bPlayerPlaying = false;

PellixSoundManager::PellixSoundManager()
{
    s_pInstance = this;
}

PellixSoundManager::~PellixSoundManager()
{
    if (s_pInstance == this)
        s_pInstance = nullptr;
}

PellixSoundManager* PellixSoundManager::GetInstance() { return s_pInstance; }

void PellixSoundManager::SetPellixEngine(void* engine) { m_pEngine = engine; }
bool PellixSoundManager::Ipod_IsPlaying() const { return s_bPlayerPlaying; }
// Counts the request even when nothing was playing; Ipod_Play does not set the flag again.
void PellixSoundManager::Ipod_Pause()
{
    ++m_nIpodPauseCount;
    s_bPlayerPlaying = false;
}
void PellixSoundManager::Ipod_Play() {}
