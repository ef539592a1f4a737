/*
 * Keeps volumes, pause flags and an update count without playing anything. The constructor
 * registers the object as the one GetPellix returns, so callers get null before construction and
 * after destruction.
 */
#include "CPellixManager.h"

#include <cmath>

CPellixManager* CPellixManager::s_pInstance = nullptr;

CPellixManager::CPellixManager()
{
    s_pInstance = this;
}

CPellixManager::~CPellixManager()
{
    // Only the registered object clears the pointer, so destroying an older manager leaves a newer
    // one reachable.
    if (s_pInstance == this)
        s_pInstance = nullptr;
}

CPellixManager* CPellixManager::GetPellix() { return s_pInstance; }

void CPellixManager::Init() {}
void CPellixManager::Update(float) { ++m_nUpdateCount; }
void CPellixManager::PlaySound(int, bool, float) {}
void CPellixManager::PauseSound() { m_bSoundPaused = true; }
void CPellixManager::ResumeSound() { m_bSoundPaused = false; }
void CPellixManager::PauseCurMusic(float) { m_bMusicPaused = true; }
void CPellixManager::ResumeCurMusic(float) { m_bMusicPaused = false; }
void CPellixManager::StopMusic() {}
void CPellixManager::StopAllAudio() {}
void CPellixManager::SetMasterVolume(float gain) { m_fMasterVolume = gain; }
void CPellixManager::SetMusicVolume(float gain) { m_fMusicVolume = gain; }
void CPellixManager::SetSoundVolume(float gain) { m_fSoundVolume = gain; }
// Rounds to the nearest percentage: a gain of 0.756 reads back as 76, where a plain cast would
// give 75.
int CPellixManager::GetMusicVolume() const { return static_cast<int>(std::lround(m_fMusicVolume * 100.0f)); }
int CPellixManager::GetSoundVolume() const { return static_cast<int>(std::lround(m_fSoundVolume * 100.0f)); }
int CPellixManager::GetMasterVolume() const { return static_cast<int>(std::lround(m_fMasterVolume * 100.0f)); }
