#pragma once

// Coins and lives read back from a status save, and what the settings then
// hold: coins 0-99 (else 0), lives -1-99 (else 2), as the settings save
// allows. The hero's status block and the stage's progress snapshots both
// restore these counters.

#include <cstdint>
#include <ostream>

struct StatusCounterCase {
    int coins, lives;
    int wantCoins, wantLives;
};

inline const StatusCounterCase kStatusCounterCases[] = {
    {0, -1, 0, -1},   {99, 99, 99, 99},       {100, 100, 0, 2},
    {-1, -2, 0, 2},   {INT32_MAX, INT32_MIN, 0, 2}, {55, 7, 55, 7},
};

inline std::ostream& operator<<(std::ostream& out, const StatusCounterCase& c)
{
    return out << c.coins << " coins, " << c.lives << " lives";
}
