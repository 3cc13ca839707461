// Shows the Bodrel grid of made-up wines of every type, grouped by variety,
// with its summary line, or the sort dialog, so that their look can be
// checked on a desktop (or saved under xvfb):
//   drovel_grid_preview grid|sort [--shot file.png]
#include <QApplication>
#include <QHeaderView>
#include <QFontMetrics>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>
#include <string>

#include "bodrel/ListBodrel.h"
#include "common/FieldNames.h"
#include "common/IniFile.h"
#include "common/Init.h"
#include "common/Main.h"
#include "common/SettingsWindow.h"
#include "common/Text1252.h"
#include "mainwindow/GridDisplay.h"
#include "mainwindow/GridOps.h"
#include "mainwindow/ui/fSortBy.h"
#include "mainwindow/ui/WineGridView.h"

using namespace drovel;

namespace {
// Sets up the columns and the grouping first, since the display call fills the grid by them, and
// fits the widths last, when the cells have their text.
void Fill(TWineGrid& grid) {
  const std::string columns = "Vintage,Peak,Winery,Label,Variety,Wine Type,Stock,Value,Text:Cellar";
  IOBodrelMapGridColumns(&grid, columns);
  IOBodrelGridHeadings(&grid, columns);
  GridGroupField = 6;
  // Starts the grouping with no group text left from an earlier fill.
  GridLastGroupText.clear();
  struct Made {
    const char* winery;
    const char* label;
    const char* variety;
    int type;
    const char* vintage;
    const char* best;
    int qty;
    const char* value;
  };
  // Wines of one variety stand next to each other, so the seven rows form five groups, two of them
  // with two wines. The last row's value, 1250.00, is the widest, which tests the column fit.
  const Made wines[] = {
      {"Ridge Hollow", "Estate", "Cabernet Sauvignon", TypeRed, "2012", "2024", 6, "45.00"},
      {"Stone Creek", "Old Vines", "Cabernet Sauvignon", TypeRed, "2015", "2030", 3, "62.50"},
      {"Bellwether", "Brut", "Chardonnay Pinot", TypeSparkling, "2018", "2023", 12, "28.00"},
      {"Harbour Light", "Dry", "Grenache Rose", TypeBlush, "2022", "2024", 4, "19.50"},
      {"Quill Lane", "Single Vineyard", "Riesling", TypeWhite, "2019", "2027", 8, "31.00"},
      {"Marrow Hill", "Late Harvest", "Riesling", TypeWhite, "2008", "2012", 2, "40.00"},
      {"Old Tannery", "Tawny", "Fortified", TypeOther, "1998", "2040", 1, "1250.00"},
  };
  TListBodrel list;
  int n = 0;
  for (const Made& m : wines) {
    TListRecord r;
    r.SetWinery(m.winery);
    r.SetLabel(m.label);
    r.SetVariety(m.variety);
    r.SetWineTypeBits(m.type);
    r.SetVintage(m.vintage);
    r.SetBest(m.best);
    r.SetQtyInt(m.qty);
    r.SetValue(m.value);
    // The wines are numbered from 1, so the last one gets 7.
    list.Add(r, ++n);
  }
  ListBodrelDisplayAllWines(list, &grid);
  GridAutoFitAllColumns(&grid);
}
}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // The field names and settings have to be ready before either branch uses them: the sort dialog
  // asks for field captions and the grid for its headings.
  IniSetDates();
  IniInitFieldNames();
  IniInitRegVariables();
  IniDefaultUserFieldCaptions();
  BodrelColor = 0xF0FFFF;
  const std::string kind = argc > 1 ? argv[1] : "grid";
  std::string shot;
  // Starts after the kind and stops one short of the end, so a trailing --shot without a file name
  // is ignored. If it is given twice, the last one wins.
  for (int i = 2; i + 1 < argc; ++i) {
    if (std::string(argv[i]) == "--shot") shot = argv[i + 1];
  }
  QWidget* shown = nullptr;
  // Both widgets are made whatever the kind, and live in main so that they outlast the event loop.
  // Only the one that shown points to is displayed.
  TSortByForm form;
  QWidget window;
  if (kind == "sort") {
    TSortByDialogImage image;
    for (const char* name : {"Winery", "Vintage", "Stock", "Variety", "Drink By"}) {
      image.Choices.push_back(FieldUserNameWithCaption(name));
    }
    // Picks from the list above by position: index 3 is Variety and index 1 is Vintage, so the
    // dialog opens on Variety, then Vintage descending.
    image.Fields[0] = image.Choices[3];
    image.Fields[1] = image.Choices[1];
    image.Descending[1] = true;
    image.ApplyMode = "Always";
    form.Load(image);
    shown = &form;
  } else if (kind == "grid") {
    auto* v = new QVBoxLayout(&window);
    auto* view = new TWineGridView(MainBodrelGrid(), &window);
    view->verticalHeader()->hide();
    view->verticalHeader()->setDefaultSectionSize(QFontMetrics(view->font()).height() + 6);
    v->addWidget(view);
    // Fills the same grid that the view was given above.
    Fill(MainBodrelGrid());
    // The label copies the text when it is made, so it has to come after Fill to show the line for
    // these wines.
    auto* status = new QLabel(ToQString(MainStatusLine), &window);
    v->addWidget(status);
    window.resize(900, 360);
    shown = &window;
  } else {
    std::fprintf(stderr, "unknown kind %s\n", kind.c_str());
    return 2;
  }
  // The sort form keeps the title it already has.
  shown->setWindowTitle(kind == "grid" ? "Bodrel" : shown->windowTitle());
  shown->show();
  if (!shot.empty()) {
    // The wait lets the event loop lay out and paint the window before it is grabbed. Capturing by
    // reference is sound because main stays in exec until quit is called, and without --shot the
    // window stays until the user closes it.
    QTimer::singleShot(300, [&] {
      shown->grab().save(QString::fromStdString(shot));
      app.quit();
    });
  }
  return app.exec();
}
