#pragma once

// An octree over the triangles of mesh chunks: each node keeps the triangles
// that fit none of its eight child boxes, so a frustum test per node decides
// for whole groups of triangles at once.

#include "SViewFrustum.h"
#include "aabbox3d.h"
#include "zozArray.h"

#include <string.h>

namespace zoz {

template <class T>
class OctTree
{
public:
    /// The vertices and indices of one mesh buffer.
    struct SMeshChunk
    {
        core::array<T> Vertices;
        core::array<u16> Indices;
        s32 MaterialId;
    };

    /// The triangles one octree node keeps of one mesh chunk.
    struct SIndexChunk
    {
        core::array<u16> Indices;
        s32 MaterialId;
    };

    /// Per chunk: room for all of its indices, filled each frame.
    struct SIndexData
    {
        u16* Indices;
        s32 CurrentSize;
        s32 MaxSize;
    };

    OctTree(const core::array<SMeshChunk>& meshes, s32 minimalPolysPerNode = 128)
        : IndexData(0), IndexDataCount(meshes.size()), NodeCount(0)
    {
        IndexData = new SIndexData[IndexDataCount];
        core::array<SIndexChunk>* chunks = new core::array<SIndexChunk>;
        chunks->reallocate(meshes.size());
        for (u32 i = 0; i < IndexDataCount; ++i) {
            const u32 n = meshes[i].Indices.size();
            IndexData[i].CurrentSize = 0;
            IndexData[i].MaxSize = (s32)n;
            IndexData[i].Indices = new u16[n ? n : 1];
            chunks->push_back(SIndexChunk());
            SIndexChunk& c = chunks->getLast();
            c.MaterialId = meshes[i].MaterialId;
            c.Indices = meshes[i].Indices;
        }
        Root = new OctTreeNode(NodeCount, 0, meshes, chunks, minimalPolysPerNode);
    }

    ~OctTree()
    {
        for (u32 i = 0; i < IndexDataCount; ++i)
            delete[] IndexData[i].Indices;
        delete[] IndexData;
        delete Root;
    }

    /// Collects the triangles of every node not wholly outside the frustum
    /// (given in the tree's space) into the index data.
    void calculatePolys(const scene::SViewFrustum& frustum)
    {
        for (u32 i = 0; i < IndexDataCount; ++i)
            IndexData[i].CurrentSize = 0;
        Root->getPolys(frustum, IndexData, 0);
    }

    /// The boxes of the nodes that touch the box.
    void getBoundingBoxes(const core::aabbox3d<f32>& box, core::array<const core::aabbox3d<f32>*>& outBoxes) const
    {
        Root->getBoundingBoxes(box, outBoxes);
    }

    SIndexData* getIndexData() const { return IndexData; }
    u32 getIndexDataCount() const { return IndexDataCount; }
    u32 getNodeCount() const { return NodeCount; }

    class OctTreeNode
    {
    public:
        /// Takes the index chunk list and splits it among up to eight children.
        OctTreeNode(u32& nodeCount, u32 currentdepth, const core::array<SMeshChunk>& allmeshdata,
                    core::array<SIndexChunk>* indices, s32 minimalPolysPerNode)
            : Box(core::vector3d<f32>(-1, -1, -1), core::vector3d<f32>(1, 1, 1)), Chunks(0)
        {
            ++nodeCount;
            Depth = currentdepth + 1;
            for (u32 i = 0; i < 8; ++i)
                Children[i] = 0;

            u32 first = 0;
            while (first < indices->size() && (*indices)[first].Indices.empty())
                ++first;
            if (first == indices->size()) {
                delete indices;
                return;
            }

            Box.reset(allmeshdata[first].Vertices[(*indices)[first].Indices[0]].Pos);
            s32 totalIndices = 0;
            for (u32 i = 0; i < indices->size(); ++i) {
                const core::array<u16>& idx = (*indices)[i].Indices;
                totalIndices += (s32)idx.size();
                for (u32 j = 0; j < idx.size(); ++j)
                    Box.addInternalPoint(allmeshdata[i].Vertices[idx[j]].Pos);
            }

            if (totalIndices > minimalPolysPerNode && !isPoint(Box) && Depth < MaxDepth) {
                const core::vector3d<f32> middle = Box.getCenter();
                core::vector3d<f32> edges[8];
                Box.getEdges(edges);
                bool madeChild = false;
                for (u32 ch = 0; ch < 8; ++ch) {
                    core::aabbox3d<f32> childBox(middle);
                    childBox.addInternalPoint(edges[ch]);

                    core::array<SIndexChunk>* cindexChunks = new core::array<SIndexChunk>;
                    cindexChunks->reallocate(indices->size());
                    bool added = false;
                    bool kept = false;
                    for (u32 i = 0; i < indices->size(); ++i) {
                        cindexChunks->push_back(SIndexChunk());
                        SIndexChunk& c = cindexChunks->getLast();
                        c.MaterialId = (*indices)[i].MaterialId;

                        core::array<u16>& src = (*indices)[i].Indices;
                        const core::array<T>& v = allmeshdata[i].Vertices;
                        core::array<u16> keep;
                        for (u32 t = 0; t + 2 < src.size(); t += 3) {
                            if (childBox.isPointInside(v[src[t]].Pos) && childBox.isPointInside(v[src[t + 1]].Pos) &&
                                childBox.isPointInside(v[src[t + 2]].Pos)) {
                                c.Indices.push_back(src[t]);
                                c.Indices.push_back(src[t + 1]);
                                c.Indices.push_back(src[t + 2]);
                                added = true;
                            } else {
                                kept = true;
                                keep.push_back(src[t]);
                                keep.push_back(src[t + 1]);
                                keep.push_back(src[t + 2]);
                            }
                        }
                        src.swap(keep);
                    }
                    if (added && !kept && !madeChild) {
                        // This part holds every triangle of the node: a box
                        // only a float step wide on every axis has its centre
                        // on its sides, and one part is the whole box again.
                        // The child would be this node once more and split
                        // the same way without end; the triangles stay here.
                        for (u32 i = 0; i < indices->size(); ++i)
                            (*indices)[i].Indices.swap((*cindexChunks)[i].Indices);
                        delete cindexChunks;
                        break;
                    }
                    madeChild = madeChild || added;
                    if (added)
                        Children[ch] = new OctTreeNode(nodeCount, Depth, allmeshdata, cindexChunks, minimalPolysPerNode);
                    else
                        delete cindexChunks;
                }
            }
            Chunks = indices;
        }

        ~OctTreeNode()
        {
            delete Chunks;
            for (u32 i = 0; i < 8; ++i)
                delete Children[i];
        }

        void getPolys(const scene::SViewFrustum& frustum, SIndexData* idxdata, u32 parentTest) const
        {
            core::vector3d<f32> edges[8];
            Box.getEdges(edges);
            for (u32 i = 0; i < scene::SViewFrustum::VF_PLANE_COUNT; ++i) {
                const core::plane3d<f32>& p = frustum.planes[i];
                bool allOutside = true;
                for (u32 j = 0; j < 8 && allOutside; ++j)
                    if (!(p.Normal.dotProduct(edges[j]) + p.D > 0.000001f))
                        allOutside = false;
                if (allOutside)
                    return;
            }
            if (Chunks) {
                for (u32 i = 0; i < Chunks->size(); ++i) {
                    const core::array<u16>& idx = (*Chunks)[i].Indices;
                    if (idx.empty())
                        continue;
                    memcpy(&idxdata[i].Indices[idxdata[i].CurrentSize], idx.const_pointer(), idx.size() * sizeof(u16));
                    idxdata[i].CurrentSize += (s32)idx.size();
                }
            }
            for (u32 i = 0; i < 8; ++i)
                if (Children[i])
                    Children[i]->getPolys(frustum, idxdata, parentTest);
        }

        void getBoundingBoxes(const core::aabbox3d<f32>& box,
                              core::array<const core::aabbox3d<f32>*>& outBoxes) const
        {
            if (!Box.intersectsWithBox(box))
                return;
            outBoxes.push_back(&Box);
            for (u32 i = 0; i < 8; ++i)
                if (Children[i])
                    Children[i]->getBoundingBoxes(box, outBoxes);
        }

        const core::aabbox3d<f32>& getBox() const { return Box; }
        const OctTreeNode* getChild(u32 i) const { return Children[i]; }
        const core::array<SIndexChunk>* getChunks() const { return Chunks; }
        u32 getDepth() const { return Depth; }

    private:
        /// A child's box is at most about half its node's on some axis, save
        /// where one part is the whole box and other parts took triangles
        /// first (that child has the node's box once, and its own children
        /// are smaller or none); a float extent halves at most 277 times
        /// (2^128 down to 2^-149) before it is one step wide: no deeper tree
        /// can split its triangles further.
        static const u32 MaxDepth = 3 * 277;

        static bool isPoint(const core::aabbox3d<f32>& b)
        {
            const core::vector3d<f32> d = b.MaxEdge - b.MinEdge;
            return d.X <= 0.000001f && d.Y <= 0.000001f && d.Z <= 0.000001f;
        }

        core::aabbox3d<f32> Box;
        core::array<SIndexChunk>* Chunks;
        OctTreeNode* Children[8];
        u32 Depth;
    };

    const OctTreeNode* getRoot() const { return Root; }

private:
    OctTreeNode* Root;
    SIndexData* IndexData;
    u32 IndexDataCount;
    u32 NodeCount;
};

} // namespace zoz
