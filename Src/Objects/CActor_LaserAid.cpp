/*
 * Passes a light beam from piece to piece and redraws the chain when a mirror turns. Update starts
 * a switched-on source, whose EmitterLaser finds the next piece, hands it the beam direction and
 * enters that piece's state, so a whole chain of mirrors is lit within one nested call. The pieces
 * are linked by m_pSource and m_pTarget, and m_bLit stops a piece from emitting twice. STATE_RESET
 * has to clear that flag before a piece can emit again, which is how RotateMirror sends the beams
 * anew. Drawing and burning then work from the stored end points.
 */
#include "CActor_LaserAid.h"

#include "ActorPatterns.h"
#include "CActor_Hero.h"
#include "CActorsManager.h"
#include "CGameCamera.h"
#include "CGameObjects.h"
#include "CObjectLight.h"
#include "CObjectSpot.h"
#include "CTavrixPhysicsGeom.h"
#include "CVectorHelper.h"
#include "CZozDevice.h"
#include "ICameraSceneNode.h"
#include "ISceneNode.h"
#include "PropSupport.h"

#include <cstring>
#include <vector>

using zoz::core::vector3df;

namespace {

enum { kHumSound = 357, kReflectSound = 358 };
const float kPi = 3.14159265358979f;

} // namespace

CActor_LaserAid::CActor_LaserAid()
{
    zoz::video::IVideoDriver* driver = CZozDevice::GetVideoDriver();
    m_pBeam = new CObjectLight;
    m_pBeam->m_pVideoDriver = driver;
    m_pBeam->SetMaterialType(zoz::video::EMT_TRANSPARENT_ADD_COLOR);
    m_pBeam->SetTexture("Actors/mirror_light_alpharef.tga");
    m_pBeam->m_nWidth = 80;
    m_pSpot = new CObjectSpot;
    m_pSpot->m_pVideoDriver = driver;
    m_pSpot->SetMaterialType(zoz::video::EMT_TRANSPARENT_ADD_COLOR);
    m_pSpot->SetTexture("Actors/light_spot_alphare.tga");
    m_pSpot->m_nSize = 130;
}

CActor_LaserAid::~CActor_LaserAid()
{
    // The hum is looped, so it would go on playing after its source is gone.
    if (m_bHumming)
        props::StopSound(kHumSound);
    delete m_pBeam;
    delete m_pSpot;
}

void CActor_LaserAid::Initialize()
{
    CActorBase::Initialize();
    vector3df facing = m_vDirectionPoint - m_vPosition;
    // The record's coordinates are subtracted as 64-bit integers and converted afterwards. A float
    // cannot hold every whole number above 16,777,216, so converting first could blur a short
    // direction far from the origin.
    if (m_pRecord)
        facing.set((float)((long long)m_pRecord->m_DirectionPoint[0] - m_pRecord->m_Position[0]),
                   (float)((long long)m_pRecord->m_DirectionPoint[1] - m_pRecord->m_Position[1]),
                   (float)((long long)m_pRecord->m_DirectionPoint[2] - m_pRecord->m_Position[2]));
    facing.normalize();
    m_vFacing = m_vInitialFacing = facing;
    const char* model = "Actors/mirror.bdae";
    int kind = 4;
    float sx = 180.0f, sy = 4000.0f, sz = 200.0f;
    if (m_nType == SOURCE) {
        model = "Actors/mirror_f.bdae";
        kind = 3;
        sx = 230.0f, sy = 3000.0f, sz = 130.0f;
    } else if (m_nType == HOURGLASS) {
        model = "Actors/hourglass.bdae";
        sx = 330.0f, sy = 4000.0f, sz = 50.0f;
    }
    if (!m_pSceneNode)
        m_pSceneNode = LoadActorScene(model);
    AddBody(this, kind, sx, sy, sz);
    if (m_nType == MIRROR) {
        m_nChestKind = 3;
        const int turnable = PROPERTY_GET(1);
        m_nTurnable = turnable == 0 || turnable == 1 ? turnable : 0;
    }
    AddNodeToScene();
    // The node must be placed before refreshEmitPoint reads the absolute position of its child.
    UpdateRotateAndPosition();
    m_pEmitNode = m_pSceneNode ? m_pSceneNode->getSceneNodeFromName("Dummy01") : nullptr;
    refreshEmitPoint();
    m_nScrollTime = 0;
    EnterState(STATE_DARK);
}

void CActor_LaserAid::refreshEmitPoint()
{
    if (!m_pEmitNode) {
        m_vEmitPoint = m_vPosition;
        return;
    }
    // The model's transforms as placed now, not as the last drawing left them.
    m_pSceneNode->updateAbsolutePosition(true);
    m_vEmitPoint = m_pEmitNode->getAbsolutePosition();
}

void CActor_LaserAid::METHOD_ACTIVATE(int)
{
    // Only the flag is set here; the beam starts in the source's next visible Update.
    if (m_nType == SOURCE)
        m_bSwitchedOn = 1;
}

// RESET and EMIT act as commands as much as states. DARK leaves the links and m_bLit as they are,
// so darkening a lit piece takes RESET.
void CActor_LaserAid::EnterState(int state)
{
    m_nState = state;
    switch (state) {
    case STATE_DARK:
        if (m_nType == HOURGLASS)
            SetCurrentAnimation(0, true);
        break;
    case STATE_RESET:
        m_pSource = nullptr;
        m_pTarget = nullptr;
        m_pBeam->Clear();
        m_pSpot->m_bVisible = 0;
        m_bLit = 0;
        m_bReceiving = 0;
        break;
    case STATE_EMIT:
        // An hourglass does not pass the beam on, so its m_bLit stays 0 and it draws neither beam
        // nor spot.
        if (m_nType == HOURGLASS)
            EnterState(STATE_LIT_END);
        else
            EmitterLaser();
        break;
    case STATE_LIT_END:
        if (m_nType != HOURGLASS)
            break;
        SetCurrentAnimation(1, false);
        if (!m_bEventFired) {
            // Set before the event is raised, so that a beam arriving during the event cannot fire
            // it again. Load clears it.
            m_bEventFired = 1;
            EVENT_ONACTIVATE();
            if (CActor_Hero* hero = HeroOf(this))
                hero->SetState(HERO_STATE_WAIT, 0, 0);
        }
        break;
    default: break;
    }
}

void CActor_LaserAid::EmitterLaser()
{
    if (m_bLit)
        return;
    // Set before the beam is followed, so a ring of mirrors that leads back here ends instead of
    // recursing for ever.
    m_bLit = 1;
    m_nBeamLength = 100000;
    if (m_nType == SOURCE) {
        m_vOutgoing = m_vFacing;
    } else {
        // Negative when the beam meets the reflecting side, since the facing then points against
        // it.
        const float dot = m_vIncoming.dotProduct(m_vFacing);
        if (dot >= 0.0001f) {
            // The beam strikes the mirror's back: it stops here.
            EnterState(STATE_LIT_END);
            return;
        }
        // Mirror reflection about the unit normal. A beam (1, 0, 0) on a facing of (-0.707, 0,
        // 0.707) has a dot of -0.707, and adding 1.414 times the facing gives (0, 0, 1), a
        // right-angle turn.
        m_vOutgoing = m_vIncoming - m_vFacing * (2.0f * dot);
        m_vOutgoing.normalize();
    }
    const vector3df far = m_vEmitPoint + m_vOutgoing * (float)m_nBeamLength;
    CActorsManager* actors = ActorsManagerOf(this);
    bool met = false;
    // Anything found that is not a CActor_LaserAid becomes null here, and the beam then runs its
    // full length of 100000.
    CActor_LaserAid* target = actors ? dynamic_cast<CActor_LaserAid*>(actors->CheckLaserAid(
                                           this, zoz::core::line3df(m_vEmitPoint, far), met))
                                     : nullptr;
    m_pBeam->Clear();
    m_pBeam->AddPoint(m_vEmitPoint);
    if (!target) {
        m_pBeam->AddPoint(far);
        m_vBeamEnd = far;
        return;
    }
    // The beam is drawn to the target's emit point, not to where the line met its body, so that
    // the next stretch starts exactly where this one ends.
    m_pBeam->AddPoint(target->m_vEmitPoint);
    m_vBeamEnd = target->m_vEmitPoint;
    m_pTarget = target;
    if (!target->m_bLit) {
        target->m_pSource = this;
        // The direction has to be in place before EnterState, because a mirror reflects
        // m_vIncoming at once, inside that call.
        target->m_vIncoming = m_vOutgoing;
        target->m_bReceiving = 1;
        target->EnterState(target->m_nType == MIRROR ? STATE_EMIT : STATE_LIT_END);
    } else {
        // A piece already lit keeps its own beam and source; only its state changes.
        target->EnterState(STATE_LIT_END);
    }
    if (!target->m_bReceivedBefore) {
        props::PlaySound(kReflectSound);
        target->m_bReceivedBefore = 1;
    }
}

void CActor_LaserAid::UpdateForAttack()
{
    if (!m_bLit || m_pBeam->m_nPointCount < 2)
        return;
    CActor_Hero* hero = HeroOf(this);
    zoz::core::aabbox3df* body = hero ? hero->GetBeAttackBox() : nullptr;
    if (!body)
        return;
    vector3df u = m_vBeamEnd - m_vEmitPoint;
    u.normalize();
    // The first and last 200 units do not burn, so a beam 1000 long hurts only between 200 and
    // 800. This leaves room beside the pieces.
    const zoz::core::line3df burning(m_vEmitPoint + u * 200.0f, m_vBeamEnd - u * 200.0f);
    if (!SegmentIntersectsBox(burning, *body) || !hero->IsAttackAble(0))
        return;
    ATTACK_PARAM hit;
    hit.kind = 0;
    hit.damage = 10;
    hit.attacker = this;
    hero->BeAttacked(&hit);
}

bool CActor_LaserAid::RotateMirror(const vector3df& axis, float angle)
{
    if (angle > 0.0f)
        ++m_nTurnCount;
    else if (angle < 0.0f)
        --m_nTurnCount;
    // The 121st step in one direction is refused before the facing or the beams are touched, and
    // the count stays at 120 so that one step back works at once.
    if (m_nTurnCount > MAX_TURNS) {
        m_nTurnCount = MAX_TURNS;
        return false;
    }
    if (m_nTurnCount < 0) {
        m_nTurnCount = 0;
        return false;
    }
    zoz::core::quaternion turn;
    turn.fromAngleAxis(angle, axis);
    m_vFacing = turn * m_vFacing;
    m_pSpot->m_vNormal = m_vFacing;
    m_pSpot->CalcMeshBuff();
    // Held in a local because the walk below resets this mirror too, which clears m_pSource. With
    // A lighting B and B lighting C, turning C resets B and C and emits from B again; A's beam is
    // untouched.
    CActor_LaserAid* source = m_pSource;
    if (source) {
        // Every piece down the chain goes dark; the links are read before
        // each reset clears them, and a chain that comes back on itself
        // stops at the first piece seen again.
        CActor_LaserAid* const sourceOfSource = source->m_pSource;
        std::vector<CActor_LaserAid*> seen;
        for (CActor_LaserAid* piece = source; piece;) {
            bool again = false;
            for (CActor_LaserAid* s : seen)
                again = again || s == piece;
            if (again)
                break;
            seen.push_back(piece);
            CActor_LaserAid* next = piece->m_pTarget;
            piece->EnterState(STATE_RESET);
            piece = next;
        }
        // The reset cleared this link, and emitting sets only the target's. Without it, turning
        // that piece later would find no source to send the beams from.
        source->m_pSource = sourceOfSource;
        // The reset leaves m_vIncoming alone, so a mirror can reflect the same beam again.
        source->EnterState(STATE_EMIT);
    }
    return true;
}

void CActor_LaserAid::Update()
{
    CActorBase::UpdateForCameraClip();
    if (IsVisiable()) {
        refreshEmitPoint();
        // Emitting changes the state, so this runs once and not on each frame.
        if (m_nState == STATE_DARK && m_bSwitchedOn) {
            EnterState(STATE_EMIT);
            m_pSource = this;
        }
        UpdateRotateAndPosition();
        UpdateForAttack();
    }
    // Remembers whether a beam was arriving at the last update. When RotateMirror resets and
    // relights a piece between two updates, this is still 1 and the reflect sound stays quiet; it
    // plays for a piece newly reached.
    m_bReceivedBefore = m_bReceiving;
    if (m_nType != SOURCE)
        return;
    CalculateToHeroDistance();
    if (m_fDistanceToHero < 6000.0f) {
        // The flag keeps the looped sound from being started again on each frame.
        if (m_bLit && !m_bHumming) {
            props::PlaySound(kHumSound, true);
            m_bHumming = 1;
        } else if (!m_bLit) {
            props::StopSound(kHumSound);
            m_bHumming = 0;
        }
    } else if (m_bHumming) {
        props::StopSound(kHumSound);
        m_bHumming = 0;
    }
}

void CActor_LaserAid::UpdateRotateAndPosition()
{
    const int a = CVectorHelper::DegreeFromCoordinate(m_vFacing.X, m_vFacing.Z);
    if (m_pSceneNode) {
        // The angle has 65536 units to the turn and the model gets an extra half turn that the
        // body does not: 16384 turns the body to 90 degrees and the node to 270. The height part
        // of the facing is not shown.
        m_pSceneNode->setRotation(zoz::core::quaternion(0.0f, (float)a * 2.0f * kPi / 65536.0f + kPi, 0.0f));
        m_pSceneNode->setPosition(m_vPosition);
    }
    if (m_pPhysicsGeom) {
        m_pPhysicsGeom->m_vPosition = m_vPosition;
        m_pPhysicsGeom->SetRotationY((float)a * 360.0f / 65536.0f);
        m_pPhysicsGeom->UpdateAABB();
    }
}

void CActor_LaserAid::RenderLaser()
{
    // A mirror struck from behind is lit but has no beam points, so it draws only its spot.
    if (m_bLit && m_pBeam->m_nPointCount >= 2) {
        CGameCamera* camera = CameraOf(this);
        const vector3df up = camera && camera->m_pCameraNode ? camera->m_pCameraNode->getUpVector()
                                                             : vector3df(0.0f, 1.0f, 0.0f);
        // The texture slides by 1.0 for each 100 milliseconds of m_nScrollTime.
        m_pBeam->CalcRenderMeshBuff(up, (float)m_nScrollTime * 0.01f);
        m_pBeam->Render();
        m_nScrollTime += (int)m_fFrameTime;
    } else if (!m_bLit) {
        m_nScrollTime = 0;
    }
    if (!m_bLit)
        return;
    m_pSpot->m_bVisible = 1;
    m_pSpot->m_vNormal = m_vFacing;
    if (m_nType == SOURCE) {
        vector3df flat(m_vFacing.X, 0.0f, m_vFacing.Z);
        // Flattened and made unit length again, so a tilted source still puts its spot the full
        // 100 units ahead.
        flat.normalize();
        m_pSpot->m_vCenter = m_vPosition + vector3df(0.0f, 250.0f, 0.0f) + flat * 100.0f;
    } else {
        m_pSpot->m_vCenter = m_vEmitPoint;
    }
    m_pSpot->CalcMeshBuff();
    m_pSpot->Render();
}

void CActor_LaserAid::Save(void* buffer, int* size)
{
    // A null buffer asks for the size only.
    if (size)
        *size = RECORD_SIZE;
    if (!buffer)
        return;
    unsigned char* out = static_cast<unsigned char*>(buffer);
    std::memset(out, 0, RECORD_SIZE);
    // Slots are four bytes wide, so slots 5 to 7 fill bytes 20 to 31 and the switch follows at 32.
    // The current facing is not stored, so a turned mirror loads unturned.
    SetStatusRecordFloat(out, 5, m_vInitialFacing.X);
    SetStatusRecordFloat(out, 6, m_vInitialFacing.Y);
    SetStatusRecordFloat(out, 7, m_vInitialFacing.Z);
    out[32] = m_bSwitchedOn;
}

void CActor_LaserAid::Load(void* buffer, int* size)
{
    if (!TakeStatusRecord(buffer, size, RECORD_SIZE))
        return;
    const unsigned char* in = static_cast<const unsigned char*>(buffer);
    m_vInitialFacing.set(StatusRecordFloat(in, 5), StatusRecordFloat(in, 6), StatusRecordFloat(in, 7));
    m_vFacing = m_vInitialFacing;
    m_nTurnCount = 0;
    m_nScrollTime = 0;
    m_bSwitchedOn = in[32];
    m_bEventFired = 0;
    // RESET drops the links and the lit flag, then DARK is needed because Update starts a
    // switched-on source only from that state.
    EnterState(STATE_RESET);
    EnterState(STATE_DARK);
}
