#include "PellixSoundManager.h"

PellixSoundManager* PellixSoundManager::s_pInstance = nullptr;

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

void PellixSoundManager::SetPellixEngine(void*) {}
bool PellixSoundManager::Ipod_IsPlaying() const { return false; }
void PellixSoundManager::Ipod_Pause() {}
void PellixSoundManager::Ipod_Play() {}
