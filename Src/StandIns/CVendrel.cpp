#include "CVendrel.h"

int CVendrel::s_nLastTrophy = -1;
int CVendrel::s_nTrophyCount = 0;

bool CVendrel::NotifyTrophy(int index)
{
    s_nLastTrophy = index;
    ++s_nTrophyCount;
    return true;
}
