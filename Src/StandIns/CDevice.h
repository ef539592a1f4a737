#pragma once

// Stand-in: the real device facts derive the device class from the model,
// choose the game language from the device language and smooth the
// accelerometer into tilt angles and a shake test. This one keeps the texts
// and the latest reading.
class CDevice {
public:
    enum { TEXT_SIZE = 255 };

    CDevice();

    void SetFirmware(const char* text);
    const char* GetFirmware() const { return m_szFirmware; }
    void SetPlatform(const char* text);
    const char* GetPlatform() const { return m_szPlatform; }
    void SetLocaleIdentifier(const char* text);
    void SetUUID(const char* text);
    void SetLanguage(const char* text);
    void SetAccelerometer(double x, double y, double z);

    /// 1 after construction; the AI frame-rate mode rewrites it.
    int m_nDeviceClass = 1;
    double m_fAccelX = 0.0;
    double m_fAccelY = 0.0;
    double m_fAccelZ = 0.0;

private:
    char m_szFirmware[TEXT_SIZE] = {};
    char m_szPlatform[TEXT_SIZE] = {};
    char m_szLanguage[TEXT_SIZE] = {};
    char m_szCountry[TEXT_SIZE] = {};
    char m_szUUID[TEXT_SIZE] = {};
};
