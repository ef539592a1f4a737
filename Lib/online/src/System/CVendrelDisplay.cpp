/*
 * Reports one fixed display mode, index 0 of kScreenSize, and deletes the surface it owns when it
 * is destroyed.
 */
#include "CVendrelDisplay.h"

#include "CVendrelImage.h"

namespace vendrel {

const ScreenSize kScreenSize[1] = {{480, 320}};

CVendrelDisplay::CVendrelDisplay() : m_mode(1), m_pSurface(nullptr) {}

CVendrelDisplay::~CVendrelDisplay()
{
    delete m_pSurface;
}

int CVendrelDisplay::InitializeScreen()
{
    return 1;
}

int CVendrelDisplay::GetDisplayMode()
{
    return 0;
}

} // namespace vendrel
