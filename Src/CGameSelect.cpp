#include "CGameSelect.h"

#include "CPellixManager.h"

namespace {

const unsigned int kRound[] = { 1, 3, 7, 9 };
unsigned int s_nextChoice = 0;

} // namespace

void CGameSelect::EnterMenu(int menu, int)
{
    m_nMenu = menu;
}

void CGameSelect::RenderPrivateData()
{
    // The title music, looping; nothing happens while it already plays.
    if (CPellixManager* sound = CPellixManager::GetPellix())
        sound->PlayMusic(311, true, 0.0f);
    if (m_nFrameCount == RUN_FRAMES) {
        StopGameWndSession(kRound[s_nextChoice]);
        s_nextChoice = (s_nextChoice + 1) % (sizeof(kRound) / sizeof(kRound[0]));
    }
}
