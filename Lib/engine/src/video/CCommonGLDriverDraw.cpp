// The common GL driver: the draw paths (batched or straight to GL), client
// arrays, software texture-coordinate generation, line draws and hardware
// buffers.

#include "CCommonGLDriver.h"

#include "CBatchBuffer.h"
#include "CSphereMapTexGen.h"
#include "IMeshBuffer.h"
#include "os.h"

#include <GLES/glext.h>

#include <cstring>

namespace zoz {
namespace video {

namespace {

const u32 VertexStrides[4] = {36, 44, 60, 0};
const GLenum IndexTypeMap[2] = {GL_UNSIGNED_SHORT, GL_UNSIGNED_INT};
const u32 IndexTypeSize[2] = {2, 4};
const GLenum HWMappingMap[4] = {0, GL_STATIC_DRAW, GL_DYNAMIC_DRAW, 0};

// The address of index i; with a bound index buffer the "address" is the
// byte offset into it.
const void* indexAt(const void* indices, E_INDEX_TYPE type, u32 i)
{
    return reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(indices) +
                                         i * IndexTypeSize[type == EIT_32BIT ? 1 : 0]);
}

// Reads index i as a number (for the line pairs of wireframe fans and quad strips).
u16 index16(const void* indices, E_INDEX_TYPE type, u32 i)
{
    if (!indices)
        return 0;
    if (type == EIT_32BIT)
        return static_cast<u16>(static_cast<const u32*>(indices)[i]);
    return static_cast<const u16*>(indices)[i];
}

} // namespace

// Public draw: into the batch or straight to GL --------------------------------------------

void CCommonGLDriver::makeBatchRoom(u32 n, u32 p)
{
    const u32 s = BatchBuffer->getStride();
    if (s * n > BatchBuffer->getFreeVertexBytes() || BatchBuffer->getUsedVertexBytes() + s * n > s * 0xFFFF ||
        3 * p > BatchBuffer->getFreeIndexSlots())
        flush();
}

void CCommonGLDriver::drawVertexPrimitiveList(const void* vertices, const void* indexList, u32 vertexStart,
                                              u32 vertexEnd, u32 primitiveCount, E_VERTEX_TYPE vType,
                                              scene::E_PRIMITIVE_TYPE pType, E_INDEX_TYPE iType,
                                              IDriverBinding** binding)
{
    const bool batchable = getOption(EDO_DYNAMIC_BATCHING) &&
                           (pType == scene::EPT_TRIANGLE_STRIP || pType == scene::EPT_TRIANGLE_FAN ||
                            pType == scene::EPT_TRIANGLES) &&
                           iType == EIT_16BIT && vertexEnd - vertexStart < EffectiveBatchingLimit &&
                           // Without indices nothing would ever flush the appended
                           // vertices (a flush needs indices): such draws take
                           // the direct road, which draws nothing for them.
                           indexList && primitiveCount > 0 &&
                           // A draw whose indices cannot fit even an empty batch is drawn directly.
                           3 * primitiveCount <= BatchBuffer->getIndexBytesCapacity() / 2;
    if (batchable) {
        makeBatchRoom(vertexEnd - vertexStart, primitiveCount);
        SScopedProcessArray<SColor> colors;
        const S3DVertexComponentArrays* arrays = static_cast<const S3DVertexComponentArrays*>(vertices);
        if (vType != EVT_COMPONENT_ARRAYS) {
            convertVertexType(vertices, vertexStart, vertexEnd, vType, colors);
            arrays = &ScratchArrays;
        }
        const u32 firstVertex = BatchBuffer->getVertexCount();
        u32 firstIndex = BatchBuffer->getIndexCount();
        if (indexList)
            firstIndex = BatchBuffer->append(static_cast<const u16*>(indexList), vertexStart, primitiveCount, pType);
        BatchBuffer->append(*arrays, static_cast<u16>(vertexStart), static_cast<u16>(vertexEnd));
        if (CompileData && CompileData->BatchStore) {
            IBatchStore* store = CompileData->BatchStore;
            if (CompileBatchId == -1)
                CompileBatchId = store->openBatch();
            CompileLastSegment =
                store->addSegment(CompileBatchId, static_cast<u16>(firstVertex),
                                  static_cast<u16>(firstVertex + (vertexEnd - vertexStart)), firstIndex,
                                  firstIndex + 3 * primitiveCount);
            if (binding) {
                if (!*binding)
                    *binding = new SBinding(this);
                if (SBinding* b = dynamic_cast<SBinding*>(*binding)) {
                    b->BatchStore = store;
                    b->BatchId = CompileBatchId;
                    b->Segment = CompileLastSegment;
                }
            }
        }
        return;
    }
    if (CompileData)
        return;
    if (getOption(EDO_DYNAMIC_BATCHING) && !getOption(EDO_SOLID_PASS))
        flush();
    drawVertexPrimitiveListInternal(vertices, indexList, vertexStart, vertexEnd, primitiveCount, vType, pType,
                                    iType, false);
}

// The draw itself ------------------------------------------------------------------------------

void CCommonGLDriver::drawVertexPrimitiveListInternal(const void* vertices, const void* indexList,
                                                      u32 vertexStart, u32 vertexEnd, u32 primitiveCount,
                                                      E_VERTEX_TYPE vType, scene::E_PRIMITIVE_TYPE pType,
                                                      E_INDEX_TYPE iType, bool fromBufferObject)
{
    applyMatricesChanges(ResetRenderStates);
    if (vertexStart == vertexEnd || primitiveCount == 0 || !checkPrimitiveCount(primitiveCount))
        return;
    // Every type but points reads an index list: without one (and without a
    // bound index buffer) there is nothing to draw.
    if (!indexList && !BoundElementBuffer && pType != scene::EPT_POINTS && pType != scene::EPT_POINT_SPRITES)
        return;
    CNullDriver::drawVertexPrimitiveList(vertices, indexList, vertexStart, vertexEnd, primitiveCount, vType, pType,
                                         iType, nullptr);

    SScopedProcessArray<SColor> colors;
    const S3DVertexComponentArrays* arrays = static_cast<const S3DVertexComponentArrays*>(vertices);
    if (vType != EVT_COMPONENT_ARRAYS) {
        if (fromBufferObject)
            ScratchArrays.assign(vertices, vType);
        else
            convertVertexType(vertices, vertexStart, vertexEnd, vType, colors);
        arrays = &ScratchArrays;
    }
    if (RenderMode == ERM_2D) {
        ++DrawCalls2D;
        --DrawCalls;
        setRenderStates2DMode();
    } else {
        setRenderStates3DMode();
    }

    u32 mask = BatchBuffer->getVertexMask();
    if (pType == scene::EPT_POINTS || pType == scene::EPT_POINT_SPRITES)
        mask &= EVC_POSITION | EVC_COLOR;

    SScopedProcessArray<f32> texCoords[4];
    const u32 genUnits = TexGenMask & ((mask & EVC_TEXCOORDS) >> 4);
    S3DVertexComponentArrays genArrays;
    if (genUnits) {
        if (fromBufferObject) {
            os::Printer::log("CCommonGLDriver::drawVertexPrimitiveList", "software texgen from VBO not supported",
                             ELL_WARNING);
        } else {
            genArrays = *arrays;
            softTexGen(genUnits, texCoords, genArrays, vertexStart, vertexEnd);
            arrays = &genArrays;
        }
    }

    bool textureMatrixMode = false;
    const u32 effective = setupArrays(mask, *arrays, fromBufferObject, textureMatrixMode);

    const GLenum indexType = IndexTypeMap[iType == EIT_32BIT ? 1 : 0];
    const SMaterial& material = BatchBuffer->getCurrentMaterial();
    const bool wireframe = material.Flags & EMF_WIREFRAME;
    const bool pointCloud = material.Flags & EMF_POINTCLOUD;
    const GLenum P = GL_POINTS;
    const u32 n = primitiveCount;
    auto elements = [&](GLenum mode, u32 first, u32 count) {
        glDrawElements(mode, static_cast<GLsizei>(count), indexType, indexAt(indexList, iType, first));
    };

    switch (pType) {
    case scene::EPT_POINTS:
    case scene::EPT_POINT_SPRITES: {
        const bool sprites = pType == scene::EPT_POINT_SPRITES &&
                             (hasExtension(ZOZ_OES_point_sprite) || hasExtension(ZOZ_ARB_point_sprite));
        if (sprites) {
            glEnable(GL_POINT_SPRITE_OES);
            glTexEnvf(GL_POINT_SPRITE_OES, GL_COORD_REPLACE_OES, 1.0f);
        }
        glPointParameterf(GL_POINT_FADE_THRESHOLD_SIZE, 60.0f);
        glPointSize(material.Thickness);
        glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(n));
        if (sprites) {
            glDisable(GL_POINT_SPRITE_OES);
            glTexEnvf(GL_POINT_SPRITE_OES, GL_COORD_REPLACE_OES, 0.0f);
        }
        break;
    }
    case scene::EPT_LINE_STRIP:
        elements(GL_LINE_STRIP, 0, n + 1);
        break;
    case scene::EPT_LINE_LOOP:
        elements(GL_LINE_LOOP, 0, n);
        break;
    case scene::EPT_LINES:
        elements(GL_LINES, 0, 2 * n);
        break;
    case scene::EPT_TRIANGLE_STRIP:
        if (wireframe)
            for (u32 i = 0; i < n; ++i)
                elements(GL_LINE_LOOP, i, 3);
        else
            elements(pointCloud ? P : GL_TRIANGLE_STRIP, 0, n + 2);
        break;
    case scene::EPT_TRIANGLE_FAN:
        if (wireframe) {
            elements(GL_LINE_LOOP, 0, n);
            for (u32 i = 2; i <= n; ++i) {
                const u16 pair[2] = {index16(indexList, iType, 0), index16(indexList, iType, i)};
                glDrawElements(GL_LINES, 2, GL_UNSIGNED_SHORT, pair);
            }
        }
        elements(pointCloud ? P : GL_TRIANGLE_FAN, 0, n + 2);
        break;
    case scene::EPT_TRIANGLES:
        if (wireframe)
            for (u32 i = 0; i < n; ++i)
                elements(GL_LINE_LOOP, 3 * i, 3);
        else
            elements(pointCloud ? P : GL_TRIANGLES, 0, 3 * n);
        break;
    case scene::EPT_QUAD_STRIP:
        if (wireframe) {
            for (u32 i = 0; i < n; ++i) {
                const u16 quad[4] = {index16(indexList, iType, 2 * i), index16(indexList, iType, 2 * i + 1),
                                     index16(indexList, iType, 2 * i + 3), index16(indexList, iType, 2 * i + 2)};
                glDrawElements(GL_LINE_LOOP, 4, GL_UNSIGNED_SHORT, quad);
            }
        } else {
            elements(pointCloud ? P : GL_TRIANGLE_STRIP, 0, 2 * n + 2);
        }
        break;
    case scene::EPT_QUADS:
        if (wireframe)
            for (u32 i = 0; i < n; ++i)
                elements(GL_LINE_LOOP, 4 * i, 4);
        else if (pointCloud)
            elements(GL_POINTS, 0, 4 * n);
        else
            for (u32 i = 0; i < n; ++i)
                elements(GL_TRIANGLE_FAN, 4 * i, 4);
        break;
    case scene::EPT_POLYGON:
        if (wireframe)
            elements(GL_LINE_LOOP, 0, n);
        else
            elements(pointCloud ? P : GL_TRIANGLE_FAN, 0, n);
        break;
    default:
        break;
    }

    // Clean-up of what setupArrays pushed.
    for (u32 i = 0; i < 2; ++i) {
        if ((effective & (EVC_TEXCOORD0 << i)) && arrays->TexCoord[i].Type != S3DVertexComponentArrays::ECT_FLOAT &&
            arrays->TexCoord[i].Type != S3DVertexComponentArrays::ECT_FLOAT_4 &&
            arrays->TexCoord[i].Type != S3DVertexComponentArrays::ECT_FLOAT_5) {
            selectClientTextureUnit(i);
            selectTextureUnit(i);
            glMatrixMode(GL_TEXTURE);
            glPopMatrix();
            textureMatrixMode = true;
        }
    }
    if (textureMatrixMode)
        glMatrixMode(GL_MODELVIEW);
    if (arrays->Position.Type == S3DVertexComponentArrays::ECT_SHORT ||
        arrays->Position.Type == S3DVertexComponentArrays::ECT_BYTE ||
        arrays->Position.Type == S3DVertexComponentArrays::ECT_UNSIGNED_SHORT ||
        arrays->Position.Type == S3DVertexComponentArrays::ECT_UNSIGNED_BYTE)
        glPopMatrix();
    EnabledClientArrays = effective;
}

bool CCommonGLDriver::convertVertexType(const void* vertices, u32 vertexStart, u32 vertexEnd, E_VERTEX_TYPE vType,
                                        SScopedProcessArray<SColor>& colors)
{
    ScratchArrays.assign(vertices, vType);
    if (!colors.allocate(static_cast<int>(vertexEnd))) {
        os::Printer::log("color buffer too large", ELL_ERROR);
        return false;
    }
    const u32 stride = VertexStrides[static_cast<u32>(vType) < 4 ? static_cast<u32>(vType) : 3];
    const u8* base = static_cast<const u8*>(vertices) + 24;
    for (u32 i = vertexStart; i < vertexEnd; ++i)
        std::memcpy(&colors.data[i], base + i * stride, 4);
    ScratchArrays.Color.Pointer = reinterpret_cast<u8*>(colors.data);
    ScratchArrays.Color.Stride = 4;
    return true;
}

u32 CCommonGLDriver::setupArrays(u32 mask, const S3DVertexComponentArrays& in, bool fromBufferObject,
                                 bool& textureMatrixMode)
{
    S3DVertexComponentArrays local;
    const S3DVertexComponentArrays* a = &in;
    if (fromBufferObject) {
        local = in;
        const uintptr_t base = reinterpret_cast<uintptr_t>(in.Position.Pointer);
        auto rebase = [base](S3DVertexComponentArrays::SStream& s) {
            if (s.Pointer)
                s.Pointer = reinterpret_cast<u8*>(reinterpret_cast<uintptr_t>(s.Pointer) - base);
        };
        rebase(local.Normal);
        rebase(local.Color);
        rebase(local.Color2);
        for (u32 i = 0; i < 2; ++i)
            if (mask & (EVC_TEXCOORD0 << i))
                rebase(local.TexCoord[i]);
        local.Position.Pointer = nullptr;
        a = &local;
    }
    const u32 changed = mask ^ EnabledClientArrays;

    if (a->Position.Type != S3DVertexComponentArrays::ECT_FLOAT && a->Position.Type != S3DVertexComponentArrays::ECT_FLOAT_4 &&
        a->Position.Type != S3DVertexComponentArrays::ECT_FLOAT_5) {
        glPushMatrix();
        const f32 m[16] = {a->PositionScale[0], 0, 0, 0, 0, a->PositionScale[1], 0, 0,
                           0, 0, a->PositionScale[2], 0, a->PositionOffset[0], a->PositionOffset[1],
                           a->PositionOffset[2], 1};
        glMultMatrixf(m);
    }
    glVertexPointer(3, VertexComponentTypeMap[a->Position.Type < 7 ? a->Position.Type : 6], a->Position.Stride,
                    a->Position.Pointer);

    const bool fromVBO = fromBufferObject;
    auto hasPointer = [fromVBO](const S3DVertexComponentArrays::SStream& s, const S3DVertexComponentArrays::SStream& orig) {
        return fromVBO ? orig.Pointer != nullptr : s.Pointer != nullptr;
    };

    if (mask & EVC_NORMAL) {
        if (!hasPointer(a->Normal, in.Normal)) {
            os::Printer::log("missing normal component", ELL_WARNING);
            if (EnabledClientArrays & EVC_NORMAL)
                glDisableClientState(GL_NORMAL_ARRAY);
            glNormal3f(0.f, 0.f, 1.f);
            mask &= ~static_cast<u32>(EVC_NORMAL);
        } else {
            if (!(EnabledClientArrays & EVC_NORMAL))
                glEnableClientState(GL_NORMAL_ARRAY);
            glNormalPointer(VertexComponentTypeMap[a->Normal.Type < 7 ? a->Normal.Type : 6], a->Normal.Stride,
                            a->Normal.Pointer);
        }
    } else if (EnabledClientArrays & EVC_NORMAL) {
        glDisableClientState(GL_NORMAL_ARRAY);
    }

    for (u32 i = 0; i < 4; ++i) {
        const u32 bit = EVC_TEXCOORD0 << i;
        if (!((mask | changed) & bit))
            continue;
        selectClientTextureUnit(i);
        if (mask & bit) {
            const S3DVertexComponentArrays::STexCoordStream* t = i < 2 ? &a->TexCoord[i] : nullptr;
            const bool present = t && (i < 2 && hasPointer(*t, in.TexCoord[i]));
            if (!present) {
                os::Printer::log("missing tex coord component", ELL_WARNING);
                if (EnabledClientArrays & bit)
                    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
                mask &= ~bit;
                continue;
            }
            if (!(EnabledClientArrays & bit))
                glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            if (t->Type != S3DVertexComponentArrays::ECT_FLOAT && t->Type != S3DVertexComponentArrays::ECT_FLOAT_4 &&
                t->Type != S3DVertexComponentArrays::ECT_FLOAT_5) {
                selectTextureUnit(i);
                if (!textureMatrixMode) {
                    glMatrixMode(GL_TEXTURE);
                    textureMatrixMode = true;
                }
                glPushMatrix();
                const f32 m[16] = {t->Scale[0], 0, 0, 0, 0, t->Scale[1], 0, 0, 0, 0, 1, 0, t->Offset[0], t->Offset[1], 0, 1};
                glMultMatrixf(m);
            }
            glTexCoordPointer(2, VertexComponentTypeMap[t->Type < 7 ? t->Type : 6], t->Stride, t->Pointer);
        } else {
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        }
    }

    if (mask & EVC_COLOR) {
        const SMaterial& material = BatchBuffer->getCurrentMaterial();
        if (hasPointer(a->Color, in.Color) &&
            (!(material.Flags & EMF_LIGHTING) || material.getColorMaterialRequest())) {
            if (!(EnabledClientArrays & EVC_COLOR))
                glEnableClientState(GL_COLOR_ARRAY);
            glColor4ub(255, 255, 255, 255);
            glColorPointer(4, VertexComponentTypeMap[a->Color.Type < 7 ? a->Color.Type : 1], a->Color.Stride,
                           a->Color.Pointer);
        } else {
            if (EnabledClientArrays & EVC_COLOR)
                glDisableClientState(GL_COLOR_ARRAY);
            const SColor d = material.DiffuseColor;
            glColor4ub(d.getRed(), d.getGreen(), d.getBlue(), d.getAlpha());
            mask &= ~static_cast<u32>(EVC_COLOR);
        }
    } else if (EnabledClientArrays & EVC_COLOR) {
        glDisableClientState(GL_COLOR_ARRAY);
    }
    return mask;
}

void CCommonGLDriver::setupArrayEnables(u32 mask)
{
    if (mask == EnabledClientArrays)
        return;
    const u32 diff = mask ^ EnabledClientArrays;
    auto toggle = [](GLenum array, bool on) {
        if (on)
            glEnableClientState(array);
        else
            glDisableClientState(array);
    };
    if (diff & EVC_NORMAL)
        toggle(GL_NORMAL_ARRAY, mask & EVC_NORMAL);
    if (diff & EVC_COLOR)
        toggle(GL_COLOR_ARRAY, mask & EVC_COLOR);
    for (u32 i = 0; i < 4; ++i) {
        const u32 bit = EVC_TEXCOORD0 << i;
        if (diff & bit) {
            selectClientTextureUnit(i);
            toggle(GL_TEXTURE_COORD_ARRAY, mask & bit);
        }
    }
    EnabledClientArrays = mask;
}

void CCommonGLDriver::softTexGen(u32 units, SScopedProcessArray<f32>* out, S3DVertexComponentArrays& arrays,
                                 u32 vertexStart, u32 vertexEnd)
{
    const core::CMatrix4<f32> M = getModelViewForTexGen();
    for (u32 i = 0; i < 2; ++i) {
        if (!(units & (1u << i)))
            continue;
        if (!out[i].allocate(static_cast<int>(vertexEnd) * 2)) {
            os::Printer::log("CCommonGLDriver::softTexGen", "failed to allocate process buffer for tex gen",
                             ELL_ERROR);
            continue;
        }
        const bool floatNormals = arrays.Normal.Type == S3DVertexComponentArrays::ECT_FLOAT;
        if (!arrays.Normal.Pointer) {
            os::Printer::log("COpenGLESDriver::softTexGen", "requesting sphere map tex gen with no normals", ELL_ERROR);
            continue;
        }
        if (!floatNormals) {
            os::Printer::log("CCommonGLDriver::softTexGen", "software texgen from non float normals not supported",
                             ELL_ERROR);
            continue;
        }
        u8* dst = reinterpret_cast<u8*>(out[i].data);
        if (TexGenMode[i] == 1) {
            if (arrays.Position.Type != S3DVertexComponentArrays::ECT_FLOAT) {
                os::Printer::log("CCommonGLDriver::softTexGen",
                                 "software texgen from non float position not supported", ELL_ERROR);
                continue;
            }
            computeSphereMapTexCoords(M.pointer(), nullptr, vertexStart, vertexEnd, arrays.Position.Pointer,
                                      arrays.Position.Stride, arrays.Normal.Pointer, arrays.Normal.Stride, dst, 8,
                                      getOrientation3D());
        } else if (TexGenMode[i] == 2) {
            computeSimpleSphereMapTexCoords(M.pointer(), vertexStart, vertexEnd, arrays.Normal.Pointer,
                                            arrays.Normal.Stride, dst, 8, true, getOrientation3D());
        } else {
            continue;
        }
        arrays.TexCoord[i].Type = S3DVertexComponentArrays::ECT_FLOAT;
        arrays.TexCoord[i].Pointer = dst;
        arrays.TexCoord[i].Stride = 8;
    }
}

// Mesh buffers and lines ---------------------------------------------------------------------

void CCommonGLDriver::drawMeshBuffer(const scene::IMeshBuffer* mb)
{
    if (!mb)
        return;
    if (!CompileData) {
        if (SHWBufferLink* link = getBufferLink(mb)) {
            // As on the public path: batched geometry drawn earlier stays
            // behind this draw.
            if (getOption(EDO_DYNAMIC_BATCHING) && !getOption(EDO_SOLID_PASS))
                flush();
            drawHardwareBuffer(link);
            return;
        }
    }
    scene::IMeshBuffer* buffer = const_cast<scene::IMeshBuffer*>(mb);
    drawVertexPrimitiveList(mb->getVertices(), mb->getIndices(), mb->getVertexIndexStart(), mb->getVertexIndexEnd(),
                            mb->getIndexCount() / 3, mb->getVertexType(), mb->getPrimitiveType(), mb->getIndexType(),
                            &buffer->DriverBinding);
    if (CompileData && CompileData->BatchStore && CompileBatchId != -1)
        CompileData->BatchStore->attachMeshBuffer(CompileBatchId, CompileLastSegment, &buffer);
}

void CCommonGLDriver::draw3DLine(const core::vector3d<f32>& start, const core::vector3d<f32>& end, SColor color)
{
    flush();
    setRenderStates3DMode();
    ++DrawCalls;
    applyMatricesChanges(false);
    setupArrayEnables(EVC_POSITION);
    glColor4ub(color.getRed(), color.getGreen(), color.getBlue(), color.getAlpha());
    const GLfloat p[6] = {start.X, start.Y, start.Z, end.X, end.Y, end.Z};
    glVertexPointer(3, GL_FLOAT, 0, p);
    glDrawArrays(GL_LINES, 0, 2);
}

// Hardware buffers ------------------------------------------------------------------------------

void CCommonGLDriver::bindArrayBuffer(GLuint name)
{
    if (BoundArrayBuffer != name) {
        glBindBuffer(GL_ARRAY_BUFFER, name);
        BoundArrayBuffer = name;
    }
}

void CCommonGLDriver::bindElementBuffer(GLuint name)
{
    if (BoundElementBuffer != name) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, name);
        BoundElementBuffer = name;
    }
}

CNullDriver::SHWBufferLink* CCommonGLDriver::createHardwareBuffer(const scene::IMeshBuffer* mb)
{
    if (!mb || (mb->getHardwareMappingHint_Index() == scene::EHM_NEVER &&
                mb->getHardwareMappingHint_Vertex() == scene::EHM_NEVER))
        return nullptr;
    SHWBufferLink_opengl* link = new SHWBufferLink_opengl(mb);
    BufferLinks.insert({mb, link});
    link->ChangedID_Vertex = mb->getChangedID_Vertex();
    link->ChangedID_Index = mb->getChangedID_Index();
    link->Mapped_Vertex = mb->getHardwareMappingHint_Vertex();
    link->Mapped_Index = mb->getHardwareMappingHint_Index();
    link->LastUsed = 0;
    if (!updateHardwareBuffer(link)) {
        deleteHardwareBuffer(link);
        return nullptr;
    }
    return link;
}

bool CCommonGLDriver::updateHardwareBuffer(SHWBufferLink* hw)
{
    if (!hw)
        return false;
    SHWBufferLink_opengl* link = static_cast<SHWBufferLink_opengl*>(hw);
    const scene::IMeshBuffer* mb = link->MeshBuffer;
    if (link->Mapped_Vertex != scene::EHM_NEVER &&
        (link->ChangedID_Vertex != mb->getChangedID_Vertex() || !link->vbo_verticesID)) {
        link->ChangedID_Vertex = mb->getChangedID_Vertex();
        if (!updateVertexHardwareBuffer(link))
            return false;
    }
    if (link->Mapped_Index != scene::EHM_NEVER &&
        (link->ChangedID_Index != mb->getChangedID_Index() || !link->vbo_indicesID)) {
        link->ChangedID_Index = mb->getChangedID_Index();
        return updateIndexHardwareBuffer(link);
    }
    return true;
}

bool CCommonGLDriver::updateVertexHardwareBuffer(SHWBufferLink_opengl* link)
{
    const scene::IMeshBuffer* mb = link->MeshBuffer;
    SScopedProcessArray<SColor> colors;
    const S3DVertexComponentArrays* arrays;
    if (mb->getVertexType() == EVT_COMPONENT_ARRAYS) {
        arrays = static_cast<const S3DVertexComponentArrays*>(mb->getVertices());
    } else {
        // The records go up as they are; their colours are read in place.
        ScratchArrays.assign(mb->getVertices(), mb->getVertexType());
        arrays = &ScratchArrays;
    }
    const void* data = arrays->Position.Pointer;
    const u32 size = mb->getVertexCount() * arrays->Position.Stride;
    bool isNew = false;
    if (!link->vbo_verticesID) {
        glGenBuffers(1, &link->vbo_verticesID);
        if (!link->vbo_verticesID)
            return false;
        isNew = true;
    }
    bindArrayBuffer(link->vbo_verticesID);
    glGetError();
    if (isNew || size > link->vbo_verticesSize) {
        glBufferData(GL_ARRAY_BUFFER, size, data, HWMappingMap[link->Mapped_Vertex & 3]);
        link->vbo_verticesSize = size;
    } else {
        glBufferSubData(GL_ARRAY_BUFFER, 0, size, data);
    }
    bindArrayBuffer(0);
    return glGetError() == GL_NO_ERROR;
}

bool CCommonGLDriver::updateIndexHardwareBuffer(SHWBufferLink_opengl* link)
{
    const scene::IMeshBuffer* mb = link->MeshBuffer;
    const u32 size = mb->getIndexCount() * IndexTypeSize[mb->getIndexType() == EIT_32BIT ? 1 : 0];
    bool isNew = false;
    if (!link->vbo_indicesID) {
        glGenBuffers(1, &link->vbo_indicesID);
        if (!link->vbo_indicesID)
            return false;
        isNew = true;
    }
    bindElementBuffer(link->vbo_indicesID);
    glGetError();
    if (isNew || size > link->vbo_indicesSize) {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, size, mb->getIndices(), HWMappingMap[link->Mapped_Index & 3]);
        link->vbo_indicesSize = size;
    } else {
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, size, mb->getIndices());
    }
    bindElementBuffer(0);
    return glGetError() == GL_NO_ERROR;
}

void CCommonGLDriver::drawHardwareBuffer(SHWBufferLink* hw)
{
    if (!hw)
        return;
    SHWBufferLink_opengl* link = static_cast<SHWBufferLink_opengl*>(hw);
    updateHardwareBuffer(link);
    link->LastUsed = 0;
    const scene::IMeshBuffer* mb = link->MeshBuffer;
    const void* vertices = mb->getVertices();
    const void* indices = mb->getIndices();
    bool fromBuffer = false;
    if (link->Mapped_Vertex != scene::EHM_NEVER) {
        bindArrayBuffer(link->vbo_verticesID);
        fromBuffer = true;
    }
    if (link->Mapped_Index != scene::EHM_NEVER) {
        bindElementBuffer(link->vbo_indicesID);
        indices = nullptr;
    }
    drawVertexPrimitiveListInternal(vertices, indices, 0, mb->getVertexCount(), mb->getIndexCount() / 3,
                                    mb->getVertexType(), mb->getPrimitiveType(), mb->getIndexType(), fromBuffer);
    if (link->Mapped_Vertex != scene::EHM_NEVER)
        bindArrayBuffer(0);
    if (link->Mapped_Index != scene::EHM_NEVER)
        bindElementBuffer(0);
}

void CCommonGLDriver::deleteHardwareBuffer(SHWBufferLink* hw)
{
    if (!hw)
        return;
    SHWBufferLink_opengl* link = static_cast<SHWBufferLink_opengl*>(hw);
    if (link->vbo_verticesID) {
        if (BoundArrayBuffer == link->vbo_verticesID)
            BoundArrayBuffer = 0;
        glDeleteBuffers(1, &link->vbo_verticesID);
        link->vbo_verticesID = 0;
    }
    if (link->vbo_indicesID) {
        if (BoundElementBuffer == link->vbo_indicesID)
            BoundElementBuffer = 0;
        glDeleteBuffers(1, &link->vbo_indicesID);
        link->vbo_indicesID = 0;
    }
    CNullDriver::deleteHardwareBuffer(hw);
}

} // namespace video
} // namespace zoz
