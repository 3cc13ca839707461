// Loading the wine guide: the 100,000-wine benchmark guide against a plain
// buffered read of the same files in the same run (the byte files read
// whole, the text lists line by line), the resident memory after the load,
// and each shipped guide.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BenchFolder.h"
#include "BenchRatios.h"
#include "common/Countries.h"
#include "common/Init.h"
#include "common/SettingsReference.h"
#include "common/Utils.h"
#include "guide/RefInit.h"
#include "guide/RefRecords.h"

namespace drovel {
namespace {

// Resident memory of the process in megabytes.
double ResidentMegabytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  }
  return 0;
}

void UseFolder(const std::string& folder) {
  static bool dated = false;
  if (!dated) {
    IniSetDates();
    LogFolder = bench::PrivateFolder();
    dated = true;
  }
  RefFolder = folder;
  UserCountry = "USA";
  IniLoadCountryTable();
}

// Everything the load reads, from scratch.
void LoadGuide(const std::string& code) {
  RefCreateContainers();
  RefInitData(code);
}

void RefInitData100k(benchmark::State& state) {
  UseFolder(DROVEL_BENCH_GUIDE);
  for (auto _ : state) LoadGuide("USA");
  state.counters["wines"] = RefRecords;
  state.counters["RSS_MB"] = ResidentMegabytes();
}

void ReadWhole(const std::string& path, std::vector<char>& bytes) {
  std::ifstream in(path, std::ios::binary);
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void ReadLines(const std::string& path, std::vector<std::string>& lines) {
  std::ifstream in(path, std::ios::binary);
  lines.clear();
  for (std::string line; std::getline(in, line);) lines.push_back(line);
}

void PlainRead100k(benchmark::State& state) {
  const std::string folder = DROVEL_BENCH_GUIDE;
  std::vector<char> records, vintages;
  std::vector<std::string> labels, wineries;
  for (auto _ : state) {
    ReadWhole(folder + "USAWINE.REF", records);
    ReadWhole(folder + "USAVINT.DAT", vintages);
    ReadLines(folder + "USALABL.DAT", labels);
    ReadLines(folder + "USAWINY1.DAT", wineries);
    benchmark::DoNotOptimize(records.data());
    benchmark::DoNotOptimize(wineries.data());
  }
}

void ShippedGuide(benchmark::State& state, const std::string& code) {
  UseFolder(DROVEL_SHIPPED_GUIDES);
  for (auto _ : state) LoadGuide(code);
  state.counters["wines"] = RefRecords;
}

}  // namespace

// The first load in a fresh process, as at start-up: nothing of the guide is
// in memory yet.
void FirstLoadOfShippedGuide() {
  UseFolder(DROVEL_SHIPPED_GUIDES);
  const auto start = std::chrono::steady_clock::now();
  RefInitData("USA");
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::printf("first load of the shipped USA guide (%d wines): %.1f ms\n", RefRecords, ms);
}

}  // namespace drovel

int main(int argc, char** argv) {
  drovel::UtilKeepFreedMemory();
  drovel::FirstLoadOfShippedGuide();
  benchmark::RegisterBenchmark("RefInitData100k", drovel::RefInitData100k)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark("PlainRead100k", drovel::PlainRead100k)->Unit(benchmark::kMillisecond)->UseRealTime();
  for (const char* code : {"AUS", "CAN", "NZ", "USA"}) {
    benchmark::RegisterBenchmark((std::string("ShippedGuide") + code).c_str(), drovel::ShippedGuide, std::string(code))
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
  return drovel::bench::RunWithRatios(argc, argv, {{"RefInitData100k", "PlainRead100k"}});
}
