/*
 * Advances particles in fixed stages over one vector that the models share. update births
 * particles, lets the models set up the new range, then applies them to the whole list and removes
 * expired particles near the end. Constructors enter the addresses of the models' settings in the
 * Parameters table, where clients reach them by name. Random values come from one generator, so
 * the order of calls decides which draw a model gets. The emitter's shape is built in reset, so
 * changes to its settings wait for one.
 */
#include "PSParticleSystem.h"

#include "CAnimationTrackKinds.h"
#include "CColladaDatabase.h"
#include "IMeshBuffer.h"
#include "SColladaRecords.h"
#include "zozAllocHook.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zoz {
namespace ps {

namespace {

const core::vector3df vHalf(0.5f, 0.5f, 0.5f);

// Rotates the pair (a, b) in its plane: (1, 0) turned by 90 degrees gives (0, 1). x and y hold the
// old values because a is overwritten before b is computed.
void turn(f32& a, f32& b, f32 degrees)
{
    const f32 r = degrees * 0.017453292f;
    const f32 c = std::cos(r);
    const f32 s = std::sin(r);
    const f32 x = a;
    const f32 y = b;
    a = x * c - y * s;
    b = x * s + y * c;
}

} // namespace

// Context ------------------------------------------------------------------

void* IParticleContext::getParameter(const c8* name)
{
    if (!name)
        return nullptr;
    return Parameters[name];
}

void IParticleContext::setParameter(const c8* name, f32 value)
{
    // The slot is written as an f32, so the name has to belong to an f32 member. Integers such as
    // MaxParticles need the address from getParameter and a write of their own type.
    f32* slot = static_cast<f32*>(getParameter(name));
    if (slot)
        *slot = value;
}

void IParticleContext::registerPParameter(void* variable, const c8* name)
{
    void*& slot = Parameters[name];
    if (!slot)
        slot = variable;
}

// System -------------------------------------------------------------------

void IParticleSystem::reset()
{
    Random.Seed = InitialSeed;
    PreviousTime = CurrentTime = 0.f;
    Dt = 0.f;
    initGenerationModel();
    initPSizeModel();
    initPColorModel();
    initPEmitterModel();
    initPMotionModel();
    initPForcesModel();
    initPSpinModel();
    initPLifeModel();
    initPRenderDataModel();
}

void IParticleSystem::update(f32 t)
{
    if (t < CurrentTime)
        reset();
    PreviousTime = CurrentTime;
    CurrentTime = t;
    Dt = CurrentTime - PreviousTime;

    const u32 first = generateParticles();
    u32 end = (u32)Particles.size();
    if (first < end) {
        initPColor(first, end);
        initPSize(first, end);
        initPPosition(first, end);
        initPForces(first, end);
        initPMotion(first, end);
        initPSpin(first, end);
        initPLife(first, end);
        initPRenderData(first, end);
    }
    // Colour and size use the age before Dt is added. Forces run before motion so that changed
    // velocities move particles in this same step, and life runs after both because it removes
    // entries. New particles pass through these calls too, with the full Dt.
    applyPColor(0, end);
    applyPSize(0, end);
    applyPForces(0, end);
    applyPMotion(0, end);
    applyPSpin(0, end);
    applyPLife(0, end);
    end = (u32)Particles.size();
    applyPRenderData(0, end);
}

// Generation ---------------------------------------------------------------

PGenerationModel::PGenerationModel()
{
    registerPParameter(&BirthRate, "BirthRate");
    registerPParameter(&MaxParticles, "MaxParticles");
}

void PGenerationModel::initGenerationModel()
{
    Accumulator = 0.f;
    GenerationPrevious = 0.f;
    Particles.clear();
    if (MaxParticles > 0)
        Particles.reserve(std::min((size_t)MaxParticles, (size_t)REACHABLE_PARTICLES));
}

u32 PGenerationModel::generateParticles()
{
    GenerationDt = CurrentTime - GenerationPrevious;
    GenerationPrevious = CurrentTime;
    // The fraction carries over between steps: at a BirthRate of 10 and steps of 0.25 s, the first
    // step births 2 and keeps 0.5, and the next reaches 3.0 and births 3.
    Accumulator += GenerationDt * BirthRate;
    const f32 whole = std::floor(Accumulator);
    // A NaN or negative rate births nothing and keeps the accumulator sane.
    if (!(whole >= 1.f)) {
        if (!(Accumulator == Accumulator))
            Accumulator = 0.f;
        return (u32)Particles.size();
    }
    Accumulator -= whole;
    u32 count = (u32)Particles.size();
    // whole is capped while still a float, since converting a float too large for u64 is
    // undefined. Births cut by a cap are not made up later, as whole has already left the
    // accumulator.
    u64 wanted = std::min((u64)count + (u64)std::min(whole, (f32)REACHABLE_PARTICLES), (u64)REACHABLE_PARTICLES);
    // 0 means no limit beyond REACHABLE_PARTICLES, and a negative value counts as a limit of 0.
    // When the limit has fallen below the live count, the tail of the list is dropped and nothing
    // is born.
    if (MaxParticles != 0) {
        const u64 limit = MaxParticles > 0 ? (u64)MaxParticles : 0;
        if (limit < count) {
            Particles.resize((size_t)limit);
            return (u32)Particles.size();
        }
        wanted = std::min(wanted, limit);
    }
    Particles.resize((size_t)wanted);
    return count;
}

// Size ---------------------------------------------------------------------

PSizeModel::PSizeModel()
{
    registerPParameter(&TargetSize, "TargetSize");
    registerPParameter(&SizeVariation, "SizeVariation");
    registerPParameter(&SizeGrowthTime, "SizeGrowthTime");
    registerPParameter(&SizeFadeTime, "SizeFadeTime");
}

void PSizeModel::initPSize(u32 first, u32 last)
{
    for (u32 i = first; i < last; ++i) {
        SParticle& p = Particles[i];
        // The spread is relative to TargetSize: with a size of 2 and a variation of 0.5, draws of
        // 0 and 1 give 1.5 and 2.5.
        const f32 v = TargetSize * SizeVariation * (getPRand().draw() - 0.5f);
        p.targetSize = TargetSize + v;
        p.size = SizeGrowthTime > 0.f ? 0.f : p.targetSize;
    }
}

void PSizeModel::applyPSize(u32 first, u32 last)
{
    for (u32 i = first; i < last; ++i) {
        SParticle& p = Particles[i];
        p.size = p.targetSize;
        // Both ramps scale targetSize, and the fade, coming last, overrides growth where they
        // overlap. With a target of 2, a fade of 0.5 s and 0.25 s left, the size is 1.
        if (SizeGrowthTime > 0.f && p.age < SizeGrowthTime)
            p.size = p.targetSize * p.age / SizeGrowthTime;
        const f32 left = p.life - p.age;
        if (SizeFadeTime > 0.f && left < SizeFadeTime)
            p.size = p.targetSize * left / SizeFadeTime;
    }
}

// Colour -------------------------------------------------------------------

PColorModel::PColorModel()
{
    registerPParameter(&TextureTransformTrack, "TextureTransformTrack");
    registerPParameter(&DiffuseColorTrack, "DiffuseColorTrack");
    registerPParameter(&AnimKeyMappingType, "AnimKeyMappingType");
    registerPParameter(&AnimOffset, "AnimOffset");
    registerPParameter(&AnimOffsetVariation, "AnimOffsetVariation");
    registerPParameter(&AnimLength, "AnimLength");
    registerPParameter(&AnimLengthVariation, "AnimLengthVariation");
    registerPParameter(&AnimScaleMultiplier, "AnimScaleMultiplier");
    registerPParameter(&AnimScaleMultiplierVariation, "AnimScaleMultiplierVariation");
}

void PColorModel::initPColor(u32 first, u32 last)
{
    // Without tracks animOffset and animLength stay 0, which makes the render data model use the
    // mesh's colour, and no random draws are spent.
    if (!TextureTransformTrack && !DiffuseColorTrack)
        return;
    for (u32 i = first; i < last; ++i) {
        SParticle& p = Particles[i];
        const f32 ov = AnimOffset * AnimOffsetVariation;
        p.animOffset = ov != 0.f ? AnimOffset + ov * (getPRand().draw() - 0.5f) : AnimOffset;
        const f32 lv = AnimLength * AnimLengthVariation;
        p.animLength = lv != 0.f ? AnimLength + lv * (getPRand().draw() - 0.5f) : AnimLength;
    }
}

void PColorModel::applyPColor(u32 first, u32 last)
{
    if (!TextureTransformTrack && !DiffuseColorTrack)
        return;
    const collada::SAnimation* tex = static_cast<const collada::SAnimation*>(TextureTransformTrack);
    const collada::SAnimation* diffuse = static_cast<const collada::SAnimation*>(DiffuseColorTrack);
    collada::IAnimationTrackEx* colourKind = diffuse ? collada::CColladaDatabase::getAnimationTrackEx(diffuse) : 0;
    for (u32 i = first; i < last; ++i) {
        SParticle& p = Particles[i];
        f32 seconds = p.animOffset + p.age;
        // Type 1 fits the animation to the life: with offset 0, length 2, life 4 and multiplier 1,
        // an age of 1 samples at 0.5 s. Other types let it run with the age in seconds.
        if (AnimKeyMappingType == 1)
            // A particle without life maps no animation time onto it.
            seconds = p.life != 0.f ? p.animOffset + p.age * p.animLength / p.life * AnimScaleMultiplier
                                    : p.animOffset;
        const f32 ms = 1000.f * seconds;
        // Times beyond 2.0e9 either way, and NaN, which fails the second comparison, become 0,
        // because converting a value outside the s32 range is undefined.
        const s32 t = (ms > 2.0e9f || !(ms > -2.0e9f)) ? 0 : (s32)ms;
        if (tex) {
            f32 v[5];
            s32 hint = 0;
            collada::animation_track::CTextureTransformEx::s_Instance.getValue(*tex, t, v, hint, false);
            // The matrix rotates by v[2], scales by v[3] and v[4], then shifts by v[0] and v[1].
            const f32 c = std::cos(v[2]);
            const f32 s = std::sin(v[2]);
            p.texMatrix[0] = v[3] * c;
            p.texMatrix[1] = -s * v[3];
            p.texMatrix[2] = v[0];
            p.texMatrix[3] = s * v[4];
            p.texMatrix[4] = c * v[4];
            p.texMatrix[5] = v[1];
        }
        if (colourKind) {
            s32 hint = t / 33;
            u8 rgba[4];
            std::memcpy(rgba, &p.color, 4);
            colourKind->getValue(*diffuse, t, rgba, hint, true);
            std::memcpy(&p.color, rgba, 4);
        }
    }
}

// Emitter ------------------------------------------------------------------

PEmitterModel::PEmitterModel() : Domain(new PDBox(2.f, 2.f, 2.f))
{
    registerPParameter(&EmitterType, "EmitterType");
    registerPParameter(&RadiusLength, "RadiusLength");
    registerPParameter(&Width, "Width");
    registerPParameter(&Height, "Height");
}

PEmitterModel::~PEmitterModel() { delete Domain; }

void PEmitterModel::initPEmitterModel()
{
    delete Domain;
    // Cleared because kinds without a shape leave it null, and a stale pointer would be used and
    // deleted again.
    Domain = nullptr;
    switch (EmitterType) {
    case 0:
        Domain = new PDBox(Width, Height, RadiusLength);
        break;
    case 1:
        Domain = new PDSphere(core::vector3df(), RadiusLength, 0.f);
        break;
    case 2:
        Domain = new PDCylinder(Height, RadiusLength);
        break;
    default:
        // Other kinds have no shape: their particles start at the origin.
        break;
    }
}

void PEmitterModel::initPPosition(u32 first, u32 last)
{
    if (!Domain)
        return;
    // The matrix is read for each batch of births, so new particles follow the node's present
    // place while older ones are left alone.
    if (const f32* m = getWorldMatrixPtr())
        Domain->transform(m);
    for (u32 i = first; i < last; ++i)
        Particles[i].position = Domain->generate(getPRand());
}

// Motion -------------------------------------------------------------------

PMotionModel::PMotionModel()
{
    registerPParameter(&Direction, "Direction");
    registerPParameter(&DirectionVariation, "DirectionVariation");
    registerPParameter(&Speed, "Speed");
    registerPParameter(&SpeedVariation, "SpeedVariation");
}

void PMotionModel::initPMotion(u32 first, u32 last)
{
    const f32 eps = 0.000001f;
    const bool random = std::fabs(Direction.X) <= eps && std::fabs(Direction.Y) <= eps && std::fabs(Direction.Z) <= eps;
    for (u32 i = first; i < last; ++i) {
        SParticle& p = Particles[i];
        const f32 s = Speed + Speed * SpeedVariation * (getPRand().draw() - 0.5f);
        core::vector3df d;
        if (random) {
            const f32 x = getPRand().draw();
            const f32 y = getPRand().draw();
            const f32 z = getPRand().draw();
            d = core::vector3df(x, y, z) - vHalf;
            if (d.getLength() != 0.f)
                d.normalize();
        } else if (DirectionVariation > 0.f) {
            // The angles reach 90 degrees times the variation either way: a variation of 0.5 and a
            // draw of 1 give 45.
            const f32 a1 = DirectionVariation * 180.f * (getPRand().draw() - 0.5f);
            const f32 a2 = DirectionVariation * 180.f * (getPRand().draw() - 0.5f);
            const f32 a3 = DirectionVariation * 180.f * (getPRand().draw() - 0.5f);
            d = Direction;
            turn(d.X, d.Y, a1);
            turn(d.Y, d.Z, a2);
            turn(d.X, d.Z, a3);
            if (d.getLength() != 0.f)
                d.normalize();
        } else {
            d = Direction;
            if (d.getLength() != 0.f)
                d.normalize();
        }
        p.velocity = d * s;
    }
}

void PMotionModel::applyPMotion(u32 first, u32 last)
{
    for (u32 i = first; i < last; ++i)
        Particles[i].position += Particles[i].velocity * Dt;
}

// Forces -------------------------------------------------------------------

PForcesModel::~PForcesModel()
{
    for (PForce* f : Forces)
        delete f;
}

// The list takes ownership and later deletes the force. The result is the number of forces held,
// unchanged for null.
s32 PForcesModel::addPForce(PForce* force)
{
    if (!force)
        return (s32)Forces.size();
    Forces.push_back(force);
    NeedsSorting = true;
    return (s32)Forces.size();
}

void PForcesModel::removePForce(const PForce* force)
{
    if (!force)
        return;
    for (size_t i = 0; i < Forces.size(); ++i) {
        // Forces match by Source, so the argument may be a different object. If it is the stored
        // one, it is gone after this call. The first match alone is removed.
        if (Forces[i]->Source == force->Source) {
            delete Forces[i];
            Forces.erase(Forces.begin() + (std::ptrdiff_t)i);
            NeedsSorting = true;
            return;
        }
    }
}

void PForcesModel::removePForce(s32 position)
{
    // Positions count from 0, as the list stores them.
    if (position < 0 || (size_t)position >= Forces.size())
        return;
    delete Forces[(size_t)position];
    Forces.erase(Forces.begin() + position);
    NeedsSorting = true;
}

void PForcesModel::sortForces()
{
    if (!NeedsSorting)
        return;
    // Stable, so forces of equal priority keep the order they had in the list.
    std::stable_sort(Forces.begin(), Forces.end(),
                     [](const PForce* a, const PForce* b) { return a->Priority < b->Priority; });
    NeedsSorting = false;
}

void PForcesModel::applyPForces(u32 first, u32 last)
{
    sortForces();
    for (PForce* f : Forces)
        f->apply(first, last, *this);
}

// Spin ---------------------------------------------------------------------

PSpinModel::PSpinModel()
{
    registerPParameter(&SpinTime, "SpinTime");
    registerPParameter(&SpinVariation, "SpinVariation");
    registerPParameter(&SpinPhase, "SpinPhase");
    registerPParameter(&SpinPhaseVariation, "SpinPhaseVariation");
    registerPParameter(&SpinAxis, "SpinAxis");
}

// Life ---------------------------------------------------------------------

PLifeModel::PLifeModel()
{
    registerPParameter(&Life, "Life");
    registerPParameter(&LifeVariation, "LifeVariation");
}

void PLifeModel::initPLife(u32 first, u32 last)
{
    for (u32 i = first; i < last; ++i) {
        Particles[i].age = 0.f;
        // LifeVariation is in the unit of Life, not relative to it: a life of 3 with a variation
        // of 1 gives 2.5 to 3.5 for draws from 0 to 1.
        Particles[i].life = Life + LifeVariation * (getPRand().draw() - 0.5f);
    }
}

void PLifeModel::applyPLife(u32 first, u32 last)
{
    // kept is the next slot to fill. If the second of three particles expires, the third moves to
    // slot 1, and the erase below drops the leftover slot 2.
    u32 kept = first;
    for (u32 i = first; i < last; ++i) {
        SParticle& p = Particles[i];
        p.age += Dt;
        if (p.life <= p.age || p.age < 0.f)
            continue;
        if (kept != i)
            Particles[kept] = p;
        ++kept;
    }
    // Particles past the range keep their order after the survivors.
    Particles.erase(Particles.begin() + kept, Particles.begin() + last);
}

// Builder ------------------------------------------------------------------

namespace {

/// The concrete system: one context shared by the nine models.
class Mixin : public IParticleSystem,
              public PGenerationModel,
              public PSizeModel,
              public PColorModel,
              public PEmitterModel,
              public PMotionModel,
              public PForcesModel,
              public PSpinModel,
              public PLifeModel,
              public PRenderDataBillboardModel
{
};

} // namespace

PSManager& PSManager::getInstance()
{
    static PSManager instance;
    return instance;
}

// Virtual inheritance gives the nine models one common context, so the particles and the parameter
// table exist once. The virtual destructor allows deletion through the returned type.
IParticleSystem* PSManager::createParticleSystem() { return new Mixin(); }

} // namespace ps
} // namespace zoz
