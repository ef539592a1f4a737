/*
 * Stores the device texts in fixed buffers and keeps the latest accelerometer reading unprocessed;
 * a null text is kept as an empty one.
 */
#include "CDevice.h"

#include <cstring>

namespace {

void copyText(char (&buffer)[CDevice::TEXT_SIZE], const char* text)
{
    if (!text)
        text = "";
    std::strncpy(buffer, text, CDevice::TEXT_SIZE - 1);
    // strncpy writes no terminator when the text has 254 characters or more, so the last byte is
    // set here.
    buffer[CDevice::TEXT_SIZE - 1] = '\0';
}

} // namespace

CDevice::CDevice() = default;

void CDevice::SetFirmware(const char* text) { copyText(m_szFirmware, text); }
void CDevice::SetPlatform(const char* text) { copyText(m_szPlatform, text); }
void CDevice::SetLocaleIdentifier(const char* text) { copyText(m_szCountry, text); }
void CDevice::SetUUID(const char* text) { copyText(m_szUUID, text); }
void CDevice::SetLanguage(const char* text) { copyText(m_szLanguage, text); }

void CDevice::SetAccelerometer(double x, double y, double z)
{
    m_fAccelX = x;
    m_fAccelY = y;
    m_fAccelZ = z;
}
