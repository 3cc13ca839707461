/*
 * Steps the numbers beside the spin buttons of two wine pages and keeps dependent values in line.
 * PagesSpinButtonClick picks the box by the button's name, and MainSpinText works out the new
 * text. That text goes back into the box or, for the totals, into the record, which is then
 * displayed again. On the Add Wine page a new vintage also moves the best year, the value and the
 * drinking years. Stock is one bottle count in the record, into which cases and bottles are
 * folded.
 */
#include "pages/PagesSpin.h"

#include <charconv>
#include <cmath>

#include "bodrel/BodrelFields.h"
#include "bodrel/RecordHelpers.h"
#include "common/Clock.h"
#include "common/Dates.h"
#include "common/FieldNames.h"
#include "common/LineCodec.h"
#include "common/Main.h"
#include "common/RulesSlots.h"
#include "common/SettingsProgram.h"
#include "common/SettingsReference.h"
#include "common/Slots.h"
#include "common/Usefull.h"
#include "mainwindow/BgndDisplay.h"
#include "mainwindow/DoMain.h"
#include "pages/PagesDisplay.h"
#include "pages/PagesEstimates.h"
#include "pages/PagesFields.h"
#include "pages/PagesView.h"

namespace drovel {

namespace {

// Beyond this a box's number means nothing; it also keeps every result finite.
constexpr double SpinLimit = 1e9;

// Sets value only when the whole text is a plain number. A comma counts as a decimal point, so
// "12,5" gives 12.5, while "1,234.5" becomes "1.234.5" and is refused.
bool ReadNumber(std::string t, double& value) {
  t = StrTrim(t);
  for (char& c : t)
    if (c == ',') c = '.';
  if (t.empty() || t.size() > 64) return false;
  const char* first = t.data();
  if (*first == '+') ++first;
  double v = 0;
  auto [end, ec] = std::from_chars(first, t.data() + t.size(), v, std::chars_format::fixed);
  // from_chars stops at the first character it cannot use, hence the test for the end; it also
  // reads "inf" and "nan", which isfinite turns away.
  if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v)) return false;
  value = v;
  return true;
}

int CurrentYear() { return DateCurrentYear(); }

void YearBox(const std::string& box) { PageSetText(box, StrYearFourDigits(PageText(box))); }

}  // namespace

// A blank text or "n/a" gives the default itself, neither stepped nor limited. A number is
// stepped, then limited: "12,5*" with a step of 0.5 gives 13 with its star.
std::string MainSpinText(const std::string& text, double minimum, double maximum, double def, double step,
                         bool& written) {
  written = true;
  double value = def;
  bool star = false;
  const std::string trimmed = StrTrim(text);
  if (!(trimmed.empty() || StrSameText(trimmed, "n/a"))) {
    std::string t = StrRemoveChar(trimmed, '$');
    star = t.find('*') != std::string::npos;
    t = StrRemoveChar(t, '*');
    if (!ReadNumber(t, value)) {
      value = def;
      written = def > 0;
    } else {
      value = std::clamp(value, -SpinLimit, SpinLimit) + step;
      // A maximum of 0 means no upper limit. The test further down then holds the lower one,
      // unless it is negative: 0.25 stepped by -0.5 with both limits 0 ends at 0.
      if (maximum != 0) {
        if (value > maximum) value = maximum;
        if (value < minimum) value = minimum;
      }
      if (minimum >= 0 && value < minimum) value = minimum;
    }
  }
  // The step decides the form: a step of 1 or more drops the decimals, so 30.4 up by 1 comes out
  // as 31.
  std::string out = std::fabs(step) >= 1 ? StrFromInt(RoundHalfEven(value)) : StrFromFloatDecimals(value, 2);
  if (LocaleDecimalSeparator() != '.')
    for (char& c : out)
      if (c == '.') c = LocaleDecimalSeparator();
  out = StrTrim(out);
  if (star) out += "*";
  return out;
}

void MainSpinEditStep(const std::string& control, double minimum, double maximum, double def, double step) {
  bool written = true;
  const std::string text = MainSpinText(PageText(control), minimum, maximum, def, step, written);
  if (written) PageSetText(control, text);
  if (PageCanFocus(control)) PageSetFocus(control);
}

// Steps the record's field and no box, so the caller has to display the record afterwards. The
// star is gone before MainSpinText sees it and does not come back.
void MainRecordFieldStep(TBodrel& record, int field, double minimum, double maximum, double def, double step) {
  std::string text = IOBodrelGetField(std::string(), record, field);
  text = StrRemoveChar(StrRemoveChar(text, '$'), '*');
  bool written = true;
  const std::string result = MainSpinText(text, minimum, maximum, def, step, written);
  if (written) IOBodrelSetField(std::string(), record, field, result, 0);
}

// The step follows the value before the click: 100 goes down to 95, then to 94; 24.5 goes up to
// 25, then to 26.
void MainBodrelValueStep(int direction) {
  const double v = StrToFloatLenient(PageText("sBodrelValue"));
  const double step = v >= 100 ? 5 : v >= 25 ? 1 : 0.5;
  MainSpinEditStep("sBodrelValue", 0, 0, 15, direction < 0 ? -step : step);
}

namespace {

// Full cases among the loose bottles move to the cases, 12 to a case when the record gives no
// size. 2 cases and 14 bottles become 3 and 2, a stock of 38. The cap is the most an int16_t
// holds.
void BottlesToStock(TBodrel& r, const char* bottlesBox, const char* casesBox) {
  const int perCase = r.Data.QtyPerCase ? r.Data.QtyPerCase : 12;
  int bottles = std::clamp(StrToIntClamped(PageText(bottlesBox)), 0, 99999);
  int cases = std::clamp(StrToIntClamped(PageText(casesBox)), 0, 999);
  cases += bottles / perCase;
  bottles %= perCase;
  r.Data.Qty = int16_t(std::min(cases * perCase + bottles, 32767));
}

}  // namespace

void MainAddWineBottlesToStock() {
  {
    TMainLockScope lock(MainUpdateLock);
    BottlesToStock(MainAddWineRecord, "sAddWineBottles", "sAddWineCases");
  }
  MainDisplayAddWinePageRecord();
}

void MainBodrelBottlesToStock() {
  // Leaving the boxes without a change changes nothing.
  if (!MainBodrelBoxEdited("sBodrelBottles") && !MainBodrelBoxEdited("sBodrelCases")) return;
  // Tells a real change of stock from a mere regrouping of bottles into cases, which leaves the
  // edit state at 1.
  const int16_t before = MainBodrelRecord.Data.Qty;
  {
    TMainLockScope lock(MainUpdateLock);
    BottlesToStock(MainBodrelRecord, "sBodrelBottles", "sBodrelCases");
  }
  MainDisplayBodrelPageRecord();
  if (MainBodrelEditState == 1 && MainBodrelRecord.Data.Qty != before) MainSetBodrelEditState(2);
  MainRefreshButtons();
}

void MainAddWineTotalShow() {
  MainAddWineRecord.Data.Qty = PageStock(PageText("sAddWineTotal"));
  MainDisplayAddWinePageRecord();
}

void MainBodrelTotalShow() {
  if (!MainBodrelBoxEdited("sBodrelTotal")) return;
  MainBodrelRecord.Data.Qty = PageStock(PageText("sBodrelTotal"));
  MainDisplayBodrelPageRecord();
}

// Moves the drinking years as far as the vintage moved: from 2005 to 2006, a year of 2012 becomes
// 2013. If either record has no vintage there is no distance, and nothing changes.
void MainShiftDrinkYears(TBodrel& record, const TBodrel& previous) {
  if (record.Wine.Vintage == previous.Wine.Vintage || record.Wine.Vintage == YearByteNone ||
      previous.Wine.Vintage == YearByteNone)
    return;
  const int d = record.Wine.Vintage - previous.Wine.Vintage;
  for (int field : {fid::HoldUntil2005, fid::DrinkBy2005, fid::TasteNext2005}) {
    const std::string text = IOBodrelGetField(std::string(), record, field);
    if (StrTrim(text).empty()) continue;
    const int year = StrToIntClamped(text);
    if (year == 0) continue;
    IOBodrelSetField(std::string(), record, field, StrFromIntOrNA(year + d), 0);
  }
  // A best year that already differs from the previous record's is not shifted again. The clamp
  // keeps the sum within int8_t.
  if (record.Wine.Best == previous.Wine.Best && record.Wine.Best != YearByteNone)
    record.Wine.Best = int8_t(std::clamp(record.Wine.Best + d, -125, 126));
}

void MainAddWineShowVintageWines() {
  MainDisplayPending = false;
  MainCancelDisplay();
  // Every vintage of the wine, for this one display.
  const int keep = MaxVintages;
  MaxVintages = 99;
  BgndDisplayRefWines(500);
  MaxVintages = keep;
}

namespace {

// The guide's best year of the page's wine in the vintage, into the
// best-year box; the box is left as it is when the guide has none.
void AddWineGuideBestYear(int vintage) {
  TWineFilter filter = BlankFilter;
  filter.Wine.Names.Winery = StrEncodeLine(FieldAddWineWinery.Text());
  filter.Wine.Names.Label = StrEncodeLine(FieldAddWineLabel.Text());
  filter.Wine.Names.Variety = StrEncodeLine(StrCommaSpaced(FieldAddWineVariety.Text()));
  filter.Wine.Vintage = filter.Wine.GuideVintage = PageYearByte(StrFromInt(vintage));
  TBodrel found = BlankBodrel;
  if (CallUpOr(RulesSlots.IOBodrelSearch, 0, std::string(), found, TSearchCallback(), filter, 0, 0, 0,
               SearchSourceGuide) > 0 &&
      found.Wine.Best != YearByteNone)
    PageSetText("sAddWineBestAt", IOBodrelByteToYearText(found.Wine.Best));
}

// At its limit (1875 or the current year) the vintage does not change; the recalculation is
// skipped, but the page is still read and the grid shown.
void AddWineVintageStep(int direction) {
  const int year = CurrentYear();
  YearBox("sAddWineVintage");
  const std::string before = PageText("sAddWineVintage");
  bool changed = false;
  {
    TMainLockScope lock(MainUpdateLock);
    MainSpinEditStep("sAddWineVintage", 1875, year, year - 1, direction);
    const std::string after = PageText("sAddWineVintage");
    if (after != before) {
      bool written = true;
      // A blank best year comes back as the default -127, which the test against the vintage below
      // clears again; an unreadable one is not written, the default not being above 0.
      const std::string best = MainSpinText(PageText("sAddWineBestAt"), 1875, 2125, -127, direction, written);
      if (written) PageSetText("sAddWineBestAt", best);
      const int vintage = StrToIntClamped(after);
      const int bestYear = StrToIntClamped(PageText("sAddWineBestAt"));
      if (vintage > 0 && (bestYear < vintage || PageText("sAddWineBestAt") == "0")) PageSetText("sAddWineBestAt", "");
      if (vintage > 0) AddWineGuideBestYear(vintage);
      const double f = InflationFactor;
      double value = StrToFloatLenient(PageText("sAddWineValue"));
      // The downward factor is close to 1 / (1 + f), so a step down nearly undoes one up: for f =
      // 0.04 they are 0.9616 and 1.04. 15 up gives 15.6, rounded to the nearest half as 15.5.
      value *= direction < 0 ? (1 - f + f * f) : (1 + f);
      value = RoundHalfEven(value * 2) / 2.0;
      const bool star = PageText("sAddWineValue").find('*') != std::string::npos;
      PageSetText("sAddWineValue", value == 0 ? std::string("n/a") : StrFromFloatDecimals(value, 2) + (star ? "*" : ""));
      // Copied before the new vintage is read, as MainShiftDrinkYears needs both vintages.
      const TBodrel previous = MainAddWineRecord;
      MainAddWineReadVintage();
      MainAddWineVintageEstimate(PageText("sAddWineMerit"), PageText("sAddWineBestAt"), PageText("sAddWineValue"));
      MainShiftDrinkYears(MainAddWineRecord, previous);
      // Follows the shift, so the box has the last word on the best year.
      MainAddWineRecord.Wine.Best = PageYearByte(PageText("sAddWineBestAt"));
      MainAddWineRecord.Wine.Value = PageAmount(PageText("sAddWineValue"));
      if (RatingOrMerit == "Merit" && StrToIntClamped(PageText("sAddWineMerit")) > 0)
        MainAddWineRecord.Wine.Merit = int8_t(std::clamp(StrToIntClamped(PageText("sAddWineMerit")), 0, 100));
      changed = true;
    }
  }
  if (changed) MainDisplayAddWinePageRecord();
  MainReadAddWinePage(false);
  MainAddWineShowVintageWines();
  if (PageCanFocus("sAddWineVintage")) PageSetFocus("sAddWineVintage");
}

// Only a step down is held at the vintage: with both at 2010, down gives 2009 and the box returns
// to 2010. A blank box starts from last year for down, this year for up.
void BestStep(const char* box, const char* vintageBox, int low, int high, int direction) {
  const int year = CurrentYear();
  YearBox(box);
  MainSpinEditStep(box, low, high, direction < 0 ? year - 1 : year, direction);
  const int vintage = StrToIntClamped(PageText(vintageBox));
  if (direction < 0 && vintage > 0 && StrToIntClamped(PageText(box)) < vintage) PageSetText(box, PageText(vintageBox));
}

// While an update lock is held the edit state stays as it is; the buttons are refreshed either
// way.
void BodrelModified() {
  if (MainUpdateLock == 0 && MainBodrelEditState == 1) MainSetBodrelEditState(2);
  MainRefreshButtons();
}

}  // namespace

void PagesSpinButtonClick(const std::string& spin, int direction) {
  const int d = direction < 0 ? -1 : 1;
  const int year = CurrentYear();
  if (spin == "SpinAddWineVintage") {
    AddWineVintageStep(d);
  } else if (spin == "SpinAddWineBestAt") {
    BestStep("sAddWineBestAt", "sAddWineVintage", 1875, 2125, d);
  } else if (spin == "SpinAddWineValue") {
    MainSpinEditStep("sAddWineValue", 0, 0, 15, 0.5 * d);
  } else if (spin == "SpinAddWineVintageRating") {
    MainSpinEditStep("sAddWineMerit", 1, 100, 75, 5 * d);
  } else if (spin == "SpinAddWineAlc") {
    MainSpinEditStep("sAddWineAlc", 0.5, 25, 12, 0.5 * d);
  } else if (spin == "SpinAddWineBottles") {
    MainSpinEditStep("sAddWineBottles", 0, 999, 0, d);
    MainAddWineBottlesToStock();
  } else if (spin == "SpinAddWineCartons") {
    // Emptied first, so that the stock becomes whole cases: 2 cases and 5 bottles go up to 3
    // cases.
    PageSetText("sAddWineBottles", "0");
    MainSpinEditStep("sAddWineCases", 0, 99, 0, d);
    MainAddWineBottlesToStock();
  } else if (spin == "SpinAddWineTotal") {
    MainRecordFieldStep(MainAddWineRecord, fid::Qty2005, 0, PagesMaxBottles, 0, d);
    MainDisplayAddWinePageRecord();
  } else if (spin == "BodrelVintageSpin") {
    YearBox("sBodrelVintage");
    const std::string before = PageText("sBodrelVintage");
    MainSpinEditStep("sBodrelVintage", 1875, 2125, year - 1, d);
    // The best year follows only a vintage that really moved, and only from above 1875.
    if (PageText("sBodrelVintage") != before && StrToIntClamped(PageText("sBodrelBestAt")) > 1875)
      MainSpinEditStep("sBodrelBestAt", 1875, 2125, year - 1, d);
    BodrelModified();
  } else if (spin == "BodrelbestSpin") {
    // These limits are narrower than on the Add Wine page: a best year of 1940 stepped up lands on
    // 1950.
    BestStep("sBodrelBestAt", "sBodrelVintage", 1950, 2050, d);
    BodrelModified();
  } else if (spin == "BodrelvalueSpin") {
    MainBodrelValueStep(d);
    BodrelModified();
  } else if (spin == "BodrelVRSpin") {
    MainSpinEditStep("sBodrelVR", 1, 100, 75, 5 * d);
    BodrelModified();
  } else if (spin == "SpinBodrelAlc") {
    MainSpinEditStep("sBodrelAlc", 0.5, 25, 12, 0.5 * d);
    BodrelModified();
  } else if (spin == "BodrelBottlesSpin") {
    MainSpinEditStep("sBodrelBottles", 0, 999, 0, d);
    MainBodrelBottlesToStock();
  } else if (spin == "BodrelCasesSpin") {
    PageSetText("sBodrelBottles", "0");
    MainSpinEditStep("sBodrelCases", 0, 99, 0, d);
    MainBodrelBottlesToStock();
  } else if (spin == "SpinBodrelTotal") {
    MainReadBodrelPage(false);
    MainRecordFieldStep(MainBodrelRecord, fid::Qty2005, 0, PagesMaxBottles, 0, d);
    MainDisplayBodrelPageRecord();
    MainBodrelBottlesToStock();
  }
}

void MainDatePickerEnter(int option) {
  TField* slot = MainOptionSlot(option);
  if (!slot) return;
  // Passing through the picker is no edit: an empty date stays empty and
  // the picker only opens on today; choosing a date fills the field.
  TMainLockScope lock(MainUpdateLock);
  const QDate date = StrToDateMultiLang(slot->Text());
  slot->SetDate(date.isValid() ? date : DateToday());
}

// An invalid date leaves the field's text as it was.
void MainAddWineDatePickerChange(int option) {
  TField* slot = MainOptionSlot(option);
  if (slot && slot->Date().isValid()) slot->SetText(StrFromDate(slot->Date()));
}

void MainBodrelDatePickerChange(int option) {
  MainAddWineDatePickerChange(option);
  BodrelModified();
}

}  // namespace drovel
