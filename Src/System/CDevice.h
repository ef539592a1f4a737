#pragma once

// What the game knows about the handset: OS version, model and the device
// class derived from it, country and language, the device identifier, and
// the accelerometer with its smoothing, tilt angles and shake test.

class CGame;

class CDevice {
public:
    /// Capacity of each text, terminator included.
    enum { TEXT_SIZE = 255 };

    CDevice();

    void SetFirmware(const char* text);
    char* GetFirmware();
    /// Copies the model and derives the device class, then sets the AI frame-rate mode.
    void SetPlatform(const char* text);
    char* GetPlatform();
    /// The locale's country code, for example "US".
    void SetLocaleIdentifier(const char* text);
    void SetUUID(const char* text);
    /// Copies the language code; while the settings ask for it, picks the game language.
    void SetLanguage(const char* text);

    /// Stores a reading (in g) and updates the smoothing.
    void SetAccelerometer(double x, double y, double z);
    /// Tilt about x and about y in degrees, 0 to 180; 90 on a level device.
    float GetAngleX();
    float GetAngleY();
    /// Tilt about x minus 140 degrees.
    float GetAngelXFrom120();
    void CalculateAngle();
    /// True on a jolt of at least 1 g against the smoothed reading, at most once per 200 ms.
    bool IsShaked();

    /// 0 iPhone1,1; 1 iPhone1,2 and unknown models; 2 later iPhones; 3 first iPod; 4 later iPods.
    /// The AI frame-rate mode rewrites it to 2 (mode 1) or 1 (mode 0).
    int m_nDeviceClass;
    CGame* m_pGame;
    double m_dSmoothed[3];
    double m_dRaw[3];
    /// The latest reading with y negated while the screen is turned over.
    double m_dOriented[3];
    /// Tilt about x, y and z in degrees.
    double m_dAngle[3];
    /// The device language is none of the eight the game offers.
    bool m_bUnsupportedLanguage;
    double m_dLastShake;
    /// Engine clock (ms) of the last reported shake.
    unsigned int m_nLastShakeTime;
    char m_szFirmware[TEXT_SIZE];
    char m_szPlatform[TEXT_SIZE];
    char m_szLanguage[TEXT_SIZE];
    char m_szCountry[TEXT_SIZE];
    char m_szUUID[TEXT_SIZE];
};
