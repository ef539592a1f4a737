#pragma once

// Base64 of the standard alphabet with '=' padding, for pictures and texts
// the online screens exchange with the server. Both functions release a
// non-null `out` (delete[]) and store a new zero-terminated array the caller
// frees; a null text gives a null buffer and length -1.

/// Decodes; characters outside the alphabet are skipped and decoding stops
/// at the first '='. `len` is bounded by the text's own length.
void base64_decode(const char* text, int len, char*& out, int& outLen);
/// Encodes `len` bytes.
void base64_encode(const char* data, int len, char*& out, int& outLen);
