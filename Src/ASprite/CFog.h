#pragma once

// The fog overlay of a level: it takes the mist sprite and draws nothing.

class CGame;

class CFog {
public:
    CFog() = default;
    ~CFog() = default;

    /// Loads the mist sprite (6) into the game's slot.
    void Initialize(CGame* game);
    void Update() {}
    void Render() {}
};
