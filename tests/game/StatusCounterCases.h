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

// A stage's pick-up total read back from a status save, beside what the
// stage's records placed at its load, and what the total then holds: what
// was placed, logged when the saved value differs.
struct StatusTotalCase {
    int loaded, placed;
    int want;
    bool logged;
};

inline const StatusTotalCase kStatusTotalCases[] = {
    {0, 4, 4, true},           {3, 4, 4, true},         {4, 4, 4, false},         {5, 4, 4, true},
    {8, 4, 4, true},           {-5, 4, 4, true},        {-1, 0, 0, true},         {INT32_MAX, 4, 4, true},
    {INT32_MIN, 4, 4, true},   {0, 0, 0, false},        {2, 0, 0, true},
};

inline std::ostream& operator<<(std::ostream& out, const StatusTotalCase& c)
{
    return out << c.loaded << " loaded, " << c.placed << " placed";
}
