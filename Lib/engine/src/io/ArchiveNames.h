#pragma once

// The naming rules that the zip and PAK readers share: how a stored entry
// name becomes the name it is looked up by, and how a requested name becomes
// the key that is searched for.

#include "zozString.h"
#include "zozTypes.h"

namespace zoz {
namespace io {

/// Folds `storedName` in place when `ignoreCase`, then sets `path` to its
/// folder (up to and with its last '/', empty when there is none or the
/// slash is the first byte) and `simpleName` to the lookup name: the part
/// after that slash when `ignorePaths`, else the whole stored name.
void splitArchiveName(core::stringc& storedName, core::stringc& simpleName, core::stringc& path, bool ignoreCase,
                      bool ignorePaths);

/// The key a requested name is searched for by: folded when `ignoreCase`,
/// and cut after its last '/' or '\' (unless that is the first byte) when
/// `ignorePaths`. A null name is the empty key.
core::stringc archiveLookupKey(const c8* filename, bool ignoreCase, bool ignorePaths);

} // namespace io
} // namespace zoz
