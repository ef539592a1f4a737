#pragma once

// The game's one pseudo-random generator: a 32-bit linear congruential
// generator that starts from 0 at every launch, so every run draws the same
// sequence. The game object holds the registered instance; gameplay code draws
// through the static calls.
class CRandom {
public:
    CRandom();
    ~CRandom();

    CRandom(const CRandom&) = delete;
    CRandom& operator=(const CRandom&) = delete;

    /// The registered generator, or null when none exists.
    static CRandom* GetRandom();

    /// A value from 0 to n, both included; 0 when n is below 0.
    static int Random(int n);
    /// A value from min to max, both included; min when max is below min.
    static int Random(int min, int max);

    /// Restarts the sequence from a seed (the state the next draw advances).
    void SetSeed(unsigned int seed) { m_nState = seed; }

    /// The generator that the static draws use.
    static CRandom* m_pRandom;

private:
    /// Advances the state once and returns its upper 16 bits.
    unsigned int Next();

    unsigned int m_nState;
};
