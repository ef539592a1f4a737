/*
 * Keeps up to two borrowed pack pointers and asks them in slot order for a named record. The first
 * pack that knows the name wins, so a pack in slot 0 hides equal names in slot 1.
 */
#include "CVendrelResourceManager.h"

#include "CVendrelResFile.h"

namespace vendrel {

CVendrelResourceManager::CVendrelResourceManager() : m_files{nullptr, nullptr} {}

CVendrelResourceManager::~CVendrelResourceManager() {}

void CVendrelResourceManager::AddResFile(CVendrelResFile* pack)
{
    if (m_files[0] == pack)
        return;
    if (!m_files[0]) {
        m_files[0] = pack;
        return;
    }
    if (m_files[1])
        return;
    m_files[1] = pack;
}

void CVendrelResourceManager::RemoveResFile(CVendrelResFile* pack)
{
    // The slots do not move up: once slot 0 is emptied, the next pack added goes there and is
    // searched before the one in slot 1.
    if (m_files[0] == pack)
        m_files[0] = nullptr;
    else if (m_files[1] == pack)
        m_files[1] = nullptr;
}

void CVendrelResourceManager::FindRecord(const char* name, void** entry, CVendrelResFile** pack, int& size)
{
    *entry = nullptr;
    *pack = nullptr;
    size = 0;
    for (CVendrelResFile* file : m_files) {
        if (!file)
            continue;
        *pack = file;
        if ((*entry = file->FindRecord(name)) != nullptr) {
            size = file->GetRecordSize(*entry);
            return;
        }
    }
}

} // namespace vendrel
