#pragma once

// Stand-in: the trophy screen. The real one shows the user's games as a
// carousel with their trophies and icons. This one only offers the
// trophy-list reader and the search the other screens use.

#include "TrophyInfo.h"
#include "VendrelState.h"

class VendrelStateTrophy : public VendrelState {
public:
    explicit VendrelStateTrophy(VendrelStateHandler* handler) : VendrelState(handler, true) {}

    void SwitchState() override {}
    int State() override { return kTrophies; }
    bool IsProcess() override { return false; }

    /// True when one of the first `count` entries has the id.
    static bool HasTheTrophy(TrophyInfo* list, int count, int id);
    /// Reads "id^name^description^points^extra|..." into a new array
    /// (delete[]) of `count` entries; null and 0 for a null or empty text.
    static TrophyInfo* processTrophyList(char* text, int length, int& count);
};
