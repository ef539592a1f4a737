#pragma once

// Shared by the benchmarks that compare the engine with a peer library in the
// same run: assimp's C interface looked up at run time (its benchmarks skip
// when it is missing), and a console reporter that keeps each benchmark's
// time so main can print engine / peer ratios.

#include <benchmark/benchmark.h>

#include <dlfcn.h>
#include <map>
#include <string>
#include <vector>

/// assimp's C interface, looked up at run time.
struct Assimp {
    using Import = const void* (*)(const char*, unsigned, unsigned, const char*);
    using Release = void (*)(const void*);
    Import import = nullptr;
    Release release = nullptr;
    Assimp()
    {
        for (const char* name : {"libassimp.so.5", "libassimp.so"}) {
            if (void* lib = dlopen(name, RTLD_NOW)) {
                import = reinterpret_cast<Import>(dlsym(lib, "aiImportFileFromMemory"));
                release = reinterpret_cast<Release>(dlsym(lib, "aiReleaseImport"));
                break;
            }
        }
    }
};

/// Keeps the adjusted real time of every run that finished, by benchmark
/// name without its arguments.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (!r.error_occurred && r.iterations > 0)
                times[r.benchmark_name().substr(0, r.benchmark_name().find('/'))] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};
