#pragma once

#include "zozTypes.h"

namespace zoz {
namespace collada {

struct SCollada;

/// Checks, once after relocation, that every record the runtime reads lies
/// inside the image: library ranges, references, strings and their
/// terminators, library indices, vertex ranges and 16-bit indices, and that
/// file names stored in the document stay relative and inside the bundle.
/// Records may share data: the check reads what they share once, and refuses
/// a document whose records ask the post-load step, texture attachment and
/// scene building more work than its size allows, counting shared data once
/// for every record that reaches it.
/// Returns null when the document may be used, else what is wrong with it.
const c8* validateDocument(const u8* image, u32 imageSize);

/// Whether a file name stored in a document stays below the directory it is
/// resolved against: not empty, not absolute, no drive or "..".
bool isConfinedName(const c8* name);

/// The name with one leading "./" or ".\" removed.
const c8* stripLeadingDot(const c8* name);

} // namespace collada
} // namespace zoz
