/*
 * Each box runs its own cycle of pause and step, while the group's phase links the boxes: the
 * first one's first step starts the chain, and the end of the last one's first pause ends it. A
 * box's height is kept in its scene node; the bodies copy it after the moves. The view test closes
 * the frame, so the boxes move by the view state of the frame before.
 */
#include "CActor_RiseAndFallPlat_Group.h"

#include "ActorPatterns.h"
#include "CGameCamera.h"
#include "CTavrixPhysics.h"
#include "CTavrixPhysicsGeom.h"
#include "ISceneNode.h"
#include "Memory.h"
#include "PropSupport.h"
#include "os.h"
#include "SaturatingMath.h"

#include <algorithm>
#include <cmath>

using zoz::core::vector3df;

namespace {

// A box whose model did not load reads as height 0, and setting its height does nothing.
float heightOf(const CActor_RiseAndFallPlat& box) { return box.node ? box.node->getPosition().Y : 0.0f; }

void setHeightOf(CActor_RiseAndFallPlat& box, float y)
{
    if (!box.node)
        return;
    vector3df p = box.node->getPosition();
    p.Y = y;
    box.node->setPosition(p);
}

// With six boxes a step is 1185 / 6 = 197 units; after 190 of them 197 % 190 = 7 remain. With
// nothing covered yet the whole step is returned, which also avoids a division by zero.
int stepRest(int h, int distance) { return distance > 0 ? h % distance : h; }

void startPause(CActor_RiseAndFallPlat& box)
{
    box.state = CActor_RiseAndFallPlat::STATE_PAUSING;
    box.pauseTimer = 0.0f;
    box.distance = 0;
}

} // namespace

void CActor_RiseAndFallPlat::ProcessRise(float step)
{
    CActor_RiseAndFallPlat_Group* g = group;
    const float y = heightOf(*this);
    const int h = g->m_nStepHeight;
    // Tested before the step's end, so the last step stops exactly at the top and leaves the box
    // idle, not pausing. It then waits there until the group makes every box fall.
    if (y + step >= (float)g->m_nTop) {
        setHeightOf(*this, (float)g->m_nTop);
        riseNext = false;
        level = std::min(level + 1, g->m_nMaxLevel);
        state = STATE_IDLE;
        distance = 0;
        return;
    }
    if ((float)distance + step >= (float)h) {
        // What is left of the step (h mod distance is h - distance for the
        // distances a step can have covered by then).
        setHeightOf(*this, y + (float)stepRest(h, distance));
        level = std::min(level + 1, g->m_nMaxLevel);
        // Just the first box opens the chain, and just on reaching level 1; its later steps leave
        // the phase alone.
        if (level == 1 && this == g->m_pBoxes[0])
            g->m_nPhase = CActor_RiseAndFallPlat_Group::PHASE_CHAINING;
        startPause(*this);
        return;
    }
    setHeightOf(*this, y + step);
    distance = FloatToInt((float)distance + step);
}

void CActor_RiseAndFallPlat::ProcessFall(float step)
{
    CActor_RiseAndFallPlat_Group* g = group;
    const float y = heightOf(*this);
    const int h = g->m_nStepHeight, depth = g->m_nMaxLevel * h;
    // Measured from the top, so the bottom is the height the box was created at: six boxes give a
    // depth of 6 * 197 = 1182. The clamp there removes drift from the frame steps.
    if (std::fabs((float)g->m_nTop - y) + step >= (float)depth) {
        setHeightOf(*this, (float)SaturatingSub(g->m_nTop, depth));
        riseNext = true;
        level = std::max(level - 1, 0);
        state = STATE_IDLE;
        distance = 0;
        // The first box pauses and rises again by itself. The others stay idle at the bottom until
        // the chain reaches them.
        if (this == g->m_pBoxes[0])
            startPause(*this);
        return;
    }
    if ((float)distance + step >= (float)h) {
        setHeightOf(*this, y - (float)stepRest(h, distance));
        level = std::max(level - 1, 0);
        startPause(*this);
        return;
    }
    setHeightOf(*this, y - step);
    distance = FloatToInt((float)distance + step);
}

CActor_RiseAndFallPlat_Group::~CActor_RiseAndFallPlat_Group()
{
    for (CActor_RiseAndFallPlat*& box : m_pBoxes) {
        if (!box)
            continue;
        props::ReleaseNode(box->node);
        delete box;
        box = nullptr;
    }
}

void CActor_RiseAndFallPlat_Group::Initialize()
{
    CActorBase::Initialize();
    const int n = PROPERTY_GET(3);
    // This must precede the division by n and the filling of m_pBoxes. On refusal m_nCount stays
    // 0, so the loops over the boxes do nothing.
    if (n < 1 || n > MAX_BOXES) {
        zoz::os::Printer::log("Rising box group refused: its box count is not 1 to 6", "Design.lev",
                              zoz::ELL_WARNING);
        m_nPhase = PHASE_STOPPED;
        SetActive(false);
        return;
    }
    m_nMaxLevel = m_nCount = n;
    // The division drops the remainder: four boxes get steps of 296 and a depth of 1184, not 1185.
    // Since the start height uses the same product, n whole steps end at the top.
    m_nStepHeight = RISE_HEIGHT / n;
    m_nSpeed = PROPERTY_GET(4);
    m_nPause = PROPERTY_GET(5);
    m_bRepeat = PROPERTY_GET(6) != 0;
    m_nTop = FloatToInt(m_vPosition.Y);
    vector3df u = m_vDirectionPoint - m_vPosition;
    u.normalize();
    const float depth = (float)(n * m_nStepHeight);
    CTavrixPhysics* world = CollisionWorldOf(this);
    for (int i = 0; i < n; ++i) {
        CActor_RiseAndFallPlat* box = GAME_NEW CActor_RiseAndFallPlat;
        box->group = this;
        // The first box stands 310 units from the record's position towards the direction point,
        // the second 620, and so on.
        const float along = (float)(BOX_SPACING * (i + 1));
        const vector3df at(m_vPosition.X + u.X * along, (float)m_nTop - depth, m_vPosition.Z + u.Z * along);
        box->node = LoadActorScene("Actors/box.bdae");
        if (box->node) {
            box->node->setPosition(at);
            box->node->setVisible(false);
            props::AddToSceneRoot(box->node);
        }
        if (world) {
            box->body = world->AddOnePhysicsGeom(at, 0.0f, CTavrixPhysicsGeom::TYPE_BOX, 180.0f, depth, 180.0f);
            if (box->body) {
                // Replaces the low eight flag bits and keeps the higher ones.
                box->body->m_nFlags = (box->body->m_nFlags & ~0xFF) | BODY_FLAGS_SOLID;
                box->body->m_pOwner = this;
            }
        }
        m_pBoxes[i] = box;
    }
    m_pBoxes[0]->role = CActor_RiseAndFallPlat::ROLE_FIRST;
    startPause(*m_pBoxes[0]);
    // In a row of one box this replaces ROLE_FIRST. The tests for the first box compare the
    // pointer, so they still hold.
    m_pBoxes[n - 1]->role = CActor_RiseAndFallPlat::ROLE_LAST;
    m_nPhase = PHASE_RUNNING;
    SetActive(true);
}

float CActor_RiseAndFallPlat_Group::BoxHeight(int i) const
{
    return i >= 0 && i < m_nCount && m_pBoxes[i] ? heightOf(*m_pBoxes[i]) : 0.0f;
}

void CActor_RiseAndFallPlat_Group::SetBoxHeight(int i, float y)
{
    if (i >= 0 && i < m_nCount && m_pBoxes[i])
        setHeightOf(*m_pBoxes[i], y);
}

void CActor_RiseAndFallPlat_Group::Update()
{
    CActorBase::Update();
    if (m_bInView && m_nPhase != PHASE_STOPPED)
        UpdateBoxes();
    UpdateRotateAndPosition();
    UpdateForCameraClip();
}

void CActor_RiseAndFallPlat_Group::UpdateBoxes()
{
    // Units per second times milliseconds: speed 300 in a 40 ms frame gives a step of 12.
    const float step = (float)m_nSpeed * m_fFrameTime / 1000.0f;
    for (int i = 0; i < m_nCount; ++i) {
        CActor_RiseAndFallPlat& box = *m_pBoxes[i];
        switch (box.state) {
        case CActor_RiseAndFallPlat::STATE_PAUSING:
            box.pauseTimer += m_fFrameTime;
            if (box.pauseTimer > (float)m_nPause) {
                box.pauseTimer = 0.0f;
                box.distance = 0;
                box.state = box.riseNext ? CActor_RiseAndFallPlat::STATE_RISING : CActor_RiseAndFallPlat::STATE_FALLING;
                // The last box has finished the pause after its first step, so the staircase is
                // complete. Without repeat the stopped phase keeps Update from calling
                // UpdateBoxes, and the row stands as it is.
                if (box.role == CActor_RiseAndFallPlat::ROLE_LAST && box.level == 1)
                    m_nPhase = m_bRepeat ? PHASE_ALL_FALL : PHASE_STOPPED;
            }
            break;
        case CActor_RiseAndFallPlat::STATE_RISING: box.ProcessRise(step); break;
        case CActor_RiseAndFallPlat::STATE_FALLING: box.ProcessFall(step); break;
        default: break;
        }
    }
    if (m_nPhase == PHASE_CHAINING) {
        // A box starts when its neighbour is at level 1 and it is idle itself. The idle test keeps
        // the pause from being restarted every frame while the neighbour stays at that level.
        for (int i = 1; i < m_nCount; ++i)
            if (m_pBoxes[i - 1]->level == 1 && m_pBoxes[i]->state == CActor_RiseAndFallPlat::STATE_IDLE)
                startPause(*m_pBoxes[i]);
    } else if (m_nPhase == PHASE_ALL_FALL) {
        // All boxes leave together but have different ways to go: in a row of three at levels 3, 2
        // and 1, the last is down after one step and the first after three.
        for (int i = 0; i < m_nCount; ++i) {
            m_pBoxes[i]->state = CActor_RiseAndFallPlat::STATE_FALLING;
            m_pBoxes[i]->distance = 0;
            m_pBoxes[i]->riseNext = false;
        }
        m_nPhase = PHASE_RUNNING;
    }
}

void CActor_RiseAndFallPlat_Group::UpdateRotateAndPosition()
{
    for (int i = 0; i < m_nCount; ++i) {
        CActor_RiseAndFallPlat* box = m_pBoxes[i];
        if (!box || !box->body || !box->node)
            continue;
        box->body->m_vPosition = box->node->getPosition();
        box->body->UpdateAABB();
    }
}

void CActor_RiseAndFallPlat_Group::UpdateForCameraClip()
{
    CGameCamera* camera = CameraOf(this);
    const int inView = camera && camera->IsActorInView(this) ? 1 : 0;
    // The nodes are touched just when the view state changes; the distance to the hero is
    // refreshed either way.
    if (inView != m_bInView) {
        for (int i = 0; i < m_nCount; ++i)
            if (m_pBoxes[i] && m_pBoxes[i]->node)
                m_pBoxes[i]->node->setVisible(inView != 0);
        m_bInView = inView;
    }
    CalculateToHeroDistance();
}
