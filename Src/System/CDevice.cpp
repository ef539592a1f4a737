/*
 * Keeps the device facts and turns accelerometer readings into tilt angles and a shake test.
 * SetPlatform derives the device class and from it the AI frame-rate mode; SetLanguage chooses the
 * game language and writes it to the settings block. SetAccelerometer stores the raw, oriented and
 * smoothed readings; the angle getters work from the raw one, and IsShaked compares raw with
 * smoothed.
 */
#include "CDevice.h"

#include "CAIManager.h"
#include "CGame.h"
#include "SettingBlock.h"
#include "StringManager.h"
#include "os.h"

#include <cmath>
#include <cstring>

namespace {

// Texts longer than a buffer are cut to fit it.
void copyText(char (&buffer)[CDevice::TEXT_SIZE], const char* text)
{
    // Zeroing the whole buffer first leaves a terminator after the at most 254 characters copied,
    // and makes a null text an empty one.
    std::memset(buffer, 0, sizeof(buffer));
    if (text)
        std::strncpy(buffer, text, sizeof(buffer) - 1);
}

// The single-precision 0.999999 that keeps the arc cosine away from its ends.
const double kClampLimit = static_cast<double>(0.999999f);
// 2 pi as a single-precision value.
const double kFullTurn = static_cast<double>(6.2831855f);

const char* const kLanguageCodes[] = {"en", "fr", "de", "it", "es", "ko", "ja", "zh"};

} // namespace

CDevice::CDevice()
{
    m_nDeviceClass = 1;
    m_pGame = CGame::GetGame();
    for (int a = 0; a < 3; ++a) {
        m_dSmoothed[a] = 0.0;
        m_dRaw[a] = 0.0;
        m_dOriented[a] = 0.0;
        m_dAngle[a] = 0.0;
    }
    m_bUnsupportedLanguage = false;
    m_dLastShake = 0.0;
    m_nLastShakeTime = 0;
    copyText(m_szFirmware, nullptr);
    copyText(m_szPlatform, nullptr);
    copyText(m_szLanguage, nullptr);
    copyText(m_szCountry, nullptr);
    copyText(m_szUUID, nullptr);
}

void CDevice::SetFirmware(const char* text) { copyText(m_szFirmware, text); }
char* CDevice::GetFirmware() { return m_szFirmware; }
char* CDevice::GetPlatform() { return m_szPlatform; }
void CDevice::SetLocaleIdentifier(const char* text) { copyText(m_szCountry, text); }
void CDevice::SetUUID(const char* text) { copyText(m_szUUID, text); }

void CDevice::SetPlatform(const char* text)
{
    copyText(m_szPlatform, text);
    const size_t length = std::strlen(m_szPlatform);
    // The digits are read at fixed places of names such as "iPhone1,2" and
    // "iPod2,1"; a name too short to hold them counts as an unknown device.
    int deviceClass = 1;
    // For example, "iPhone3,1" gives class 2, "iPhone1,2" gives 1 and "iPhone1,1" gives 0, while
    // "iPod2,1" gives 4 and "iPod1,1" gives 3.
    if (std::strstr(m_szPlatform, "iPhone")) {
        if (length > 6 && m_szPlatform[6] > '1')
            deviceClass = 2;
        else if (length > 8)
            deviceClass = m_szPlatform[8] > '1' ? 1 : 0;
    } else if (std::strstr(m_szPlatform, "iPod")) {
        if (length > 4)
            deviceClass = m_szPlatform[4] > '1' ? 4 : 3;
    }
    m_nDeviceClass = deviceClass;
    if (m_pGame && m_pGame->m_pAIManager)
        m_pGame->m_pAIManager->SetAIFPSMode(deviceClass == 2 ? 1 : 0);
}

void CDevice::SetLanguage(const char* text)
{
    copyText(m_szLanguage, text);
    if (!m_pGame)
        return;
    unsigned char* setting = m_pGame->m_Setting;
    // The device language is taken only while this setting is non-zero. It is cleared below, so
    // later calls store the text but keep the chosen language.
    if (GetSettingInt(setting, SETTING_LANGUAGE_FROM_DEVICE) == 0)
        return;
    int language = -1;
    for (int i = 0; i < 8 && language < 0; ++i) {
        // The position in the code table is the language number; the first code found anywhere in
        // the text wins, and no match falls back to 0.
        if (std::strstr(m_szLanguage, kLanguageCodes[i]))
            language = i;
    }
    if (language < 0) {
        language = 0;
        m_bUnsupportedLanguage = true;
    }
    SetSettingInt(setting, SETTING_LANGUAGE, language);
    SetSettingInt(setting, SETTING_LANGUAGE_FROM_DEVICE, 0);
    if (m_pGame->m_pStringManager) {
        m_pGame->m_pStringManager->m_nLanguage = language;
        m_pGame->m_pStringManager->RefreshPacks(1);
    }
}

void CDevice::SetAccelerometer(double x, double y, double z)
{
    const bool flipped = m_pGame && m_pGame->m_nScreenFlipped != 0;
    m_dRaw[0] = x;
    m_dRaw[1] = y;
    m_dRaw[2] = z;
    m_dOriented[0] = x;
    m_dOriented[1] = flipped ? -y : y;
    m_dOriented[2] = z;
    // Each reading moves the average a tenth of the way: from 0, two readings of 1.0 give 0.1 and
    // then 0.19.
    for (int a = 0; a < 3; ++a)
        m_dSmoothed[a] = 0.1 * m_dRaw[a] + 0.9 * m_dSmoothed[a];
}

void CDevice::CalculateAngle()
{
    for (int a = 0; a < 3; ++a) {
        // The clamp changes the stored reading itself, so a later IsShaked sees the limited value.
        if (m_dRaw[a] > kClampLimit)
            m_dRaw[a] = kClampLimit;
        else if (m_dRaw[a] < -kClampLimit)
            m_dRaw[a] = -kClampLimit;
        m_dAngle[a] = std::acos(m_dRaw[a]) * 360.0 / kFullTurn;
    }
    // Y is mirrored unless the screen is flipped: a raw 0.5 is 60 degrees, reported as 120 on an
    // unflipped screen.
    if (!(m_pGame && m_pGame->m_nScreenFlipped != 0))
        m_dAngle[1] = 180.0 - m_dAngle[1];
}

float CDevice::GetAngleX()
{
    CalculateAngle();
    return static_cast<float>(m_dAngle[0]);
}

float CDevice::GetAngleY()
{
    CalculateAngle();
    return static_cast<float>(m_dAngle[1]);
}

float CDevice::GetAngelXFrom120()
{
    CalculateAngle();
    // The offset subtracted is 140 degrees, so a raw x of 0, which is 90 degrees, gives -50.
    return static_cast<float>(m_dAngle[0] - 140.0);
}

bool CDevice::IsShaked()
{
    double sum = 0.0;
    for (int a = 0; a < 3; ++a) {
        // The cast drops the fraction: a difference of 0.9 counts as 0 and 1.4 as 1, so at least
        // one axis must differ by a whole unit to pass the 0.5 test.
        const int difference = static_cast<int>(m_dRaw[a] - m_dSmoothed[a]);
        sum += static_cast<double>(difference) * difference;
    }
    m_dLastShake = std::sqrt(sum);
    if (m_dLastShake <= 0.5)
        return false;
    const unsigned int now = zoz::os::Timer::getRealTime();
    // The time is stored only when a shake is reported, so continued shaking reports again once
    // more than 200 timer units have passed. Unsigned subtraction keeps the gap right when the
    // timer wraps.
    if (now - m_nLastShakeTime > 200u) {
        m_nLastShakeTime = now;
        return true;
    }
    return false;
}
