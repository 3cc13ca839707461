/*
 * Carries wine records in both directions between the program and two pages, the Bodrel page and
 * the add-wine page. A display turns stored texts into box texts, and a read turns the boxes back
 * into MainBodrelRecord or MainAddWineRecord. The Bodrel display ends by remembering what the
 * boxes hold, and the next read uses that memory to leave untouched fields as they were stored, so
 * a read belongs after a display of the same record. Both directions hold MainUpdateLock, which
 * makes a page read started during a display do nothing. The rest converts typed texts to the
 * record's small number types, clears the Bodrel page and fills its dropdown lists.
 */
#include "pages/PagesDisplay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <memory>
#include <unordered_map>

#include "bodrel/BodrelFields.h"
#include "bodrel/BodrelIO.h"
#include "bodrel/DropdownLists.h"
#include "bodrel/Maturity.h"
#include "bodrel/RackBottleLists.h"
#include "bodrel/RecordChanges.h"
#include "bodrel/RecordHelpers.h"
#include "common/Countries.h"
#include "common/Csv.h"
#include "common/FieldNames.h"
#include "common/LineCodec.h"
#include "bodrel/RecordLineForm.h"
#include "common/Logger.h"
#include "common/Main.h"
#include "common/Parallel.h"
#include "common/RacksSlots.h"
#include "common/SettingsProgram.h"
#include "common/Usefull.h"
#include "common/Utils.h"
#include "guide/RefDetails.h"
#include "guide/RefRecords.h"
#include "guide/RefRegions.h"
#include "mainwindow/BgndDisplay.h"
#include "mainwindow/DoMain.h"
#include "pages/PagesFields.h"
#include "pages/PagesPick.h"
#include "pages/PagesView.h"
#include "pages/PagesWinery.h"

namespace drovel {

namespace {

// The two button lists and TypeButtonFlags run in the same order, since entry i of a list is
// paired with flag i. A change of order in one must be made in all three.
constexpr const char* BodrelTypeButtons[5] = {"ButtonBodrelRed", "ButtonBodrelWhite", "ButtonBodrelBlush",
                                              "ButtonBodrelSparkling", "ButtonBodrelOther"};
constexpr const char* AddWineTypeButtons[5] = {"ButtonAddWineRed", "ButtonAddWineWhite", "ButtonAddWineBlush",
                                               "ButtonAddWineSparkling", "ButtonAddWineOther"};
constexpr int TypeButtonFlags[5] = {TypeRed, TypeWhite, TypeBlush, TypeSparkling, TypeOther};
constexpr float AmountLimit = 9999999.0f;

// Decides which of two fields the merit box stands for: Merit with its guide copy, or the low
// seven bits of RatingByte. Reading and display both ask here, so they agree on the field.
bool MeritMode() { return RatingOrMerit == "Merit"; }

void ShowTypeButtons(const char* const* buttons, int flags) {
  for (int i = 0; i < 5; ++i) PageSetChecked(buttons[i], (flags & TypeButtonFlags[i]) != 0);
}
int TypeButtonsFlags(const char* const* buttons) {
  int flags = 0;
  for (int i = 0; i < 5; ++i)
    if (PageChecked(buttons[i])) flags |= TypeButtonFlags[i];
  return flags;
}

// The four names of a page's places into a record, in the stored form.
void NamesFromSlots(TBodrel& r, TField& winery, TField& label, TField& variety, TField& region) {
  // All four names are overwritten, also by an empty place. The variety gets its commas spaced
  // before it is encoded.
  r.Wine.Names.Winery = StrEncodeLine(winery.Text());
  r.Wine.Names.Label = StrEncodeLine(label.Text());
  r.Wine.Names.Variety = StrEncodeLine(StrCommaSpaced(variety.Text()));
  r.Wine.Names.Region = StrEncodeLine(region.Text());
}

// The region as the page shows the record's.
std::string ShownRegion(const TBodrel& r) { return StrDecodeLine(RefRegionForDisplay(r)); }

// The region from its place: one left as the page showed it keeps the
// stored form, which the shown form may not lead back to (a region that
// the guide's list lacks would lose its country code).
void RegionFromPage(TBodrel& r, const std::string& stored, const std::string& shown) {
  // A region the user emptied stays empty and is not looked up or replaced by the stored one.
  if (r.Wine.Names.Region.empty()) return;
  if (!stored.empty() && StrDecodeLine(r.Wine.Names.Region) == shown)
    r.Wine.Names.Region = stored;
  else
    r.Wine.Names.Region = RefFullRegion(r);
}

// Replaces a name where the place's typed text differs from its Text(), and leaves the others as
// the caller filled them.
void NamesAsTyped(TWineStrings& names, const TField& winery, const TField& label, const TField& variety,
                  const TField& region) {
  const std::pair<std::string*, const TField*> places[] = {
      {&names.Winery, &winery}, {&names.Label, &label}, {&names.Variety, &variety}, {&names.Region, &region}};
  for (const auto& [name, field] : places) {
    const std::string typed = field->TypedText();
    if (typed != field->Text()) *name = StrEncodeLine(typed);
  }
}

void ShowNames(const TBodrel& r, TField& winery, TField& label, TField& variety, TField& region) {
  winery.SetText(StrDecodeLine(r.Wine.Names.Winery));
  label.SetText(StrDecodeLine(r.Wine.Names.Label));
  variety.SetText(StrDecodeLine(r.Wine.Names.Variety));
  region.SetText(StrDecodeLine(RefRegionForDisplay(r)));
}

// A case size of 0 counts as 12. With 29 bottles and 12 per case the boxes show 2 cases, 5 bottles
// and 29 in total.
void ShowStock(const TBodrel& r, const char* cases, const char* bottles, const char* total) {
  const int perCase = r.Data.QtyPerCase ? r.Data.QtyPerCase : 12;
  PageSetText(cases, StrFromInt(r.Data.Qty / perCase));
  PageSetText(bottles, StrFromInt(r.Data.Qty % perCase));
  PageSetText(total, StrFromInt(r.Data.Qty));
}

std::string NotesToMemo(const std::string& field) { return StrSlashNToCRLF(field); }

// A region alone does not make a record count as named.
bool HasNames(const TBodrel& r) {
  return !r.Wine.Names.Winery.empty() || !r.Wine.Names.Label.empty() || !r.Wine.Names.Variety.empty();
}

}  // namespace

// ---- What the Bodrel page showed.
//
// Showing a record turns stored texts into display texts (a region without
// its country code, notes with the varietal notes after them, a country
// name for its code) that do not all lead back to what was stored. The page
// remembers what it showed, and reading it back writes a field only where
// the user changed its box.

namespace {

// The memory of the last Bodrel display. While a part of it has not been filled, the matching test
// answers "edited", so a read without an earlier display takes what the page holds.
struct TBodrelShown {
  std::unordered_map<std::string, std::string> Boxes;
  bool NamesKnown = false;
  std::array<std::string, 4> Names;
  std::array<std::pair<int, std::string>, 12> Options{};
  bool OptionsKnown = false;
  // -1 means no display has been remembered yet; the first comparison with the buttons then counts
  // as a change.
  int TypeFlags = -1;
  // The varietal notes shown after the record's own winemaker notes.
  std::string WinemakerTail;
};
TBodrelShown BodrelShown;

// The boxes remembered at the end of a display. The tag box is not among them because a read takes
// it every time, and the winemaker and winery details memos are remembered by their own functions.
constexpr const char* BodrelValueBoxes[] = {"sBodrelVintage", "sBodrelBestAt",  "sBodrelAlc",    "sBodrelVR",
                                            "sBodrelValue",   "sBodrelTotal",   "sBodrelBarcode", "sBodrelNotes1",
                                            "sBodrelNotes2",  "MemoBodrelLog",  "sFieldBodrelCountry",
                                            "sBodrelCases",   "sBodrelBottles"};

// Winery, label, variety, region: the index is the one MainBodrelNameEdited takes, and
// MainBodrelPageToRecord relies on 2 being the variety and 3 the region.
TField* const BodrelNameSlots[4] = {&FieldBodrelWinery, &FieldBodrelLabel, &FieldBodrelVariety, &FieldBodrelRegion};

// A slot also counts as edited when it now stands for another field than at the display, even with
// the same text in it, because that text was never shown as the new field's value.
bool OptionEdited(int index, int field, const std::string& text) {
  if (!BodrelShown.OptionsKnown) return true;
  const auto& [shownField, shownText] = BodrelShown.Options[size_t(index)];
  return shownField != field || shownText != text;
}

// Has to run after the last box is filled: a box set later would look edited by the user and be
// written to the record at the next read.
void RememberBodrelPage() {
  for (const char* box : BodrelValueBoxes) MainBodrelRememberBox(box);
  for (int i = 0; i < 4; ++i) BodrelShown.Names[size_t(i)] = BodrelNameSlots[i]->Text();
  BodrelShown.NamesKnown = true;
  BodrelShown.TypeFlags = MainBodrelTypeButtonFlags();
  MainBodrelRememberOptions();
}

}  // namespace

// Keeps the field number beside the text, as the field behind a slot is looked up by name and may
// change between a display and a read.
void MainBodrelRememberOptions() {
  for (int n = 0; n < 12; ++n) {
    const TField& slot = FieldBodrelOption[size_t(n)];
    BodrelShown.Options[size_t(n)] = {FieldIDByName(MainOptionFieldName(n)), slot.Text()};
  }
  BodrelShown.OptionsKnown = true;
}

// An index outside 0 to 3 is never edited; before the first display every valid one is.
bool MainBodrelNameEdited(int i) {
  if (i < 0 || i > 3) return false;
  return !BodrelShown.NamesKnown || BodrelNameSlots[i]->Text() != BodrelShown.Names[size_t(i)];
}

void MainBodrelRememberBox(const std::string& box) { BodrelShown.Boxes[box] = PageText(box); }

// A box that was never remembered counts as edited.
bool MainBodrelBoxEdited(const std::string& box) {
  const auto it = BodrelShown.Boxes.find(box);
  return it == BodrelShown.Boxes.end() || PageText(box) != it->second;
}

void MainBodrelShowWinemakerNotes(const std::string& memoText, const std::string& ownNotes) {
  PageSetText("BodrelWinemakerNotesMemo", memoText);
  MainBodrelRememberWinemakerNotes(ownNotes);
}

// The tail is what the memo holds after the wine's own notes: with own notes "Oak" and a memo of
// "Oak", a line break and varietal notes, it is the line break and the varietal notes. When the
// memo does not begin with the own notes there is no tail, and nothing is cut off later. The text
// is read back from the memo, not taken from the caller, so a change the memo itself makes to it
// is not mistaken for an edit.
void MainBodrelRememberWinemakerNotes(const std::string& ownNotes) {
  const std::string shown = PageText("BodrelWinemakerNotesMemo");
  const std::string own = NotesToMemo(ownNotes);
  BodrelShown.WinemakerTail = shown.compare(0, own.size(), own) == 0 ? shown.substr(own.size()) : std::string();
  BodrelShown.Boxes["BodrelWinemakerNotesMemo"] = shown;
}

// A lone "*" says the details were not changed, which keeps that case apart from an empty text,
// the sign that the user cleared them.
std::string MainBodrelWineryDetailsFromPage() {
  if (!MainBodrelBoxEdited("BodrelWineryDetailsMemo")) return "*";
  return StrTrim(PageText("BodrelWineryDetailsMemo"));
}

std::string MainBodrelWinemakerNotesFromMemo() {
  std::string text = PageText("BodrelWinemakerNotesMemo");
  const std::string& tail = BodrelShown.WinemakerTail;
  // What the display added after the wine's own notes is not the wine's,
  // also when the user typed on after it.
  if (!tail.empty()) {
    // The last match is cut, as the tail was shown at the end and the same words may also stand in
    // the wine's own notes. A tail the user changed is not found and stays in the text as the
    // wine's own.
    const size_t at = text.rfind(tail);
    if (at != std::string::npos) text.erase(at, tail.size());
  }
  return LineBreaksAsSlashN(text);
}

// Page 1 uses the Bodrel places and page 2 the add-wine ones; any other page leaves the filter as
// it is.
void MainFilterNamesAsTyped(TWineFilter& f, int page) {
  if (page == 1) NamesAsTyped(f.Wine.Names, FieldBodrelWinery, FieldBodrelLabel, FieldBodrelVariety, FieldBodrelRegion);
  if (page == 2) NamesAsTyped(f.Wine.Names, FieldAddWineWinery, FieldAddWineLabel, FieldAddWineVariety, FieldAddWineRegion);
}

// ---- Conversions.

int8_t PageYearByte(const std::string& text) {
  // An empty box must give YearByteNone before the number conversion, which would otherwise turn
  // it into a year.
  const std::string four = StrYearFourDigits(StrTrim(text));
  if (four.empty()) return YearByteNone;
  return IOBodrelYearToByte(StrToIntClamped(four));
}

uint8_t PageAlcoholTenths(const std::string& text) {
  // Tenths of a percent in one byte: "13.5" gives 135 and "13.57" also 135, as the rest is cut
  // off. A minus sign is dropped, and 25 percent or more gives 250, which still fits the byte.
  double v = std::fabs(StrToFloatLenient(text)) * 10;
  if (!(v < 250)) v = 250;  // also catches what does not compare
  return uint8_t(v);
}

float PageAmount(const std::string& text) {
  // Asterisks are removed before the number is read. What is not finite becomes 0, since a clamp
  // would let a value that does not compare through.
  double v = StrToFloatLenient(StrRemoveChar(text, '*'));
  if (!std::isfinite(v)) return 0;
  return float(std::clamp(v, double(-AmountLimit), double(AmountLimit)));
}

int16_t PageStock(const std::string& text) {
  // The limits are those of a stock that is never negative and fits 16 bits. A fraction is cut
  // off: "2.7" gives 2, "-3" gives 0 and "40000" gives 32767.
  const double v = StrToFloatLenient(text);
  return int16_t(std::clamp(std::isfinite(v) ? v : 0.0, 0.0, 32767.0));
}

int PageAddWineMerit(const std::string& text) { return std::clamp(StrToIntClamped(text), 0, 100); }

int PageBodrelMerit(const std::string& text) {
  // Unlike the add-wine page, this one has a floor: 0 stays 0 and anything else below 50 becomes
  // 50. So "30" gives 50, "87" stays 87 and "120" gives 100.
  const int n = StrToIntClamped(text);
  if (n >= 100) return 100;
  if (n == 0) return 0;
  if (n < 50) return 50;
  return n;
}

// The result holds no comma or semicolon: "A,12" becomes "A 12". Spaces at the ends go after the
// replacement, so a tag of separators alone comes out empty.
std::string PageTagText(const std::string& text) {
  std::string t = text;
  for (char& c : t)
    if (c == ',' || c == ';') c = ' ';
  return StrTrim(t);
}

std::string PagesPictureFile(const std::string& countryCode, const TBodrel& record) {
  // The checks below see the whole name, country code included. The cast to unsigned char matters
  // there: without it, bytes above 127 could count as negative and be replaced like control
  // characters.
  std::string name = countryCode + " " + IOBodrelNamesText(record) + ".jpg";
  // The names come from data: they never lead out of the images folder.
  for (char& c : name)
    if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 32) c = '_';
  if (name.rfind("..", 0) == 0) name[0] = '_';
  return ImagesFolder + name;
}

// ---- Page to record.

void MainAddWinePageToRecord(bool types) {
  // Unlike the Bodrel read, this one compares with nothing shown: boxes are taken as they stand.
  // Clearing the type bits first makes it possible to see below whether an option slot set a type.
  TBodrel& r = MainAddWineRecord;
  r.RecordID = 0;
  r.Wine.TypeBits = 0;
  for (int n = 0; n < 12; ++n) {
    TField& slot = FieldAddWineOption[size_t(n)];
    // The add-wine slots use option numbers 20 to 31, the Bodrel slots 0 to 11. A slot that is
    // disabled or whose name has no field is passed over.
    const int field = FieldIDByName(MainOptionFieldName(20 + n));
    if (slot.Enabled() && field >= 0) IOBodrelSetField(std::string(), r, field, slot.Text(), 0);
  }
  const bool typeFromSlots = r.Wine.TypeBits != 0;
  // Both forms of the region are taken before the next line overwrites it; RegionFromPage needs
  // them to tell an untouched region from a typed one.
  const std::string region = r.Wine.Names.Region, shown = ShownRegion(r);
  NamesFromSlots(r, FieldAddWineWinery, FieldAddWineLabel, FieldAddWineVariety, FieldAddWineRegion);
  RegionFromPage(r, region, shown);
  r.Data.CountryCode = IniCountryCodeOf(PageText("sAddWineCountry")).substr(0, 3);
  r.Wine.Vintage = r.Wine.GuideVintage = PageYearByte(PageText("sAddWineVintage"));
  // With types set the buttons decide; otherwise a type from an option slot wins and the buttons
  // serve as the fallback.
  if (types || !typeFromSlots) r.Wine.TypeBits = uint8_t(MainAddWineTypeButtonFlags());
  r.Wine.Best = PageYearByte(PageText("sAddWineBestAt"));
  const std::string merit = PageText("sAddWineMerit");
  if (MeritMode()) {
    r.Wine.Merit = int8_t(PageAddWineMerit(merit));
    r.Wine.GuideMerit = uint8_t(r.Wine.Merit);
  } else {
    // The top bit of RatingByte is kept and the low seven take the number: a byte of 0x85 with
    // "90" typed becomes 0xDA.
    r.Wine.RatingByte = uint8_t((r.Wine.RatingByte & 0x80) | (StrToIntClamped(merit) & 0x7F));
  }
  r.Wine.Alcohol = PageAlcoholTenths(PageText("sAddWineAlc"));
  r.Wine.Value = PageAmount(PageText("sAddWineValue"));
  r.Data.Qty = PageStock(PageText("sAddWineTotal"));
  r.Data.Barcode = PageText("sAddwineBarcode");
  IOBodrelSetField(std::string(), r, fid::UserNotes1, PageText("AddWineNotes1"), 0);
  IOBodrelSetField(std::string(), r, fid::UserNotes2, PageText("AddWineNotes2"), 0);
  // The winery text is tried as the end of the barcode. When the joined digits are valid, they
  // become the barcode and the winery is emptied, or the number would be stored as a name.
  const std::string code = StrStripLeadingZeros(r.Data.Barcode + r.Wine.Names.Winery);
  if (!r.Wine.Names.Winery.empty() && MainBarcodeValid(code)) {
    // A scanner that typed into the winery box still fills the barcode.
    r.Data.Barcode = code;
    r.Wine.Names.Winery.clear();
    if (!MainDisplayingFromRow) MainDisplayAddWinePageRecord();
  }
  // Read after the possible redisplay above, which fills this box again, so the record keeps what
  // the page now shows.
  r.WineryDetailsText = StrTrim(PageText("AddWineWineryDetails"));
}

// Writes one option slot into the record, provided it is enabled, has a field and was edited since
// the display.
void MainBodrelOptionToRecord(int index) {
  TField* slot = MainBodrelOptionSlot(index);
  if (!slot || !slot->Enabled()) return;
  const int field = FieldIDByName(MainOptionFieldName(index));
  if (field < 0 || !OptionEdited(index, field, slot->Text())) return;
  TBodrel& r = MainBodrelRecord;
  // A value that belongs to a single bottle goes to the one with the selected tag. No tag, or a
  // tag no bottle has, means bottle 0. The tag is the record's own, as the tag box is read later
  // in MainBodrelPageToRecord; the values were shown for that bottle.
  int bottle = r.Data.SelectedTag.empty() ? 0 : IOBodrelBottleOfTag(std::string(), r, r.Data.SelectedTag);
  IOBodrelSetField(std::string(), r, field, slot->Text(), std::max(0, bottle));
}

void MainBodrelPageToRecord(bool types) {
  TBodrel& r = MainBodrelRecord;
  // The type bits are emptied so that a type set by an edited slot can be seen. Untouched slots
  // write nothing, so without the saved value an ordinary read would lose the wine's type.
  const uint8_t typesBefore = r.Wine.TypeBits;
  r.Wine.TypeBits = 0;
  for (int n = 0; n < 12; ++n) MainBodrelOptionToRecord(n);
  const bool typeFromSlots = r.Wine.TypeBits != 0;
  if (!typeFromSlots) r.Wine.TypeBits = typesBefore;
  std::string* names[4] = {&r.Wine.Names.Winery, &r.Wine.Names.Label, &r.Wine.Names.Variety, &r.Wine.Names.Region};
  // The region is left to the step below, because it also has to be turned back into its full
  // stored form.
  for (int i = 0; i < 3; ++i) {
    if (!MainBodrelNameEdited(i)) continue;
    const std::string text = BodrelNameSlots[i]->Text();
    *names[i] = StrEncodeLine(i == 2 ? StrCommaSpaced(text) : text);
  }
  if (MainBodrelNameEdited(3)) {
    r.Wine.Names.Region = StrEncodeLine(FieldBodrelRegion.Text());
    if (!r.Wine.Names.Region.empty()) r.Wine.Names.Region = RefFullRegion(r);
  }
  if (MainBodrelBoxEdited("sFieldBodrelCountry"))
    // A country the list lacks is kept as typed, never taken for the user's.
    r.Data.CountryCode = IniCountryCodeOrText(PageText("sFieldBodrelCountry"));
  if (MainBodrelBoxEdited("sBodrelVintage"))
    r.Wine.Vintage = r.Wine.GuideVintage = PageYearByte(PageText("sBodrelVintage"));
  // The buttons are written when they differ from those shown. A read with no button pressed keeps
  // the type that was restored or that came from a slot.
  if (types || !typeFromSlots) {
    const int flags = MainBodrelTypeButtonFlags();
    if (flags != BodrelShown.TypeFlags) r.Wine.TypeBits = uint8_t(flags);
  }
  if (MainBodrelBoxEdited("sBodrelBestAt")) r.Wine.Best = PageYearByte(PageText("sBodrelBestAt"));
  // Skipping an untouched box matters here: a stored merit below 50 would be raised to 50 by
  // PageBodrelMerit just by being shown and read back.
  if (MainBodrelBoxEdited("sBodrelVR")) {
    const std::string meritText = PageText("sBodrelVR");
    const int merit = PageBodrelMerit(meritText);
    if (MeritMode()) {
      r.Wine.Merit = int8_t(merit);
      r.Wine.GuideMerit = uint8_t(merit);
    } else {
      r.Wine.RatingByte = uint8_t((r.Wine.RatingByte & 0x80) | (StrToIntClamped(meritText) & 0x7F));
    }
  }
  if (MainBodrelBoxEdited("sBodrelAlc")) r.Wine.Alcohol = PageAlcoholTenths(PageText("sBodrelAlc"));
  if (MainBodrelBoxEdited("sBodrelValue")) r.Wine.Value = PageAmount(PageText("sBodrelValue"));
  if (MainBodrelBoxEdited("sBodrelTotal")) r.Data.Qty = PageStock(PageText("sBodrelTotal"));
  if (MainBodrelBoxEdited("sBodrelBarcode")) r.Data.Barcode = PageText("sBodrelBarcode");
  // Taken on each read, edited or not, and after the option slots, which still needed the former
  // tag.
  r.Data.SelectedTag = PageTagText(PageText("sBodrelTag"));
  // The text conversion runs before a plus is replaced by its character code; in the other order
  // it could turn the code back into a plus.
  for (auto [memo, field] : {std::pair{"sBodrelNotes1", fid::UserNotes1}, std::pair{"sBodrelNotes2", fid::UserNotes2}})
    if (MainBodrelBoxEdited(memo))
      IOBodrelSetField(std::string(), r, field, StrReplaced(StrHtmlToText(PageText(memo)), "+", "&#43;"), 0);
  if (MainBodrelBoxEdited("MemoBodrelLog")) IOBodrelSetLogText(r, PageText("MemoBodrelLog"));
}

// Handles a scanner that typed into the winery box. The winery is tried as the end of the barcode
// first, then as the end of the tag: with tag "A1" and winery "23", the tag "A123" is chosen if
// the list has it. On a match the winery is emptied and the page shown again, and with no match
// the record stays as it was.
void MainBodrelCompleteBarcodeAndTag() {
  TBodrel& r = MainBodrelRecord;
  if (r.Wine.Names.Winery.empty()) return;
  const std::string winery = StrDecodeLine(r.Wine.Names.Winery);
  if (MainBarcodeValid(r.Data.Barcode + winery)) {
    r.Data.Barcode += winery;
    r.Wine.Names.Winery.clear();
    MainDisplayBodrelPageRecord();
    return;
  }
  const TStrList tags = CallUpOr(RacksSlots.BodrelTagListItems, TStrList());
  const std::string tag = r.Data.SelectedTag + winery;
  if (std::find(tags.begin(), tags.end(), tag) != tags.end()) {
    r.Data.SelectedTag = tag;
    r.Wine.Names.Winery.clear();
    MainDisplayBodrelPageRecord();
  }
}

void MainReadAddWinePage(bool types) {
  // Setting a box can raise a change event that asks for a read. Such a nested read finds the lock
  // held and leaves the record alone, so a half-filled page is never read.
  TMainLockScope lock(MainUpdateLock);
  if (lock.First()) MainAddWinePageToRecord(types);
}

void MainReadBodrelPage(bool types) {
  TMainLockScope lock(MainUpdateLock);
  if (!lock.First()) return;
  // The order matters: completing the barcode or tag works on the winery just read into the
  // record, and the option slots are refreshed once both are settled.
  MainBodrelPageToRecord(types);
  MainBodrelCompleteBarcodeAndTag();
  MainRefreshOptionFields();
}

void MainAddWineReadVintage() {
  MainAddWineRecord.Wine.Vintage = MainAddWineRecord.Wine.GuideVintage = PageYearByte(PageText("sAddWineVintage"));
}

// ---- Record to page.

void MainBodrelShowTypeButtons(int flags) { ShowTypeButtons(BodrelTypeButtons, flags); }
void MainAddWineShowTypeButtons(int flags) { ShowTypeButtons(AddWineTypeButtons, flags); }
int MainBodrelTypeButtonFlags() { return TypeButtonsFlags(BodrelTypeButtons); }
int MainAddWineTypeButtonFlags() { return TypeButtonsFlags(AddWineTypeButtons); }

// With merits, points below 70 show as blank: 69 gives an empty text, 70 gives "70". With ratings
// the points are ignored and the record's own byte is used.
std::string MainMeritText(int points, const TBodrel& record) {
  if (!MeritMode()) return StrFromIntOrBlank(record.Wine.RatingByte & 0x7F);
  return points >= 70 ? StrFromInt(points) : std::string();
}

void MainAddWinePageShowNames(const TBodrel& record) {
  ShowNames(record, FieldAddWineWinery, FieldAddWineLabel, FieldAddWineVariety, FieldAddWineRegion);
}

void MainDisplayAddWinePageRecord() {
  TMainLockScope lock(MainUpdateLock);
  LogTrace("> MainDisplayAddWinePageRecord");
  TBodrel& r = MainAddWineRecord;
  // Without a vintage the best year and the alcohol are blanked too, whatever the record holds.
  if (r.Wine.Vintage == YearByteNone) {
    for (const char* box : {"sAddWineVintage", "sAddWineBestAt", "sAddWineAlc"}) PageSetText(box, "");
  } else {
    PageSetText("sAddWineVintage", IOBodrelByteToYearText(r.Wine.Vintage));
    PageSetText("sAddWineBestAt", IOBodrelByteToYearText(r.Wine.Best));
    PageSetText("sAddWineAlc", StrFromFloatOrBlank(r.Wine.Alcohol / 10.0, 1));
  }
  PageSetText("sAddWineMerit", MainMeritText(MeritToPoints(r.Wine.Merit, r.Wine.RefRating), r));
  MainAddWinePageShowNames(r);
  PageSetText("sAddWineValue", IOBodrelGetField(std::string(), r, fid::Value));
  MainAddWineShowTypeButtons(r.Wine.TypeBits);
  PageSetText("sAddWineCountry", IniCountryNameOf(r.Data.CountryCode));
  PageSetText("sAddwineBarcode", r.Data.Barcode);
  ShowStock(r, "sAddWineCases", "sAddWineBottles", "sAddWineTotal");
  MainRefreshOptionFields();
  // The record's own winemaker notes come first; the guide's are shown when it has none.
  const std::string winemaker = r.Data.WinemakerNotes.empty() ? MainAddWineGuideNotes : r.Data.WinemakerNotes;
  std::string details = IOBodrelGetWineryDetails(std::string(), r);
  // The details have three sources, tried in turn: the bodrel's, the text kept in the record, the
  // guide's. The kept text counts only if its first line is the record's winery, so details of a
  // winery typed earlier do not stay beside a new name.
  if (details.empty() && !r.WineryDetailsText.empty() &&
      StrSameText(StrTrim(r.WineryDetailsText.substr(0, r.WineryDetailsText.find_first_of("\r\n"))),
                  StrTrim(StrDecodeLine(r.Wine.Names.Winery))))
    details = r.WineryDetailsText;
  if (details.empty()) details = RefWineryDetailsText(r, false);
  PageSetText("AddWineWinemakerNotes", NotesToMemo(winemaker));
  PageSetText("AddWineWineryDetails", NotesToMemo(details));
  PageSetText("AddWineNotes1", NotesToMemo(IOBodrelGetField(std::string(), r, fid::UserNotes1)));
  PageSetText("AddWineNotes2", NotesToMemo(IOBodrelGetField(std::string(), r, fid::UserNotes2)));
  MainPageWineryWeb[2] = MainFindWebAddress(details);
  if (MainPageWineryWeb[2].empty()) MainBgndClearRequests();
  PageSetText("AddWineVarietalNotes",
              PagesVarietalNotes(FieldAddWineVariety.Text(), r.Wine.TypeBits, false));
  MainAddWineShowMaturity(r);
  PageSetEnabled("ButtonAddwineConsensus", RefGetConsensusIndex(r.Wine) != 0);
  LogTrace("< MainDisplayAddWinePageRecord");
}

// Fills the whole page from MainBodrelRecord, and may set the record's SelectedTag on the way.
// RememberBodrelPage comes last because it copies what the boxes then hold.
void MainDisplayBodrelPageRecord() {
  TMainLockScope lock(MainUpdateLock);
  LogTrace("> MainDisplayBodrelPageRecord");
  TBodrel& r = MainBodrelRecord;
  ShowNames(r, FieldBodrelWinery, FieldBodrelLabel, FieldBodrelVariety, FieldBodrelRegion);
  PageSetText("sBodrelVintage", r.Wine.Vintage == YearByteNone ? std::string() : IOBodrelByteToYearText(r.Wine.Vintage));
  PageSetText("sBodrelBestAt", IOBodrelByteToYearText(r.Wine.Best));
  PageSetText("sBodrelAlc", StrFromFloatOrBlank(r.Wine.Alcohol / 10.0, 1));
  if (!MeritMode())
    PageSetText("sBodrelVR", HasNames(r) ? StrFromIntOrBlank(r.Wine.RatingByte & 0x7F) : std::string());
  else
    PageSetText("sBodrelVR", HasNames(r) || r.Wine.Merit != 50 ? StrFromIntOrBlank(r.Wine.Merit) : std::string());
  PageSetText("sBodrelValue", IOBodrelGetField(std::string(), r, fid::Value2005));
  MainBodrelShowTypeButtons(r.Wine.TypeBits);
  PageSetText("sBodrelBarcode", r.Data.Barcode);
  ShowStock(r, "sBodrelCases", "sBodrelBottles", "sBodrelTotal");
  // A record with no tag chosen takes the one found for the tag box's text, so clearing a page has
  // to empty that box before the display.
  if (r.Data.SelectedTag.empty() && !StrTrim(PageText("sBodrelTag")).empty())
    r.Data.SelectedTag = DoTagFindBottleTag(r, PageText("sBodrelTag"));
  // A save replaces the tag remembered here by the box's text: with no tag
  // chosen the box shows the first, so that is the one remembered, not an
  // untagged bottle that would take the first's tag a second time.
  const std::string shown = DoTagFindBottleTag(r, r.Data.SelectedTag);
  PageSetText("sBodrelTag", shown);
  // When no tag is found to show, the record's own selected tag is remembered instead.
  MainBodrelShownTag = shown.empty() ? r.Data.SelectedTag : shown;
  MainRefreshOptionFields();
  // Runs after the tag box is set, as it keeps the box's text while it replaces the list.
  MainBodrelFillTagList(r);
  PageSetText("sBodrelNotes1", NotesToMemo(IOBodrelGetField(std::string(), r, fid::UserNotes1)));
  PageSetText("sBodrelNotes2", NotesToMemo(IOBodrelGetField(std::string(), r, fid::UserNotes2)));
  // The own notes go along in stored form, so the varietal notes that follow them in the memo can
  // be told apart when it is read.
  MainBodrelShowWinemakerNotes(NotesToMemo(MainBodrelWinemakerMemoText(r)), r.Data.WinemakerNotes);
  MainWineLogShow(IOBodrelGetLogText(r));
  PageSetText("BodrelVarietalNotes", PagesVarietalNotes(StrDecodeLine(r.Wine.Names.Variety), r.Wine.TypeBits, false));
  // A country the list lacks is shown as stored, never as the user's.
  PageSetText("sFieldBodrelCountry", IniCountryNameOrText(r.Data.CountryCode));
  MainPageWineryWeb[1] = MainFindWebAddress(PageText("BodrelWineryDetailsMemo"));
  MainBodrelShowMaturity(r);
  RememberBodrelPage();
  LogTrace("< MainDisplayBodrelPageRecord");
}

void MainBodrelShowRecordNo(int n) {
  IOBodrelReadRecord(std::string(), MainBodrelRecord, n);
  // The copies are taken before the display, which can change the record's selected tag.
  MainBodrelStoredRecord = MainBodrelReadCopy = MainBodrelRecord;
  MainBodrelReadNo = n;
  MainDisplayBodrelPageRecord();
}

void MainAddWinePageState() {
  // State 0 means no winery, label or variety; a region alone does not count. State 2 holds until
  // all three are empty, while any other state becomes 1 as soon as one has text.
  const bool empty = FieldAddWineWinery.Text().empty() && FieldAddWineLabel.Text().empty() &&
                     FieldAddWineVariety.Text().empty();
  if (empty)
    MainAddWineEditState = 0;
  else if (MainAddWineEditState != 2)
    MainAddWineEditState = 1;
  MainRefreshButtons();
}

// A colour that is none of the five gives an empty word, which callers take as "no maturity
// known".
std::string MaturityWord(uint32_t colour, bool& whiteText) {
  whiteText = false;
  switch (colour) {
    case MaturityAgedColor: whiteText = true; return "AGED";
    case MaturityYoungColor: whiteText = true; return "YOUNG";
    case MaturityDrinkNowColor: return "DRINK NOW";
    case MaturityMatureColor: return "MATURE";
    case MaturityImprovingColor: return "IMPROVING";
    default: return std::string();
  }
}

void MainShowMaturity(const std::string& panel, const TBodrel& record, const std::string& button) {
  const uint32_t colour = IOBodrelMaturityColor(std::string(), record);
  bool white = false;
  const std::string word = MaturityWord(colour, white);
  // The button shows only with a known maturity, while the panel is always made visible. Without a
  // word the panel gets colour -1 and grey text; with one, the text is white for AGED and YOUNG
  // and black otherwise.
  PageSetVisible(button, !word.empty());
  if (PagesView.ShowMaturity)
    PagesView.ShowMaturity(panel, word, word.empty() ? -1 : int(colour), white ? 0xFFFFFF : word.empty() ? 0x808080 : 0);
  else
    PageSetText(panel, word.empty() ? "Wine Maturity" : word);
  PageSetVisible(panel, true);
}

void MainAddWineShowMaturity(const TBodrel& r) { MainShowMaturity("LblAddWineWineAge", r, "ButtonAddwineMaturity"); }
void MainBodrelShowMaturity(const TBodrel& r) { MainShowMaturity("LblBodrelWineAge", r, "BodrelButtonMaturity"); }

void MainBodrelFillTagList(const TBodrel& record) {
  if (!HasNames(record)) return;
  TStrList tags;
  // One entry for each tagged bottle in stock, in bottle order. The box's text is put back
  // afterwards, since replacing the list may change it. Without names the present list stays.
  for (int b = 0; b < record.Data.Qty; ++b) {
    std::string t = IOBodrelGetField(std::string(), record, fid::TagN, b);
    if (!t.empty()) tags.push_back(t);
  }
  const std::string keep = PageText("sBodrelTag");
  PageSetItems("sBodrelTag", tags);
  PageSetText("sBodrelTag", keep);
}

namespace {
void ChangeTagList(const std::string& tag, bool add) {
  TMainLockScope fill(MainUpdateLock);
  TStrList items = PageItems("sBodrelTag");
  const std::string keep = PageText("sBodrelTag");
  // Removing the tag first keeps it from standing in the list twice: adding one that is already
  // there moves it to the end.
  std::erase(items, tag);
  if (add) items.push_back(tag);
  PageSetItems("sBodrelTag", items);
  PageSetText("sBodrelTag", keep);
}
}  // namespace

void MainBodrelTagListAdd(const std::string& tag) { ChangeTagList(tag, true); }
void MainBodrelTagListRemove(const std::string& tag) { ChangeTagList(tag, false); }

void MainBodrelLogScrollToEnd() {
  if (PageVisible("MemoBodrelLog") && !PageText("MemoBodrelLog").empty()) PageScrollToEnd("MemoBodrelLog");
}

std::string MainBodrelWinemakerMemoText(const TBodrel& r) {
  std::string winemaker = IOBodrelGetField(std::string(), r, fid::WinemakerNotes);
  // The heading is looked for with both kinds of line break, so notes that already hold varietal
  // notes do not get them again. Otherwise they are joined for showing, and the record itself is
  // not changed.
  if (winemaker.find("Varietal Notes:/n") == std::string::npos &&
      winemaker.find("Varietal Notes:\r\n") == std::string::npos) {
    const std::string varietal = PagesVarietalNotes(StrDecodeLine(r.Wine.Names.Variety), r.Wine.TypeBits, true);
    if (!varietal.empty()) winemaker += (winemaker.empty() ? "" : "/n") + varietal;
  }
  return winemaker;
}

void MainRecordAddVarietalNotes(TBodrel& record) {
  // The size limit is applied before the varietal notes are added, so it works on the notes
  // already there. Unlike the memo text above, this changes the record.
  IOBodrelLimitNotesSize(std::string(), record);
  const std::string varietal = PagesVarietalNotes(StrDecodeLine(record.Wine.Names.Variety), record.Wine.TypeBits, true);
  if (varietal.empty()) return;
  if (!record.Data.WinemakerNotes.empty())
    record.Data.WinemakerNotes += "/n" + varietal;
  else
    record.Data.WinemakerNotes = StrTrim(varietal);
}

void MainWineLogShow(const std::string& text) {
  // The lock is held while waiting messages are handled, so a page read started by one of them
  // does nothing.
  ++MainUpdateLock;
  if (!text.empty()) MainProcessMessages();
  PageSetText("MemoBodrelLog", StrSlashNToCRLF(text));
  PageScrollToEnd("MemoBodrelLog");
  --MainUpdateLock;
}

// ---- Clearing.

void MainBodrelClearNotesMemos() {
  TMainLockScope fill(MainUpdateLock);
  PageSetText("BodrelWineryDetailsMemo", "");
  // Remembered as empty, so that the clearing does not pass for the user having removed the
  // details.
  MainBodrelRememberBox("BodrelWineryDetailsMemo");
  MainBodrelShowWinemakerNotes("", "");
  // Emptied details are no longer shown: a shown wine gets them back with
  // the next display.
  BgndResetWineryDetails();
}

void MainBodrelClearLabelImage() {
  // Index 1 of the page arrays is the Bodrel page and index 2 the add-wine page.
  MainPagePictureFile[1].clear();
  PageSetHint("BodrelLabelImage", "");
}

void MainAddWineClearLabelImage() { MainPagePictureFile[2].clear(); }
void MainAddWineClearWineryDetails() { PageSetText("AddWineWineryDetails", ""); }

// Puts a blank record on the page. The tag box and the memos are emptied first because the display
// works with what they hold.
void MainBodrelFieldsClear() {
  if (!MainFormExists() && !PagesView.Text) return;
  MainSetBodrelEditState(0);
  MainBodrelRecordNo = MainBodrelReadNo = 0;
  BodrelGridRow = 0;
  LogTrace("> Clearall: Get Tag list");
  TStrList tags = CallUpOr(RacksSlots.BodrelTagListItems, TStrList());
  // The list opens with an empty entry, so that no tag can be chosen; one that already begins so
  // is left alone.
  if (tags.empty() || !tags.front().empty()) tags.insert(tags.begin(), std::string());
  PageSetItems("sBodrelTag", tags);
  PageSetText("sBodrelTag", "");
  MainBodrelShownTag.clear();
  MainBodrelClearNotesMemos();
  MainBodrelRecord = BlankBodrel;
  // The stored copy is taken before the default notes and stock go in, so it stays the plain blank
  // record.
  MainBodrelStoredRecord = MainBodrelRecord;
  // Entries 10 and 11 are the defaults for the two user notes; a shorter list gives none.
  if (UserFieldDefaults.size() > 11) {
    IOBodrelSetField(std::string(), MainBodrelRecord, fid::UserNotes1, StrSlashNToCRLF(UserFieldDefaults[10]), 0);
    IOBodrelSetField(std::string(), MainBodrelRecord, fid::UserNotes2, StrSlashNToCRLF(UserFieldDefaults[11]), 0);
  }
  MainBodrelRecord.Data.WinemakerNotes.clear();
  // While records with zero stock are hidden, a new one starts with one bottle.
  if (BodrelHideZeroStock == "Y") MainBodrelRecord.Data.Qty = 1;
  MainDisplayBodrelPageRecord();
  PageSetText("sFieldBodrelCountry", "");
  PageSetText("sFieldBodrelSearch", "");
  // The remainder keeps the index within 0 to 2: page 4 would use entry 1.
  MainPageWineryWeb[MainPageNumber % 3].clear();
  MainPageWineryEmail[MainPageNumber % 3].clear();
  MainBodrelClearLabelImage();
  LogTrace("  Clearall: ClearFastCacheLists");
  IOBodrelClearBottleListCache();
  LogTrace("< Clearall");
}

void MainBodrelPageClear() {
  PageSetEnabled("ButtonBodrelConsensus", false);
  MainBodrelFieldsClear();
}

void MainFocusPageField() {
  switch (MainPageNumber) {
    case 0:
      if (PageCanFocus("SearchFor")) PageSetFocus("SearchFor");
      break;
    case 1:
      PageSetFocus(PageCanFocus("sFieldBodrelSearch") ? "sFieldBodrelSearch" : "sFieldBodrelWinery");
      break;
    case 2:
      PageSetFocus(PageCanFocus("sFieldAddWineSearch") ? "sFieldAddWineSearch" : "sAddWineWinery");
      break;
    default:
      break;
  }
}

void MainBodrelPageFillDropdowns() {
  TBodrel r = BlankBodrel;
  const int count = IOBodrelRecordCount(std::string(), r);
  // The four texts of every record: winery, label, a variety that is not a
  // blend, and the region in its display form.
  static const std::string none;
  // Holds pointers, not copies, one row per record. What they point to, the opened names, the
  // region map, held and none, must stay in place until the lists are built.
  std::vector<std::array<const std::string*, 4>> texts(size_t(std::max(count, 0)), {&none, &none, &none, &none});
  // A deque, because adding at its end does not move the texts already there; a vector would leave
  // the pointers dangling when it grows.
  std::deque<std::string> held;  // texts of records read one by one
  // Holding the shared pointer keeps these names alive while texts points into them.
  const std::shared_ptr<const std::vector<TOpenedNames>> opened = IOBodrelOpenedNames();
  // The display form of each region, looked up once.
  std::unordered_map<std::string, std::string> regions;
  // Entry 0 is not used, so 250 records need 251 entries. Any other size does not match the
  // bodrel, and the records are read one by one.
  if (opened && opened->size() == size_t(count) + 1) {
    // The names the open read.
    std::string key;
    for (int n = 1; n <= count; ++n) {
      const TOpenedNames& names = (*opened)[size_t(n)];
      // The zero character keeps region and code apart, so "ab" with "c" and "a" with "bc" do not
      // share a key.
      key.assign(names.Region).push_back('\0');
      key += names.CountryCode;
      auto region = regions.find(key);
      if (region == regions.end()) {
        r.Wine.Names.Region = names.Region;
        r.Data.CountryCode = names.CountryCode;
        // A pointer to a value in this map stays valid when later regions make it grow.
        region = regions.emplace(key, RefRegionForDisplay(r)).first;
      }
      texts[size_t(n - 1)] = {&names.Winery, &names.Label,
                              names.Variety.find(',') == std::string::npos ? &names.Variety : &none, &region->second};
    }
  } else {
    for (int n = 1; n <= count; ++n) {
      // A record that cannot be read keeps its four empty texts, which the lists leave out.
      if (!IOBodrelReadRecord(std::string(), r, n)) continue;
      auto& record = texts[size_t(n - 1)];
      record[0] = &held.emplace_back(r.Wine.Names.Winery);
      record[1] = &held.emplace_back(r.Wine.Names.Label);
      if (r.Wine.Names.Variety.find(',') == std::string::npos) record[2] = &held.emplace_back(r.Wine.Names.Variety);
      record[3] = &held.emplace_back(RefRegionForDisplay(r));
    }
  }
  // Values that differ only in case are offered once, in the spelling met
  // first, sorted without regard to case: the four lists at once.
  std::string csv[4];
  // One task per list. They share texts, which is only read here, and each writes its own csv
  // entry, so no lock is needed.
  ParallelSlices(4, 1, [&](size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i) {
      // Keyed by the upper-case text, sorted by it once filled.
      std::unordered_map<std::string, std::string> values;
      std::string key, decoded;
      for (const auto& record : texts) {
        const std::string& stored = *record[i];
        // Most names hold nothing to decode or trim: they are taken as stored.
        const std::string* text = &stored;
        if (stored.find('&') != std::string::npos || stored.find('\\') != std::string::npos ||
            (!stored.empty() && (uint8_t(stored.front()) <= ' ' || uint8_t(stored.back()) <= ' '))) {
          decoded = StrTrim(StrDecodeLine(stored));
          text = &decoded;
        }
        if (text->empty()) continue;
        key = StrUpperCase(*text);
        // An existing key is not replaced, so the spelling in the lowest record number stays: "Foo
        // Hill" followed by "FOO HILL" offers "Foo Hill".
        values.try_emplace(key, *text);
      }
      // Sorts pointers to the map's entries to spare copying the texts; the map is not changed
      // after this.
      std::vector<const std::pair<const std::string, std::string>*> sorted;
      sorted.reserve(values.size());
      for (const auto& entry : values) sorted.push_back(&entry);
      std::sort(sorted.begin(), sorted.end(), [](const auto* a, const auto* b) { return a->first < b->first; });
      TStrList items;
      items.reserve(sorted.size());
      for (const auto* entry : sorted) items.push_back(StrCsvKeepAsIs(entry->second));
      csv[i] = StrListToCsv(items);
    }
  });
  TField* places[4] = {&FieldBodrelWinery, &FieldBodrelLabel, &FieldBodrelVariety, &FieldBodrelRegion};
  for (int i = 0; i < 4; ++i) {
    // The text in the place is kept across the change of list, so filling the dropdowns does not
    // alter the record on show.
    const std::string shown = places[i]->Text();
    places[i]->SetCsv(csv[i]);
    places[i]->SetText(shown);
  }
  // Country and tag are kept in the same way, and both lists get an empty first entry so the box
  // can be left blank.
  const std::string country = PageText("sFieldBodrelCountry"), tag = PageText("sBodrelTag");
  TStrList countries = CountryNames;
  countries.insert(countries.begin(), std::string());
  PageSetItems("sFieldBodrelCountry", countries);
  PageSetText("sFieldBodrelCountry", country);
  TStrList tags = CallUpOr(RacksSlots.BodrelTagListItems, TStrList());
  if (tags.empty() || !tags.front().empty()) tags.insert(tags.begin(), std::string());
  PageSetItems("sBodrelTag", tags);
  PageSetText("sBodrelTag", tag);
}

}  // namespace drovel
