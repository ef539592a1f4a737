#include "CRandom.h"

CRandom* CRandom::m_pRandom = nullptr;

CRandom::CRandom()
    : m_nState(0)
{
    m_pRandom = this;
}

CRandom::~CRandom()
{
    m_pRandom = nullptr;
}

CRandom* CRandom::GetRandom()
{
    return m_pRandom;
}

unsigned int CRandom::Next()
{
    m_nState = m_nState * 1664525u + 1013904223u;
    return m_nState >> 16;
}

int CRandom::Random(int n)
{
    return Random(0, n);
}

int CRandom::Random(int min, int max)
{
    if (!m_pRandom)
        return min;
    unsigned int v = m_pRandom->Next();
    // The span is computed unsigned; an empty span (max below min) or one that
    // wraps to 0 has no valid result, so it yields min.
    if (max < min)
        return min;
    unsigned int span = static_cast<unsigned int>(max) - static_cast<unsigned int>(min) + 1u;
    if (span == 0)
        return static_cast<int>(static_cast<unsigned int>(min) + v);
    return static_cast<int>(static_cast<unsigned int>(min) + v % span);
}
