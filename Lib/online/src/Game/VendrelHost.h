#pragma once

// What the loaders of the online layer ask of the one host (while it exists):
// the resource manager whose packs they search, the image cache that lets
// sprites share their pictures, the language and the string manager. With no
// host there are no packs, no cache, language 0 and no strings.

namespace vendrel {

class CVendrelImage;
class CVendrelResourceManager;
class StringManager;

CVendrelResourceManager* GetHostResourceManager();
/// The cached image of that name (".gtx" included, case-sensitive) or null.
CVendrelImage* GetImageByName(const char* name);
/// Adds an image to the host's cache of 20; false when there is no host, the
/// cache is full or the name longer than 19 characters (the image is then
/// simply not shared).
bool AddImageToCache(const char* name, CVendrelImage* image);
/// Forgets an image that is being deleted.
void RemoveImageFromCache(CVendrelImage* image);
/// The host's language (0-5): it chooses the string table and the number format.
int GetHostLanguage();
/// The string manager `GetString` asks; null when none.
StringManager* GetHostStringManager();

} // namespace vendrel
