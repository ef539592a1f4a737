/*
 * Deletes the level object together with the manager that holds it.
 */
#include "CGameObjectManager.h"

#include "CGameObject_Application.h"

CGameObjectManager::~CGameObjectManager()
{
    delete m_pApplication;
}
