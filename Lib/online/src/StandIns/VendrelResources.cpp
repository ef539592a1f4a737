// Stand-in: the host's resource manager, until the host object exists.

#include "VendrelResources.h"

namespace vendrel {

namespace {
CVendrelResourceManager* g_manager = nullptr;
} // namespace

CVendrelResourceManager* GetHostResourceManager()
{
    return g_manager;
}

void SetHostResourceManager(CVendrelResourceManager* manager)
{
    g_manager = manager;
}

} // namespace vendrel
