#pragma once

// One texture layer of a material: a texture (the layer holds a reference)
// and a texture matrix made on demand (none means the identity).

#include "matrix4.h"
#include "zozAllocator.h"
#include "zozTypes.h"

namespace zoz {
namespace video {

class ITexture;

/// Reference helpers for layer textures (ITexture is reference counted).
void grabTexture(ITexture* texture);
void dropTexture(ITexture* texture);

class SMaterialLayer {
public:
    SMaterialLayer() : Texture(nullptr), TextureMatrix(nullptr) {}

    SMaterialLayer(const SMaterialLayer& other) : Texture(nullptr), TextureMatrix(nullptr) { *this = other; }

    ~SMaterialLayer()
    {
        dropTexture(Texture);
        delete TextureMatrix;
    }

    /// Grabs the source texture before dropping the old one, so assigning
    /// the same object is safe; the matrix is copied, freed or made to match.
    SMaterialLayer& operator=(const SMaterialLayer& other)
    {
        grabTexture(other.Texture);
        dropTexture(Texture);
        Texture = other.Texture;
        if (this == &other)
            return *this;
        if (TextureMatrix) {
            if (other.TextureMatrix)
                *TextureMatrix = *other.TextureMatrix;
            else {
                delete TextureMatrix;
                TextureMatrix = nullptr;
            }
        } else if (other.TextureMatrix) {
            TextureMatrix = new (zoz::EMH_DEFAULT) core::matrix4(*other.TextureMatrix);
        }
        return *this;
    }

    ITexture* getTexture() const { return Texture; }

    /// Holds a reference to texture (null clears the layer).
    void setTexture(ITexture* texture)
    {
        grabTexture(texture);
        dropTexture(Texture);
        Texture = texture;
    }

    /// The texture matrix, made (as the identity) when there is none yet.
    core::matrix4& getTextureMatrix()
    {
        if (!TextureMatrix)
            TextureMatrix = new (zoz::EMH_DEFAULT) core::matrix4();
        return *TextureMatrix;
    }

    /// The texture matrix, or the identity when there is none.
    const core::matrix4& getTextureMatrix() const
    {
        return TextureMatrix ? *TextureMatrix : core::IdentityMatrix;
    }

    void setTextureMatrix(const core::matrix4& mat)
    {
        if (!TextureMatrix)
            TextureMatrix = new (zoz::EMH_DEFAULT) core::matrix4(mat);
        else
            *TextureMatrix = mat;
    }

    /// The matrix object itself (null when none was made).
    const core::matrix4* getTextureMatrixPointer() const { return TextureMatrix; }

    /// Equal textures and equal matrices; matrices count as equal when they
    /// are the same object, when either is absent, when both are flagged
    /// identity or when all sixteen elements are equal.
    bool operator==(const SMaterialLayer& b) const
    {
        if (Texture != b.Texture)
            return false;
        if (TextureMatrix == b.TextureMatrix || !TextureMatrix || !b.TextureMatrix)
            return true;
        return *TextureMatrix == *b.TextureMatrix;
    }

    bool operator!=(const SMaterialLayer& b) const { return !(*this == b); }

private:
    ITexture* Texture;
    core::matrix4* TextureMatrix;
};

} // namespace video
} // namespace zoz
