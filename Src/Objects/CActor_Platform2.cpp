/*
 * Advances a spin helper each frame and derives the model's rotation, the places of the three
 * collision boxes and the passenger's turn from its result. Initialize stores the model's starting
 * rotation and calls InitPhysics, which creates the boxes at the centre; UpdateState then moves
 * them out onto their ring. Update works out the turn before it refreshes the passenger and the
 * model's position.
 */
#include "CActor_Platform2.h"

#include "ActorPatterns.h"
#include "CActor_AIMoves.h"
#include "CActor_Hero.h"
#include "CSpecialFXManager.h"
#include "CTavrixPhysics.h"
#include "CTavrixPhysicsGeom.h"
#include "CVectorHelper.h"
#include "ISceneNode.h"
#include "PropSupport.h"
#include "SFX_3DSprite.h"

#include <cmath>

using zoz::core::vector3df;

namespace {

const float kPi = 3.14159265f;
const float kDegrees = 57.2958f;

struct Platform2Kind {
    const char* model;
    float boxX, boxY, boxZ;
    float radius;
    float angle[CActor_Platform2::BOXES];
    float yaw[CActor_Platform2::BOXES];
    bool waterRings;
};

const Platform2Kind kLarge = {"Actors/circle1.bdae", 800, 300, 300, 2250, {180, 145, 215}, {95, 60, 130}, true};
const Platform2Kind kSmall = {"Actors/circle2.bdae", 400, 300, 300, 1100, {180, 145, 215}, {90, 55, 125}, false};

const Platform2Kind& kindOf(int type) { return type == 115 ? kLarge : kSmall; }

const int kWaterRingMs = 300;

} // namespace

CActor_Platform2::CActor_Platform2() : m_pSpinAI(IActor_AI::CreateActorAI(EAAI_SPIN_MOVE, nullptr)) {}

CActor_Platform2::~CActor_Platform2()
{
    delete m_pSpinAI;
    props::ReleaseNode(m_pShadowNode);
}

void CActor_Platform2::Initialize()
{
    CActorBase::Initialize();
    if (!m_pSceneNode)
        m_pSceneNode = LoadActorScene(kindOf(m_nType).model);
    AddNodeToScene();
    // The base version is named because the override here sets only the position. The rotation
    // read next is the one every later turn is multiplied onto.
    CActorBase::UpdateRotateAndPosition();
    if (m_pSceneNode)
        m_qInitialRotation = m_pSceneNode->getRotation();
    InitPhysics();
    m_bNoCameraClip = true;
    SetVisiable(true);
    SetActive(true);
    if (!m_pShadowNode) {
        m_pShadowNode = LoadActorScene("Actors/shadow.bdae");
        if (m_pShadowNode) {
            m_pShadowNode->setVisible(false);
            props::AddToSceneRoot(m_pShadowNode);
        }
    }
    m_nSpinning = 1;
    // Degrees per second become radians per ms: 90 gives 90 * pi / 180 / 1000, about 0.00157.
    m_fSpinRate = (float)PROPERTY_GET(1) * kPi / 180.0f / 1000.0f;
    if (m_pSpinAI) {
        CActor_AISpinMove::InitParam spin;
        spin.axis = vector3df(0.0f, -1.0f, 0.0f);
        spin.angularSpeed = m_fSpinRate;
        m_pSpinAI->Initialize(&spin);
    }
    m_nWaterRingTimer = 0;
}

void CActor_Platform2::InitPhysics()
{
    const vector3df d = m_vDirectionPoint - m_vPosition;
    // Z is negated to match UpdateState, which places a box at X + r cos, Z - r sin. Both must use
    // the same sense, or the boxes no longer line up with the direction point.
    m_fStartAngle = CVectorHelper::RadiusFromCoofdinate(d.X, -d.Z) * kDegrees;
    if (m_fStartAngle >= 360.0f)
        m_fStartAngle -= 360.0f;
    const Platform2Kind& kind = kindOf(m_nType);
    CTavrixPhysics* world = CollisionWorldOf(this);
    for (int i = 0; i < BOXES; ++i) {
        m_fBoxAngle[i] = kind.angle[i];
        m_fRingRadius[i] = kind.radius;
        m_fBoxYaw[i] = kind.yaw[i];
        // The angles are written on each call, but a box that exists is kept, so a repeated
        // Initialize adds no second set.
        if (!world || m_pBoxes[i])
            continue;
        CTavrixPhysicsGeom* box =
            world->AddOnePhysicsGeom(m_vPosition, 0.0f, CTavrixPhysicsGeom::TYPE_BOX, kind.boxX, kind.boxY, kind.boxZ);
        if (!box)
            continue;
        box->m_nFlags = (box->m_nFlags & ~0xFF) | BODY_FLAGS_SOLID;
        box->m_pOwner = this;
        m_pBoxes[i] = box;
    }
}

void CActor_Platform2::Update()
{
    UpdateState();
    m_Passenger.Update(this);
    UpdateRotateAndPosition();
}

void CActor_Platform2::UpdateRotateAndPosition()
{
    if (m_pSceneNode)
        m_pSceneNode->setPosition(m_vPosition);
}

void CActor_Platform2::UpdateState()
{
    m_vPrevPosition = m_vPosition;
    if (m_nSpinning != 1 || !m_pSpinAI)
        return;
    m_pSpinAI->Update((int)m_fFrameTime);
    IAIStateData spin;
    m_pSpinAI->GetAIStateData(&spin);
    const zoz::core::quaternion turn(spin.values[0], spin.values[1], spin.values[2], spin.values[3]);
    // Both are in 65536ths of a turn: the total angle places the boxes, this frame's step turns
    // the passenger.
    const int angle = spin.intAt(4), step = spin.intAt(5);
    if (m_pSceneNode)
        m_pSceneNode->setRotation(m_qInitialRotation * turn);

    if (kindOf(m_nType).waterRings) {
        m_nWaterRingTimer += (int)m_fFrameTime;
        if (m_nWaterRingTimer > kWaterRingMs) {
            // The remainder is kept so that short frames still average one ring per 300 ms: at 33
            // ms a frame, the tenth reaches 330, sends a ring and leaves 30.
            m_nWaterRingTimer -= kWaterRingMs;
            const vector3df at = props::ChildPosition(m_pSceneNode, "Dummy01") - vector3df(0.0f, 120.0f, 0.0f);
            CSpecialFXManager* fx = EffectsOf(this);
            if (SSfx3DSprite* ring = fx ? fx->GetWaterWaveYellowEffectSprite() : nullptr) {
                if (ring->pNode)
                    ring->pNode->setScale(vector3df(5.0f, 5.0f, 5.0f));
                ring->PlayAt(at.X, at.Y, at.Z);
            }
        }
    }

    const float a = (float)angle * 360.0f / 65536.0f;
    for (int i = 0; i < BOXES; ++i) {
        CTavrixPhysicsGeom* box = m_pBoxes[i];
        if (!box)
            continue;
        // Example for the large kind with start angle 0, box 0 and a quarter turn (16384, so a is
        // 90): theta is 270 degrees, which puts the box at X + 0, Z + 2250.
        const float theta = (m_fStartAngle + m_fBoxAngle[i] + a) / kDegrees;
        const float r = m_fRingRadius[i];
        box->m_vPosition = vector3df(m_vPosition.X + r * std::cos(theta), m_vPosition.Y,
                                     m_vPosition.Z - r * std::sin(theta));
        box->SetRotationY(360.0f - (m_fStartAngle + m_fBoxYaw[i] + a));
        box->UpdateAABB();
    }

    // The same step is passed in radians and in 65536ths: 182 is about 0.01745, or one degree. The
    // platform itself does not travel, hence the zero move.
    m_Passenger.CarryTurning(vector3df(0.0f, 0.0f, 0.0f), m_vPosition, (float)step * 2.0f * kPi / 65536.0f, step);
}
