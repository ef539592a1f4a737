/*
 * Converts between screen and world, picks scene nodes by bounding box, and collides lines and
 * moving ellipsoids with triangles. Screen and camera picks build a ray and pass it to the ray
 * pick, which searches the scene tree recursively for the best node. Both triangle queries first
 * enlarge the shared Triangles array, then let the selector fill it, and read no further than the
 * count it reports. Ellipsoid movement runs in a space divided by the radius, where the ellipsoid
 * is a unit sphere, and is multiplied back at the end.
 */
#include "CSceneCollisionManager.h"

#include "ICameraSceneNode.h"
#include "ISceneManager.h"
#include "ISceneNode.h"
#include "ITriangleSelector.h"
#include "IVideoDriver.h"
#include "zozFloatCast.h"

#include <cfloat>
#include <cmath>

namespace zoz {
namespace scene {

namespace {

// Starting value of the nearest-so-far searches, so that the first real candidate beats it.
const f32 kFar = FLT_MAX;

/// The smaller root of a·r² + b·r + c if it lies strictly between 0 and maxR,
/// else the larger one if it does.
bool lowestRoot(f32 a, f32 b, f32 c, f32 maxR, f32& root)
{
    const f32 det = b * b - 4.f * a * c;
    // A negative determinant means no contact. A zero a would divide by zero below; it arises for
    // a sphere at rest and for motion along an edge.
    if (det < 0.f || a == 0.f)
        return false;
    const f32 sq = std::sqrt(det);
    f32 r1 = (-b - sq) / (2 * a);
    f32 r2 = (-b + sq) / (2 * a);
    // A negative a, as the edge test passes, reverses the order of the roots: a = -1, b = 3, c =
    // -2 gives 2 and then 1.
    if (r1 > r2)
        core::swap(r1, r2);
    if (r1 > 0 && r1 < maxR) {
        root = r1;
        return true;
    }
    // Reached with the smaller root at or below zero when the sphere already overlaps the point at
    // the start; the larger root is then the moment it leaves.
    if (r2 > 0 && r2 < maxR) {
        root = r2;
        return true;
    }
    return false;
}

// Takes its argument by value, so normalizing does not alter the caller's vector.
core::vector3df unit(core::vector3df v) { return v.normalize(); }

} // namespace

CSceneCollisionManager::CSceneCollisionManager(ISceneManager* smgr, video::IVideoDriver* driver)
    : SceneManager(smgr), Driver(driver)
{
    if (Driver)
        Driver->grab();
}

CSceneCollisionManager::~CSceneCollisionManager()
{
    if (Driver)
        Driver->drop();
}

// Must run before Triangles.pointer() is taken, since growing can move the storage. The array
// never shrinks here, so entries past the count of the current query may be left from an earlier
// one.
void CSceneCollisionManager::growScratch(const ITriangleSelector* selector)
{
    const s32 count = selector->getTriangleCount();
    if (count > 0 && (u32)count > Triangles.size())
        Triangles.set_used((u32)count);
}

// ---- screen and world ----

core::line3d<f32> CSceneCollisionManager::getRayFromScreenCoordinates(core::position2d<s32> pos,
                                                                      ICameraSceneNode* camera)
{
    if (Driver)
        Driver->Orientation3D_ScreenPos2Internal(pos.X, pos.Y);
    // This zero-length line is the answer when the scene manager, camera or driver is absent;
    // getSceneNodeFromScreenCoordinatesBB recognises it by its equal ends.
    core::line3d<f32> ln(0, 0, 0, 0, 0, 0);
    if (!SceneManager)
        return ln;
    if (!camera)
        camera = SceneManager->getActiveCamera();
    if (!camera || !Driver)
        return ln;

    const SViewFrustum* f = camera->getViewFrustum();
    // One corner of the far plane and two vectors along its sides let any pixel be reached by
    // fractions of the width and height.
    const core::vector3df farLeftUp = f->getFarLeftUp();
    const core::vector3df leftToRight = f->getFarRightUp() - farLeftUp;
    const core::vector3df upToDown = f->getFarLeftDown() - farLeftUp;

    const core::rect<s32>& viewPort = Driver->getViewPort();
    // The cast avoids integer division: x = 200 in a viewport 800 wide gives 0.25, a quarter of
    // the way from the left.
    const f32 dx = pos.X / (f32)viewPort.getWidth();
    const f32 dy = pos.Y / (f32)viewPort.getHeight();

    // Orthogonal rays run parallel, so the start shifts across the view as the end does. It is
    // measured from the centre, hence the 0.5: a dx of 0.25 starts a quarter of the width to the
    // left of the camera.
    if (camera->isOrthogonal())
        ln.start = f->cameraPosition + leftToRight * (dx - 0.5f) + upToDown * (dy - 0.5f);
    else
        ln.start = f->cameraPosition;
    ln.end = farLeftUp + leftToRight * dx + upToDown * dy;
    return ln;
}

core::position2d<s32> CSceneCollisionManager::getScreenCoordinatesFrom3DPosition(core::vector3df pos,
                                                                                 ICameraSceneNode* camera)
{
    // A missing scene manager, driver or camera yields -1000, while a point behind the camera
    // yields -10000 further down.
    if (!SceneManager || !Driver)
        return core::position2d<s32>(-1000, -1000);
    if (!camera)
        camera = SceneManager->getActiveCamera();
    if (!camera)
        return core::position2d<s32>(-1000, -1000);

    const core::rect<s32>& viewPort = Driver->getViewPort();
    const s32 halfWidth = viewPort.getWidth() / 2;
    const s32 halfHeight = viewPort.getHeight() / 2;

    core::matrix4 trans = camera->getProjectionMatrix();
    trans *= camera->getViewMatrix();
    f32 transformed[4] = {pos.X, pos.Y, pos.Z, 1.f};
    trans.multiplyWith1x4Matrix(transformed);

    // A negative fourth component means the point is behind the camera, where the division would
    // mirror it into the view. Zero is divided as if it were one.
    if (transformed[3] < 0)
        return core::position2d<s32>(-10000, -10000);
    const f32 zDiv = transformed[3] == 0.f ? 1.f : 1.f / transformed[3];

    // A point far off to the side of the view lands beyond the int range:
    // it stays at the range's end.
    s32 x = core::checkedFloatToInt<s32>((f64)halfWidth + std::floor(0.5f + zDiv * (transformed[0] * halfWidth)));
    s32 y = core::checkedFloatToInt<s32>((f64)halfHeight - std::floor(0.5f + halfHeight * (zDiv * transformed[1])));
    // Undoes the mapping that getRayFromScreenCoordinates applies to its input.
    Driver->Orientation3D_Internal2ScreenPos(x, y);
    return core::position2d<s32>(x, y);
}

// ---- picking by bounding boxes ----

ISceneNode* CSceneCollisionManager::getSceneNodeFromScreenCoordinatesBB(core::position2d<s32> pos, s32 idBitMask,
                                                                        bool bNoDebugObjects)
{
    const core::line3d<f32> ln = getRayFromScreenCoordinates(pos, 0);
    if (ln.start.equals(ln.end))
        return 0;
    return getSceneNodeFromRayBB(ln, idBitMask, bNoDebugObjects, 0);
}

ISceneNode* CSceneCollisionManager::getSceneNodeFromCameraBB(ICameraSceneNode* camera, s32 idBitMask,
                                                             bool bNoDebugObjects)
{
    if (!camera)
        return 0;
    const core::vector3df start = camera->getAbsolutePosition();
    // The direction is normalized first, so the ray is as long as the far value however distant
    // the target is.
    const core::vector3df end = start + unit(camera->getTarget() - start) * camera->getFarValue();
    return getSceneNodeFromRayBB(core::line3d<f32>(start, end), idBitMask, bNoDebugObjects, 0);
}

ISceneNode* CSceneCollisionManager::getSceneNodeFromRayBB(core::line3d<f32> ray, s32 idBitMask,
                                                          bool bNoDebugObjects, ISceneNode* root)
{
    // The root only says where the search begins: its descendants are tested, but it is never
    // picked itself.
    if (!root && SceneManager)
        root = SceneManager->getRootSceneNode();
    ISceneNode* best = 0;
    f32 dist = kFar;
    if (root)
        getPickedNodeBB(root, ray, idBitMask, bNoDebugObjects, dist, best);
    return best;
}

// The best distance and node are passed by reference through the whole recursion, so each subtree
// competes with what was found before it.
void CSceneCollisionManager::getPickedNodeBB(ISceneNode* root, const core::line3df& ray, s32 bits,
                                             bool noDebugObjects, f32& outbestdistance, ISceneNode*& outbestnode)
{
    const ISceneNode::ChildList& children = root->getChildren();
    for (ISceneNode::ChildList::ConstIterator it = children.begin(); it != children.end(); ++it) {
        ISceneNode* current = *it;
        // A mask of 0 accepts any ID. Otherwise one shared bit is enough: mask 4 accepts IDs 5 and
        // 6 but not 3, and ID 0 never matches.
        if (current->isVisible() && (!noDebugObjects || !current->isDebugObject()) &&
            (bits == 0 || (bits & current->getID()))) {
            core::matrix4 mat;
            // A matrix without an inverse, such as one scaled to zero, ends the work on this node
            // and its subtree.
            if (!current->getAbsoluteTransformation().getInverse(mat))
                continue;
            // The ray goes into the node's space, where the bounding box stays aligned to the axes
            // even if the node is rotated.
            core::line3df line(ray);
            mat.transformVect(line.start);
            mat.transformVect(line.end);
            const core::aabbox3df& box = current->getBoundingBox();
            if (box.intersectsWithLine(line)) {
                core::vector3df edges[8];
                box.getEdges(edges);
                // A hit is ranked by the squared distance from the ray's start to the farthest
                // corner, so a large box around the viewer does not hide smaller ones inside it.
                // From the origin, a box from (1, 0, 0) to (2, 1, 1) scores 4 + 1 + 1 = 6, while
                // one from -10 to 10 on each axis scores 300.
                f32 distance = 0.f;
                for (u32 e = 0; e < 8; ++e) {
                    const f32 t = edges[e].getDistanceFromSQ(line.start);
                    if (t > distance)
                        distance = t;
                }
                if (distance < outbestdistance) {
                    outbestnode = current;
                    outbestdistance = distance;
                }
            }
        }
        // Children are searched even when the node itself failed the mask or debug filter, but an
        // invisible node hides its subtree.
        if (current->isVisible())
            getPickedNodeBB(current, ray, bits, noDebugObjects, outbestdistance, outbestnode);
    }
}

// ---- segment against triangles ----

bool CSceneCollisionManager::getCollisionPoint(const core::line3d<f32>& ray, ITriangleSelector* selector,
                                               core::vector3df& outIntersection, core::triangle3df& outTriangle)
{
    // Whenever the result is false, both output arguments are left as they were.
    if (!selector)
        return false;
    growScratch(selector);
    s32 totalcnt = 0;
    selector->getTriangles(Triangles.pointer(), (s32)Triangles.size(), totalcnt, ray);

    const core::vector3df linevect = unit(ray.getVector());
    const f32 rayLengthSQ = ray.getLengthSQ();
    const core::vector3df rayMin(core::min_(ray.start.X, ray.end.X), core::min_(ray.start.Y, ray.end.Y),
                                 core::min_(ray.start.Z, ray.end.Z));
    const core::vector3df rayMax(core::max_(ray.start.X, ray.end.X), core::max_(ray.start.Y, ray.end.Y),
                                 core::max_(ray.start.Z, ray.end.Z));

    f32 nearest = kFar;
    bool found = false;
    for (s32 i = 0; i < totalcnt; ++i) {
        const core::triangle3df& t = Triangles[i];
        const core::vector3df &a = t.pointA, &b = t.pointB, &c = t.pointC;
        // The selector may return triangles the line cannot meet, so those lying wholly beyond the
        // line's extent on one axis are dropped cheaply.
        if ((a.X < rayMin.X && b.X < rayMin.X && c.X < rayMin.X) || (a.X > rayMax.X && b.X > rayMax.X && c.X > rayMax.X) ||
            (a.Y < rayMin.Y && b.Y < rayMin.Y && c.Y < rayMin.Y) || (a.Y > rayMax.Y && b.Y > rayMax.Y && c.Y > rayMax.Y) ||
            (a.Z < rayMin.Z && b.Z < rayMin.Z && c.Z < rayMin.Z) || (a.Z > rayMax.Z && b.Z > rayMax.Z && c.Z > rayMax.Z))
            continue;
        if (ray.start.getDistanceFromSQ(a) >= nearest && ray.start.getDistanceFromSQ(b) >= nearest &&
            ray.start.getDistanceFromSQ(c) >= nearest)
            continue;

        const core::vector3df normal = unit((c - a).crossProduct(b - a));
        // Near zero the line runs parallel to the plane, and the division below would blow up.
        const f32 nd = normal.dotProduct(linevect);
        if (std::fabs(nd) <= core::ROUNDING_ERROR_32)
            continue;
        // Distance along the line to the plane. Starting 5 above a plane with normal (0, 1, 0) and
        // heading straight down, nd is -1 and the result is 5. The normal's side does not matter,
        // as its sign cancels.
        const f32 along = -(normal.dotProduct(ray.start) - normal.dotProduct(a)) / nd;
        const core::vector3df hit = ray.start + linevect * along;
        if (!t.isPointInside(hit))
            continue;
        const f32 d = hit.getDistanceFromSQ(ray.start);
        // Being closer to each end than the line's length keeps the hit between the two ends,
        // because a point behind the start is farther from the end than that. A hit exactly on an
        // end does not count.
        if (d < rayLengthSQ && hit.getDistanceFromSQ(ray.end) < rayLengthSQ && d < nearest) {
            nearest = d;
            outTriangle = t;
            outIntersection = hit;
            found = true;
        }
    }
    return found;
}

// ---- ellipsoid collide-and-slide ----

core::vector3df CSceneCollisionManager::getCollisionResultPosition(
    ITriangleSelector* selector, const core::vector3df& position, const core::vector3df& radius,
    const core::vector3df& velocity, core::triangle3df& triout, bool& outFalling, f32 slidingSpeed,
    const core::vector3df& gravity)
{
    // The radius is a divisor from here on. This early return leaves triout and outFalling unset.
    if (!selector || radius.X == 0.f || radius.Y == 0.f || radius.Z == 0.f)
        return position;

    SCollisionData colData;
    colData.R3Position = position;
    colData.R3Velocity = velocity;
    colData.eRadius = radius;
    colData.nearestDistance = kFar;
    colData.selector = selector;
    colData.slidingSpeed = slidingSpeed;
    colData.triangleHits = 0;
    colData.foundCollision = false;

    // Division is by component: radius (2, 4, 2) turns position (10, 8, 6) into (5, 2, 3).
    core::vector3df finalPos = collideWithWorld(0, colData, position / radius, velocity / radius);

    outFalling = false;
    if (!gravity.equals(core::vector3df(0, 0, 0))) {
        // Gravity is a second movement from where the first ended. The R3 fields must follow,
        // since the triangle query box is built from them, and the hit count restarts so that
        // outFalling reflects this movement alone.
        colData.R3Position = finalPos * radius;
        colData.R3Velocity = gravity;
        colData.triangleHits = 0;
        finalPos = collideWithWorld(0, colData, finalPos, gravity / radius);
        outFalling = colData.triangleHits == 0;
    }

    // The stored triangle came back from the selector already scaled, so its points are multiplied
    // back to world size. Without a hit in the last movement, triout is not written.
    if (colData.triangleHits) {
        triout = colData.intersectionTriangle;
        triout.pointA *= radius;
        triout.pointB *= radius;
        triout.pointC *= radius;
    }
    return finalPos * radius;
}

// Moves the sphere to just before the nearest contact, turns the rest of the motion along the
// surface there and repeats with that remainder.
core::vector3df CSceneCollisionManager::collideWithWorld(s32 recursionDepth, SCollisionData& colData,
                                                         core::vector3df pos, core::vector3df vel)
{
    const f32 veryCloseDistance = colData.slidingSpeed;
    // Depths 0 to 5 do work, so one movement has at most six steps, even in a corner that keeps
    // deflecting it.
    if (recursionDepth > 5)
        return pos;

    // Each step starts its own search for the nearest contact. The hit count is not reset here, so
    // it gathers hits over the steps of a movement.
    colData.velocity = vel;
    colData.normalizedVelocity = unit(vel);
    colData.basePoint = pos;
    colData.foundCollision = false;
    colData.nearestDistance = kFar;

    // This box is in world units: it encloses the path of the centre and is widened by the radius
    // to cover the ellipsoid's body.
    core::aabbox3df box(colData.R3Position);
    box.addInternalPoint(colData.R3Position + colData.R3Velocity);
    box.MinEdge -= colData.eRadius;
    box.MaxEdge += colData.eRadius;

    growScratch(colData.selector);
    core::matrix4 scaleMatrix;
    // Lets the selector deliver triangles in sphere space; a radius of 2 scales that axis by 0.5.
    scaleMatrix.setScale(core::vector3df(1.f / colData.eRadius.X, 1.f / colData.eRadius.Y, 1.f / colData.eRadius.Z));
    s32 totalTriangleCnt = 0;
    colData.selector->getTriangles(Triangles.pointer(), (s32)Triangles.size(), totalTriangleCnt, box, &scaleMatrix);

    for (s32 i = 0; i < totalTriangleCnt; ++i)
        testTriangleIntersection(&colData, Triangles[i]);

    if (!colData.foundCollision)
        return pos + vel;

    const core::vector3df destinationPoint = pos + vel;
    core::vector3df newBasePoint = pos;
    // Stopping short leaves a gap, so the next step does not begin in contact: a nearest distance
    // of 3 with a slidingSpeed of 0.5 moves 2.5. The contact point is pulled back by the same
    // amount to keep its place relative to the sphere. When already closer than the gap, the
    // sphere stays put.
    if (colData.nearestDistance >= veryCloseDistance) {
        const core::vector3df direction = unit(vel);
        newBasePoint = colData.basePoint + direction * (colData.nearestDistance - veryCloseDistance);
        colData.intersectionPoint -= direction * veryCloseDistance;
    }

    const core::vector3df slidePlaneOrigin = colData.intersectionPoint;
    // The slide plane passes through the contact point and faces the sphere's centre, so it also
    // suits edges and corners, which have no single surface normal.
    const core::vector3df slidePlaneNormal = unit(newBasePoint - colData.intersectionPoint);
    // Subtracting the signed distance drops the destination onto the slide plane: with the plane
    // at y = 0, (3, -2, 0) becomes (3, 0, 0).
    const core::vector3df newDestinationPoint =
        destinationPoint -
        slidePlaneNormal * (slidePlaneNormal.dotProduct(destinationPoint) - slidePlaneNormal.dotProduct(slidePlaneOrigin));
    const core::vector3df newVelocityVector = newDestinationPoint - colData.intersectionPoint;

    // A remainder shorter than the gap is given up, which ends the recursion early.
    if (newVelocityVector.getLength() < veryCloseDistance)
        return newBasePoint;
    return collideWithWorld(recursionDepth + 1, colData, newBasePoint, newVelocityVector);
}

void CSceneCollisionManager::testTriangleIntersection(SCollisionData* colData, const core::triangle3df& triangle)
{
    const core::vector3df& a = triangle.pointA;
    const core::vector3df& b = triangle.pointB;
    const core::vector3df& c = triangle.pointC;
    const core::vector3df normal = unit((c - a).crossProduct(b - a));
    // A triangle whose normal points along the motion is ignored, so surfaces are passed through
    // from behind.
    if (normal.dotProduct(colData->normalizedVelocity) > 0.f)
        return;

    const core::vector3df& base = colData->basePoint;
    const core::vector3df& velocity = colData->velocity;
    const f32 signedDistance = normal.dotProduct(base) - normal.dotProduct(a);
    const f32 normalDotVelocity = normal.dotProduct(velocity);

    f32 t0, t1;
    bool embeddedInPlane = false;
    // Motion parallel to the plane would divide by zero below. The sphere then either misses the
    // plane for the whole step or cuts it throughout, depending on whether its centre is within
    // one radius.
    if (core::iszero(normalDotVelocity)) {
        if (std::fabs(signedDistance) >= 1.0f)
            return;
        embeddedInPlane = true;
        t0 = 0.f;
        t1 = 1.f;
    } else {
        // These are the times at which the centre is one radius from the plane on either side. A
        // distance of 3 and a normalDotVelocity of -4 give 1 and 0.5, swapped so that t0 = 0.5 is
        // the first touch.
        t0 = (-1.f - signedDistance) / normalDotVelocity;
        t1 = (1.f - signedDistance) / normalDotVelocity;
        if (t0 > t1)
            core::swap(t0, t1);
        if (t0 > 1.f || t1 < 0.f)
            return;
        t0 = core::clamp(t0, 0.f, 1.f);
        t1 = core::clamp(t1, 0.f, 1.f);
    }
    (void)t1;

    core::vector3df collisionPoint;
    bool foundCollision = false;
    f32 t = 1.f;

    if (!embeddedInPlane) {
        // The base minus the normal is the point of the sphere that meets the plane first. If it
        // lands inside the triangle, no corner or edge can be touched sooner, so their tests are
        // skipped.
        const core::vector3df planeIntersectionPoint = (base - normal) + velocity * t0;
        if (triangle.isPointInsideFast(planeIntersectionPoint)) {
            foundCollision = true;
            t = t0;
            collisionPoint = planeIntersectionPoint;
        }
    }

    if (!foundCollision) {
        const f32 velocitySqaredLength = velocity.getLengthSQ();
        f32 newT;
        const core::vector3df* corners[3] = {&a, &b, &c};
        for (u32 k = 0; k < 3; ++k) {
            const core::vector3df& p = *corners[k];
            // Solves for the time when the centre is exactly 1 from the corner. From the origin
            // with velocity (4, 0, 0) and a corner at (3, 0, 0), the terms 16, -24 and 8 give t =
            // 0.5, with the centre at x = 2.
            const f32 qb = 2.0f * velocity.dotProduct(base - p);
            const f32 qc = (p - base).getLengthSQ() - 1.f;
            if (lowestRoot(velocitySqaredLength, qb, qc, 1.f, newT)) {
                t = newT;
                foundCollision = true;
                collisionPoint = p;
                break;
            }
        }

        const core::vector3df* edges[3][2] = {{&a, &b}, {&b, &c}, {&c, &a}};
        for (u32 k = 0; k < 3; ++k) {
            const core::vector3df& from = *edges[k][0];
            const core::vector3df edge = *edges[k][1] - from;
            const core::vector3df baseToVertex = from - base;
            const f32 edgeSqaredLength = edge.getLengthSQ();
            const f32 edgeDotVelocity = edge.dotProduct(velocity);
            const f32 edgeDotBaseToVertex = edge.dotProduct(baseToVertex);
            // The same question for the endless line through the edge. This term is never positive
            // apart from rounding, and it is zero for an edge without length, which lowestRoot
            // rejects before f could divide by that length.
            const f32 qa = edgeSqaredLength * -velocitySqaredLength + edgeDotVelocity * edgeDotVelocity;
            const f32 qb = edgeSqaredLength * (2.f * velocity.dotProduct(baseToVertex)) -
                2.0f * edgeDotVelocity * edgeDotBaseToVertex;
            const f32 qc = edgeSqaredLength * (1.f - baseToVertex.getLengthSQ()) +
                edgeDotBaseToVertex * edgeDotBaseToVertex;
            // Passing t as the limit means an edge replaces a corner hit only when it is touched
            // earlier.
            if (lowestRoot(qa, qb, qc, t, newT)) {
                // Position of the contact along the edge, 0 at its first corner and 1 at its
                // second; outside that range the sphere meets the line beyond the edge.
                const f32 f = (edgeDotVelocity * newT - edgeDotBaseToVertex) / edgeSqaredLength;
                if (f >= 0.0f && f <= 1.0f) {
                    t = newT;
                    foundCollision = true;
                    collisionPoint = from + edge * f;
                }
            }
        }
    }

    if (!foundCollision)
        return;
    // Turns the fraction of the step into a length: t = 0.5 with a velocity of length 4 is 2. On a
    // tie the earlier triangle is kept.
    const f32 distToCollision = t * velocity.getLength();
    if (!colData->foundCollision || distToCollision < colData->nearestDistance) {
        colData->nearestDistance = distToCollision;
        colData->intersectionPoint = collisionPoint;
        colData->foundCollision = true;
        colData->intersectionTriangle = triangle;
        ++colData->triangleHits;
    }
}

} // namespace scene
} // namespace zoz
