#pragma once

// The records of a binary Collada document as they lie in a loaded, relocated
// resource image (little-endian, every field 32 bits unless noted). They are
// used in place: never constructed, copied or freed by the runtime. Fields
// that hold a library index in the file and a reference once the document is
// post-processed are declared as references; the validator and the post-load
// step are the only code that reads them as indices.

#include "ResFile.h"
#include "zozTypes.h"

namespace zoz {
namespace collada {

struct SImage;
struct SEffect;
struct SMesh;
struct SNode;

/// A key source of an animation: a count and its elements.
struct SSource {
    u32 Reserved;
    s32 Count;
    res::Ptr<u8> Data;
};

struct SSampler {
    /// 0 step, otherwise linear.
    u32 Interpolation;
    /// Indices into the animation's sources in the file (-1 allowed for the
    /// tangents); references once post-processed.
    res::Ptr<SSource> Input;
    res::Ptr<SSource> Output;
    res::Ptr<SSource> InTangent;
    res::Ptr<SSource> OutTangent;
};

struct SChannel {
    u32 Reserved;
    res::String Target;
    s32 Type;
    u8 SubIndex;
    u8 Padding[3];
};

struct SAnimation {
    u32 Reserved[2];
    res::Ptr<SSource> Sources;
    s32 SamplerCount;
    res::Ptr<SSampler> Samplers;
    s32 ChannelCount;
    res::Ptr<SChannel> Channels;
    /// Not used here: the runtime keeps the track kind beside the image.
    u32 Track;
    res::Ptr<u8> DefaultValue;
};

/// A named range of the document's animations, in milliseconds.
struct SAnimationClip {
    res::String Name;
    s32 Start;
    s32 End;
};

struct SLibraryAnimationClips {
    res::vector<SAnimationClip> Clips;
};

struct SCamera {
    res::String Id;
    /// 0 perspective, otherwise orthographic.
    u32 Projection;
    /// Horizontal field of view in degrees, or the horizontal magnification.
    f32 XFovOrMag;
    f32 Aspect;
    f32 Near;
    f32 Far;
    /// "#" and the target node's id, or empty.
    res::String Target;
};

struct SLight {
    res::String Id;
    u32 Reserved;
    /// 0 ambient, 1 point, 2 spot, 3 directional.
    u32 Kind;
    u8 Color[4];
    f32 Intensity;
    /// Point: three attenuation factors; spot: those, then cone and falloff.
    res::Ptr<f32> Parameters;
};

/// The frames of an animated image: a word, then the animation that plays them.
struct SImageSequence {
    u32 Reserved;
    SAnimation Animation;
};

struct SImage {
    res::String Id;
    u32 Reserved;
    res::String FileName;
    /// 0 a single texture, 1 a sequence of textures.
    s32 Animated;
    /// The sequence of an animated image; 0 for a single one (its texture is
    /// kept by the resource file).
    res::Ptr<SImageSequence> Sequence;
};

/// A surface of an effect: an image index in the file, then the image.
struct SSurface {
    res::Ptr<SImage> Image;
};

/// A sampler of an effect: a surface index in the file, then the surface.
struct SSamplerRef {
    res::Ptr<SSurface> Surface;
};

struct STextureEntry {
    /// A sampler index of the same effect in the file, then the sampler.
    res::Ptr<SSamplerRef> Sampler;
    u32 Reserved;
    f32 OffsetU;
    f32 OffsetV;
    f32 Rotation;
    f32 ScaleU;
    f32 ScaleV;
};

struct STextureList {
    s32 Count;
    res::Ptr<STextureEntry> Items;
};

/// A colour or a texture list, chosen by the kind byte (1: textures).
struct SColorOrTexture {
    u8 Kind;
    u8 Padding[3];
    res::Ptr<u8> Value;

    bool isTexture() const { return Kind == 1; }
    /// The four colour bytes (red first), or null.
    const u8* color() const { return Kind == 1 ? nullptr : Value.get(); }
    const STextureList* textures() const { return Kind == 1 ? reinterpret_cast<const STextureList*>(Value.get()) : nullptr; }
};

struct SEffect {
    res::String Id;
    u32 Reserved4;
    SColorOrTexture Ambient;
    SColorOrTexture Diffuse;
    SColorOrTexture Specular;
    SColorOrTexture Emission;
    f32 Shininess;
    SColorOrTexture Fifth;
    u32 Reserved52;
    /// Its kind byte tells whether the transparency is a texture.
    SColorOrTexture Transparent;
    f32 Transparency;
    u32 Reserved68;
    u32 DoubleSided;
    res::vector<SSamplerRef> Samplers;
    res::vector<SSurface> Surfaces;
};

struct SMaterial {
    res::String Id;
    u32 Reserved4[5];
    /// An effect index in the file, then the effect.
    res::Ptr<SEffect> Effect;
    u32 Additive;
    u8 OverrideColor[4];
    /// Image indices in the file (-1 none), then the images or null.
    res::Ptr<SImage> BaseImage;
    res::Ptr<SImage> ReflectionImage;
    f32 ReflectionParameter;
    u32 Transparent;
    u32 Reserved52;
    u32 BackFaceCulling;
    u32 FrontFaceCulling;
};

/// A source array of the separate-array vertex layout.
struct SMeshSource {
    u32 Type;
    s32 ValueCount;
    res::Ptr<u8> Values;
};

/// The vertex block of the interleaved layout; the per-slot tables have one
/// entry per slot that the buffers name.
struct SInterleavedVertices {
    u32 Stride;
    u32 VertexCount;
    res::Ptr<u32> Offsets;
    u32 Reserved12;
    res::Ptr<u32> Types;
    u32 Reserved20;
    /// Per slot: scale x, y, z and offset x, y, z, or null.
    res::Ptr<res::Ptr<f32>> Dequantisation;
    res::Ptr<u8> Data;
};

struct SMeshBuffer {
    u32 PrimitiveKind;
    u32 Reserved[2];
    s8 PositionSlot;
    s8 NormalSlot;
    u8 Reserved14[2];
    s8 TexCoord0Slot;
    u8 Reserved17[2];
    s8 TexCoord1Slot;
    u8 Reserved20[2];
    s8 ColorSlot;
    u8 Reserved23;
    u32 IndexCount;
    res::Ptr<u16> Indices;
    s16 FirstVertex;
    s16 LastVertex;
    f32 Box[6];
};

struct SMesh {
    /// 0 one source array per slot, otherwise one interleaved block.
    u32 Layout;
    u32 Reserved;
    /// SMeshSource[slots] or SInterleavedVertices.
    res::Ptr<u8> Data;
    res::vector<SMeshBuffer> Buffers;
    f32 Box[6];

    const SMeshSource* sources() const { return reinterpret_cast<const SMeshSource*>(Data.get()); }
    const SInterleavedVertices* interleaved() const { return reinterpret_cast<const SInterleavedVertices*>(Data.get()); }
};

struct SGeometry {
    res::String Id;
    u32 Reserved;
    /// 0 a mesh, the only kind built.
    s32 Kind;
    res::Ptr<SMesh> Mesh;
};

struct SController {
    /// 0 skin, 1 morph.
    s32 Kind;
    res::String Id;
    res::Ptr<u8> Body;
};

/// A morph controller's body: a base mesh and weighted targets.
struct SMorph {
    /// "#" and the id of the base geometry (or controller).
    res::String Source;
    /// 0 normalised (the base weighs 1 minus the targets), else relative.
    s32 Method;
    u32 Reserved8[2];
    s32 TargetCount;
    /// Geometry indices in the file, then references.
    res::Ptr<res::Ptr<SGeometry>> Targets;
    u32 Reserved24;
    /// One default weight per target.
    res::Ptr<f32> Weights;
};

/// A skin controller's body: the skinned mesh, joints and influences.
struct SSkin {
    /// "#" and the id of the geometry or morph controller skinned.
    res::String Source;
    f32 BindShape[16];
    s32 JointCount;
    /// Scope ids of the joint nodes.
    res::Ptr<res::String> JointNames;
    u32 Reserved76;
    /// One 16-float matrix per joint.
    res::Ptr<f32> InverseBindMatrices;
    /// Number of weights.
    s32 WeightCount;
    res::Ptr<f32> Weights;
    u32 Reserved92;
    /// One influence count per vertex of the source.
    res::Ptr<u8> InfluenceCounts;
    u32 Reserved100;
    /// (joint index, weight index) per influence, vertex after vertex.
    res::Ptr<u16> Influences;
    s32 JointBoxCount;
    /// Per joint: minimum and maximum corner in the joint's own space.
    res::Ptr<f32> JointBoxes;
};

/// A particle emitter: the parameters of one model-based particle system.
struct SEmitter {
    res::String Id;
    u32 Reserved4;
    /// 0 box, 1 sphere, 2 cylinder.
    u32 Kind;
    /// Box: depth, width, height; sphere: radius; cylinder: radius, height.
    res::Ptr<f32> Extents;
    u32 Reserved16[2];
    u32 MaxParticles;
    u32 Reserved28;
    f32 BirthRate;
    u32 Reserved36;
    f32 Life;
    f32 LifeVariation;
    f32 TargetSize;
    f32 SizeVariation;
    f32 SizeGrowthTime;
    f32 SizeFadeTime;
    f32 Speed;
    f32 SpeedVariation;
    /// 0 random, 1 a direction and its variation, 2 a variation alone.
    u32 DirectionKind;
    res::Ptr<f32> DirectionValues;
    u32 Reserved80[3];
    f32 AnimOffset;
    f32 AnimOffsetVariation;
    u32 AnimKeyMappingType;
    f32 AnimLength;
    f32 AnimLengthVariation;
    f32 AnimScaleMultiplier;
    f32 AnimScaleMultiplierVariation;
    u32 Reserved120[6];
};

/// A particle force: gravity, wind or deflector, with its parameter block.
struct SForce {
    res::String Id;
    u32 Reserved4;
    /// 0 gravity, 1 wind, 2 deflector.
    s32 Kind;
    res::Ptr<u8> Parameters;

    /// Bytes of a kind's parameter block; 0 for an unknown kind.
    static u32 parameterBytes(s32 kind) { return kind == 0 ? 12u : kind == 1 ? 24u : kind == 2 ? 28u : 0u; }
};

/// How many extent and direction values an emitter's kinds carry.
inline u32 emitterExtentCount(u32 kind) { return kind == 0 ? 3u : kind == 1 ? 1u : kind == 2 ? 2u : 0u; }
inline u32 emitterDirectionCount(u32 kind) { return kind == 1 ? 4u : kind == 2 ? 2u : 0u; }

struct SMaterialBinding {
    /// Another .bdae file holding the material (geometry instances only).
    res::String File;
    /// "#" and the material id, used with File.
    res::String Url;
    /// The material's index in this file's library, used without File.
    s32 Index;
    u32 Reserved[2];
};

/// The head of every instance record: the URL at +4.
struct SInstance {
    res::String File;
    res::String Url;
};

/// Geometry, controller and emitter instances.
struct SInstanceGeometry {
    res::String File;
    res::String Url;
    u32 Reserved;
    res::vector<SMaterialBinding> Bindings;
    s32 RenderingLayer;
};
typedef SInstanceGeometry SInstanceController;

struct SInstanceEmitter : SInstanceGeometry {
    res::vector<res::String> Emitters;
};

/// One interchangeable module of a category: a skin controller instance,
/// whose URL ("#" and the controller id) names the module.
struct SModularModule {
    u32 Reserved;
    res::Ptr<SInstanceGeometry> Instance;
};

struct SModularCategory {
    res::String Name;
    /// The name of the module chosen when the mesh is built.
    res::String DefaultModule;
    s32 ModuleCount;
    res::Ptr<SModularModule> Modules;
};

/// A body assembled from one module per category.
struct SInstanceModularSkin {
    s32 CategoryCount;
    res::Ptr<SModularCategory> Categories;
    /// Slots beyond the categories (without a category record).
    s32 FurtherSlots;
    /// Where other instances keep their material bindings; not read.
    u32 Reserved[2];
    /// Given to the built node, at the same place as in other instances.
    s32 RenderingLayer;
};

struct SNodeInstance {
    enum E_TYPE {
        CAMERA = 1,
        CONTROLLER = 2,
        GEOMETRY = 3,
        LIGHT = 4,
        EMITTER = 9,
        FORCE = 10,
        MODULAR_SKIN = 11
    };
    s32 Type;
    res::Ptr<u8> Instance;
};

struct SUserProperty {
    res::String Text;
};

/// How a billboard node turns to the viewer.
struct SBillboard {
    /// 2: turn about the second axis only; otherwise turn freely.
    u32 AxisMode;
    /// 2: face the view plane; otherwise face the camera's position.
    u32 TargetMode;
    /// The node-local axis turned toward the viewer.
    f32 FirstAxis[3];
    /// Free turning: the axis kept closest to the camera's up; otherwise the
    /// rotation axis.
    f32 SecondAxis[3];
};

struct SNode {
    res::String Id;
    res::String Name;
    res::String ScopeId;
    f32 Position[3];
    f32 Rotation[4];
    f32 Scale[3];
    u32 Reserved;
    res::vector<SNode> Children;
    res::vector<SNodeInstance> Instances;
    res::Ptr<SUserProperty> UserProperty;
    /// The billboard parameters of a node that faces the viewer, or null.
    res::Ptr<SBillboard> Billboard;
};

struct SVisualScene {
    res::String Id;
    res::String Name;
    res::vector<SNode> Nodes;
};

struct SSceneInstance {
    /// 6: an instance of a visual scene.
    s32 Type;
    res::Ptr<SInstance> Instance;
};

/// The event strings of one key time of the triggered-events record.
struct SEventList {
    s32 Count;
    res::Ptr<res::String> Events;
};

/// Named events at key times (milliseconds, ascending), one list per key.
struct STriggeredEvents {
    u32 Reserved0;
    s32 KeyCount;
    res::Ptr<s32> KeyTimes;
    u32 Reserved12;
    res::Ptr<SEventList> Lists;
};

/// The document root.
struct SCollada {
    res::String Version;
    /// 0 X, 1 Y, 2 Z.
    s32 UpAxis;
    s32 PostProcessed;
    s32 SharedKeys;
    res::vector<SAnimation> Animations;
    res::Ptr<STriggeredEvents> TriggeredEvents;
    SLibraryAnimationClips AnimationClips;
    res::vector<SCamera> Cameras;
    res::vector<SLight> Lights;
    res::vector<SImage> Images;
    res::vector<SEffect> Effects;
    res::vector<SMaterial> Materials;
    res::vector<SGeometry> Geometries;
    res::vector<SController> Controllers;
    res::vector<SEmitter> Emitters;
    res::vector<SForce> Forces;
    res::vector<SVisualScene> VisualScenes;
    res::vector<SSceneInstance> SceneInstances;
};

static_assert(sizeof(SAnimation) == 36, "animation record");
static_assert(sizeof(SSampler) == 20, "sampler record");
static_assert(sizeof(SChannel) == 16, "channel record");
static_assert(sizeof(SCamera) == 28, "camera record");
static_assert(sizeof(SLight) == 24, "light record");
static_assert(sizeof(SImage) == 20, "image record");
static_assert(sizeof(STextureEntry) == 28, "texture entry");
static_assert(sizeof(SEffect) == 92, "effect record");
static_assert(sizeof(SMaterial) == 64, "material record");
static_assert(sizeof(SMeshBuffer) == 60, "mesh buffer record");
static_assert(sizeof(SMesh) == 44, "mesh record");
static_assert(sizeof(SInterleavedVertices) == 32, "interleaved block");
static_assert(sizeof(SGeometry) == 16, "geometry record");
static_assert(sizeof(SController) == 12, "controller record");
static_assert(sizeof(SMorph) == 32, "morph record");
static_assert(sizeof(SSkin) == 116, "skin record");
static_assert(sizeof(SEmitter) == 144, "emitter record");
static_assert(sizeof(SForce) == 16, "force record");
static_assert(sizeof(SMaterialBinding) == 20, "material binding");
static_assert(sizeof(SInstanceGeometry) == 24, "instance header");
static_assert(sizeof(SInstanceEmitter) == 32, "emitter instance");
static_assert(sizeof(SNode) == 80, "node record");
static_assert(sizeof(SModularCategory) == 16, "modular skin category");
static_assert(sizeof(SModularModule) == 8, "modular skin module");
static_assert(sizeof(SInstanceModularSkin) == 24, "modular skin instance");
static_assert(sizeof(SBillboard) == 32, "billboard parameters");
static_assert(sizeof(SVisualScene) == 16, "visual scene record");
static_assert(sizeof(SCollada) == 124, "document root");
static_assert(sizeof(STriggeredEvents) == 20, "triggered events record");
static_assert(sizeof(SEventList) == 8, "event list");

/// Byte-wise equality of record text with a wanted name; null matches nothing.
bool sameText(const res::String& text, const c8* name);

/// The id after the leading hash sign of a URL, or null.
const c8* urlTarget(const res::String& url);

} // namespace collada
} // namespace zoz
