#pragma once

// Facts about the device the game runs on, as the host answers them: a
// system version of the handheld's 3.x line, the model, the language and
// country from the user's locale. No identifier of this machine is handed
// out: the unique identifier is a fixed text.

#include "HostTypes.h"

#include <string>
#include <vector>

namespace host {

class UIDevice {
public:
    static UIDevice* currentDevice();

    /// "3.1.3".
    std::string systemVersion() const;
    /// "iPhone" unless set otherwise.
    std::string model() const { return m_model; }
    void setModel(const std::string& model) { m_model = model; }
    /// Forty zeros: the same on every machine.
    std::string uniqueIdentifier() const;

    /// How the player holds the device: home button left or right. It
    /// decides how the picture is turned and how points map back.
    UIInterfaceOrientation heldOrientation() const { return m_held; }
    void setHeldOrientation(UIInterfaceOrientation orientation);

private:
    std::string m_model = "iPhone";
    UIInterfaceOrientation m_held = UIInterfaceOrientationLandscapeLeft;
};

/// The hardware model identifier ("hw.machine"): the model whose speed this
/// host matches, "iPhone2,1".
std::string hardwareMachine();

/// The user's preferred languages, first the one of the locale
/// (LC_ALL, LC_MESSAGES, LANG): "fr_FR.UTF-8" gives "fr"; Chinese gives
/// "zh-Hans" or "zh-Hant"; no locale or "C" gives "en".
std::vector<std::string> preferredLanguages();
/// The same from an explicit locale name; for tests.
std::string languageFromLocale(const std::string& locale);

/// The locale's country code ("fr_FR.UTF-8" gives "FR"); "US" when none.
std::string localeCountryCode();
std::string countryFromLocale(const std::string& locale);

} // namespace host
