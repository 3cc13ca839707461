// Reading and writing a list file of 200,000 record lines (about 40 MB),
// against a plain buffered getline read and a plain buffered write with
// fsync of the same bytes.
#include <QCoreApplication>
#include <QTemporaryDir>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <random>

#include "BenchRatios.h"
#include "common/CommonTypes.h"
#include "common/ListFile.h"
#include "common/Text1252.h"
#include "common/Utils.h"

namespace drovel {
namespace {

constexpr int LineCount = 200000;

struct TFixture {
  std::string folder;
  std::string listFile;    // written by the list-file writer
  std::string plainFile;   // written by the plain baseline
  TStrList lines;
  std::string bytes;       // the list file's bytes
};

TFixture& Fixture() {
  static TFixture f;
  return f;
}

// Record-like lines of about 200 bytes: CSV fields with now and then an
// accented letter, a plus sign or a backslash.
TStrList MakeLines() {
  std::mt19937 random(4711);
  const char* words[] = {"Chateau", "Domaine", "Reserve", "Shiraz", "Merlot", "Pinot", "Noir", "Barossa",
                         "Valley", "Estate", "Cuvee", "Brut", "Rouge", "Blanc", "Vieilles", "Vignes"};
  TStrList lines;
  lines.reserve(LineCount);
  for (int i = 0; i < LineCount; ++i) {
    std::string line = std::to_string(i) + ",";
    while (line.size() < 190) {
      int r = int(random() % 100);
      if (r < 3) line += "Ros\xE9";
      else if (r < 5) line += "A+B";
      else if (r < 6) line += "C:\\Images\\x.jpg";
      else if (r < 20) line += "\"" + std::string(words[random() % 16]) + ", " + words[random() % 16] + "\"";
      else line += words[random() % 16];
      line += ",";
    }
    line += "15 Dec 2026";
    lines.push_back(line);
  }
  return lines;
}

void Prepare() {
  TFixture& f = Fixture();
  if (!f.lines.empty()) return;
  static QTemporaryDir dir;
  f.folder = FromQString(dir.path()) + "/";
  UtilProgramFolderOverride = f.folder + "program/";
  UtilSetDataFolders();
  f.listFile = BodrelsFolder + "Bench.bxt";
  f.plainFile = BodrelsFolder + "Plain.bxt";
  f.lines = MakeLines();
  StrListSaveToFile(f.listFile, "Bench", f.lines);
  std::ifstream in(f.listFile, std::ios::binary);
  f.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void PlainRead(benchmark::State& state) {
  Prepare();
  std::vector<char> buffer(1 << 16);
  for (auto _ : state) {
    std::ifstream in;
    in.rdbuf()->pubsetbuf(buffer.data(), std::streamsize(buffer.size()));
    in.open(Fixture().listFile, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    benchmark::DoNotOptimize(lines.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Fixture().bytes.size()));
}

void ListRead(benchmark::State& state) {
  Prepare();
  for (auto _ : state) {
    std::string name;
    TStrList lines;
    StrListLoad(Fixture().listFile, {TListIn{&name, &lines}}, nullptr, nullptr, true, true, true);
    if (lines.size() != size_t(LineCount)) state.SkipWithError("wrong line count");
    benchmark::DoNotOptimize(lines.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Fixture().bytes.size()));
}

void PlainWrite(benchmark::State& state) {
  Prepare();
  const std::string& bytes = Fixture().bytes;
  for (auto _ : state) {
    std::FILE* out = std::fopen(Fixture().plainFile.c_str(), "wb");
    std::setvbuf(out, nullptr, _IOFBF, 1 << 16);
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fflush(out);
    ::fsync(fileno(out));
    std::fclose(out);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

void ListWrite(benchmark::State& state) {
  Prepare();
  for (auto _ : state) {
    if (!Str8ListsSaveToFile(Fixture().listFile, 1, {TListOut{"Bench", &Fixture().lines}}, "", "")) {
      state.SkipWithError("write failed");
    }
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Fixture().bytes.size()));
}

BENCHMARK(PlainRead)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(ListRead)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(PlainWrite)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(ListWrite)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

}  // namespace
}  // namespace drovel

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  return drovel::bench::RunWithRatios(argc, argv, {{"ListRead", "PlainRead"}, {"ListWrite", "PlainWrite"}});
}
