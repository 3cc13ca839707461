// A filter of arbitrary condition lines through the three evaluators (the
// record evaluator, the condition list and the single test) against a
// small record with bottles: each gives an answer, and the record the
// caller holds is never changed.
#include <QCoreApplication>

#include <cstdint>
#include <memory>

#include "FuzzSupport.h"
#include "bodrel/BodrelFields.h"
#include "bodrel/TListRecordClass.h"
#include "common/Csv.h"
#include "common/FieldNames.h"
#include "common/Init.h"
#include "common/Logger.h"
#include "common/SettingsBodrel.h"
#include "common/Utils.h"
#include "rules/RecordFilter.h"
#include "rules/TListFilterClass.h"

using namespace drovel;

namespace {

// The lists are of uneven length on purpose: three racks, two barcodes, and four tags of which the
// third is empty. With 0 to 5 bottles, the record has both fewer and more bottles than list
// entries.
TBodrel SmallRecord(int bottles) {
  TBodrel r = BlankBodrel;
  r.RecordID = 3;
  r.Wine.Names = {"Hill Estate", "Reserve", "Shiraz Grenache", "AUS Barossa"};
  r.Wine.Vintage = 12;
  r.Wine.Best = 18;
  r.Wine.Merit = 90;
  r.Wine.RefRating = 100;
  r.Wine.TypeBits = TypeRed;
  r.Wine.Value = 25.5f;
  r.Data.Qty = int16_t(bottles);
  r.Data.Price = 20;
  r.Data.Purchased = "15 Mar 2014";
  r.Data.Modified = "1 Jan 2020";
  r.Data.CountryCode = "AUS";
  r.Data.Barcode = "0930001,555";
  r.Data.UserFields[0] = "Cellar";
  r.Data.UserFields[1] = "$12.50";
  r.Data.Tags = "0007,12,,A1";
  r.Data.RackNames = "Main,Main,Side";
  r.Data.RackCols = "1,2,3";
  r.Data.RackRows = "1,1,2";
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // Static, so that the application object outlives this function and is still there for every
  // input.
  static QCoreApplication app(*argc, *argv);
  LogFolder = fuzz::Folder();
  IniSetDates();
  IniInitFieldNames();
  IniDefaultUserFieldCaptions();
  ValueRange = 0.2;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int flags = data[0];
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  auto lines = std::make_shared<TStrList>();
  StrSplitToList('\n', text, *lines);
  // Bounds the work of one input, as each evaluator below gets the whole list.
  if (lines->size() > 64) lines->resize(64);

  const TBodrel record = SmallRecord(flags % 6);
  TWineFilter filter = BlankFilter;
  filter.Conditions = lines;
  // The first byte sets several things at once, and its bits overlap. For 0x9A (154) the record
  // has 154 % 6 = 4 bottles, the filter flags are 2, the selected bottle is 19 % 5 = 4, and the
  // top bit adds the winery "hill".
  filter.Data.FilterFlags = uint8_t(flags & 7);
  filter.Data.SelectedBottle = int16_t((flags >> 3) % 5);
  if (flags & 0x80) filter.Wine.Names.Winery = "hill";

  // The three bits of f run through all eight combinations of the evaluator's switches.
  for (int f = 0; f < 8; ++f) {
    IOBodrelRecordMatchesFilter("", record, filter, f & 1, f & 2, f & 4);
  }
  // The in-place form may write the selected bottle into its record, so it gets a copy and the
  // const record stays as built for the calls after it.
  TBodrel inPlace = record;
  IOBodrelRecordMatchesFilterInPlace("", inPlace, filter, true, false, true);
  // Bottles count from 0, so with 4 bottles 3 is the highest allowed; 0 is accepted even when the
  // record has none.
  if (inPlace.Data.SelectedBottle != 0 && inPlace.Data.SelectedBottle >= record.Data.Qty) {
    fuzz::Broken("a bottle outside the record was selected");
  }
  IOBodrelBottleMatchesFilter(record, filter);
  IOBodrelFoodMatch("", record, filter);

  TListFilter list;
  list.FromOldFilter(filter);
  TBodrel copy = record;
  TListRecord listRecord;
  listRecord.FromOldRecord(copy);
  list.IsMatch(listRecord);
  // Runs one past the last index, so an index equal to Count() is tried as well.
  for (int i = 0; i <= list.Count(); ++i) list.CriteriaCSV(i);

  // Each line is also given straight to the single test: item 0 is the field name, item 1 the test
  // and item 2 the value.
  for (const std::string& line : *lines) {
    TStrList items;
    StrCsvToList(line, items);
    const std::string test = StrListGetItem(1, items), value = StrListGetItem(2, items);
    IOBodrelTestCondition(test, value, StrListGetItem(0, items));
    TListFilter::ConditionKind(value, TListFilter::OperatorCode(test), FieldIDByName(StrListGetItem(0, items)), 7);
  }
  // Drops cached food matches, so that the next input does not depend on this one.
  IOBodrelClearFoodMatchCache();
  return 0;
}
