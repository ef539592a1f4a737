#pragma once

namespace pellix {

/// A linear fade from start to target over a duration, advanced by engine steps.
struct Fader {
    float start = 0.0f;
    float target = 1.0f;
    float elapsed = 0.0f;
    float duration = 0.0f;
    bool done = false;

    float GetCurrentValue() const
    {
        if (elapsed >= duration)
            return target;
        if (!(duration > 0.0f))
            return start;
        return start + elapsed * (target - start) / duration;
    }
    void Advance(float seconds)
    {
        if (elapsed < duration)
            elapsed += seconds;
        else
            done = true;
    }
    /// Restarts from `from` to `to` over `seconds`.
    void Restart(float from, float to, float seconds)
    {
        start = from;
        target = to;
        elapsed = 0.0f;
        duration = seconds;
        done = false;
    }
};

} // namespace pellix
