#pragma once

// The render material. Its hash word is a lazily computed sort key made of
// three parts, each recomputed only when its change mark is set: part 1 from
// the type and the flags, part 2 from the textures, part 3 from the other
// render values. The diffuse colour lies outside the hash.

#include <cstdint>

#include "EMaterialFlags.h"
#include "EMaterialTypes.h"
#include "SColor.h"
#include "SMaterialLayer.h"
#include "matrix4.h"
#include "zozTypes.h"

namespace zoz {
namespace video {

class ITexture;

/// Number of texture layers of a material.
const u32 MATERIAL_MAX_TEXTURES = 4;

/// Depth comparisons (only the low three bits of the word are read).
enum E_COMPARISON_FUNC {
    ECFN_NEVER = 0,
    ECFN_LESS = 1,
    ECFN_EQUAL = 2,
    ECFN_LESSEQUAL = 3,
    ECFN_GREATER = 4,
    ECFN_NOTEQUAL = 5,
    ECFN_GREATEREQUAL = 6,
    ECFN_ALWAYS = 7
};

/// Bits of the change marks.
enum E_MATERIAL_CHANGE {
    /// Hash part 1 (type, flags) is stale.
    EMC_HASH_PART1 = 0x1,
    /// Hash part 2 (textures) is stale.
    EMC_HASH_PART2 = 0x2,
    /// Hash part 3 (depth, colours, floats, reserved words) is stale.
    EMC_HASH_PART3 = 0x4,
    /// The diffuse colour changed.
    EMC_DIFFUSE = 0x8,
    /// The texture matrix of layer 0 changed.
    EMC_TEXTURE_MATRIX = 0x10
};

class SMaterial {
public:
    SMaterial()
        : HashValue(1), MaterialType(EMT_SOLID), Flags(0x387), ZBuffer(ECFN_LESSEQUAL), AmbientColor(0xFFFFFFFF),
          EmissiveColor(0x00000000), SpecularColor(0xFFFFFFFF), Shininess(0.0f), Thickness(1.0f),
          MaterialTypeParam(0.0f), MaterialTypeParam2(0.0f), DiffuseColor(0xFFFFFFFF), ChangeMarks(0xFC)
    {
        Reserved[0] = Reserved[1] = 0;
    }

    SMaterial(const SMaterial& other) : HashValue(1), MaterialType(EMT_SOLID), ChangeMarks(0) { *this = other; }

    /// Copies every field, the layers by their own rule (textures grabbed,
    /// matrices copied).
    SMaterial& operator=(const SMaterial& other)
    {
        if (this == &other)
            return *this;
        HashValue = other.HashValue;
        MaterialType = other.MaterialType;
        for (u32 i = 0; i < MATERIAL_MAX_TEXTURES; ++i)
            TextureLayer[i] = other.TextureLayer[i];
        Flags = other.Flags;
        ZBuffer = other.ZBuffer;
        AmbientColor = other.AmbientColor;
        EmissiveColor = other.EmissiveColor;
        SpecularColor = other.SpecularColor;
        Shininess = other.Shininess;
        Thickness = other.Thickness;
        MaterialTypeParam = other.MaterialTypeParam;
        MaterialTypeParam2 = other.MaterialTypeParam2;
        Reserved[0] = other.Reserved[0];
        Reserved[1] = other.Reserved[1];
        DiffuseColor = other.DiffuseColor;
        ChangeMarks = other.ChangeMarks;
        return *this;
    }

    // ---- flags ----

    /// Sets or clears a flag. EMF_COLOR_MATERIAL sets the colour-material
    /// request (hash-word bit 0); the flag-word bit 0x4 is derived from the
    /// request, lighting and the ambient and diffuse colours.
    void setFlag(E_MATERIAL_FLAG flag, bool value)
    {
        if (flag == EMF_COLOR_MATERIAL) {
            if (((HashValue & 1) != 0) == value)
                return;
            HashValue = value ? (HashValue | 1) : (HashValue & ~1u);
        } else {
            if (((Flags & flag) != 0) == value)
                return;
            ChangeMarks |= (flag & 0x1F) ? EMC_HASH_PART1 : EMC_HASH_PART3;
            Flags = value ? (Flags | flag) : (Flags & ~(u32)flag);
            if (!(flag & EMF_LIGHTING))
                return;
        }
        deriveColorMaterial();
    }

    /// True when every bit of flag is set in the flag word.
    bool getFlag(E_MATERIAL_FLAG flag) const { return (Flags & flag) != 0; }

    /// The whole flag word.
    u32 getFlags() const { return Flags; }

    /// The colour-material request (hash-word bit 0).
    bool getColorMaterialRequest() const { return (HashValue & 1) != 0; }

    // ---- type ----

    E_MATERIAL_TYPE getMaterialType() const { return MaterialType; }

    void setMaterialType(E_MATERIAL_TYPE type)
    {
        if (MaterialType == type)
            return;
        MaterialType = type;
        ChangeMarks |= EMC_HASH_PART1;
    }

    // ---- layers ----

    ITexture* getTexture(u32 layer) const { return layer < MATERIAL_MAX_TEXTURES ? TextureLayer[layer].getTexture() : nullptr; }

    /// Holds a reference to texture in the layer; marks the texture hash stale.
    void setTexture(u32 layer, ITexture* texture)
    {
        if (layer >= MATERIAL_MAX_TEXTURES || TextureLayer[layer].getTexture() == texture)
            return;
        TextureLayer[layer].setTexture(texture);
        ChangeMarks |= EMC_HASH_PART2;
    }

    /// The layer's texture matrix for writing (made on demand); counts as a change.
    core::matrix4& getTextureMatrix(u32 layer)
    {
        if (layer == 0)
            ChangeMarks |= EMC_TEXTURE_MATRIX;
        return TextureLayer[layer].getTextureMatrix();
    }

    /// The layer's texture matrix, or the identity when it has none.
    const core::matrix4& getTextureMatrix(u32 layer) const { return TextureLayer[layer].getTextureMatrix(); }

    void setTextureMatrix(u32 layer, const core::matrix4& mat)
    {
        if (layer >= MATERIAL_MAX_TEXTURES)
            return;
        TextureLayer[layer].setTextureMatrix(mat);
        if (layer == 0)
            ChangeMarks |= EMC_TEXTURE_MATRIX;
    }

    const SMaterialLayer& getLayer(u32 layer) const { return TextureLayer[layer]; }

    // ---- values ----

    /// The depth comparison word (E_COMPARISON_FUNC in its low three bits).
    u32 getZBufferFunc() const { return ZBuffer; }
    void setZBufferFunc(u32 func) { setPart3(ZBuffer, func); }

    SColor getAmbientColor() const { return AmbientColor; }
    void setAmbientColor(SColor c)
    {
        if (AmbientColor == c)
            return;
        AmbientColor = c;
        ChangeMarks |= EMC_HASH_PART3;
        deriveColorMaterial();
    }

    SColor getDiffuseColor() const { return DiffuseColor; }
    void setDiffuseColor(SColor c)
    {
        if (DiffuseColor == c)
            return;
        DiffuseColor = c;
        ChangeMarks |= EMC_DIFFUSE;
        deriveColorMaterial();
    }

    SColor getEmissiveColor() const { return EmissiveColor; }
    void setEmissiveColor(SColor c) { setPart3(EmissiveColor, c); }

    SColor getSpecularColor() const { return SpecularColor; }
    void setSpecularColor(SColor c) { setPart3(SpecularColor, c); }

    f32 getShininess() const { return Shininess; }
    void setShininess(f32 v) { setPart3(Shininess, v); }

    /// Point size and line width.
    f32 getThickness() const { return Thickness; }
    void setThickness(f32 v) { setPart3(Thickness, v); }

    f32 getMaterialTypeParam() const { return MaterialTypeParam; }
    void setMaterialTypeParam(f32 v) { setPart3(MaterialTypeParam, v); }

    f32 getMaterialTypeParam2() const { return MaterialTypeParam2; }
    void setMaterialTypeParam2(f32 v) { setPart3(MaterialTypeParam2, v); }

    /// The two reserved words (index 0 or 1): copied, hashed and compared only.
    u32 getReserved(u32 index) const { return Reserved[index & 1]; }
    void setReserved(u32 index, u32 v) { setPart3(Reserved[index & 1], v); }

    // ---- hash and change marks ----

    /// The hash word after bringing it up to date.
    u32 getHashValue() const
    {
        updateHashValue();
        return HashValue;
    }

    /// The hash word as it stands, stale parts included.
    u32 getRawHashValue() const { return HashValue; }

    u32 getChangeMarks() const { return ChangeMarks; }
    void setChangeMarks(u32 marks) const { ChangeMarks = marks; }
    /// Sets bits of the change marks (for example after changing colours in place).
    void addChangeMarks(u32 marks) const { ChangeMarks |= marks; }

    /// Recomputes the stale parts of the hash and clears their marks.
    void updateHashValue() const
    {
        if (!(ChangeMarks & (EMC_HASH_PART1 | EMC_HASH_PART2 | EMC_HASH_PART3)))
            return;
        if (ChangeMarks & EMC_HASH_PART1) {
            const u32 type = (u32)MaterialType;
            HashValue = (HashValue & 0x00FFFFFFu) | ((Flags & 0x1Eu) << 23) | ((13u * (type & 15u) + type) << 28);
        }
        if (ChangeMarks & EMC_HASH_PART2) {
            u32 h = 1973;
            for (u32 i = 0; i < MATERIAL_MAX_TEXTURES; ++i) {
                // All bytes of the pointer take part, so 64-bit addresses mix fully.
                uint64_t p = (uint64_t)(uintptr_t)TextureLayer[i].getTexture();
                for (u32 b = 0; b < sizeof(uintptr_t); ++b, p >>= 8)
                    h = h * 13u + (u32)(p & 0xFF);
            }
            HashValue = (HashValue & ~0x00FFF000u) | (((h >> 8) & 0xFFFu) << 12);
        }
        if (ChangeMarks & EMC_HASH_PART3) {
            u32 h = 1973;
            h = mixWord(h, Flags & ~0x1Fu);
            h = mixWord(h, ZBuffer);
            h = mixWord(h, AmbientColor.color);
            h = mixWord(h, EmissiveColor.color);
            h = mixWord(h, SpecularColor.color);
            h = mixWord(h, core::IR(Shininess));
            h = mixWord(h, core::IR(Thickness));
            h = mixWord(h, core::IR(MaterialTypeParam));
            h = mixWord(h, core::IR(MaterialTypeParam2));
            h = mixWord(h, Reserved[0]);
            h = mixWord(h, Reserved[1]);
            HashValue = (HashValue & ~0xFFEu) | ((h >> 8) & 0xFFEu);
        }
        ChangeMarks &= ~(u32)(EMC_HASH_PART1 | EMC_HASH_PART2 | EMC_HASH_PART3);
    }

    /// Equal after both hashes are up to date: hash words, types, colours,
    /// floats, flags, depth words, reserved words and the layers.
    bool operator==(const SMaterial& b) const
    {
        updateHashValue();
        b.updateHashValue();
        if (HashValue != b.HashValue || MaterialType != b.MaterialType || AmbientColor != b.AmbientColor ||
            DiffuseColor != b.DiffuseColor || EmissiveColor != b.EmissiveColor || SpecularColor != b.SpecularColor ||
            Shininess != b.Shininess || Thickness != b.Thickness || Flags != b.Flags || ZBuffer != b.ZBuffer ||
            MaterialTypeParam != b.MaterialTypeParam || MaterialTypeParam2 != b.MaterialTypeParam2 ||
            Reserved[0] != b.Reserved[0] || Reserved[1] != b.Reserved[1])
            return false;
        for (u32 i = 0; i < MATERIAL_MAX_TEXTURES; ++i)
            if (TextureLayer[i] != b.TextureLayer[i])
                return false;
        return true;
    }

    bool operator!=(const SMaterial& b) const { return !(*this == b); }

    /// The sort order: by hash (signed wrapping difference), then by flag
    /// bits 0-4 with the type, then by the first layer whose textures differ,
    /// then by the bytes of the values from the flag word on (the diffuse
    /// colour left out when this material's colour material is in effect).
    bool operator<(const SMaterial& b) const
    {
        updateHashValue();
        b.updateHashValue();
        s32 d = (s32)(HashValue - b.HashValue);
        if (d)
            return d < 0;
        d = (s32)(sortKey() - b.sortKey());
        if (d)
            return d < 0;
        for (u32 i = 0; i < MATERIAL_MAX_TEXTURES; ++i) {
            const uintptr_t ta = (uintptr_t)TextureLayer[i].getTexture();
            const uintptr_t tb = (uintptr_t)b.TextureLayer[i].getTexture();
            if (ta != tb)
                return ta < tb;
        }
        const u32 words = (Flags & EMF_COLOR_MATERIAL) ? 11 : 12;
        u32 wa[12];
        u32 wb[12];
        valueWords(wa);
        b.valueWords(wb);
        for (u32 i = 0; i < words; ++i) {
            for (u32 byte = 0; byte < 4; ++byte) {
                const u32 ca = (wa[i] >> (8 * byte)) & 0xFF;
                const u32 cb = (wb[i] >> (8 * byte)) & 0xFF;
                if (ca != cb)
                    return ca < cb;
            }
        }
        return false;
    }

    // The fields, in this order. Code that writes them directly must mark the
    // matching change bits (addChangeMarks) or use the setters above, which
    // do so; flag-word writes other than through setFlag bypass the derived
    // colour-material bit.

    /// Cached sort key; bit 0 holds the colour-material request.
    mutable u32 HashValue;
    E_MATERIAL_TYPE MaterialType;
    SMaterialLayer TextureLayer[MATERIAL_MAX_TEXTURES];
    /// E_MATERIAL_FLAG bits.
    u32 Flags;
    /// Depth comparison (E_COMPARISON_FUNC in the low three bits).
    u32 ZBuffer;
    SColor AmbientColor;
    SColor EmissiveColor;
    SColor SpecularColor;
    f32 Shininess;
    f32 Thickness;
    f32 MaterialTypeParam;
    f32 MaterialTypeParam2;
    /// Reserved words: copied, hashed and compared only.
    u32 Reserved[2];
    SColor DiffuseColor;
    /// E_MATERIAL_CHANGE bits.
    mutable u32 ChangeMarks;

private:
    static u32 mixWord(u32 h, u32 word)
    {
        for (u32 b = 0; b < 4; ++b)
            h = h * 13u + ((word >> (8 * b)) & 0xFF);
        return h;
    }

    u32 sortKey() const { return (Flags & 0x1Fu) | ((u32)MaterialType << 4); }

    // The values from the flag word on, in field order, diffuse last.
    void valueWords(u32* w) const
    {
        w[0] = Flags;
        w[1] = ZBuffer;
        w[2] = AmbientColor.color;
        w[3] = EmissiveColor.color;
        w[4] = SpecularColor.color;
        w[5] = core::IR(Shininess);
        w[6] = core::IR(Thickness);
        w[7] = core::IR(MaterialTypeParam);
        w[8] = core::IR(MaterialTypeParam2);
        w[9] = Reserved[0];
        w[10] = Reserved[1];
        w[11] = DiffuseColor.color;
    }

    template <class V>
    void setPart3(V& field, const V& value)
    {
        if (field == value)
            return;
        field = value;
        ChangeMarks |= EMC_HASH_PART3;
    }

    // Colour material is off exactly when lighting is on, the request is off
    // and the diffuse colour differs from the ambient one.
    void deriveColorMaterial()
    {
        const bool off = (Flags & EMF_LIGHTING) && !(HashValue & 1) && DiffuseColor != AmbientColor;
        const u32 newFlags = off ? (Flags & ~(u32)EMF_COLOR_MATERIAL) : (Flags | EMF_COLOR_MATERIAL);
        if (newFlags != Flags) {
            Flags = newFlags;
            ChangeMarks |= EMC_HASH_PART1;
        }
    }

};

} // namespace video
} // namespace zoz
