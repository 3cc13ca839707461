/*
 * Reads and writes the program's settings through one table in which a row ties a key to a
 * variable, a stored form, defaults and rules. IniReadWriteIniFile loads the file and walks the
 * rows in the same order for both directions; IniReadWriteKey decides for each key whether the
 * file's text or the variable's counts. The order of the rows matters, since their rules use what
 * earlier rows have settled and prepare what later rows see. The default groups and the key list
 * come from the same table. Passwords have forms of their own, and files are replaced through a
 * temporary file and a rename.
 */
#include "common/IniFile.h"
#include "common/SettingsBodrel.h"
#include "common/SettingsPrinting.h"
#include "common/SettingsProgram.h"
#include "common/SettingsRacks.h"
#include "common/SettingsReference.h"
#include "common/SettingsWindow.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>

// Settings are single-byte text: no conversion, and only the char form. The
// templates are instantiated here; nothing else includes the header.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <variant>

#include "common/Countries.h"
#include "common/Csv.h"
#include "common/DoConfirm.h"
#include "common/DoPref.h"
#include "common/FieldNames.h"
#include "common/PagesSlots.h"
#include "common/Init.h"
#include "common/Logger.h"
#include "common/Main.h"
#include "common/Neighbours.h"
#include "common/OnlineSlots.h"
#include "common/PosixFile.h"
#include "common/RulesSlots.h"
#include "common/SystemPath.h"
#include "common/TextFiles.h"
#include "common/Usefull.h"
#include "common/Utils.h"
#include "common/WindowSlots.h"

namespace drovel {

namespace {

// RowOf compares these texts exactly, unlike the settings reader, which ignores case.
const char* const SectionProgram = "Program";
const char* const SectionBodrel = "Bodrel";
const char* const SectionReference = "Reference";

const char* const CopyrightNotice = "Copyright (c) Drovel Pty Ltd. All rights reserved.";
const char* const FooterDisclaimer =
    "Disclaimer: Drovel Pty Ltd makes no claim to the accuracy or suitability of the information supplied with "
    "The Droveled Bodrel.";
// A line of its own in the settings file that the program ships.
const char* const TemplateMark = "supplied with the droveled bodrel.";
const char* const ClipboardBodrel = "Wine Clipboard.bxt";
// Flag texts as strings: assigning one-letter literals trips a false
// overlap warning of the compiler's string code.
const std::string Yes = "Y";
const std::string No = "N";

// Section and key names compare without regard to case; keys with blanks,
// comma lists and keys the program does not know are kept as they stand.
struct TIni : CSimpleIniA {
  // The three flags switch off UTF-8, repeated keys and values of several lines, so a key has one
  // value on one line. Without spaces the file gets "Key=value" instead of "Key = value".
  TIni() : CSimpleIniA(false, false, false) {
    SetUnicode(false);
    SetSpaces(false);
  }
};

// What a settings file holds when it can be used, or why not.
struct TLoaded {
  // For a missing file the flags stay false and the fault stays empty. It therefore does not count
  // as damaged: a read pass keeps the values it has, and a write pass creates the file.
  bool exists = false;
  bool readable = false;  // its bytes could be read
  std::string bytes;
  std::string fault;      // empty when it could be used
};

// Why a settings text cannot be taken as one; empty when it can. Lines
// that are no setting are passed over, as INI readers do.
std::string IniTextFault(const std::string& text) {
  // The cast to unsigned keeps bytes from 128 up, such as an accented letter, from looking
  // negative and so smaller than 32.
  for (char c : text) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 32 && c != '\t' && c != '\r' && c != '\n') return "it holds bytes that are not text";
  }
  if (StrTrim(text).empty()) return "it is empty";
  // One line such as "[Program]" is enough to accept the text; a file without any section line is
  // refused.
  for (const std::string& line : FileSplitLines(text)) {
    std::string t = StrTrim(line);
    if (!t.empty() && t[0] == '[' && t.find(']') != std::string::npos) return std::string();
  }
  return "it is not a settings file";
}

// Narrows the file's mode, reads its bytes, checks the text and only then parses it. After a fault
// ini is empty while the bytes stay in the result, because IniKeepDamagedFile needs them for its
// copy.
TLoaded IniLoadFile(const std::string& file, TIni& ini) {
  TLoaded loaded;
  struct stat st {};
  loaded.exists = !file.empty() && PosixStat(file, st) == 0;
  if (!loaded.exists) return loaded;
  // Readable by its owner only from the first read on, not only from the
  // next write (which a crash may never reach); never through a link.
  if ((st.st_mode & 077) != 0) {
    // O_NONBLOCK keeps the open from waiting when the path is a pipe. A failed open is no fault
    // here, since the read below reports what it meets itself.
    const int fd = PosixOpen(file, O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
    if (fd >= 0) {
      struct stat own {};
      // The tests look at the opened file rather than at the path again, so the mode is changed on
      // the very file that was tested. The mask takes the rights of group and others away: 0644
      // becomes 0600.
      if (::fstat(fd, &own) == 0 && S_ISREG(own.st_mode) && own.st_uid == ::geteuid()) ::fchmod(fd, own.st_mode & 0700);
      ::close(fd);
    }
  }
  if (!FileReadBytes(file, loaded.bytes)) {
    loaded.fault = std::string("it cannot be read (") + std::strerror(IOLastResult) + ")";
    // The reason has gone into the fault text, so the result is cleared; otherwise the next
    // IOResultOK would take this failure for its own.
    IOLastResult = 0;
    return loaded;
  }
  loaded.readable = true;
  loaded.fault = IniTextFault(loaded.bytes);
  if (loaded.fault.empty() && ini.LoadData(loaded.bytes) < 0) loaded.fault = "it cannot be parsed";
  // The reset drops what a failed parse may already have taken in, so that a pass never runs on
  // half a file.
  if (!loaded.fault.empty()) ini.Reset();
  return loaded;
}

// The blank lines have to be reduced before the line ends are changed, because afterwards there is
// no "\n\n\n" left to find. "a=1\n\n\n[B]\n" ends as "a=1\r\n\r\n[B]\r\n".
std::string IniText(const TIni& ini) {
  std::string text;
  ini.Save(text, false);
  // One blank line between sections, and the line ends the file has always
  // had.
  return StrReplacedExact(StrReplacedExact(text, "\n\n\n", "\n\n"), "\n", "\r\n");
}

// Replaces the file with the text in one step: a crash or a full disk
// leaves the old file as it was. The file is readable by its owner only.
bool IniWriteTextSafely(const std::string& file, const std::string& text) {
  const std::string folder = FileNameFolder(file);
  UtilForceFolder(folder);
  // The temporary file lies in the folder of its target because a rename can only replace a file
  // within one file system.
  const std::string temp = folder + "Prewrite " + FileNameOnly(file);
  // A leftover of an interrupted write would make the open below fail, since O_EXCL insists on
  // creating the file itself.
  PosixUnlink(temp);
  int fd = PosixOpen(temp, O_WRONLY | O_CREAT | O_TRUNC | O_EXCL | O_NOFOLLOW, 0600);
  if (fd < 0) {
    IOLastResult = errno;
    return false;
  }
  // The mode given to open is reduced by the umask, so it is set again. The fsync comes before the
  // rename; otherwise a power cut could leave the new name on a file whose contents never reached
  // the disk.
  bool ok = ::fchmod(fd, 0600) == 0 && PosixWriteAll(fd, text.data(), text.size()) && ::fsync(fd) == 0;
  // Taken at once, because the close and the unlink further down can overwrite errno. When the
  // write has failed already, an error of the close does not replace the first cause.
  int error = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  // The rename is the moment of change: before it the old file stands untouched, after it the new
  // one is complete.
  if (ok && PosixRename(temp, file) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    PosixUnlink(temp);
    IOLastResult = error;
    return false;
  }
  // The rename is an entry in the folder, which has to reach the disk as well.
  PosixSyncFolder(folder);
  return true;
}

// The damaged file already kept (and reported) in this run.
std::size_t DamagedKeptKey = 0;

// Keeps a copy of a damaged settings file beside it and says so. False when
// no copy could be made: the file must then not be replaced.
bool IniKeepDamagedFile(const std::string& file, const TLoaded& loaded) {
  // Path, fault and contents together identify the damage, so the same damage met again right
  // afterwards is not reported a second time, while a file that has changed since is.
  const std::size_t key = std::hash<std::string>{}(file + '\n' + loaded.fault + '\n' + loaded.bytes);
  const bool reported = key == DamagedKeptKey;
  DamagedKeptKey = key;
  std::string copy;
  if (loaded.readable) {
    copy = FileUnusedName(file + ".damaged");
    if (reported) return true;
    // An empty copy name from here on means that the contents are held nowhere else. It selects
    // the second message below and makes the result false, which stops a write pass.
    if (!IniWriteTextSafely(copy, loaded.bytes)) {
      IOLastResult = 0;
      copy.clear();
    }
  }
  if (reported) return !copy.empty();
  LogTrace("Init: " + file + " is damaged: " + loaded.fault);
  std::string text = "The settings file " + file + " cannot be used: " + loaded.fault + "." + StrCRLF() + StrCRLF() +
                     "The program goes on with its default settings.";
  if (!copy.empty()) {
    text += " The damaged file was kept as " + copy + ".";
  } else {
    text += " The file was left as it is, and your settings will not be saved until it can be read or is removed.";
  }
  ConfirmError(text);
  return !copy.empty();
}

// The pass that runs.
struct TIniPass {
  // While a pass runs, Pass points to one of these. Outside a pass it is null, and IniReadWriteKey
  // then returns the trimmed value without touching any file.
  TIni ini;
  bool write = false;
};
TIniPass* Pass = nullptr;

// ---- The forms of the values

// A comma line that ends in a comma ends in an empty item, which the comma
// reader passes over.
void CsvToList(const std::string& text, TStrList& list) {
  StrCsvToList(text, list);
  // "Vintage,Winery,Label,Variety," thus gives five items, of which the last is empty.
  if (!text.empty() && text.back() == ',') list.emplace_back();
}

// The letter of the slot that holds the vintage count is Y for any count but 0. SetValue passes
// over that slot when it reads the letters back, so the count is not harmed.
std::string PrintLetters(const TPrintOptions& options) {
  std::string letters;
  for (int k = 0; k < 32; ++k) letters.push_back(options[size_t(k)] != 0 ? 'Y' : 'N');
  return letters;
}

void Text(const char* section, const std::string& key, std::string& value) {
  value = IniReadWriteKey(section, key, value);
}

// The old stored forms of checked passwords, met in this read pass.
std::vector<std::pair<std::string, std::string>> LegacyPasswords;

// In memory these passwords are hashes. A variable that holds something else during a write pass
// is a password just typed and is hashed before it goes out; an empty one stays empty and removes
// the password.
void CheckedPassword(const std::string& key, std::string& hash) {
  if (Pass->write && !IniPasswordIsHash(hash)) {
    if (!IniPasswordAcceptable(hash)) {
      // The file keeps the password it had.
      LogTrace("Init: " + key + " not changed: no letter or digit");
      ConfirmError(IniPasswordRefusal);
      // The variable gets back what the file has, so that the refused text is neither stored nor
      // left in memory.
      const char* kept = Pass->ini.GetValue(SectionProgram, key.c_str(), nullptr);
      hash = kept ? kept : "";
    } else {
      hash = IniPasswordHash(hash);
    }
  }
  std::string stored = IniReadWriteKey(SectionProgram, key, hash);
  if (stored.empty() || IniPasswordIsHash(stored)) {
    hash = stored;
  } else {
    // What is neither empty nor a hash is the old scrambled form. It is turned into a hash in
    // memory right away; a read pass also notes it, and IniRewriteLegacyPasswords then puts the
    // hash into the file.
    hash = IniPasswordHash(IniPasswordFromStored(stored));
    if (!Pass->write) LegacyPasswords.emplace_back(key, hash);
  }
}

// Here the variable holds the plain password and the file the scrambled form. The text is
// converted on its way to the key and converted back from whatever IniReadWriteKey returns.
void ServerPassword(const std::string& key, std::string& password) {
  password = IniPasswordFromStored(IniReadWriteKey(SectionProgram, key, IniPasswordToStored(password, "")));
}

// ---- Colours

// Each of blue, green and red moves by the step's share: up when it is
// below that share, else down; never past 0 or 255.
int ColorMove(int color, int step) {
  // With a step share of 0x20 a part of 0x10 rises to 0x30 and one of 0x80 falls to 0x60. A part
  // equal to its share becomes 0. The upper limit is needed when both are large, such as 0xF0 and
  // 0xF8.
  int out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    int c = (color >> shift) & 0xFF;
    int s = (step >> shift) & 0xFF;
    c = c < s ? c + s : c - s;
    out |= std::clamp(c, 0, 255) << shift;
  }
  return out;
}

// Each part is reduced on its own and stops at 0, so nothing is borrowed from the part beside it:
// 0x30 less 0x20 gives 0x10, and 0x10 less 0x20 gives 0.
int ColorLess(int color, int step) {
  int out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    int c = ((color >> shift) & 0xFF) - ((step >> shift) & 0xFF);
    out |= std::max(c, 0) << shift;
  }
  return out;
}

// The greys that mark empty and occupied rack cells.
bool IsFixedGrey(int color) { return color == 0xA0A0A0 || color == 0xA1A1A1 || color == 0xA2A2A2; }

// The three shades are the colour itself, one step darker and two steps darker. Doubling the
// packed step is right as long as none of its parts is above 0x7F; a larger one would carry into
// the next part.
void MakeHighlitColors(int highlight, int step) {
  RackHighlitColors = {highlight, ColorLess(highlight, step), ColorLess(highlight, 2 * step)};
}

// A shade equal to the unavailable colour or to one of the fixed greys could not be told apart
// from those cells, so IniAdjustColors moves the highlight on until this is false.
bool HighlightCollides() {
  for (int shade : RackHighlitColors) {
    if (shade == RackUnavailableColor || IsFixedGrey(shade)) return true;
  }
  return false;
}

// ---- Row 147: the report definitions that come with the program

bool ReportListHolds(const std::string& listText, const std::string& name) {
  // Looks for the name anywhere in the joined text of the definitions, so the list must be joined
  // again after each addition.
  return listText.find(name) != std::string::npos;
}

void IniBuiltInReports() {
  std::string heading = CallUpOr(RulesSlots.RuleFactoryReportLine, std::string(), std::string("[ Heading ]"));
  ReportHeadingDefinition = heading;
  // The heading is added only to an empty list, so it comes first there and a list the user
  // already has is not touched.
  if (ReportTemplateLines.empty() && !heading.empty()) ReportTemplateLines.push_back(heading);
  // Taken after the read, so that a definition already held is not added
  // again at every start.
  std::string listText = StrListToCsv(ReportTemplateLines);
  for (const std::string& name : CallUpOr(RulesSlots.RuleFactoryReportNames, TStrList())) {
    if (ReportListHolds(listText, name)) continue;
    std::string line = CallUpOr(RulesSlots.RuleFactoryReportLine, std::string(), name);
    if (line.empty()) continue;
    ReportTemplateLines.push_back(line);
    // Joined again so that a name which occurs twice among the factory names is added once.
    listText = StrListToCsv(ReportTemplateLines);
  }
  // The deletions follow the loop, so a definition of this name is taken out whether it came from
  // the settings file or was added just now.
  CallUp(RulesSlots.RuleDeleteDefinition, ReportTemplateLines, std::string("[ Tags Added ]"));
  CallUp(RulesSlots.RuleDeleteDefinition, ReportTemplateLines, std::string("[ Tags Droveled ]"));
  LogTrace("Init InitRules ");
  CallUp(RulesSlots.DoRuleCreateDefaultRules);
  LogTrace("Init InitRules Done");
  CallUp(RulesSlots.RuleEnsureHeaderLines);
}

// ---- The key table

// A value as the file holds it: a fixed text, or one made when it is needed
// (the folders are settled at start-up). Neither: no value.
struct TValue {
  // At most one of the two is set. A function is called anew by each Get, so a default that
  // contains a folder follows the folder as it is at that moment.
  const char* text = nullptr;
  std::string (*make)() = nullptr;
  constexpr TValue() = default;
  constexpr TValue(const char* t) : text(t) {}
  // The rows write their lambdas with a leading plus, which makes a plain function pointer of
  // them. Without it two conversions in a row would be needed, and the language allows one.
  constexpr TValue(std::string (*m)()) : make(m) {}
  // An empty text counts as given. For "Country" the first-run value "" therefore applies instead
  // of falling back to the default "USA".
  bool Given() const { return text != nullptr || make != nullptr; }
  std::string Get() const { return make ? make() : text ? std::string(text) : std::string(); }
};

// The values are single bits, so a row can combine them in its one byte of flags.
enum TRowFlag : uint8_t {
  WriteOnly = 1,     // written by a write pass, never read
  Block = 2,         // emptied by IniSettingsBlockReset
  Reset = 4,         // given its default by IniResetDefaults
  BadIsDefault = 8,  // a text that is no number reads as the default
};

// The default groups that set single keys (besides IniInitRegVariables,
// which gives every key its default).
enum class TGroup : uint8_t { None, FirstRun, Valuation, Printer, PrinterMargins, PrinterCustom, Backup, ReportHeader };

// Rows of many keys: "Label <n>" and "Label <n> Default" for each
// user-field caption; "Exchange Rate (<code>)" for each country of the
// country table, whose rates are the defaults.
enum class TEach : uint8_t { None, Labels, ExchangeRates };

using TVariable = std::variant<std::monostate, std::string*, int*, int16_t*, double*, TStrList*, TPrintOptions*>;
// Declared ahead because a rule takes a row as its argument and a row holds rules.
struct TRow;
using TRule = void (*)(const TRow&);

// One row of the pass. Rules run right before and right after the key (in
// a write pass too, so that they shape what the next row sees). A row
// without a key holds rules only.
struct TRow {
  // In a row with each set the key is only a pattern for the reader of the table; ReadWriteRow
  // hands such a row to its own loop, which builds the real keys.
  const char* section = nullptr;
  const char* key = nullptr;
  TIniForm form = TIniForm::Text;
  // Without a variable the row keeps nothing: SetValue and Empty do nothing for it, and its text
  // counts as empty.
  TVariable variable{};
  TValue value{};  // the default; for a fixed row, the text written
  uint8_t flags = 0;
  TGroup group = TGroup::None;
  TValue groupValue{};  // none: the default
  TRule before = nullptr;
  TRule after = nullptr;
  TEach each = TEach::None;
};

std::string ValueText(const TRow& row);
void SetValue(const TRow& row, const std::string& text);
const TRow& RowOf(const char* section, const char* key);

// The default goes through SetValue, so it is converted exactly as a text from the file would be:
// "0.07" ends as a number in a double.
void ToDefault(const TRow& row) { SetValue(row, row.value.Get()); }
void ToDefaultIfEmpty(const TRow& row) {
  // A number always has a text, even if it is "0", and the print options always have 32 letters.
  // This therefore fills only text and list variables.
  if (ValueText(row).empty()) ToDefault(row);
}
void ToDefaultIfEmpty(const char* section, const char* key) { ToDefaultIfEmpty(RowOf(section, key)); }

// ---- The rules of the rows

void CountTheWrite(const TRow&) {
  // Hangs on the first row so that the new count is in place when the "Run" row further down is
  // written. Counting stops at 30000.
  if (Pass->write && IniRunCount < 30000) ++IniRunCount;
}

void BodrelPrintFlags(const TRow&) {
  // Flag 22 keeps zero-stock records; only their removal lifts it.
  BodrelPrintOptions[22] = 1;
  // Word wrap has no key of its own but follows slot 26 of the letters, so it is set again each
  // time they have been read.
  BodrelPrintWordWrap = BodrelPrintOptions[26] != 0;
}

void AtLeastOneVintage(const TRow& row) {
  // Runs before the key, so a count of 0 is raised to 1 before it is written or kept for a missing
  // key. The row's variable has to be an int.
  int& count = *std::get<int*>(row.variable);
  if (count == 0) count = 1;
}

// Depends on the order of the rows: "Bodrel" has already been settled when this runs after "Active
// Bodrel".
void ActiveBodrelStandsIn(const TRow&) {
  if (BodrelFileName.empty() || StrSameText(FileNameOnly(BodrelFileName), ClipboardBodrel)) {
    BodrelFileName = ActiveBodrel;
  }
}

void GuideColumnWidthsToTable(const TRow&) {
  // The loop indexes the list by table position, so short lists are filled up first. An empty text
  // or one that is no number gives 0 and becomes 40, as a column of width 0 could not be seen.
  if (GuideColumnWidths.size() < 10) GuideColumnWidths.resize(10, "40");
  for (size_t i = 0; i < GuideColumnWidthTable.size(); ++i) {
    int width = StrToIntClamped(GuideColumnWidths[i]);
    GuideColumnWidthTable[i] = width == 0 ? 40 : width;
  }
}

// Hangs on the last of the page rows, when the whole group has been read. One empty member stands
// for a group that was never stored, and then the group as a whole gets its defaults.
void PrinterPageDefaults(const TRow&) {
  if (PrinterCustomWidth.empty()) IniPrinterCustomDefaults();
  if (PrinterLeftIndent.empty()) IniPrinterMarginDefaults();
}

// Runs before the "Report Logo" row further down. In a read pass it prepares the value that stays
// when the key is missing, and in a write pass it decides what is written.
void ReportLogoAndGrouping(const TRow& row) {
  if (ReportLogo == "Drovel") ReportLogo.clear();
  ToDefaultIfEmpty(SectionProgram, "Report Logo");
  ToDefaultIfEmpty(row);
}

void FooterLineBreaks(const TRow&) {
  // A value has to fit on one line, so line breaks become a backslash and an n. The pair "\r\n" is
  // replaced first, or it would give two marks. Doubled marks are then reduced, so "A\r\n\r\nB"
  // ends with a single mark between A and B.
  std::string footer = StrReplacedExact(ReportFooterText, "\r\n", "\\n");
  footer = StrReplacedExact(StrReplacedExact(footer, "\r", "\\n"), "\n", "\\n");
  ReportFooterText = StrReplacedExact(footer, "\\n\\n", "\\n");
}

void TemplateDefaults(const TRow&) {
  // Attached to the last of the four rows, so a name the file holds is known by now and only the
  // empty ones are filled.
  for (const char* key : {"Html Wine Template", "Html Winelist Header", "Html Winelist Body", "Html Winelist Footer"}) {
    ToDefaultIfEmpty(SectionProgram, key);
  }
}

void SoundDefaults(const TRow& row) {
  // An empty first sound stands for both being unset, and both get their defaults. This runs
  // before the keys are read, so sounds named in the file still win.
  if (SoundAddWine.empty()) {
    ToDefault(row);
    ToDefault(RowOf(SectionProgram, "Sound Drovel Wine"));
  }
}

// A vintage count of 0 is what the block reset leaves when no file supplies a number. The
// valuation rows have already been passed at this point, so in a write pass the new factors reach
// the file only with the next write.
void VintagesAndValuation(const TRow&) {
  if (MaxVintages == 0) {
    MaxVintages = 1;
    if (MaxWines == 0) MaxWines = 2000;
    IniValuationDefaults();
  }
}

// States 0 to 100 must exist, and a missing one counts as 'Y'. The tag offsets are filled before
// their own rows are reached, so a stored offset still replaces the default.
void PromptsAndTagOffsets(const TRow&) {
  while (PromptStates.size() <= 100) PromptStates.push_back('Y');
  for (const char* key : {"Tag Page Top Offset Printable", "Tag Page Left Offset Printable",
                          "Tag Page Top Offset Adhesive", "Tag Page Left Offset Adhesive"}) {
    ToDefaultIfEmpty(SectionProgram, key);
  }
}

// Backups in the folder of the bodrels themselves are not accepted; an empty setting and that
// folder both lead to the default backup folder.
void BackupsApartFromBodrels(const TRow&) {
  if (BackupDirectory.empty() || PathSameFile(BackupDirectory, BodrelsFolder)) BackupDirectory = DefaultBackupFolder;
}

void PageSettingDefaults(const TRow&) {
  ToDefaultIfEmpty(SectionProgram, "Auto Clear All Bodrel Fields After Modify");
  ToDefaultIfEmpty(SectionProgram, "Autosize Addwine Columns");
  // The default is filled in first, so an empty setting becomes "Y" and then "Y1". A value that
  // already has its second character is left as it is.
  if (AutosizeAddWineColumns == "N") AutosizeAddWineColumns = "N1";
  if (AutosizeAddWineColumns == "Y") AutosizeAddWineColumns = "Y1";
  ToDefaultIfEmpty(SectionProgram, "Autosize Bodrel Columns");
  // This comes before the startup setting gets its default, so an empty startup setting counts as
  // different from "N" here. With "N" in both, the value stays "N".
  if (AutosizeBodrelColumns == "N" && AutosizeBodrelColumnsOnStartup != "N") AutosizeBodrelColumns = "N1";
  for (const char* key : {"Autosize Bodrel Columns On Startup", "Start Page", "Drovel Append Note To"}) {
    ToDefaultIfEmpty(SectionProgram, key);
  }
}

// Numbers above 5 are no notes tab and are replaced by an empty text: "6" is cleared and "5" is
// kept.
void NotesTabsWithinRange(const TRow&) {
  if (StrToIntClamped(DefaultBodrelPage) > 5) DefaultBodrelPage.clear();
  if (StrToIntClamped(DefaultAddWinePage) > 5) DefaultAddWinePage.clear();
}

void GridColumnDefaults(const TRow&) {
  IniInitSearchColumns();
  // Counts only columns that name a field, because the lists are padded with empty entries up to
  // 20 below. Twenty entries of which four are named therefore lead to the default columns.
  auto names = [](const TStrList& list) {
    return std::count_if(list.begin(), list.end(), [](const std::string& name) { return !name.empty(); });
  };
  if (names(BodrelGridColumns) < 5 || names(SearchGridColumns) < 5) IniDefaultBodrelColumns();
  // Padding comes last, since the defaults above replace the list with a shorter one.
  if (BodrelGridColumns.size() < 20) BodrelGridColumns.resize(20);
  if (SearchGridColumns.size() < 20) SearchGridColumns.resize(20);
}

// Runs before the first of the form rows. In a write pass the placement of the open window is what
// gets stored; in a read pass it is only the starting value that the file's keys then replace.
void WindowPlacement(const TRow&) {
  TMainWindowPlacement placement{IniFormState,  IniFormTop,           IniFormLeft,         IniFormWidth,
                                 IniFormHeight, IniBodrelDetailsHeight, IniWineDetailsHeight};
  if (MainControls.WindowPlacement && MainControls.WindowPlacement(placement)) {
    LogTrace("Init Main Top,left,width,height=" + StrFromInt(placement.Top) + "," + StrFromInt(placement.Left) +
             "," + StrFromInt(placement.Width) + "," + StrFromInt(placement.Height));
  } else {
    // Without a window the position is zero, and the two detail heights are 258, the same as the
    // defaults of their rows.
    placement = TMainWindowPlacement{0, 0, 0, 0, 0, 258, 258};
  }
  IniFormState = placement.State;
  IniFormTop = placement.Top;
  IniFormLeft = placement.Left;
  IniFormWidth = placement.Width;
  IniFormHeight = placement.Height;
  IniBodrelDetailsHeight = placement.BodrelDetailsHeight;
  IniWineDetailsHeight = placement.WineDetailsHeight;
}

// The notes tab is not remembered from one run to the next.
void FirstNotesTab(const TRow& row) { *std::get<int*>(row.variable) = 0; }

// Runs after its key in both directions, so a "Y" read from the file is "E" in memory, and the
// user id and the values flag of an earlier login are dropped.
void PriceServiceLogin(const TRow&) {
  if (KVLAutoEnable == "Y") KVLAutoEnable = "E";
  KVLUserId.clear();
  KVLValuesFlag.clear();
}

// One-letter names for the sections keep the rows of the table short.
const char* const P = SectionProgram;
const char* const B = SectionBodrel;
const char* const R = SectionReference;
using F = TIniForm;

// The settings in the order of a pass; flag and text settings that the
// program holds as texts are texts.
const TRow Rows[] = {
    {.section = P, .key = "Name", .form = F::Fixed, .value = +[] { return ProgramTitle; }, .flags = WriteOnly,
     .before = CountTheWrite},
    {.section = P, .key = "Version", .form = F::Fixed, .variable = &IniStoredVersion, .value = IniVersionName},
    {.section = P, .key = "Build", .form = F::Fixed, .variable = &IniStoredBuild, .value = +[] { return ProgramBuild; }},
    {.section = P, .key = "A Copyright Notice", .form = F::Fixed, .value = CopyrightNotice},
    {.section = P, .key = "Page", .form = F::Integer, .variable = &MainLastPage, .value = "0", .flags = Block,
     .group = TGroup::FirstRun, .groupValue = "1"},
    {.section = B, .key = "Bodrel", .form = F::Path, .variable = &BodrelFileName, .flags = Block,
     .group = TGroup::FirstRun},
    {.section = B, .key = "Print Options", .form = F::PrintLetters, .variable = &BodrelPrintOptions,
     .value = "NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN", .flags = Block, .after = BodrelPrintFlags},
    {.section = B, .key = "Print Vintages", .form = F::Integer, .variable = &BodrelPrintOptions[PrintVintagesSlot],
     .value = "1", .before = AtLeastOneVintage},
    {.section = B, .key = "Calculate", .form = F::Integer, .variable = &Valuation.Method, .value = "0", .flags = Block,
     .group = TGroup::Valuation, .groupValue = "1"},
    {.section = B, .key = "Factor Rating", .form = F::Number, .variable = &Valuation.Rating, .value = "0.00",
     .flags = Block, .group = TGroup::Valuation, .groupValue = "0.07"},
    {.section = B, .key = "Factor Inflation", .form = F::Number, .variable = &Valuation.Inflation, .value = "0.00",
     .flags = Block, .group = TGroup::Valuation, .groupValue = "0.03"},
    {.section = B, .key = "Factor Young", .form = F::Number, .variable = &Valuation.Young, .value = "0.00",
     .flags = Block, .group = TGroup::Valuation, .groupValue = "0.01"},
    {.section = B, .key = "Factor Improve", .form = F::Number, .variable = &Valuation.Improving, .value = "0.00",
     .flags = Block, .group = TGroup::Valuation, .groupValue = "0.01"},
    {.section = B, .key = "Factor Mature", .form = F::Number, .variable = &Valuation.Mature, .value = "0.00",
     .flags = Block, .group = TGroup::Valuation, .groupValue = "-0.05"},
    {.section = B, .key = "Factor Aged", .form = F::Number, .variable = &Valuation.Aged, .value = "0.00",
     .flags = Block, .group = TGroup::Valuation, .groupValue = "-0.07"},
    {.section = B, .key = "Value Range", .form = F::Number, .variable = &ValueRange, .value = "0.00",
     .group = TGroup::FirstRun, .groupValue = "0.20"},
    {.section = B, .key = "Label <n>", .each = TEach::Labels},
    {.section = R, .key = "Country", .variable = &UserCountry, .value = "USA", .flags = Block,
     .group = TGroup::FirstRun, .groupValue = ""},
    {.section = R, .key = "Inflation Factor", .form = F::Number, .variable = &InflationFactor, .value = "0.00"},
    {.section = R, .key = "Improve Factor", .form = F::Number, .variable = &ImproveFactor, .value = "0.00"},
    {.section = R, .key = "Run", .form = F::Integer, .variable = &IniRunCount, .value = "0", .flags = Block},
    {.section = R, .key = "MaxWines", .form = F::Integer, .variable = &MaxWines, .value = "0", .flags = Block,
     .group = TGroup::FirstRun, .groupValue = "500"},
    {.section = R, .key = "Max Vintages", .form = F::Integer, .variable = &MaxVintages, .value = "0", .flags = Block,
     .group = TGroup::FirstRun, .groupValue = "1"},
    {.section = R, .key = "Varietal Notes Key", .form = F::Integer, .variable = &VarietalNotesKey, .value = "20190722"},
    {.section = P, .key = "Active Bodrel", .form = F::Path, .variable = &ActiveBodrel,
     .before = +[](const TRow&) { ActiveBodrel.clear(); }, .after = ActiveBodrelStandsIn},
    {.section = P, .key = "Recent Bodrels", .form = F::PathList, .variable = &RecentBodrels, .flags = Reset},
    {.section = R, .key = "Column Widths", .form = F::List, .variable = &GuideColumnWidths,
     .after = GuideColumnWidthsToTable},
    {.section = R, .key = "Print Options", .form = F::PrintLetters, .variable = &GuidePrintOptions,
     .value = "NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN", .flags = Block},
    {.section = R, .key = "Print Vintages", .form = F::Integer, .variable = &GuidePrintOptions[PrintVintagesSlot],
     .value = "1", .before = AtLeastOneVintage},
    {.section = P, .key = "Printer", .variable = &PrinterName, .group = TGroup::Printer},
    {.section = P, .key = "Tag Page Orientation", .variable = &TagPageOrientation},
    {.section = P, .key = "Tag Page Size", .variable = &TagPageSize},
    {.section = P, .key = "Printer Orientation", .form = F::Integer, .variable = &PrinterOrientation, .value = "0",
     .group = TGroup::Printer, .groupValue = "-1"},
    {.section = P, .key = "Printer Page Size", .variable = &PrinterPageSize, .group = TGroup::Printer,
     .groupValue = "A4"},
    {.section = P, .key = "Printer mm or Inches", .variable = &PrinterUnits},
    {.section = P, .key = "Printer Custom Width(mm)", .form = F::NumberText, .variable = &PrinterCustomWidth,
     .value = "150", .group = TGroup::PrinterCustom},
    {.section = P, .key = "Printer Custom Height(mm)", .form = F::NumberText, .variable = &PrinterCustomHeight,
     .value = "250", .group = TGroup::PrinterCustom},
    {.section = P, .key = "Printer Custom Top Margin(mm)", .form = F::NumberText, .variable = &PrinterCustomTopMargin,
     .value = "10.0", .group = TGroup::PrinterCustom},
    {.section = P, .key = "Printer Custom Bottom Margin(mm)", .form = F::NumberText,
     .variable = &PrinterCustomBottomMargin, .value = "10.0", .group = TGroup::PrinterCustom},
    {.section = P, .key = "Printer Custom Left Margin(mm)", .form = F::NumberText,
     .variable = &PrinterCustomLeftMargin, .value = "20.0", .group = TGroup::PrinterCustom},
    {.section = P, .key = "Printer Custom Right Margin(mm)", .form = F::NumberText,
     .variable = &PrinterCustomRightMargin, .value = "10.0", .group = TGroup::PrinterCustom},
    {.section = P, .key = "Printer Top Margin(mm)", .form = F::NumberText, .variable = &PrinterTopMargin,
     .value = "10.0", .group = TGroup::PrinterMargins},
    {.section = P, .key = "Printer Bottom Margin(mm)", .form = F::NumberText, .variable = &PrinterBottomMargin,
     .value = "10.0", .group = TGroup::PrinterMargins},
    {.section = P, .key = "Printer Left Margin(mm)", .form = F::NumberText, .variable = &PrinterLeftMargin,
     .value = "10.0", .group = TGroup::PrinterMargins},
    {.section = P, .key = "Printer Right Margin(mm)", .form = F::NumberText, .variable = &PrinterRightMargin,
     .value = "10.0", .group = TGroup::PrinterMargins},
    {.section = P, .key = "Printer Left Indent(mm)", .form = F::NumberText, .variable = &PrinterLeftIndent,
     .value = "0.1", .group = TGroup::PrinterMargins},
    {.section = P, .key = "Printer Right Indent(mm)", .form = F::NumberText, .variable = &PrinterRightIndent,
     .value = "0.1", .group = TGroup::PrinterMargins, .after = PrinterPageDefaults},
    {.section = P, .key = "Report Header Top Centre", .variable = &ReportHeaderPlaces[0], .value = "Custom Text",
     .group = TGroup::ReportHeader, .before = +[](const TRow&) {
       // An empty font size stands for a header group that was never stored. The test comes before
       // the first row of the group, so keys that the file does hold replace these defaults
       // afterwards.
       if (ReportHeaderFontSize.empty()) IniReportHeaderDefaults();
     }},
    {.section = P, .key = "Report Header Top Right", .variable = &ReportHeaderPlaces[1], .value = "Date",
     .group = TGroup::ReportHeader},
    {.section = P, .key = "Report Header Mid Centre", .variable = &ReportHeaderPlaces[2], .value = "",
     .group = TGroup::ReportHeader},
    {.section = P, .key = "Report Header Mid Right", .variable = &ReportHeaderPlaces[3], .value = "Report Name",
     .group = TGroup::ReportHeader},
    {.section = P, .key = "Report Header Bottom Left", .variable = &ReportHeaderPlaces[4], .value = "",
     .group = TGroup::ReportHeader},
    {.section = P, .key = "Report Header Bottom Centre", .variable = &ReportHeaderPlaces[5], .value = "Bodrel",
     .group = TGroup::ReportHeader},
    {.section = P, .key = "Report Header Bottom Right", .variable = &ReportHeaderPlaces[6], .value = "Page Number",
     .group = TGroup::ReportHeader},
    {.section = P, .key = "Report Header Font Name", .variable = &ReportHeaderFontName, .value = "Arial",
     .group = TGroup::ReportHeader},
    {.section = P, .key = "Report Header Font Size", .form = F::IntegerText, .variable = &ReportHeaderFontSize,
     .value = "18", .group = TGroup::ReportHeader},
    {.section = P, .key = "Report Header Font Color", .form = F::Colour, .variable = &ReportHeaderFontColor,
     .value = "128", .flags = BadIsDefault, .group = TGroup::ReportHeader},
    {.section = P, .key = "Report Header Font Bold", .form = F::YesNo, .variable = &ReportHeaderFontBold,
     .group = TGroup::ReportHeader},
    {.section = P, .key = "Report Header Font Italic", .form = F::YesNo, .variable = &ReportHeaderFontItalic,
     .group = TGroup::ReportHeader},
    {.section = P, .key = "Report Name", .variable = &LastReportName},
    {.section = P, .key = "Report Menu Group By", .variable = &ReportMenuGroupBy, .value = "Varietal",
     .before = ReportLogoAndGrouping},
    {.section = P, .key = "Report Header Text", .variable = &ReportHeaderText, .value = "Drovel",
     .before = ToDefaultIfEmpty},
    {.section = P, .key = "Report Footer Text", .variable = &ReportFooterText, .value = FooterDisclaimer,
     .group = TGroup::ReportHeader, .before = FooterLineBreaks},
    {.section = P, .key = "Report Logo", .form = F::Path, .variable = &ReportLogo,
     .value = +[] { return ImagesFolder + "droveled.jpg"; }, .group = TGroup::ReportHeader},
    {.section = P, .key = "Html Wine Template", .form = F::Path, .variable = &HtmlWineTemplate,
     .value = +[] { return TemplatesFolder + "Sample Wine Template.html"; }},
    {.section = P, .key = "Html Winelist Header", .form = F::Path, .variable = &HtmlWinelistHeader,
     .value = +[] { return TemplatesFolder + "Sample Winelist Header.txt"; }},
    {.section = P, .key = "Html Winelist Body", .form = F::Path, .variable = &HtmlWinelistBody,
     .value = +[] { return TemplatesFolder + "Sample Winelist Body.txt"; }},
    {.section = P, .key = "Html Winelist Footer", .form = F::Path, .variable = &HtmlWinelistFooter,
     .value = +[] { return TemplatesFolder + "Sample Winelist Footer.txt"; }, .after = TemplateDefaults},
    {.section = P, .key = "Sound Add Wine", .form = F::Path, .variable = &SoundAddWine,
     .value = +[] { return UtilShellFolder(25) + "ding.wav"; }, .group = TGroup::FirstRun, .before = SoundDefaults},
    {.section = P, .key = "Sound Drovel Wine", .form = F::Path, .variable = &SoundDrovelWine,
     .value = +[] { return UtilShellFolder(25) + "chimes.wav"; }, .group = TGroup::FirstRun},
    {.section = P, .key = "Exchange Rate (<code>)", .form = F::NumberText, .each = TEach::ExchangeRates},
    {.after = VintagesAndValuation},
    {.section = P, .key = "Create Sample Bodrel", .form = F::YesNo, .variable = &CreateSampleBodrel, .value = "Y"},
    {.section = P, .key = "Configuration", .form = F::Letters, .variable = &MainModeLetters, .value = "A",
     .flags = Reset, .after = +[](const TRow& row) {
       // Only "A" and "C" are modes; an empty or unknown text becomes the default "A".
       if (MainModeLetters != "A" && MainModeLetters != "C") ToDefault(row);
     }},
    {.section = P, .key = "Prompts", .form = F::Letters, .variable = &PromptStates, .after = PromptsAndTagOffsets},
    {.section = P, .key = "Tag Default Fields Printable", .variable = &TagDefaultFieldsPrintable},
    {.section = P, .key = "Tag Default Fields Adhesive", .variable = &TagDefaultFieldsAdhesive},
    {.section = P, .key = "Previous Printed Tag", .variable = &PreviousPrintedTag,
     .before = +[](const TRow&) { LogTrace(">Previous Printed Tag=" + PreviousPrintedTag); },
     .after = +[](const TRow&) { LogTrace("<Previous Printed Tag=" + PreviousPrintedTag); }},
    {.section = P, .key = "Print Tags By Default", .form = F::YesNo, .variable = &PrintTagsByDefault, .value = "Y",
     .after = ToDefaultIfEmpty},
    {.section = P, .key = "Tag Page Top Offset Printable", .form = F::NumberText,
     .variable = &TagPageTopOffsetPrintable, .value = "0.00"},
    {.section = P, .key = "Tag Page Left Offset Printable", .form = F::NumberText,
     .variable = &TagPageLeftOffsetPrintable, .value = "24.50"},
    {.section = P, .key = "Tag Page Top Offset Adhesive", .form = F::NumberText,
     .variable = &TagPageTopOffsetAdhesive, .value = "5.00"},
    {.section = P, .key = "Tag Page Left Offset Adhesive", .form = F::NumberText,
     .variable = &TagPageLeftOffsetAdhesive, .value = "2.00"},
    {.section = B, .key = "Automatically Backup Bodrel", .form = F::YesNo, .variable = &AutoBackupBodrel,
     .value = "Y", .group = TGroup::Backup},
    {.section = B, .key = "Automatically Backup Bodrel On Close", .form = F::YesNo,
     .variable = &AutoBackupBodrelOnClose, .value = "Y", .group = TGroup::Backup},
    {.section = B, .key = "Backup New File Daily", .variable = &BackupNewFileDaily, .group = TGroup::Backup,
     .groupValue = "Y,5"},
    {.section = B, .key = "Backup Directory", .form = F::Path, .variable = &BackupDirectory,
     .value = +[] { return DefaultBackupFolder; }, .group = TGroup::Backup, .groupValue = "",
     .after = BackupsApartFromBodrels},
    {.section = P, .key = "Bodrel Color", .form = F::Colour, .variable = &BodrelColor, .value = "16777215",
     .flags = Reset},
    {.section = P, .key = "Alternate Bodrel Color", .form = F::Colour, .variable = &AlternateBodrelColor,
     .value = "8454143", .flags = Reset},
    {.section = P, .key = "Reference Color", .form = F::Colour, .variable = &ReferenceColor, .value = "16777215",
     .flags = Reset},
    {.section = P, .key = "Rack", .variable = &RackShown},
    {.section = P, .key = "Rack Allocation Name", .variable = &RackAllocationName, .flags = Reset},
    {.section = P, .key = "Rack Allocation", .form = F::Letters, .variable = &RackAllocation, .value = "NL",
     .flags = Reset},
    {.section = P, .key = "Rack Location Color", .form = F::Colour, .variable = &RackLocationColor,
     .value = "10526880", .flags = Reset},
    {.section = P, .key = "Rack Unavailable Color", .form = F::Colour, .variable = &RackUnavailableColor,
     .value = "15780518", .flags = Reset},
    {.section = P, .key = "Rack Highlit Color", .form = F::Colour, .variable = &RackHighlitColor, .value = "61440",
     .flags = Reset},
    {.section = P, .key = "Rack Show Hint", .form = F::YesNo, .variable = &RackShowHint},
    {.section = P, .key = "Rack Show Wine Names", .form = F::YesNo, .variable = &RackShowWineNames,
     .after = +[](const TRow&) { RackShowWineNamesNow = Yes; }},
    {.section = P, .key = "Rack Dual View", .form = F::YesNo, .variable = &RackDualView},
    {.section = P, .key = "Rack Right Rack", .variable = &RackRightRack},
    {.section = P, .key = "Rack Left Rack", .variable = &RackLeftRack},
    {.section = P, .key = "Alternate Bodrel", .form = F::Path, .variable = &AlternateBodrel, .flags = Reset},
    {.section = P, .key = "Alternate Bodrel Enabled", .form = F::YesNo, .variable = &AlternateBodrelEnabled,
     .flags = Reset},
    {.section = P, .key = "Copy Barcode To SKU", .form = F::YesNo, .variable = &CopyBarcodeToSKU, .flags = Reset},
    {.section = P, .key = "Auto Clear All Add Wine Fields", .form = F::YesNo,
     .variable = &AutoClearAddWineFieldsOnEntry},
    {.section = P, .key = "Auto Clear All Add Wine Fields After Add", .form = F::YesNo,
     .variable = &AutoClearAddWineFields, .value = "Y", .flags = Reset},
    {.section = P, .key = "Auto Clear All Bodrel Fields", .form = F::YesNo, .variable = &AutoClearBodrelFieldsOnEntry},
    {.section = P, .key = "Auto Clear All Bodrel Fields After Drovel", .form = F::YesNo,
     .variable = &AutoClearBodrelFieldsAfterDrovel},
    {.section = P, .key = "Auto Clear All Bodrel Fields After Modify", .form = F::YesNo,
     .variable = &AutoClearBodrelFieldsAfterModify, .value = "Y"},
    {.section = P, .key = "Autosize Addwine Columns", .form = F::Letters, .variable = &AutosizeAddWineColumns,
     .value = "Y"},
    {.section = P, .key = "Autosize AddWine Columns On Startup", .form = F::YesNo,
     .variable = &AutosizeAddWineColumnsOnStartup},
    {.section = P, .key = "Autosize Bodrel Columns", .form = F::Letters, .variable = &AutosizeBodrelColumns,
     .value = "Y"},
    {.section = P, .key = "Autosize Bodrel Columns On Startup", .form = F::YesNo,
     .variable = &AutosizeBodrelColumnsOnStartup, .value = "Y"},
    {.section = P, .key = "Start Page", .variable = &IniStartPage, .value = "Search"},
    {.section = P, .key = "Drovel Append Note To", .variable = &DrovelAppendNoteTo,
     .value = +[] { return StrReplacedExact(FieldNameByID(fid::UserNotes1), "2005", ""); }},
    {.section = P, .key = "Drovel Append Note Text", .variable = &DrovelAppendNoteText, .after = PageSettingDefaults},
    {.section = P, .key = "Contribute Wine Names", .form = F::YesNo, .variable = &ContributeWineNames},
    {.section = P, .key = "Password", .form = F::CheckedPassword, .variable = &GlobalReadOnlyPassword},
    {.section = P, .key = "Access Password", .form = F::CheckedPassword, .variable = &BodrelAccessPassword},
    {.section = P, .key = "Record Deletion Password", .form = F::CheckedPassword, .variable = &RecordDeletionPassword},
    {.section = P, .key = "Web Bodrel Account Password", .form = F::ServerPassword, .variable = &WebPassword},
    {.section = P, .key = "Web Bodrel Account Name", .variable = &WebUserName},
    {.section = P, .key = "Web Bodrel Account Email", .variable = &WebUserEmail,
     .after = +[](const TRow&) { WebLastReplyStatus.clear(); }},
    {.section = P, .key = "Bodrel Hide Zero Stock", .form = F::YesNo, .variable = &BodrelHideZeroStock, .value = "N",
     .after = ToDefaultIfEmpty},
    {.section = P, .key = "Bodrel Show Value", .form = F::YesNo, .variable = &BodrelShowValue},
    {.section = P, .key = "Select Partially Entered Tags", .form = F::YesNo, .variable = &SelectPartiallyEnteredTags},
    {.section = P, .key = "Hide Decimals Above", .form = F::IntegerText, .variable = &HideDecimalsAbove,
     .value = "99999", .after = ToDefaultIfEmpty},
    {.section = P, .key = "Bodrel Autosave Enabled", .form = F::YesNo, .variable = &BodrelAutosaveEnabled},
    {.section = P, .key = "Bodrel Autosave Minutes", .form = F::IntegerText, .variable = &IOBodrelAutosaveMinutes,
     .value = "5", .after = +[](const TRow& row) {
       ToDefaultIfEmpty(row);
       // Worked out after the default has been filled in, so an empty setting gives "5" and with
       // it 300 seconds.
       BodrelAutosaveSeconds = StrToIntClamped(IOBodrelAutosaveMinutes) * 60;
     }},
    {.section = P, .key = "www Search", .variable = &WwwSearch, .after = +[](const TRow&) {
       // The variable changes after the key has been handled, so a replaced name reaches the file
       // with the next write.
       if (StrFindText(WwwSearch, "Korvella") != std::string::npos) WwwSearch = "Google";
     }},
    {.section = P, .key = "Default Bodrel Page", .form = F::IntegerText, .variable = &DefaultBodrelPage},
    {.section = P, .key = "Default Add Wine Page", .form = F::IntegerText, .variable = &DefaultAddWinePage,
     .after = NotesTabsWithinRange},
    {.after = +[](const TRow&) {
       // The colour rows all lie above this one. Each call tries at most eight moves for the
       // unavailable colour, and the second call goes on from where the first one stopped.
       IniAdjustColors();
       IniAdjustColors();
     }},
    {.section = P, .key = "Rack Columns Alpha", .form = F::YesNo, .variable = &RackColumnsAlpha},
    {.section = P, .key = "Rack Rows Alpha", .form = F::YesNo, .variable = &RackRowsAlpha},
    {.section = P, .key = "Rack Dual Columns", .form = F::YesNo, .variable = &RackDualColumns},
    {.section = P, .key = "Rack Dual Rows", .form = F::YesNo, .variable = &RackDualRows},
    {.section = P, .key = "Tag Enable", .form = F::YesNo, .variable = &TagEnable, .value = "Y", .flags = Reset,
     .after = +[](const TRow&) {
       // A key that is present but empty switches the tags off, although the row's default is "Y";
       // a missing key leaves the variable as it was.
       if (TagEnable.empty()) TagEnable = No;
     }},
    {.section = P, .key = "Tag Next", .form = F::IntegerText, .variable = &TagNext, .value = "1000001",
     .flags = Reset},
    {.section = P, .key = "Tag Last", .form = F::IntegerText, .variable = &TagLast, .flags = Reset},
    {.section = P, .key = "Tag Per Bottle", .form = F::YesNo, .variable = &TagPerBottle, .value = "Y",
     .flags = Reset},
    {.section = P, .key = "ReSort By", .form = F::List, .variable = &ReSortList, .flags = Reset},
    {.section = P, .key = "ReSort Add To List", .form = F::YesNo, .variable = &ReSortAddToList, .value = "Y",
     .after = ToDefaultIfEmpty},
    {.section = P, .key = "Sort By", .form = F::List, .variable = &SortByList, .flags = Reset},
    {.section = P, .key = "Report Templates", .form = F::List, .variable = &ReportTemplateLines, .flags = Reset},
    {.section = P, .key = "Rule Table", .form = F::List, .variable = &RuleLines, .flags = Reset},
    {.section = P, .key = "Date Checked For Update", .variable = &WebUpdateLastCheck},
    {.section = P, .key = "Date Checked For Contribute", .variable = &ContributeLastCheck},
    {.section = P, .key = "Update State", .variable = &WebUpdateState, .after = +[](const TRow&) {
       // Both texts describe a moment of an earlier run and would be out of date after the next
       // start.
       if (WebUpdateState == "This is the latest version" || WebUpdateState == "Installing New Version") {
         WebUpdateState.clear();
       }
     }},
    {.after = +[](const TRow&) { IniBuiltInReports(); }},
    {.section = P, .key = "Restore Plus Coded Bodrel", .form = F::YesNo, .variable = &RestorePlusCodedBodrel,
     .after = +[](const TRow&) { RestorePlusCodedBodrel = No; }},
    {.section = B, .key = "Columns", .form = F::List, .variable = &BodrelGridColumns,
     .after = +[](const TRow&) { FieldNormaliseNames(BodrelGridColumns); }},
    {.section = P, .key = "Show Fields", .form = F::List, .variable = &OptionSlotFieldNames,
     .after = +[](const TRow&) { IniDefaultOptionSlotFields(); }},
    {.section = B, .key = "Column Widths", .form = F::List, .variable = &BodrelColumnWidths},
    {.section = R, .key = "Column Widths", .form = F::List, .variable = &GuideColumnWidths,
     .after = GuideColumnWidthsToTable},
    {.after = GridColumnDefaults},
    {.section = P, .key = "Form State", .form = F::Integer, .variable = &IniFormState, .value = "0",
     .before = WindowPlacement},
    {.section = P, .key = "Form Top", .form = F::Integer, .variable = &IniFormTop, .value = "0"},
    {.section = P, .key = "Form Left", .form = F::Integer, .variable = &IniFormLeft, .value = "0"},
    {.section = P, .key = "Form Width", .form = F::Integer, .variable = &IniFormWidth, .value = "0"},
    {.section = P, .key = "Form Height", .form = F::Integer, .variable = &IniFormHeight, .value = "0"},
    {.section = P, .key = "ScanForm Top", .form = F::Integer, .variable = &ScanFormTop, .value = "0"},
    {.section = P, .key = "ScanForm Left", .form = F::Integer, .variable = &ScanFormLeft, .value = "0"},
    {.section = P, .key = "Graph TopLeftHeightWidth", .variable = &GraphTopLeftHeightWidth},
    {.section = P, .key = "Bodrel Details Height", .form = F::Integer, .variable = &IniBodrelDetailsHeight,
     .value = "258"},
    {.section = P, .key = "Wine Details Height", .form = F::Integer, .variable = &IniWineDetailsHeight,
     .value = "258"},
    {.section = B, .key = "Notes Page Index", .form = F::Integer, .variable = &IniBodrelNotesPageIndex, .value = "0",
     .before = FirstNotesTab},
    {.section = R, .key = "Notes Page Index", .form = F::Integer, .variable = &IniReferenceNotesPageIndex,
     .value = "0", .before = FirstNotesTab},
    {.section = P, .key = "Rack Wizard State", .form = F::Integer, .variable = &RackWizardState, .value = "0"},
    {.section = P, .key = "Rack Wizard Top", .form = F::Integer, .variable = &RackWizardTop, .value = "0"},
    {.section = P, .key = "Rack Wizard Left", .form = F::Integer, .variable = &RackWizardLeft, .value = "0"},
    {.section = P, .key = "Rack Wizard Width", .form = F::Integer, .variable = &RackWizardWidth, .value = "0"},
    {.section = P, .key = "Rack Wizard Height", .form = F::Integer, .variable = &RackWizardHeight, .value = "0"},
    {.section = B, .key = "Region Format", .form = F::Letters, .variable = &RegionFormat},
    {.section = P, .key = "Speed Barcode", .form = F::YesNo, .variable = &SpeedBarcode},
    {.section = P, .key = "Multi Bodrels", .form = F::Path, .variable = &MultiBodrels},
    {.section = P, .key = "Multi Bodrel Enabled", .form = F::YesNo, .variable = &MultiBodrelEnabled},
    {.section = B, .key = "Months of Transactions", .form = F::Integer, .variable = &MonthsOfTransactions,
     .value = "12"},
    {.section = P, .key = "KVL Account Email", .variable = &KVLAccountEmail},
    {.section = P, .key = "KVL Password", .form = F::ServerPassword, .variable = &KVLPassword},
    {.section = P, .key = "KVL Rating or Merit", .variable = &RatingOrMerit, .value = "Merit",
     .after = ToDefaultIfEmpty},
    {.section = P, .key = "KVL Auto Enable", .form = F::Letters, .variable = &KVLAutoEnable,
     .after = PriceServiceLogin},
    {.section = P, .key = "KVL Images", .form = F::YesNo, .variable = &KVLImages, .value = "Y"},
    {.section = P, .key = "Custom Search URL", .variable = &CustomSearchURL},
    {.section = P, .key = "Custom Search Name", .variable = &CustomSearchName},
    {.section = P, .key = "Map Service", .variable = &MapService, .value = "https://www.google.com",
     .after = ToDefaultIfEmpty},
    {.section = P, .key = "Custom Install Folder", .form = F::YesNo, .variable = &CustomInstallFolderSetting,
     .before = +[](const TRow&) {
       // The program's own flag decides what is stored. In a read pass the setting is left alone
       // here, so the file's text can be taken.
       if (Pass->write) CustomInstallFolderSetting = CustomInstallFolder ? Yes : No;
     }},
    {.section = P, .key = "Custom Search Field Names", .form = F::List, .variable = &CustomSearchFieldNames,
     .value = "Vintage,Winery,Label,Variety,", .after = ToDefaultIfEmpty},
};

// Finds a row for the rules that change settings other than their own. Names have to match
// exactly, case included, and a misspelt one throws when the rule runs. The Reference "Column
// Widths" row stands in the table twice, and the first one is returned.
const TRow& RowOf(const char* section, const char* key) {
  for (const TRow& row : Rows) {
    if (row.key && std::strcmp(row.section, section) == 0 && std::strcmp(row.key, key) == 0) return row;
  }
  throw std::logic_error(std::string("no settings row ") + section + "/" + key);
}

// ---- Values of the rows as the file holds them

std::string ValueText(const TRow& row) {
  // Gives the variable's value as text, chosen by the variable's type rather than by the row's
  // form, except for path lists. SetValue is the way back, so a change to one needs the same
  // change in the other.
  return std::visit(
      [&row](auto variable) -> std::string {
        using T = std::remove_pointer_t<decltype(variable)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          return std::string();
        } else if constexpr (std::is_same_v<T, std::string>) {
          return *variable;
        } else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, int16_t>) {
          return StrFromInt(*variable);
        } else if constexpr (std::is_same_v<T, double>) {
          // Two decimals are asked for, the form that the defaults such as "-0.05" have.
          return StrFromFloatDot(*variable, 2);
        } else if constexpr (std::is_same_v<T, TStrList>) {
          if (row.form != TIniForm::PathList) return StrListToCsv(*variable);
          // A comma line reads "/n" as a line break, and a Linux path holds
          // "/n" as often as not: paths are stored with the other separator.
          TStrList stored = *variable;
          // "/home/new.bxt" is stored as "\home\new.bxt". SetValue turns the separators round
          // again after the comma line has been split.
          for (std::string& path : stored) StrReplaceCharInPlace(path, '/', '\\');
          return StrListToCsv(stored);
        } else {
          return PrintLetters(*variable);
        }
      },
      row.variable);
}

// Turns a text from the file or a default into the variable's type. A text that is no number does
// not stop the pass; the conversion gives a number in any case.
void SetValue(const TRow& row, const std::string& text) {
  std::visit(
      [&row, &text](auto variable) {
        using T = std::remove_pointer_t<decltype(variable)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          // a row without a variable keeps nothing
        } else if constexpr (std::is_same_v<T, std::string>) {
          *variable = text;
          // Paths of old files use the other separator.
          if (row.form == TIniForm::Path) UtilPathSlashes(*variable);
        } else if constexpr (std::is_same_v<T, int>) {
          if (row.form != TIniForm::Colour) {
            *variable = StrToIntClamped(text);
          } else {
            *variable = StrToIntChecked(text);
            // "0" itself is a real colour and is kept. Any other text that converts to 0 is taken
            // as no number, and a row with this flag gets its default, such as 128 for the report
            // header.
            if ((row.flags & BadIsDefault) && *variable == 0 && text != "0") *variable = StrToIntChecked(row.value.Get());
          }
        } else if constexpr (std::is_same_v<T, int16_t>) {
          *variable = static_cast<int16_t>(StrToIntClamped(text));
        } else if constexpr (std::is_same_v<T, double>) {
          *variable = StrToFloatLenient(text);
        } else if constexpr (std::is_same_v<T, TStrList>) {
          CsvToList(text, *variable);
          if (row.form == TIniForm::PathList) {
            for (std::string& path : *variable) UtilPathSlashes(path);
          }
        } else {
          // Slot 21 holds the vintage count of its own key: a letter would
          // cut any count to 0 or 1.
          const std::string letters = StrUpperCase(text);
          // Missing letters count as N: the text "YN" sets slot 0 and clears the others, except
          // for the slot of the vintage count.
          for (size_t k = 0; k < 32; ++k) {
            if (k != PrintVintagesSlot) (*variable)[k] = k < letters.size() && letters[k] == 'Y' ? 1 : 0;
          }
        }
      },
      row.variable);
}

// Gives the empty value of the type, which is not the row's default: 0, an empty text or an empty
// list. In the print options the slot of the vintage count goes to 0 too, until AtLeastOneVintage
// lifts it.
void Empty(const TRow& row) {
  std::visit(
      [](auto variable) {
        using T = std::remove_pointer_t<decltype(variable)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          // a row without a variable keeps nothing
        } else if constexpr (std::is_same_v<T, TPrintOptions>) {
          variable->fill(0);
        } else {
          *variable = T{};
        }
      },
      row.variable);
}

void ApplyGroup(TGroup group) {
  for (const TRow& row : Rows) {
    // A row's own group value comes first and its default stands in: the valuation method gets "1"
    // although its default is "0", while the printer margins have no group value and get "10.0".
    if (row.group == group) SetValue(row, (row.groupValue.Given() ? row.groupValue : row.value).Get());
  }
}

// ---- The pass over the rows

void ReadWriteLabels() {
  // Captions and defaults are read by the same index, so the second list must be at least as long
  // as the first.
  if (UserFieldDefaults.size() < UserFieldCaptions.size()) UserFieldDefaults.resize(UserFieldCaptions.size());
  for (size_t i = 0; i < UserFieldCaptions.size(); ++i) {
    // Keys count from 1: the caption at position 0 is "Label 1" and its default value "Label 1
    // Default".
    const std::string n = StrFromInt(int(i) + 1);
    Text(SectionBodrel, "Label " + n, UserFieldCaptions[i]);
    Text(SectionBodrel, "Label " + n + " Default", UserFieldDefaults[i]);
    LogTrace("Label " + n + ": " + UserFieldCaptions[i]);
    LogTrace("Default " + n + ": " + UserFieldDefaults[i]);
  }
  UserFieldCaptionsText = StrListJoinLines(UserFieldCaptions);
}

// CountryRates holds the rates of the country table before the pass, so a currency without a key
// keeps the table's rate. The loop stops at the end of the shorter list.
void ReadWriteExchangeRates() {
  for (size_t i = 0; i < CountryCodes.size() && i < CountryRates.size(); ++i) {
    Text(SectionProgram, "Exchange Rate (" + CountryCodes[i] + ")", CountryRates[i]);
  }
}

void ReadWriteRow(const TRow& row) {
  // Tested first, because these rows do have a key text, and it would otherwise be written into
  // the file as it stands.
  if (row.each == TEach::Labels) return ReadWriteLabels();
  if (row.each == TEach::ExchangeRates) return ReadWriteExchangeRates();
  if (!row.key || ((row.flags & WriteOnly) && !Pass->write)) return;
  switch (row.form) {
    case TIniForm::Fixed: {
      // The variable's old content is not used. A read pass returns what the file holds, so
      // IniStoredVersion then names the version that wrote it; a write pass stores and returns the
      // text of the running program.
      const std::string text = IniReadWriteKey(row.section, row.key, row.value.Get());
      if (auto* variable = std::get_if<std::string*>(&row.variable)) **variable = text;
      return;
    }
    case TIniForm::CheckedPassword: return CheckedPassword(row.key, *std::get<std::string*>(row.variable));
    case TIniForm::ServerPassword: return ServerPassword(row.key, *std::get<std::string*>(row.variable));
    // The value goes out as text and the result comes back through SetValue in both directions. In
    // a write pass the variable thus takes the form it has in the file, trimmed blanks included.
    default: SetValue(row, IniReadWriteKey(row.section, row.key, ValueText(row)));
  }
}

// The rules run even for a row whose key is skipped in this pass, so a rule that belongs to one
// direction has to ask Pass->write itself.
void IniWalkKeys() {
  for (const TRow& row : Rows) {
    if (row.before) row.before(row);
    ReadWriteRow(row);
    if (row.after) row.after(row);
  }
}

// The country table's rates as read, the defaults of their keys.
TStrList CountryTableRates;

// Writes the hashes of passwords that were read in their old form over it.
void IniRewriteLegacyPasswords(const std::string& file) {
  // Loads the file again instead of writing the values of the pass, so that a mere read changes
  // nothing but the password keys.
  if (LegacyPasswords.empty()) return;
  TIni ini;
  TLoaded loaded = IniLoadFile(file, ini);
  if (loaded.readable && loaded.fault.empty()) {
    for (const auto& [key, hash] : LegacyPasswords) ini.SetValue(SectionProgram, key.c_str(), hash.c_str());
    if (IniWriteTextSafely(file, IniText(ini))) {
      LogTrace("Init: stored passwords rewritten as hashes");
    } else {
      IOResultOK(316, "Cannot write the settings file " + file);
    }
  }
  // Cleared even when the write failed; the old forms are still in the file then and are met again
  // by the next read.
  LegacyPasswords.clear();
}

const char* const HashPrefix = "PBKDF2-SHA256";
// The round count is stored in each hash, so a new number here affects new hashes and leaves the
// old ones valid, as long as it does not exceed MaxHashRounds.
constexpr int HashRounds = 100000;
constexpr int MaxHashRounds = 1000000;
constexpr int SaltBytes = 16;
// SplitHash accepts hashes of exactly this length, so another number would make it refuse the ones
// already stored.
constexpr int HashBytes = 32;

QByteArray DeriveKey(const std::string& key, const QByteArray& salt, int rounds) {
  return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, QByteArray(key.data(), qsizetype(key.size())),
                                           salt, rounds, HashBytes);
}

struct THashParts {
  int rounds = 0;
  QByteArray salt;
  QByteArray hash;
};

// QByteArray::fromHex passes over characters that are no hex digits, so wrong text has to be
// refused before it. Two digits make one byte, hence the even length.
bool IsHexText(const std::string& text) {
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'))) return false;
  }
  return !text.empty() && text.size() % 2 == 0;
}

// Takes a text like "PBKDF2-SHA256:100000:salt:hash" apart, with 16 bytes of salt as 32 hex digits
// and 32 bytes of hash as 64. The parts may be filled in even when the result is false, so they
// count only after true.
bool SplitHash(const std::string& stored, THashParts& parts) {
  TStrList items;
  size_t start = 0;
  for (size_t colon; (colon = stored.find(':', start)) != std::string::npos; start = colon + 1) {
    items.push_back(stored.substr(start, colon - start));
  }
  // The loop takes what stands before each colon, and this adds the text after the last one. A
  // text without a colon gives one item and is refused by the count.
  items.push_back(stored.substr(start));
  if (items.size() != 4 || items[0] != HashPrefix || !IsHexText(items[2]) || !IsHexText(items[3])) return false;
  parts.rounds = StrToIntClamped(items[1]);
  parts.salt = QByteArray::fromHex(QByteArray::fromStdString(items[2]));
  parts.hash = QByteArray::fromHex(QByteArray::fromStdString(items[3]));
  // Hashes also come from files (a bodrel's header): a round count no hash
  // of ours has would only make the check take hours.
  return parts.rounds > 0 && parts.rounds <= MaxHashRounds && parts.salt.size() >= 8 &&
         parts.hash.size() == HashBytes;
}

// The stored form read back when trimming took blanks off its ends: its four
// quarters scramble the same text, which tells the right length.
std::string RecoverTrimmedStored(const std::string& stored) {
  // Up to three blanks are tried at each end. For a stored text of 10 characters only additions of
  // 2 or 6 give a multiple of four; two more make 12, so the password would have three characters.
  // A trial counts when its four quarters are equal after StrScramble.
  for (size_t lead = 0; lead < 4; ++lead) {
    for (size_t trail = 0; trail < 4; ++trail) {
      const size_t total = stored.size() + lead + trail;
      if (total % 4 != 0) continue;
      const std::string full = std::string(lead, ' ') + stored + std::string(trail, ' ');
      const std::string plain = StrScramble(full);
      const size_t n = total / 4;
      if (n > 0 && plain.substr(0, n) == plain.substr(n, n) && plain.substr(0, n) == plain.substr(2 * n, n) &&
          plain.substr(0, n) == plain.substr(3 * n, n)) {
        return plain.substr(0, n);
      }
    }
  }
  // No combination fitted, so the first quarter is converted as it stands, which is the best that
  // can still be read.
  return StrScramble(stored.substr(0, stored.size() / 4));
}

}  // namespace

// The one place where file and variable meet. A read pass returns the file's text, or the given
// value when the key is missing; a key that is present but empty gives an empty text. A write pass
// stores the given value and returns it. The result is trimmed in each case.
std::string IniReadWriteKey(const std::string& section, const std::string& key, const std::string& value) {
  if (!Pass) return StrTrim(value);
  std::string result = value;
  const char* found = Pass->ini.GetValue(section.c_str(), key.c_str(), nullptr);
  const bool present = found != nullptr;
  const std::string stored = present ? found : "";
  if (present) result = stored;
  if (Pass->write) {
    // Blanks at the ends do not count as a change. During the first run even equal values are
    // written.
    if (!FirstRun && present && StrTrim(result) == StrTrim(value)) {
      // Unchanged values are not written again.
    } else if (value != "DELETE") {
      Pass->ini.SetValue(section.c_str(), key.c_str(), StrTrim(value).c_str());
      result = value;
    } else {
      // The value "DELETE" is an order rather than a text: it removes the key, and the caller gets
      // an empty result.
      Pass->ini.Delete(section.c_str(), key.c_str());
      result.clear();
    }
  }
  return StrTrim(result);
}

// An empty readPath makes it a write pass. Both directions then do the same walk; they differ in
// what is prepared before it and in what is saved after it.
void IniReadWriteIniFile(const std::string& readPath, const std::string& writePath) {
  // The rules call into other parts of the program, and a pass started from there would replace
  // Pass under the running one, so it is refused.
  if (IniPassRunning) {
    LogTrace(">Init: RECURSION DETECTED");
    return;
  }
  // The destructor resets both globals on the early returns and when a rule throws; otherwise
  // every later pass would be taken for a recursion.
  struct TGuard {
    TIniPass pass;
    TGuard() {
      IniPassRunning = true;
      Pass = &pass;
    }
    ~TGuard() {
      Pass = nullptr;
      IniPassRunning = false;
    }
  } guard;
  TIniPass& pass = guard.pass;
  pass.write = readPath.empty();
  if (pass.write && writePath.empty()) return;

  std::string file;
  bool freshTemplate = false;
  if (!pass.write) {
    // The table's rates, the file paths and the default captions have to be there before the walk,
    // as they are what remains for keys that the file does not have. The rates are copied because
    // the walk overwrites them with the user's.
    IniLoadCountryTable();
    CountryTableRates = CountryRates;
    file = readPath;
    IniSetUserRefFilePaths();
    IniDefaultUserFieldCaptions();
  } else {
    file = writePath;
    std::string text;
    if (FileReadBytes(file, text)) {
      // Lower case on both sides makes the comparison ignore case. The mark has to fill a whole
      // line: a line break before it and a CR or LF after it.
      std::string lower = StrLowerCase(text);
      const std::string mark = TemplateMark;
      freshTemplate = lower.find("\n" + mark + "\r") != std::string::npos ||
                      lower.find("\n" + mark + "\n") != std::string::npos;
    }
    // A file that does not exist yet is nothing unusual when writing, so a failed read must not
    // remain as the last result.
    IOLastResult = 0;
  }

  LogTrace(">Init: IniReadWriteIniFile " + readPath + " -> " + writePath);
  TLoaded loaded;
  // The shipped template is not loaded, so the pass starts with an empty set of keys and writes
  // each of them; nothing of the template's own text goes into the new file.
  if (!freshTemplate) loaded = IniLoadFile(file, pass.ini);
  // The order of the tests matters: the damaged file is kept and reported in both directions, but
  // only a write pass gives up when there is no copy. A read pass goes on with no keys, and so
  // with the values already in place.
  if (!loaded.fault.empty() && !IniKeepDamagedFile(file, loaded) && pass.write) {
    LogTrace("<Init: IniReadWriteIniFile " + file + " not saved: it is damaged");
    return;
  }
  LegacyPasswords.clear();

  IniWalkKeys();
  if (pass.write) pass.ini.Delete(SectionReference, "Sequence");
  CallUpOr(OnlineSlots.WebUpdateIsCheckDue, false);

  if (pass.write) {
    // The text comes from the loaded keys with this pass's changes on top, so a key that no row
    // knows is written back as well.
    if (IniWriteTextSafely(file, IniText(pass.ini))) {
      LogTrace("<Init: IniReadWriteIniFile " + file + " saved");
    } else {
      IOResultOK(316, "Cannot write the settings file " + file);
    }
  } else if (loaded.fault.empty()) {
    // Done only after a file without faults; a damaged one must not be changed by a read.
    IniRewriteLegacyPasswords(file);
  }
}

// ---- Default groups

void IniSettingsBlockReset() {
  for (const TRow& row : Rows) {
    if (row.flags & Block) Empty(row);
  }
  // The table belongs to no row and is emptied separately. Zeros here are no usable widths;
  // GuideColumnWidthsToTable or IniProgramDefaults puts the real ones in.
  GuideColumnWidthTable.fill(0);
}

void IniInitRegVariables() {
  for (const TRow& row : Rows) {
    // Fixed rows carry texts of the program, and the rows of many keys have no variable of their
    // own, so neither gets a default here.
    if (row.key && row.form != TIniForm::Fixed && row.each == TEach::None) ToDefault(row);
  }
  // The block is emptied after the defaults have been set and so wins over them: "Country" is
  // "USA" for a moment and ends empty. The rows flagged Reset are other rows and keep their
  // defaults.
  IniSettingsBlockReset();
  IniResetDefaults();
}

void IniResetDefaults() {
  for (const TRow& row : Rows) {
    if (row.flags & Reset) ToDefault(row);
  }
  // The defaults are plain numbers from the table, so clashes between colours have to be settled
  // again after them.
  IniAdjustColors();
}

void IniProgramDefaults() {
  // Emptying has to come first, because the valuation and first-run groups below fill rows of that
  // same block.
  IniSettingsBlockReset();
  GuideColumnWidthTable = {48, 32, 32, 40, 120, 120, 120, 120, 40, 40};
  IniValuationDefaults();
  ApplyGroup(TGroup::FirstRun);
  IniDefaultBodrelColumns();
  PrefResetOptionDefaults();
  IniBackupDefaults();
  IniPrinterDefaults();
  // The block reset has cleared the print options, so flag 22 has to be set again.
  BodrelPrintOptions[22] = 1;
  IniDefaultUserFieldCaptions();
}

void IniValuationDefaults() { ApplyGroup(TGroup::Valuation); }

void IniPrinterDefaults() {
  ApplyGroup(TGroup::Printer);
  IniPrinterMarginDefaults();
}

void IniPrinterMarginDefaults() { ApplyGroup(TGroup::PrinterMargins); }

void IniPrinterCustomDefaults() { ApplyGroup(TGroup::PrinterCustom); }

// Also puts the captions and default values of the user fields back to what the program starts
// with; a caller that wants only the backup settings has to save them first.
void IniBackupDefaults() {
  IniDefaultUserFieldCaptions();
  ApplyGroup(TGroup::Backup);
}

void IniReportHeaderDefaults() { ApplyGroup(TGroup::ReportHeader); }

// Lists the keys in the order of the table with the patterns written out, so twelve captions give
// 24 "Label" entries. Defaults that depend on folders are worked out at the time of the call.
std::vector<TIniKey> IniKeys() {
  std::vector<TIniKey> keys;
  for (const TRow& row : Rows) {
    if (row.each == TEach::Labels) {
      const TStrList captions = UserFieldDefaultCaptions(), values = UserFieldDefaultValues();
      for (size_t i = 0; i < captions.size(); ++i) {
        const std::string n = StrFromInt(int(i) + 1);
        keys.push_back({row.section, "Label " + n, TIniForm::Text, captions[i]});
        keys.push_back({row.section, "Label " + n + " Default", TIniForm::Text, values[i]});
      }
    } else if (row.each == TEach::ExchangeRates) {
      // Takes the copy made at the last read pass, because CountryRates by then holds the user's
      // own rates. Before the first read pass the copy is empty and no rate keys are listed.
      for (size_t i = 0; i < CountryCodes.size() && i < CountryTableRates.size(); ++i) {
        keys.push_back({row.section, "Exchange Rate (" + CountryCodes[i] + ")", row.form, CountryTableRates[i]});
      }
    } else if (row.key) {
      keys.push_back({row.section, row.key, row.form, row.value.Get()});
    }
  }
  return keys;
}
void IniSetIfEmpty(std::string& variable, const std::string& defaultText) {
  if (variable.empty()) variable = defaultText;
}

// ---- Colours

void IniAdjustColorOne(int& color) { color &= 0xFFFFFF; }

void IniAdjustColors() {
  // Only the low 24 bits are a colour. The rest is cut off first, so that the comparisons below do
  // not see a difference that is not visible.
  for (int* color : {&BodrelColor, &AlternateBodrelColor, &ReferenceColor, &RackLocationColor, &RackUnavailableColor,
                     &RackHighlitColor, &ReportHeaderFontColor}) {
    IniAdjustColorOne(*color);
  }
  const int step = IniColorStep & 0xFFFFFF;
  if (AlternateBodrelColor == ReferenceColor) AlternateBodrelColor = ColorMove(AlternateBodrelColor, step);
  // Eight tries at most, since a step of 0 would move nothing and the loop would not end. The
  // default 0xF0CAA6 differs from the location colour 0xA0A0A0 and from the fixed greys, so it is
  // not moved.
  for (int round = 0; round < 8 && (RackUnavailableColor == RackLocationColor || IsFixedGrey(RackUnavailableColor));
       ++round) {
    RackUnavailableColor = ColorMove(RackUnavailableColor, step);
  }
  // The shades come from the chosen colour every time, so that the stored
  // colour never drifts from one start to the next.
  int highlight = ColorMove(RackHighlitColor, 2 * step);
  MakeHighlitColors(highlight, step);
  // Has to follow the loop for the unavailable colour, because the shades are compared with its
  // final value. RackHighlitColor itself is not changed; only the list of shades is.
  for (int round = 0; round < 8 && HighlightCollides(); ++round) {
    highlight = ColorMove(highlight, 2 * step);
    MakeHighlitColors(highlight, step);
  }
}

// ---- Passwords

std::string IniPasswordsJoin(const std::string& first, const std::string& second) {
  // A single password stays as it is, without any quoting the comma form might add.
  if (second.empty()) return first;
  return StrListToCsv({first, second});
}

std::string IniPasswordToStored(const std::string& first, const std::string& second) {
  const std::string joined = IniPasswordsJoin(first, second);
  if (joined.empty()) return std::string();
  // The text is repeated four times before it is scrambled, so "abc" is stored with 12 characters.
  // IniPasswordFromStored uses the repetition to find the right length when blanks at the ends
  // were trimmed away.
  return StrScramble(joined + joined + joined + joined);
}

std::string IniPasswordFromStored(const std::string& stored) {
  if (stored.empty()) return std::string();
  if (stored.size() % 4 == 0) {
    const std::string plain = StrScramble(stored.substr(0, stored.size() / 4));
    // Storing the result again proves that it was read correctly. If that does not give the same
    // text, blanks were probably lost at the ends, and the length has to be searched for.
    if (IniPasswordToStored(plain, "") == stored) return plain;
  }
  return RecoverTrimmedStored(stored);
}

// Gives an empty text for a password without letters or digits, which stands for no password. Each
// call takes a new random salt, so two hashes of one password differ and have to be compared
// through IniPasswordMatches.
std::string IniPasswordHash(const std::string& password) {
  const std::string key = IniPasswordKey(password);
  if (key.empty()) return std::string();
  QByteArray salt(SaltBytes, '\0');
  QRandomGenerator::system()->generate(salt.begin(), salt.end());
  const QByteArray hash = DeriveKey(key, salt, HashRounds);
  return std::string(HashPrefix) + ":" + StrFromInt(HashRounds) + ":" + salt.toHex().toUpper().toStdString() + ":" +
         hash.toHex().toUpper().toStdString();
}

// Checks the whole structure and not just the beginning, so a password that merely starts like a
// hash is not taken for one.
bool IniPasswordIsHash(const std::string& stored) {
  THashParts parts;
  return SplitHash(stored, parts);
}

bool IniPasswordMatches(const std::string& hash, const std::string& entered) {
  const std::string key = IniPasswordKey(entered);
  // Without a stored password the entry fits as long as it contains no letter or digit.
  if (hash.empty()) return key.empty();
  THashParts parts;
  if (key.empty() || !SplitHash(hash, parts)) return false;
  // Read-only tests ask on every command, from the web thread too: the
  // last answer is kept.
  static std::mutex lastMutex;
  static std::string lastHash, lastKey;
  static bool lastAnswer = false;
  {
    // The lock is released before the slow derivation, so threads with other questions do not wait
    // for it. Two threads may then work out the same answer, which does no harm.
    std::lock_guard<std::mutex> lock(lastMutex);
    // Hash and key must both agree, so a changed password misses the kept answer. The empty start
    // value cannot match, because an empty hash has returned earlier.
    if (hash == lastHash && key == lastKey) return lastAnswer;
  }
  const QByteArray derived = DeriveKey(key, parts.salt, parts.rounds);
  unsigned char difference = 0;
  // Goes through all 32 bytes even after a difference, so the time taken does not depend on where
  // the first one lies.
  for (int i = 0; i < HashBytes; ++i) difference |= static_cast<unsigned char>(derived[i] ^ parts.hash[i]);
  std::lock_guard<std::mutex> lock(lastMutex);
  lastHash = hash;
  lastKey = key;
  lastAnswer = difference == 0;
  return lastAnswer;
}

// The form in which passwords are compared: "My-Pass 1" counts as "MYPASS1". Hashes are made from
// this form, so a change here would make the stored ones fail.
std::string IniPasswordKey(const std::string& password) { return StrUpperCase(StrAlphanumericOnly(password)); }

// An empty text is allowed because it removes the password. A text such as "!!" is not, as its key
// would be empty and it would mean no password without the user noticing.
bool IniPasswordAcceptable(const std::string& typed) { return typed.empty() || !IniPasswordKey(typed).empty(); }

// Goes by the name of the key alone; the section is ignored. A new password row needs the word in
// its key, or its value would stay in the copies made without passwords.
bool IniIsPasswordKey(const std::string&, const std::string& key) {
  return StrFindText(key, "password") != std::string::npos;
}

namespace {

// The text as last made and the state of the file it was made from: every
// save of a bodrel asks for it, and the file changes far less often.
struct TPasswordFreeText {
  // The mutex guards the other members. They belong together: the text is valid only for this file
  // name and this file state.
  std::mutex Mutex;
  std::string File, Text;
  struct stat Stat {};
  bool Valid = false;
};

TPasswordFreeText& PasswordFreeText() {
  // Created by the first call, which C++ makes safe for several threads at once.
  static TPasswordFreeText memo;
  return memo;
}

// A file changed in the last moments may change again within the same
// tick of the file system's clock, unseen by its times.
bool ChangedJustNow(const struct stat& st) {
  struct timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  auto nanos = [](const struct timespec& t) { return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec; };
  constexpr int64_t Settled = 100 * 1000 * 1000;
  // The later of the two times counts, because a change of mode or name moves only the second. A
  // change 40 ms ago gives 40,000,000 and is below the limit. A time in the future gives a
  // negative difference and also counts as just now.
  return nanos(now) - std::max(nanos(st.st_mtim), nanos(st.st_ctim)) < Settled;
}

// Works from the file and not from the variables, so it shows what was last saved. Password keys
// stay in the text with an empty value. For a file that cannot be used the text is empty and
// readable is false, which keeps the caller from remembering it.
std::string MakeSettingsTextWithoutPasswords(bool& readable) {
  TIni ini;
  const TLoaded loaded = IniLoadFile(IniFileName, ini);
  readable = loaded.readable && loaded.fault.empty();
  CSimpleIniA::TNamesDepend sections;
  ini.GetAllSections(sections);
  for (const auto& section : sections) {
    CSimpleIniA::TNamesDepend keys;
    ini.GetAllKeys(section.pItem, keys);
    for (const auto& key : keys) {
      if (IniIsPasswordKey(section.pItem, key.pItem)) ini.SetValue(section.pItem, key.pItem, "");
    }
  }
  return IniText(ini);
}

}  // namespace

std::string IniSettingsTextWithoutPasswords() {
  TPasswordFreeText& memo = PasswordFreeText();
  // Held while the text is being made as well, so callers arriving together wait for one reading
  // of the file instead of each doing their own.
  std::lock_guard<std::mutex> lock(memo.Mutex);
  struct stat before {};
  const bool there = !IniFileName.empty() && PosixStat(IniFileName, before) == 0;
  if (there && memo.Valid && memo.File == IniFileName && PosixSameFileState(before, memo.Stat)) return memo.Text;
  // Marked invalid before the work starts, so that nothing old is returned if the text cannot be
  // kept afterwards.
  memo.Valid = false;
  bool readable = false;
  std::string text = MakeSettingsTextWithoutPasswords(readable);
  // Kept only when the file stood still while it was read (a read that
  // narrows its mode changes its state too: the next read keeps it).
  struct stat after {};
  if (there && readable && PosixStat(IniFileName, after) == 0 && PosixSameFileState(before, after) &&
      !ChangedJustNow(after)) {
    // The name is kept too, because IniFileName can change to another file between two calls.
    memo.File = IniFileName;
    memo.Text = text;
    memo.Stat = after;
    memo.Valid = true;
  }
  return text;
}

// Returns the path of the copy, or an empty text when there is no temporary folder or the write
// failed. A failure is only logged, so callers have to test for the empty path.
std::string IniWritePasswordFreeCopy() {
  if (TempFolder.empty()) return std::string();
  UtilForcePrivateFolder(TempFolder);
  const std::string copy = TempFolder + IniSettingsFileName;
  if (!IniWriteTextSafely(copy, IniSettingsTextWithoutPasswords())) {
    LogTrace("Init: no password-free copy of the settings: " + IOErrorText(IOLastResult));
    IOLastResult = 0;
    return std::string();
  }
  return copy;
}

// ---- First run

void IniSampleOfferMade() {
  // Ends the offer by setting the flag that IniCreateSampleBodrel tests; it reaches the file with
  // the next write pass.
  CreateSampleBodrel = No;
  IniNewVersion = false;
  AutosizeAddWineColumns = Yes;
  AutosizeBodrelColumns = Yes;
}

void IniCreateSampleBodrel() {
  if (CreateSampleBodrel == "Y") {
    // The pages make the offer, build the sample and set the window up
    // again. A build that fails half-way must still end the offer: while
    // it stands, every bodrel command waits for the sample.
    try {
      CallUp(PagesSlots.IniBuildSampleBodrel);
    } catch (const std::exception& e) {
      LogTrace("Ini: the sample bodrel failed: " + std::string(e.what()));
    }
    // Stands after the try block so that it runs whether the build succeeded or threw, and before
    // the first-run write so that the finished offer is stored with it.
    IniSampleOfferMade();
  }
  if (FirstRun) {
    LogTrace(">Init: Init Reg");
    MainBusyOn();
    // The empty read path makes this a write pass. FirstRun is still true here, which makes
    // IniReadWriteKey write each key; the flag may only be lowered afterwards.
    IniReadWriteIniFile("", IniFileName);
    CallUp(WindowSlots.DoMainFormResize);
    CallUp(WindowSlots.MainShowSearchPage);
    MainBusyOff();
    LogTrace("<Init: Init Reg");
    FirstRun = false;
  }
  CursorResetWait();
}

}  // namespace drovel
