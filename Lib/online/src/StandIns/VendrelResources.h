#pragma once

// Stand-in: the online host object owns the resource manager whose packs the
// loaders search (the named memory stream asks the host for it). Until the
// host exists, the manager in use is registered here.

namespace vendrel {

class CVendrelResourceManager;

/// The manager the named memory stream searches; null when none is set.
CVendrelResourceManager* GetHostResourceManager();
void SetHostResourceManager(CVendrelResourceManager* manager);

} // namespace vendrel
