#pragma once
// How every benchmark measures: the action and its plain baseline run in
// interleaved pairs in one process (A, B, A, B ...), each pair gives a
// ratio, and the figure is the median of the pair ratios, so that a load
// that comes and goes weighs on both sides alike. A time goal takes the
// median of the action's own runs. Each result is printed as a row of the
// one table that scripts/bench.sh gathers from all benchmark programs:
// operation, size, ours, baseline, ratio, goal, met.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace drovel::bench {

using benchmark::DoNotOptimize;

// What a row must reach: a ratio to its baseline, a time in milliseconds,
// or both; or nothing (a figure reported for reference). 0 sets no limit.
struct TGoal {
  double Ratio = 0;
  double Millis = 0;
  TGoal operator&&(const TGoal& other) const {
    return {Ratio ? Ratio : other.Ratio, Millis ? Millis : other.Millis};
  }
};
inline TGoal RatioAtMost(double limit) { return {limit, 0}; }
inline TGoal MillisAtMost(double limit) { return {0, limit}; }
inline TGoal NoGoal() { return {}; }

// One side of a measurement: Prepare runs untimed before each Run.
struct TSide {
  std::function<void()> Run;
  std::function<void()> Prepare{};
};

struct TRow {
  std::string Operation, Size;
  double Ours = 0;       // ms, median
  double Baseline = -1;  // ms, median; below 0 when there is none
  double Ratio = -1;     // median of the pair ratios; below 0 when none
  TGoal Goal;
};

inline double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Ends what the program left running in the background (an old file's
// blocks being let go), so that no timed run pays for an earlier one.
inline std::function<void()> Settle;

inline double RunMs(const TSide& side) {
  if (side.Prepare) side.Prepare();
  if (Settle) Settle();
  const auto start = std::chrono::steady_clock::now();
  side.Run();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// How many pairs: at least minRounds, and more while the whole takes less
// than about a second and a half, at most maxRounds. DROVEL_BENCH_ROUNDS
// fixes the count (a quick look).
struct TRounds {
  int Min = 9, Max = 41;
  double BudgetMs = 1500;
};
inline int FixedRounds() {
  const char* fixed = std::getenv("DROVEL_BENCH_ROUNDS");
  return fixed ? std::max(1, std::atoi(fixed)) : 0;
}
inline bool MoreRounds(int done, double spentMs, const TRounds& rounds) {
  if (const int fixed = FixedRounds()) return done < fixed;
  return done < rounds.Min || (done < rounds.Max && spentMs < rounds.BudgetMs);
}

inline bool GoalMet(const TRow& row) {
  if (row.Goal.Ratio && !(row.Ratio >= 0 && row.Ratio <= row.Goal.Ratio)) return false;
  return !row.Goal.Millis || row.Ours <= row.Goal.Millis;
}

inline std::string Figure(double value, const char* unit) {
  char text[64];
  std::snprintf(text, sizeof text, value >= 100 ? "%.0f%s" : value >= 10 ? "%.1f%s" : "%.2f%s", value, unit);
  return text;
}

// The row on standard output, tab-separated after "ROW", for
// scripts/bench.sh; the program's own lines around it are for a reader.
inline void PrintRow(const TRow& row) {
  std::string goal, met = "—";
  if (row.Goal.Ratio) goal = "≤ " + Figure(row.Goal.Ratio, "×");
  if (row.Goal.Millis) goal += (goal.empty() ? "≤ " : " and ≤ ") + Figure(row.Goal.Millis, " ms");
  if (goal.empty()) goal = "—";
  else met = GoalMet(row) ? "yes" : "NO";
  std::printf("ROW\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n", row.Operation.c_str(), row.Size.c_str(),
              row.Ours >= 0 ? Figure(row.Ours, " ms").c_str() : "—", row.Baseline >= 0 ? Figure(row.Baseline, " ms").c_str() : "—",
              row.Ratio >= 0 ? Figure(row.Ratio, "×").c_str() : "—", goal.c_str(), met.c_str());
  std::fflush(stdout);
}

// A benchmark whose set-up or action did not do what it must measures
// nothing: it says why and the program ends with a failure.
[[noreturn]] inline void Fail(const std::string& why) {
  std::fprintf(stderr, "benchmark failed: %s\n", why.c_str());
  std::exit(1);
}

// The action against its baseline in interleaved pairs, after one untimed
// pair; the row is printed and returned.
inline TRow Pairs(const std::string& operation, const std::string& size, const TSide& ours, const TSide& baseline,
                  TGoal goal, TRounds rounds = {}) {
  RunMs(ours);
  RunMs(baseline);
  std::vector<double> a, b, ratios;
  double spent = 0;
  while (MoreRounds(int(ratios.size()), spent, rounds)) {
    const double x = RunMs(ours), y = RunMs(baseline);
    a.push_back(x);
    b.push_back(y);
    ratios.push_back(y > 0 ? x / y : 0);
    spent += x + y;
  }
  TRow row{operation, size, Median(a), Median(b), Median(ratios), goal};
  PrintRow(row);
  return row;
}

// The action alone against a time goal (or none).
inline TRow Alone(const std::string& operation, const std::string& size, const TSide& ours, TGoal goal,
                  TRounds rounds = {}) {
  RunMs(ours);
  std::vector<double> a;
  double spent = 0;
  while (MoreRounds(int(a.size()), spent, rounds)) {
    a.push_back(RunMs(ours));
    spent += a.back();
  }
  TRow row{operation, size, Median(a), -1, -1, goal};
  PrintRow(row);
  return row;
}

// The longest time the window goes unserved while the action runs: the
// action runs inside a real event loop beside a zero-interval timer, and
// this is the longest gap between two of the timer's firings (or between
// the action's start or end and the nearest firing), in milliseconds.
inline double LongestHold(const std::function<void()>& action) {
  QTimer tick;
  tick.setInterval(0);
  QElapsedTimer since;
  double longest = 0;
  auto lap = [&] {
    longest = std::max(longest, double(since.nsecsElapsed()) / 1e6);
    since.restart();
  };
  QObject::connect(&tick, &QTimer::timeout, lap);
  QEventLoop loop;
  QTimer::singleShot(0, [&] {
    since.start();
    tick.start();
    action();
    lap();
    tick.stop();
    loop.quit();
  });
  loop.exec();
  return longest;
}

// The median of the longest holds over the rounds, against a time goal.
inline TRow Hold(const std::string& operation, const std::string& size, const TSide& ours, TGoal goal,
                 TRounds rounds = {}) {
  auto held = [&] {
    if (ours.Prepare) ours.Prepare();
    if (Settle) Settle();
    return LongestHold(ours.Run);
  };
  held();
  std::vector<double> holds;
  double spent = 0;
  while (MoreRounds(int(holds.size()), spent, rounds)) {
    const auto start = std::chrono::steady_clock::now();
    holds.push_back(held());
    spent += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  TRow row{operation, size, Median(holds), -1, -1, goal};
  PrintRow(row);
  return row;
}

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

}  // namespace drovel::bench
