#pragma once

// Stand-in: the online host object owns the resource manager whose packs the
// loaders search (the named memory stream asks the host for it) and the
// shared image cache (`CVendrel::GetImageByName`). Until the host exists,
// both are kept here.

namespace vendrel {

class CVendrelImage;
class CVendrelResourceManager;

/// The manager the named memory stream searches; null when none is set.
CVendrelResourceManager* GetHostResourceManager();
void SetHostResourceManager(CVendrelResourceManager* manager);

/// The cached image of that name (".gtx" included, case-sensitive) or null.
CVendrelImage* GetImageByName(const char* name);
/// Adds an image to the cache of 20; false when it is full or the name
/// longer than 19 characters (the image is then simply not shared).
bool AddImageToCache(const char* name, CVendrelImage* image);
/// Forgets an image that is being deleted.
void RemoveImageFromCache(CVendrelImage* image);

} // namespace vendrel
