/*
 * Sets the fixed-function texture combiner so that geometry takes a single colour from the
 * material and ignores its textures, and sets the combiner back when the material is left. A small
 * white texture, made on first use, is shared by later calls and deleted with the renderer.
 */
#include "CMCMaterialRenderer_CONST_COLOR.h"

namespace zoz {
namespace video {

CMCMaterialRenderer_CONST_COLOR::~CMCMaterialRenderer_CONST_COLOR()
{
    // Zero means that the texture was never made.
    if (WhiteTexture)
        glDeleteTextures(1, &WhiteTexture);
}

void CMCMaterialRenderer_CONST_COLOR::onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial,
                                                    bool resetAllRenderstates, IMaterialRendererServices*)
{
    Driver->disableTextures(0);
    Driver->setBasicRenderStates(material, lastMaterial, resetAllRenderstates);
    // A colour change alone between two materials of this type is not sent.
    if (material.MaterialType == lastMaterial.MaterialType && !resetAllRenderstates)
        return;
    const SColor c = material.AmbientColor;
    // Alpha is fixed at 1, so the ambient colour's own alpha has no effect. A red of 51 becomes
    // 0.2.
    const GLfloat constant[4] = {c.getRed() / 255.f, c.getGreen() / 255.f, c.getBlue() / 255.f, 1.0f};
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, constant);
    env(GL_TEXTURE_ENV_MODE, GL_COMBINE);
    env(GL_COMBINE_RGB, GL_REPLACE);
    env(GL_SRC0_RGB, GL_CONSTANT);
    env(GL_OPERAND0_RGB, GL_SRC_COLOR);
    env(GL_COMBINE_ALPHA, GL_REPLACE);
    env(GL_SRC0_ALPHA, GL_CONSTANT);
    env(GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    if (!WhiteTexture) {
        const u8 white[4] = {255, 255, 255, 255};
        glGenTextures(1, &WhiteTexture);
        glBindTexture(GL_TEXTURE_2D, WhiteTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        // The default minifying filter needs mipmap levels; with this single level it would leave
        // the texture incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    } else {
        glBindTexture(GL_TEXTURE_2D, WhiteTexture);
    }
}

void CMCMaterialRenderer_CONST_COLOR::onUnsetMaterial()
{
    // Returns colour and alpha to texture times previous stage, and turns off the blending that
    // onSetMaterial enabled.
    env(GL_TEXTURE_ENV_MODE, GL_COMBINE);
    env(GL_COMBINE_ALPHA, GL_MODULATE);
    env(GL_SRC0_ALPHA, GL_TEXTURE);
    env(GL_SRC1_ALPHA, GL_PREVIOUS);
    env(GL_COMBINE_RGB, GL_MODULATE);
    env(GL_SRC0_RGB, GL_TEXTURE);
    env(GL_SRC1_RGB, GL_PREVIOUS);
    glDisable(GL_BLEND);
}

} // namespace video
} // namespace zoz
