/*
 * Sorts a mesh's triangles into a tree of boxes once, in the constructor, and answers box and line
 * queries by walking it. Each triangle sinks to the deepest node whose box holds it whole, and one
 * that fits no child stays with the parent. A query is first brought into the tree's space by the
 * inverse of the scene node's transformation; subtrees whose box it misses are skipped, and the
 * triangles found are transformed as they are written. Root stays null for a mesh without
 * triangles, and both queries then report zero.
 */
#include "COctTreeTriangleSelector.h"

#include "ISceneNode.h"
#include "os.h"

#include <cstdio>

namespace zoz {
namespace scene {

// The box is a placeholder until constructOctTree fits it to the triangles. The child pointers
// must start null, since the destructor deletes all eight and the queries follow those that are
// set.
COctTreeTriangleSelector::SOctTreeNode::SOctTreeNode()
    : Box(core::vector3df(-1, -1, -1), core::vector3df(1, 1, 1))
{
    for (u32 i = 0; i < 8; ++i)
        Child[i] = 0;
}

COctTreeTriangleSelector::SOctTreeNode::~SOctTreeNode()
{
    for (u32 i = 0; i < 8; ++i)
        delete Child[i];
}

COctTreeTriangleSelector::COctTreeTriangleSelector(const IMesh* mesh, const ISceneNode* node,
                                                   s32 minimalPolysPerNode)
    : CTriangleSelector(mesh, node), Root(0), NodeCount(0), MinimalPolysPerNode(minimalPolysPerNode)
{
    // constructOctTree reads the first triangle of its node, so it must not be given an empty one.
    if (Triangles.empty())
        return;
    const u32 start = os::Timer::getRealTime();
    Root = new SOctTreeNode();
    // Splitting takes triangles out of the node's list, so the root works on a copy and the
    // inherited list stays complete.
    Root->Triangles = Triangles;
    constructOctTree(Root, 0);
    const u32 end = os::Timer::getRealTime();
    c8 text[160];
    snprintf(text, sizeof(text), "Needed %ums to create OctTreeTriangleSelector.(%d nodes, %u polys)",
             end - start, NodeCount, Triangles.size());
    os::Printer::log(text, ELL_INFORMATION);
}

COctTreeTriangleSelector::~COctTreeTriangleSelector() { delete Root; }

// Needs at least one triangle in the node. It fits the box, then moves triangles down octant by
// octant and recurses into the octants that received some.
void COctTreeTriangleSelector::constructOctTree(SOctTreeNode* node, u32 depth)
{
    ++NodeCount;

    // Starting from a real point drops the placeholder or the octant given by the parent, so the
    // box ends up tight around the triangles. It is fitted before any move down and so covers the
    // whole subtree, which lets a query skip the children along with the node.
    node->Box.reset(node->Triangles[0].pointA);
    for (u32 i = 0; i < node->Triangles.size(); ++i) {
        node->Box.addInternalPoint(node->Triangles[i].pointA);
        node->Box.addInternalPoint(node->Triangles[i].pointB);
        node->Box.addInternalPoint(node->Triangles[i].pointC);
    }

    if (node->Box.isEmpty() || (s32)node->Triangles.size() <= MinimalPolysPerNode || depth >= MaxOctTreeDepth)
        return;

    const core::vector3df middle = node->Box.getCenter();
    core::vector3df corners[8];
    node->Box.getEdges(corners);

    // A box only a float step wide on every axis has its middle on one of
    // its sides: a part that is the whole box again would take every
    // triangle and split the same way without end.
    for (u32 k = 0; k < 8; ++k) {
        // An octant spans from the middle to one corner: for a box from 0 to 8 on each axis, the
        // corner (8, 8, 8) gives the part from 4 to 8.
        core::aabbox3d<f32> box(middle, middle);
        box.addInternalPoint(corners[k]);
        if (node->Box.isFullInside(box))
            return;
    }

    for (u32 k = 0; k < 8; ++k) {
        SOctTreeNode* child = new SOctTreeNode();
        core::aabbox3d<f32> box(middle, middle);
        box.addInternalPoint(corners[k]);
        child->Box = box;

        core::array<core::triangle3df> keep;
        keep.reallocate(node->Triangles.size());
        for (u32 i = 0; i < node->Triangles.size(); ++i) {
            // Only a triangle wholly in the octant moves down. One that would fit two octants goes
            // to the earlier and is stored once, because the next pass sees just what was kept.
            if (node->Triangles[i].isTotalInsideBox(box))
                child->Triangles.push_back(node->Triangles[i]);
            else
                keep.push_back(node->Triangles[i]);
        }
        node->Triangles.swap(keep);

        // An empty child is never linked or recursed into, which keeps the rule that a built node
        // started with a triangle.
        if (child->Triangles.empty()) {
            delete child;
        } else {
            node->Child[k] = child;
            constructOctTree(child, depth + 1);
        }
    }
}

// Reads SceneNode without a test, so callers check it first.
core::matrix4 COctTreeTriangleSelector::inverseNodeMatrix() const
{
    core::matrix4 inverse = SceneNode->getAbsoluteTransformation();
    inverse.makeInverse();
    return inverse;
}

void COctTreeTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize,
                                            s32& outTriangleCount, const core::aabbox3d<f32>& box,
                                            const core::matrix4* transform) const
{
    core::aabbox3d<f32> local = box;
    // Without a scene node the box is taken to be in the mesh's own space already.
    if (SceneNode)
        inverseNodeMatrix().transformBoxEx(local);
    const core::matrix4 mat = queryMatrix(transform, SceneNode);
    s32 written = 0;
    if (Root)
        getTrianglesFromOctTree(Root, written, arraySize, local, mat, triangles);
    outTriangleCount = written;
}

void COctTreeTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize,
                                            s32& outTriangleCount, const core::line3d<f32>& line,
                                            const core::matrix4* transform) const
{
    core::line3d<f32> local = line;
    if (SceneNode) {
        const core::matrix4 inverse = inverseNodeMatrix();
        inverse.transformVect(local.start);
        inverse.transformVect(local.end);
    }
    // Adding the end point to a box that starts as the start point puts the edges in order
    // whichever way the line runs.
    core::aabbox3d<f32> box(local.start, local.start);
    box.addInternalPoint(local.end);
    const core::matrix4 mat = queryMatrix(transform, SceneNode);
    s32 written = 0;
    if (Root)
        getTrianglesFromOctTree(Root, written, arraySize, box, local, mat, triangles);
    outTriangleCount = written;
}

namespace {

void writeTransformed(const core::triangle3df& in, const core::matrix4& mat, core::triangle3df& out)
{
    mat.transformVect(out.pointA, in.pointA);
    mat.transformVect(out.pointB, in.pointB);
    mat.transformVect(out.pointC, in.pointC);
}

bool allBelow(f32 a, f32 b, f32 c, f32 limit) { return a < limit && b < limit && c < limit; }
bool allAbove(f32 a, f32 b, f32 c, f32 limit) { return a > limit && b > limit && c > limit; }

/// True when on some axis the triangle lies wholly outside the box's slab.
bool outsideSlabs(const core::triangle3df& t, const core::aabbox3d<f32>& box)
{
    const core::vector3df &a = t.pointA, &b = t.pointB, &c = t.pointC;
    // The comparisons are strict, so touching a side does not count as outside. X values 1, 2 and
    // 3 against a minimum of 4 are outside; 1, 2 and 4 are not. A false result does not prove
    // contact, as a triangle may pass diagonally by a corner of the box.
    return allBelow(a.X, b.X, c.X, box.MinEdge.X) || allAbove(a.X, b.X, c.X, box.MaxEdge.X) ||
        allBelow(a.Y, b.Y, c.Y, box.MinEdge.Y) || allAbove(a.Y, b.Y, c.Y, box.MaxEdge.Y) ||
        allBelow(a.Z, b.Z, c.Z, box.MinEdge.Z) || allAbove(a.Z, b.Z, c.Z, box.MaxEdge.Z);
}

} // namespace

// Writes the lists of the nodes the box touches without testing single triangles, so the result is
// a set of candidates and not an exact overlap.
void COctTreeTriangleSelector::getTrianglesFromOctTree(const SOctTreeNode* node, s32& trianglesWritten,
                                                       s32 maximumSize, const core::aabbox3d<f32>& box,
                                                       const core::matrix4& mat,
                                                       core::triangle3df* triangles) const
{
    if (!node->Box.intersectsWithBox(box))
        return;
    s32 count = (s32)node->Triangles.size();
    // With room for 100, 95 written and 8 in the node, 5 are copied. Once the buffer is full the
    // count is zero and deeper nodes add nothing.
    if (count > maximumSize - trianglesWritten)
        count = maximumSize - trianglesWritten;
    for (s32 i = 0; i < count; ++i)
        writeTransformed(node->Triangles[i], mat, triangles[trianglesWritten++]);
    for (u32 k = 0; k < 8; ++k)
        if (node->Child[k])
            getTrianglesFromOctTree(node->Child[k], trianglesWritten, maximumSize, box, mat, triangles);
}

void COctTreeTriangleSelector::getTrianglesFromOctTree(const SOctTreeNode* node, s32& trianglesWritten,
                                                       s32 maximumSize, const core::aabbox3d<f32>& box,
                                                       const core::line3d<f32>& line,
                                                       const core::matrix4& mat,
                                                       core::triangle3df* triangles) const
{
    // The line's box alone would let in nodes far from a diagonal line, so the line itself must
    // cross the node's box too.
    if (!node->Box.intersectsWithBox(box) || !node->Box.intersectsWithLine(line))
        return;
    s32 count = (s32)node->Triangles.size();
    if (count > maximumSize - trianglesWritten)
        count = maximumSize - trianglesWritten;
    for (s32 i = 0; i < count; ++i)
        if (!outsideSlabs(node->Triangles[i], box))
            writeTransformed(node->Triangles[i], mat, triangles[trianglesWritten++]);
    for (u32 k = 0; k < 8; ++k)
        if (node->Child[k])
            getTrianglesFromOctTree(node->Child[k], trianglesWritten, maximumSize, box, line, mat, triangles);
}

} // namespace scene
} // namespace zoz
