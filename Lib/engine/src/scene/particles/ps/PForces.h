#pragma once

// The forces that particle force scene nodes hand to model-based systems:
// gravity changes velocities, wind moves positions, the deflector bounces
// particles off a rectangle. Each reads its parameters from its node's force
// block, which also points at the node's world transformation.

#include "PSParticleSystem.h"

namespace zoz {
namespace ps {

struct SGravityBlock {
    const f32* World = nullptr;
    f32 Strength = 0.f;
    f32 Decay = 0.f;
    /// 0 directional (along the node's Z axis), other values a point force.
    s32 Type = 0;
};

struct SWindBlock {
    const f32* World = nullptr;
    f32 Strength = 0.f;
    f32 Decay = 0.f;
    f32 Turbulence = 0.f;
    f32 Frequency = 0.f;
    f32 Scale = 0.f;
    s32 Type = 0;
};

struct SDeflectorBlock {
    const f32* World = nullptr;
    f32 Bounce = 0.f;
    f32 Variation = 0.f;
    f32 Chaos = 0.f;
    f32 Friction = 0.f;
    f32 InheritVelocity = 0.f;
    f32 Width = 0.f;
    f32 Length = 0.f;
};

class PGravity
{
public:
    explicit PGravity(const SGravityBlock* block) : Block(block) {}
    void apply(u32 first, u32 last, IParticleContext& context);
    const SGravityBlock* Block;
};

class PWind
{
public:
    explicit PWind(const SWindBlock* block) : Block(block) {}
    void apply(u32 first, u32 last, IParticleContext& context);
    const SWindBlock* Block;
};

class PDeflector
{
public:
    /// Keeps a copy of the node's transformation as it is now.
    explicit PDeflector(const SDeflectorBlock* block);
    void apply(u32 first, u32 last, IParticleContext& context);
    const SDeflectorBlock* Block;
    /// The node's transformation at the previous application.
    f32 Previous[16];
};

/// A force object over one of the force kinds.
template <class F>
class PForceProxy : public PForce
{
public:
    PForceProxy(const void* source, s32 priority, const F& force) : PForce(source, priority), Force(force) {}
    void apply(u32 first, u32 last, IParticleContext& context) override { Force.apply(first, last, context); }
    F Force;
};

} // namespace ps
} // namespace zoz
