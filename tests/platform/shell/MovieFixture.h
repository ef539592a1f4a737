#pragma once

// A running shell whose bundle can hold small movies, with taps on the
// portrait view and ticks until a movie state.

#include "ShellFixture.h"

#include "HostTypes.h"

#include <string>

class MovieTest : public ShellTest {
protected:
    /// Writes the test card movie (64 x 48) into the bundle under `name`.
    void writeMovie(const std::string& name, int frames = 15, int fps = 15);
    /// Ticks until m_nMoviePlayState is `state`; false after `limit` ticks.
    bool tickUntilMovieState(int state, int limit = 400);
    /// A finger down and up at a point of the portrait view.
    void tap(host::CGPoint viewPoint);
    /// Steps the run loop until the clock reaches `ms`.
    void runUntil(int64_t ms);
};
