/*
 * Runs the shared life cycle of a particle effect over a fixed array of node records. A subclass's
 * Load fills the records through BuildSystem and equips them with emitters and affectors; BasePlay
 * then places, aims and shows them, CountFrame ends the play after m_nDuration, and Unload
 * releases the nodes. A record without a node is skipped by the helpers, so a failed build leaves
 * an effect that does nothing instead of crashing. The node holds the emitters and affectors, and
 * the effect keeps one reference to each node.
 */
#include "SFX_BaseParticle.h"

#include "CGame.h"
#include "SfxEngine.h"
#include "IParticleSystemSceneNode.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"
#include "Memory.h"

#include <cstring>

using zoz::core::vector3df;

void SfxCopyTextureName(char (&buffer)[128], const char* name)
{
    if (!name) {
        buffer[0] = '\0';
        return;
    }
    // strncpy writes no terminator when the name fills the space, so the last byte is set by hand:
    // a name of 130 characters keeps its first 127.
    std::strncpy(buffer, name, sizeof(buffer) - 1);
    buffer[sizeof(buffer) - 1] = '\0';
}

vector3df SfxNormalized(const vector3df& v)
{
    vector3df n = v;
    // The guard keeps a zero vector out of the division by its length.
    if (n.getLength() != 0.0f)
        n.normalize();
    return n;
}

// A count of zero or less leaves m_pSystems null and m_nSystemCount 0. The loops below rely on
// that pairing when they index the array without checking it.
ISfxParticle::ISfxParticle(int systemCount) : m_nSystemCount(systemCount > 0 ? systemCount : 0)
{
    if (m_nSystemCount > 0)
        m_pSystems = new SSystem[m_nSystemCount];
}

ISfxParticle::~ISfxParticle()
{
    // Frees the records only, not the nodes in them; Unload has to run first to release those.
    delete[] m_pSystems;
}

zoz::core::aabbox3d<float>* ISfxParticle::GetBoundingBox()
{
    return nullptr;
}

zoz::scene::IParticleSystemSceneNode* ISfxParticle::GetNode(int i) const
{
    if (!m_pSystems || i < 0 || i >= m_nSystemCount)
        return nullptr;
    return m_pSystems[i].pNode;
}

zoz::scene::IParticleEmitter* ISfxParticle::GetEmitter(int i) const
{
    zoz::scene::IParticleSystemSceneNode* node = GetNode(i);
    return node ? node->getEmitter() : nullptr;
}

void ISfxParticle::Unload()
{
    if (!m_pGame)
        return;
    zoz::video::IVideoDriver* driver = SfxVideoDriver();
    for (int i = 0; i < m_nSystemCount; ++i) {
        zoz::scene::IParticleSystemSceneNode* node = m_pSystems[i].pNode;
        if (!node)
            continue;
        // The texture is fetched through the node's material, so this must come before the node is
        // released.
        zoz::video::ITexture* texture = node->getMaterial(0).getTexture(0);
        if (texture && driver)
            driver->removeTexture(texture);
        node->setVisible(false);
        node->removeAllAffectors();
        node->removeAll();
        // remove() detaches the node from its parent, which gives up the scene's reference; drop()
        // then gives up the one taken in BuildSystem. In the other order the node could be gone
        // before remove() is called.
        node->remove();
        node->drop();
        // The records keep no dangling pointer: the effect is loaded again before its next use.
        m_pSystems[i].pNode = nullptr;
    }
}

void ISfxParticle::Play(const vector3df& position, const vector3df& direction, bool flag)
{
    BasePlay(position, direction, flag);
}

// Position and direction go through virtual setters, so a subclass can reshape them, as the halo
// does with its ring. SetDirection reaches only emitters that already exist, so they must be
// installed before this call. Showing comes last, so that the nodes appear in place. m_nFrame is
// not reset here.
void ISfxParticle::BasePlay(const vector3df& position, const vector3df& direction, bool flag)
{
    SetPosition(position);
    SetDirection(direction);
    m_bPlaying = true;
    m_bStopped = false;
    m_bPlayFlag = flag;
    ShowAll(true);
}

void ISfxParticle::Stop()
{
    for (int i = 0; i < m_nSystemCount; ++i)
        if (zoz::scene::IParticleSystemSceneNode* node = m_pSystems[i].pNode) {
            // Emitters and affectors are discarded, not paused. BasePlay does not bring them back,
            // so an effect played again after this must set them up anew first.
            node->setEmitter(nullptr);
            node->removeAllAffectors();
        }
    m_bPlaying = false;
    m_bStopped = true;
    m_bPlayFlag = false;
    ShowAll(false);
}

void ISfxParticle::CountFrame()
{
    ++m_nFrame;
    // The test follows the increment, so a duration of 30 shows the effect for 30 calls and the
    // 31st ends it, hides the nodes and returns the counter to 0 for the next play.
    if (m_nFrame > m_nDuration) {
        m_bPlaying = false;
        m_nFrame = 0;
    }
    ShowAll(m_bPlaying);
}

bool ISfxParticle::CountFrameCutEmission()
{
    // Compared before CountFrame, which raises the counter and may reset it. With m_nEmitFrames at
    // 5 the sixth call cuts; at the default 0 the first one does. The emitters stay in place at
    // rate 0, so particles already out live on.
    const bool cut = m_nFrame == m_nEmitFrames;
    if (cut)
        SetRates(0, 0);
    CountFrame();
    return cut;
}

void ISfxParticle::SetSystemDirections(const vector3df* directions)
{
    // The array must hold m_nSystemCount entries. With speed 0.5, (3, 0, 4) becomes (0.6, 0, 0.8)
    // and is sent as (0.3, 0, 0.4); a zero vector stays zero.
    for (int i = 0; i < m_nSystemCount; ++i)
        SetSystemDirection(i, SfxNormalized(directions[i]) * m_fSpeed);
}

void ISfxParticle::Update()
{
    // Without this check a stopped effect would go on counting, and CountFrame would hide nodes
    // that StopEmitting leaves visible.
    if (!m_bPlaying)
        return;
    CountFrame();
}

void ISfxParticle::SetPosition(const vector3df& position)
{
    for (int i = 0; i < m_nSystemCount; ++i)
        if (m_pSystems[i].pNode)
            m_pSystems[i].pNode->setPosition(position);
}

void ISfxParticle::SetDirection(const vector3df& direction)
{
    // Passed on as given, neither normalised nor multiplied by m_fSpeed; the length of the vector
    // matters to the emitter.
    for (int i = 0; i < m_nSystemCount; ++i)
        SetSystemDirection(i, direction);
}

void ISfxParticle::ShowAll(bool visible)
{
    for (int i = 0; i < m_nSystemCount; ++i)
        if (m_pSystems[i].pNode)
            m_pSystems[i].pNode->setVisible(visible);
}

void ISfxParticle::SetSystemDirection(int i, const vector3df& direction)
{
    if (zoz::scene::IParticleEmitter* emitter = GetEmitter(i))
        emitter->setDirection(direction);
}

void ISfxParticle::SetSystemRates(int i, unsigned int minRate, unsigned int maxRate)
{
    if (zoz::scene::IParticleEmitter* emitter = GetEmitter(i)) {
        emitter->setMinParticlesPerSecond(minRate);
        emitter->setMaxParticlesPerSecond(maxRate);
    }
}

void ISfxParticle::SetRates(unsigned int minRate, unsigned int maxRate)
{
    for (int i = 0; i < m_nSystemCount; ++i)
        SetSystemRates(i, minRate, maxRate);
}

void ISfxParticle::BuildSystem(int i, int materialType, const char* texture, float width, float height)
{
    zoz::scene::ISceneManager* smgr = SfxSceneManager();
    zoz::video::IVideoDriver* driver = SfxVideoDriver();
    if (!smgr || i < 0 || i >= m_nSystemCount)
        return;
    zoz::scene::IParticleSystemSceneNode* node = smgr->addParticleSystemSceneNode(
        false, nullptr, -1, vector3df(0, 0, 0), vector3df(0, 0, 0), vector3df(1, 1, 1));
    // Stored before the null check, so a failed creation leaves the slot null. A node already in
    // the slot is not released here, so Unload must come before another Load.
    m_pSystems[i].pNode = node;
    if (!node)
        return;
    // The effect keeps a reference of its own, so that a scene emptied before
    // Unload leaves it nothing dangling to take down.
    node->grab();
    node->setPosition(vector3df(0, 0, 0));
    node->setMaterialType(static_cast<zoz::video::E_MATERIAL_TYPE>(materialType));
    node->setMaterialFlag(zoz::video::EMF_LIGHTING, false);
    // The node's quads face away from the camera as the driver winds them; a
    // billboard has no back to hide.
    node->setMaterialFlag(zoz::video::EMF_BACK_FACE_CULLING, false);
    node->setMaterialTexture(0, driver ? driver->getTexture(texture) : nullptr);
    node->setParticleSize(zoz::core::dimension2d<float>(width, height));
    // Hidden until BasePlay shows it.
    node->setVisible(false);
}

void ISfxParticle::SetBoxEmitter(int i, const SEmitterDesc& d)
{
    zoz::scene::IParticleSystemSceneNode* node = GetNode(i);
    if (!node)
        return;
    // The old emitter goes first, so if creation fails the system is left with none and simply
    // emits nothing.
    node->setEmitter(nullptr);
    zoz::scene::IParticleEmitter* emitter = node->createBoxEmitter(
        d.box, d.direction, d.minRate, d.maxRate, d.minColor, d.maxColor, d.lifeMin, d.lifeMax, d.maxAngle);
    node->setEmitter(emitter);
    // The create call hands over a reference and setEmitter takes its own; dropping ours leaves
    // the node as sole owner.
    if (emitter)
        emitter->drop();
}

void ISfxParticle::SetPointEmitter(int i, const SEmitterDesc& d)
{
    zoz::scene::IParticleSystemSceneNode* node = GetNode(i);
    if (!node)
        return;
    node->setEmitter(nullptr);
    zoz::scene::IParticleEmitter* emitter = node->createPointEmitter(
        d.direction, d.minRate, d.maxRate, d.minColor, d.maxColor, d.lifeMin, d.lifeMax, d.maxAngle);
    // Same ownership steps as for the box emitter; d.box is not used.
    node->setEmitter(emitter);
    if (emitter)
        emitter->drop();
}

namespace {

void AddAffector(zoz::scene::IParticleSystemSceneNode* node, zoz::scene::IParticleAffector* affector)
{
    if (!affector)
        return;
    // The node takes its own reference, so the creation reference is dropped and
    // removeAllAffectors can later free the affector.
    node->addAffector(affector);
    affector->drop();
}

} // namespace

void ISfxParticle::AddFadeOut(int i, zoz::video::SColor target, unsigned int ms)
{
    if (zoz::scene::IParticleSystemSceneNode* node = GetNode(i))
        AddAffector(node, node->createFadeOutParticleAffector(target, ms));
}

void ISfxParticle::AddSize(int i, float target, float variation, unsigned int growMs, unsigned int fadeMs)
{
    if (zoz::scene::IParticleSystemSceneNode* node = GetNode(i))
        AddAffector(node, node->createSizeAffector(target, variation, growMs, fadeMs));
}

void ISfxParticle::AddSpin(int i, unsigned int ms, float variation)
{
    if (zoz::scene::IParticleSystemSceneNode* node = GetNode(i))
        AddAffector(node, node->createSpinAffector(ms, variation));
}

void ISfxParticle::AddGravity(int i, const vector3df& gravity, unsigned int ms)
{
    if (zoz::scene::IParticleSystemSceneNode* node = GetNode(i))
        AddAffector(node, node->createGravityAffector(gravity, ms));
}

void ISfxParticle::AddRotation(int i, const vector3df& degreesPerSecond, const vector3df& pivot)
{
    if (zoz::scene::IParticleSystemSceneNode* node = GetNode(i))
        AddAffector(node, node->createRotationAffector(degreesPerSecond, pivot));
}

void ISfxParticle::AddAttraction(int i, const vector3df& point, float speed)
{
    if (zoz::scene::IParticleSystemSceneNode* node = GetNode(i))
        AddAffector(node, node->createAttractionAffector(point, speed, true, true, true, true));
}

void ISfxParticle::ClearAffectors(int i)
{
    if (zoz::scene::IParticleSystemSceneNode* node = GetNode(i))
        node->removeAllAffectors();
}

void ISfxParticle::StopEmitting()
{
    // The gentler counterpart of Stop: nodes stay visible and keep their affectors, so particles
    // in flight go on fading and moving until their lives end.
    for (int i = 0; i < m_nSystemCount; ++i)
        if (m_pSystems[i].pNode)
            m_pSystems[i].pNode->setEmitter(nullptr);
    m_bPlaying = false;
    m_bStopped = true;
    m_bPlayFlag = false;
}
