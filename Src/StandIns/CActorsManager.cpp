/*
 * Looks up an actor through its record in the level database; a missing database, missing record
 * or index outside 0-1023 gives null.
 */
#include "CActorsManager.h"

#include "CGameObjectManager.h"

CActorBase* CActorsManager::FindActor(int index) const
{
    if (!m_pGameObjectManager || !m_pGameObjectManager->GetActors() || index < 0 || index >= 1024)
        return nullptr;
    CGameObject_Actor* record = m_pGameObjectManager->GetActors()->GetActorFromID(index);
    return record ? record->m_pActor : nullptr;
}
