#include "CActorStandIns.h"

#include "CVectorHelper.h"

void CActor_Enemy::MoveEnemy()
{
    m_vVelocity = CVectorHelper::Vec3FromDegreeAndLen((float)m_nSpeed, m_nRotY);
    m_vPosition += m_vVelocity * GetCurFrameUseTimeScaleFactor();
}
