#pragma once

// The trophy and game records of the online screens.

namespace vendrel {
class CGLImage;
}

/// One trophy of a game; owns its icon and texts.
struct TrophyInfo {
    int id = 0;
    int points = 0;
    vendrel::CGLImage* icon = nullptr;
    char* name = nullptr;
    char* description = nullptr;
    /// Stored, never shown.
    char* extraText = nullptr;

    TrophyInfo() = default;
    ~TrophyInfo();
    TrophyInfo(const TrophyInfo&) = delete;
    TrophyInfo& operator=(const TrophyInfo&) = delete;
};

/// One game of a user; owns its icon and trophy list.
struct VendrelGameInfo {
    char name[64] = {};
    int gameId = 0;
    int trophyScore = 0;
    vendrel::CGLImage* icon = nullptr;
    TrophyInfo* trophies = nullptr;
    int trophyCount = 0;

    VendrelGameInfo() = default;
    ~VendrelGameInfo();
    VendrelGameInfo(const VendrelGameInfo&) = delete;
    VendrelGameInfo& operator=(const VendrelGameInfo&) = delete;
};
