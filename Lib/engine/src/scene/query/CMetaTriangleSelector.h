#pragma once

#include "ITriangleSelector.h"
#include "zozArray.h"

namespace zoz {
namespace scene {

/// A list of selectors answering as one: each query asks every member in list
/// order with the space that is left.
class CMetaTriangleSelector : public IMetaTriangleSelector
{
public:
    CMetaTriangleSelector() {}
    ~CMetaTriangleSelector() override;

    s32 getTriangleCount() const override;
    void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                      const core::matrix4* transform = 0) const override;
    void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                      const core::aabbox3d<f32>& box, const core::matrix4* transform = 0) const override;
    void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                      const core::line3d<f32>& line, const core::matrix4* transform = 0) const override;

    void addTriangleSelector(ITriangleSelector* toAdd) override;
    bool removeTriangleSelector(ITriangleSelector* toRemove) override;
    void removeAllTriangleSelectors() override;

private:
    template <class Ask>
    void askMembers(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount, Ask ask) const;

    core::array<ITriangleSelector*> Selectors;
};

} // namespace scene
} // namespace zoz
