#pragma once

// The head of every built scene and its registries of what was built in it.

#include "CColladaSceneNode.h"
#include "CColladaDeclarations.h"
#include "CTextNumbers.h"
#include "zozArray.h"

#include <unordered_map>

namespace zoz {
namespace collada {

class CMaterial;

/// The registries of a built scene, in insertion order. Materials and images
/// are held with one reference each; the others are not referenced.
class IRootSceneNode {
public:
    virtual ~IRootSceneNode() {}
    /// Appends to the skinned-mesh registry.
    virtual void addSkinnedMesh(scene::CColladaSkinnedMesh* mesh) { SkinnedMeshes.push_back(mesh); }

    /// The scene-node side of the root.
    virtual scene::ISceneNode* getSceneNode() = 0;

    /// The first cached material or image whose id equals the name, or null.
    /// The registries only grow: what was appended since the last look-up
    /// is indexed then.
    CMaterial* findMaterial(const c8* id) const;
    CImage* findImage(const c8* id) const;
    /// The first particle system node whose UID equals the name ignoring
    /// case, or null (indexed as the material and image registries are).
    CParticleSystemSceneNode* getParticleSystem(const c8* name) const;

    core::array<CParticleSystemSceneNode*> ParticleSystems;
    core::array<scene::CColladaSkinnedMesh*> SkinnedMeshes;
    core::array<scene::CColladaMorphingMesh*> MorphingMeshes;
    core::array<scene::ISceneNode*> Cameras;
    core::array<CMaterial*> Materials;
    core::array<CImage*> Images;
    core::array<scene::ISceneNode*> Lights;

    /// What one scene may build: its scene nodes, and the buffers of its
    /// meshes (each instance of a geometry builds a mesh of its own). Records
    /// that many nodes share, or a geometry that many nodes instance, build
    /// once for each of them; past either cap nothing more is built and the
    /// scene is refused. The scenes of the sample bundle build at most 55
    /// nodes (instances count as nodes) and 50 buffers; a buffer object costs
    /// some 470 bytes.
    static const u32 MaxSceneNodes = 131072;
    static const u32 MaxSceneBuffers = 16384;
    /// The particles that the scene's emitters may keep together: each
    /// emitter instance keeps room for its own (a few hundred bytes a
    /// particle), so many instances of one emitter cost many times its
    /// particles. The sample bundle's emitters keep 80 at most; this is
    /// sixteen emitters that keep as many as can be drawn.
    static const u32 MaxSceneParticles = 262144;
    /// Takes nodes, buffers and particles from what the scene may still
    /// build; false (and nothing taken) when they do not fit, and from then
    /// on. Once the scene is built (endBuild), what it builds again in place
    /// of what it lets go (a body's modules switched) is not counted: always
    /// true.
    bool spendBuild(u32 nodes, u64 buffers, u64 particles = 0);
    void endBuild() { BuildEnded = true; }
    bool isPastBuildBudget() const { return PastBuildBudget; }
    u32 getBuiltNodes() const { return BuiltNodes; }
    u32 getBuiltBuffers() const { return BuiltBuffers; }
    u32 getBuiltParticles() const { return BuiltParticles; }

protected:
    /// Texts in the range (the scene's own file) never change while the
    /// scene lives: look-ups by them are remembered.
    void setStableTexts(const void* begin, size_t size);

private:
    /// A registry by the numbers of its entries' ids (UIDs for particle
    /// systems, ignoring case), the first entry of a text kept.
    struct SRegistryIndex {
        explicit SRegistryIndex(bool foldCase) : Texts(foldCase) {}
        CTextNumbers Texts;
        std::unordered_map<s32, u32> Entries;
        u32 Indexed = 0;
    };
    template <class T, class Key>
    static T* findInRegistry(const core::array<T*>& registry, SRegistryIndex& index, const c8* name, Key key);

    mutable SRegistryIndex MaterialIndex{false}, ImageIndex{false}, ParticleSystemIndex{true};
    u32 BuiltNodes = 0;
    u32 BuiltBuffers = 0;
    u32 BuiltParticles = 0;
    bool PastBuildBudget = false;
    bool BuildEnded = false;
};

class CRootSceneNode : public IRootSceneNode, public CSceneNode {
public:
    explicit CRootSceneNode(const CColladaDatabase& database);
    ~CRootSceneNode() override;

    void addSkinnedMesh(scene::CColladaSkinnedMesh* mesh) override;
    scene::ISceneNode* getSceneNode() override { return this; }

    /// The absolute path of the file the scene was built from.
    const c8* getUID() const override;
    void OnAnimate(u32 timeMs) override;
    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;
    void OnRegisterSceneNode() override;
    scene::ESCENE_NODE_TYPE getType() const override { return ESNT_COLLADA_ROOT; }

    bool isConstructed() const { return Constructed; }
    void setConstructed(bool constructed) { Constructed = constructed; }
    /// 1 animate every frame; 0 only while the scene box is in view; else never.
    s32 getAnimationMode() const { return AnimationMode; }
    void setAnimationMode(s32 mode) { AnimationMode = mode; }
    const core::aabbox3d<f32>& getSceneBox() const { return SceneBox; }
    core::aabbox3d<f32>& getSceneBox() { return SceneBox; }

    /// What getSceneNodeFromUID and getSceneNodeFromScopeID of the root find,
    /// through an index of the tree that is rebuilt only when a scene tree
    /// has changed since it was made.
    scene::ISceneNode* findNodeByUID(const c8* uid);
    scene::ISceneNode* findNodeByScopeID(const c8* scopeId);

private:
    /// Nodes by the numbers of their texts ignoring case, the first in
    /// pre-order kept.
    typedef std::unordered_map<s32, scene::ISceneNode*> NodeMap;
    void indexTree();
    void indexSubtree(scene::ISceneNode* node);

    CTextNumbers UIDs{true}, ScopeIDs{true};
    NodeMap NodesByUID, NodesByScopeID;
    bool TreeIndexed = false;
    u32 TreeIndexRevision = 0;

    bool Constructed;
    s32 AnimationMode;
    u32 LastAnimationTime;
    core::aabbox3d<f32> SceneBox;
};

/// The first node at or below start, in pre-order, whose UID (scope id)
/// equals the text ignoring case, or null: under a scene root through the
/// root's index, elsewhere by walking the subtree.
scene::ISceneNode* findSceneNodeFromUID(scene::ISceneNode* start, const c8* uid);
scene::ISceneNode* findSceneNodeFromScopeID(scene::ISceneNode* start, const c8* scopeId);

} // namespace collada
} // namespace zoz
