/*
 * Runs a prop's fall as a small simulation with a fixed step an update, ended by m_bLanded.
 * InitForCreate gives the start point and clears that flag, and from then on Update takes one step
 * at a time through UpdateRotateAndPosition. Landing freezes the position, while the base class's
 * placement and camera clipping go on as before.
 */
#include "CActor_DropWeapon.h"

#include "ActorPatterns.h"
#include "CBackGround.h"
#include "ISceneNode.h"

using zoz::core::vector3df;

void CActor_DropWeapon::LoadModel()
{
    if (!m_pSceneNode)
        m_pSceneNode = LoadActorScene("Actors/rake.bdae");
    AddNodeToScene();
}

void CActor_DropWeapon::InitForCreate(vector3df& drop, vector3df&)
{
    if (m_pSceneNode) {
        m_pSceneNode->setVisible(true);
        m_pSceneNode->setPosition(drop);
    }
    m_vPosition = drop;
    // FALL_STEP is added before the first move, so the steps run 60, 70, 80 and so on, reaching
    // the cap of 180 on the thirteenth.
    m_vVelocity.Y = -(float)START_FALL;
    m_bLanded = false;
}

void CActor_DropWeapon::InitForTemp()
{
    LoadModel();
    SetActive(true);
}

void CActor_DropWeapon::Initialize()
{
    CActorBase::Initialize();
    LoadModel();
    UpdateRotateAndPosition();
    if (m_pSceneNode)
        m_pSceneNode->setVisible(false);
}

void CActor_DropWeapon::Update() { UpdateRotateAndPosition(); }

void CActor_DropWeapon::UpdateRotateAndPosition()
{
    if (!m_bLanded) {
        // One step an update, not scaled by the frame time.
        m_vVelocity.X = m_vVelocity.Z = 0.0f;
        m_vVelocity.Y -= (float)FALL_STEP;
        if (m_vVelocity.Y < -(float)MAX_FALL)
            m_vVelocity.Y = -(float)MAX_FALL;
        vector3df next = m_vPosition + m_vVelocity;
        float ground = 0.0f;
        const bool found = m_pBackGround
                           && m_pBackGround->GetHeight(next.X, next.Z, 65535.0f, &ground, nullptr, nullptr, nullptr, 0,
                                                       nullptr);
        // The test looks at the next position, so a long step cannot pass through the ground: with
        // ground at 0 and next.Y at -50, the rake is set to 10.
        if (found && next.Y <= ground + (float)REST_HEIGHT) {
            m_bLanded = true;
            SetCurrentAnimation(1, false);
            next.Y = ground + (float)REST_HEIGHT;
        } else if (!found && !(next.Y > LOWEST_GROUND)) {
            // Over a spot with no ground it falls out of the stage and stays
            // where the height queries end, without toppling over.
            m_bLanded = true;
            next.Y = LOWEST_GROUND;
        }
        m_vPosition = next;
    }
    CActorBase::UpdateRotateAndPosition();
    CActorBase::UpdateForCameraClip();
}
