// Reading and writing a list file of 200,000 record lines (about 40 MB),
// against a plain buffered getline read and a plain buffered write with
// fsync of the same bytes.
#include <QCoreApplication>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <random>

#include "BenchProgram.h"
#include "BenchRatios.h"
#include "common/CommonTypes.h"
#include "common/ListFile.h"
#include "common/Text1252.h"
#include "common/Utils.h"

namespace drovel {
namespace {

constexpr int LineCount = 200000;

struct TFixture {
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
  f.listFile = BodrelsFolder + "Bench.bxt";
  f.plainFile = BodrelsFolder + "Plain.bxt";
  f.lines = MakeLines();
  StrListSaveToFile(f.listFile, "Bench", f.lines);
  std::ifstream in(f.listFile, std::ios::binary);
  f.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void PlainRead() {
  std::vector<char> buffer(1 << 16);
  std::ifstream in;
  in.rdbuf()->pubsetbuf(buffer.data(), std::streamsize(buffer.size()));
  in.open(Fixture().listFile, std::ios::binary);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  bench::DoNotOptimize(lines.data());
}

void ListRead() {
  std::string name;
  TStrList lines;
  StrListLoad(Fixture().listFile, {TListIn{&name, &lines}}, nullptr, nullptr, true, true, true);
  if (lines.size() != size_t(LineCount)) bench::Fail("wrong line count");
  bench::DoNotOptimize(lines.data());
}

void PlainWrite() {
  const std::string& bytes = Fixture().bytes;
  std::FILE* out = std::fopen(Fixture().plainFile.c_str(), "wb");
  if (!out) bench::Fail("the plain write failed");
  std::setvbuf(out, nullptr, _IOFBF, 1 << 16);
  std::fwrite(bytes.data(), 1, bytes.size(), out);
  std::fflush(out);
  ::fsync(fileno(out));
  std::fclose(out);
}

void ListWrite() {
  if (!Str8ListsSaveToFile(Fixture().listFile, 1, {TListOut{"Bench", &Fixture().lines}}, "", "")) {
    bench::Fail("the list write failed");
  }
}

}  // namespace
}  // namespace drovel

int main(int argc, char** argv) {
  using namespace drovel;
  bench::TProgram program(argc, argv);
  Prepare();
  const std::string size = "200,000 lines";
  bench::Pairs("List file read", size, {ListRead}, {PlainRead}, bench::RatioAtMost(3));
  bench::Pairs("List file write", size, {ListWrite}, {PlainWrite}, bench::RatioAtMost(3));
  return 0;
}
