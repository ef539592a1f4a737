/*
 * Fills an engine material from a material record and the effect it refers to. The work is a fixed
 * series of steps in prepareMaterial where later steps may overwrite earlier ones, so their order
 * decides which setting wins. Still images are looked up as textures in the resource file.
 * Animated ones go through an image object shared by way of the scene root, on which the material
 * holds its own reference. After that, refreshImageList brings layer 0 up to date as the image
 * object moves to another texture.
 */
#include "CColladaMaterial.h"

#include "CResFileManager.h"
#include "CRootSceneNode.h"
#include "SColladaRecords.h"

#include <cmath>

namespace zoz {
namespace collada {

namespace {

// Records store red, green, blue, alpha, whereas the engine colour takes alpha first.
video::SColor toColor(const u8* c) { return video::SColor(c[3], c[0], c[1], c[2]); }

/// The image a texture entry names through its sampler and surface.
const SImage* entryImage(const STextureEntry& entry)
{
    // Any link of the chain may be missing; the result is then null and the layer gets no texture.
    const SSamplerRef* sampler = entry.Sampler.get();
    const SSurface* surface = sampler ? sampler->Surface.get() : nullptr;
    return surface ? surface->Image.get() : nullptr;
}

// Elements 10 and 15 are not looked at, because the caller sets both to exactly 1.
bool nearIdentity(const f32* m)
{
    const f32 e = 1e-6f;
    if (std::fabs(m[0] - 1) > e || std::fabs(m[5] - 1) > e)
        return false;
    const int zero[] = {1, 2, 3, 4, 6, 7, 8, 9, 11, 12, 13, 14};
    for (int i : zero)
        if (std::fabs(m[i]) > e)
            return false;
    return true;
}

} // namespace

CMaterial::CMaterial(const CColladaDatabase& database, const SMaterial* record)
    : IObject(database), ImageObject(nullptr), Record(record)
{
    setId(record->Id.c_str());
}

CMaterial::~CMaterial()
{
    // Gives back the reference taken in prepareMaterial.
    if (ImageObject)
        ImageObject->drop();
}

void CMaterial::refreshImageList()
{
    // Comparing first avoids setting the texture again when the image has not moved on.
    if (ImageObject && ImageObject->getCurrentTexture() != Material.getTexture(0))
        Material.setTexture(0, ImageObject->getCurrentTexture());
}

void CMaterial::prepareMaterial(IRootSceneNode* root)
{
    const SEffect* effect = Record->Effect.get();
    const CResFile* file = Database.getResFile();
    // Yields null for a missing image or a missing file, which clears the layer it is assigned to.
    auto texture = [file](const SImage* image) { return image && file ? file->getImageTexture(image) : nullptr; };

    // 1. Diffuse: a texture list fills the first four layers.
    if (const STextureList* list = effect->Diffuse.textures()) {
        for (s32 i = 0; i < list->Count; ++i) {
            const STextureEntry& entry = list->Items.get()[i];
            const SImage* image = entryImage(entry);
            if (image && image->Animated == 1) {
                // Looks for an object the root already has, so that materials naming the same
                // image share one. A new one is added to the root's list for the next material to
                // find.
                CImage* object = root ? root->findImage(image->Id.c_str()) : nullptr;
                if (!object && root) {
                    object = Database.constructImage(image->Id.c_str(), nullptr);
                    if (object)
                        root->Images.push_back(object);
                }
                // Grab comes before drop because both may be the same object; dropping first could
                // destroy it while it is still needed.
                if (object)
                    object->grab();
                if (ImageObject)
                    ImageObject->drop();
                ImageObject = object;
                if (object && i <= 3)
                    Material.setTexture((u32)i, object->getCurrentTexture());
            } else if (i <= 3) {
                Material.setTexture((u32)i, texture(image));
            }
            // Builds a 2D texture transform: rotation with a scale per output axis, and the offset
            // in elements 8 and 9. With rotation 0, scales 2 and 3 and offset 0.5, 0 this gives
            // m[0] = 2, m[5] = 3, m[8] = 0.5 and m[9] = 0.
            const f32 c = std::cos(entry.Rotation), s = std::sin(entry.Rotation);
            core::CMatrix4<f32> m;
            for (int k = 0; k < 16; ++k)
                m[k] = 0;
            m[0] = entry.ScaleU * c;
            m[1] = entry.ScaleV * s;
            m[4] = -entry.ScaleU * s;
            m[5] = entry.ScaleV * c;
            m[8] = entry.OffsetU;
            m[9] = entry.OffsetV;
            m[10] = m[15] = 1;
            f32 values[16];
            for (int k = 0; k < 16; ++k)
                values[k] = m[k];
            // An entry that leaves the coordinates as they are sets no matrix.
            if (!nearIdentity(values) && i <= 3)
                Material.setTextureMatrix((u32)i, m);
        }
    } else {
        if (ImageObject)
            ImageObject->drop();
        ImageObject = nullptr;
        if (const u8* c = effect->Diffuse.color()) {
            // Transparency scales the alpha, kept within a byte.
            f32 alpha = std::floor(c[3] * effect->Transparency);
            // Alpha 200 with transparency 0.5 gives 100; 255 with 1.5 gives 382, which is cut to
            // 255.
            alpha = alpha < 0 ? 0 : alpha > 255 ? 255 : alpha;
            video::SColor diffuse = toColor(c);
            diffuse.setAlpha((u32)alpha);
            Material.setDiffuseColor(diffuse);
        }
    }

    // 2. Base image.
    if (const SImage* base = Record->BaseImage.get()) {
        // Replaces layer 0 and the diffuse colour from step 1, including the alpha computed there.
        Material.setTexture(0, texture(base));
        Material.setDiffuseColor(toColor(Record->OverrideColor));
    }

    // 3. Reflection.
    const SImage* reflection = Record->ReflectionImage.get();
    if (reflection) {
        Material.setMaterialType(Record->Transparent == 1 ? video::EMT_TRANSPARENT_REFLECTION_2_LAYER
                                                          : video::EMT_REFLECTION_2_LAYER);
        Material.setTexture(1, texture(reflection));
        if (const SImage* base = Record->BaseImage.get())
            Material.setTexture(0, texture(base));
        Material.setMaterialTypeParam(Record->ReflectionParameter);
    }

    // 4. Culling from the record.
    Material.setFlag(video::EMF_BACK_FACE_CULLING, Record->BackFaceCulling != 0);
    Material.setFlag(video::EMF_FRONT_FACE_CULLING, Record->FrontFaceCulling != 0);

    // 5. Transparency.
    if (!reflection &&
        (effect->Transparent.Kind == 1 || Record->Transparent == 1 || effect->Transparency != 1.0f))
        Material.setMaterialType(video::EMT_TRANSPARENT_ALPHA_CHANNEL);

    // 6. Additive.
    if (Record->Additive) {
        // Wins over the types chosen in steps 3 and 5, and sets the override colour even without a
        // base image.
        Material.setMaterialType(video::EMT_TRANSPARENT_ADD_COLOR);
        Material.setDiffuseColor(toColor(Record->OverrideColor));
    }

    // 7. Shininess.
    Material.setShininess(effect->Shininess);

    // 8. Ambient: a texture list makes a light map.
    if (const STextureList* list = effect->Ambient.textures()) {
        // Takes layer 1 and the material type, so it overrides a reflection or an additive setting
        // from before.
        Material.setMaterialType(video::EMT_LIGHTMAP);
        if (list->Count > 0)
            Material.setTexture(1, texture(entryImage(list->Items.get()[0])));
    } else if (const u8* c = effect->Ambient.color()) {
        Material.setAmbientColor(toColor(c));
    }

    // 9. Emission and specular colours.
    if (const u8* c = effect->Emission.color())
        Material.setEmissiveColor(toColor(c));
    if (const u8* c = effect->Specular.color())
        Material.setSpecularColor(toColor(c));

    // 10. Double-sided.
    const bool doubleSided = effect->DoubleSided != 0;
    Material.setFlag(video::EMF_BACK_FACE_CULLING, !doubleSided && Record->BackFaceCulling != 0);
    Material.setFlag(video::EMF_FRONT_FACE_CULLING, !doubleSided && Record->FrontFaceCulling != 0);
}

} // namespace collada
} // namespace zoz
