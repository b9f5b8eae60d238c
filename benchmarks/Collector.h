#pragma once

#include <benchmark/benchmark.h>
#include <map>
#include <string>

// Prints what Google Benchmark prints, and keeps each benchmark's seconds per iteration under
// the name it was registered with, so that a program can print ratios between them.
class Collector : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                seconds[run.run_name.function_name] =
                    run.real_accumulated_time / double(run.iterations);
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;
};
