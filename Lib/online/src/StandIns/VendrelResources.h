#pragma once

// Stand-in: the online host object owns the resource manager whose packs the
// loaders search (the named memory stream asks the host for it), the shared
// image cache (`CVendrel::GetImageByName`), the language and the string
// manager. Until the host exists, they are kept here.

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

namespace vendrel {

class StringManager;

/// The host's language (0-5): it chooses the string table and the number format.
int GetHostLanguage();
void SetHostLanguage(int language);
/// The string manager `GetString` asks; null when none is set.
StringManager* GetHostStringManager();
void SetHostStringManager(StringManager* strings);

} // namespace vendrel
