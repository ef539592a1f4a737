#include "CBillboardTextSceneNode.h"

#include "CMeshBuffer.h"
#include "CameraFacing.h"
#include "IGUIFontBitmap.h"
#include "IGUISpriteBank.h"
#include "ISceneManager.h"
#include "ITexture.h"
#include "IVideoDriver.h"
#include "SMesh.h"
#include "os.h"

namespace zoz {
namespace scene {

namespace {

typedef CMeshBuffer<video::S3DVertex> GlyphBuffer;

GlyphBuffer* glyphBuffer(SMesh* mesh, u32 i)
{
    return static_cast<GlyphBuffer*>(mesh->getMeshBuffer(i));
}

} // namespace

CBillboardTextSceneNode::CBillboardTextSceneNode(s32 id, gui::IGUIFont* font, const wchar_t* text,
                                                 const core::vector3d<f32>& position,
                                                 const core::dimension2d<f32>& size, video::SColor colorTop,
                                                 video::SColor colorBottom)
    : ITextSceneNode(id, position, core::quaternion(0, 0, 0, 1), core::vector3d<f32>(1, 1, 1)), Font(0),
      BBox(core::vector3d<f32>(-1, -1, -1), core::vector3d<f32>(1, 1, 1)), ColorTop(colorTop),
      ColorBottom(colorBottom), Mesh(0)
{
    Material.setMaterialType(video::EMT_TRANSPARENT_ALPHA_CHANNEL);
    Material.MaterialTypeParam = 1.f / 255.f;
    Material.setFlag(video::EMF_LIGHTING, false);
    Material.setFlag(video::EMF_ZBUFFER, true);
    Material.setFlag(video::EMF_ZWRITE_ENABLE, false);
    Material.setFlag(video::EMF_BACK_FACE_CULLING, false);

    if (font) {
        if (font->getType() != gui::EGFT_BITMAP) {
            os::Printer::log("Sorry, CBillboardTextSceneNode does not support this font type", ELL_INFORMATION);
        } else {
            Font = static_cast<gui::IGUIFontBitmap*>(font);
            Font->grab();
            Mesh = new SMesh();
            gui::IGUISpriteBank* bank = Font->getSpriteBank();
            const u32 textures = bank ? bank->getTextureCount() : 0;
            for (u32 i = 0; i < textures; ++i) {
                GlyphBuffer* mb = new GlyphBuffer();
                mb->Material = Material;
                mb->Material.setTexture(0, bank->getTexture(i));
                Mesh->addMeshBuffer(mb);
                mb->drop();
            }
        }
    }
    setText(text);
    Size = size;
    if (Size.Width == 0.f)
        Size.Width = 1.f;
    if (Size.Height == 0.f)
        Size.Height = 1.f;
    setAutomaticCulling(EAC_BOX);
}

CBillboardTextSceneNode::~CBillboardTextSceneNode()
{
    if (Font)
        Font->drop();
    if (Mesh)
        Mesh->drop();
}

void CBillboardTextSceneNode::setText(const wchar_t* text)
{
    if (text != Text.c_str())
        Text = text ? text : L"";
    Symbol.clear();
    if (!Mesh)
        return;
    for (u32 i = 0; i < Mesh->getMeshBufferCount(); ++i) {
        glyphBuffer(Mesh, i)->Vertices.clear();
        glyphBuffer(Mesh, i)->Indices.clear();
    }

    gui::IGUISpriteBank* bank = Font->getSpriteBank();
    if (!bank)
        return;
    const core::array<core::rect<s32> >& rects = bank->getPositions();
    const core::array<gui::SGUISprite>& sprites = bank->getSprites();
    const wchar_t* chars = Text.c_str();
    for (u32 i = 0; i < Text.size(); ++i) {
        const u32 s = Font->getSpriteNoFromChar(&chars[i]);
        // A character whose sprite, frame, texture or rectangle the bank
        // lacks gets no quad.
        if (s >= sprites.size() || sprites[s].Frames.empty())
            continue;
        const gui::SGUISpriteFrame& frame = sprites[s].Frames[0];
        if (frame.textureNumber >= Mesh->getMeshBufferCount() || frame.rectNumber >= rects.size())
            continue;
        video::ITexture* texture = bank->getTexture(frame.textureNumber);
        if (!texture)
            continue;
        const core::rect<s32>& r = rects[frame.rectNumber];
        const core::dimension2d<s32>& ts = texture->getSize();
        const f32 tw = ts.Width > 0 ? (f32)ts.Width : 1.f;
        const f32 th = ts.Height > 0 ? (f32)ts.Height : 1.f;

        GlyphBuffer* mb = glyphBuffer(Mesh, frame.textureNumber);
        SGlyphQuad q;
        q.bufNo = frame.textureNumber;
        q.firstInd = mb->Indices.size();
        q.firstVert = mb->Vertices.size();
        // A buffer indexes at most 65536 vertices with 16 bits.
        if (q.firstVert + 4 > 65536u)
            continue;

        const f32 uL = (r.UpperLeftCorner.X - 0.5f) / tw;
        const f32 uR = (r.LowerRightCorner.X + 0.5f) / tw;
        const f32 vT = (r.UpperLeftCorner.Y - 0.5f) / th;
        const f32 vB = (r.LowerRightCorner.Y + 0.5f) / th;
        const core::vector3d<f32> zero(0, 0, 0);
        mb->Vertices.push_back(video::S3DVertex(zero, zero, ColorBottom, core::vector2d<f32>(uR, vB)));
        mb->Vertices.push_back(video::S3DVertex(zero, zero, ColorTop, core::vector2d<f32>(uR, vT)));
        mb->Vertices.push_back(video::S3DVertex(zero, zero, ColorTop, core::vector2d<f32>(uL, vT)));
        mb->Vertices.push_back(video::S3DVertex(zero, zero, ColorBottom, core::vector2d<f32>(uL, vB)));
        const u16 fv = (u16)q.firstVert;
        const u16 order[6] = {0, 2, 1, 0, 3, 2};
        for (int k = 0; k < 6; ++k)
            mb->Indices.push_back((u16)(fv + order[k]));

        q.Width = (f32)(r.LowerRightCorner.X - r.UpperLeftCorner.X);
        q.Kerning = (f32)Font->getKerningWidth(&chars[i], i > 0 ? &chars[i - 1] : 0);
        Symbol.push_back(q);
    }
}

void CBillboardTextSceneNode::OnRegisterSceneNode()
{
    if (!isVisible() || !Font || !Mesh || !SceneManager)
        return;
    ICameraSceneNode* camera = SceneManager->getActiveCamera();
    if (!camera)
        return;

    f32 textLength = 0.f;
    for (u32 i = 0; i < Symbol.size(); ++i)
        textLength += Symbol[i].Width + Symbol[i].Kerning;
    // Glyphs that take no room at all would divide by zero; they share the width.
    if (textLength <= 0.f)
        textLength = 1.f;

    const CameraFacing facing(camera);
    const f32 W = Size.Width;
    const core::vector3d<f32> across = facing.Horizontal * (W * 0.5f);
    const core::vector3d<f32> vertical = facing.vertical(across, Size.Height);
    const core::vector3d<f32> pos = getAbsolutePosition();

    core::vector3d<f32> start = pos - across;
    for (u32 i = 0; i < Symbol.size(); ++i) {
        const SGlyphQuad& q = Symbol[i];
        const f32 gw = (q.Width / textLength) * W;
        const core::vector3d<f32> centre = start + facing.Horizontal * (gw * 0.5f);
        const core::vector3d<f32> right = centre + facing.Horizontal * (gw * 0.5f);
        const core::vector3d<f32> left = centre - facing.Horizontal * (gw * 0.5f);
        GlyphBuffer* mb = glyphBuffer(Mesh, q.bufNo);
        video::S3DVertex* v = &mb->Vertices[q.firstVert];
        v[0].Pos = right + vertical;
        v[1].Pos = right - vertical;
        v[2].Pos = left - vertical;
        v[3].Pos = left + vertical;
        for (int k = 0; k < 4; ++k)
            v[k].Normal = -facing.View;
        start = centre + facing.Horizontal * (gw * 0.5f + (q.Kerning / textLength) * W);
    }

    for (u32 i = 0; i < Mesh->getMeshBufferCount(); ++i)
        glyphBuffer(Mesh, i)->recalculateBoundingBox();
    Mesh->recalculateBoundingBox();
    BBox = Mesh->getBoundingBox();
    core::CMatrix4<f32> inverse(core::CMatrix4<f32>::EM4CONST_NOTHING);
    if (!AbsoluteTransformation.getInverse(inverse))
        inverse = 0.f;
    inverse.transformBoxEx(BBox);

    for (u32 i = 0; i < Mesh->getMeshBufferCount(); ++i)
        SceneManager->registerNodeForRendering(this, &Mesh->getMeshBuffer(i)->getMaterial(), (void*)(size_t)(i + 1),
                                               ESNRP_TRANSPARENT);
    ISceneNode::OnRegisterSceneNode();
}

void CBillboardTextSceneNode::render(void* renderData)
{
    video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : 0;
    if (!renderData || !driver || !Mesh)
        return;
    const u32 i = (u32)(size_t)renderData - 1;
    if (i >= Mesh->getMeshBufferCount())
        return;
    driver->setTransform(video::ETS_WORLD, core::CMatrix4<f32>());
    driver->setMaterial(Mesh->getMeshBuffer(i)->getMaterial());
    driver->drawMeshBuffer(Mesh->getMeshBuffer(i));
}

void CBillboardTextSceneNode::setSize(const core::dimension2d<f32>& size)
{
    Size = size;
    if (Size.Width == 0.f)
        Size.Width = 1.f;
    if (Size.Height == 0.f)
        Size.Height = 1.f;
}

video::SMaterial& CBillboardTextSceneNode::getMaterial(u32 i)
{
    if (Mesh && i < Mesh->getMeshBufferCount())
        return Mesh->getMeshBuffer(i)->getMaterial();
    return Material;
}

u32 CBillboardTextSceneNode::getMaterialCount() const
{
    return Mesh ? Mesh->getMeshBufferCount() : 0;
}

void CBillboardTextSceneNode::setColor(const video::SColor& overallColor)
{
    if (!Mesh)
        return;
    for (u32 i = 0; i < Symbol.size(); ++i) {
        video::S3DVertex* v = &glyphBuffer(Mesh, Symbol[i].bufNo)->Vertices[Symbol[i].firstVert];
        for (int k = 0; k < 4; ++k)
            v[k].Color = overallColor;
    }
}

void CBillboardTextSceneNode::setColor(const video::SColor& topColor, const video::SColor& bottomColor)
{
    ColorTop = topColor;
    ColorBottom = bottomColor;
    if (!Mesh)
        return;
    for (u32 i = 0; i < Symbol.size(); ++i) {
        video::S3DVertex* v = &glyphBuffer(Mesh, Symbol[i].bufNo)->Vertices[Symbol[i].firstVert];
        v[0].Color = bottomColor;
        v[1].Color = topColor;
        v[2].Color = topColor;
        v[3].Color = bottomColor;
    }
}

void CBillboardTextSceneNode::getColor(video::SColor& topColor, video::SColor& bottomColor) const
{
    topColor = ColorTop;
    bottomColor = ColorBottom;
}

} // namespace scene
} // namespace zoz
