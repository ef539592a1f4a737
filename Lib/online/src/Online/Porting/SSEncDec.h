#pragma once

// Packing of web-service request texts into 6-bit symbols. The symbol table
// is the web service's: client and server must use the same one.

#include <cstddef>

namespace vendrel {

/// The 64 symbols of the packed form, index order.
extern const char kSSEncDecSymbols[65];

/// The symbol of a 6-bit value (0 to 63).
char Vendrel_SSEncDec_GetCharFromKeyByIndex(int index);

/// Number of symbols that `length` input bytes pack into: ceil(8 n / 6).
size_t SSEncDec_PackedLength(size_t length);

/// Packs `length` bytes of `input` into `output`, which must hold
/// SSEncDec_PackedLength(length) + 1 bytes; the symbols are zero-terminated.
/// Bytes are read as signed values, so a symbol that starts in a byte of
/// 0x80 or more has ones in every bit beyond that byte (the service expects
/// exactly this form). Returns the number of symbols.
size_t SSEncDec_String2Blob(const char* input, size_t length, char* output);

} // namespace vendrel
