#pragma once

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

// Prints what Google Benchmark prints, and keeps each repetition's seconds per iteration under
// the name the benchmark was registered with. Run with random interleaving, repetition i of every
// benchmark falls in the same round, so a program and its baseline are compared pair by pair.
class Collector : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                seconds[run.run_name.function_name].push_back(run.real_accumulated_time
                                                              / double(run.iterations));
        ConsoleReporter::ReportRuns(runs);
    }

    struct Spread
    {
        double median = 0, lower = 0, upper = 0;
    };

    // The median and quartiles of a value (ranks ceil(n/2), ceil(n/4), ceil(3n/4) once sorted, as
    // benchmarks/stats.sh takes them).
    static Spread Of(std::vector<double> values)
    {
        if (values.empty())
            return {};
        std::sort(values.begin(), values.end());
        const auto at = [&](size_t k) { return values[(values.size() * k + 3) / 4 - 1]; };
        return {at(2), at(1), at(3)};
    }

    Spread SecondsOf(const std::string &name) const { return Of(Runs(name)); }

    // `name`'s time over `baseline`'s, per round.
    Spread Ratio(const std::string &name, const std::string &baseline) const
    {
        const std::vector<double> &a = Runs(name), &b = Runs(baseline);
        std::vector<double> ratios;
        for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
            ratios.push_back(a[i] / b[i]);
        return Of(ratios);
    }

    bool Has(const std::string &name) const { return seconds.count(name) != 0; }

    std::map<std::string, std::vector<double>> seconds;

private:
    const std::vector<double> &Runs(const std::string &name) const
    {
        static const std::vector<double> none;
        const auto found = seconds.find(name);
        return found == seconds.end() ? none : found->second;
    }
};

// The benchmark's own arguments, with repetitions in random interleaving unless the command line
// says otherwise.
inline void InitializeInterleaved(int &argc, char **&argv)
{
    static std::vector<char *> args;
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.assign(argv, argv + argc);
    args.insert(args.begin() + 1, interleave);
    args.push_back(nullptr);
    argc = static_cast<int>(args.size()) - 1;
    argv = args.data();
    benchmark::Initialize(&argc, argv);
}

inline Collector::Spread Scaled(Collector::Spread spread, double factor)
{
    return {spread.median * factor, spread.lower * factor, spread.upper * factor};
}

// "1.23 (1.10-1.31)": a median with its quartiles.
inline std::string Quartiles(const Collector::Spread &spread, const char *format = "%.2f")
{
    char out[96];
    const std::string f = std::string(format) + " (" + format + "-" + format + ")";
    std::snprintf(out, sizeof out, f.c_str(), spread.median, spread.lower, spread.upper);
    return out;
}
