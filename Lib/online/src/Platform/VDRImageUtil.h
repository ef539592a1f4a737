#pragma once

/// Decodes PNG bytes into a new d x d RGBA texture, d the smallest power of
/// two from 64 up that holds the picture; the picture lies at the texture's
/// origin with its rows stored bottom-up, alpha premultiplied. Returns the
/// texture name, or 0 when the bytes do not decode or the picture is larger
/// than `kMaxPictureSide` (width and height are then 64).
unsigned GenTextureFromPNGBuf(char* bytes, int length, int& width, int& height);

/// The largest picture side taken from outside (avatars and icons are 64 and 57).
constexpr int kMaxPictureSide = 256;
