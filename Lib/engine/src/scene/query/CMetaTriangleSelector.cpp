/*
 * Packs the answers of several selectors into one buffer. The three triangle queries differ only
 * in the arguments they pass on; the walk and the buffer arithmetic sit in askMembers, which takes
 * the member call as a lambda. Selectors holds one reference per entry, taken on adding and given
 * back on removal, on clearing and in the destructor.
 */
#include "CMetaTriangleSelector.h"

namespace zoz {
namespace scene {

CMetaTriangleSelector::~CMetaTriangleSelector() { removeAllTriangleSelectors(); }

s32 CMetaTriangleSelector::getTriangleCount() const
{
    s32 count = 0;
    for (u32 i = 0; i < Selectors.size(); ++i)
        count += Selectors[i]->getTriangleCount();
    return count;
}

template <class Ask>
void CMetaTriangleSelector::askMembers(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                                       Ask ask) const
{
    s32 written = 0;
    for (u32 i = 0; i < Selectors.size(); ++i) {
        // With room for 10 and 4 already written, the next member gets triangles + 4 and a size of
        // 6. The clamp keeps a member from receiving a negative size should the running total pass
        // arraySize.
        s32 left = arraySize - written;
        if (left < 0)
            left = 0;
        s32 count = 0;
        ask(Selectors[i], triangles + written, left, count);
        written += count;
    }
    outTriangleCount = written;
}

void CMetaTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                                         const core::matrix4* transform) const
{
    askMembers(triangles, arraySize, outTriangleCount,
               [&](ITriangleSelector* s, core::triangle3df* out, s32 size, s32& count) {
                   s->getTriangles(out, size, count, transform);
               });
}

void CMetaTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                                         const core::aabbox3d<f32>& box, const core::matrix4* transform) const
{
    askMembers(triangles, arraySize, outTriangleCount,
               [&](ITriangleSelector* s, core::triangle3df* out, s32 size, s32& count) {
                   s->getTriangles(out, size, count, box, transform);
               });
}

void CMetaTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                                         const core::line3d<f32>& line, const core::matrix4* transform) const
{
    askMembers(triangles, arraySize, outTriangleCount,
               [&](ITriangleSelector* s, core::triangle3df* out, s32 size, s32& count) {
                   s->getTriangles(out, size, count, line, transform);
               });
}

void CMetaTriangleSelector::addTriangleSelector(ITriangleSelector* toAdd)
{
    if (!toAdd)
        return;
    // A selector added twice has two entries and two references, and each needs its own removal.
    toAdd->grab();
    Selectors.push_back(toAdd);
}

bool CMetaTriangleSelector::removeTriangleSelector(ITriangleSelector* toRemove)
{
    for (u32 i = 0; i < Selectors.size(); ++i) {
        if (Selectors[i] == toRemove) {
            // The drop may destroy the selector, so nothing after it reads through the pointer.
            // Returning at once removes just the first match and ends the loop before the erase
            // can disturb its index.
            Selectors[i]->drop();
            Selectors.erase(i);
            return true;
        }
    }
    return false;
}

void CMetaTriangleSelector::removeAllTriangleSelectors()
{
    for (u32 i = 0; i < Selectors.size(); ++i)
        Selectors[i]->drop();
    Selectors.clear();
}

} // namespace scene
} // namespace zoz
