/*
 * Keeps a touched and a let-go flag per button, exact opposites after each Touch or UnTouch, and
 * passes the change on to the key pad if there is one.
 */
#include "CTouchPad.h"

#include "CGame.h"
#include "CPad.h"

#include <cstring>

CTouchPad::CTouchPad()
    : CTouchPad(CGame::GetGame() ? CGame::GetGame()->m_pPad : nullptr)
{
}

CTouchPad::CTouchPad(CPad* pad)
    : m_pPad(pad)
{
    Clear();
}

void CTouchPad::Touch(int n)
{
    if (!IsValidButton(n))
        return;
    m_Touched[n] = 1;
    m_UnTouched[n] = 0;
    // Buttons 26 and up keep their flags here, but CPad ignores their numbers.
    if (m_pPad)
        m_pPad->KeyClick(n, true);
}

void CTouchPad::UnTouch(int n)
{
    if (!IsValidButton(n))
        return;
    m_Touched[n] = 0;
    m_UnTouched[n] = 1;
    if (m_pPad)
        m_pPad->KeyClick(n, false);
}

int CTouchPad::IsPadUnTouched(int n) const
{
    return IsValidButton(n) ? m_UnTouched[n] : 0;
}

int CTouchPad::IsPadTouched(int n) const
{
    return IsValidButton(n) ? m_Touched[n] : 0;
}

void CTouchPad::Clear()
{
    std::memset(m_Touched, 0, sizeof(m_Touched));
    std::memset(m_UnTouched, 0, sizeof(m_UnTouched));
}
