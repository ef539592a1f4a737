#pragma once

// The hidden developer switch of the information menu: a sequence of taps in
// the two top corners of the screen turns the developer flag on and off. The
// switch and its sequence are settings, read once from the environment:
// THORSK_DEVELOPER_SWITCH ("0" turns the switch off; on by default) and
// THORSK_DEVELOPER_SEQUENCE (letters L and R for the left and right corner,
// 1 to 16 of them; "LRLRLLRR" by default).

#include <string>

struct DeveloperSwitchSetting {
    bool enabled = true;
    std::string sequence = "LRLRLLRR";
};

/// The settings in force.
const DeveloperSwitchSetting& DeveloperSwitch();
/// Replaces the settings in force (tests).
void SetDeveloperSwitch(const DeveloperSwitchSetting& setting);
/// The settings that the environment values give; missing or unusable values keep the defaults.
DeveloperSwitchSetting ParseDeveloperSwitch(const char* enabled, const char* sequence);
