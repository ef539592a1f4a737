#pragma once

// The pick-ups that rewards threw into a stage: the run-time actors of the
// award types (10 coin, 31 heart, 32 gift, 44 life) in the actors manager's
// list, in the order they were thrown.

#include "CActorBase.h"
#include "CActorsManager.h"

#include <vector>

inline std::vector<CActorBase*> SpawnedAwards(const CActorsManager& actors)
{
    std::vector<CActorBase*> out;
    for (int i = actors.m_nLevelActorCount; actors.m_ppActors && i < actors.m_nActorCount; ++i) {
        CActorBase* a = actors.m_ppActors[i];
        if (a && (a->m_nType == 10 || a->m_nType == 31 || a->m_nType == 32 || a->m_nType == 44))
            out.push_back(a);
    }
    return out;
}

/// The types of SpawnedAwards.
inline std::vector<int> SpawnedAwardTypes(const CActorsManager& actors)
{
    std::vector<int> types;
    for (CActorBase* a : SpawnedAwards(actors))
        types.push_back(a->m_nType);
    return types;
}

/// Deletes every run-time actor of the list, so that a case starts without awards.
inline void ClearSpawnedActors(CActorsManager& actors)
{
    for (int i = actors.m_nLevelActorCount; actors.m_ppActors && i < actors.m_nActorCount; ++i) {
        delete actors.m_ppActors[i];
        actors.m_ppActors[i] = nullptr;
    }
    actors.m_nActorCount = actors.m_nLevelActorCount;
    actors.m_nTempActorCount = 0;
}
