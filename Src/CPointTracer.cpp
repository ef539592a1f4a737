/*
 * Judges swipe and tap gestures by where a finger goes down and where it comes up; the path
 * between is not tested. CPointTracerManager sets up one tracer per stroke from an anchor, updates
 * the current one and switches the prompt animation to match. The first missed stroke ends the
 * sequence. Until Initialize creates the tracers, an update reports the sequence as finished.
 */
#include "CPointTracer.h"

#include "ASpriteInstance.h"
#include "CGame.h"
#include "CMouseEventManager.h"

#include <cmath>

// With the anchor at (100, 50) the first stroke runs from (297, 45) to (130, 207); the second
// swaps the two x offsets.
const int TracerPos[2][4] = {{197, -5, 30, 157}, {30, -5, 197, 157}};

namespace {

const int kEndless = 0xFFFFFF;
// A stroke passes when it begins and ends closer than this to its points.
const float kReach = 50.f;

bool near(float x0, float y0, float x1, float y1)
{
    // An offset of (30, 40) is exactly 50 away and so fails; (29, 40) passes.
    const float d = std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0));
    return d < kReach; // false for a distance that is not a number
}

} // namespace

CPointTracer::CPointTracer()
    : m_nSuccess(0)
    , m_pTouch(nullptr)
    , m_fPressX(0)
    , m_fPressY(0)
    , m_fReleaseX(0)
    , m_fReleaseY(0)
    , m_fStartX(0)
    , m_fStartY(0)
    , m_fEndX(0)
    , m_fEndY(0)
    , m_pMouseEventManager(nullptr)
    , m_pGame(nullptr)
{
}

int CPointTracer::UpdateTracer()
{
    if (!m_pMouseEventManager)
        return 0;
    if (!m_pTouch) {
        const CMouseEventManager::TouchEvent* down = m_pMouseEventManager->isClicked();
        if (!down)
            return 0;
        m_pTouch = down->pTouch;
        m_fPressX = float(down->x);
        m_fPressY = float(down->y);
        return 1;
    }
    m_pMouseEventManager->isMoved(m_pTouch);
    if (!m_pMouseEventManager->isUnClicked(m_pTouch))
        return 2;
    m_pTouch = nullptr;
    // The release position is taken from the manager's static x and y, directly after isUnClicked
    // has matched the finger.
    m_fReleaseX = float(CMouseEventManager::x);
    m_fReleaseY = float(CMouseEventManager::y);
    m_nSuccess = near(m_fPressX, m_fPressY, m_fStartX, m_fStartY) && near(m_fReleaseX, m_fReleaseY, m_fEndX, m_fEndY)
                     ? 1
                     : 0;
    return 3;
}

CPointTracerManager::CPointTracerManager()
    : m_nBaseAnim(0)
    , m_nFailAnim(0)
    , m_nCurrent(0)
    , m_pTracers(nullptr)
    , m_nCount(0)
    , m_nType(0)
    , m_fX(0)
    , m_fY(0)
    , m_pInstance(nullptr)
    , m_pSprite(nullptr)
{
}

// The tracers are owned here; the sprite and the instance are not.
CPointTracerManager::~CPointTracerManager() { delete[] m_pTracers; }

void CPointTracerManager::Initialize(int type, zoz::core::vector2d<float> anchor, ASprite* sprite,
                                     ASpriteInstance* instance)
{
    m_pSprite = sprite;
    m_nType = type;
    m_pInstance = instance;
    m_fX = anchor.X;
    m_fY = anchor.Y;
    // Allows a repeated call. With the count at 0, an unknown type creates no tracers and the next
    // update takes the finished path.
    delete[] m_pTracers;
    m_pTracers = nullptr;
    m_nCount = 0;
    m_nCurrent = 0;

    int strokes[2][4];
    switch (type) {
    case POINT_TRACER_TWO_STROKES:
        m_nCount = 2;
        for (int k = 0; k < 2; ++k)
            for (int i = 0; i < 4; ++i)
                strokes[k][i] = TracerPos[k][i];
        m_nBaseAnim = 0;
        m_nFailAnim = 15;
        break;
    case POINT_TRACER_STROKE_DOWN_LEFT:
        m_nCount = 1;
        for (int i = 0; i < 4; ++i)
            strokes[0][i] = TracerPos[0][i];
        m_nBaseAnim = 0;
        m_nFailAnim = 14;
        break;
    case POINT_TRACER_STROKE_DOWN_RIGHT:
        m_nCount = 1;
        for (int i = 0; i < 4; ++i)
            strokes[0][i] = TracerPos[1][i];
        m_nBaseAnim = 8;
        m_nFailAnim = 16;
        break;
    case POINT_TRACER_TAP:
        m_nCount = 1;
        // Start and end coincide, so press and release are both tested against one spot.
        strokes[0][0] = strokes[0][2] = 36;
        strokes[0][1] = strokes[0][3] = 156;
        m_nBaseAnim = 11;
        m_nFailAnim = 17;
        break;
    default:
        break;
    }
    if (m_nCount > 0) {
        m_pTracers = new CPointTracer[m_nCount];
        CGame* game = CGame::GetGame();
        for (int k = 0; k < m_nCount; ++k) {
            CPointTracer& t = m_pTracers[k];
            t.m_pGame = game;
            t.m_pMouseEventManager = game ? game->m_pMouseEventManager : nullptr;
            t.m_fStartX = m_fX + float(strokes[k][0]);
            t.m_fStartY = m_fY + float(strokes[k][1]);
            t.m_fEndX = m_fX + float(strokes[k][2]);
            t.m_fEndY = m_fY + float(strokes[k][3]);
        }
    }
    if (m_pInstance) {
        m_pInstance->SetAnim(m_nBaseAnim, kEndless);
        m_pInstance->SetPosition(int(m_fX), int(m_fY + 190));
    }
}

void CPointTracerManager::RenderTracer()
{
    if (m_pInstance)
        m_pInstance->Draw(nullptr);
}

int CPointTracerManager::UpdateTracerManager()
{
    if (m_pInstance)
        m_pInstance->Update();
    if (m_nCurrent >= m_nCount)
        return m_pInstance && !m_pInstance->IsAnimOver() ? 1 : 2;
    // Two-stroke order: prompt 0, success 1, prompt 2, success 3. Once animation 1 is over,
    // m_nCurrent is 1 and the second prompt, 1 * 2 = 2, starts.
    if (m_pInstance && (m_pInstance->m_nAnim & 1) && m_pInstance->IsAnimOver())
        m_pInstance->SetAnim(m_nCurrent * 2, kEndless);
    CPointTracer& tracer = m_pTracers[m_nCurrent];
    if (tracer.UpdateTracer() != 3)
        return 0;
    if (tracer.m_nSuccess) {
        // Set before m_nCurrent moves on: the second of two strokes gives 0 + 1 + 2 * 1 = 3.
        if (m_pInstance)
            m_pInstance->SetAnim(m_nBaseAnim + 1 + 2 * m_nCurrent, 0);
        ++m_nCurrent;
        return 0;
    }
    if (m_pInstance)
        m_pInstance->SetAnim(m_nType == POINT_TRACER_TWO_STROKES && m_nCurrent == 0 ? 14 : m_nFailAnim, 0);
    // Skips the remaining strokes. The failure is reported this once; later updates return 1 or 2
    // just as after a success, so the caller has to act on -1.
    m_nCurrent = m_nCount;
    return -1;
}
