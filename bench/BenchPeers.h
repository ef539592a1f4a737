#pragma once

// Shared by the benchmarks that compare the engine with a peer in the same
// run: assimp's C interface looked up at run time (its benchmarks skip when
// it is missing), and a console reporter that keeps every run's time so that
// main can print engine / peer ratios at the end.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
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

/// One figure printed at the end: the time of benchmark `ours` divided by
/// that of `peer`. A name is the benchmark's function name, followed by
/// "/" and its arguments for a benchmark registered with arguments.
struct Ratio {
    std::string what; ///< what the figure is, e.g. "OBJ, against assimp: engine / peer time"
    std::string ours;
    std::string peer;
    bool cpuTime = false; ///< CPU time per iteration instead of real time
};

/// Console output that also keeps the time per iteration of every finished
/// run by name (function name and arguments, without options such as
/// min_time or iterations). With --benchmark_repetitions a name's time is
/// the median of its repetitions, so that a ratio compares like with like
/// (and --benchmark_enable_random_interleaving spreads a busy machine's
/// noise over both sides).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            if (r.error_occurred || r.iterations <= 0 || r.run_type != Run::RT_Iteration)
                continue;
            std::string name = r.run_name.function_name;
            if (!r.run_name.args.empty())
                name += "/" + r.run_name.args;
            Real[name].push_back(r.GetAdjustedRealTime());
            Cpu[name].push_back(r.GetAdjustedCPUTime());
        }
        ConsoleReporter::ReportRuns(runs);
    }

    /// The median time per iteration of a benchmark in its own unit, or -1
    /// when it did not run.
    double time(const std::string& name, bool cpuTime = false) const
    {
        const auto& all = cpuTime ? Cpu : Real;
        const auto found = all.find(name);
        if (found == all.end() || found->second.empty())
            return -1;
        std::vector<double> t = found->second;
        std::sort(t.begin(), t.end());
        const size_t n = t.size();
        return n % 2 ? t[n / 2] : 0.5 * (t[n / 2 - 1] + t[n / 2]);
    }

    /// Prints "what = ratio", or that it is not available when either side
    /// did not run (filtered out, skipped or failed).
    void printRatio(const Ratio& r) const
    {
        const double ours = time(r.ours, r.cpuTime), peer = time(r.peer, r.cpuTime);
        if (ours < 0 || peer <= 0)
            std::printf("%s: not available\n", r.what.c_str());
        else
            std::printf("%s = %.3f\n", r.what.c_str(), ours / peer);
    }

private:
    std::map<std::string, std::vector<double>> Real, Cpu;
};

/// The main of a benchmark program: runs the benchmarks chosen on the
/// command line with a ratio reporter and prints the ratios at the end.
inline int runWithRatios(int argc, char** argv, const std::vector<Ratio>& ratios)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::fflush(stdout);
    for (const Ratio& r : ratios)
        reporter.printRatio(r);
    benchmark::Shutdown();
    return 0;
}
