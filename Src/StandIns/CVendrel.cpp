/*
 * Reports the online interface as finished on every update and records trophies in static fields,
 * so NotifyTrophy works without an instance; repeated reports are counted again.
 */
#include "CVendrel.h"

int CVendrel::s_nLastTrophy = -1;
int CVendrel::s_nTrophyCount = 0;

CVendrel::CVendrel(host::UIApplication*, host::UIWindow*, EAGLView*, int, const char*, bool) {}
CVendrel::~CVendrel() = default;
int CVendrel::Update() { return 1; }
void CVendrel::SetOrientation(int) {}
void CVendrel::SetInviteToPlay(bool) {}
void CVendrel::handleTouch(float, float, bool) {}

bool CVendrel::NotifyTrophy(int index)
{
    s_nLastTrophy = index;
    ++s_nTrophyCount;
    return true;
}
