// Writes the made-up wine guides: the four shipped countries with the
// shared files, or one country of a given size (the benchmark guide).
// Usage: drovel_make_guides --out <folder> [--seed <n>] [--code <code> --wines <n>]
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "GuideMaker.h"

using namespace drovel::guidegen;

int main(int argc, char** argv) {
  std::string out, code;
  uint64_t seed = 2019;
  int wines = 0;
  // Options are read as pairs of name and value. Text that strtoull or atoi cannot read as a
  // number counts as 0.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string key = argv[i], value = argv[i + 1];
    if (key == "--out") out = value;
    else if (key == "--seed") seed = std::strtoull(value.c_str(), nullptr, 10);
    else if (key == "--code") code = value;
    else if (key == "--wines") wines = std::atoi(value.c_str());
    else {
      std::fprintf(stderr, "unknown option %s\n", key.c_str());
      return 2;
    }
  }
  // --code and --wines go together, so giving just one of them makes this test true. A count of 0
  // reads as not given, while -5 gets past here and is refused by an exception from MakeGuide.
  if (out.empty() || (code.empty() != (wines == 0))) {
    std::fprintf(stderr, "usage: %s --out <folder> [--seed <n>] [--code <code> --wines <n>]\n", argv[0]);
    return 2;
  }
  try {
    std::vector<TMakeOptions> guides = ShippedGuides(seed);
    if (!code.empty()) {
      // A code outside the shipped four starts from the last guide, USA, and so gets a type file
      // of its own. A shipped code keeps its own setting, as AUS does with its redirect.
      TMakeOptions one = guides.back();
      for (const TMakeOptions& g : guides) {
        if (g.Code == code) one = g;
      }
      one.Code = code;
      one.Wines = wines;
      guides = {one};
    }
    TFiles files = SharedFiles();
    for (const TMakeOptions& options : guides) {
      const TMadeGuide guide = MakeGuide(options);
      std::printf("%s: %d wines, %zu wineries, %zu labels, %zu barcode lines, %d vintage entries\n",
                  options.Code.c_str(), int(guide.Wines.size()) - 1, guide.Wineries.size() - 1,
                  guide.Labels.size() - 1, guide.BarcodeLines.size() - 1, guide.VintageEntries);
      // merge keeps an entry that is already there; the country code in front of the names keeps
      // the guides apart.
      files.merge(GuideFiles(guide));
    }
    std::string error;
    if (!WriteFiles(files, out, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "drovel_make_guides: %s\n", e.what());
    return 1;
  }
  return 0;
}
