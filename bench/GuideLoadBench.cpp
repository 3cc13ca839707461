// Loading the wine guide: the 100,000-wine benchmark guide against a plain
// buffered read of the same files in the same run (the byte files read
// whole, the text lists line by line), the resident memory after the load,
// and each shipped guide (the program's start-up has loaded the user's
// guide before).
#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BenchProgram.h"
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
  RefFolder = folder;
  UserCountry = "USA";
  IniLoadCountryTable();
}

// Everything the load reads, from scratch.
void LoadGuide(const std::string& code) {
  RefCreateContainers();
  RefInitData(code);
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

void PlainRead100k() {
  const std::string folder = DROVEL_BENCH_GUIDE;
  std::vector<char> records, vintages;
  std::vector<std::string> labels, wineries;
  ReadWhole(folder + "USAWINE.REF", records);
  ReadWhole(folder + "USAVINT.DAT", vintages);
  ReadLines(folder + "USALABL.DAT", labels);
  ReadLines(folder + "USAWINY1.DAT", wineries);
  bench::DoNotOptimize(records.data());
  bench::DoNotOptimize(wineries.data());
}

}  // namespace
}  // namespace drovel

int main(int argc, char** argv) {
  using namespace drovel;
  bench::TProgram program(argc, argv);
  UseFolder(DROVEL_BENCH_GUIDE);
  bench::Pairs("Guide load", "100,000 guide wines", {[] { LoadGuide("USA"); }}, {PlainRead100k},
               bench::RatioAtMost(10));
  std::printf("resident memory after the load: %.0f MB\n", ResidentMegabytes());
  UseFolder(DROVEL_SHIPPED_GUIDES);
  for (const char* code : {"AUS", "CAN", "NZ", "USA"}) {
    bench::Alone(std::string("Shipped guide load (") + code + ")", "shipped", {[code] { LoadGuide(code); }},
                 bench::MillisAtMost(100));
  }
  return 0;
}
