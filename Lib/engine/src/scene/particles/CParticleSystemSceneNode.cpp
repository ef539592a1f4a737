/*
 * Runs and draws a particle system as one scene node. OnAnimate drives doParticleSystem, which
 * takes new particles from the emitter, lets the affectors change them, moves them, drops the
 * expired ones and refits the bounding box. OnRegisterSceneNode then queues the node, and render
 * turns each live particle into a quad in QuadBuffer and draws the lot. Particles is the state
 * these steps share, while the emitter and affectors are reference counted and held by the node.
 * The rest builds emitters and affectors, saves and loads the node, and clones it.
 */
#include "CParticleSystemSceneNode.h"

#include "CParticleAffectors.h"
#include "CParticleBoxEmitter.h"
#include "CParticleMeshEmitters.h"
#include "CParticlePointEmitter.h"
#include "CParticleShapeEmitters.h"
#include "IAnimatedMeshSceneNode.h"
#include "IAttributes.h"
#include "ICameraSceneNode.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"
#include "os.h"

#include <cmath>

namespace zoz {
namespace scene {

namespace {

// These defaults serve both the constructor and the loading code, so an emitter rebuilt from
// attributes starts from the same values as the built-in one. A direction of 0.03 means 0.03 units
// per timer tick, so a particle at that velocity covers 0.48 units in a step of 16 ticks.
const core::aabbox3df DefaultEmitterBox(-10.f, 0.f, -10.f, 5.f, 30.f, 10.f);
const core::vector3df DefaultDirection(0.f, 0.03f, 0.f);
const video::SColor OpaqueBlack(255, 0, 0, 0);
const video::SColor OpaqueWhite(255, 255, 255, 255);

} // namespace

CParticleSystemSceneNode::CParticleSystemSceneNode(bool createDefaultEmitter, s32 id,
                                                   const core::vector3d<f32>& position,
                                                   const core::vector3d<f32>& rotation,
                                                   const core::vector3d<f32>& scale)
    : IParticleSystemSceneNode(id, position, ISceneNode::eulerToQuaternion(rotation), scale), Emitter(0),
      ParticleSize(5.f, 5.f), LastStepTime(0), QuadBuffer(new CMeshBuffer<video::S3DVertex>()),
      BillboardType(EPBT_CAMERA_FACING), ParticlesAreGlobal(true), Transparency(1.f), OwnedEmitterNode(0)
{
    // Storage grows in blocks to avoid reallocating for each new particle. One block of 64
    // particles needs exactly one block of 256 vertices, at four per quad.
    Particles.set_granularity(64);
    QuadBuffer->Vertices.set_granularity(256);
    QuadBuffer->Indices.set_granularity(256);
    if (createDefaultEmitter) {
        IParticleEmitter* e = createBoxEmitter(DefaultEmitterBox, DefaultDirection, 5, 10, OpaqueBlack, OpaqueWhite,
                                               2000, 4000, 0);
        setEmitter(e);
        // setEmitter has taken its own reference, so the one from creation is given back here;
        // without this the emitter would outlive the node.
        e->drop();
    }
}

CParticleSystemSceneNode::~CParticleSystemSceneNode()
{
    // The emitter goes before OwnedEmitterNode, because in a cloned node it may be the emitter
    // that was built on that owned mesh node. The owned node is kept until this point even if
    // another emitter has been set meanwhile.
    if (Emitter)
        Emitter->drop();
    removeAllAffectors();
    QuadBuffer->drop();
    if (OwnedEmitterNode)
        OwnedEmitterNode->drop();
}

void CParticleSystemSceneNode::setParticleSize(const core::dimension2d<f32>& size) { ParticleSize = size; }

void CParticleSystemSceneNode::setEmitter(IParticleEmitter* emitter)
{
    // The new emitter is grabbed before the old one is dropped, so setting the current emitter
    // again is harmless: its count goes from 1 to 2 and back to 1. The other order would reach 0
    // and destroy it. Passing null leaves the node without an emitter, and particles already alive
    // carry on until they expire.
    if (emitter)
        emitter->grab();
    if (Emitter)
        Emitter->drop();
    Emitter = emitter;
}

void CParticleSystemSceneNode::addAffector(IParticleAffector* affector)
{
    if (!affector)
        return;
    // Each list entry owns one reference, which removeAllAffectors gives back. Adding the same
    // affector twice makes two entries, and it is then applied twice in each step.
    affector->grab();
    Affectors.push_back(affector);
}

void CParticleSystemSceneNode::removeAllAffectors()
{
    for (core::list<IParticleAffector*>::Iterator it = Affectors.begin(); it != Affectors.end(); ++it)
        (*it)->drop();
    // After the drops the entries may point to destroyed objects, so the list has to be emptied
    // before anyone walks it again.
    Affectors.clear();
}

// Factories ----------------------------------------------------------------

IParticleAnimatedMeshSceneNodeEmitter* CParticleSystemSceneNode::createAnimatedMeshSceneNodeEmitter(
    IAnimatedMeshSceneNode* node, bool useNormalDirection, const core::vector3df& direction,
    f32 normalDirectionModifier, s32 mbNumber, bool everyMeshVertex, u32 minParticlesPerSecond,
    u32 maxParticlesPerSecond, const video::SColor& minStartColor, const video::SColor& maxStartColor,
    u32 lifeTimeMin, u32 lifeTimeMax, s32 maxAngleDegrees)
{
    // This factory and those below return a new object that still carries its creation reference
    // and is not attached to the node. The caller passes it to setEmitter or addAffector, which
    // take their own reference, and then drops it.
    return new CParticleAnimatedMeshSceneNodeEmitter(node, useNormalDirection, direction, normalDirectionModifier,
                                                     mbNumber, everyMeshVertex, minParticlesPerSecond,
                                                     maxParticlesPerSecond, minStartColor, maxStartColor,
                                                     lifeTimeMin, lifeTimeMax, maxAngleDegrees);
}

IParticleBoxEmitter* CParticleSystemSceneNode::createBoxEmitter(const core::aabbox3df& box,
                                                                const core::vector3df& direction,
                                                                u32 minParticlesPerSecond, u32 maxParticlesPerSecond,
                                                                const video::SColor& minStartColor,
                                                                const video::SColor& maxStartColor, u32 lifeTimeMin,
                                                                u32 lifeTimeMax, s32 maxAngleDegrees)
{
    return new CParticleBoxEmitter(box, direction, minParticlesPerSecond, maxParticlesPerSecond, minStartColor,
                                   maxStartColor, lifeTimeMin, lifeTimeMax, maxAngleDegrees);
}

IParticleCylinderEmitter* CParticleSystemSceneNode::createCylinderEmitter(
    const core::vector3df& center, f32 radius, const core::vector3df& normal, f32 length, bool outlineOnly,
    const core::vector3df& direction, u32 minParticlesPerSecond, u32 maxParticlesPerSecond,
    const video::SColor& minStartColor, const video::SColor& maxStartColor, u32 lifeTimeMin, u32 lifeTimeMax,
    s32 maxAngleDegrees)
{
    return new CParticleCylinderEmitter(center, radius, normal, length, outlineOnly, direction,
                                        minParticlesPerSecond, maxParticlesPerSecond, minStartColor, maxStartColor,
                                        lifeTimeMin, lifeTimeMax, maxAngleDegrees);
}

IParticleMeshEmitter* CParticleSystemSceneNode::createMeshEmitter(
    IMesh* mesh, bool useNormalDirection, const core::vector3df& direction, f32 normalDirectionModifier,
    s32 mbNumber, bool everyMeshVertex, u32 minParticlesPerSecond, u32 maxParticlesPerSecond,
    const video::SColor& minStartColor, const video::SColor& maxStartColor, u32 lifeTimeMin, u32 lifeTimeMax,
    s32 maxAngleDegrees)
{
    return new CParticleMeshEmitter(mesh, useNormalDirection, direction, normalDirectionModifier, mbNumber,
                                    everyMeshVertex, minParticlesPerSecond, maxParticlesPerSecond, minStartColor,
                                    maxStartColor, lifeTimeMin, lifeTimeMax, maxAngleDegrees);
}

IParticleEmitter* CParticleSystemSceneNode::createPointEmitter(const core::vector3df& direction,
                                                               u32 minParticlesPerSecond, u32 maxParticlesPerSecond,
                                                               const video::SColor& minStartColor,
                                                               const video::SColor& maxStartColor, u32 lifeTimeMin,
                                                               u32 lifeTimeMax, s32 maxAngleDegrees)
{
    return new CParticlePointEmitter(direction, minParticlesPerSecond, maxParticlesPerSecond, minStartColor,
                                     maxStartColor, lifeTimeMin, lifeTimeMax, maxAngleDegrees);
}

IParticleRingEmitter* CParticleSystemSceneNode::createRingEmitter(
    const core::vector3df& center, f32 radius, f32 ringThickness, const core::vector3df& direction,
    u32 minParticlesPerSecond, u32 maxParticlesPerSecond, const video::SColor& minStartColor,
    const video::SColor& maxStartColor, u32 lifeTimeMin, u32 lifeTimeMax, s32 maxAngleDegrees)
{
    return new CParticleRingEmitter(center, radius, ringThickness, direction, minParticlesPerSecond,
                                    maxParticlesPerSecond, minStartColor, maxStartColor, lifeTimeMin, lifeTimeMax,
                                    maxAngleDegrees);
}

IParticleSphereEmitter* CParticleSystemSceneNode::createSphereEmitter(
    const core::vector3df& center, f32 radius, const core::vector3df& direction, u32 minParticlesPerSecond,
    u32 maxParticlesPerSecond, const video::SColor& minStartColor, const video::SColor& maxStartColor,
    u32 lifeTimeMin, u32 lifeTimeMax, s32 maxAngleDegrees)
{
    return new CParticleSphereEmitter(center, radius, direction, minParticlesPerSecond, maxParticlesPerSecond,
                                      minStartColor, maxStartColor, lifeTimeMin, lifeTimeMax, maxAngleDegrees);
}

IParticleAttractionAffector* CParticleSystemSceneNode::createAttractionAffector(const core::vector3df& point,
                                                                                f32 speed, bool attract,
                                                                                bool affectX, bool affectY,
                                                                                bool affectZ)
{
    return new CParticleAttractionAffector(point, speed, attract, affectX, affectY, affectZ);
}

IParticleFadeOutAffector* CParticleSystemSceneNode::createFadeOutParticleAffector(const video::SColor& targetColor,
                                                                                  u32 timeNeededToFadeOut)
{
    return new CParticleFadeOutAffector(targetColor, timeNeededToFadeOut);
}

IParticleGravityAffector* CParticleSystemSceneNode::createGravityAffector(const core::vector3df& gravity,
                                                                          u32 timeForceLost)
{
    return new CParticleGravityAffector(gravity, timeForceLost);
}

IParticleRotationAffector* CParticleSystemSceneNode::createRotationAffector(const core::vector3df& speed,
                                                                            const core::vector3df& pivotPoint)
{
    return new CParticleRotationAffector(speed, pivotPoint);
}

IParticleSizeAffector* CParticleSystemSceneNode::createSizeAffector(f32 targetSize, f32 variation, u32 growForTime,
                                                                    u32 fadeForTime)
{
    return new CParticleSizeAffector(targetSize, variation, growForTime, fadeForTime);
}

IParticleSpinAffector* CParticleSystemSceneNode::createSpinAffector(u32 spinTime, f32 variation)
{
    return new CParticleSpinAffector(spinTime, variation);
}

// Step ---------------------------------------------------------------------

void CParticleSystemSceneNode::OnAnimate(u32 timeMs)
{
    ISceneNode::OnAnimate(timeMs);
    // The step uses the engine timer rather than timeMs, which goes only to the base class. While
    // the timer is stopped no step runs and LastStepTime keeps its value, so particles neither
    // move nor expire.
    if (!os::Timer::isStopped())
        doParticleSystem(os::Timer::getTime());
}

void CParticleSystemSceneNode::doParticleSystem(u32 now)
{
    // Zero means that no step has run yet. The first call only records the time, since without a
    // previous step the whole timer value, say 50000, would count as elapsed and cause a huge
    // jump.
    if (LastStepTime == 0) {
        LastStepTime = now;
        return;
    }
    // The subtraction is unsigned, so the difference stays right when the timer wraps: from
    // 4294967290 to 10 gives 16.
    const u32 dt = now - LastStepTime;
    LastStepTime = now;

    const core::CMatrix4<f32>& m = AbsoluteTransformation;
    // Only emission depends on visibility. A hidden node creates nothing new, but its existing
    // particles still age, move and expire below.
    if (Emitter && isVisible() && Emitter->getMaxParticlesPerSecond() != 0) {
        SParticle* array = 0;
        // The emitter fills in a pointer to storage of its own; the point emitter, for one,
        // returns the address of a member. The particles are therefore copied out below, before
        // emitt can be called again.
        const s32 n = Emitter->emitt(now, dt, array);
        if (n > 0 && array) {
            const u32 old = Particles.size();
            // New particles beyond the cap are discarded. If MaxParticles were 100 with 95 alive
            // and 8 offered, room would be 5 and the last 3 would be lost. The comparison comes
            // first because an unsigned subtraction below zero would give an enormous room.
            const u32 room = MaxParticles > old ? MaxParticles - old : 0;
            const u32 added = (u32)n <= room ? (u32)n : room;
            // The array is resized before references into it are taken, because growing it can
            // move the storage.
            Particles.set_used(old + added);
            for (u32 i = 0; i < added; ++i) {
                SParticle& p = Particles[old + i];
                p = array[i];
                m.rotateVect(p.birthVelocity);
                // Global particles are placed in world space once, at birth, and do not follow the
                // node afterwards. Local ones keep positions relative to the node, and render adds
                // its translation.
                if (ParticlesAreGlobal)
                    m.transformVect(p.position);
            }
        }
    }

    if (Particles.size() == 0)
        return;

    // Affectors run in list order and before the movement, so a velocity they change already
    // counts in this step. They see the whole array, including newly emitted particles and those
    // that expire just below.
    for (core::list<IParticleAffector*>::Iterator it = Affectors.begin(); it != Affectors.end(); ++it)
        (*it)->affect(now, Particles.pointer(), Particles.size());

    // The box starts as a single point at the node's own place, in the space the particles use, so
    // it always includes that point as well as the particles.
    core::aabbox3df box(ParticlesAreGlobal ? m.getTranslation() : core::vector3df());
    const f32 fdt = (f32)dt;
    // Removal keeps the survivors in their order: one compaction pass.
    u32 kept = 0;
    for (u32 i = 0; i < Particles.size(); ++i) {
        SParticle p = Particles[i];
        // A particle whose deathTime equals now still lives through this step.
        if (p.deathTime < now)
            continue;
        p.position += p.velocity * fdt;
        box.addInternalPoint(p.position);
        // kept never exceeds i, so a write cannot overtake the reads. With A, B and C where B has
        // expired, A stays in slot 0, C moves to slot 1 and kept ends at 2.
        Particles[kept++] = p;
    }
    Particles.set_used(kept);

    // Positions are quad centres, so the box is widened on every axis by half the larger side: a
    // size of 5 by 8 adds 4 in each direction.
    const f32 half = (ParticleSize.Width > ParticleSize.Height ? ParticleSize.Width : ParticleSize.Height) * 0.5f;
    box.MaxEdge += core::vector3df(half, half, half);
    box.MinEdge -= core::vector3df(half, half, half);

    // The buffer's box is kept relative to the node, but global particles gave a box in world
    // space, so it is taken back through the inverse of the node's transformation.
    if (ParticlesAreGlobal) {
        core::CMatrix4<f32> inverse;
        if (m.isIdentity()) {
            inverse = m;
        } else if (!m.getInverse(inverse)) {
            // A matrix without an inverse, such as one with a zero scale, is replaced by all
            // zeros, so the box still gets a defined result.
            for (u32 i = 0; i < 16; ++i)
                inverse[i] = 0.f;
        }
        inverse.transformBoxEx(box);
    }
    QuadBuffer->setBoundingBox(box);
}

void CParticleSystemSceneNode::OnRegisterSceneNode()
{
    if (!isVisible() || Particles.size() == 0 || !SceneManager)
        return;
    // The non-null value arrives in render as renderData, where it means that the quads should be
    // drawn as well as built.
    SceneManager->registerNodeForRendering(this, &QuadBuffer->getMaterial(), (void*)1, ESNRP_AUTOMATIC);
    ISceneNode::OnRegisterSceneNode();
}

// Drawing ------------------------------------------------------------------

void CParticleSystemSceneNode::reallocateBuffers()
{
    const u32 n = Particles.size();
    core::array<video::S3DVertex>& vertices = QuadBuffer->Vertices;
    core::array<u16>& indices = QuadBuffer->Indices;
    // The buffers only grow. After a peak they hold more quads than there are particles, so their
    // sizes must not be used as the number to draw.
    if (vertices.size() >= n * 4 && indices.size() >= n * 6)
        return;

    const u32 oldVertices = vertices.size();
    if (oldVertices < n * 4) {
        vertices.set_used(n * 4);
        // Texture coordinates depend only on a vertex's place within its quad, so they are written
        // once, when the slot is added: vertex 5 is corner 1 and gets (0, 1). render fills in
        // position, colour and normal every time.
        static const f32 tc[4][2] = {{0.f, 0.f}, {0.f, 1.f}, {1.f, 1.f}, {1.f, 0.f}};
        for (u32 i = oldVertices; i < vertices.size(); ++i)
            vertices[i].TCoords.set(tc[i % 4][0], tc[i % 4][1]);
    }
    const u32 oldIndices = indices.size();
    if (oldIndices < n * 6) {
        indices.set_used(n * 6);
        // Continues at the first vertex of the first new quad: 12 old indices are 2 quads, so b
        // starts at 8.
        u32 b = (oldIndices / 6) * 4;
        for (u32 i = oldIndices; i + 6 <= indices.size(); i += 6, b += 4) {
            // Two triangles share the diagonal between corners 0 and 2. For b = 4 they are 4, 6, 5
            // and 4, 7, 6, both wound the same way. Indices are 16 bits wide, so at four vertices
            // each no more than 16384 particles can be addressed.
            indices[i + 0] = (u16)b;
            indices[i + 1] = (u16)(b + 2);
            indices[i + 2] = (u16)(b + 1);
            indices[i + 3] = (u16)b;
            indices[i + 4] = (u16)(b + 3);
            indices[i + 5] = (u16)(b + 2);
        }
    }
}

void CParticleSystemSceneNode::render(void* renderData)
{
    video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : 0;
    ICameraSceneNode* camera = SceneManager ? SceneManager->getActiveCamera() : 0;
    if (!driver || !camera)
        return;

    // The per-particle size and spin are applied only if an affector of that kind is attached;
    // otherwise each quad uses the plain ParticleSize. With several fade-out affectors the last in
    // the list supplies the blend colour.
    bool sizing = false;
    bool spinning = false;
    video::SColor blendTarget;
    for (core::list<IParticleAffector*>::Iterator it = Affectors.begin(); it != Affectors.end(); ++it) {
        switch ((*it)->getType()) {
        case EPAT_SCALE:
            sizing = true;
            break;
        case EPAT_SPIN:
            spinning = true;
            break;
        case EPAT_FADE_OUT:
            blendTarget = static_cast<IParticleFadeOutAffector*>(*it)->getTargetColor();
            break;
        default:
            break;
        }
    }

    core::vector3df h, v, n;
    // Flat quads lie in the plane at right angles to the camera's up vector. With a view of (0, 0,
    // 1) and an up of (0, 1, 0), h points along (-1, 0, 0) and v along (0, 0, -1), so the quad
    // lies level. Zero vectors are left as they are instead of being normalised.
    if (BillboardType == EPBT_FLAT) {
        const core::vector3df up = camera->getUpVector();
        core::vector3df view = camera->getTarget() - camera->getAbsolutePosition();
        if (view.getLengthSQ() != 0.f)
            view.normalize();
        h = view.crossProduct(up);
        if (h.getLengthSQ() != 0.f)
            h.normalize();
        h *= ParticleSize.Width * 0.5f;
        v = h.crossProduct(up);
        if (v.getLengthSQ() != 0.f)
            v.normalize();
        v *= ParticleSize.Height * 0.5f;
        n = up;
    } else {
        // The rotation part of the view matrix holds the camera's right, up and forward axes in
        // world space, read here by column. Using them directly keeps every quad parallel to the
        // screen. h and v are half sides, as the corners are the centre plus or minus each; v is
        // negated and so points down the screen.
        const core::CMatrix4<f32>& m = camera->getViewMatrix();
        h.set(m[0], m[4], m[8]);
        h *= ParticleSize.Width * 0.5f;
        v.set(m[1], m[5], m[9]);
        v *= -ParticleSize.Height * 0.5f;
        n.set(m[2], m[6], m[10]);
    }

    // This has to come before the vertex pointer is taken, because growing the buffer can move its
    // storage.
    reallocateBuffers();

    // k is the share of blendTarget mixed into the colour, limited to 0 to 1: a Transparency of
    // 0.25 gives 0.75, a negative one gives 1, and 1 or more gives 0.
    const f32 k = Transparency < 1.f ? 1.f - (Transparency > 0.f ? Transparency : 0.f) : 0.f;
    video::S3DVertex* vertices = QuadBuffer->Vertices.pointer();
    for (u32 i = 0; i < Particles.size(); ++i) {
        SParticle& p = Particles[i];
        if (Transparency < 1.f)
            p.currentColor = particles::lerpColor(p.currentColor, blendTarget, k);

        core::vector3df hh = h;
        core::vector3df vv = v;
        if (sizing) {
            // A zero particle size leaves the quad as it is.
            if (ParticleSize.Width != 0.f)
                hh = h * (p.quadSize / ParticleSize.Width);
            if (ParticleSize.Height != 0.f)
                vv = v * (p.quadSize / ParticleSize.Height);
        }
        // Turns both half sides about the normal by spinAngle, in radians, so the quad spins
        // within its own plane. The half angles are the quaternion form of a rotation and expect n
        // to have unit length.
        if (spinning) {
            const f32 s = std::sin(p.spinAngle * 0.5f);
            const core::quaternion q(n.X * s, n.Y * s, n.Z * s, std::cos(p.spinAngle * 0.5f));
            const core::CMatrix4<f32> r = q.getMatrix();
            r.rotateVect(hh);
            r.rotateVect(vv);
        }
        // Particle i owns vertices 4i to 4i + 3, so particle 3 writes 12 to 15. The corners go
        // round the quad in the order that the indices and texture coordinates from
        // reallocateBuffers rely on.
        video::S3DVertex* q = vertices + i * 4;
        q[0].Pos = p.position - hh + vv;
        q[1].Pos = p.position - hh - vv;
        q[2].Pos = p.position + hh - vv;
        q[3].Pos = p.position + hh + vv;
        for (int c = 0; c < 4; ++c) {
            q[c].Color = p.currentColor;
            q[c].Normal = n;
        }
    }

    // Called with null, the method only brings QuadBuffer up to date and draws nothing.
    if (!renderData)
        return;

    core::CMatrix4<f32> world;
    // Global positions are already in world space and need no transformation. Local ones are
    // shifted by the node's translation alone; its rotation and scale are not applied to the
    // quads.
    if (!ParticlesAreGlobal)
        world.setTranslation(AbsoluteTransformation.getTranslation());
    driver->setTransform(video::ETS_WORLD, world);
    driver->setMaterial(QuadBuffer->getMaterial());
    // The counts come from the live particles, since the buffer may still hold quads from an
    // earlier, larger step. Ten particles use 40 vertices and 20 triangles.
    const u32 count = Particles.size();
    driver->drawVertexPrimitiveList(QuadBuffer->getVertices(), QuadBuffer->getIndices(), 0, count * 4, count * 2,
                                    video::EVT_STANDARD, QuadBuffer->getPrimitiveType(),
                                    QuadBuffer->getIndexType(), 0);
}

// Attributes ---------------------------------------------------------------

void CParticleSystemSceneNode::serializeAttributes(io::IAttributes* out,
                                                   io::SAttributeReadWriteOptions* options) const
{
    ISceneNode::serializeAttributes(out, options);
    out->addBool("GlobalParticles", ParticlesAreGlobal);
    out->addFloat("ParticleWidth", ParticleSize.Width);
    out->addFloat("ParticleHeight", ParticleSize.Height);
    // EPET_COUNT records that there is no emitter; when loaded it matches no case and the node
    // stays without one.
    const s32 kind = Emitter ? (s32)Emitter->getType() : (s32)EPET_COUNT;
    out->addEnum("Emitter", kind, ParticleEmitterTypeNames);
    if (Emitter)
        Emitter->serializeAttributes(out, options);
    // Each affector is written as its type followed by its own attributes, directly after the
    // emitter's block. Loading walks these entries by index, so nothing may be written in between.
    for (core::list<IParticleAffector*>::ConstIterator it = Affectors.begin(); it != Affectors.end(); ++it) {
        out->addEnum("Affector", (s32)(*it)->getType(), ParticleAffectorTypeNames);
        (*it)->serializeAttributes(out);
    }
    // When loaded, this extra entry creates no affector and is simply stepped over.
    if (options && (options->Flags & 2))
        out->addEnum("Affector", (s32)EPAT_NONE, ParticleAffectorTypeNames);
}

void CParticleSystemSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    ISceneNode::deserializeAttributes(in, options);
    ParticlesAreGlobal = in->getAttributeAsBool("GlobalParticles");
    ParticleSize.Width = in->getAttributeAsFloat("ParticleWidth");
    ParticleSize.Height = in->getAttributeAsFloat("ParticleHeight");

    // Without an emitter entry the node keeps its present emitter and affectors, although the
    // particle size and the global flag have already been replaced.
    if (in->findAttribute("Emitter") < 0)
        return;
    setEmitter(0);
    IParticleEmitter* e = 0;
    switch (in->getAttributeAsEnumeration("Emitter", ParticleEmitterTypeNames)) {
    case EPET_POINT:
        e = createPointEmitter(DefaultDirection, 5, 10, OpaqueBlack, OpaqueWhite, 2000, 4000, 0);
        break;
    case EPET_BOX:
        e = createBoxEmitter(DefaultEmitterBox, DefaultDirection, 5, 10, OpaqueBlack, OpaqueWhite, 2000, 4000, 0);
        break;
    default:
        break;
    }

    s32 i = 1;
    if (e) {
        // The emitter reads its own settings over the defaults and returns the index of its last
        // attribute, as the point emitter does with MaxAngleDegrees. If that is 20, the affector
        // entries start at 21.
        i = e->deserializeAttributes(0, in) + 1;
        setEmitter(e);
        e->drop();
    }

    removeAllAffectors();
    const s32 count = (s32)in->getAttributeCount();
    // Loading stops at the first attribute not named Affector, at the end of the list, or at a
    // negative index.
    while (i >= 0 && i < count) {
        const c8* name = in->getAttributeName(i);
        if (!name || core::stringc(name) != "Affector")
            break;
        IParticleAffector* a = 0;
        switch (in->getAttributeAsEnumeration(i, ParticleAffectorTypeNames)) {
        case EPAT_FADE_OUT:
            a = createFadeOutParticleAffector(video::SColor(0, 0, 0, 0), 1000);
            break;
        case EPAT_GRAVITY:
            a = createGravityAffector(core::vector3df(0.f, -0.03f, 0.f), 1000);
            break;
        case EPAT_SCALE:
            a = createSizeAffector(1.f, 0.f, 1000, 0);
            break;
        case EPAT_SPIN:
            a = createSpinAffector(1000, 0.f);
            break;
        default:
            break;
        }
        // Moves past the type entry, so that the affector starts at its own first attribute. It
        // returns the index at which the next type entry is looked for.
        ++i;
        if (a) {
            i = a->deserializeAttributes(i, in, options);
            addAffector(a);
            // addAffector holds its own reference, so the creation reference is released.
            a->drop();
        }
    }
}

// Copy ---------------------------------------------------------------------

ISceneNode* CParticleSystemSceneNode::clone()
{
    core::vector3df euler;
    RelativeRotation.toEuler(euler);
    const f64 toDeg = 180.0 / 3.14159265358979323846;
    for (int a = 0; a < 3; ++a) {
        // Brings each angle into the range from 0 up to a full turn, working in degrees and
        // converting back to the radians it came in. Minus a quarter turn is -90 degrees, becomes
        // 270 and is stored as about 4.712.
        f64 deg = std::fmod((f64)(&euler.X)[a] * toDeg, 360.0);
        if (deg < 0.0)
            deg += 360.0;
        (&euler.X)[a] = (f32)(deg / toDeg);
    }
    // No default emitter is requested, because a copy of this node's emitter is set further down.
    // Live particles are not copied, so the clone starts empty.
    CParticleSystemSceneNode* c =
        new CParticleSystemSceneNode(false, ID, RelativeTranslation, euler, RelativeScale);
    c->cloneMembers(this);
    c->QuadBuffer->getMaterial() = QuadBuffer->getMaterial();
    for (core::list<IParticleAffector*>::Iterator it = Affectors.begin(); it != Affectors.end(); ++it)
        c->addAffector(*it);
    c->ParticleSize = ParticleSize;
    // With the step time carried over, a clone of a running node emits on its first step instead
    // of spending it on recording the time.
    c->LastStepTime = LastStepTime;
    c->ParticlesAreGlobal = ParticlesAreGlobal;

    IParticleEmitter* e = 0;
    if (Emitter) {
        const IParticleEmitter& s = *Emitter;
        // The kind picks the branch, and the cast then checks the concrete class, since another
        // implementation of the interface could report the same kind. If the cast fails, e stays
        // null and the clone has no emitter.
        switch (s.getType()) {
        case EPET_POINT: {
            const auto* pp = dynamic_cast<const CParticlePointEmitter*>(&s);
            if (!pp)
                break;
            const auto& p = *pp;
            e = c->createPointEmitter(p.getDirection(), p.getMinParticlesPerSecond(), p.getMaxParticlesPerSecond(),
                                      p.getMinStartColor(), p.getMaxStartColor(), p.getMinLifeTime(),
                                      p.getMaxLifeTime(), p.getMaxAngleDegrees());
            break;
        }
        case EPET_ANIMATED_MESH: {
            const auto* pp = dynamic_cast<const CParticleAnimatedMeshSceneNodeEmitter*>(&s);
            if (!pp)
                break;
            const auto& p = *pp;
            IAnimatedMeshSceneNode* source = const_cast<IAnimatedMeshSceneNode*>(p.getAnimatedMeshSceneNode());
            // The mesh node is cloned too, so the new emitter follows its own copy and not the
            // original. A null source simply stays null.
            IAnimatedMeshSceneNode* copy = source ? static_cast<IAnimatedMeshSceneNode*>(source->clone()) : 0;
            // Nothing else holds the copied node: the new particle node keeps
            // it for its emitter and releases it when it goes.
            c->OwnedEmitterNode = copy;
            e = c->createAnimatedMeshSceneNodeEmitter(
                copy, p.getUseNormalDirection(), p.getDirection(), p.getNormalDirectionModifier(), p.getMBNumber(),
                p.getEveryMeshVertex(), p.getMinParticlesPerSecond(), p.getMaxParticlesPerSecond(),
                p.getMinStartColor(), p.getMaxStartColor(), p.getMinLifeTime(), p.getMaxLifeTime(),
                p.getMaxAngleDegrees());
            break;
        }
        case EPET_BOX: {
            const auto* pp = dynamic_cast<const CParticleBoxEmitter*>(&s);
            if (!pp)
                break;
            const auto& p = *pp;
            e = c->createBoxEmitter(p.getBox(), p.getDirection(), p.getMinParticlesPerSecond(),
                                    p.getMaxParticlesPerSecond(), p.getMinStartColor(), p.getMaxStartColor(),
                                    p.getMinLifeTime(), p.getMaxLifeTime(), p.getMaxAngleDegrees());
            break;
        }
        case EPET_CYLINDER: {
            const auto* pp = dynamic_cast<const CParticleCylinderEmitter*>(&s);
            if (!pp)
                break;
            const auto& p = *pp;
            e = c->createCylinderEmitter(p.getCenter(), p.getRadius(), p.getNormal(), p.getLength(),
                                         p.getOutlineOnly(), p.getDirection(), p.getMinParticlesPerSecond(),
                                         p.getMaxParticlesPerSecond(), p.getMinStartColor(), p.getMaxStartColor(),
                                         p.getMinLifeTime(), p.getMaxLifeTime(), p.getMaxAngleDegrees());
            break;
        }
        case EPET_MESH: {
            const auto* pp = dynamic_cast<const CParticleMeshEmitter*>(&s);
            if (!pp)
                break;
            const auto& p = *pp;
            // The mesh is passed on as the same object, not copied, so both emitters take their
            // points from one mesh. The cast is needed because the getter returns a const pointer
            // while the factory takes a plain one.
            e = c->createMeshEmitter(const_cast<IMesh*>(p.getMesh()), p.getUseNormalDirection(), p.getDirection(),
                                     p.getNormalDirectionModifier(), p.getMBNumber(), p.getEveryMeshVertex(),
                                     p.getMinParticlesPerSecond(), p.getMaxParticlesPerSecond(),
                                     p.getMinStartColor(), p.getMaxStartColor(), p.getMinLifeTime(),
                                     p.getMaxLifeTime(), p.getMaxAngleDegrees());
            break;
        }
        case EPET_RING: {
            const auto* pp = dynamic_cast<const CParticleRingEmitter*>(&s);
            if (!pp)
                break;
            const auto& p = *pp;
            e = c->createRingEmitter(p.getCenter(), p.getRadius(), p.getRingThickness(), p.getDirection(),
                                     p.getMinParticlesPerSecond(), p.getMaxParticlesPerSecond(),
                                     p.getMinStartColor(), p.getMaxStartColor(), p.getMinLifeTime(),
                                     p.getMaxLifeTime(), p.getMaxAngleDegrees());
            break;
        }
        case EPET_SPHERE: {
            const auto* pp = dynamic_cast<const CParticleSphereEmitter*>(&s);
            if (!pp)
                break;
            const auto& p = *pp;
            e = c->createSphereEmitter(p.getCenter(), p.getRadius(), p.getDirection(), p.getMinParticlesPerSecond(),
                                       p.getMaxParticlesPerSecond(), p.getMinStartColor(), p.getMaxStartColor(),
                                       p.getMinLifeTime(), p.getMaxLifeTime(), p.getMaxAngleDegrees());
            break;
        }
        default:
            break;
        }
    }
    if (e) {
        // The clone takes its own reference, and the one from the factory is then released,
        // leaving the clone as the emitter's holder.
        c->setEmitter(e);
        e->drop();
    }
    // The clone is returned with its creation reference, which the caller has to release.
    return c;
}

} // namespace scene
} // namespace zoz
