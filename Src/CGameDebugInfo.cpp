// The debug overlay: the last touch, the driver's frame rate and primitive
// count, the cart hero's tilt, the profiling scopes and the AI frame-rate
// mode, shown in the engine's frame-rate text element.

#include "CAIManager.h"
#include "CActor_Hero.h"
#include "CActorsManager.h"
#include "CDevice.h"
#include "CGame.h"
#include "CMouseEventManager.h"
#include "CZozDevice.h"
#include "IGUIEnvironment.h"
#include "IGUIStaticText.h"
#include "IVideoDriver.h"
#include "TTimer.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace {

const int kCartHeroType = 174;

// Appends to the overlay text; what does not fit its buffer is cut.
void append(char* text, size_t size, const char* format, ...)
{
    const size_t used = std::strlen(text);
    if (used + 1 >= size)
        return;
    va_list args;
    va_start(args, format);
    std::vsnprintf(text + used, size - used, format, args);
    va_end(args);
}

} // namespace

void CGame::RenderDebugInfo()
{
    std::memset(m_szDebugText, 0, sizeof(m_szDebugText));
    std::memset(m_wszDebugText, 0, sizeof(m_wszDebugText));
    char* text = m_szDebugText;
    const size_t size = sizeof(m_szDebugText);

    append(text, size, "X:%d\tY:%d\n", CMouseEventManager::x, CMouseEventManager::y);

    zoz::video::IVideoDriver* driver = m_pZozDevice ? CZozDevice::GetVideoDriver() : nullptr;
    const int fps = driver ? driver->getFPS() : 0;
    const int primitives = driver ? static_cast<int>(driver->getPrimitiveCountDrawn(0)) : 0;
    append(text, size, "%s%d\t%s%d%s", "F:", fps, "T:", primitives, "\n");

    CActorsManager* actors = m_pAIManager ? m_pAIManager->m_pActorsManager : nullptr;
    CActor_Hero* hero = actors ? actors->GetHero() : nullptr;
    if (hero && hero->m_nType == kCartHeroType && m_pDevice)
        append(text, size, "A:%f\n", m_pDevice->GetAngleY());

    append(text, size, " %s", TTimer::ListScopes());

    const bool mode60ms = m_pAIManager && m_pAIManager->m_nAIFPSMode == 0;
    append(text, size, " %s", mode60ms ? "15HZ Mode" : "30HZ Mode");

    const size_t widened = std::mbstowcs(m_wszDebugText, m_szDebugText, DEBUG_TEXT_SIZE - 1);
    if (widened == static_cast<size_t>(-1))
        m_wszDebugText[0] = L'\0';
    m_wszDebugText[DEBUG_TEXT_SIZE - 1] = L'\0';

    if (!m_pZozDevice)
        return;
    if (zoz::gui::IGUIStaticText* fpsText = CZozDevice::GetFPSText())
        fpsText->setText(m_wszDebugText);
    if (zoz::gui::IGUIEnvironment* gui = CZozDevice::GetGUIEnvironment())
        gui->drawAll();
}
