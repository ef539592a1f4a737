#pragma once

// Stand-in: the real host object of the online interface also runs the
// online screens; its static NotifyTrophy marks a trophy earned in the online
// layer's trophy file "trophy.sav" in the Documents folder. This one only
// records the trophies it is told about.
class CVendrel {
public:
    /// Records trophy `index` as earned; true when it was recorded.
    static bool NotifyTrophy(int index);

    // Stand-in: the last trophy reported and the number of reports.
    static int s_nLastTrophy;
    static int s_nTrophyCount;
};
