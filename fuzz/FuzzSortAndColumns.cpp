// Sort descriptions, column lists and width lists as the settings may hold
// them (any bytes), applied to a small bodrel list, to the open bodrel and
// to the Bodrel grid: every input gives a usable grid.
#include <cstdint>

#include "common/SettingsBodrel.h"
#include "FuzzSupport.h"
#include "bodrel/BodrelFields.h"
#include "bodrel/BodrelSort.h"
#include "bodrel/ListBodrel.h"
#include "bodrel/SortBy.h"
#include "common/Csv.h"
#include "common/LineCodec.h"
#include "mainwindow/GridDisplay.h"
#include "mainwindow/GridOps.h"

using namespace drovel;

namespace {
// Cuts each input into a sort description, a column list and a width list, then drives the list
// sort, the sort of the open bodrel's lines and the grid display with them. The start-up fills
// BodrelLines once with a header and six records, and no input resets it, so the order one input
// leaves is where the next begins. The wine list and the grid also live on between inputs.
TListBodrel& Wines() {
  static TListBodrel list;
  return list;
}

// The remainders give the sorts ties and blanks: wines 1 and 4 share "Winery 1", and wines 3 and 6
// have no DrinkBy. Barcodes grow from 3 to 18 digits.
TBodrel Wine(int i) {
  TBodrel r = BlankBodrel;
  r.RecordID = int16_t(i);
  r.Wine.Names = {"Winery " + std::to_string(i % 3), "Label", i % 2 ? "Shiraz" : "Riesling", "Region"};
  r.Wine.TypeBits = uint8_t(1 << (i % 5));
  r.Data.Qty = int16_t(i % 4);
  r.Data.Tags = i % 2 ? "A1,B2" : "";
  r.Data.DrinkBy = i % 3 ? "1 Jan 2020" : "";
  r.Data.Barcode = std::string(size_t(i * 3), '9');
  return r;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::StartStorage(argc, argv);
  TStrList lines = {StrEncodeLine(IOBodrelFieldHeaderLine())};
  for (int i = 1; i <= 6; ++i) {
    lines.push_back(StrEncodeLine(IOBodrelRecordToCsvLine(std::string(), Wine(i), RecordLineFieldIDs.data())));
  }
  BodrelLines = lines;
  OpenBodrelFile = BodrelFileName = fuzz::Folder() + "Fuzz.bxt";
  BodrelIsOpen = true;
  BodrelOpenFailed = false;
  BodrelFormatLetter = "C";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  // Three settings texts separated by NUL bytes.
  TStrList parts;
  size_t start = 0;
  // Stops after two cuts, so later NUL bytes stay in the widths: "a", NUL, "b", NUL, "c", NUL, "d"
  // leaves "c", NUL, "d" as the third text.
  for (size_t sep; parts.size() < 2 && (sep = bytes.find('\0', start)) != std::string::npos; start = sep + 1) {
    parts.push_back(bytes.substr(start, sep - start));
  }
  parts.push_back(bytes.substr(start));
  // Pads missing texts with empty ones. It must come before the references below, which a later
  // resize could leave dangling.
  parts.resize(3);
  const std::string& sort = parts[0];
  const std::string& columns = parts[1];
  const std::string& widths = parts[2];

  TListBodrel& list = Wines();
  list.StringlistToListBodrel(BodrelLines, true);
  const int count = list.Count();
  list.SortBy(sort);
  if (list.Count() != count) fuzz::Broken("a sort lost or gained records");

  TStrList description;
  StrCsvToList(sort, description);
  const TStrList before = BodrelLines;
  DoSortByApply("Y", description);
  if (BodrelLines.size() != before.size()) fuzz::Broken("the file sort lost or gained lines");
  // Once sorted by a description, sorting by it again moves nothing.
  const TStrList once = BodrelLines;
  DoSortByApply("Y", description);
  if (BodrelLines != once) fuzz::Broken("a second sort moved records");

  BodrelGridColumns.clear();
  StrCsvToList(columns, BodrelGridColumns);
  StrCsvToList(widths, BodrelColumnWidths);
  TWineGrid& grid = MainBodrelGrid();
  IOBodrelMapGridColumns(&grid, columns);
  IOBodrelGridHeadings(&grid, columns);
  // Loads the list again, because the file sort worked on BodrelLines after the list was first
  // filled.
  list.StringlistToListBodrel(BodrelLines, true);
  ListBodrelDisplayAllWines(list, &grid);
  if (grid.ColCount() < 1 || grid.ColCount() > GridMaxColumns) fuzz::Broken("column count");
  // The heading row counts too, so two rows is the least.
  if (grid.RowCount() < 2) fuzz::Broken("no data row");
  GridSetColWidths(&grid);
  for (int c = 0; c < grid.ColCount(); ++c) {
    const int w = grid.ColWidth(c);
    if (w < 0 || w > GridMaximumWidth) fuzz::Broken("width out of range");
  }
  GridAutoFitAllColumns(&grid);
  return 0;
}
