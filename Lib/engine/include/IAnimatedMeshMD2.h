#pragma once

#include "IAnimatedMesh.h"

namespace zoz {
namespace scene {

/// The built-in MD2 animations, by their place in the built-in table.
enum EMD2_ANIMATION_TYPE {
    EMAT_STAND = 0,
    EMAT_RUN,
    EMAT_ATTACK,
    EMAT_PAIN_A,
    EMAT_PAIN_B,
    EMAT_PAIN_C,
    EMAT_JUMP,
    EMAT_FLIP,
    EMAT_SALUTE,
    EMAT_FALLBACK,
    EMAT_WAVE,
    EMAT_POINT,
    EMAT_CROUCH_STAND,
    EMAT_CROUCH_WALK,
    EMAT_CROUCH_ATTACK,
    EMAT_CROUCH_PAIN,
    EMAT_CROUCH_DEATH,
    EMAT_DEATH_FALLBACK,
    EMAT_DEATH_FALLFORWARD,
    EMAT_DEATH_FALLBACKSLOW,
    EMAT_BOOM,
    EMAT_COUNT
};

/// A key-frame mesh with named frame ranges. Its frame numbers are key
/// frames times 4; the two low bits step a quarter of the way to the next.
class IAnimatedMeshMD2 : public IAnimatedMesh
{
public:
    /// Frame range and speed of a built-in animation.
    virtual void getFrameLoop(EMD2_ANIMATION_TYPE l, s32& outBegin, s32& outEnd, s32& outFPS) const = 0;
    /// Frame range and speed of a named animation; false when there is none.
    virtual bool getFrameLoop(const c8* name, s32& outBegin, s32& outEnd, s32& outFPS) const = 0;
    virtual s32 getAnimationCount() const = 0;
    virtual const c8* getAnimationName(s32 nr) const = 0;
};

} // namespace scene
} // namespace zoz
