#pragma once

// What every fuzz target defines: the libFuzzer entry point and the starting
// inputs it is seeded with. Seeds come from the test fixture writers, so the
// fuzzer starts from valid files and mutates from there.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

/// Feeds one input to the reader under test. Must not leak, must not crash.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

/// Valid (and a few damaged) files of the target's format.
std::vector<std::string> ThorskFuzzSeeds();
