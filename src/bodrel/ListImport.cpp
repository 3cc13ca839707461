// Reading a text file of wines into a bodrel list: a backup or bodrel file
// (with the sections after its records) or a CSV or tab file of any other
// program, whose first line names the columns.
#include <QDate>
#include <QElapsedTimer>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>
#include <stdexcept>

#include "bodrel/BodrelFields.h"
#include "bodrel/BodrelIO.h"
#include "bodrel/ImportText.h"
#include "bodrel/ListBodrel.h"
#include "bodrel/RecordChanges.h"
#include "bodrel/RecordHelpers.h"
#include "bodrel/Restore.h"
#include "bodrel/TransactionLog.h"
#include "bodrel/Undo.h"
#include "common/Clock.h"
#include "common/Countries.h"
#include "common/Csv.h"
#include "common/Dates.h"
#include "common/DoConfirm.h"
#include "common/FieldNames.h"
#include "common/GuideSlots.h"
#include "common/LineCodec.h"
#include "common/Logger.h"
#include "common/Main.h"
#include "common/PagesSlots.h"
#include "common/Progress.h"
#include "common/RulesSlots.h"
#include "common/SettingsBodrel.h"
#include "common/SettingsPrinting.h"
#include "common/SettingsProgram.h"
#include "common/SettingsReference.h"
#include "common/Text1252.h"
#include "common/TextFiles.h"
#include "common/Usefull.h"
#include "common/WindowSlots.h"

namespace drovel {

namespace {

// Files are read whole; nothing a collection needs comes near this.
constexpr int MaxImportBytes = 512 * 1024 * 1024;

}  // namespace

// The size is tested before the read, so an oversized file is not taken into memory. Both members
// are reset first, so a failed open leaves no earlier text to be read.
bool TImportText::Open(const std::string& file, bool fromOtherPrograms) {
  bytes_.clear();
  pos_ = 0;
  const int size = FileGetSize(file);
  if (size < 0 || size > MaxImportBytes) return false;
  if (!FileReadBytes(file, bytes_)) return false;
  if (fromOtherPrograms) ConvertUtf8();
  return true;
}

// The text a, CR LF, CR LF, b gives a, an empty line and b. A line of the file that itself reads
// EOF cannot be told from the end, and the import relies on that: such lines close its sections.
std::string TImportText::Next() {
  if (pos_ >= bytes_.size()) return "EOF";
  size_t end = bytes_.find_first_of("\r\n", pos_);
  if (end == std::string::npos) end = bytes_.size();
  std::string line = bytes_.substr(pos_, end - pos_);
  pos_ = end;
  if (pos_ < bytes_.size() && bytes_[pos_] == '\r') ++pos_;
  if (pos_ < bytes_.size() && bytes_[pos_] == '\n') ++pos_;
  return line;
}

// Plain ASCII reads the same in both encodings and needs no work. Invalid UTF-8 without a mark is
// kept byte for byte, but with a mark the text is converted in spite of errors, since the mark has
// already named the encoding.
void TImportText::ConvertUtf8() {
  const bool bom = bytes_.size() >= 3 && bytes_.compare(0, 3, "\xEF\xBB\xBF") == 0;
  if (bom) bytes_.erase(0, 3);
  const bool multiByte =
      std::any_of(bytes_.begin(), bytes_.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  if (!multiByte) return;
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString text = decoder.decode(QByteArrayView(bytes_.data(), qsizetype(bytes_.size())));
  if (decoder.hasError() && !bom) return;  // not UTF-8: Windows-1252 as it stands
  bytes_ = FromQString(text);
}

namespace {

// Entries 0..122 are the fields a heading can name; 123 ends the table.
constexpr int ImportColumns = 123;
constexpr int Reserved = 108;
// The position in this table is also the index of the offered names, so a name found at some index
// gives its field ID at the same index. Several entries share the ID Reserved; a search by name
// stops at the first that fits.
const std::array<int, ImportColumns + 1> ImportFieldIDs = {
    168, 169, 170, 171, 172, 173, 174, fid::Rating,                            // 0..7
    175, 176, 177, 178, 179, 180, 181, 182,                                    // Wine Type .. Barcode
    183, 184, 185, 186, 187, 188, 189, 190, 191, 192, 196, 193,                // user fields and notes
    194, 195, 197, 198,                                                        // Purchased .. Log
    89, 90, 91, 92, 93, 94, 95, 96, 97, 98, 99, 100,                           // Tag 1 .. Tag 12
    199, 200, 201, 202, 203, 204, 205, 206, 207, 208, 209, 210, 211, 212,      // Modified .. Actual Cost
    267, 268, fid::Www, fid::AverageRating, fid::DrovelID, fid::EndExport,     // 58..63
    Reserved, Reserved, Reserved, Reserved, Reserved, Reserved, Reserved, Reserved,  // 64..95
    Reserved, Reserved, Reserved, Reserved, Reserved, Reserved, Reserved, Reserved,
    Reserved, Reserved, Reserved, Reserved, Reserved, Reserved, Reserved, Reserved,
    Reserved, Reserved, Reserved, Reserved, Reserved, Reserved, Reserved, Reserved,
    136, 135, 138, 139, 140, 142, 143, 144, 145, 146, 147,                     // Month .. Total$
    Reserved, Reserved, Reserved,                                              // 107..109
    149, 105, 151, 152, 153, 154, 155, 158, 157, 156, 159,                     // LabelID .. Trophies
    Reserved, 150, fid::EndImport};

// The record line field a column of this field fills; -1 for none.
int ImportRecordIndex(int id) {
  if (id == fid::Www) return rfi::Www;  // the catalogue gives the web address no record field of its own
  const int index = TListRecord::xIDToRecordFieldIndex(id);
  return index > rfi::RecordID && index < RecordLineFieldCount ? index : -1;
}

// The names offered for matching, in table order.
TStrList ImportOfferedNames() {
  TStrList names;
  names.reserve(ImportColumns);
  for (int i = 0; i < ImportColumns; ++i) names.push_back(StrReplacedExact(FieldCaptionByID(ImportFieldIDs[size_t(i)]), "2005", ""));
  return names;
}

bool HoldsAt(const std::string& line, size_t at, const std::string& name) {
  return line.size() >= at + name.size() && StrSameText(line.substr(at, name.size()), name);
}

// The day number of a date text, day 0 being 30 December 1899; false when
// it is no date.
bool DayNumber(const std::string& text, double& day) {
  // An empty date would read as today's and invent a peak year.
  if (StrTrim(text).empty()) return false;
  const QDate date = StrToDateMultiLang(text);
  if (!date.isValid()) return false;
  day = double(QDate(1899, 12, 30).daysTo(date));
  return true;
}

std::string CollapseBlanks(std::string text) {
  size_t at;
  while ((at = text.find("  ")) != std::string::npos) text.erase(at, 1);
  return text;
}

// Everything one import works on.
class TImport {
 public:
  TImport(TListBodrel& list, const std::string& file, const std::string& kind, const std::string& letters,
          const std::string& header, int lineCount, bool quiet)
      : list_(list), file_(file), kind_(kind), header_(header), lineCount_(lineCount), quiet_(quiet) {
    // The padding lets Letter() ask for a number past the end of a short choice string and get N.
    letters_ = letters + std::string(17, 'N');
    restore_ = kind == "RestoreCSV" || kind == "RestoreBXT";
    separator_ = kind == "Tab" ? '\t' : ',';
    // A password in item 1 of the header means that the record lines must be unscrambled before
    // they are split.
    scrambled_ = !StrTrim(StrCsvGetItem(1, header)).empty();
    offered_ = ImportOfferedNames();
    columnMap_.fill(-1);
    today_ = StrFromDate(DateToday());
    for (int k = 0; k < 12; ++k) defaults_[size_t(k)] = StrListGetItem(k, UserFieldDefaults);
    year_ = std::to_string(DateToday().year());
  }

  void Run();
  bool Ok() const { return ok_; }
  int Found() const { return found_; }
  TImportSummary Summary() const {
    TImportSummary summary;
    // ok_ falls on a heading failure, a missing file, a cancelled question or a full bodrel;
    // terminated_ means the program is closing. An exception sets none of them, so
    // ImportFromFile() corrects this value itself.
    summary.Completed = ok_ && !stop_ && !terminated_;
    summary.DataLines = dataLines_;
    summary.IgnoredColumns = ignoredHeadings_;
    summary.LogRestored = logRestored_;
    summary.MergedInto = mergedInto_;
    return summary;
  }

 private:
  bool Letter(int n) const { return letters_[size_t(n - 1)] == 'Y'; }
  void ShowBodrelPage() {
    if (!quiet_) CallUp(WindowSlots.MainShowBodrelPage);
  }
  void ReadLine();
  std::string FirstItem() const { return StrCsvGetItem(0, line_); }
  bool MatchHeadings(const std::string& heading);
  int MatchName(const std::string& h, const std::string& u) const;
  void TakeCaptions(const std::string& heading);
  void Records();
  bool IsDataLine() const;
  void ReadRecord(const std::string& line);
  void GuideLookup();
  void AddRecord();
  bool SectionCheck(int letter, const std::string& name, bool advance);
  TStrList SectionLines();
  void Sections();
  bool Pump();

  TListBodrel& list_;
  std::string file_, kind_, letters_, header_;
  std::string today_, year_;
  // The user fields' and notes' defaults that every record starts with.
  std::array<std::string, 12> defaults_;
  int lineCount_;
  bool quiet_;
  bool restore_ = false;
  char separator_ = ',';
  bool scrambled_ = false;
  TStrList offered_;
  std::array<int, ImportColumns + 1> columnMap_{};

  TImportText text_;
  std::string line_;
  TListRecord record_, existing_;
  // The record fields the current line gives a value (a cell or the guide),
  // by record field index: a merge changes no other field of the wine held.
  std::bitset<RecordLineFieldCount> given_;
  std::set<int> mergedInto_;
  int dataLines_ = 0;
  int found_ = 0;
  bool ok_ = true;
  bool stop_ = false;
  bool terminated_ = false;
  bool logRestored_ = false;
  bool keepZero_ = true;
  bool askZero_ = true;
  QElapsedTimer sincePump_;
  TStrList cells_;
  TStrList ignoredHeadings_;
};

// A single empty line is skipped; after two in a row line_ stays empty and the caller has to pass
// it over. Past the end this goes on giving EOF, so loops that wait for EOF finish even in a file
// cut short.
void TImport::ReadLine() {
  for (int attempt = 0; attempt < 2; ++attempt) {
    line_ = text_.Next();
    if (!line_.empty() && line_[0] == '?') line_.erase(0, 1);
    line_ = StrCsvTrimEnd(line_);
    if (!line_.empty()) return;
  }
}

// Messages are let through often enough for the window to stay alive, not
// once per line: a quiet import of thousands of lines would spend its time
// there. True when the program is ending.
bool TImport::Pump() {
  if (sincePump_.isValid() && sincePump_.elapsed() < 20) return false;
  sincePump_.start();
  return MainProcessMessages();
}

// Both the heading and its field name, in capitals, are compared with each caption, and the field
// name also with the caption's own field name. The first entry in table order wins. Empty names
// are left out, since an empty heading would equal them.
int TImport::MatchName(const std::string& h, const std::string& u) const {
  for (int i = 0; i < ImportColumns; ++i) {
    const std::string& name = offered_[size_t(i)];
    if (name.empty()) continue;
    const std::string upper = StrUpperCase(name);
    if (h == upper || u == upper ||
        u == StrUpperCase(StrReplacedExact(FieldNameFromCaption(name), "2005", ""))) {
      return i;
    }
  }
  return -1;
}

// Fills columnMap_ from the heading line. A quiet import collects unknown headings and goes on;
// otherwise the user picks a field or the column is left out. False comes only from a heading that
// reads EOF, as an empty file gives, in an import that is not quiet.
bool TImport::MatchHeadings(const std::string& heading) {
  columnMap_.fill(-1);
  TStrList cells;
  StrSplitToList(separator_, heading, cells);
  for (size_t i = 0; i < cells.size() && i < size_t(ImportColumns); ++i) {
    std::string h = StrUpperCase(cells[i]);
    if (h == "_CONTRIBUTED") h = "CONTRIBUTED";
    // Blanks around a heading are no part of its name.
    const std::string u = StrUpperCase(FieldNameFromCaption(StrTrim(h)));
    if (StrTrim(h) == "TYPE") h = "WINE TYPE";
    const std::string trimmed = StrTrim(h);
    int match = MatchName(trimmed, u);
    if (match < 0 && quiet_) {
      if (!trimmed.empty()) ignoredHeadings_.push_back(cells[i]);
      continue;
    }
    if (match < 0) {
      if (h == "EOF") {
        ConfirmMsgText(
            "Incorrect Text File Format !\r\n\r\nThe file must be a standard text file.\r\n"
            "Every line must be terminated by both CR and LF characters.\r\n\r\n"
            "If the file is a Backup CSV file, do not open then save the file with any program other than "
            "The Droveled Bodrel");
        return false;
      }
      if (!trimmed.empty()) {
        TStrList choices;
        for (const std::string& name : offered_) {
          if (name.empty() || name == "Reserved" || name == "Ignore" || name == "EndExport") continue;
          if (std::find(choices.begin(), choices.end(), name) == choices.end()) choices.push_back(name);
        }
        const std::string chosen = CallUpOr(PagesSlots.FldSelectPickField, trimmed, trimmed, StrListToCsv(choices),
                                            "Please select a field for \"" + trimmed + "\".");
        for (int k = 0; k < ImportColumns && !chosen.empty(); ++k) {
          if (StrSameText(offered_[size_t(k)], chosen)) {
            match = k;
            break;
          }
        }
      }
    }
    if (match >= 0) {
      columnMap_[i] = ImportFieldIDs[size_t(match)];
    } else if (!trimmed.empty()) {
      ErrorReport(324, "I do not understand the heading \"" + trimmed +
                           "\" in the first line of the file.  Information in that column will be ignored.");
    }
  }
  return true;
}

void TImport::TakeCaptions(const std::string& heading) {
  TStrList cells;
  StrSplitToList(separator_, heading, cells);
  // These are cell positions in the heading line of the program's own files, not indexes of
  // ImportFieldIDs, where 36 is Tag 5. Cells 16 to 21 and 36 to 39 caption user fields 1 to 10,
  // cells 24 and 40 the two notes.
  static constexpr int Columns[UserFieldCaptionCount] = {16, 17, 18, 19, 20, 21, 36, 37, 38, 39, 24, 40};
  if (UserFieldCaptions.size() < size_t(UserFieldCaptionCount)) UserFieldCaptions.resize(UserFieldCaptionCount);
  for (int k = 0; k < UserFieldCaptionCount; ++k) {
    const std::string caption = StrTrim(StrDecodeLine(StrListGetItem(Columns[k], cells)));
    if (!caption.empty()) UserFieldCaptions[size_t(k)] = caption;
  }
  // The headings of this file are matched next and may carry the captions just taken.
  offered_ = ImportOfferedNames();
}

// The line is left in line_, so a log heading refused here also ends the loop in Records() and is
// still there for SectionCheck().
bool TImport::IsDataLine() const {
  const std::string first = FirstItem();
  if (first == "EOF" || line_.empty()) return false;
  if (HoldsAt(line_, 0, "Bodrel Log") || HoldsAt(line_, 0, "Extra Winery Details") ||
      HoldsAt(line_, 0, "\"Extra Winery Details")) {
    return false;
  }
  return !HoldsAt(line_, 1, "Bodrel Log");
}

// Starts from defaults, lays the line's cells over them, then the guide's names, and tidies the
// result last. given_ keeps apart what the line supplied from what is only a default, which
// AddRecord() needs when it merges.
void TImport::ReadRecord(const std::string& line) {
  TListRecord& r = record_;
  r.Clear();
  ++dataLines_;
  r.SetQtyInt(1);
  r.SetQtyPerCaseInt(12);
  r.SetModified(today_);
  r.SetRefYr(year_);
  for (int k = 0; k < 10; ++k) {
    // User fields 1 to 6 and 7 to 10 are two separate runs: k 5 is User Field 6, and k 6 starts
    // again at User Field 7.
    r.SetStr(k < 6 ? rfi::UserField1 + k : rfi::UserField7 + k - 6, defaults_[size_t(k)]);
  }
  // Notes hold line breaks in their line form, "/n", as the defaults do.
  r.SetUserNotes1(defaults_[10]);
  r.SetUserNotes2(defaults_[11]);
  r.SetStr(rfi::DrovelID, std::string());  // every record line field present

  // A record line of the program's own files holds its fields in their
  // stored form; a line of another program holds plain text.
  if (restore_) {
    StrCsvToList(line, cells_);
  } else {
    StrSplitToList(separator_, line, cells_);
  }
  given_.reset();
  for (size_t i = 0; i < cells_.size() && i < size_t(ImportColumns); ++i) {
    if (columnMap_[i] < 0) continue;
    const int index = ImportRecordIndex(columnMap_[i]);
    if (index < 0) continue;
    const std::string cell = StrTrim(cells_[i]);
    r.SetFieldStr(index, cell);
    // An empty cell is not counted as given, so a merge leaves the held wine's text in that field.
    given_.set(size_t(index), !cell.empty());
  }
  r.SetBarcode(StrRemoveChar(r.GetBarcode(), '\''));
  if (Letter(11)) GuideLookup();
  if (r.GetLabel() == r.GetWinery()) r.SetLabel(std::string());

  double hold = 0, drink = 0;
  if (StrTrim(r.GetBest()).empty() && !StrTrim(r.GetVintage()).empty() && DayNumber(r.GetHoldUntil(), hold) &&
      DayNumber(r.GetDrinkBy(), drink)) {
    // The middle of the drinking window becomes the best year. Hold until 1 January 2010, day
    // 40179, rounds to 110 years after 1900; drink by 1 January 2016 is 2191 days later, half of
    // which rounds to 3 years, so the result is 2013.
    const int year = RoundHalfEven(hold / 365.25) + 1900 + RoundHalfEven((drink - hold) / 365.25 / 2);
    // Only a year from 1876 to 2124 that is later than the vintage is taken; year and vintage are
    // compared in their byte form.
    if (year > 1875 && year < 2125 && IOBodrelYearToByte(year) > r.GetVintageByte()) {
      r.SetBest(std::to_string(year));
      given_.set(rfi::Best);
    }
  }

  std::string variety = r.GetVariety();
  // Merlot/Shiraz and Merlot/ Shiraz both become Merlot, Shiraz. The form with the blank is
  // replaced first, and blanks still doubled are collapsed at the end.
  variety = StrReplaced(variety, "/ ", ", ");
  variety = StrReplaced(variety, "/", ", ");
  r.SetVariety(CollapseBlanks(variety));

  if (!quiet_ && kind_ != "RestoreCSV" && GuideSlots.RefCleanWineName) {
    TBodrel old = BlankBodrel;
    r.ToOldRecord(old);
    GuideSlots.RefCleanWineName(old, false);
    TListRecord cleaned;
    cleaned.FromOldRecord(old);
    r.SetWinery(cleaned.GetWinery());
    r.SetLabel(cleaned.GetLabel());
    r.SetVariety(cleaned.GetVariety());
  }
}

// Looks the wine up by its ID or by a barcode that reads as a number other than 0; any other
// barcode is passed as empty. On a hit the guide's names, type and country replace those of the
// line.
void TImport::GuideLookup() {
  TListRecord& r = record_;
  const uint32_t kvl = r.GetKvlWineIDInt();
  const std::string barcode = StrTrim(r.GetBarcode());
  const bool barcodeNumber = StrToFloatLenient(barcode) != 0;
  if (kvl == 0 && !barcodeNumber) return;
  TBodrel wine = BlankBodrel;
  if (!CallUpOr(RulesSlots.IOBodrelImportGuideWine, false, kvl, barcodeNumber ? barcode : std::string(), wine)) {
    return;
  }
  ++found_;
  TListRecord guide;
  guide.FromOldRecord(wine);
  r.SetWinery(guide.GetWinery());
  r.SetLabel(guide.GetLabel());
  r.SetVariety(guide.GetVariety());
  r.SetWineType(WineTypeLetter(wine.Wine.TypeBits));
  r.SetCountry(guide.GetCountry());
  // Marked as given so that a merge takes them over although the line may have had no such cells.
  for (int index : {rfi::Winery, rfi::Label, rfi::Variety, rfi::WineType, rfi::Country}) given_.set(size_t(index));
}

// Decides for the record just read: pass over, merge into an equal wine, or append. A line without
// winery, variety and label is passed over. A quiet import neither completes the region nor merges
// nor asks, whatever the letters say.
void TImport::AddRecord() {
  TListRecord& r = record_;
  const std::string name = r.GetWinery() + r.GetVariety() + r.GetLabel();
  const int qty = r.GetQtyInt();
  bool passOver = name.empty() || (qty == 0 && !keepZero_);
  int existing = 0;
  if (!passOver && !quiet_) {
    const std::string country = StrTrim(r.GetCountry());
    // This switches the country in use beyond this record; Records() puts the earlier one back
    // after the last line.
    if (!country.empty()) IniSelectCountry(IniCountryNameOf(country));
    if (StrTrim(r.GetRegion()).empty() && !StrTrim(r.GetWinery()).empty() && GuideSlots.RefFindExactWine) {
      TBodrel wine = BlankBodrel;
      TWineFilter filter;
      filter.Wine.Names.Winery = r.GetWinery();
      if (GuideSlots.RefFindExactWine(wine, filter) > 0) {
        r.SetRegion(StrDecodeLine(wine.Wine.Names.Region));
        given_.set(rfi::Region);
      }
    }
    // The list also holds what this import has added, so two equal lines of one file end in one
    // record. IndexOf() gives -1 for none, hence the test above 0.
    if (Letter(9) && qty != 0) {
      const int at = list_.IndexOf(r);
      if (at > 0) {
        existing = at;
        existing_.CopyFrom(list_.SelectRecord(at));
      }
    }
  }
  // Asked once, at the first line with zero bottles; the answer holds for the rest of the file.
  // Any answer but yes or no clears ok_, and Records() then stops without adding this line.
  if (!passOver && !quiet_ && qty == 0 && askZero_) {
    askZero_ = false;
    const int answer = ConfirmYesNo(
        0,
        "Caution: line " + std::to_string(dataLines_) + " containing " + r.sWineName() +
            " has zero bottles.\r\n\r\nTo minimise the number of records in the bodrel database we recommend you "
            "do not import empty records.\r\n\r\nDo you want to ignore records which have a quantity of zero?\r\n"
            "   Press \"Yes\" to ignore these lines with Zero bottles\r\n"
            "   Press \"No\" to place each wine with zero bottles in separate records",
        false);
    if (answer == mrYes) {
      keepZero_ = false;
      passOver = true;
    } else if (answer == mrNo) {
      keepZero_ = true;
    } else {
      ok_ = false;
    }
  }
  // Quotes are rare: the joined tags tell whether any tag holds one.
  const bool quoted = r.GetTags().find_first_of("\"'") != std::string::npos;
  for (int b = 0; quoted && b < r.BottleCount(); ++b) {
    std::string tag = r.GetBottleTag(b);
    if (tag.find_first_of("\"'") == std::string::npos) continue;
    StrRemoveCharInPlace(tag, '"');
    StrRemoveCharInPlace(tag, '\'');
    r.SetBottleTag(b, tag);
  }
  if (ok_ && !passOver) {
    if (existing > 0) {
      // The wine held with what the line gives: its other fields stay as
      // they are.
      const TListRecord& old = existing_;
      TListRecord merged;
      merged.CopyFrom(old);
      const TStrList& fields = r.StringList();
      for (int index = 0; index < RecordLineFieldCount && size_t(index) < fields.size(); ++index) {
        // These fields are joined or added up further down; copying them here would lose what the
        // held wine has.
        const bool own = index == rfi::Qty || (index >= rfi::Tags && index <= rfi::RackRows) ||
                         index == rfi::UserNotes1 || index == rfi::UserNotes2 || index == rfi::WinemakerNotes;
        if (given_.test(size_t(index)) && !own) merged.SetStr(index, fields[size_t(index)]);
      }
      merged.SetModified(r.GetModified());
      // Without a notes cell the record holds the default notes, and merging those would bring
      // them into the held wine's own.
      if (given_.test(rfi::UserNotes1)) {
        merged.SetUserNotes1(IOBodrelMergeNotes(old.GetUserNotes1(), r.GetUserNotes1()));
      }
      if (given_.test(rfi::UserNotes2)) {
        merged.SetUserNotes2(IOBodrelMergeNotes(old.GetUserNotes2(), r.GetUserNotes2()));
      }
      if (given_.test(rfi::WinemakerNotes)) {
        merged.SetWinemakerNotes(IOBodrelMergeNotes(old.GetWinemakerNotes(), r.GetWinemakerNotes()));
      }
      const int oldCount = merged.BottleCount(), newCount = r.BottleCount();
      struct TBottle { std::string Tag, Name, Col, Row; };
      std::vector<TBottle> bottles;
      // Held bottles come first and keep their order; the new ones follow. All are gathered before
      // the four lists are emptied below, which would otherwise lose the held tags and rack
      // places.
      for (int b = 0; b < oldCount; ++b) {
        bottles.push_back({merged.GetBottleTag(b), merged.GetBottleRackName(b), merged.GetBottleRackCol(b),
                           merged.GetBottleRackRow(b)});
      }
      for (int b = 0; b < newCount; ++b) {
        bottles.push_back({r.GetBottleTag(b), r.GetBottleRackName(b), r.GetBottleRackCol(b), r.GetBottleRackRow(b)});
      }
      // 5 held and 3 new give 8; 32000 and 1000 stop at 32767. A negative quantity counts as 0.
      merged.SetQtyInt(std::min(32767, std::max(0, r.GetQtyInt()) + std::max(0, old.GetQtyInt())));
      merged.SetTags(std::string());
      merged.SetRackNames(std::string());
      merged.SetRackCols(std::string());
      merged.SetRackRows(std::string());
      for (size_t b = 0; b < bottles.size(); ++b) {
        merged.SetBottleTag(int(b), bottles[b].Tag);
        merged.SetBottleRackName(int(b), bottles[b].Name);
        merged.SetBottleRackCol(int(b), bottles[b].Col);
        merged.SetBottleRackRow(int(b), bottles[b].Row);
      }
      merged.SetRecordIDInt(existing);
      list_.SetRecord(existing, merged);
      mergedInto_.insert(existing);
    } else if (qty > 0 || keepZero_) {
      // An empty list counts 0, so the first record goes to 1; with three records Count() is 4,
      // the next free position.
      const int position = std::max(list_.Count(), 1);
      if (position > BodrelCapacity) {
        // Clearing ok_ ends Records() and also keeps SectionCheck() from accepting any section;
        // the records added so far stay.
        ok_ = false;
        stop_ = true;
        ErrorReport(322, "This bodrel is FULL.\r\nPlease remove entries with zero stock (See Bodrel,Remove) or "
                         "create a new bodrel.");
        return;
      }
      LogTrace("Import # " + std::to_string(position));
      // The next line starts the record afresh; only the page's names
      // still read it.
      if (!quiet_ && PagesSlots.MainBodrelPageShowListRecordNames) {
        TListRecord added = r;
        list_.AddTaken(std::move(added), position);
      } else {
        list_.AddTaken(std::move(r), position);
      }
    }
  }
  if (!quiet_ && PagesSlots.MainBodrelPageShowListRecordNames) {
    PagesSlots.MainBodrelPageShowListRecordNames(r.GetWinery(), r.GetLabel(), r.GetVariety());
  }
}

// Starts with the heading still in line_ and reads on from there. The end is tested at the top,
// before the next read, so the line that ended the records is still in line_ for Sections().
void TImport::Records() {
  const std::string country = UserCountry;
  if (!quiet_) MainProgressBarInit(3, 1, lineCount_, "Importing", "Importing Records", true);
  const std::string wines = std::to_string(lineCount_ - 1);
  if (!quiet_) MainStatusText("Please wait... Importing " + wines + " wines");
  int passes = 0;
  for (;;) {
    if (FirstItem() == "EOF" || HoldsAt(line_, 0, "Bodrel Log") || HoldsAt(line_, 1, "Bodrel Log")) break;
    if (stop_ || !ok_) break;
    if (Pump()) {
      terminated_ = true;
      break;
    }
    if (!quiet_) {
      MainProgressBarStep(3, passes, true);
      ShowBodrelPage();
      MainStatusText("Please wait... Importing wine " + std::to_string(dataLines_) + " of " + wines + " wines");
    }
    ++passes;
    ReadLine();
    // Without letter 1 the lines are still read, since the sections lie behind them.
    if (!IsDataLine() || !Letter(1)) continue;
    std::string line = line_;
    if (scrambled_) {
      line = IOBodrelUnscrambleLine(dataLines_ + 1, line, StrCsvGetItem(1, header_));
      if (line.empty()) {
        // An unreadable line must be counted as well: the number goes into the unscrambling, and a
        // line left out would shift it for the lines after.
        ++dataLines_;
        LogTrace("Import: line " + std::to_string(dataLines_) + " cannot be read without its access password");
        continue;
      }
    }
    ReadRecord(line);
    AddRecord();
  }
  if (!quiet_ && UserCountry != country) IniSelectCountry(country);
  if (!quiet_) MainProgressBarDone(3, true);
}

// Tells whether the current line names the section and the section is chosen. With advance it
// moves to the section's first line, or runs through an unwanted section to its EOF. A name that
// does not fit leaves the line for the next check, so a file may lack sections but must have them
// in the order asked.
bool TImport::SectionCheck(int letter, const std::string& name, bool advance) {
  if (FirstItem() == "EOF") ReadLine();
  const bool named = StrSameText(StrRemoveChar(FirstItem(), '"'), name);
  if (ok_ && restore_ && named && Letter(letter)) {
    if (!advance) return true;
    ReadLine();
    // A section with nothing in it gives false, so what the program holds for it is not replaced
    // by an empty list.
    return FirstItem() != "EOF";
  }
  if (named && advance) {
    do ReadLine();
    while (FirstItem() != "EOF");
  }
  return false;
}

TStrList TImport::SectionLines() {
  TStrList lines;
  while (FirstItem() != "EOF") {
    lines.push_back(line_);
    ReadLine();
  }
  return lines;
}

void TImport::Sections() {
  struct TSection {
    int Letter;
    const std::string* Name;
    const char* Status;
  };
  // The order has to be that of the sections in the file, because a name already passed by is not
  // looked for again. Each number is the letter that chooses the section.
  const TSection sections[] = {
      {2, &BodrelLogSectionName, "Please wait... Importing Bodrel Log"},
      {3, &WineryDetailsSectionName, "Importing Winery Details"},
      {4, &RacksSectionName, "Importing Racks"},
      {5, &RulesSectionName, "Importing Rules"},
      {6, &ReportTemplatesSectionName, "Importing Reports"},
      {7, &BackupsSectionName, "Importing Backup List"},
      {10, &ConfigSectionName, "Importing Configuration"},
  };
  for (const TSection& s : sections) {
    if (MainProcessMessages()) {
      terminated_ = true;
      return;
    }
    if (!SectionCheck(s.Letter, *s.Name, true)) continue;
    if (!quiet_) MainStatusText(s.Status);
    TStrList lines = SectionLines();
    switch (s.Letter) {
      case 2: {
        const std::string bodrel = OpenBodrelFile.empty() ? IOBodrelFullName(BodrelFileName) : OpenBodrelFile;
        // The pending entry belongs to the log being replaced; left in place, it would still be
        // waiting when Commit() writes pending entries at the end.
        LogDropPending();
        LogCreateLogfile(bodrel);
        for (const std::string& line : lines) LogAppendRawLine(bodrel, line);
        logRestored_ = true;
        break;
      }
      case 3:
        WineryDetailsLines = std::move(lines);
        WineryDetailsChanged = true;
        break;
      case 4:
        RackLines = std::move(lines);
        IOBodrelSetChanged();
        break;
      case 5: RuleLines = std::move(lines); break;
      case 6: ReportTemplateLines = std::move(lines); break;
      case 7: BackupList = std::move(lines); break;
      default: IOBodrelRestoreConfig(lines); break;
    }
  }
}

// The order matters: captions before headings, headings before records, and records before the
// sections that follow them in the file.
void TImport::Run() {
  ShowBodrelPage();
  if (quiet_) askZero_ = false;
  if (!FileExists(file_)) {
    if (!quiet_) ErrorReport(0, "Could not find " + file_);
    ok_ = false;
    return;
  }
  for (int p = 1; p < list_.Count(); ++p) list_.SelectRecord(p).SetRecordIDInt(p);
  // Caught in ImportFromFile(), which reports it; a missing file is reported above and ends the
  // run without an exception.
  if (!text_.Open(file_, !restore_)) throw std::runtime_error("unreadable");
  ReadLine();
  if (FirstItem() == BodrelMagic) {
    ReadLine();
    if (SectionCheck(8, "Record ID", false)) TakeCaptions(line_);
  }
  std::string heading = restore_ ? StrDecodeLine(line_) : line_;
  // The list numbers its records itself, so the file's record numbers must not match under their
  // own name. This has to follow the SectionCheck() above, which looks for the name Record ID.
  StrReplaceText(heading, "Record ID", "Reserved");
  StrReplaceText(heading, "Ignore", "Reserved");
  if (Letter(1) && !MatchHeadings(heading)) ok_ = false;
  if (!ignoredHeadings_.empty()) {
    LogTrace("Import: columns ignored in " + file_ + ": " + StrListToCsv(ignoredHeadings_));
  }
  if (!ok_) return;
  Records();
  Sections();
}

// Leaves the storage busy section and the import flag however the import
// ends.
class TImportScope {
 public:
  // The earlier state of UndoSuspended is kept, so an import begun while undo was already
  // suspended leaves it suspended.
  TImportScope() : undo_(UndoSuspended) {
    IOBodrelBusyEnter();
    BodrelImporting = true;
    UndoSuspended = true;
  }
  ~TImportScope() {
    UndoSuspended = undo_;
    BodrelImporting = false;
    IOBodrelBusyLeave();
  }
  TImportScope(const TImportScope&) = delete;
  TImportScope& operator=(const TImportScope&) = delete;

 private:
  bool undo_;
};

}  // namespace

void TListBodrel::LoadFromFile(const std::string& file, bool quiet) {
  // The header's passwords, so that the lines of a protected bodrel whose
  // password was given are read, not taken as text.
  std::string header = IOBodrelReadHeaderPasswords(file);
  if (header == HeaderPasswordError) header.clear();
  // Quiet, the letters choose the records and letter 12; otherwise letters 4 and 7 add the racks
  // and the backup list. Letters 9 and 11 are N in both, so nothing is merged or looked up in the
  // guide.
  ImportFromFile(file, "RestoreBXT", quiet ? "YNNNNNNNNNNY" : "YNNYNNYNNNNY", header, 0, quiet);
}

void TListBodrel::ImportFromFile(const std::string& file, const std::string& kind, const std::string& letters,
                                 const std::string& header, int lineCount, bool quiet) {
  // Declared first and so destroyed last: the log is closed and the dropdown lists are rebuilt
  // while the import flag still stands.
  TImportScope scope;
  TImport import(*this, file, kind, letters, header, lineCount, quiet);
  bool failed = false;
  try {
    import.Run();
  } catch (...) {
    // The exception ends here so that the steps below still run and the log is written out and
    // closed after a failed import too.
    failed = true;
    // What was read stays; the user learns where the reading stopped.
    ErrorReport(311, "Cannot read " + StrUpperCase(file) + "\r\n\r\nThe import stopped after line " +
                         std::to_string(import.Summary().DataLines) + " of its wines.");
  }
  if (!quiet) MainStatusText(std::string());
  Commit();
  MainBusyOn();
  if (!quiet) {
    CallUp(PagesSlots.MainResetCurrentPage);
    if (!failed && import.Ok()) IOBodrelCreateDropdownLists();
  }
  MainBusyOff();
  LogTrace("Barcodes Found = " + std::to_string(import.Found()));
  LastImport = import.Summary();
  // An exception leaves ok_ as it was, so the summary alone could call the import complete.
  if (failed) LastImport.Completed = false;
}

}  // namespace drovel
