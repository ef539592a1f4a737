#pragma once

// Shapes in space that tell whether a point lies inside them and produce
// random points inside them: where the model-based particle systems place
// their newborn particles.

#include "PSRandom.h"
#include "vector3d.h"

namespace zoz {
namespace ps {

/// A shape; created and owned by the emitter model, deleted through the base.
class PDomain
{
public:
    virtual ~PDomain() {}
    virtual bool within(const core::vector3df& p) const = 0;
    /// One random point inside, drawn from `rand`.
    virtual core::vector3df generate(PSRandom& rand) const = 0;
    /// Places the shape by a 4 x 4 matrix (16 floats, engine order).
    virtual void transform(const f32* m) = 0;
    virtual f32 size() const = 0;
    virtual s32 getType() const = 0;
    /// A new domain of the same kind and contents, owned by the caller.
    virtual PDomain* copy() const = 0;
};

/// An axis-aligned box (type 0).
class PDBox : public PDomain
{
public:
    /// A box of the given sizes centred on the origin.
    PDBox(f32 width, f32 height, f32 depth);
    /// The box between two corners.
    PDBox(const core::vector3df& a, const core::vector3df& b);

    bool within(const core::vector3df& p) const override;
    core::vector3df generate(PSRandom& rand) const override;
    void transform(const f32* m) override;
    f32 size() const override { return ExtentSum; }
    s32 getType() const override { return 0; }
    PDomain* copy() const override { return new PDBox(*this); }

    core::vector3df Min;
    core::vector3df Max;
    core::vector3df Extent;
    f32 ExtentSum;
    core::vector3df BaseSize;
};

/// A ball or spherical shell (type 1).
class PDSphere : public PDomain
{
public:
    PDSphere(const core::vector3df& center, f32 radiusA, f32 radiusB);

    bool within(const core::vector3df& p) const override;
    core::vector3df generate(PSRandom& rand) const override;
    void transform(const f32* m) override;
    f32 size() const override { return Volume; }
    s32 getType() const override { return 1; }
    PDomain* copy() const override { return new PDSphere(*this); }

    core::vector3df Center;
    f32 OuterRadius;
    f32 InnerRadius;
    f32 OuterRadiusSq;
    f32 InnerRadiusSq;
    f32 Thickness;
    f32 Volume;
    bool SurfaceOnly;
};

/// A solid cylinder or tube along Y (type 2).
class PDCylinder : public PDomain
{
public:
    PDCylinder(f32 height, f32 radius);

    bool within(const core::vector3df& p) const override;
    core::vector3df generate(PSRandom& rand) const override;
    void transform(const f32* m) override;
    f32 size() const override { return Volume; }
    s32 getType() const override { return 2; }
    PDomain* copy() const override { return new PDCylinder(*this); }

    core::vector3df Base;
    core::vector3df Axis;
    core::vector3df U;
    core::vector3df V;
    f32 OuterRadius;
    f32 InnerRadius;
    f32 OuterRadiusSq;
    f32 InnerRadiusSq;
    f32 Thickness;
    f32 InvAxisLengthSq;
    f32 Volume;
    f32 Height;
    s32 Flag;

private:
    void rebuild();
};

} // namespace ps
} // namespace zoz
