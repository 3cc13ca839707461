// The record commands of the wine pages in a full bodrel of 1,999 wines
// (long notes, 24 tagged and placed bottles each) whose transaction log
// holds 20,000 entries, opened by the program's open command: a take-out
// of a chosen bottle and the save of a changed note, each against the
// storage change alone (one record changed, its history line and pending
// log entry); and the Add command for a new wine against the take-out,
// without and with the Save command after each. Dialogs answer at once, as
// a user who only clicks would.
#include <QCoreApplication>

#include "BenchProgram.h"
#include "BenchRatios.h"
#include "BenchWines.h"
#include "bodrel/BodrelFields.h"
#include "bodrel/BodrelIO.h"
#include "bodrel/RackBottleLists.h"
#include "bodrel/RecordChanges.h"
#include "bodrel/Undo.h"
#include "common/FieldNames.h"
#include "common/LineCodec.h"
#include "common/Main.h"
#include "common/SettingsBodrel.h"
#include "common/SettingsProgram.h"
#include "common/SettingsRacks.h"
#include "common/Text1252.h"
#include "common/Usefull.h"
#include "common/Utils.h"
#include "mainwindow/DoMain.h"
#include "pages/PagesFields.h"
#include "pages/PagesPick.h"
#include "pages/RecordCommands.h"

namespace drovel {
namespace {

constexpr int Wines = 1999;
const std::string NewWinery = "Bench New Winery";

int Next() {
  static int n = 0;
  n = n % Wines + 1;
  return n;
}

void StorageChange() {
  const int n = Next();
  TBodrel record = BlankBodrel;
  IOBodrelReadRecord("", record, n);
  UndoRegisterDrovel("", record, n);
  TBodrel changed = record;
  changed.Data.Qty = int16_t(changed.Data.Qty > 1 ? changed.Data.Qty - 1 : 30);
  IOBodrelModifyRecord("", changed, n, record, "", "*", false);
}

// The number of the wine the last add made; 0 when there is none.
int AddedWine() {
  TBodrel work;
  const int count = IOBodrelRecordCount("", work);
  for (int n = count; n >= 1; --n) {
    if (StrStartsText(NewWinery, IOBodrelGetLineField(n, fid::Winery2005))) return n;
  }
  return 0;
}

// The Add Wine page with a wine the bodrel does not hold, typed in full.
void TypeNewWine() {
  if (const int added = AddedWine()) {
    TBodrel wine;
    IOBodrelReadRecord("", wine, added);
    IOBodrelDeleteRecord("", wine, added, false);
  }
  static int round = 0;
  TBodrel& add = MainAddWineRecord;
  add = BlankBodrel;
  add.Wine.Names = {StrEncodeLine(NewWinery + " " + std::to_string(++round)), "Reserve", "Shiraz", "AUS Barossa Valley"};
  add.Wine.Vintage = add.Wine.GuideVintage = 15;
  add.Wine.TypeBits = TypeRed;
  add.Data.Qty = 6;
  add.Data.Price = 25;
  add.Data.CountryCode = "AUS";
}

void AddNewWine() {
  if (AddWineAddWine(false) <= 0 || AddedWine() == 0) bench::Fail("the new wine was not added");
}

}  // namespace
}  // namespace drovel

int main(int argc, char** argv) {
  using namespace drovel;
  bench::TProgram program(argc, argv);
  const std::string file = BodrelsFolder + "Bench.bxt";
  bench::OpenFullBodrel(file, Wines);
  const std::string size = std::to_string(Wines) + " wines";

  int shown = 0;
  const bench::TSide storage{StorageChange};
  const bench::TSide takeOut{[] { MainDrovelOrModify(false, true, false); },
                             [&] { bench::ShowWineWithABottle(shown, Wines); }};
  bench::Pairs("Take-out (the Drovel command)", size, takeOut, storage, bench::RatioAtMost(3));

  int round = 0, modified = 0;
  const bench::TSide modify{[&] {
                              MainSaveModifiedRecord(false, true);
                              TBodrel stored;
                              IOBodrelReadRecord("", stored, modified);
                              if (stored.Data.UserNotes2 != "Tasted " + std::to_string(round)) bench::Fail("not saved");
                            },
                            [&] {
                              MainBodrelEditState = 0;
                              MainBodrelDisplayRecord(modified = Next(), std::string());
                              MainBodrelRecord.Data.UserNotes2 = "Tasted " + std::to_string(++round);
                              MainBodrelEditState = 2;
                            }};
  bench::Pairs("Modify (a changed note saved)", size, modify, storage, bench::RatioAtMost(3));

  // The goal compares what the user waits for after each command with its
  // save: the add lists its new wine by filling the Bodrel grid again,
  // the take-out rewrites its wine's rows only.
  const bench::TSide add{AddNewWine, TypeNewWine};
  bench::Pairs("Add a new wine (the Add command)", size, add, takeOut, bench::NoGoal());
  const bench::TSide addSave{[] {
                               AddNewWine();
                               DoMainSaveBodrel1Click();
                             },
                             TypeNewWine};
  const bench::TSide takeOutSave{[] {
                                   MainDrovelOrModify(false, true, false);
                                   DoMainSaveBodrel1Click();
                                 },
                                 takeOut.Prepare};
  bench::Pairs("Add a new wine, then the Save command", size, addSave, takeOutSave, bench::RatioAtMost(2));

  const bench::TSide merge{[] {
                             if (AddWineAddWine(false) <= 0) bench::Fail("nothing added");
                           },
                           [] {
                             IOBodrelReadRecord("", MainAddWineRecord, Next());
                             RackClearTagsAndLocations("", MainAddWineRecord);
                             MainAddWineRecord.Data.Qty = 2;
                           }};
  bench::Pairs("Add bottles of a wine held (the Add command)", size, merge, takeOut, bench::NoGoal());
  return 0;
}
