#include "common/IniFile.h"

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
#include <cstring>
#include <functional>
#include <mutex>
#include <utility>

#include "common/Countries.h"
#include "common/Csv.h"
#include "common/DoConfirm.h"
#include "common/DoPref.h"
#include "common/FieldNames.h"
#include "common/Init.h"
#include "common/Logger.h"
#include "common/Main.h"
#include "common/Neighbours.h"
#include "common/PosixFile.h"
#include "common/TextFiles.h"
#include "common/GuideSlots.h"
#include "common/OnlineSlots.h"
#include "common/RulesSlots.h"
#include "common/Usefull.h"
#include "common/Utils.h"

namespace drovel {

namespace {

const char* const SectionProgram = "Program";
const char* const SectionBodrel = "Bodrel";
const char* const SectionReference = "Reference";

const char* const CopyrightNotice = "Copyright (c) Drovel Pty Ltd. All rights reserved.";
// A line of its own in the settings file that the program ships.
const char* const TemplateMark = "supplied with the droveled bodrel.";
const char* const ClipboardBodrel = "Wine Clipboard.bxt";
// Flag texts as strings: assigning one-letter literals trips a false
// overlap warning of the compiler's string code.
const std::string Yes = "Y";
const std::string No = "N";

// Keys of section "Program" that hold passwords.
const char* const PasswordKeys[] = {"Password", "Access Password", "Record Deletion Password",
                                    "Web Bodrel Account Password", "KVL Password"};

// Section and key names compare without regard to case; keys with blanks,
// comma lists and keys the program does not know are kept as they stand.
struct TIni : CSimpleIniA {
  TIni() : CSimpleIniA(false, false, false) {
    SetUnicode(false);
    SetSpaces(false);
  }
};

// What a settings file holds when it can be used, or why not.
struct TLoaded {
  bool exists = false;
  bool readable = false;  // its bytes could be read
  std::string bytes;
  std::string fault;      // empty when it could be used
};

// Why a settings text cannot be taken as one; empty when it can. Lines
// that are no setting are passed over, as INI readers do.
std::string IniTextFault(const std::string& text) {
  for (char c : text) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 32 && c != '\t' && c != '\r' && c != '\n') return "it holds bytes that are not text";
  }
  if (StrTrim(text).empty()) return "it is empty";
  for (const std::string& line : FileSplitLines(text)) {
    std::string t = StrTrim(line);
    if (!t.empty() && t[0] == '[' && t.find(']') != std::string::npos) return std::string();
  }
  return "it is not a settings file";
}

TLoaded IniLoadFile(const std::string& file, TIni& ini) {
  TLoaded loaded;
  struct stat st {};
  loaded.exists = !file.empty() && ::stat(file.c_str(), &st) == 0;
  if (!loaded.exists) return loaded;
  if (!FileReadBytes(file, loaded.bytes)) {
    loaded.fault = std::string("it cannot be read (") + std::strerror(IOLastResult) + ")";
    IOLastResult = 0;
    return loaded;
  }
  loaded.readable = true;
  loaded.fault = IniTextFault(loaded.bytes);
  if (loaded.fault.empty() && ini.LoadData(loaded.bytes) < 0) loaded.fault = "it cannot be parsed";
  if (!loaded.fault.empty()) ini.Reset();
  return loaded;
}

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
  const std::string temp = folder + "Prewrite " + FileNameOnly(file);
  ::unlink(temp.c_str());
  int fd = PosixOpen(temp, O_WRONLY | O_CREAT | O_TRUNC | O_EXCL, 0600);
  if (fd < 0) {
    IOLastResult = errno;
    return false;
  }
  bool ok = ::fchmod(fd, 0600) == 0 && PosixWriteAll(fd, text.data(), text.size()) && ::fsync(fd) == 0;
  int error = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok && ::rename(temp.c_str(), file.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    IOLastResult = error;
    return false;
  }
  PosixSyncFolder(folder);
  return true;
}

// The damaged file already kept (and reported) in this run.
std::size_t DamagedKeptKey = 0;

// Keeps a copy of a damaged settings file beside it and says so. False when
// no copy could be made: the file must then not be replaced.
bool IniKeepDamagedFile(const std::string& file, const TLoaded& loaded) {
  const std::size_t key = std::hash<std::string>{}(file + '\n' + loaded.fault + '\n' + loaded.bytes);
  const bool reported = key == DamagedKeptKey;
  DamagedKeptKey = key;
  std::string copy;
  if (loaded.readable) {
    copy = file + ".damaged";
    for (int n = 2; FileExists(copy) && n < 1000; ++n) copy = file + ".damaged-" + StrFromInt(n);
    if (reported) return true;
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
  TIni ini;
  bool write = false;
};
TIniPass* Pass = nullptr;

// ---- The forms of the values

std::string FloatText(double x) { return StrNumberToDot(StrFromFloatDecimals(x, 2)); }

void Text(const char* section, const std::string& key, std::string& value) {
  value = IniReadWriteKey(section, key, value);
}

// Paths of old files use the other separator.
void PathText(const char* section, const std::string& key, std::string& value) {
  Text(section, key, value);
  UtilPathSlashes(value);
}

void Integer(const char* section, const std::string& key, int& value) {
  value = StrToIntClamped(IniReadWriteKey(section, key, StrFromInt(value)));
}

void Number(const char* section, const std::string& key, double& value) {
  value = StrToFloatLenient(IniReadWriteKey(section, key, FloatText(value)));
}

void Colour(const char* section, const std::string& key, int& value) {
  value = StrToIntChecked(IniReadWriteKey(section, key, StrFromInt(value)));
}

// A comma line that ends in a comma ends in an empty item, which the comma
// reader passes over.
void CsvToList(const std::string& text, TStrList& list) {
  StrCsvToList(text, list);
  if (!text.empty() && text.back() == ',') list.emplace_back();
}

void List(const char* section, const std::string& key, TStrList& list) {
  CsvToList(IniReadWriteKey(section, key, StrListToCsv(list)), list);
}

// A comma line reads "/n" as a line break, and a Linux path holds "/n" as
// often as not: paths are stored with the other separator.
void PathList(const char* section, const std::string& key, TStrList& list) {
  TStrList stored = list;
  for (std::string& path : stored) StrReplaceCharInPlace(path, '/', '\\');
  CsvToList(IniReadWriteKey(section, key, StrListToCsv(stored)), list);
  for (std::string& path : list) UtilPathSlashes(path);
}

std::string PrintLetters(const TPrintOptions& options) {
  std::string letters;
  for (int k = 0; k < 32; ++k) letters.push_back(options[size_t(k)] != 0 ? 'Y' : 'N');
  return letters;
}

void PrintOptions(const char* section, TPrintOptions& options) {
  std::string letters = StrUpperCase(IniReadWriteKey(section, "Print Options", PrintLetters(options)));
  for (size_t k = 0; k < 32; ++k) options[k] = k < letters.size() && letters[k] == 'Y' ? 1 : 0;
}

void PrintVintages(const char* section, TPrintOptions& options) {
  int& count = options[PrintVintagesSlot];
  if (count == 0) count = 1;
  Integer(section, "Print Vintages", count);
}

// The old stored forms of checked passwords, met in this read pass.
std::vector<std::pair<std::string, std::string>> LegacyPasswords;

void CheckedPassword(const std::string& key, std::string& hash) {
  if (Pass->write && !IniPasswordIsHash(hash)) hash = IniPasswordHash(hash);
  std::string stored = IniReadWriteKey(SectionProgram, key, hash);
  if (stored.empty() || IniPasswordIsHash(stored)) {
    hash = stored;
  } else {
    hash = IniPasswordHash(IniPasswordFromStored(stored));
    if (!Pass->write) LegacyPasswords.emplace_back(key, hash);
  }
}

void ServerPassword(const std::string& key, std::string& password) {
  password = IniPasswordFromStored(IniReadWriteKey(SectionProgram, key, IniPasswordToStored(password, "")));
}

void SetIfEmpty(std::string& value, const std::string& defaultText) { IniSetIfEmpty(value, defaultText); }

// ---- Colours

// Each of blue, green and red moves by the step's share: up when it is
// below that share, else down; never past 0 or 255.
int ColorMove(int color, int step) {
  int out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    int c = (color >> shift) & 0xFF;
    int s = (step >> shift) & 0xFF;
    c = c < s ? c + s : c - s;
    out |= std::clamp(c, 0, 255) << shift;
  }
  return out;
}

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

void MakeHighlitColors(int highlight, int step) {
  RackHighlitColors = {highlight, ColorLess(highlight, step), ColorLess(highlight, 2 * step)};
}

bool HighlightCollides() {
  for (int shade : RackHighlitColors) {
    if (shade == RackUnavailableColor || IsFixedGrey(shade)) return true;
  }
  return false;
}

// ---- Row 147: the report definitions that come with the program

bool ReportListHolds(const std::string& listText, const std::string& name) {
  return listText.find(name) != std::string::npos;
}

void IniBuiltInReports() {
  std::string heading = CallUpOr(RulesSlots.RuleFactoryReportLine, std::string(), std::string("[ Heading ]"));
  ReportHeadingDefinition = heading;
  if (ReportTemplateLines.empty() && !heading.empty()) ReportTemplateLines.push_back(heading);
  // Taken after the read, so that a definition already held is not added
  // again at every start.
  std::string listText = StrListToCsv(ReportTemplateLines);
  for (const std::string& name : CallUpOr(RulesSlots.RuleFactoryReportNames, TStrList())) {
    if (ReportListHolds(listText, name)) continue;
    std::string line = CallUpOr(RulesSlots.RuleFactoryReportLine, std::string(), name);
    if (line.empty()) continue;
    ReportTemplateLines.push_back(line);
    listText = StrListToCsv(ReportTemplateLines);
  }
  CallUp(RulesSlots.RuleDeleteDefinition, ReportTemplateLines, std::string("[ Tags Added ]"));
  CallUp(RulesSlots.RuleDeleteDefinition, ReportTemplateLines, std::string("[ Tags Droveled ]"));
  LogTrace("Init InitRules ");
  CallUp(RulesSlots.DoRuleCreateDefaultRules);
  LogTrace("Init InitRules Done");
  CallUp(RulesSlots.RuleEnsureHeaderLines);
}

// ---- The walk over every key, in the order of the file

void IniWalkKeys() {
  const bool write = Pass->write;
  if (write) {
    if (IniRunCount < 30000) ++IniRunCount;
    IniReadWriteKey(SectionProgram, "Name", ProgramTitle);
  }
  IniStoredVersion = IniReadWriteKey(SectionProgram, "Version", IniVersionName());
  IniStoredBuild = IniReadWriteKey(SectionProgram, "Build", ProgramBuild);
  IniReadWriteKey(SectionProgram, "A Copyright Notice", CopyrightNotice);
  Integer(SectionProgram, "Page", MainLastPage);
  PathText(SectionBodrel, "Bodrel", BodrelFileName);

  PrintOptions(SectionBodrel, BodrelPrintOptions);
  // Flag 22 keeps zero-stock records; only their removal lifts it.
  BodrelPrintOptions[22] = 1;
  BodrelPrintWordWrap = BodrelPrintOptions[26] != 0;
  PrintVintages(SectionBodrel, BodrelPrintOptions);

  int method = Valuation.Method;
  Integer(SectionBodrel, "Calculate", method);
  Valuation.Method = static_cast<int16_t>(method);
  Number(SectionBodrel, "Factor Rating", Valuation.Rating);
  Number(SectionBodrel, "Factor Inflation", Valuation.Inflation);
  Number(SectionBodrel, "Factor Young", Valuation.Young);
  Number(SectionBodrel, "Factor Improve", Valuation.Improving);
  Number(SectionBodrel, "Factor Mature", Valuation.Mature);
  Number(SectionBodrel, "Factor Aged", Valuation.Aged);
  Number(SectionBodrel, "Value Range", ValueRange);
  if (UserFieldDefaults.size() < UserFieldCaptions.size()) UserFieldDefaults.resize(UserFieldCaptions.size());
  for (size_t i = 0; i < UserFieldCaptions.size(); ++i) {
    const std::string n = StrFromInt(int(i) + 1);
    Text(SectionBodrel, "Label " + n, UserFieldCaptions[i]);
    Text(SectionBodrel, "Label " + n + " Default", UserFieldDefaults[i]);
    LogTrace("Label " + n + ": " + UserFieldCaptions[i]);
    LogTrace("Default " + n + ": " + UserFieldDefaults[i]);
  }
  UserFieldCaptionsText = StrListJoinLines(UserFieldCaptions);

  Text(SectionReference, "Country", UserCountry);
  Number(SectionReference, "Inflation Factor", InflationFactor);
  Number(SectionReference, "Improve Factor", ImproveFactor);
  Integer(SectionReference, "Run", IniRunCount);
  Integer(SectionReference, "MaxWines", MaxWines);
  Integer(SectionReference, "Max Vintages", MaxVintages);
  Integer(SectionReference, "Varietal Notes Key", VarietalNotesKey);

  ActiveBodrel.clear();
  PathText(SectionProgram, "Active Bodrel", ActiveBodrel);
  if (BodrelFileName.empty() || StrSameText(FileNameOnly(BodrelFileName), ClipboardBodrel)) {
    BodrelFileName = ActiveBodrel;
  }
  PathList(SectionProgram, "Recent Bodrels", RecentBodrels);
  List(SectionReference, "Column Widths", GuideColumnWidths);
  if (GuideColumnWidths.size() < 10) GuideColumnWidths.resize(10, "40");
  for (size_t i = 0; i < GuideColumnWidthTable.size(); ++i) {
    int width = StrToIntClamped(GuideColumnWidths[i]);
    GuideColumnWidthTable[i] = width == 0 ? 40 : width;
  }

  PrintOptions(SectionReference, GuidePrintOptions);
  PrintVintages(SectionReference, GuidePrintOptions);

  Text(SectionProgram, "Printer", PrinterName);
  Text(SectionProgram, "Tag Page Orientation", TagPageOrientation);
  Text(SectionProgram, "Tag Page Size", TagPageSize);
  Integer(SectionProgram, "Printer Orientation", PrinterOrientation);
  Text(SectionProgram, "Printer Page Size", PrinterPageSize);
  Text(SectionProgram, "Printer mm or Inches", PrinterUnits);
  Text(SectionProgram, "Printer Custom Width(mm)", PrinterCustomWidth);
  Text(SectionProgram, "Printer Custom Height(mm)", PrinterCustomHeight);
  Text(SectionProgram, "Printer Custom Top Margin(mm)", PrinterCustomTopMargin);
  Text(SectionProgram, "Printer Custom Bottom Margin(mm)", PrinterCustomBottomMargin);
  Text(SectionProgram, "Printer Custom Left Margin(mm)", PrinterCustomLeftMargin);
  Text(SectionProgram, "Printer Custom Right Margin(mm)", PrinterCustomRightMargin);
  Text(SectionProgram, "Printer Top Margin(mm)", PrinterTopMargin);
  Text(SectionProgram, "Printer Bottom Margin(mm)", PrinterBottomMargin);
  Text(SectionProgram, "Printer Left Margin(mm)", PrinterLeftMargin);
  Text(SectionProgram, "Printer Right Margin(mm)", PrinterRightMargin);
  Text(SectionProgram, "Printer Left Indent(mm)", PrinterLeftIndent);
  Text(SectionProgram, "Printer Right Indent(mm)", PrinterRightIndent);
  if (PrinterCustomWidth.empty()) IniPrinterCustomDefaults();
  if (PrinterLeftIndent.empty()) IniPrinterMarginDefaults();

  if (ReportHeaderFontSize.empty()) PrefReportHeaderDefaults();
  static const char* const placeKeys[] = {"Report Header Top Centre",    "Report Header Top Right",
                                          "Report Header Mid Centre",    "Report Header Mid Right",
                                          "Report Header Bottom Left",   "Report Header Bottom Centre",
                                          "Report Header Bottom Right"};
  for (size_t i = 0; i < ReportHeaderPlaces.size(); ++i) Text(SectionProgram, placeKeys[i], ReportHeaderPlaces[i]);
  Text(SectionProgram, "Report Header Font Name", ReportHeaderFontName);
  Text(SectionProgram, "Report Header Font Size", ReportHeaderFontSize);
  std::string color = IniReadWriteKey(SectionProgram, "Report Header Font Color", StrFromInt(ReportHeaderFontColor));
  ReportHeaderFontColor = StrToIntChecked(color);
  if (ReportHeaderFontColor == 0 && color != "0") ReportHeaderFontColor = 128;
  Text(SectionProgram, "Report Header Font Bold", ReportHeaderFontBold);
  Text(SectionProgram, "Report Header Font Italic", ReportHeaderFontItalic);
  Text(SectionProgram, "Report Name", LastReportName);

  if (ReportLogo == "Drovel") ReportLogo.clear();
  SetIfEmpty(ReportLogo, ImagesFolder + "droveled.jpg");
  SetIfEmpty(ReportMenuGroupBy, "Varietal");
  Text(SectionProgram, "Report Menu Group By", ReportMenuGroupBy);
  SetIfEmpty(ReportHeaderText, "Drovel");
  Text(SectionProgram, "Report Header Text", ReportHeaderText);
  std::string footer = StrReplacedExact(ReportFooterText, "\r\n", "\\n");
  footer = StrReplacedExact(StrReplacedExact(footer, "\r", "\\n"), "\n", "\\n");
  ReportFooterText = StrReplacedExact(footer, "\\n\\n", "\\n");
  Text(SectionProgram, "Report Footer Text", ReportFooterText);
  PathText(SectionProgram, "Report Logo", ReportLogo);

  PathText(SectionProgram, "Html Wine Template", HtmlWineTemplate);
  PathText(SectionProgram, "Html Winelist Header", HtmlWinelistHeader);
  PathText(SectionProgram, "Html Winelist Body", HtmlWinelistBody);
  PathText(SectionProgram, "Html Winelist Footer", HtmlWinelistFooter);
  SetIfEmpty(HtmlWineTemplate, TemplatesFolder + "Sample Wine Template.html");
  SetIfEmpty(HtmlWinelistHeader, TemplatesFolder + "Sample Winelist Header.txt");
  SetIfEmpty(HtmlWinelistBody, TemplatesFolder + "Sample Winelist Body.txt");
  SetIfEmpty(HtmlWinelistFooter, TemplatesFolder + "Sample Winelist Footer.txt");

  if (SoundAddWine.empty()) {
    SoundAddWine = UtilShellFolder(25) + "ding.wav";
    SoundDrovelWine = UtilShellFolder(25) + "chimes.wav";
  }
  PathText(SectionProgram, "Sound Add Wine", SoundAddWine);
  PathText(SectionProgram, "Sound Drovel Wine", SoundDrovelWine);

  for (size_t i = 0; i < CountryCodes.size() && i < CountryRates.size(); ++i) {
    Text(SectionProgram, "Exchange Rate (" + CountryCodes[i] + ")", CountryRates[i]);
  }
  if (MaxVintages == 0) {
    MaxVintages = 1;
    if (MaxWines == 0) MaxWines = 2000;
    IniValuationDefaults();
  }

  Text(SectionProgram, "Create Sample Bodrel", CreateSampleBodrel);
  Text(SectionProgram, "Configuration", MainModeLetters);
  if (MainModeLetters != "A" && MainModeLetters != "C") MainModeLetters = "A";
  Text(SectionProgram, "Prompts", PromptStates);
  while (PromptStates.size() <= 100) PromptStates.push_back('Y');
  SetIfEmpty(TagPageTopOffsetPrintable, "0.00");
  SetIfEmpty(TagPageLeftOffsetPrintable, "24.50");
  SetIfEmpty(TagPageTopOffsetAdhesive, "5.00");
  SetIfEmpty(TagPageLeftOffsetAdhesive, "2.00");
  Text(SectionProgram, "Tag Default Fields Printable", TagDefaultFieldsPrintable);
  Text(SectionProgram, "Tag Default Fields Adhesive", TagDefaultFieldsAdhesive);
  LogTrace(">Previous Printed Tag=" + PreviousPrintedTag);
  Text(SectionProgram, "Previous Printed Tag", PreviousPrintedTag);
  LogTrace("<Previous Printed Tag=" + PreviousPrintedTag);
  Text(SectionProgram, "Print Tags By Default", PrintTagsByDefault);
  SetIfEmpty(PrintTagsByDefault, "Y");
  Text(SectionProgram, "Tag Page Top Offset Printable", TagPageTopOffsetPrintable);
  Text(SectionProgram, "Tag Page Left Offset Printable", TagPageLeftOffsetPrintable);
  Text(SectionProgram, "Tag Page Top Offset Adhesive", TagPageTopOffsetAdhesive);
  Text(SectionProgram, "Tag Page Left Offset Adhesive", TagPageLeftOffsetAdhesive);

  Text(SectionBodrel, "Automatically Backup Bodrel", AutoBackupBodrel);
  Text(SectionBodrel, "Automatically Backup Bodrel On Close", AutoBackupBodrelOnClose);
  Text(SectionBodrel, "Backup New File Daily", BackupNewFileDaily);
  PathText(SectionBodrel, "Backup Directory", BackupDirectory);
  {
    // Backups never go where the bodrels are.
    auto withSlash = [](std::string folder) {
      if (!folder.empty() && folder.back() != '/') folder.push_back('/');
      return folder;
    };
    if (BackupDirectory.empty() || StrSameText(withSlash(BackupDirectory), withSlash(BodrelsFolder))) {
      BackupDirectory = DefaultBackupFolder;
    }
  }

  Colour(SectionProgram, "Bodrel Color", BodrelColor);
  Colour(SectionProgram, "Alternate Bodrel Color", AlternateBodrelColor);
  Colour(SectionProgram, "Reference Color", ReferenceColor);
  Text(SectionProgram, "Rack", RackShown);
  Text(SectionProgram, "Rack Allocation Name", RackAllocationName);
  Text(SectionProgram, "Rack Allocation", RackAllocation);
  Colour(SectionProgram, "Rack Location Color", RackLocationColor);
  Colour(SectionProgram, "Rack Unavailable Color", RackUnavailableColor);
  Colour(SectionProgram, "Rack Highlit Color", RackHighlitColor);
  Text(SectionProgram, "Rack Show Hint", RackShowHint);
  Text(SectionProgram, "Rack Show Wine Names", RackShowWineNames);
  RackShowWineNamesNow = Yes;
  Text(SectionProgram, "Rack Dual View", RackDualView);
  Text(SectionProgram, "Rack Right Rack", RackRightRack);
  Text(SectionProgram, "Rack Left Rack", RackLeftRack);
  PathText(SectionProgram, "Alternate Bodrel", AlternateBodrel);
  Text(SectionProgram, "Alternate Bodrel Enabled", AlternateBodrelEnabled);
  Text(SectionProgram, "Copy Barcode To SKU", CopyBarcodeToSKU);
  Text(SectionProgram, "Auto Clear All Add Wine Fields", AutoClearAddWineFieldsOnEntry);
  Text(SectionProgram, "Auto Clear All Add Wine Fields After Add", AutoClearAddWineFields);
  Text(SectionProgram, "Auto Clear All Bodrel Fields", AutoClearBodrelFieldsOnEntry);
  Text(SectionProgram, "Auto Clear All Bodrel Fields After Drovel", AutoClearBodrelFieldsAfterDrovel);
  Text(SectionProgram, "Auto Clear All Bodrel Fields After Modify", AutoClearBodrelFieldsAfterModify);
  Text(SectionProgram, "Autosize Addwine Columns", AutosizeAddWineColumns);
  Text(SectionProgram, "Autosize AddWine Columns On Startup", AutosizeAddWineColumnsOnStartup);
  Text(SectionProgram, "Autosize Bodrel Columns", AutosizeBodrelColumns);
  Text(SectionProgram, "Autosize Bodrel Columns On Startup", AutosizeBodrelColumnsOnStartup);
  Text(SectionProgram, "Start Page", IniStartPage);
  Text(SectionProgram, "Drovel Append Note To", DrovelAppendNoteTo);
  Text(SectionProgram, "Drovel Append Note Text", DrovelAppendNoteText);
  SetIfEmpty(AutoClearBodrelFieldsAfterModify, "Y");
  SetIfEmpty(AutosizeAddWineColumns, "Y");
  if (AutosizeAddWineColumns == "N") AutosizeAddWineColumns = "N1";
  if (AutosizeAddWineColumns == "Y") AutosizeAddWineColumns = "Y1";
  SetIfEmpty(AutosizeBodrelColumns, "Y");
  if (AutosizeBodrelColumns == "N" && AutosizeBodrelColumnsOnStartup != "N") AutosizeBodrelColumns = "N1";
  SetIfEmpty(AutosizeBodrelColumnsOnStartup, "Y");
  SetIfEmpty(IniStartPage, "Search");
  SetIfEmpty(DrovelAppendNoteTo, StrReplacedExact(FieldNameByID(fid::UserNotes1), "2005", ""));
  Text(SectionProgram, "Contribute Wine Names", ContributeWineNames);

  CheckedPassword("Password", GlobalReadOnlyPassword);
  CheckedPassword("Access Password", BodrelAccessPassword);
  CheckedPassword("Record Deletion Password", RecordDeletionPassword);
  ServerPassword("Web Bodrel Account Password", WebPassword);
  Text(SectionProgram, "Web Bodrel Account Name", WebUserName);
  Text(SectionProgram, "Web Bodrel Account Email", WebUserEmail);
  WebLastReplyStatus.clear();

  Text(SectionProgram, "Bodrel Hide Zero Stock", BodrelHideZeroStock);
  SetIfEmpty(BodrelHideZeroStock, "N");
  Text(SectionProgram, "Bodrel Show Value", BodrelShowValue);
  Text(SectionProgram, "Select Partially Entered Tags", SelectPartiallyEnteredTags);
  Text(SectionProgram, "Hide Decimals Above", HideDecimalsAbove);
  SetIfEmpty(HideDecimalsAbove, "99999");
  Text(SectionProgram, "Bodrel Autosave Enabled", BodrelAutosaveEnabled);
  Text(SectionProgram, "Bodrel Autosave Minutes", IOBodrelAutosaveMinutes);
  SetIfEmpty(IOBodrelAutosaveMinutes, "5");
  BodrelAutosaveSeconds = StrToIntClamped(IOBodrelAutosaveMinutes) * 60;
  Text(SectionProgram, "www Search", WwwSearch);
  if (StrFindText(WwwSearch, "Korvella") != std::string::npos) WwwSearch = "Google";
  Text(SectionProgram, "Default Bodrel Page", DefaultBodrelPage);
  Text(SectionProgram, "Default Add Wine Page", DefaultAddWinePage);
  if (StrToIntClamped(DefaultBodrelPage) > 5) DefaultBodrelPage.clear();
  if (StrToIntClamped(DefaultAddWinePage) > 5) DefaultAddWinePage.clear();
  IniAdjustColors();
  IniAdjustColors();

  Text(SectionProgram, "Rack Columns Alpha", RackColumnsAlpha);
  Text(SectionProgram, "Rack Rows Alpha", RackRowsAlpha);
  Text(SectionProgram, "Rack Dual Columns", RackDualColumns);
  Text(SectionProgram, "Rack Dual Rows", RackDualRows);
  Text(SectionProgram, "Tag Enable", TagEnable);
  if (TagEnable.empty()) TagEnable = No;
  Text(SectionProgram, "Tag Next", TagNext);
  Text(SectionProgram, "Tag Last", TagLast);
  Text(SectionProgram, "Tag Per Bottle", TagPerBottle);
  List(SectionProgram, "ReSort By", ReSortList);
  Text(SectionProgram, "ReSort Add To List", ReSortAddToList);
  SetIfEmpty(ReSortAddToList, "Y");
  List(SectionProgram, "Sort By", SortByList);
  List(SectionProgram, "Report Templates", ReportTemplateLines);
  List(SectionProgram, "Rule Table", RuleLines);
  Text(SectionProgram, "Date Checked For Update", WebUpdateLastCheck);
  Text(SectionProgram, "Date Checked For Contribute", ContributeLastCheck);
  Text(SectionProgram, "Update State", WebUpdateState);
  if (WebUpdateState == "This is the latest version" || WebUpdateState == "Installing New Version") {
    WebUpdateState.clear();
  }
  IniBuiltInReports();
  Text(SectionProgram, "Restore Plus Coded Bodrel", RestorePlusCodedBodrel);
  RestorePlusCodedBodrel = No;

  List(SectionBodrel, "Columns", BodrelGridColumns);
  FieldNormaliseNames(BodrelGridColumns);
  List(SectionProgram, "Show Fields", OptionSlotFieldNames);
  IniDefaultOptionSlotFields();
  List(SectionBodrel, "Column Widths", BodrelColumnWidths);
  List(SectionReference, "Column Widths", GuideColumnWidths);
  IniInitSearchColumns();
  auto names = [](const TStrList& list) {
    return std::count_if(list.begin(), list.end(), [](const std::string& name) { return !name.empty(); });
  };
  if (names(BodrelGridColumns) < 5 || names(SearchGridColumns) < 5) IniDefaultBodrelColumns();
  if (BodrelGridColumns.size() < 20) BodrelGridColumns.resize(20);
  if (SearchGridColumns.size() < 20) SearchGridColumns.resize(20);

  TMainWindowPlacement placement{IniFormState,          IniFormTop,          IniFormLeft, IniFormWidth,
                                 IniFormHeight,         IniBodrelDetailsHeight, IniWineDetailsHeight};
  if (MainControls.WindowPlacement && MainControls.WindowPlacement(placement)) {
    LogTrace("Init Main Top,left,width,height=" + StrFromInt(placement.Top) + "," + StrFromInt(placement.Left) +
             "," + StrFromInt(placement.Width) + "," + StrFromInt(placement.Height));
  } else {
    placement = TMainWindowPlacement{0, 0, 0, 0, 0, 258, 258};
  }
  IniFormState = placement.State;
  IniFormTop = placement.Top;
  IniFormLeft = placement.Left;
  IniFormWidth = placement.Width;
  IniFormHeight = placement.Height;
  IniBodrelDetailsHeight = placement.BodrelDetailsHeight;
  IniWineDetailsHeight = placement.WineDetailsHeight;
  Integer(SectionProgram, "Form State", IniFormState);
  Integer(SectionProgram, "Form Top", IniFormTop);
  Integer(SectionProgram, "Form Left", IniFormLeft);
  Integer(SectionProgram, "Form Width", IniFormWidth);
  Integer(SectionProgram, "Form Height", IniFormHeight);
  Integer(SectionProgram, "ScanForm Top", ScanFormTop);
  Integer(SectionProgram, "ScanForm Left", ScanFormLeft);
  Text(SectionProgram, "Graph TopLeftHeightWidth", GraphTopLeftHeightWidth);
  Integer(SectionProgram, "Bodrel Details Height", IniBodrelDetailsHeight);
  Integer(SectionProgram, "Wine Details Height", IniWineDetailsHeight);
  // The notes tab is not remembered from one run to the next.
  IniBodrelNotesPageIndex = 0;
  Integer(SectionBodrel, "Notes Page Index", IniBodrelNotesPageIndex);
  IniReferenceNotesPageIndex = 0;
  Integer(SectionReference, "Notes Page Index", IniReferenceNotesPageIndex);
  Integer(SectionProgram, "Rack Wizard State", RackWizardState);
  Integer(SectionProgram, "Rack Wizard Top", RackWizardTop);
  Integer(SectionProgram, "Rack Wizard Left", RackWizardLeft);
  Integer(SectionProgram, "Rack Wizard Width", RackWizardWidth);
  Integer(SectionProgram, "Rack Wizard Height", RackWizardHeight);
  Text(SectionBodrel, "Region Format", RegionFormat);
  Text(SectionProgram, "Speed Barcode", SpeedBarcode);
  PathText(SectionProgram, "Multi Bodrels", MultiBodrels);
  Text(SectionProgram, "Multi Bodrel Enabled", MultiBodrelEnabled);
  Integer(SectionBodrel, "Months of Transactions", MonthsOfTransactions);

  Text(SectionProgram, "KVL Account Email", KVLAccountEmail);
  ServerPassword("KVL Password", KVLPassword);
  Text(SectionProgram, "KVL Rating or Merit", RatingOrMerit);
  SetIfEmpty(RatingOrMerit, "Merit");
  Text(SectionProgram, "KVL Auto Enable", KVLAutoEnable);
  if (KVLAutoEnable == "Y") KVLAutoEnable = "E";
  KVLUserId.clear();
  KVLValuesFlag.clear();
  Text(SectionProgram, "KVL Images", KVLImages);
  Text(SectionProgram, "Custom Search URL", CustomSearchURL);
  Text(SectionProgram, "Custom Search Name", CustomSearchName);
  if (write) CustomInstallFolderSetting = CustomInstallFolder ? "Y" : "N";
  Text(SectionProgram, "Custom Install Folder", CustomInstallFolderSetting);
  List(SectionProgram, "Custom Search Field Names", CustomSearchFieldNames);
  if (CustomSearchFieldNames.empty()) CustomSearchFieldNames = {"Vintage", "Winery", "Label", "Variety", ""};

  if (write) Pass->ini.Delete(SectionReference, "Sequence");
}

// Writes the hashes of passwords that were read in their old form over it.
void IniRewriteLegacyPasswords(const std::string& file) {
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
  LegacyPasswords.clear();
}

// Case and everything but letters and digits do not count.
std::string PasswordKey(const std::string& password) { return StrUpperCase(StrAlphanumericOnly(password)); }

const char* const HashPrefix = "PBKDF2-SHA256";
constexpr int HashRounds = 100000;
constexpr int MaxHashRounds = 1000000;
constexpr int SaltBytes = 16;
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

bool IsHexText(const std::string& text) {
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'))) return false;
  }
  return !text.empty() && text.size() % 2 == 0;
}

bool SplitHash(const std::string& stored, THashParts& parts) {
  TStrList items;
  size_t start = 0;
  for (size_t colon; (colon = stored.find(':', start)) != std::string::npos; start = colon + 1) {
    items.push_back(stored.substr(start, colon - start));
  }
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
  return StrScramble(stored.substr(0, stored.size() / 4));
}

}  // namespace

std::string IniReadWriteKey(const std::string& section, const std::string& key, const std::string& value) {
  if (!Pass) return StrTrim(value);
  std::string result = value;
  const char* found = Pass->ini.GetValue(section.c_str(), key.c_str(), nullptr);
  const bool present = found != nullptr;
  const std::string stored = present ? found : "";
  if (present) result = stored;
  if (Pass->write) {
    if (!FirstRun && present && StrTrim(result) == StrTrim(value)) {
      // Unchanged values are not written again.
    } else if (value != "DELETE") {
      Pass->ini.SetValue(section.c_str(), key.c_str(), StrTrim(value).c_str());
      result = value;
    } else {
      Pass->ini.Delete(section.c_str(), key.c_str());
      result.clear();
    }
  }
  return StrTrim(result);
}

void IniReadWriteIniFile(const std::string& readPath, const std::string& writePath) {
  if (IniPassRunning) {
    LogTrace(">Init: RECURSION DETECTED");
    return;
  }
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
    IniLoadCountryTable();
    file = readPath;
    IniSetUserRefFilePaths();
    IniDefaultUserFieldCaptions();
  } else {
    file = writePath;
    std::string text;
    if (FileReadBytes(file, text)) {
      std::string lower = StrLowerCase(text);
      const std::string mark = TemplateMark;
      freshTemplate = lower.find("\n" + mark + "\r") != std::string::npos ||
                      lower.find("\n" + mark + "\n") != std::string::npos;
    }
    IOLastResult = 0;
  }

  LogTrace(">Init: IniReadWriteIniFile " + readPath + " -> " + writePath);
  TLoaded loaded;
  if (!freshTemplate) loaded = IniLoadFile(file, pass.ini);
  if (!loaded.fault.empty() && !IniKeepDamagedFile(file, loaded) && pass.write) {
    LogTrace("<Init: IniReadWriteIniFile " + file + " not saved: it is damaged");
    return;
  }
  LegacyPasswords.clear();

  IniWalkKeys();
  CallUpOr(OnlineSlots.WebUpdateIsCheckDue, false);

  if (pass.write) {
    if (IniWriteTextSafely(file, IniText(pass.ini))) {
      LogTrace("<Init: IniReadWriteIniFile " + file + " saved");
    } else {
      IOResultOK(316, "Cannot write the settings file " + file);
    }
  } else if (loaded.fault.empty()) {
    IniRewriteLegacyPasswords(file);
  }
}

// ---- Default groups

void IniSettingsBlockReset() {
  BodrelFileName.clear();
  MainLastPage = 0;
  BodrelPrintOptions.fill(0);
  GuidePrintOptions.fill(0);
  GuideColumnWidthTable.fill(0);
  Valuation = TValuation{};
  MaxWines = 0;
  MaxVintages = 0;
  UserCountry.clear();
  IniRunCount = 0;
}

void IniInitRegVariables() {
  IniSettingsBlockReset();
  CreateSampleBodrel = Yes;
  AutoBackupBodrel = Yes;
  AutoBackupBodrelOnClose = Yes;
  IniResetDefaults();
}

void IniResetDefaults() {
  BodrelColor = 0xFFFFFF;
  AlternateBodrelColor = 0x80FFFF;
  ReferenceColor = 0xFFFFFF;
  RackLocationColor = 0xA0A0A0;
  RackUnavailableColor = 0xF0CAA6;
  RackHighlitColor = 0x00F000;
  IniAdjustColors();
  TagNext = "1000001";
  TagLast.clear();
  TagPerBottle = Yes;
  TagEnable = Yes;
  RackAllocation = "NL";
  RackAllocationName.clear();
  MainModeLetters = std::string("A");
  AlternateBodrel.clear();
  AlternateBodrelEnabled.clear();
  AutoClearAddWineFields = Yes;
  CopyBarcodeToSKU.clear();
  RuleLines.clear();
  ReportTemplateLines.clear();
  ReSortList.clear();
  SortByList.clear();
  RecentBodrels.clear();
}

void IniProgramDefaults() {
  IniSettingsBlockReset();
  GuideColumnWidthTable = {48, 32, 32, 40, 120, 120, 120, 120, 40, 40};
  IniValuationDefaults();
  ValueRange = 0.2;
  MaxWines = 500;
  MainLastPage = 1;
  UserCountry.clear();
  IniDefaultBodrelColumns();
  PrefResetOptionDefaults();
  IniBackupDefaults();
  IniValuationDefaults();
  IniPrinterDefaults();
  MaxVintages = 1;
  BodrelFileName.clear();
  BodrelPrintOptions[22] = 1;
  SoundDrovelWine = UtilShellFolder(25) + "chimes.wav";
  SoundAddWine = UtilShellFolder(25) + "ding.wav";
  IniDefaultUserFieldCaptions();
}

void IniValuationDefaults() {
  Valuation.Method = 1;
  Valuation.Rating = 0.07;
  Valuation.Inflation = 0.03;
  Valuation.Young = 0.01;
  Valuation.Improving = 0.01;
  Valuation.Mature = -0.05;
  Valuation.Aged = -0.07;
}

void IniPrinterDefaults() {
  PrinterName.clear();
  PrinterOrientation = -1;
  PrinterPageSize = "A4";
  IniPrinterMarginDefaults();
}

void IniPrinterMarginDefaults() {
  PrinterTopMargin = "10.0";
  PrinterBottomMargin = "10.0";
  PrinterLeftMargin = "10.0";
  PrinterRightMargin = "10.0";
  PrinterLeftIndent = "0.1";
  PrinterRightIndent = "0.1";
}

void IniPrinterCustomDefaults() {
  PrinterCustomWidth = "150";
  PrinterCustomHeight = "250";
  PrinterCustomTopMargin = "10.0";
  PrinterCustomBottomMargin = "10.0";
  PrinterCustomLeftMargin = "20.0";
  PrinterCustomRightMargin = "10.0";
}

void IniBackupDefaults() {
  IniDefaultUserFieldCaptions();
  AutoBackupBodrel = Yes;
  AutoBackupBodrelOnClose = Yes;
  BackupNewFileDaily = "Y,5";
  BackupDirectory.clear();
}

void IniSetIfEmpty(std::string& variable, const std::string& defaultText) {
  if (variable.empty()) variable = defaultText;
}

// ---- Colours

void IniAdjustColorOne(int& color) { color &= 0xFFFFFF; }

void IniAdjustColors() {
  for (int* color : {&BodrelColor, &AlternateBodrelColor, &ReferenceColor, &RackLocationColor, &RackUnavailableColor,
                     &RackHighlitColor, &ReportHeaderFontColor}) {
    IniAdjustColorOne(*color);
  }
  const int step = IniColorStep & 0xFFFFFF;
  if (AlternateBodrelColor == ReferenceColor) AlternateBodrelColor = ColorMove(AlternateBodrelColor, step);
  for (int round = 0; round < 8 && (RackUnavailableColor == RackLocationColor || IsFixedGrey(RackUnavailableColor));
       ++round) {
    RackUnavailableColor = ColorMove(RackUnavailableColor, step);
  }
  // The shades come from the chosen colour every time, so that the stored
  // colour never drifts from one start to the next.
  int highlight = ColorMove(RackHighlitColor, 2 * step);
  MakeHighlitColors(highlight, step);
  for (int round = 0; round < 8 && HighlightCollides(); ++round) {
    highlight = ColorMove(highlight, 2 * step);
    MakeHighlitColors(highlight, step);
  }
}

// ---- Passwords

std::string IniPasswordsJoin(const std::string& first, const std::string& second) {
  if (second.empty()) return first;
  return StrListToCsv({first, second});
}

std::string IniPasswordToStored(const std::string& first, const std::string& second) {
  const std::string joined = IniPasswordsJoin(first, second);
  if (joined.empty()) return std::string();
  return StrScramble(joined + joined + joined + joined);
}

std::string IniPasswordFromStored(const std::string& stored) {
  if (stored.empty()) return std::string();
  if (stored.size() % 4 == 0) {
    const std::string plain = StrScramble(stored.substr(0, stored.size() / 4));
    if (IniPasswordToStored(plain, "") == stored) return plain;
  }
  return RecoverTrimmedStored(stored);
}

std::string IniPasswordHash(const std::string& password) {
  const std::string key = PasswordKey(password);
  if (key.empty()) return std::string();
  QByteArray salt(SaltBytes, '\0');
  QRandomGenerator::system()->generate(salt.begin(), salt.end());
  const QByteArray hash = DeriveKey(key, salt, HashRounds);
  return std::string(HashPrefix) + ":" + StrFromInt(HashRounds) + ":" + salt.toHex().toUpper().toStdString() + ":" +
         hash.toHex().toUpper().toStdString();
}

bool IniPasswordIsHash(const std::string& stored) {
  THashParts parts;
  return SplitHash(stored, parts);
}

bool IniPasswordMatches(const std::string& hash, const std::string& entered) {
  const std::string key = PasswordKey(entered);
  if (hash.empty()) return key.empty();
  THashParts parts;
  if (key.empty() || !SplitHash(hash, parts)) return false;
  // Read-only tests ask on every command, from the web thread too: the
  // last answer is kept.
  static std::mutex lastMutex;
  static std::string lastHash, lastKey;
  static bool lastAnswer = false;
  {
    std::lock_guard<std::mutex> lock(lastMutex);
    if (hash == lastHash && key == lastKey) return lastAnswer;
  }
  const QByteArray derived = DeriveKey(key, parts.salt, parts.rounds);
  unsigned char difference = 0;
  for (int i = 0; i < HashBytes; ++i) difference |= static_cast<unsigned char>(derived[i] ^ parts.hash[i]);
  std::lock_guard<std::mutex> lock(lastMutex);
  lastHash = hash;
  lastKey = key;
  lastAnswer = difference == 0;
  return lastAnswer;
}

bool IniIsPasswordKey(const std::string& section, const std::string& key) {
  if (!StrSameText(section, SectionProgram)) return false;
  for (const char* name : PasswordKeys) {
    if (StrSameText(key, name)) return true;
  }
  return false;
}

std::string IniSettingsTextWithoutPasswords() {
  TIni ini;
  IniLoadFile(IniFileName, ini);
  for (const char* name : PasswordKeys) ini.SetValue(SectionProgram, name, "");
  return IniText(ini);
}

// ---- First run

void IniCreateSampleBodrel() {
  if (CreateSampleBodrel == "Y") {
    CallUp(GuideSlots.IniBuildSampleBodrel);
    CreateSampleBodrel = No;
    IniNewVersion = false;
    AutosizeAddWineColumns = Yes;
    AutosizeBodrelColumns = Yes;
  }
  if (FirstRun) {
    LogTrace(">Init: Init Reg");
    MainBusyOn();
    IniReadWriteIniFile("", IniFileName);
    MainBusyOff();
    LogTrace("<Init: Init Reg");
    FirstRun = false;
  }
  CursorResetWait();
}

}  // namespace drovel
