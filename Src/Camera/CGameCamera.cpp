/*
 * Keeps the stage camera on a route: way points become linked nodes, and the hero's place among
 * them picks the segment that gives focus, direction, mode and visibility marks. LoadWP builds the
 * nodes and needs the database from SetLinks; ConnectWP2BGSegment and SetTargetActor work on the
 * finished nodes. StickCameraDirToWPDir finds focus and direction, then
 * InterpolateEyePositionToTarget smooths eye and look-at, blends in focus and zoom and moves the
 * scene node through placeNode. Cinematic setters and the swing call placeNode directly. Node
 * pointers lead into m_RouteNodes and become invalid when clearRoutes empties it.
 */
#include "CGameCamera.h"

#include "CAIManager.h"
#include "CActorBase.h"
#include "CActor_Hero.h"
#include "CActorsManager.h"
#include "CBackGround.h"
#include "CGameObjectContainers.h"
#include "CGameObjectManager.h"
#include "CGameObjects.h"
#include "CPellixManager.h"
#include "CVectorHelper.h"
#include "CZozDevice.h"
#include "ICameraSceneNode.h"
#include "ISceneManager.h"
#include "ISceneNode.h"
#include "os.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <unordered_set>

using zoz::core::quaternion;
using zoz::core::vector3df;

namespace {

const float PI = 3.14159265358979f;
const float FAR_START = 10000000.0f;

// The argument is a copy, so normalising it in place leaves the caller's vector as it was.
vector3df unit(vector3df v) { return v.normalize(); }

// The shortest-arc rotation that turns 'from' into 'to' (both unit vectors).
quaternion shortestArc(const vector3df& from, const vector3df& to)
{
    const float d = from.dotProduct(to);
    if (d >= 1.0f)
        return quaternion(0, 0, 0, 1);
    // For opposite directions the cross product vanishes and s below would be 0, so a half turn (w
    // = 0) about a perpendicular axis is built instead. The X axis supplies that perpendicular
    // unless 'from' lies along X itself; then Y does.
    if (d <= -1.0f + 1e-6f) {
        vector3df axis = vector3df(1, 0, 0).crossProduct(from);
        if (axis.getLength() == 0.0f)
            axis = vector3df(0, 1, 0).crossProduct(from);
        axis.normalize();
        return quaternion(axis.X, axis.Y, axis.Z, 0.0f);
    }
    // Half-angle form without trigonometry: s / 2 is the cosine of half the angle. At 90 degrees d
    // is 0, s is about 1.414 and w is about 0.707.
    const float s = std::sqrt((1.0f + d) * 2.0f);
    const vector3df c = from.crossProduct(to) / s;
    return quaternion(c.X, c.Y, c.Z, s * 0.5f);
}

// v turned by angle radians about the unit axis (right-handed).
vector3df rotateAbout(const vector3df& v, const vector3df& axis, float angle)
{
    // Rodrigues' rotation formula; the axis must have length 1, or the result is scaled as well as
    // turned.
    const float c = std::cos(angle), s = std::sin(angle);
    return v * c + axis.crossProduct(v) * s + axis * (axis.dotProduct(v) * (1.0f - c));
}

} // namespace

CGameCamera::CGameCamera()
{
    m_pSceneManager = CZozDevice::GetSceneManager();
    if (m_pSceneManager) {
        // The debug camera waits to be switched to; the active camera stays.
        zoz::scene::ICameraSceneNode* active = m_pSceneManager->getActiveCamera();
        m_pDebugCamera = m_pSceneManager->addCameraSceneNodeMaya(nullptr, -1500.0f, 200.0f, 1500.0f, -1);
        if (m_pDebugCamera)
            m_pDebugCamera->grab();
        m_pSceneManager->setActiveCamera(active);
    }
}

CGameCamera::~CGameCamera()
{
    clearRoutes();
    // The nodes are held so that a scene cleared between stages leaves no
    // dangling camera behind.
    for (zoz::scene::ICameraSceneNode** node : {&m_pCameraNode, &m_pDebugCamera}) {
        if (*node) {
            // A node without a parent has already been taken out of the scene, so there is nothing
            // to remove. The drop gives back the reference taken by grab, which kept the node
            // alive until here.
            if ((*node)->getParent())
                (*node)->remove();
            (*node)->drop();
            *node = nullptr;
        }
    }
}

// The pointers are stored without taking ownership. LoadWP leaves the routes empty without the
// database, so this has to come first.
void CGameCamera::SetLinks(CAIManager* ai, CActorsManager* actors, CBackGround* background,
                           CGameObjectManager* database)
{
    m_pAIManager = ai;
    m_pActorsManager = actors;
    m_pBackGround = background;
    m_pGameObjectManager = database;
}

void CGameCamera::AddCameraSceneNode()
{
    m_pSceneManager = CZozDevice::GetSceneManager();
    // A second call replaces the node: the old one leaves the scene and loses the reference held
    // here before the new one is made.
    if (m_pCameraNode) {
        if (m_pCameraNode->getParent())
            m_pCameraNode->remove();
        m_pCameraNode->drop();
        m_pCameraNode = nullptr;
    }
    if (m_pSceneManager) {
        m_pCameraNode = m_pSceneManager->addCameraSceneNode(nullptr, vector3df(0, 400, -1000), vector3df(0, 0, 0), -1);
        if (m_pCameraNode) {
            m_pCameraNode->grab();
            m_pSceneManager->setActiveCamera(m_pCameraNode);
            m_pCameraNode->setFOV(PI / 4);
            m_pCameraNode->setNearValue(10.0f);
            m_pCameraNode->setFarValue(60000.0f);
        }
    }
    // The members repeat what the node was given, so that later calculations also work when no
    // node could be created.
    m_vPosition = vector3df(0, 400, -1000);
    m_vLookAt = vector3df(0, 0, 0);
    m_fFOV = PI / 4;
    m_fFOVProgress = 0.0f;
}

void CGameCamera::clearRoutes()
{
    m_RouteNodes.clear();
    m_Visible.clear();
    for (_CameraWayPointRoute& r : m_Routes)
        r = _CameraWayPointRoute();
    m_nRouteCount = 0;
    // These point into m_RouteNodes, which has just been emptied, so they must be reset together
    // with it.
    m_pCurNode = m_pNextNode = m_pSideViewBoundary = m_pAheadNode = m_pFarthestVisible = nullptr;
    m_nLastCheckpoint = -1;
}

void CGameCamera::Initialize()
{
    clearRoutes();
    m_fAheadDistance = 5000.0f;
    m_fBackDistance = 1300.0f;
    m_fZoomFactor = 1.0f;
    // A held zoom ends here, while a running pulse (kind 2) is left to finish by itself.
    if (m_nZoomKind == 1)
        m_nZoomKind = 0;
    m_nFocusKind = 0;
    m_fFocusWeight = 1.0f;
    m_pFocusActor = nullptr;
    m_nLoadSceneInCinematic = 0;
}

void CGameCamera::placeNode(const vector3df& eye, const vector3df& lookAt)
{
    // The members are the camera's own record of the view and the scene node is a copy of it;
    // moving the node directly would leave the two apart.
    m_vPosition = eye;
    m_vLookAt = lookAt;
    if (m_pCameraNode) {
        m_pCameraNode->setPosition(eye);
        m_pCameraNode->setTarget(lookAt);
    }
}

void CGameCamera::setUp(const vector3df& up)
{
    m_vUp = up;
    if (m_pCameraNode)
        m_pCameraNode->setUpVector(up);
}

// ---------------------------------------------------------------- routes

void CGameCamera::LoadWP()
{
    // Builds the main route first, then up to two branches hung on it, and last the lengths and
    // directions between neighbours. Old nodes are dropped even if the database has no start way
    // point, which leaves the camera without a route.
    clearRoutes();
    CGameObjectManager_WayPoint* wayPoints = m_pGameObjectManager ? m_pGameObjectManager->GetWayPoints() : nullptr;
    CGameObject_WayPoint* start = wayPoints ? wayPoints->GetWayPointFromName("CameraStartWayPoint") : nullptr;
    if (!start)
        return;

    // A chain of way points that comes back on itself ends where it repeats;
    // one mark per way point keeps the walk linear in the chain's length. A
    // chain longer than a route may hold is cut, with a log line.
    auto chain = [&](CGameObject_WayPoint* from, size_t limit) {
        std::vector<CGameObject_WayPoint*> list;
        std::unordered_set<const CGameObject_WayPoint*> seen;
        for (CGameObject_WayPoint* w = from; w && seen.insert(w).second; w = w->GetLinkWayPoint()) {
            if (list.size() == limit) {
                zoz::os::Printer::log("Camera route cut: its chain of way points is longer than a route holds",
                                      from->m_szName, zoz::ELL_WARNING);
                break;
            }
            list.push_back(w);
        }
        return list;
    };

    std::vector<CGameObject_WayPoint*> main = chain(start, MAX_ROUTE_NODES);
    // Branches: the named start, its node way points, and an end way point
    // that rejoins the main route. A chain with no node way point between
    // the two carries no branch.
    std::vector<std::vector<CGameObject_WayPoint*>> branches;
    std::vector<CGameObject_WayPoint*> branchStarts;
    // Numbering must be without gaps: the search ends at the first missing name, so a second
    // branch is not looked for without a first.
    for (int k = 1; k <= 2; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "CameraStartWayPoint%d", k);
        CGameObject_WayPoint* b = wayPoints->GetWayPointFromName(name);
        if (!b)
            break;
        branchStarts.push_back(b);
        // Two more than a route holds, because the first and last way points of a branch chain do
        // not become nodes.
        branches.push_back(chain(b, MAX_ROUTE_NODES + 2));
    }

    size_t total = main.size();
    // A chain of 5 way points adds 3 nodes; one of 2 adds none. The total has to match the
    // makeNode calls below.
    for (const auto& b : branches)
        total += b.size() >= 3 ? b.size() - 2 : 0;
    // Sized once for all routes, since nodes link to one another by address and a vector that grew
    // later would move them. Main route nodes come first, then those of the first branch, then the
    // second, and a node's index is its place in this order.
    m_RouteNodes.assign(total, RouteNode());
    m_Visible.assign(total, 0);

    int index = 0;
    auto makeNode = [&](CGameObject_WayPoint* w, int route) {
        RouteNode& n = m_RouteNodes[(size_t)index];
        n.position = vector3df((float)w->m_Position[0], (float)w->m_Position[1], (float)w->m_Position[2]);
        n.flags = w->m_nParameter;
        n.index = index;
        // A way point is a checkpoint when its name begins with "CP".
        n.checkpoint = std::strncmp(w->m_szName, "CP", 2) == 0 ? 1 : 0;
        n.routeIndex = route;
        n.wayPoint = w;
        ++index;
        return &n;
    };

    RouteNode* prev = nullptr;
    for (CGameObject_WayPoint* w : main) {
        RouteNode* n = makeNode(w, 0);
        n->prev = prev;
        if (prev)
            prev->next = n;
        prev = n;
    }
    // Route 0 has to be complete before the branches are joined, because FindNearestNodeFromRoute
    // walks it to find their junctions.
    m_Routes[0].start = start;
    m_Routes[0].count = (int)main.size();
    m_Routes[0].first = &m_RouteNodes[0];
    m_nRouteCount = 1;

    for (size_t k = 0; k < branches.size(); ++k) {
        const auto& b = branches[k];
        _CameraWayPointRoute& route = m_Routes[k + 1];
        route.start = branchStarts[k];
        // A branch without node way points is still counted; its first node stays null and its
        // node count 0.
        ++m_nRouteCount;
        if (b.size() < 3)
            continue;
        const vector3df startPos((float)b[0]->m_Position[0], (float)b[0]->m_Position[1], (float)b[0]->m_Position[2]);
        const CGameObject_WayPoint* end = b.back();
        const vector3df endPos((float)end->m_Position[0], (float)end->m_Position[1], (float)end->m_Position[2]);
        // The branch leaves the main route at the node nearest to its start way point and returns
        // at the node nearest to its end way point. Neither way point needs to lie exactly on the
        // main route.
        RouteNode* junction = FindNearestNodeFromRoute(startPos, FAR_START, 0);
        RouteNode* rejoin = FindNearestNodeFromRoute(endPos, FAR_START, 0);
        RouteNode* last = nullptr;
        for (size_t i = 1; i + 1 < b.size(); ++i) {
            RouteNode* n = makeNode(b[i], (int)k + 1);
            if (!last) {
                route.first = n;
                // The first branch node leads back to the junction, but the junction's next stays
                // on the main route; the way into the branch is its branchStart.
                n->prev = junction;
                if (junction)
                    junction->branchStart = n;
            } else {
                n->prev = last;
                last->next = n;
            }
            ++route.count;
            last = n;
        }
        // From here next leads on into the main route, so a walk that should stay on the branch
        // must be limited by route.count. The chain has at least 3 way points here, so last is
        // set.
        last->next = rejoin;
        if (rejoin)
            rejoin->branchEnd = last;
    }

    // Runs after the links are final, since both the onward link and the link into a branch are
    // measured.
    for (RouteNode& n : m_RouteNodes) {
        if (n.next) {
            const vector3df d = n.next->position - n.position;
            n.lengthToNext = d.getLength();
            n.dirToNext = unit(d);
        }
        if (n.branchStart) {
            const vector3df d = n.branchStart->position - n.position;
            n.lengthToBranch = d.getLength();
            n.dirToBranch = unit(d);
        }
        // Visibility marks live in an array of their own, so GetFarClipWP can clear them in one go
        // without touching the nodes.
        n.visible = &m_Visible[(size_t)n.index];
    }

    m_pSideViewBoundary = nullptr;
    m_fSideOffset = m_fSideOffsetTarget = 0.0f;
    m_vSideOffset = vector3df();
    m_nPrevMode = m_nMode;
    m_nMode = CAMERAMODE_NORMAL;
    m_nRailBlend = m_nRailBlendTarget = 100;
    m_nModeFrames = 0;
    m_vShake = vector3df();
}

// Has to be repeated after each LoadWP, which creates fresh nodes. A node with no segment found
// within 20000 marks no background when it becomes visible.
void CGameCamera::ConnectWP2BGSegment()
{
    for (RouteNode& n : m_RouteNodes)
        n.bgSegment = m_pBackGround ? m_pBackGround->FindNearestBGSegmentNode(n.position, 20000.0f) : nullptr;
}

CGameCamera::RouteNode* CGameCamera::FindNearestNodeFromRoute(const vector3df& position, float maximum,
                                                             int route) const
{
    if (route < 0 || route > 2)
        return nullptr;
    RouteNode* best = nullptr;
    // The comparison below is strict: a node at exactly the maximum is not found, and of two
    // equally near nodes the earlier one wins.
    float bestDistance = maximum;
    RouteNode* n = m_Routes[route].first;
    // The count ends the walk at the end of a branch, whose last node links on into the main
    // route.
    for (int i = 0; n && i < m_Routes[route].count; ++i, n = n->next) {
        const float d = n->position.getDistanceFrom(position);
        if (d < bestDistance) {
            bestDistance = d;
            best = n;
        }
    }
    return best;
}

CGameCamera::RouteNode* CGameCamera::GetCameraWayPointByIndex(int index)
{
    return index >= 0 && index < GetCameraRouteNodeCount() ? &m_RouteNodes[(size_t)index] : nullptr;
}

void CGameCamera::segmentDirection()
{
    // At the end of a route there is no next node; the last direction is kept and the yaw is
    // worked out from that.
    if (m_pCurNode && m_pNextNode)
        m_vSegmentDir = unit(m_pNextNode->position - m_pCurNode->position);
    m_nRouteYaw = CVectorHelper::DegreeFromCoordinate(m_vSegmentDir.X, m_vSegmentDir.Z);
}

void CGameCamera::refindCurrentNode()
{
    if (!m_pHero)
        return;
    // The search stays on the route the hero is already on, so a nearby node of another route
    // cannot pull the camera across.
    int route = m_pCurNode ? m_pCurNode->routeIndex : 0;
    if (route < 0 || route > 2)
        route = 0;
    if (m_Routes[route].count < 2) {
        m_vSegmentDir = vector3df();
        return;
    }
    RouteNode* n = FindNearestNodeFromRoute(m_pHero->m_vPosition, FAR_START, route);
    if (!n)
        return;
    m_pCurNode = n;
    m_pNextNode = n->next;
}

void CGameCamera::SetTargetActor(CActor_Hero* hero)
{
    m_pHero = hero;
    if (!hero)
        return;
    // One node makes no segment, so the heading comes from the way the hero is facing instead.
    if (m_Routes[0].count < 2) {
        m_vSegmentDir = CVectorHelper::Vec3FromDegreeAndLen(0.0f, hero->m_nRotY);
    } else {
        m_pCurNode = FindNearestNodeFromRoute(hero->m_vPosition, FAR_START, 0);
        m_pNextNode = m_pCurNode ? m_pCurNode->next : nullptr;
    }
    // The starting node counts as the last checkpoint: a respawn before the first real checkpoint
    // returns here. It is set before FindNextWP, because that call may pass a checkpoint and
    // replace it.
    m_nLastCheckpoint = m_pCurNode ? m_pCurNode->index : -1;
    FindNextWP();
    m_vCameraDir = m_vSegmentDir;
    // The hero is turned along the route, which needs the yaw that FindNextWP has just refreshed
    // through segmentDirection.
    hero->inputHeading = hero->moveHeading = hero->m_nRotY = m_nRouteYaw & 0xFFFF;
    m_vHeroStart = hero->m_vPosition;
    SetCameraModeByCurrentNode();
}

void CGameCamera::SetCameraModeByCurrentNode()
{
    m_fAheadDistance = 5000.0f;
    const int flags = m_pCurNode ? m_pCurNode->flags : 0;
    const int type = m_pHero ? m_pHero->m_nType : 0;
    int mode;
    auto faceRoute = [&] {
        if (m_pHero)
            m_pHero->inputHeading = m_pHero->moveHeading = m_pHero->m_nRotY = m_nRouteYaw & 0xFFFF;
    };
    // The flags are tested in order of priority and come before the hero's type: a node with both
    // reverse and side view gives reverse view, and hero type 174 gets the cart camera only on a
    // node with none of these three flags.
    if (flags & CAMERA_WP_REVERSE) {
        faceRoute();
        m_fBackDistance = 2200.0f;
        mode = CAMERAMODE_REVERSEVIEW;
    } else if (flags & CAMERA_WP_SIDEVIEW) {
        faceRoute();
        m_fBackDistance = 1700.0f;
        mode = CAMERAMODE_SIDEVIEW;
    } else if (flags & CAMERA_WP_SHORT_AHEAD) {
        m_fBackDistance = type == 116 ? 1900.0f : 500.0f;
        mode = CAMERAMODE_NORMAL;
    } else if (type == 174) {
        m_fAheadDistance = 2500.0f;
        m_fBackDistance = 1300.0f;
        mode = CAMERAMODE_CART;
    } else if (type == 157) {
        mode = CAMERAMODE_FLY;
    } else {
        m_fBackDistance = type == 116 ? 1900.0f : 1300.0f;
        mode = CAMERAMODE_NORMAL;
    }
    if (mode == CAMERAMODE_NORMAL)
        m_nRailBlend = m_nRailBlendTarget = 100;
    m_nPrevMode = m_nMode;
    m_nMode = mode;
    m_nModeFrames = 0;
    m_nLoadSceneInCinematic = 0;
}

void CGameCamera::InitBackDis()
{
    // Replaces the distance of 500 or 1900 that SetCameraModeByCurrentNode gives such a node, so
    // it takes effect only when called after that method.
    if (m_pCurNode && (m_pCurNode->flags & CAMERA_WP_SHORT_AHEAD))
        m_fBackDistance = 2200.0f;
}

void CGameCamera::passCheckpoint(RouteNode* node)
{
    // Saves once per checkpoint node: walking back over a reached one, or standing on the one last
    // recorded, does nothing.
    if (!node->checkpoint || node->checkpointReached || node->index == m_nLastCheckpoint)
        return;
    m_nLastCheckpoint = node->index;
    node->checkpointReached = 1;
    if (m_pActorsManager)
        m_pActorsManager->SaveStatus();
}

void CGameCamera::FindNextWP()
{
    RouteNode* a = m_pCurNode;
    RouteNode* b = m_pNextNode;
    if (!a || !b || !m_pHero) {
        segmentDirection();
        return;
    }
    // The step is taken only if another node follows, so the last segment stays current when the
    // hero runs past its end.
    if (b->next) {
        RouteNode* candidate = b->next;
        const vector3df& h = m_pHero->m_vPosition;
        // At a fork the hero's side of the route decides. u points from the main candidate to the
        // branch and q from the hero to the focus on the route. With the route along z, a branch
        // towards +x and the hero at +x, u is (1, 0, 0) and q is (-1, 0, 0); the product is
        // negative and the branch is taken. A product of 0 also takes the branch.
        if (RouteNode* d = b->branchStart) {
            const vector3df u = unit(d->position - candidate->position);
            const vector3df v = unit(candidate->position - b->position);
            const RouteNode* p = a->prev ? a->prev : a;
            const vector3df pp = unit(m_vFocus - p->position);
            const vector3df q = unit(m_vFocus - h);
            if (u.crossProduct(v).dotProduct(q.crossProduct(pp)) <= 0.0f)
                candidate = d;
        }
        // Negative once the hero is beyond b. With a at x = 0 and b at x = 100, a hero at 110
        // gives -1 and moves on, while one at 90 gives 1 and stays. One call advances by one node
        // at most.
        if (unit(b->position - h).dotProduct(unit(b->position - a->position)) < 0.0f) {
            m_pCurNode = b;
            m_pNextNode = candidate;
            passCheckpoint(b);
            // Reads the flags of m_pCurNode, so it has to follow the change of node.
            CheckNeedChangeCameraMode();
        }
    }
    segmentDirection();
}

void CGameCamera::FindPrevWP()
{
    RouteNode* a = m_pCurNode;
    if (!a || !m_pHero) {
        segmentDirection();
        return;
    }
    if (RouteNode* p = a->prev) {
        RouteNode* candidate = p;
        const vector3df& h = m_pHero->m_vPosition;
        // Where a branch rejoins, the same side test chooses between going back along the main
        // route and along the branch. Here a product of 0 stays on the main route.
        if (RouteNode* j = a->branchEnd) {
            const vector3df u = unit(j->position - p->position);
            const vector3df v = unit(p->position - a->position);
            const RouteNode* n = a->next ? a->next : a;
            const vector3df pp = unit(m_vFocus - n->position);
            const vector3df q = unit(m_vFocus - h);
            if (u.crossProduct(v).dotProduct(q.crossProduct(pp)) < 0.0f)
                candidate = j;
        }
        // Positive when the hero has fallen back behind a: with p at x = 0 and a at x = 100, a
        // hero at 90 gives 1. Stepping back records no checkpoint.
        if (unit(a->position - h).dotProduct(unit(a->position - p->position)) > 0.0f) {
            m_pNextNode = a;
            m_pCurNode = candidate;
            CheckNeedChangeCameraMode();
        }
    }
    segmentDirection();
}

void CGameCamera::enterNormal()
{
    m_nPrevMode = m_nMode;
    m_nMode = CAMERAMODE_NORMAL;
    m_nRailBlend = m_nRailBlendTarget = 100;
    m_nModeFrames = 0;
}

void CGameCamera::SetCameraMode(int mode)
{
    m_nPrevMode = m_nMode;
    m_nMode = mode;
    if (mode == CAMERAMODE_NORMAL)
        m_nRailBlend = m_nRailBlendTarget = 100;
    // The battle zone and circle modes look up the actor they are built around on entry; actor
    // type 212 stands in when there is no 38. Other modes leave the previous target in place.
    if (m_pActorsManager) {
        if (mode == CAMERAMODE_BATTLEZONE) {
            m_pBattleTarget = m_pActorsManager->FindFirstActor(38);
            if (!m_pBattleTarget)
                m_pBattleTarget = m_pActorsManager->FindFirstActor(212);
        } else if (mode == CAMERAMODE_CIRCLE || mode == CAMERAMODE_CIRCLE2) {
            m_pBattleTarget = m_pActorsManager->FindFirstActor(198);
        }
    }
    m_nModeFrames = 0;
}

void CGameCamera::CheckNeedChangeCameraMode()
{
    const int flags = m_pCurNode ? m_pCurNode->flags : 0;
    auto change = [&](int mode) {
        m_nPrevMode = m_nMode;
        m_nMode = mode;
        m_nModeFrames = 0;
    };
    switch (m_nMode) {
    case CAMERAMODE_NORMAL:
        if (flags & CAMERA_WP_SIDEVIEW)
            change(CAMERAMODE_SIDEVIEW);
        // Sets just the target of the blend. Entering normal mode through enterNormal or
        // SetCameraMode sets blend and target to 100 at once.
        m_nRailBlendTarget = (flags & CAMERA_WP_RAIL) ? 0 : 100;
        break;
    case CAMERAMODE_REVERSEVIEW:
        if (flags & CAMERA_WP_SIDEVIEW)
            change(CAMERAMODE_SIDEVIEW);
        else if (!(flags & CAMERA_WP_REVERSE))
            enterNormal();
        break;
    case CAMERAMODE_BALANCE:
        // Balance mode lasts as long as the hero's state is 21, whatever the node says. The up
        // vector is set upright on leaving, so that no tilt is carried over into normal mode.
        if (!m_pHero || m_pHero->m_nState != 21) {
            setUp(vector3df(0, 1, 0));
            enterNormal();
        }
        break;
    // These modes belong to the hero's type, so node flags do not end them.
    case CAMERAMODE_CART:
    case CAMERAMODE_FLY:
        break;
    default:
        // Side view and the modes without a case of their own end up here: a side-view node keeps
        // the mode as it is, another node leads to reverse or normal view.
        if (flags & CAMERA_WP_SIDEVIEW)
            break;
        if (flags & CAMERA_WP_REVERSE)
            change(CAMERAMODE_REVERSEVIEW);
        else
            enterNormal();
        break;
    }
}

// ------------------------------------------------------- focus and direction

void CGameCamera::StickCameraDirToWPDir(int snap)
{
    // Works in three stages: the focus, a point for the hero on the current segment, is found by
    // mode; the ahead point gives the wanted direction; the camera direction then turns towards
    // it, or takes it at once with snap. Without a segment or hero the last focus is kept.
    if (m_pCurNode && m_pNextNode && m_pHero) {
        const vector3df& a = m_pCurNode->position;
        const vector3df& b = m_pNextNode->position;
        const vector3df& h = m_pHero->m_vPosition;
        if (m_nMode == CAMERAMODE_BATTLEZONE) {
            m_vFocus = a;
        } else if (m_nMode == CAMERAMODE_CART) {
            const vector3df s = unit(b - a);
            // The focus is where the segment crosses the upright plane through the hero, square to
            // the track. With a = (0, 0, 0), b = (0, 50, 100) and the hero at (20, 0, 40), the
            // factor is 0.6 and the focus (0, 20, 40): level with the track, not with the hero. A
            // vertical segment makes den 0 and gives the origin.
            const vector3df n(-s.X, 0.0f, -s.Z);
            const float den = n.dotProduct(a - b);
            m_vFocus = den == 0.0f ? vector3df() : b + (a - b) * ((n.dotProduct(h) - n.dotProduct(b)) / den);
        } else if (m_nMode == CAMERAMODE_FLY) {
            const vector3df ab = a - b;
            const float len2 = ab.getLengthSQ();
            // The hero is projected onto the segment, with t = 0 at b and t = 1 at a. Clamping
            // keeps the focus between the two nodes, and a segment without length gives b.
            float t = len2 > 0.0f ? (h - b).dotProduct(ab) / len2 : 0.0f;
            t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
            m_vFocus = b + ab * t;
        } else {
            m_vFocus = CVectorHelper::GetShadowPosition(&m_pHero->curPosition, &b, &a);
        }
    }
    // Both calls measure from m_vFocus, so they must follow the block above.
    GetAheadPositionInWP();
    GetFarClipWP();
    // The ahead point still lies forward along the route; turning its direction round makes the
    // camera look back at the hero.
    if (m_nMode == CAMERAMODE_REVERSEVIEW)
        m_vTargetDir = -m_vTargetDir;
    if (snap) {
        m_vCameraDir = m_vTargetDir;
    } else {
        const vector3df cross = m_vTargetDir.crossProduct(m_vCameraDir);
        // A zero cross product means the directions are parallel or opposite, and the dot product
        // tells which. Opposite ones have no turning axis of their own, so the vertical one is
        // used.
        if (cross.getLength() == 0.0f && m_vTargetDir.dotProduct(m_vCameraDir) >= 0.0f) {
            m_vCameraDir = m_vTargetDir;
        } else {
            const vector3df axis = cross.getLength() == 0.0f ? vector3df(0, 1, 0) : unit(cross);
            const bool fast = m_nMode == CAMERAMODE_CART || m_nMode == CAMERAMODE_FLY;
            const float angle = (fast ? 0.04f : 0.02f) * frameFactor();
            // Turning about target x camera by a negative angle brings the
            // camera towards the target.
            const vector3df turned = rotateAbout(m_vCameraDir, axis, -angle);
            // The cross product changes sign when the step has gone past the target. With 0.01
            // radians left and a step of 0.02, the target itself is taken, which stops the camera
            // from swinging to and fro.
            if (axis.dotProduct(m_vTargetDir.crossProduct(turned)) < 0.0f)
                m_vCameraDir = m_vTargetDir;
            else
                m_vCameraDir = turned;
        }
    }
    m_nCameraYaw = CVectorHelper::DegreeFromCoordinate(m_vCameraDir.X, m_vCameraDir.Z);
}

void CGameCamera::GetAheadPositionInWP()
{
    RouteNode* c = m_pCurNode;
    if (!c)
        return;
    float wanted = (m_nMode == CAMERAMODE_NORMAL || m_nMode == CAMERAMODE_REVERSEVIEW) ? 5000.0f : 2500.0f;
    if (c->flags & CAMERA_WP_SHORT_AHEAD)
        wanted = 500.0f;
    // The distance moves by up to 200 per call so that the aim does not jump when node or mode
    // changes; going from 5000 to 500 takes 23 calls.
    if (m_fAheadDistance < wanted)
        m_fAheadDistance = std::fmin(m_fAheadDistance + 200.0f, wanted);
    else if (m_fAheadDistance > wanted)
        m_fAheadDistance = std::fmax(m_fAheadDistance - 200.0f, wanted);
    const float L = m_fAheadDistance;

    float r = L;
    vector3df s = m_vFocus;
    vector3df dir = c->dirToNext;
    RouteNode* end = m_pNextNode;
    float segment = end ? (end->position - m_vFocus).getLength() : 0.0f;
    RouteNode* reached = nullptr;
    // Uses up the ahead distance segment by segment. With 500 wanted, 300 left to the next node
    // and a following segment of 400, the point lies 200 beyond that node. The loop ends at the
    // last node, so the point may lie past the end of the route.
    while (end && r > segment && end->next) {
        r -= segment;
        reached = end;
        s = end->position;
        dir = end->dirToNext;
        segment = end->lengthToNext;
        end = end->next;
    }
    m_vAheadPoint = s + dir * r;
    // The last node passed on the way, or the next node if none was passed. Its flags tell what
    // kind of view is coming up.
    RouteNode* k = reached ? reached : m_pNextNode;
    m_pAheadNode = k;
    // Levels the aim with the focus, so the camera does not pitch on a slope.
    if (k && (k->flags & CAMERA_WP_KEEP_HEIGHT))
        m_vAheadPoint.Y = m_vFocus.Y;
    m_vTargetDir = unit(m_vAheadPoint - m_vFocus);

    m_pSideViewBoundary = nullptr;
    if (!k)
        return;
    const bool cSide = c->flags & CAMERA_WP_SIDEVIEW;
    const bool kSide = k->flags & CAMERA_WP_SIDEVIEW;
    const bool lean = !(c->flags & CAMERA_WP_NO_LEAN);
    const size_t limit = m_RouteNodes.size();
    // Leaving side view: b is the last side-view node before k. The stretch up to b pulls the aim
    // sideways and the stretch from b to k pulls it forward, weighted by length; 300 and 100 give
    // three parts side to one part ahead. The view so turns gradually as the run gets shorter.
    if (cSide && !kSide) {
        RouteNode* b = c;
        for (size_t i = 0; i < limit && b->next && b->next != k && (b->next->flags & CAMERA_WP_SIDEVIEW); ++i)
            b = b->next;
        m_pSideViewBoundary = b;
        float a = (b->position - c->position).getLength();
        vector3df d = unit(b->position - c->position);
        if (b == c) {
            a = 0.0f;
            // A side-view run that is the route's first node leans along its own segment.
            d = c->prev ? unit(c->position - c->prev->position) : c->dirToNext;
        }
        const float bl = (k->position - b->position).getLength();
        vector3df w = unit(k->position - b->position);
        if (k->flags & CAMERA_WP_REVERSE)
            w = -w;
        // The direction turned a quarter in the ground plane: (0, 0, 1) becomes (1, 0, 0).
        const vector3df side(d.Z, 0.0f, -d.X);
        m_vTargetDir = unit(side * a + w * bl);
        // Leans the side view a little along the route, by no more than a fifth at bl equal to L.
        if (lean)
            m_vTargetDir = unit(m_vTargetDir + d * (0.2f * bl / L));
    } else if (!cSide && kSide) {
        // Approaching side view: b is the first side-view node, or k if the search finds none
        // sooner. When b is k, bl is 0 and the aim is still straight along the route; the sideways
        // share grows as the ahead node moves further into the run.
        RouteNode* b = c->next;
        for (size_t i = 0; i < limit && b && b != k && !(b->flags & CAMERA_WP_SIDEVIEW); ++i)
            b = b->next;
        if (!b)
            b = k;
        m_pSideViewBoundary = b;
        const float a = (b->position - c->position).getLength();
        const vector3df u = unit(b->position - c->position);
        const float bl = b == k ? 0.0f : (k->position - b->position).getLength();
        const vector3df w = unit(k->position - b->position);
        // Coming from reverse view the opposite quarter turn is used.
        const vector3df side = (c->flags & CAMERA_WP_REVERSE) ? vector3df(-w.Z, 0.0f, w.X) : vector3df(w.Z, 0.0f, -w.X);
        m_vTargetDir = unit(u * a + side * bl);
        if (lean)
            m_vTargetDir = unit(m_vTargetDir + w * (0.2f * bl / L));
    } else if (cSide && kSide) {
        // Inside a side-view run the aim is square to the line from c to k, with the same slight
        // lean along it.
        const vector3df e = unit(k->position - c->position);
        m_vTargetDir = unit(vector3df(e.Z, 0.0f, -e.X));
        if (lean)
            m_vTargetDir = unit(m_vTargetDir + e * 0.2f);
    } else {
        // A fork between here and the ahead node holds the aim at the fork itself, since the way
        // beyond depends on the hero. Once the fork is the current node, the ahead point is used
        // again.
        RouteNode* n = c;
        for (size_t i = 0; i < limit && n && n != k; ++i, n = n->next) {
            if (n->branchStart) {
                if (n != c) {
                    m_vAheadPoint = n->position;
                    m_vTargetDir = unit(n->position - m_vFocus);
                }
                break;
            }
        }
    }
}

float CGameCamera::GetFarClipDistance()
{
    // Mode 1, also assumed without an AI manager, gives 10500 and the others 7000. In mode 0 a
    // hero of type 116 doubles that to 14000.
    const int mode = m_pAIManager ? m_pAIManager->m_nAIFPSMode : 1;
    float g = mode == 1 ? 10500.0f : 7000.0f;
    if (mode == 0 && m_pGameObjectManager) {
        CActorBase* hero = m_pGameObjectManager->FindHero();
        if (hero && hero->m_nType == 116)
            g *= 2.0f;
    }
    return g;
}

void CGameCamera::markVisible(RouteNode* node)
{
    if (node->visible)
        *node->visible = 1;
    // The neighbours are counted too, so the background does not end at the edge of the marked
    // segment. Several nodes can share a segment; its value is a count, to be tested for non-zero.
    if (_BGSegmentNode* s = node->bgSegment) {
        ++s->visibleCount;
        if (s->prev)
            ++s->prev->visibleCount;
        if (s->next)
            ++s->next->visibleCount;
    }
}

void CGameCamera::GetFarClipWP()
{
    // Rebuilds the visibility marks from nothing on each call: first walking back from the current
    // node, then forward from the next one. IsActorInView and IsBGSegmentInView answer from the
    // result.
    m_fFarClip = GetFarClipDistance();
    std::fill(m_Visible.begin(), m_Visible.end(), 0);
    if (m_pBackGround)
        m_pBackGround->ClearBackGroundVisible();
    RouteNode* c = m_pCurNode;
    if (!c)
        return;
    const bool reverse = m_nMode == CAMERAMODE_REVERSEVIEW;
    const float g = m_fFarClip;

    // The half of the range goes to the side behind the camera's view: a far clip of 10500 reaches
    // 5250 back and 10500 ahead, and the other way round in reverse view.
    float range = reverse ? g : g / 2;
    float s = (c->position - m_vFocus).getLength();
    RouteNode* n = c;
    while (range > s) {
        markVisible(n);
        if (!n->prev)
            break;
        n = n->prev;
        range -= s;
        // n is already the previous node, so its lengthToNext is the gap that has just been
        // stepped over.
        s = n->lengthToNext;
    }

    // The current node is marked whatever its distance, so something is visible even where both
    // walks stop at once.
    markVisible(c);
    m_pFarthestVisible = c;
    range = reverse ? g / 2 : g;
    RouteNode* walk = m_pNextNode;
    s = walk ? (walk->position - m_vFocus).getLength() : 0.0f;
    while (walk && range > s && walk->next) {
        range -= s;
        markVisible(walk);
        m_pFarthestVisible = walk;
        s = walk->lengthToNext;
        walk = walk->next;
    }
}

bool CGameCamera::IsActorInView(CActorBase* actor) const
{
    // The actor's nearest node on each route was found when the stage
    // started; the actor is in view while any of them is marked visible.
    if (!actor)
        return false;
    for (const RouteNode* n : actor->m_pCameraRouteNode)
        if (n && n->visible && *n->visible)
            return true;
    return false;
}

int CGameCamera::IsBGSegmentInView(const _BGSegmentNode* segment) const { return segment ? segment->visibleCount : 0; }

// ------------------------------------------------- smoothing, focus and zoom

void CGameCamera::InterpolateEyePositionToTarget(int snap, int unclamped)
{
    // With snap the smoothed view jumps to the desired one, for use after a cut or a respawn.
    // Focus and zoom below still apply.
    if (snap) {
        m_vSmoothEye = m_vFinalEye = m_vDesiredEye;
        m_vSmoothLookAt = m_vFinalLookAt = m_vDesiredLookAt;
    } else {
        auto follow = [unclamped](vector3df& smooth, const vector3df& desired) {
            const vector3df d = desired - smooth;
            const float len = d.getLength();
            // Closes a sixth of the gap per call: 120 becomes 100. Above 240 the lag is cut first,
            // so 600 becomes 240 - 100 = 140 and a fast hero cannot outrun the camera; unclamped
            // skips the cut. Below 2 the rest is dropped, which ends the endless creeping.
            if (len < 2.0f) {
                smooth = desired;
            } else if (len > 240.0f && !unclamped) {
                smooth = desired - d * (240.0f / len) + d / 6.0f;
            } else {
                smooth += d / 6.0f;
            }
        };
        follow(m_vSmoothEye, m_vDesiredEye);
        follow(m_vSmoothLookAt, m_vDesiredLookAt);
    }
    // Turns the smoothed view into the final one, so it belongs between the smoothing and the
    // zoom.
    UpdateFocusMode();

    if (m_nZoomKind == 2) {
        // A pulse shrinks the factor to 0.6, holds it there until the counter passes 10 and then
        // becomes kind 0, which lets the factor grow back by 0.05 per call.
        if (m_fZoomFactor > 0.6f)
            m_fZoomFactor = std::fmax(0.6f, m_fZoomFactor - 0.05f);
        else if (++m_nZoomCounter > 10)
            m_nZoomKind = 0;
    } else if (m_nZoomKind == 1) {
        m_fZoomFactor = std::fmax(0.6f, m_fZoomFactor - 0.05f);
    } else {
        m_fZoomFactor = std::fmin(1.0f, m_fZoomFactor + 0.05f);
    }
    if (m_fZoomFactor >= 1.0f) {
        placeNode(m_vFinalEye, m_vFinalLookAt);
    } else {
        // At factor 1 this would give the plain look-at point. At 0.6 the look-at lies 0.5 + 0.3 =
        // 0.8 of the way from the zoom anchor to it, and the eye stands at 0.6 of its usual
        // distance.
        const vector3df h = (m_vFinalLookAt - m_vZoomAnchor) / 2.0f;
        const vector3df look = m_vZoomAnchor + h + h * m_fZoomFactor;
        placeNode(look + (m_vFinalEye - m_vFinalLookAt) * m_fZoomFactor, look);
    }
}

void CGameCamera::UpdateFocusMode()
{
    if (m_nFocusKind == 2 && m_pFocusActor)
        m_vFocusPoint = m_pFocusActor->m_vPosition;
    const vector3df q = m_vFocusPoint;
    // The focus eye stands at the set distance from the point, on the side where the smoothed eye
    // already is, so the camera moves in without swinging round.
    const vector3df e = q - unit(q - m_vSmoothEye) * m_fFocusDistance;
    // Weight 1 is the route camera and 0 the focus view. It changes by 0.1 per call, so a full
    // change either way takes about ten calls.
    if (m_nFocusKind == 0)
        m_fFocusWeight = std::fmin(1.0f, m_fFocusWeight + 0.1f);
    else
        m_fFocusWeight = std::fmax(0.0f, m_fFocusWeight - 0.1f);
    if (m_fFocusWeight >= 1.0f) {
        m_vFinalEye = m_vSmoothEye;
        m_vFinalLookAt = m_vSmoothLookAt;
    } else {
        const float w = m_fFocusWeight;
        m_vFinalLookAt = q - (q - m_vSmoothLookAt) * w;
        m_vFinalEye = e - (e - m_vSmoothEye) * w;
    }
}

void CGameCamera::SetFocusPosition(const vector3df* point, float distance)
{
    if (point) {
        m_nFocusKind = 1;
        m_vFocusPoint = *point;
        m_fFocusDistance = distance;
    } else {
        // The point and distance are kept, because the view still blends away from them while the
        // weight climbs back to 1.
        m_nFocusKind = 0;
    }
}

void CGameCamera::SetFocusActor(CActorBase* actor, float distance)
{
    m_pFocusActor = actor;
    m_nFocusKind = actor ? 2 : 0;
    // Stored on release as well, and the blend back then uses it; a caller that releases the actor
    // should pass a fitting distance.
    m_fFocusDistance = distance;
}

void CGameCamera::EnableZoom(int on, int pulse)
{
    if (on && pulse) {
        m_nZoomKind = 2;
        m_nZoomCounter = 0;
    } else if (on) {
        m_nZoomKind = 1;
    } else if (m_nZoomKind == 1) {
        // Switching off ends a held zoom only; a pulse runs out by itself.
        m_nZoomKind = 0;
    }
}

void CGameCamera::EnableFOVAnimation(int kind)
{
    m_nFOVAnimation = kind;
    m_fFOVStep = 0.015f;
    m_fFOVProgress = 0.0f;
}

void CGameCamera::UpdateHeroOffsetInSideView()
{
    if (m_fSideOffset < m_fSideOffsetTarget)
        m_fSideOffset = std::fmin(m_fSideOffset + 30.0f, m_fSideOffsetTarget);
    else if (m_fSideOffset > m_fSideOffsetTarget)
        m_fSideOffset = std::fmax(m_fSideOffset - 30.0f, m_fSideOffsetTarget);
    // The offset is laid along the camera direction turned a quarter in the ground plane, so it
    // has to be worked out again whenever that direction turns.
    if (m_fSideOffset != 0.0f)
        m_vSideOffset = unit(vector3df(-m_vCameraDir.Z, 0.0f, m_vCameraDir.X)) * m_fSideOffset;
    else
        m_vSideOffset = vector3df();
}

// ------------------------------------------------- respawn and cinematics

void CGameCamera::RespawnAtCP()
{
    // A checkpoint that names no node starts again at the route start.
    RouteNode* cp = GetCameraWayPointByIndex(m_nLastCheckpoint);
    if (!cp)
        cp = m_Routes[0].first;
    if (cp) {
        m_pCurNode = cp;
        m_pNextNode = cp->next;
    }
    FindNextWP();
    FindPrevWP();
    CheckNeedChangeCameraMode();
    // CheckNeedChangeCameraMode keeps balance mode while the hero's state is 21; a respawn has to
    // leave it in that case too.
    if (m_nMode == CAMERAMODE_BALANCE) {
        setUp(vector3df(0, 1, 0));
        enterNormal();
    }
    if (m_nMode != CAMERAMODE_NORMAL)
        m_fBackDistance = 1700.0f;
    else
        m_fBackDistance = m_pHero && m_pHero->lowCamera == 1 ? 2200.0f : 1300.0f;
    // Both calls snap, direction first, so that the view cuts to the checkpoint instead of gliding
    // there.
    StickCameraDirToWPDir(1);
    InterpolateEyePositionToTarget(1, 0);
    if (CPellixManager* pellix = CPellixManager::GetPellix())
        pellix->StopAllSound();
    if (m_pActorsManager)
        m_pActorsManager->LoadStatus();
    // Starts a zoom pulse, so the view moves in and out once after the respawn.
    m_nZoomKind = 2;
    m_nZoomCounter = 0;
}

void CGameCamera::UpdateWPInCinematic()
{
    // A disabled way point freezes the place on the route, so the hero's movements in a cinematic
    // do not change it.
    if (m_pCurNode && m_pCurNode->wayPoint && m_pCurNode->wayPoint->m_nDisabled)
        return;
    refindCurrentNode();
    if (m_pNextNode)
        FindNextWP();
}

void CGameCamera::StartCameraCinematic()
{
    m_pCinematicSpeed = nullptr;
    // EndCameracinematic returns to this mode. A second start during a cinematic stores the
    // cinematic mode itself, which the end handles separately.
    m_nPrevMode = m_nMode;
    m_nMode = CAMERAMODE_CINEMATIC;
    m_nModeFrames = 0;
}

void CGameCamera::EndCameracinematic()
{
    if (!(m_pCurNode && m_pCurNode->wayPoint && m_pCurNode->wayPoint->m_nDisabled)) {
        refindCurrentNode();
        // refindCurrentNode jumps straight to a node without passCheckpoint, so a checkpoint
        // reached during the cinematic is recorded and saved here.
        if (m_pCurNode && m_pCurNode->checkpoint && !m_pCurNode->checkpointReached) {
            m_nLastCheckpoint = m_pCurNode->index;
            m_pCurNode->checkpointReached = 1;
            if (m_pActorsManager)
                m_pActorsManager->SaveStatus();
        }
    }
    const int flags = m_pCurNode ? m_pCurNode->flags : 0;
    switch (m_nPrevMode) {
    // Two starts came before this end: the camera stays in cinematic mode, and the next end falls
    // back to the route view.
    case CAMERAMODE_CINEMATIC:
        m_nPrevMode = CAMERAMODE_NORMAL;
        break;
    case CAMERAMODE_REVERSEVIEW:
    case CAMERAMODE_NORMAL:
        // The hero may stand on another node now, so the flags of the current node choose the view
        // rather than the mode from before.
        if (flags & CAMERA_WP_REVERSE) {
            m_nPrevMode = m_nMode;
            m_nMode = CAMERAMODE_REVERSEVIEW;
        } else if (flags & CAMERA_WP_SIDEVIEW) {
            m_nPrevMode = m_nMode;
            m_nMode = CAMERAMODE_SIDEVIEW;
        } else {
            enterNormal();
        }
        m_nModeFrames = 0;
        break;
    default:
        // Going through SetCameraMode looks up the battle target again for the modes that need
        // one.
        SetCameraMode(m_nPrevMode);
        break;
    }
    m_pTargetActor = nullptr;
    m_pFollowActor = nullptr;
    m_pCinematicSpeed = nullptr;
    m_bTimedMove = false;
    m_bCinematicPaused = false;
    // Skipped while another cinematic is still open. Otherwise the route view is computed and
    // snapped, so the camera does not drift over from its last cinematic position.
    if (m_pHero && m_nMode != CAMERAMODE_CINEMATIC) {
        UpdateCamera();
        StickCameraDirToWPDir(1);
        InterpolateEyePositionToTarget(1, 0);
    }
}

void CGameCamera::SetCameraCinematicPos(const vector3df& p) { placeNode(p, m_vLookAt); }
void CGameCamera::SetCameraCinematicLookAt(const vector3df& p) { placeNode(m_vPosition, p); }

void CGameCamera::SetCameraCinematicFov(float degrees)
{
    m_fFOV = degrees * PI / 180.0f;
    if (m_pCameraNode)
        m_pCameraNode->setFOV(m_fFOV);
}

void CGameCamera::SetCameraCinematicRoateZ(float degrees)
{
    m_fRoll = degrees;
    const float r = degrees * PI / 180.0f;
    // The up vector turned in the XY plane: 0 degrees gives (0, 1, 0) and 90 gives (-1, 0, 0).
    setUp(vector3df(-std::sin(r), std::cos(r), 0.0f));
}

float CGameCamera::GetCameraCinematicRotateZ() const
{
    // The roll is stored as given and brought into 0 to 360 here: -30 reads as 330 and 750 as 30.
    float r = std::fmod(m_fRoll, 360.0f);
    return r < 0.0f ? r + 360.0f : r;
}

void CGameCamera::SetCameraTargetActor(CActorBase* actor)
{
    // Target and follow actor exclude each other, so setting one clears the other; passing null
    // clears just this one.
    m_pTargetActor = actor;
    if (actor)
        m_pFollowActor = nullptr;
}

void CGameCamera::SetCameraFollowActor(CActorBase* actor)
{
    m_pFollowActor = actor;
    if (actor) {
        m_pTargetActor = nullptr;
        // The present distance is recorded at the moment of the call, so the camera has to be in
        // place before the actor is set.
        m_vFollowOffset = m_vPosition - actor->m_vPosition;
    }
}

void CGameCamera::SetLoadSceneInCinematic(int value)
{
    m_nLoadSceneInCinematic = value;
    if (value) {
        // Switching on captures the current view; switching off leaves the captured one untouched.
        m_vFreezeEye = m_vPosition;
        m_vFreezeLookAt = m_vLookAt;
    }
}

vector3df CGameCamera::GetCameraCurView() const
{
    const vector3df v = m_vLookAt - m_vPosition;
    return unit(v);
}

quaternion CGameCamera::GetRationByBillboard(const vector3df& p) const
{
    // Turns the +Z axis from p towards the camera, so a flat shape whose front is +Z faces the
    // viewer.
    return shortestArc(vector3df(0, 0, 1), unit(m_vPosition - p));
}

quaternion CGameCamera::GetCameraRationYFromInit() const
{
    const vector3df now = GetCameraCurView();
    // Both directions are flattened to the ground plane, so pitch has no part in the result.
    return shortestArc(unit(vector3df(m_vInitDir.X, 0.0f, m_vInitDir.Z)), unit(vector3df(now.X, 0.0f, now.Z)));
}

void CGameCamera::StartSpecialSwing()
{
    m_nSwingAngle = 90;
    m_nSwingTime = 250;
    m_nHoldTime = 1000;
    m_nSwingStart = zoz::os::Timer::getRealTime();
    m_bSwing = true;
}

void CGameCamera::UpdataCamera_Spcial()
{
    if (!m_bSwing)
        return;
    // With 250 for the swing and 1000 for the hold, the angle falls from 360 to 270, rests until
    // 1250, rises back by 1500 and is then 0. Halfway through either swing, at 125 or 1375, it is
    // 315.
    const int t = (int)(zoz::os::Timer::getRealTime() - m_nSwingStart);
    const int s = m_nSwingTime > 0 ? m_nSwingTime : 1;
    const int h = m_nHoldTime;
    int angle;
    if (t <= s)
        angle = 360 - 90 * t / s;
    else if (t <= s + h)
        angle = 270;
    else if (t <= 2 * s + h)
        angle = 270 + 90 * (t - s - h) / s;
    else
        angle = 0;
    // Both limits must be passed, so with these times the swing stays active until after 2000, at
    // angle 0 from 1500 on. The closing call still places the eye.
    if (t > 2 * s + h && t > h + 1000)
        m_bSwing = false;
    const float r = angle * PI / 180.0f;
    // The eye turns about the look-at point at unchanged height. The angle is applied to
    // m_vPosition as it stands, so that position has to be set afresh before each call or the
    // turns would add up.
    const float dx = m_vPosition.X - m_vLookAt.X, dz = m_vPosition.Z - m_vLookAt.Z;
    const vector3df eye(m_vLookAt.X + std::cos(r) * dx - std::sin(r) * dz, m_vPosition.Y,
                        m_vLookAt.Z + std::sin(r) * dx + std::cos(r) * dz);
    placeNode(eye, m_vLookAt);
    // The desired eye and the zoom anchor move along, so that smoothing and zoom start from the
    // swung position.
    m_vDesiredEye = eye;
    m_vZoomAnchor = eye;
}
