// Importing a CSV file of 2,000 wines from another program into a bodrel
// list, quietly, against splitting the same lines with the CSV splitter;
// and how long the window waits while the same file is imported with its
// progress shown.
#include <QCoreApplication>

#include <random>

#include "BenchFolder.h"
#include "BenchProgram.h"
#include "BenchRatios.h"
#include "bodrel/ImportText.h"
#include "bodrel/ListBodrel.h"
#include "common/CommonTypes.h"
#include "common/Csv.h"
#include "common/TextFiles.h"

namespace drovel {
namespace {

constexpr int Wines = 2000;

// A file as a spreadsheet writes it: a heading line and one wine a line.
std::string WriteFile() {
  std::mt19937 random(2026);
  const char* wineries[] = {"Hill Estate", "Cliff Top", "\"Brook, Sons\"", "Ch\xE2teau Vert", "Old Mill"};
  const char* varieties[] = {"Shiraz", "Merlot/Cabernet", "Pinot Noir", "Chardonnay", "Riesling"};
  std::string text =
      "Winery,Label,Variety,Vintage,Region,Country,Qty,Price,Purchased,Barcode,Tags,Location,Hold Until,"
      "Drink By,Notes\r\n";
  for (int i = 0; i < Wines; ++i) {
    const int qty = 1 + int(random() % 12);
    std::string tags;
    for (int b = 0; b < qty; ++b) tags += (b ? ";" : "") + std::to_string(i * 20 + b);
    text += std::string(wineries[random() % 5]) + ",Label " + std::to_string(i) + "," + varieties[random() % 5] +
            "," + std::to_string(1995 + random() % 30) + ",Barossa,USA," + std::to_string(qty) + ",24.50,1 Mar 2020,'" +
            std::to_string(9300000000000ULL + i) + "'," + tags + ",Cellar,1 Jan 2024,31 Dec 2030,\"Dark fruit, oak\"\r\n";
  }
  const std::string path = bench::PrivateFolder() + "/wines.csv";
  FileWriteText(path, text);
  return path;
}

}  // namespace
}  // namespace drovel

int main(int argc, char** argv) {
  using namespace drovel;
  bench::TProgram program(argc, argv);
  const std::string file = WriteFile();
  const std::string letters = "YYYYNNNNNNNY";

  auto quiet = [&] {
    TListBodrel list;
    list.ImportFromFile(file, "CSV", letters, std::string(), Wines + 1, true);
    if (list.Count() != Wines + 1 || !list.LastImport.Completed) bench::Fail("the quiet import did not read every wine");
  };
  auto split = [&] {
    TImportText text;
    if (!text.Open(file, true)) bench::Fail("the file cannot be read");
    TStrList cells;
    size_t total = 0;
    while (!text.AtEnd()) {
      StrSplitToList(',', text.Next(), cells);
      total += cells.size();
    }
    bench::DoNotOptimize(total);
  };
  bench::Pairs("Import CSV quietly", "2,000 wines", {quiet}, {split}, bench::RatioAtMost(10));

  auto shown = [&] {
    TListBodrel list;
    list.ImportFromFile(file, "CSV", letters, std::string(), Wines + 1, false);
    if (list.Count() != Wines + 1) bench::Fail("the import did not read every wine");
  };
  bench::Hold("Import CSV, longest wait of the window", "2,000 wines", {shown}, bench::MillisAtMost(100),
              {3, 7, 6000});
  return 0;
}
