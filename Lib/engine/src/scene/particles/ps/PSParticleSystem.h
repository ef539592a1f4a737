#pragma once

// The model-based particle systems: one system assembled from nine models
// (generation, size, colour and texture animation, emitter position, motion,
// forces, spin, life and render data) that share one context holding the
// particles, the clock, the random generator and a table of named
// parameters through which a client configures every model by name.

#include "PDomain.h"
#include "PSRandom.h"
#include "S3DVertexComponentArrays.h"
#include "SColor.h"
#include "matrix4.h"

#include <map>
#include <string>
#include <vector>

namespace zoz {
namespace scene {
class IMeshBuffer;
}
namespace ps {

/// One particle of a model-based system.
struct SParticle {
    core::vector3df position;
    /// Units per second.
    core::vector3df velocity;
    video::SColor color = video::SColor(255, 255, 255, 255);
    /// 2 x 3 matrix applied to the quad's texture coordinates.
    f32 texMatrix[6] = {1.f, 0.f, 0.f, 0.f, 1.f, 0.f};
    /// Seconds added to the age when the particle samples its tracks.
    f32 animOffset = 0.f;
    /// Seconds of one animation pass when animation time follows the life.
    f32 animLength = 0.f;
    f32 age = 0.f;
    f32 life = 0.f;
    f32 size = 0.f;
    f32 targetSize = 0.f;
    f32 reserved = 0.f;
};

class IParticleContext;

/// A force applied by the forces model to a run of particles.
class PForce
{
public:
    PForce(const void* source, s32 priority) : Source(source), Priority(priority) {}
    virtual ~PForce() {}
    /// Changes the particles [first, last) of the context.
    virtual void apply(u32 first, u32 last, IParticleContext& context) = 0;

    /// What created the force; two forces with one source are the same force.
    const void* Source;
    /// Lower applies first.
    s32 Priority;
};

/// What a client reads to draw a system: the vertex streams, the 16-bit
/// index list and the vertices of one particle.
struct SRenderData {
    const video::S3DVertexComponentArrays* Vertices = nullptr;
    const u16* Indices = nullptr;
    u32 IndexCount = 0;
    s32 VerticesPerParticle = 0;
    /// The particles the vertices were written for: every live particle,
    /// unless a buffer handed in from outside holds fewer.
    u32 ParticleCount = 0;
};

/// The context every model shares.
class IParticleContext
{
public:
    virtual ~IParticleContext() {}

    /// The registered address of a parameter, or null. An unknown name
    /// leaves an empty entry in the table.
    void* getParameter(const c8* name);
    /// Stores a float through the registered address, when there is one.
    void setParameter(const c8* name, f32 value);
    /// Enters the variable's address under the name; the first registration
    /// of a name wins.
    void registerPParameter(void* variable, const c8* name);

    virtual SRenderData getRenderData(s32 frameId) = 0;
    virtual s32 getRenderBufferSizeNeeded() const = 0;
    virtual void setRenderBuffer(void* buffer, s32 size) = 0;
    virtual PSRandom& getPRand() = 0;
    virtual const f32* getWorldMatrixPtr() const = 0;

    virtual void initGenerationModel() = 0;
    /// Appends the particles due; returns the position of the first new one.
    virtual u32 generateParticles() = 0;
    virtual void initPSizeModel() = 0;
    virtual void initPSize(u32 first, u32 last) = 0;
    virtual void applyPSize(u32 first, u32 last) = 0;
    virtual void initPColorModel() = 0;
    virtual void initPColor(u32 first, u32 last) = 0;
    virtual void applyPColor(u32 first, u32 last) = 0;
    virtual void initPEmitterModel() = 0;
    virtual void initPPosition(u32 first, u32 last) = 0;
    virtual void initPMotionModel() = 0;
    virtual void initPMotion(u32 first, u32 last) = 0;
    virtual void applyPMotion(u32 first, u32 last) = 0;
    virtual s32 addPForce(PForce* force) = 0;
    virtual void removePForce(const PForce* force) = 0;
    virtual void removePForce(s32 position) = 0;
    virtual void initPForcesModel() = 0;
    virtual void initPForces(u32 first, u32 last) = 0;
    virtual void applyPForces(u32 first, u32 last) = 0;
    virtual void initPSpinModel() = 0;
    virtual void initPSpin(u32 first, u32 last) = 0;
    virtual void applyPSpin(u32 first, u32 last) = 0;
    virtual void initPLifeModel() = 0;
    virtual void initPLife(u32 first, u32 last) = 0;
    virtual void applyPLife(u32 first, u32 last) = 0;
    virtual void initPRenderDataModel() = 0;
    virtual void initPRenderData(u32 first, u32 last) = 0;
    virtual void applyPRenderData(u32 first, u32 last) = 0;

    std::vector<SParticle> Particles;
    std::map<std::string, void*> Parameters;
    f32 CurrentTime = 0.f;
    f32 PreviousTime = 0.f;
    /// Seconds between the last two updates.
    f32 Dt = 0.f;
};

/// A whole system: the context plus the generator and the world matrix.
class IParticleSystem : public virtual IParticleContext
{
public:
    PSRandom& getPRand() override { return Random; }
    const f32* getWorldMatrixPtr() const override { return WorldMatrix; }
    void setWorldMatrixPtr(const f32* m) { WorldMatrix = m; }

    /// Seed and clock back to the start, then every model initialised.
    void reset();
    /// Advances the system to time t (seconds); an earlier time restarts it.
    void update(f32 t);

    PSRandom Random;
    s32 InitialSeed = 123456789;
    const f32* WorldMatrix = nullptr;
};

class PGenerationModel : public virtual IParticleContext
{
public:
    PGenerationModel();
    void initGenerationModel() override;
    u32 generateParticles() override;

    /// Live particles a system keeps at most, whatever "MaxParticles" asks:
    /// particles are drawn as quads of four vertices with 16-bit indices, so
    /// no particle past this count could ever reach the screen.
    static const u32 REACHABLE_PARTICLES = 65536 / 4;

    f32 BirthRate = 1.f;
    s32 MaxParticles = 1;
    f32 GenerationDt = 0.f;
    f32 GenerationPrevious = 0.f;
    f32 Accumulator = 0.f;
};

class PSizeModel : public virtual IParticleContext
{
public:
    PSizeModel();
    void initPSizeModel() override {}
    void initPSize(u32 first, u32 last) override;
    void applyPSize(u32 first, u32 last) override;

    f32 TargetSize = 1.f;
    f32 SizeVariation = 0.f;
    f32 SizeGrowthTime = 0.f;
    f32 SizeFadeTime = 0.f;
};

class PColorModel : public virtual IParticleContext
{
public:
    PColorModel();
    void initPColorModel() override {}
    void initPColor(u32 first, u32 last) override;
    void applyPColor(u32 first, u32 last) override;

    /// Collada animation records (zoz::collada::SAnimation), or null.
    const void* TextureTransformTrack = nullptr;
    const void* DiffuseColorTrack = nullptr;
    s32 AnimKeyMappingType = 0;
    f32 AnimOffset = 0.f;
    f32 AnimOffsetVariation = 0.f;
    f32 AnimLength = 0.f;
    f32 AnimLengthVariation = 0.f;
    f32 AnimScaleMultiplier = 1.f;
    f32 AnimScaleMultiplierVariation = 0.f;
};

class PEmitterModel : public virtual IParticleContext
{
public:
    PEmitterModel();
    ~PEmitterModel() override;
    void initPEmitterModel() override;
    void initPPosition(u32 first, u32 last) override;

    s32 EmitterType = 0;
    f32 RadiusLength = 2.f;
    f32 Width = 2.f;
    f32 Height = 2.f;
    PDomain* Domain;
};

class PMotionModel : public virtual IParticleContext
{
public:
    PMotionModel();
    void initPMotionModel() override {}
    void initPMotion(u32 first, u32 last) override;
    void applyPMotion(u32 first, u32 last) override;

    core::vector3df Direction;
    f32 DirectionVariation = 0.f;
    f32 Speed = 0.f;
    f32 SpeedVariation = 0.f;
};

class PForcesModel : public virtual IParticleContext
{
public:
    PForcesModel() {}
    ~PForcesModel() override;
    s32 addPForce(PForce* force) override;
    void removePForce(const PForce* force) override;
    void removePForce(s32 position) override;
    void initPForcesModel() override { sortForces(); }
    void initPForces(u32, u32) override {}
    void applyPForces(u32 first, u32 last) override;

    std::vector<PForce*> Forces;
    bool NeedsSorting = false;

private:
    void sortForces();
};

class PSpinModel : public virtual IParticleContext
{
public:
    PSpinModel();
    void initPSpinModel() override {}
    void initPSpin(u32, u32) override {}
    void applyPSpin(u32, u32) override {}

    f32 SpinTime = 0.f;
    f32 SpinVariation = 0.f;
    f32 SpinPhase = 0.f;
    f32 SpinPhaseVariation = 0.f;
    core::vector3df SpinAxis;
};

class PLifeModel : public virtual IParticleContext
{
public:
    PLifeModel();
    void initPLifeModel() override {}
    void initPLife(u32 first, u32 last) override;
    void applyPLife(u32 first, u32 last) override;

    f32 Life = 1.f;
    f32 LifeVariation = 0.f;
};

/// Turns the live particles into camera-facing quads over the render mesh.
class PRenderDataBillboardModel : public virtual IParticleContext
{
public:
    PRenderDataBillboardModel();
    ~PRenderDataBillboardModel() override;

    void initPRenderDataModel() override;
    void initPRenderData(u32, u32) override {}
    void applyPRenderData(u32, u32) override { CachedFrame = -1; }
    SRenderData getRenderData(s32 frameId) override;
    s32 getRenderBufferSizeNeeded() const override { return SizeNeeded; }
    void setRenderBuffer(void* buffer, s32 size) override;

    scene::IMeshBuffer* RenderMesh = nullptr;
    void* RenderBuffer = nullptr;
    bool AllocateBuffer = true;
    s32 SizeNeeded = 0;
    bool Interleave = true;
    core::matrix4 ViewMatrix;
    s32 BufferCapacity = 0;
    video::S3DVertexComponentArrays VertexDescription;
    std::vector<u16> IndexList;
    u32 ComponentMask = 0;
    s32 VertexStride = 0;
    s32 VerticesPerParticle = 0;
    s32 BytesPerParticle = 0;
    s32 CachedFrame = -1;
    /// Particles written by the last rebuild.
    u32 DrawnCount = 0;

private:
    /// Grows a buffer this model owns to hold `bytes`; false when it cannot.
    bool ensureCapacity(s32 bytes);
    void pointComponents();
    bool OwnsBuffer = false;
};

/// The builder of particle systems.
class PSManager
{
public:
    static PSManager& getInstance();
    /// A new system of the nine standard models, parameters registered and
    /// defaulted, no particles, clock at 0. Owned by the caller.
    IParticleSystem* createParticleSystem();
};

} // namespace ps
} // namespace zoz
