/*
 * Answers device questions with fixed texts and with codes taken from the environment's locale. A
 * locale name is cut to its base, then read as letters before the underscore for the language and
 * letters after it for the country. Each part has a fallback, so neither result is empty.
 */
#include "UIDevice.h"

#include "LandscapeMapping.h"

#include <cctype>
#include <cstdlib>

namespace host {

namespace {

std::string userLocale()
{
    // The first variable that is set and not empty wins: an empty LC_ALL falls through to
    // LC_MESSAGES.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return value;
    }
    return std::string();
}

/// The locale without its encoding and modifier: "pt_BR.UTF-8@x" -> "pt_BR".
std::string localeBase(const std::string& locale)
{
    // With neither mark present, end is npos and substr keeps the whole name.
    size_t end = locale.find_first_of(".@");
    return locale.substr(0, end);
}

} // namespace

UIDevice* UIDevice::currentDevice()
{
    static UIDevice device;
    return &device;
}

std::string UIDevice::systemVersion() const { return "3.1.3"; }

std::string UIDevice::uniqueIdentifier() const { return std::string(40, '0'); }

void UIDevice::setHeldOrientation(UIInterfaceOrientation orientation) { m_held = heldLandscape(orientation); }

std::string hardwareMachine() { return "iPhone2,1"; }

std::string languageFromLocale(const std::string& locale)
{
    std::string base = localeBase(locale);
    std::string language;
    for (char c : base) {
        if (!std::isalpha(static_cast<unsigned char>(c)))
            break;
        language += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // "C.UTF-8" is cut to "C", lowered to "c" and answered as "en".
    if (language.empty() || language == "c" || language == "posix")
        return "en";
    // The country picks the script: "zh_TW.UTF-8" gives "zh-Hant", while a bare "zh" gets country
    // "US" and so "zh-Hans".
    if (language == "zh") {
        std::string country = countryFromLocale(locale);
        return country == "TW" || country == "HK" || country == "MO" ? "zh-Hant" : "zh-Hans";
    }
    return language;
}

std::string countryFromLocale(const std::string& locale)
{
    std::string base = localeBase(locale);
    size_t sep = base.find('_');
    if (sep == std::string::npos || sep + 1 >= base.size())
        return "US";
    std::string country;
    // Stops at the first non-letter, so "es_419" collects nothing and becomes "US".
    for (size_t i = sep + 1; i < base.size() && std::isalpha(static_cast<unsigned char>(base[i])); ++i)
        country += static_cast<char>(std::toupper(static_cast<unsigned char>(base[i])));
    return country.empty() ? "US" : country;
}

std::vector<std::string> preferredLanguages()
{
    std::vector<std::string> languages{languageFromLocale(userLocale())};
    if (languages.front() != "en")
        languages.push_back("en");
    return languages;
}

std::string localeCountryCode() { return countryFromLocale(userLocale()); }

} // namespace host
