#include "CGameSelect.h"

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
    if (m_nFrameCount == RUN_FRAMES) {
        StopGameWndSession(kRound[s_nextChoice]);
        s_nextChoice = (s_nextChoice + 1) % (sizeof(kRound) / sizeof(kRound[0]));
    }
}
