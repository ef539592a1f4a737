// The hero's movement: once a frame, after his state has set the speed and
// the headings, he moves through the stage's collision world, keeps to the
// ground or to the actor he stands on, notices falls, slopes and hurting
// ground, and his model, body and shadow follow.

#include "CActor_Hero.h"

#include "CAIManager.h"
#include "CActorClasses.h"
#include "CActorsManager.h"
#include "CBackGround.h"
#include "CGame.h"
#include "CGameCamera.h"
#include "CSpecialFXManager.h"
#include "CTavrixPhysics.h"
#include "CTavrixPhysicsGeom.h"
#include "CVectorHelper.h"
#include "ISceneNode.h"
#include "ITimelineController.h"

#include <cmath>

using zoz::core::vector3df;

namespace {

const float kClimbFactor = 1.5f;
const float kDropFactor = 2.0f;
// Ground more than this far below the feet starts a fall.
const float kFallDepth = 50.0f;
// Height queries start this far above the feet.
const float kQueryRaise = 200.0f;
const int kFallAnimation = 12;
// The flight looks this far ahead along the camera route.
const float kFlyLookAhead = 4000.0f;
// The flying move starts this far above the ground point.
const float kFlyMoveRaise = 600.0f;

bool isAirborneMove(int state, int subState)
{
    switch (state) {
    case HERO_STATE_JUMP: case HERO_STATE_HIPATTACK: case HERO_STATE_SWING: case HERO_STATE_CLIMBWALL:
    case HERO_STATE_HURTHIP:
        return true;
    case HERO_STATE_STRIKEOUT:
        return subState == 0;
    default:
        return false;
    }
}

// States in which the feet are on the ground and walking.
bool isWalking(int state) { return state == 1 || state == 3 || state == 9 || state == 17; }

zoz::core::quaternion yawRotation(int angle)
{
    const double half = (angle & 0xFFFF) * 3.14159265358979323846 / 65536.0;
    return zoz::core::quaternion(0.0f, (float)std::sin(half), 0.0f, (float)std::cos(half));
}

zoz::core::quaternion axisRotation(float radians, int axis)
{
    const float s = std::sin(radians / 2), c = std::cos(radians / 2);
    return zoz::core::quaternion(axis == 0 ? s : 0.0f, axis == 1 ? s : 0.0f, axis == 2 ? s : 0.0f, c);
}

} // namespace

CTavrixPhysics* CActor_Hero::GetCollisionWorld()
{
    // The stage's background owns the collision world the hero moves in.
    return m_pBackGround ? m_pBackGround->m_pPhysics : nullptr;
}

int CActor_Hero::MoveWithSpeed(vector3df& position, const vector3df& speedVector, int flag,
                               _TavrixIntersect_Info* info, int* kind, vector3df* normal)
{
    CTavrixPhysics* world = GetCollisionWorld();
    if (!world)
        return 0;
    return world->Move(position, speedVector, this, kind, normal, info, flag != 0, kClimbFactor, kDropFactor);
}

bool CActor_Hero::GetHeightWithActor(float x, float z, float top, float* height, _TavrixIntersect_Info* info)
{
    CTavrixPhysics* world = GetCollisionWorld();
    return world && world->GetHeightWithActor(x, z, top, height, this, 0, info);
}

void CActor_Hero::TakeGround(const _TavrixIntersect_Info& info)
{
    const bool actorBody = info.hitGeom && info.hitGeom->m_nType != CTavrixPhysicsGeom::TYPE_MESH;
    groundActor = actorBody ? info.owner : nullptr;
    groundPoint = info.point;
    groundNormal = groundActor ? info.actorNormal : info.levelNormal;
}

void CActor_Hero::StartFall(float y)
{
    SetState(HERO_STATE_JUMP);
    subState = 1;
    verticalSpeed = 0;
    bodyHeight = y;
    airAttack = 0;
    fellOffEdge = 1;
    SetCurrentAnimation(kFallAnimation, false);
}

int CActor_Hero::MoveHero()
{
    // A move on the ground clears groundKind before its query; whether a
    // slope was entered is judged against the kind of the last frame, so
    // that staying on a slope does not restart the slide.
    const int previousKind = groundKind;
    m_nRotY = moveHeading & 0xFFFF;
    if (m_nLife < 1)
        speed = 0;
    moveVector = CVectorHelper::Vec3FromDegreeAndLen(speed, state == HERO_STATE_STRIKEOUT ? strikeHeading : m_nRotY);

    const bool slipperyState = state == 1 || state == 3 || state == 7 || state == 9 || state == 17
                               || (state == HERO_STATE_JUMP && subState == 2);
    if (groundKind == 5 && !groundActor && slipperyState) {
        const vector3df n = groundNormal;
        const float d = n.Y;
        moveVector += vector3df(n.X * d, n.Y * d - 1, n.Z * d) * 100.0f;
    }

    int moveKind = 0;
    int queryKind = -1;
    // The owner of an actor body the move ran into (a climbing wall, say).
    CActorBase* touched = nullptr;
    if (isAirborneMove(state, subState)) {
        vector3df from(m_vPosition.X, bodyHeight, m_vPosition.Z);
        _TavrixIntersect_Info moveInfo;
        MoveWithSpeed(from, moveVector, 0, &moveInfo, &moveKind, &groundNormal);
        touched = moveInfo.actorGeom ? moveInfo.actorGeom->m_pOwner : nullptr;
        m_vPosition = from;
        _TavrixIntersect_Info info;
        float height = 0;
        if (GetHeightWithActor(m_vPosition.X, m_vPosition.Z, m_vPosition.Y + kQueryRaise, &height, &info)) {
            m_vPosition.Y = height;
            TakeGround(info);
            queryKind = info.kind;
        } else {
            groundActor = nullptr;
        }
    } else {
        vector3df displacement = moveVector;
        if (pushBackFlag) {
            displacement = pushBack;
            pushBackFlag = 0;
        }
        // The move already puts the feet on the ground under the target, so
        // a fall is measured from the height before it.
        const float oldY = m_vPosition.Y;
        _TavrixIntersect_Info moveInfo;
        MoveWithSpeed(m_vPosition, displacement, groundActor ? 0 : 1, &moveInfo, &moveKind, &groundNormal);
        touched = moveInfo.actorGeom ? moveInfo.actorGeom->m_pOwner : nullptr;
        groundKind = 0;
        _TavrixIntersect_Info info;
        float height = 0;
        if (!GetHeightWithActor(m_vPosition.X, m_vPosition.Z, m_vPosition.Y + kQueryRaise, &height, &info)) {
            groundActor = nullptr;
        } else {
            queryKind = info.kind;
            TakeGround(info);
            const bool snapsDown = groundActor && (groundActor->m_nType == 37 || groundActor->m_nType == 90);
            if (height < oldY - kFallDepth && !snapsDown && state != HERO_STATE_BALANCE)
                StartFall(oldY);
            m_vPosition.Y = height;
        }
    }

    if (CActorsManager* actors = m_pAIManager ? m_pAIManager->m_pActorsManager : nullptr)
        actors->CheckEatAble(this);
    CheckIfNeedBalance();

    // Slopes that make the hero slide start Slide when they are entered.
    const int k = queryKind;
    if ((k == 1 && previousKind != 1) || (k == 4 && previousKind != 4)) {
        groundKind = k;
        if (state != HERO_STATE_JUMP && state != HERO_STATE_HIPATTACK && !groundActor)
            SetState(HERO_STATE_SLIDE);
    } else if (k != -1) {
        groundKind = k;
    }

    if (invulnerableFrames == 0 && !groundActor
        && (isWalking(state) || (state == HERO_STATE_JUMP && subState == 2))) {
        if (groundKind == 2)
            SetState(HERO_STATE_HURTFEET);
        else if (groundKind == 6)
            SetState(HERO_STATE_HURTHIP, 0);
        else if (groundKind == 7)
            SetState(HERO_STATE_HURTHIP, 1);
    }

    curPosition = m_vPosition;
    if (IsCurrentJumpLikeState())
        curPosition.Y = bodyHeight;
    if (state == HERO_STATE_ROPE && (subState == 3 || subState == 4)) {
        const vector3df side = CVectorHelper::Vec3FromDegreeAndLen(400, m_nRotY + 0x4000);
        curPosition += subState == 3 ? -side : side;
        curPosition.Y += 100;
    }
    FollowGiftCircle();

    CActorsManager* actors = m_pAIManager ? m_pAIManager->m_pActorsManager : nullptr;
    if (state != 18 && state != 30 && state != 32 && state != 33) {
        if (actors)
            interactActor = groundActor ? nullptr : actors->IsHeroNearChestActor();
        ShowInteractHint();
    }
    if (actors && (state == 1 || state == 3 || state == 9))
        heldWeapon = groundActor ? nullptr : actors->IsHeroNearWeaponActor();

    CatchSwingActor();
    if (state == 1 || state == 12 || state == 3 || (state == HERO_STATE_JUMP && subState == 2))
        swingActor = nullptr;
    CheckClimbWall(touched);

    if (celebrateRequest && (isWalking(state) || state == 4 || state == 5))
        SetState(HERO_STATE_CELEBERATE);
    return 1;
}

void CActor_Hero::ShowInteractHint()
{
    CGame* game = m_pGame ? m_pGame : CGame::GetGame();
    CSpecialFXManager* fx = game ? game->m_pSFXManager : nullptr;
    if (interactActor || thrashFlag) {
        if (fx)
            fx->OpenHintEffect(0);
        if (interactActor && interactActor->m_nType == 136 && game)
            game->MeetMirror();
    } else if (fx) {
        fx->CloseHintEffect(0);
    }
}

void CActor_Hero::CheckClimbWall(CActorBase* touched)
{
    CActor_ClimbWall* wall = touched && touched->m_nType == 106 ? dynamic_cast<CActor_ClimbWall*>(touched) : nullptr;
    if (!wall || state == HERO_STATE_CLIMBWALL)
        return;
    // A jump takes hold only after its first few frames, so that jumping
    // away from the wall's foot does not catch it again at once.
    const int settle = m_pAIManager && m_pAIManager->m_nAIFPSMode == 1 ? 10 : 5;
    if (state == HERO_STATE_JUMP && stateFrames <= settle)
        return;
    if (!(curPosition.Y < wall->m_vPosition.Y + wall->m_fHeight - 550))
        return;
    // Only between the wall's two ends (measured on the ground plane).
    auto flatSQ = [](const vector3df& a, const vector3df& b) {
        const float dx = a.X - b.X, dz = a.Z - b.Z;
        return dx * dx + dz * dz;
    };
    const float lengthSQ = flatSQ(wall->m_vEnd[0], wall->m_vEnd[1]);
    if (flatSQ(curPosition, wall->m_vEnd[0]) > lengthSQ || flatSQ(curPosition, wall->m_vEnd[1]) > lengthSQ)
        return;
    wallActor = wall;
    SetState(HERO_STATE_CLIMBWALL);
}

void CActor_Hero::FollowGiftCircle()
{
    if (!giftCircle || !giftCircle->IsRunning())
        return;
    vector3df centre = GetBeAttackBox()->getCenter();
    centre.Y -= 100;
    giftCircle->UpdatePosition(centre);
    giftCircle->Update();
}

vector3df CActor_Hero::GetFlyDirection()
{
    CGameCamera* camera = m_pAIManager ? m_pAIManager->m_pGameCamera : nullptr;
    // The camera's next node is its current node's next one, or the first
    // node of a branch the camera has taken.
    const _CameraRouteNode* node = camera && camera->m_pCurNode ? camera->m_pNextNode : nullptr;
    if (!node) {
        // Past the route's end the flight keeps the camera's view.
        vector3df view = CVectorHelper::Vec3FromDegreeAndLen(1.0f, GetCameraViewHeading());
        return view.normalize();
    }
    // Walk kFlyLookAhead along the route from the focus point, segment by
    // segment; the route's last point when it ends sooner.
    const vector3df focus = camera->m_vFocus;
    vector3df from = focus;
    vector3df reached = focus;
    float left = kFlyLookAhead;
    for (; node; node = node->next) {
        const vector3df to = node->position;
        const float length = from.getDistanceFrom(to);
        if (length >= left) {
            reached = from + (to - from) * (left / length);
            break;
        }
        left -= length;
        reached = from = to;
    }
    vector3df direction = reached - focus;
    if (direction.getLengthSQ() == 0.0f)
        direction = CVectorHelper::Vec3FromDegreeAndLen(1.0f, GetCameraViewHeading());
    return direction.normalize();
}

int CActor_Hero::MoveHero_Fly()
{
    flyDirection = GetFlyDirection();
    const int heading = CVectorHelper::DegreeFromCoordinate(flyDirection.X, flyDirection.Z) & 0xFFFF;
    moveHeading = targetHeading = inputHeading = m_nRotY = heading;

    const vector3df forward = CVectorHelper::Vec3FromDegreeAndLen(speed * GetCurFrameUseTimeScaleFactor(), heading);
    moveVector = forward + CVectorHelper::Vec3FromDegreeAndLen(sideSpeed, heading + 0x4000);
    bodyHeight = m_vPosition.Y + flightHeight + 500;

    // The move starts high above the ground so that low obstacles do not
    // stop the flight; blocked sideways, the forward part alone is tried.
    vector3df to(m_vPosition.X, m_vPosition.Y + kFlyMoveRaise, m_vPosition.Z);
    const vector3df start = to;
    int kind = 0;
    vector3df normal;
    _TavrixIntersect_Info moveInfo;
    MoveWithSpeed(to, moveVector, 1, &moveInfo, &kind, &normal);
    if (to.X == start.X && to.Z == start.Z && speed > 0) {
        to = start;
        _TavrixIntersect_Info retryInfo;
        MoveWithSpeed(to, forward, 1, &retryInfo, &kind, &normal);
    }
    m_vPosition.X = to.X;
    m_vPosition.Z = to.Z;

    // The ground is looked for from above the point the move reached, which
    // lies on the ground after a move and high above it after a block; over
    // a hole the height stays.
    _TavrixIntersect_Info info;
    float height = 0;
    if (GetHeightWithActor(m_vPosition.X, m_vPosition.Z, to.Y + kQueryRaise, &height, &info)) {
        TakeGround(info);
        m_vPosition.Y = height;
    } else {
        groundActor = nullptr;
    }
    bodyHeight = m_vPosition.Y + flightHeight + 500;

    CActorsManager* actors = m_pAIManager ? m_pAIManager->m_pActorsManager : nullptr;
    if (actors)
        actors->CheckEatAble(this);
    curPosition.set(m_vPosition.X, bodyHeight, m_vPosition.Z);
    FollowGiftCircle();
    CheckTargetInFly();
    for (Apple& slot : apples)
        if (slot.apple && slot.apple->IsActivate()) {
            slot.apple->m_fFrameTime = m_fFrameTime;
            slot.apple->Update();
        }
    if (thrashFlag) {
        CGame* game = m_pGame ? m_pGame : CGame::GetGame();
        if (CSpecialFXManager* fx = game ? game->m_pSFXManager : nullptr)
            fx->OpenHintEffect(0);
    }
    return 1;
}

bool CActor_Hero::MoveHero(vector3df displacement, int inCinematic)
{
    vector3df from(m_vPosition.X, bodyHeight + 50, m_vPosition.Z);
    int kind = 0;
    vector3df normal;
    _TavrixIntersect_Info info;
    MoveWithSpeed(from, displacement, 0, &info, &kind, &normal);
    const bool moved = from.X != m_vPosition.X || from.Z != m_vPosition.Z;
    m_vPosition.X = from.X;
    m_vPosition.Z = from.Z;
    moveVector = displacement;
    speed = displacement.getLength();
    groundPoint = m_vPosition;
    // Carried in a cinematic, the camera finds its route node again.
    if (inCinematic)
        if (CGameCamera* camera = m_pAIManager ? m_pAIManager->m_pGameCamera : nullptr)
            camera->UpdateWPInCinematic();
    return moved;
}

void CActor_Hero::PutOnGround()
{
    _TavrixIntersect_Info info;
    float height = 0;
    if (GetHeightWithActor(m_vPosition.X, m_vPosition.Z, m_vPosition.Y + 1000, &height, &info))
        m_vPosition.Y = height;
    curPosition = m_vPosition;
    groundPoint = m_vPosition;
    groundNormal = info.levelNormal;
    bodyHeight = m_vPosition.Y;
    verticalSpeed = 0;
}

int CActor_Hero::CheckAheadActor()
{
    vector3df probe = m_vPosition;
    int kind = 0;
    vector3df normal;
    _TavrixIntersect_Info info;
    const int result = MoveWithSpeed(probe, CVectorHelper::Vec3FromDegreeAndLen(200, m_nRotY), 1, &info, &kind, &normal);
    aheadBreakable = nullptr;
    CActorBase* owner = info.actorGeom ? info.actorGeom->m_pOwner : nullptr;
    if (owner && (owner->m_nType == 28 || owner->m_nType == 43 || owner->m_nType == 47))
        aheadBreakable = owner;
    return result;
}

void CActor_Hero::UpdateRotateAndPosition()
{
    UpdateDizzyStars();
    if (m_pSceneNode) {
        zoz::core::quaternion rotation = yawRotation(m_nRotY + 0x8000);
        if (inFlyStage) {
            rotation = rotation * axisRotation(climbTilt, 0) * axisRotation(sideTilt, 2);
            if (state == HERO_STATE_FLYROLL)
                rotation = rotation * axisRotation(rollAngle, 2);
        }
        if (state == HERO_STATE_BALANCE && (subState == 2 || subState == 4))
            rotation = rotation * axisRotation(balanceValue * 6.2831853f / 65536.0f * -2.0f / 5.0f, 2);
        m_pSceneNode->setRotation(rotation);
        vector3df position = m_vPosition;
        if (!m_bInCinematic && (inFlyStage || IsCurrentJumpLikeState()))
            position.Y = bodyHeight;
        m_pSceneNode->setPosition(position);
    }
    if (m_pPhysicsGeom) {
        m_pPhysicsGeom->m_vPosition = curPosition;
        m_pPhysicsGeom->UpdateAABB();
    }
    PlaceShadows();
}

void CActor_Hero::UpdateRotateAndPosition_InBind()
{
    if (m_pSceneNode) {
        m_pSceneNode->setRotation(zoz::core::quaternion(0, 0, 0, 1));
        m_pSceneNode->setPosition(vector3df());
        m_pSceneNode->updateAbsolutePosition(false);
        m_vPosition = m_pSceneNode->getAbsolutePosition();
    }
    curPosition = m_vPosition;
    if (m_pPhysicsGeom) {
        m_pPhysicsGeom->m_vPosition = curPosition;
        m_pPhysicsGeom->UpdateAABB();
    }
}

void CActor_Hero::SetPosition(int x, int y, int z, bool apply)
{
    CActorBase::SetPosition(x, y, z, apply);
    if (m_bInCinematic)
        if (CGameCamera* camera = m_pAIManager ? m_pAIManager->m_pGameCamera : nullptr)
            camera->UpdateWPInCinematic();
}

void CActor_Hero::UpdateSlowDown()
{
    if (slowDownFrames != 0 && --slowDownFrames == 0 && m_pTimeline)
        m_pTimeline->setScale(1.0f);
}
