#pragma once
// Runs the registered benchmarks and then prints, for each pair given, the
// ratio of a benchmark's real time to its plain baseline's in the same run.
#include <benchmark/benchmark.h>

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
      if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
        Times[run.run_name.function_name] = run.GetAdjustedRealTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> Times;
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
    auto m = reporter.Times.find(measured), b = reporter.Times.find(baseline);
    if (m == reporter.Times.end() || b == reporter.Times.end() || b->second <= 0) continue;
    std::printf("ratio %-16s / %-16s = %.2f\n", measured.c_str(), baseline.c_str(), m->second / b->second);
  }
  benchmark::Shutdown();
  return 0;
}

}  // namespace drovel::bench
