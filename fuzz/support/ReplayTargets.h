#pragma once

// The fuzz targets that fuzz_replay can replay, by name.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ReplayTarget {
    const char* name;
    int (*one)(const uint8_t* data, size_t size);
    std::vector<std::string> (*seeds)();
};

/// Every target of fuzz/targets/, in name order.
const std::vector<ReplayTarget>& ReplayTargets();
