#pragma once
// Runs the registered benchmarks and then prints, for each pair given, the
// ratio of a benchmark's real time to its plain baseline's in the same run.
// Each ratio is taken from the medians of the repetitions (one repetition
// is its own median), whether the console shows every repetition or only
// the aggregates (--benchmark_report_aggregates_only).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace drovel::bench {

class TRatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred || run.iterations <= 0) continue;
      const double seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
      const std::string& name = run.run_name.function_name;
      if (run.run_type == Run::RT_Iteration) {
        Repetitions[name].push_back(seconds);
      } else if (run.aggregate_name == "median") {
        Medians[name] = seconds;
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // The median of the repetitions the reporter saw, else the median the
  // library computed; 0 when the benchmark did not run.
  double Median(const std::string& name) const {
    auto reps = Repetitions.find(name);
    if (reps != Repetitions.end() && !reps->second.empty()) {
      std::vector<double> times = reps->second;
      std::sort(times.begin(), times.end());
      const size_t n = times.size();
      return n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
    }
    auto median = Medians.find(name);
    return median == Medians.end() ? 0 : median->second;
  }

  size_t RepetitionCount(const std::string& name) const {
    auto reps = Repetitions.find(name);
    return reps == Repetitions.end() ? 0 : reps->second.size();
  }

  std::map<std::string, std::vector<double>> Repetitions;
  std::map<std::string, double> Medians;
};

// The baseline of text benchmarks: every comma ends an item, nothing else
// is looked at.
inline void PlainSplitLine(const std::string& line, std::vector<std::string>& items) {
  items.clear();
  size_t start = 0;
  for (size_t comma; (comma = line.find(',', start)) != std::string::npos; start = comma + 1) {
    items.emplace_back(line, start, comma - start);
  }
  items.emplace_back(line, start, std::string::npos);
}

// pairs: (measured, baseline) benchmark names.
inline int RunWithRatios(int argc, char** argv, const std::vector<std::pair<std::string, std::string>>& pairs) {
  benchmark::Initialize(&argc, argv);
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n");
  for (const auto& [measured, baseline] : pairs) {
    const double m = reporter.Median(measured), b = reporter.Median(baseline);
    if (m <= 0 || b <= 0) continue;
    const size_t reps = reporter.RepetitionCount(measured);
    std::printf("ratio %-24s / %-24s = %.2f (medians%s)\n", measured.c_str(), baseline.c_str(), m / b,
                reps > 0 ? (" of " + std::to_string(reps) + " repetitions").c_str() : "");
  }
  benchmark::Shutdown();
  return 0;
}

}  // namespace drovel::bench
