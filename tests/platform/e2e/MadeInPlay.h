#pragma once

// The actor types that only play makes (the level files place none of
// them), each with the end-to-end run whose log shows it made: the game logs
// "actor type N made" for every actor it creates during play.

#include <string>
#include <vector>

namespace e2e {

struct MadeInPlay {
    int type;
    /// The path of the game that makes it.
    const char* maker;
    /// The tag of the run that makes it (the run checks its log with
    /// expectMadeInPlay(m_log, tag)); an entry no run checks fails.
    const char* run;
};

/// Every type made in play, by the run that shows it.
const std::vector<MadeInPlay>& madeInPlay();

/// Checks that the log names the creation of every type made in play that
/// belongs to the run `tag`.
void expectMadeInPlay(const std::string& log, const std::string& tag);

} // namespace e2e
