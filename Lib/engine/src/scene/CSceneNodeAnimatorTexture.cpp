/*
 * Shows a list of textures one after another on layer 0 of a node, choosing the frame from the
 * time since StartTime. The animator holds a reference on each non-null texture in its list: the
 * constructor and deserializeAttributes grab, and clearTextures drops. A finished run that does
 * not loop stays on the last texture.
 */
#include "CSceneNodeAnimatorTexture.h"

#include "IAttributes.h"
#include "ISceneNode.h"
#include "ITexture.h"

#include <stdio.h>

namespace zoz {
namespace scene {

CSceneNodeAnimatorTexture::CSceneNodeAnimatorTexture(const core::array<video::ITexture*>& textures,
                                                     s32 timePerFrame, bool loop, u32 now)
    : TimePerFrame((u32)timePerFrame), StartTime(now), EndTime(now), Loop(loop)
{
    for (u32 i = 0; i < textures.size(); ++i) {
        // Null entries stay in the list and keep their frame time, so they need a check here and
        // in clearTextures.
        if (textures[i])
            textures[i]->grab();
        Textures.push_back(textures[i]);
    }
    // Time at which a run without looping has shown each texture once: 3 textures of 100 ms
    // starting at 1000 end at 1300.
    EndTime = StartTime + TimePerFrame * Textures.size();
}

CSceneNodeAnimatorTexture::~CSceneNodeAnimatorTexture()
{
    clearTextures();
}

// Drops the references before emptying the list, as the array holds plain pointers.
void CSceneNodeAnimatorTexture::clearTextures()
{
    for (u32 i = 0; i < Textures.size(); ++i)
        if (Textures[i])
            Textures[i]->drop();
    Textures.clear();
}

void CSceneNodeAnimatorTexture::animateNode(ISceneNode* node, u32 timeMs)
{
    if (!node || Textures.size() == 0)
        return;
    u32 idx;
    // A frame time of 0 has no frames to step through: the last texture shows.
    if (TimePerFrame != 0 && (Loop || timeMs < EndTime))
        idx = ((timeMs - StartTime) / TimePerFrame) % Textures.size();
    else
        idx = Textures.size() - 1;
    node->setMaterialTexture(0, Textures[idx]);
}

ISceneNodeAnimator* CSceneNodeAnimatorTexture::createClone()
{
    // The copy's constructor grabs the textures for itself, and the shared StartTime keeps both in
    // step.
    return new CSceneNodeAnimatorTexture(Textures, (s32)TimePerFrame, Loop, StartTime);
}

void CSceneNodeAnimatorTexture::serializeAttributes(io::IAttributes* out,
                                                    io::SAttributeReadWriteOptions* options) const
{
    if (!out)
        return;
    out->addInt("TimePerFrame", (s32)TimePerFrame, false);
    out->addBool("Loop", Loop, false);
    u32 count = Textures.size();
    // This flag bit adds one more entry with a null texture after the real ones.
    if (options && (options->Flags & 2))
        ++count;
    char name[32];
    for (u32 i = 0; i < count; ++i) {
        snprintf(name, sizeof(name), "Texture%u", i + 1);
        out->addTexture(name, i < Textures.size() ? Textures[i] : 0, false);
    }
}

void CSceneNodeAnimatorTexture::deserializeAttributes(io::IAttributes* in,
                                                      io::SAttributeReadWriteOptions* options)
{
    (void)options;
    if (!in)
        return;
    TimePerFrame = (u32)in->getAttributeAsInt("TimePerFrame");
    Loop = in->getAttributeAsBool("Loop");
    // The old references must be dropped before the list is filled again.
    clearTextures();
    char name[32];
    for (u32 i = 1;; ++i) {
        snprintf(name, sizeof(name), "Texture%u", i);
        if (!in->existsAttribute(name))
            break;
        video::ITexture* tex = in->getAttributeAsTexture(name);
        // An entry without a texture is left out but does not end the reading, so the textures
        // after it move up one place.
        if (tex) {
            tex->grab();
            Textures.push_back(tex);
        }
    }
}

} // namespace scene
} // namespace zoz
