/*
 * Sets up a climbable stretch from two level properties, as a box body and two end points, then
 * keeps its view flag and hero distance current.
 */
#include "CActor_ClimbWall.h"

#include "ActorPatterns.h"
#include "CGameCamera.h"
#include "CTavrixPhysicsGeom.h"
#include "CVectorHelper.h"

void CActor_ClimbWall::Initialize()
{
    CActorBase::Initialize();
    m_fWidth = (float)PROPERTY_GET(1);
    m_fHeight = (float)PROPERTY_GET(2);
    AddBody(this, 3, m_fWidth, m_fHeight, 100.0f);
    SetCurrentAnimation(0, true);
    // A quarter turn from the facing: the ends lie along the wall.
    const zoz::core::vector3df along = CVectorHelper::Vec3FromDegreeAndLen(m_fWidth - 100.0f, m_nRotY + 16384);
    // With a width of 500 the ends lie 400 to either side of the position.
    m_vEnd[0] = m_vPosition - along;
    m_vEnd[1] = m_vPosition + along;
    UpdateRotateAndPosition();
}

void CActor_ClimbWall::UpdateRotateAndPosition()
{
    if (m_pPhysicsGeom)
        m_pPhysicsGeom->SetRotationY((float)m_nRotY * 360.0f / 65536.0f);
}

void CActor_ClimbWall::Update()
{
    // With this flag set, the view flag and distance keep their last values.
    if (m_bNoCameraClip)
        return;
    CGameCamera* camera = CameraOf(this);
    m_bInView = camera && camera->IsActorInView(this) ? 1 : 0;
    CalculateToHeroDistance();
    CActorBase::Update();
}
