#include "CBackGround.h"

CBackGround::~CBackGround() { ReleaseSegments(); }

void CBackGround::ClearBackGroundVisible()
{
    for (_BGSegmentNode* s = m_pSegments; s; s = s->next)
        s->visibleCount = 0;
}

_BGSegmentNode* CBackGround::FindNearestBGSegmentNode(const zoz::core::vector3df& position, float) const
{
    _BGSegmentNode* best = nullptr;
    float bestDistance = 10000000.0f;
    for (_BGSegmentNode* s = m_pSegments; s; s = s->next) {
        const float d = (float)s->centre.getDistanceFrom(position);
        if (d < bestDistance) {
            bestDistance = d;
            best = s;
        }
    }
    return best;
}

void CBackGround::AddNodeToBGSegmentList(_BGSegmentNode* segment)
{
    segment->next = nullptr;
    segment->prev = nullptr;
    if (!m_pSegments) {
        m_pSegments = segment;
        return;
    }
    _BGSegmentNode* last = m_pSegments;
    while (last->next)
        last = last->next;
    last->next = segment;
    segment->prev = last;
}

void CBackGround::ReleaseSegments()
{
    while (m_pSegments) {
        _BGSegmentNode* next = m_pSegments->next;
        delete m_pSegments;
        m_pSegments = next;
    }
}
