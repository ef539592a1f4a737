/*
 * Parses the two environment values into one settings object kept for the life of the process. The
 * first use of the getter or the setter reads the environment; later changes to the variables have
 * no effect.
 */
#include "DeveloperSwitch.h"

#include <cstdlib>
#include <cstring>

namespace {

const size_t kMaxTaps = 16;

DeveloperSwitchSetting& Current()
{
    static DeveloperSwitchSetting setting =
        ParseDeveloperSwitch(std::getenv("THORSK_DEVELOPER_SWITCH"), std::getenv("THORSK_DEVELOPER_SEQUENCE"));
    return setting;
}

} // namespace

DeveloperSwitchSetting ParseDeveloperSwitch(const char* enabled, const char* sequence)
{
    DeveloperSwitchSetting setting;
    if (enabled && std::strcmp(enabled, "0") == 0)
        setting.enabled = false;
    if (sequence && *sequence) {
        const size_t length = std::strlen(sequence);
        // One wrong letter or a 17th tap rejects the whole sequence, so the default stays instead
        // of a shortened one.
        bool usable = length <= kMaxTaps;
        for (size_t i = 0; usable && i < length; ++i)
            usable = sequence[i] == 'L' || sequence[i] == 'R';
        if (usable)
            setting.sequence = sequence;
    }
    return setting;
}

const DeveloperSwitchSetting& DeveloperSwitch() { return Current(); }

void SetDeveloperSwitch(const DeveloperSwitchSetting& setting) { Current() = setting; }
