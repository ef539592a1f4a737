#pragma once

#include "IAnimatedMesh.h"
#include "SSkinMeshBuffer.h"
#include "matrix4.h"
#include "quaternion.h"
#include "vector3d.h"
#include "zozArray.h"
#include "zozString.h"

namespace zoz {
namespace scene {

class IAnimatedMeshSceneNode;
class IBoneSceneNode;
class ISceneManager;

/// How key values between two keys are found.
enum E_INTERPOLATION_MODE {
    /// The value of the next key.
    INTERPOLATE_CONSTANT = 0,
    /// Linear for positions and scales, spherical for rotations.
    INTERPOLATE_LINEAR = 1
};

/// An animated mesh driven by a joint hierarchy: buffers whose vertices are
/// bound to joints by weights, and per-joint keys over a frame axis. Loaders
/// fill it through the create operations and call finalize once.
class ISkinnedMesh : public IAnimatedMesh
{
public:
    struct SJointPositionKey
    {
        SJointPositionKey() : Frame(0.f) {}
        f32 Frame;
        core::vector3d<f32> Position;
    };

    struct SJointScaleKey
    {
        SJointScaleKey() : Frame(0.f) {}
        f32 Frame;
        core::vector3d<f32> Scale;
    };

    struct SJointRotationKey
    {
        SJointRotationKey() : Frame(0.f), Rotation(0, 0, 0, 1) {}
        f32 Frame;
        core::quaternion Rotation;
    };

    /// One vertex's bond to a joint.
    struct SVertexWeight
    {
        SVertexWeight() : BufferIndex(0), VertexIndex(0), Strength(0.f), MovedFlag(0) {}
        u16 BufferIndex;
        u32 VertexIndex;
        f32 Strength;
        /// The vertex's entry in the mesh's moved flags, set when skinning is prepared.
        bool* MovedFlag;
        /// Position and normal of the vertex in the rest pose.
        core::vector3d<f32> RestPosition;
        core::vector3d<f32> RestNormal;
    };

    /// One joint; the mesh owns every joint.
    struct SJoint
    {
        SJoint()
            : AnimatedRotation(0, 0, 0, 1), AnimationSource(0), UsesGlobalSkinningSpace(false),
              PositionHint(-1), ScaleHint(-1), RotationHint(-1)
        {
        }

        core::stringc Name;
        /// Rest transform relative to the parent joint.
        core::CMatrix4<f32> LocalMatrix;
        core::array<SJoint*> Children;
        /// Buffers moved rigidly with this joint.
        core::array<u32> AttachedBuffers;
        core::array<SJointPositionKey> PositionKeys;
        core::array<SJointScaleKey> ScaleKeys;
        core::array<SJointRotationKey> RotationKeys;
        core::array<SVertexWeight> Weights;
        /// Rest transform in mesh space.
        core::CMatrix4<f32> GlobalMatrix;
        core::CMatrix4<f32> GlobalAnimatedMatrix;
        core::CMatrix4<f32> LocalAnimatedMatrix;
        core::vector3d<f32> AnimatedPosition;
        core::vector3d<f32> AnimatedScale;
        core::quaternion AnimatedRotation;
        /// Maps mesh space into the joint's rest space.
        core::CMatrix4<f32> InverseBindMatrix;
        /// The joint whose keys animate this one.
        SJoint* AnimationSource;
        /// The local animated matrix is already in mesh space.
        bool UsesGlobalSkinningSpace;
        /// Index of the key found by the last lookup of each kind.
        s32 PositionHint;
        s32 ScaleHint;
        s32 RotationHint;
    };

    virtual u32 getJointCount() const = 0;
    /// The joint's name, or null for an index out of range.
    virtual const c8* getJointName(u32 number) const = 0;
    /// Index of the first joint of that name, or -1.
    virtual s32 getJointNumber(const c8* name) const = 0;
    /// Takes the keys of the equally named joints of another mesh; false
    /// when some joint found no match.
    virtual bool useAnimationFrom(const ISkinnedMesh* mesh) = 0;
    virtual void updateNormalsWhenAnimating(bool on) = 0;
    virtual void setInterpolationMode(E_INTERPOLATION_MODE mode) = 0;
    /// Evaluates the keys at a frame, blending with the previous pose.
    virtual void animateMesh(f32 frame, f32 blend) = 0;
    /// Computes the joint matrices and deforms the vertices.
    virtual void skinMesh() = 0;
    /// Turns every buffer into tangent vertices and computes their frames.
    virtual void convertMeshToTangents() = 0;
    /// Leaves the vertices in the rest pose for the renderer to skin.
    virtual bool setHardwareSkinning(bool on) = 0;

    virtual core::array<SSkinMeshBuffer*>& getMeshBuffers() = 0;
    virtual core::array<SJoint*>& getAllJoints() = 0;
    virtual const core::array<SJoint*>& getAllJoints() const = 0;

    /// Ends loading: roots, cleaned keys, bind matrices, weights, box.
    virtual void finalize() = 0;
    virtual SSkinMeshBuffer* createBuffer() = 0;
    virtual SJoint* createJoint(SJoint* parent = 0) = 0;
    virtual SVertexWeight* createWeight(SJoint* joint) = 0;
    virtual SJointPositionKey* createPositionKey(SJoint* joint) = 0;
    virtual SJointScaleKey* createScaleKey(SJoint* joint) = 0;
    virtual SJointRotationKey* createRotationKey(SJoint* joint) = 0;
    /// True when nothing animates.
    virtual bool isStatic() = 0;
};

} // namespace scene
} // namespace zoz
