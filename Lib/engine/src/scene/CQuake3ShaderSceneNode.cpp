/*
 * Draws a mesh buffer in several stages as a Quake 3 shader describes, with moving textures,
 * waves, colours and sprites. The constructor makes two copies of the buffer: sourceBuffer keeps
 * the rest state, and workingBuffer is rewritten from it and drawn. It then loads the textures
 * into stages, whose indices match the shader's groups. OnAnimate merely stores the time; render
 * does the work, calling animate for a stage and drawing that stage before the next one changes
 * the shared vertices. What a stage does not rewrite keeps the values last written.
 */
#include "CQuake3ShaderSceneNode.h"

#include <cmath>

#include "CMeshManipulator.h"
#include "ICameraSceneNode.h"
#include "IFileSystem.h"
#include "ISceneManager.h"
#include "ITexture.h"
#include "IVideoDriver.h"
#include "SViewFrustum.h"
#include "zozFloatCast.h"

namespace zoz {
namespace scene {

namespace {

// The position of a word here is compared with the enum below, so both must keep the same order,
// and the length passed to isEqual must follow the list.
const c8* const ModifierWords[] = {"tcmod", "deformvertexes", "rgbgen", "tcgen", "map"};
enum { TCMOD = 0, DEFORMVERTEXES = 1 };

const c8* const StageWords[] = {"scroll",   "scale",       "rotate",    "stretch", "turb",
                                "wave",     "identity",    "vertex",    "texture", "lightmap",
                                "environment", "$lightmap", "bulge",    "autosprite", "autosprite2"};
// These values are positions in StageWords and must stay in step with it. TEXTURE, LIGHTMAP and
// ENVIRONMENT also serve as values of coordSource.
enum {
    SCROLL,
    SCALE,
    ROTATE,
    STRETCH,
    TURB,
    WAVE,
    IDENTITY,
    VERTEX,
    TEXTURE,
    LIGHTMAP,
    ENVIRONMENT,
    DOLLAR_LIGHTMAP,
    BULGE,
    AUTOSPRITE,
    AUTOSPRITE2
};

// A zero vector has no direction to scale and is left unchanged.
void normalizeIfLong(core::vector3df& v)
{
    if (v.X * v.X + v.Y * v.Y + v.Z * v.Z != 0.f)
        v.normalize();
}

} // namespace

CQuake3ShaderSceneNode::CQuake3ShaderSceneNode(ISceneNode* parent, ISceneManager* mgr, s32 id,
                                               io::IFileSystem* fileSystem, IMeshBuffer* buffer,
                                               const quake3::SShader* shader)
    : ISceneNode(parent, mgr, id, core::vector3d<f32>(0, 0, 0), core::quaternion(0, 0, 0, 1),
                 core::vector3d<f32>(1, 1, 1)),
      workingBuffer(new CMeshBuffer<video::S3DVertex>()),
      sourceBuffer(new CMeshBuffer<video::S3DVertex2TCoords>()), shader(0), timeSeconds(0.f)
{
    if (shader) {
        // The node works on its own copy of the shader, but the groups behind it are shared, hence
        // the grab, which the destructor matches with a drop. The parameter hides the member of
        // the same name, so the member is reached through this.
        ownShader = *shader;
        if (ownShader.groups)
            ownShader.groups->grab();
        this->shader = &ownShader;
        setName(shader->name);
    }
    // The order matters: loadTextures takes the lightmap from sourceBuffer's material, which
    // cloneBuffer fills in.
    cloneBuffer(buffer);
    loadTextures(fileSystem);
    setAutomaticCulling(1);
}

CQuake3ShaderSceneNode::~CQuake3ShaderSceneNode()
{
    workingBuffer->drop();
    sourceBuffer->drop();
    if (ownShader.groups)
        ownShader.groups->drop();
}

// A missing shader or group gives the shared empty string, so callers can test or parse the result
// without checking for the group first.
const core::stringc& CQuake3ShaderSceneNode::value(u32 group, const c8* name) const
{
    const quake3::SVarGroup* g = shader ? shader->getGroup(group) : 0;
    return g ? g->get(name) : quake3::zozEmptyStringc;
}

void CQuake3ShaderSceneNode::cloneBuffer(IMeshBuffer* buffer)
{
    if (!buffer)
        return;
    workingBuffer->Material = buffer->getMaterial();
    sourceBuffer->Material = buffer->getMaterial();
    // Layer 0 of the drawn material holds a stage texture only once a stage
    // sets one.
    workingBuffer->Material.setTexture(0, 0);

    const u16* indices = static_cast<const u16*>(buffer->getIndices());
    for (u32 i = 0; i < buffer->getIndexCount(); ++i) {
        workingBuffer->Indices.push_back(indices[i]);
        sourceBuffer->Indices.push_back(indices[i]);
    }

    const u32 count = buffer->getVertexCount();
    for (u32 i = 0; i < count; ++i) {
        video::S3DVertex2TCoords v;
        // Vertices are brought to the two-coordinate form so that lightmap coordinates survive
        // where the input has them. A buffer of another type yields no vertices at all.
        switch (buffer->getVertexType()) {
        case video::EVT_2TCOORDS:
            v = static_cast<const video::S3DVertex2TCoords*>(buffer->getVertices())[i];
            break;
        case video::EVT_STANDARD:
            v = video::S3DVertex2TCoords(static_cast<const video::S3DVertex*>(buffer->getVertices())[i]);
            break;
        case video::EVT_TANGENTS:
            v = video::S3DVertex2TCoords(static_cast<const video::S3DVertexTangents*>(buffer->getVertices())[i]);
            break;
        default:
            continue;
        }
        sourceBuffer->Vertices.push_back(v);
        video::S3DVertex w(v.Pos, v.Normal, v.Color, v.TCoords);
        // The drawn copy starts white; the original colour stays in sourceBuffer for stages that
        // ask for vertex colours.
        w.Color = video::SColor(255, 255, 255, 255);
        workingBuffer->Vertices.push_back(w);
    }
    // The index list may name vertices that could not be copied: keep only
    // whole triangles that stay inside the vertices.
    const u32 n = workingBuffer->Vertices.size();
    bool inside = true;
    for (u32 i = 0; i < workingBuffer->Indices.size() && inside; ++i)
        inside = workingBuffer->Indices[i] < n;
    // A single index out of range empties both lists, not just its triangle. With 4 vertices, the
    // indices 0 1 2 0 2 4 are all dropped because of the 4.
    if (!inside) {
        workingBuffer->Indices.clear();
        sourceBuffer->Indices.clear();
    }

    workingBuffer->recalculateBoundingBox();
    // The node moves to the middle of the geometry and the vertices are to move back by the same
    // amount, which leaves the drawn place unchanged. A box from 10 to 14 on one axis has its
    // centre at 12, and its vertices then run from -2 to 2.
    const core::vector3df centre = workingBuffer->getBoundingBox().getCenter();
    setPosition(centre);
    core::matrix4 m;
    m.setTranslation(-centre);
    if (SceneManager && SceneManager->getMeshManipulator()) {
        SceneManager->getMeshManipulator()->transform(workingBuffer, m);
        SceneManager->getMeshManipulator()->transform(sourceBuffer, m);
    }
    // The first box was measured around the old positions, so it is taken again after the shift.
    workingBuffer->recalculateBoundingBox();
}

// Three sweeps set the priority: map, then animmap, then clampmap. A later sweep skips stages that
// already have textures. There is one stage per shader group, even for groups without textures, so
// that the same index serves both lists; without a shader there are no stages.
void CQuake3ShaderSceneNode::loadTextures(io::IFileSystem* fileSystem)
{
    video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : 0;
    stages.assign(shader ? shader->groupCount() : 0, SShaderStage());

    for (u32 i = 0; i < stages.size(); ++i) {
        const core::stringc& map = value(i, "map");
        if (map.empty())
            continue;
        // The lightmap comes from layer 1 of the original material. Even a null texture is stored
        // as an entry, so the stage still counts as textured and is drawn.
        if (map == "$lightmap")
            stages[i].textures.push_back(sourceBuffer->Material.getTexture(1));
        else {
            u32 pos = 0;
            quake3::getTextures(stages[i].textures, map, pos, fileSystem, driver);
        }
    }
    for (u32 i = 0; i < stages.size(); ++i) {
        if (stages[i].textures.size())
            continue;
        const core::stringc& animmap = value(i, "animmap");
        if (animmap.empty())
            continue;
        u32 pos = 0;
        // The text holds the rate first and the texture names after it; pos carries the reading
        // place from one call to the next.
        const f32 rate = quake3::getAsFloat(animmap, pos);
        // The lower bound keeps the rate above zero, because animate takes zero to mean that the
        // stage has no frames to step through. A rate of 0 becomes 0.0001, or one step in 10000
        // seconds.
        stages[i].framesPerSecond = rate > 0.0001f ? rate : 0.0001f;
        quake3::getTextures(stages[i].textures, animmap, pos, fileSystem, driver);
    }
    for (u32 i = 0; i < stages.size(); ++i) {
        if (stages[i].textures.size())
            continue;
        const core::stringc& clampmap = value(i, "clampmap");
        if (clampmap.empty())
            continue;
        stages[i].clamp = true;
        u32 pos = 0;
        quake3::getTextures(stages[i].textures, clampmap, pos, fileSystem, driver);
    }
}

void CQuake3ShaderSceneNode::OnAnimate(u32 timeMs)
{
    // Milliseconds become seconds, so 2500 gives 2.5. The stages read this value while rendering,
    // so they share one time within a frame.
    timeSeconds = f32(timeMs) * 0.001f;
    ISceneNode::OnAnimate(timeMs);
}

void CQuake3ShaderSceneNode::OnRegisterSceneNode()
{
    // Unlike a node that sorts its buffers by material, this one enters a single pass, and its
    // stages are drawn together there in order.
    if (isVisible())
        SceneManager->registerNodeForRendering(this, 0, 0, isTransparent() ? ESNRP_TRANSPARENT : ESNRP_SOLID);
    ISceneNode::OnRegisterSceneNode();
}

bool CQuake3ShaderSceneNode::isTransparent() const
{
    // A "surfaceparm trans" entry in group 1 settles the matter before any stage is looked at.
    if (const quake3::SVarGroup* general = shader ? shader->getGroup(1) : 0)
        for (u32 i = 0; i < general->variables.size(); ++i)
            if (general->variables[i].name == "surfaceparm" && general->variables[i].content == "trans")
                return true;
    for (u32 i = 0; i < stages.size(); ++i) {
        if (!stages[i].textures.size())
            continue;
        // The first stage with textures decides for the whole node, from its blend and alpha
        // functions together; later stages are not consulted.
        quake3::SBlendFunc blend;
        quake3::getBlendFunc(value(i, "blendfunc"), blend);
        quake3::getBlendFunc(value(i, "alphafunc"), blend);
        return blend.transparent;
    }
    return false;
}

// Applies the variables of group s in the order written. Texture changes are multiplied into the
// caller's matrix, while positions, normals, colours and coordinates go straight into
// workingBuffer. The shader is used without a check because stages exist only when there is one.
void CQuake3ShaderSceneNode::animate(u32 s, core::matrix4& texture)
{
    const f32 t = timeSeconds;
    SShaderStage& stage = stages[s];
    // The frame number wraps round the list. At 10 frames per second with 4 textures, 0.35 seconds
    // gives frame 3 and 0.45 seconds gives 4, which wraps to 0.
    if (stage.framesPerSecond != 0.f && stage.textures.size())
        stage.currentTexture =
            u32(core::checkedFloatToInt<s32>(std::floor(stage.framesPerSecond * t))) % stage.textures.size();

    core::matrix4 m;
    bool identity = true;
    // One object serves the whole loop, so settings such as coordSource last from one variable to
    // the next.
    quake3::SModifierFunction function;
    const quake3::SVarGroup* group = shader->getGroup(s);
    const u32 count = workingBuffer->Vertices.size();
    video::S3DVertex* w = workingBuffer->Vertices.pointer();
    const video::S3DVertex2TCoords* o = sourceBuffer->Vertices.const_pointer();

    for (u32 v = 0; group && v < group->variables.size(); ++v) {
        const quake3::SVarEntry& entry = group->variables[v];
        u32 pos = 0;
        function.modifier = quake3::isEqual(entry.name, pos, ModifierWords, 5);
        if (function.modifier == -2)
            continue;
        // A new tcmod starts from a clean matrix, since earlier ones are already part of texture.
        // The identity flag records whether m still changes nothing, in which case the product is
        // skipped.
        if (function.modifier == TCMOD) {
            m.makeIdentity();
            identity = true;
        }
        pos = 0;
        function.keyword = quake3::isEqual(entry.content, pos, StageWords, 15);

        switch (function.keyword) {
        case SCROLL: {
            const f32 a = quake3::getAsFloat(entry.content, pos);
            const f32 b = quake3::getAsFloat(entry.content, pos);
            // Cells 8 and 9 shift the texture coordinates. A scroll of 0.5 and 0 gives a shift of
            // 1.5 in the first direction after 3 seconds.
            m[8] = a * t;
            m[9] = b * t;
            identity = m[8] == 0.f && m[9] == 0.f && identity;
            break;
        }
        case SCALE: {
            const f32 a = quake3::getAsFloat(entry.content, pos);
            const f32 b = quake3::getAsFloat(entry.content, pos);
            m[0] = a;
            m[5] = b;
            identity = a == 1.f && b == 1.f && identity;
            break;
        }
        case ROTATE: {
            // The number is a speed in degrees per second. The offsets in cells 8 and 9 make the
            // texture turn about its middle: at 90 degrees they are 1 and 0, which takes (0.5,
            // 0.5) back to itself and (0, 0) to (1, 0).
            const f32 angle = quake3::getAsFloat(entry.content, pos) * 0.017453292f * t;
            const f32 c = std::cos(angle), sn = std::sin(angle);
            m[0] = c;
            m[1] = sn;
            m[4] = -sn;
            m[5] = c;
            m[8] = 0.5f + 0.5f * (sn - c);
            m[9] = 0.5f - 0.5f * (sn + c);
            identity = angle == 0.f && identity;
            break;
        }
        case STRETCH: {
            function.waveform = 0;
            quake3::getModifierFunc(function, entry.content, pos);
            // The inverse is used because scaling coordinates down makes the picture larger. A
            // wave value of 2 gives g = 0.5 and an offset of 0.25, so coordinates from 0 to 1
            // become 0.25 to 0.75, around the same middle.
            const f32 g = 1.f / function.evaluate(t);
            m[0] = m[5] = g;
            m[8] = m[9] = 0.5f - 0.5f * g;
            identity = g == 1.f && identity;
            break;
        }
        case TURB:
            function.waveform = 0;
            quake3::getModifierFunc(function, entry.content, pos);
            break;
        case WAVE:
            function.waveform = 0;
            if (function.modifier == DEFORMVERTEXES) {
                function.spread = 1.f / quake3::getAsFloat(entry.content, pos);
                quake3::getModifierFunc(function, entry.content, pos);
                // The parsed phase is kept aside because the loop overwrites function.phase for
                // each vertex. The added amount depends on the position, so the wave runs across
                // the surface: a first number of 100 shifts a vertex at (50, 0, 0) by 0.5.
                const f32 phase = function.phase;
                for (u32 i = 0; i < count; ++i) {
                    function.phase = phase + (o[i].Pos.X + o[i].Pos.Y + o[i].Pos.Z) * function.spread;
                    // The move starts from the rest position in sourceBuffer; starting from the
                    // working position would add up from frame to frame.
                    w[i].Pos = o[i].Pos + o[i].Normal * function.evaluate(t);
                }
            } else {
                quake3::getModifierFunc(function, entry.content, pos);
                // The wave value becomes a grey level, with alpha set to the same number. A value
                // of 0.5 gives 127, and values outside 0 to 1 are held at 0 or 255.
                s32 c = core::checkedFloatToInt<s32>(std::floor(function.evaluate(t) * 255.f));
                c = c < 0 ? 0 : (c > 255 ? 255 : c);
                for (u32 i = 0; i < count; ++i)
                    w[i].Color = video::SColor(u32(c), u32(c), u32(c), u32(c));
            }
            break;
        case IDENTITY:
            function.waveform = 0;
            for (u32 i = 0; i < count; ++i)
                w[i].Color = video::SColor(255, 255, 255, 255);
            break;
        case VERTEX:
            function.waveform = 0;
            for (u32 i = 0; i < count; ++i)
                w[i].Color = o[i].Color;
            break;
        case TEXTURE:
        case LIGHTMAP:
        case ENVIRONMENT:
            // The choice is only noted here and carried out after the loop, so the last variable
            // that names a source wins.
            function.coordSource = function.keyword;
            break;
        case DOLLAR_LIGHTMAP:
            // A map entry of "$lightmap" has two effects: loadTextures picks the lightmap texture,
            // and this case picks the coordinates that go with it.
            function.coordSource = LIGHTMAP;
            break;
        case BULGE: {
            function.base = quake3::getAsFloat(entry.content, pos);
            function.amplitude = quake3::getAsFloat(entry.content, pos);
            function.frequency = quake3::getAsFloat(entry.content, pos);
            function.spread = 1.f / function.base;
            function.waveform = 0;
            const f32 x = t * function.frequency * 0.1f;
            const f32 phase = function.phase;
            for (u32 i = 0; i < count; ++i) {
                // The phase follows the first texture coordinate, so the bulge travels along the
                // texture's direction rather than along an axis in space.
                function.phase = phase + o[i].TCoords.X * function.spread;
                w[i].Pos = o[i].Pos + o[i].Normal * function.evaluate(x);
            }
            break;
        }
        case AUTOSPRITE:
        case AUTOSPRITE2:
            vertextransform_autosprite(t, function);
            break;
        default:
            break;
        }

        if (function.modifier == TCMOD && !identity)
            texture = texture * m;
    }
    // This must wait for the end of the loop, when the coordinate source is settled.
    vertextransform_tcgen(t, function);
}

// Fills the working coordinates from the first set, the second set or the camera view. With an
// unknown source, or no camera for the environment case, they keep their last values.
void CQuake3ShaderSceneNode::vertextransform_tcgen(f32, const quake3::SModifierFunction& function)
{
    const u32 count = workingBuffer->Vertices.size();
    video::S3DVertex* w = workingBuffer->Vertices.pointer();
    const video::S3DVertex2TCoords* o = sourceBuffer->Vertices.const_pointer();
    switch (function.coordSource) {
    case TEXTURE:
        for (u32 i = 0; i < count; ++i)
            w[i].TCoords = o[i].TCoords;
        break;
    case LIGHTMAP:
        for (u32 i = 0; i < count; ++i)
            w[i].TCoords = o[i].TCoords2;
        break;
    case ENVIRONMENT: {
        const ICameraSceneNode* camera = SceneManager ? SceneManager->getActiveCamera() : 0;
        const SViewFrustum* frustum = camera ? camera->getViewFrustum() : 0;
        if (!frustum)
            break;
        const core::matrix4& view = frustum->Matrices[SViewFrustum::ETS_VIEW];
        const core::matrix4& inverse = frustum->Matrices[SViewFrustum::ETS_VIEW_INVERSE];
        core::vector3df right(1, 0, 0), up(0, 1, 0);
        inverse.transformVect(right);
        inverse.transformVect(up);
        normalizeIfLong(right);
        normalizeIfLong(up);
        for (u32 i = 0; i < count; ++i) {
            core::vector3df n = o[i].Pos;
            view.transformVect(n);
            normalizeIfLong(n);
            // A dot product of unit vectors lies between -1 and 1 and is mapped to 0 to 1, so 0
            // falls on the middle, 0.5. The second coordinate is flipped: 1 along the up axis
            // gives 0.
            w[i].TCoords.X = 0.5f * (right.dotProduct(n) + 1.f);
            w[i].TCoords.Y = 1.f - 0.5f * (up.dotProduct(n) + 1.f);
        }
        break;
    }
    default:
        break;
    }
}

// Rebuilds each group of four vertices as a rectangle facing the camera, around the centre of its
// rest shape. Both autosprite words come here. Without an active camera the vertices stay as they
// are.
void CQuake3ShaderSceneNode::vertextransform_autosprite(f32, const quake3::SModifierFunction&)
{
    const ICameraSceneNode* camera = SceneManager ? SceneManager->getActiveCamera() : 0;
    const SViewFrustum* frustum = camera ? camera->getViewFrustum() : 0;
    if (!frustum)
        return;
    const core::matrix4& v = frustum->Matrices[SViewFrustum::ETS_VIEW];
    // The view matrix holds the camera's axes in world terms across its cells: right in 0, 4, 8,
    // up in 1, 5, 9 and forward in 2, 6, 10. Negating forward turns the normal towards the viewer.
    const core::vector3df normal(-v[2], -v[6], -v[10]);
    video::S3DVertex* w = workingBuffer->Vertices.pointer();
    const video::S3DVertex2TCoords* o = sourceBuffer->Vertices.const_pointer();
    // Whole quads only: trailing vertices of a count that is not a multiple
    // of four stay as they are.
    const u32 quads = workingBuffer->Vertices.size() / 4;
    for (u32 q = 0; q < quads; ++q) {
        const u32 first = 4 * q;
        core::aabbox3d<f32> box;
        box.reset(o[first].Pos);
        for (u32 k = 1; k < 4; ++k)
            box.addInternalPoint(o[first + k].Pos);
        const core::vector3df c = box.getCenter();
        const f32 hz = (box.MaxEdge.Z - box.MinEdge.Z) * 0.5f;
        const f32 hy = (box.MaxEdge.Y - box.MinEdge.Y) * 0.5f;
        const core::vector3df h = core::vector3df(v[0], v[4], v[8]) * hz;
        const core::vector3df u = core::vector3df(v[1], v[5], v[9]) * hy;
        // Vertices 0 and 1 are opposite corners, as are 2 and 3, so the index list has to fit this
        // order.
        w[first + 0].Pos = c + h + u;
        w[first + 1].Pos = c - h - u;
        w[first + 2].Pos = c + h - u;
        w[first + 3].Pos = c - h + u;
        for (u32 k = 0; k < 4; ++k)
            w[first + k].Normal = normal;
    }
}

void CQuake3ShaderSceneNode::render(void*)
{
    video::IVideoDriver* driver = SceneManager->getVideoDriver();
    const E_SCENE_NODE_RENDER_PASS pass = SceneManager->getSceneNodeRenderPass();

    // One material is carried through the stages, so a setting that varies by stage must be
    // written for each stage drawn.
    video::SMaterial material;
    material.setFlag(video::EMF_LIGHTING, false);
    material.setFlag(video::EMF_BACK_FACE_CULLING, !quake3::isDisabled(value(1, "cull")));
    driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);

    bool firstDrawn = true;
    for (u32 i = 0; i < stages.size(); ++i) {
        core::matrix4 texture;
        // This runs before the texture test on purpose: a group without textures, such as group 1,
        // can still deform the shared vertices, and the stages drawn later show it.
        animate(i, texture);
        SShaderStage& stage = stages[i];
        if (!stage.textures.size())
            continue;
        video::ITexture* tex = stage.textures[stage.currentTexture < stage.textures.size() ? stage.currentTexture : 0];
        material.setTexture(0, tex);
        // Only the low three bits, which hold the comparison, are replaced; the other bits of the
        // field are kept.
        material.setZBufferFunc((material.getZBufferFunc() & ~7u) | quake3::getDepthFunction(value(i, "depthfunc")));

        const bool depthwrite = shader->getGroup(i)->getIndex("depthwrite") >= 0;
        // Outside the transparent pass the first drawn stage writes depth, and later stages lie
        // over the same triangles and write it only if they say "depthwrite". In the transparent
        // pass every stage needs that word.
        material.setFlag(video::EMF_ZWRITE_ENABLE, depthwrite || (firstDrawn && pass != ESNRP_TRANSPARENT));
        firstDrawn = false;

        quake3::SBlendFunc blend;
        quake3::getBlendFunc(value(i, "blendfunc"), blend);
        quake3::getBlendFunc(value(i, "alphafunc"), blend);
        material.setMaterialType(blend.materialType);
        material.setMaterialTypeParam(blend.typeParam);
        material.setTextureMatrix(0, texture);

        // Wrapping is stored in the texture, not in the material, so it is set before each draw in
        // case another user of the texture chose differently. A stage may hold a null texture,
        // hence the test.
        if (tex) {
            const u8 wrap = stage.clamp ? video::ETW_CLAMP_TO_EDGE : video::ETW_REPEAT;
            tex->setWrapS(wrap);
            tex->setWrapT(wrap);
        }
        driver->setMaterial(material);
        driver->drawMeshBuffer(workingBuffer);
    }

    if (isDebugDataVisible() & 1) {
        video::SMaterial plain;
        plain.setFlag(video::EMF_LIGHTING, false);
        driver->setMaterial(plain);
        driver->draw3DBox(getBoundingBox(), video::SColor(0, 255, 255, 255));
    }
}

// The box is that of the centred rest shape: animate moves vertices without measuring it again.
const core::aabbox3d<f32>& CQuake3ShaderSceneNode::getBoundingBox() const
{
    return workingBuffer->getBoundingBox();
}

video::SMaterial& CQuake3ShaderSceneNode::getMaterial(u32 i)
{
    // Returns the working buffer's material, which is shared by all indices; layer 0 is emptied
    // first so that a texture from an earlier call does not remain. Render builds its own
    // material, so changes made here do not alter the stages.
    video::SMaterial& material = workingBuffer->Material;
    material.setTexture(0, 0);
    if (i < stages.size() && stages[i].currentTexture != 0 && stages[i].currentTexture < stages[i].textures.size())
        material.setTexture(0, stages[i].textures[stages[i].currentTexture]);
    return material;
}

} // namespace scene
} // namespace zoz
