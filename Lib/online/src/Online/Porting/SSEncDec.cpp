#include "SSEncDec.h"

namespace vendrel {

const char kSSEncDecSymbols[65] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

char Vendrel_SSEncDec_GetCharFromKeyByIndex(int index)
{
    return kSSEncDecSymbols[index & 63];
}

size_t SSEncDec_PackedLength(size_t length)
{
    return (length * 8 + 5) / 6;
}

size_t SSEncDec_String2Blob(const char* input, size_t length, char* output)
{
    const size_t symbols = SSEncDec_PackedLength(length);
    for (size_t s = 0; s < symbols; ++s) {
        const size_t bit = s * 6;
        const size_t byte = bit / 8;
        const int shift = int(bit % 8);
        // Arithmetic shift of the signed byte: its sign fills the bits above it.
        int value = static_cast<signed char>(input[byte]) >> shift;
        if (shift > 2 && byte + 1 < length)
            value |= static_cast<unsigned char>(input[byte + 1]) << (8 - shift);
        output[s] = Vendrel_SSEncDec_GetCharFromKeyByIndex(value & 63);
    }
    output[symbols] = '\0';
    return symbols;
}

} // namespace vendrel
