// The tags and racks dialog's rack views: showing one rack of a 2,000-wine
// bodrel whose 10,000 bottles are all placed in it, against splitting the
// same record lines at every comma in the same run; and repainting the view
// of a 675 by 500 rack against repainting the view of a 12 by 12 one.
#include <random>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "BenchProgram.h"
#include "BenchRatios.h"
#include "BenchWines.h"

#include "common/FieldNames.h"
#include "common/Text1252.h"
#include "bodrel/BodrelFields.h"
#include "bodrel/BodrelIO.h"
#include "mainwindow/DoMain.h"
#include "racks/Rack.h"
#include "racks/RackView.h"
#include "racks/ui/RackViewWidget.h"

namespace drovel {
namespace {

constexpr int Wines = 2000, BottlesEach = 5, Side = 100;

std::string RackLine(const std::string& name, int columns, int rows) {
  return StrEncodeLine(
      StrListToCsv({name, StrListToCsv(TStrList(size_t(rows), std::string(size_t(columns), 'o'))), "N", "N", "1"}));
}

void OpenPlacedBodrel() {
  const std::string file = BodrelsFolder + "Placed.bxt";
  std::mt19937 random(2027);
  TStrList lines = {StrEncodeLine(IOBodrelFieldHeaderLine())};
  for (int n = 1; n <= Wines; ++n) {
    TBodrel r = bench::FullWine(random, n);
    r.Data.Qty = BottlesEach;
    TStrList names, columns, rows, tags;
    for (int b = 0; b < BottlesEach; ++b) {
      const int cell = (n - 1) * BottlesEach + b;
      names.push_back("Cellar");
      columns.push_back(std::to_string(cell % Side + 1));
      rows.push_back(std::to_string(cell / Side + 1));
      tags.push_back(std::to_string(100000 + cell));
    }
    r.Data.Tags = StrListToCsv(tags);
    r.Data.RackNames = StrListToCsv(names);
    r.Data.RackCols = StrListToCsv(columns);
    r.Data.RackRows = StrListToCsv(rows);
    lines.push_back(StrEncodeLine(IOBodrelRecordToCsvLine(file, r, RecordLineFieldIDs.data())));
  }
  bench::WriteBodrelFile(file, lines,
                         {RackLine("Cellar", Side, Side), RackLine("Big", 675, 500), RackLine("Small", 12, 12)});
  MainOpenBodrelByName(file);
  if (!BodrelIsOpen) bench::Fail("the bodrel did not open");
}

}  // namespace
}  // namespace drovel

int main(int argc, char** argv) {
  using namespace drovel;
  bench::TProgram<QApplication> program(argc, argv);
  OpenPlacedBodrel();
  TagDialogRecordNumber = 0;
  TagDialogRecord = BlankBodrel;

  TRackView shown;
  auto show = [&] {
    RackDisplayRack(shown, "Cellar", false);
    if (shown.At(Side, Wines * BottlesEach / Side).Occupancy <= 0) bench::Fail("the last bottle is not shown");
  };
  // The first showing after an open reads every line; later ones read the
  // changed lines only, which is not what this measures.
  bench::Pairs("Show a rack in the tags and racks dialog", "2,000 wines, 10,000 placed bottles",
               {show, RackViewForgetLines},
               {bench::PlainSplitOpenLines}, bench::RatioAtMost(3));

  TRackView big, small;
  RackDisplayRack(big, "Big", false);
  RackDisplayRack(small, "Small", false);
  TRackViewWidget bigWidget(big), smallWidget(small);
  for (TRackViewWidget* w : {&bigWidget, &smallWidget}) {
    w->resize(900, 600);
    w->UpdateRange();
  }
  bigWidget.ScrollToCell(300, 250);
  QImage canvas(900, 600, QImage::Format_ARGB32_Premultiplied);
  auto paint = [&canvas](TRackViewWidget& w) {
    return [&canvas, view = &w] {
      view->viewport()->render(&canvas);
      bench::DoNotOptimize(canvas.constBits());
    };
  };
  bench::Pairs("Repaint a rack view", "675 x 500 against 12 x 12", {paint(bigWidget)}, {paint(smallWidget)},
               bench::RatioAtMost(2));
  return 0;
}
