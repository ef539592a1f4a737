/*
 * Marks languages as loaded, ignoring numbers outside the table.
 */
#include "StringManager.h"

void StringManager::LoadString(int language)
{
    if (language >= 0 && language < LANGUAGE_COUNT)
        m_bLoaded[language] = true;
}

int StringManager::RefreshPacks(int)
{
    return 0;
}
