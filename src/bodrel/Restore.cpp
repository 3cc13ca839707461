/*
 * Scans a backup for the sections it holds, turns them into check box states and then into a
 * string of Y and N letters, and imports a file's records into the open bodrel. The import works
 * on a list of its own and touches the shared BodrelLines only after a complete read, under
 * BodrelMutex, with the save coming last. Restored settings take a separate path: the text is
 * merged with the present password keys, loaded through a temporary file and then written to the
 * program's settings file.
 */
#include "bodrel/Restore.h"

#include <QDir>

#include "bodrel/BodrelIO.h"
#include "bodrel/BodrelSave.h"
#include "bodrel/ImportText.h"
#include "bodrel/ListBodrel.h"
#include "bodrel/TransactionLog.h"
#include "bodrel/Undo.h"
#include "common/DoConfirm.h"
#include "common/IniFile.h"
#include "common/Init.h"
#include "common/LineCodec.h"
#include "common/Logger.h"
#include "common/SettingsBodrel.h"
#include "common/SettingsPrinting.h"
#include "common/SettingsProgram.h"
#include "common/Text1252.h"
#include "common/TextFiles.h"
#include "common/Usefull.h"
#include "common/Utils.h"

namespace drovel {

void TRestoreOptions::Start() {
  for (int p = 0; p < RestorePartCount; ++p) {
    Enabled[size_t(p)] = Present[size_t(p)];
    Ticked[size_t(p)] = Present[size_t(p)];
  }
  // Both boxes stay enabled when their part is present, so the user can still tick them. Present
  // has to be filled before this method runs, because the other two arrays are overwritten from
  // it.
  Ticked[RestoreRename] = false;
  Ticked[RestoreConfig] = false;
}

void TRestoreOptions::ConfigClicked(bool ticked) {
  Ticked[RestoreConfig] = ticked;
  // A disabled configuration box replaces nothing, whatever its tick. When the box is cleared
  // again, Present decides which global boxes come back, so one whose section the backup lacks
  // stays disabled.
  const bool replaced = Enabled[RestoreConfig] && ticked;
  for (int p : {RestoreUserFieldnames, RestoreWineryDetails, RestoreRules, RestoreReportTemplates}) {
    Enabled[size_t(p)] = !replaced && Present[size_t(p)];
  }
}

std::string TRestoreOptions::Letters() const {
  std::string letters;
  // Only Ticked counts here, so a box that ConfigClicked disabled but left ticked still gives Y. A
  // backup with records and no extra sections gives "YYNNNNNNYNN" straight after Start: records,
  // log and consolidation.
  for (int p = 0; p < RestorePartCount; ++p) letters += Ticked[size_t(p)] ? 'Y' : 'N';
  return letters;
}

int DoRestoreCountRecords(const std::string& file) {
  TImportText text;
  if (!FileExists(file) || !text.Open(file, false)) return 0;
  int count = 0;
  while (!text.AtEnd()) {
    // The "EOF" line itself is not counted: three lines followed by "EOF" give 3.
    if (text.Next().compare(0, 3, "EOF") == 0) break;
    ++count;
  }
  return count;
}

TRestoreOptions DoRestoreScan(const std::string& file, int& recordCount) {
  TRestoreOptions options;
  // These four are offered whatever the file holds, even when it is missing; the other parts need
  // their section line.
  for (int p : {RestoreRecords, RestoreLog, RestoreConsolidate, RestoreRename}) options.Present[size_t(p)] = true;
  recordCount = 0;
  if (FileExists(file)) {
    TImportText text;
    if (!text.Open(file, false)) {
      ErrorReport(311, "Cannot read " + StrUpperCase(file));
    } else {
      static const std::pair<const char*, TRestorePart> Sections[] = {
          {"Racks", RestoreRacks},   {"Extra Winery Details", RestoreWineryDetails},
          {"Rules", RestoreRules},   {"Report Templates", RestoreReportTemplates},
          {"Backups", RestoreBackups}, {"Record ID", RestoreUserFieldnames},
          {"Config", RestoreConfig}};
      bool counting = true;
      while (!text.AtEnd()) {
        const std::string line = text.Next();
        bool section = false;
        for (const auto& [name, part] : Sections) {
          if (line.compare(0, std::char_traits<char>::length(name), name) == 0) {
            options.Present[size_t(part)] = true;
            section = true;
            break;
          }
        }
        // A section line is never counted as a record, even when it comes before "EOF".
        if (section) continue;
        // Reading goes on past "EOF", unlike in DoRestoreCountRecords, because sections that
        // follow it must still be found. Only the counting stops.
        if (line.compare(0, 3, "EOF") == 0) counting = false;
        if (counting) ++recordCount;
      }
    }
  }
  // Runs after the scan because it derives the boxes from Present as the scan left it.
  options.Start();
  return options;
}

void DoRestoreOptionsDialog(const std::string& file, int& recordCount, std::string& letters) {
  TRestoreOptions options = DoRestoreScan(file, recordCount);
  if (RestoreOptionsShow) RestoreOptionsShow(options);
  // Once set, the flag survives later dialogs in which the note was not clicked.
  RestoreSupportFlag = RestoreSupportFlag || options.SupportClicked;
  letters = options.Letters();
}

bool IOBodrelImportFromFile(const std::string& file, const std::string& kind, const std::string& letters,
                            const std::string& header, int lineCount, bool replace) {
  if (IOBodrelRefusesChange("IOBodrelImportFromFile")) return false;
  TListBodrel list;
  // The record lines held before the import, the pending record's change
  // written into its line.
  TStrList held;
  if (!replace) {
    TBodrelLock lock(BodrelMutex);
    IOBodrelFlushPendingRecord();
    held = BodrelLines;
    // The import then adds to or merges into these records. With replace, both the list and held
    // stay empty, so every record comes from the file.
    list.StringlistToListBodrel(held, false);
  }
  // The lock is not held during the read. BodrelLines is still unchanged at this point, which is
  // why an incomplete import can simply return.
  list.ImportFromFile(file, kind, letters, header, lineCount, false);
  if (!list.LastImport.Completed) {
    LogTrace("IOBodrelImportFromFile: " + file + " was not read to its end; the records stay as they were");
    return false;
  }
  {
    TBodrelLock lock(BodrelMutex);
    if (replace) {
      UndoClear();
      // The restored log was made new by the import; otherwise the records
      // replaced start a new one, as a deletion of all wines does.
      if (!list.LastImport.LogRestored) LogCreateLogfile(OpenBodrelFile);
    }
    // The lines are about to be rewritten, so a pending record number would point into the old
    // ones. In a merge its change is already in held.
    PendingRecord.Number = 0;
    list.ToCsvList(BodrelLines);
    for (size_t i = 1; i < BodrelLines.size(); ++i) {
      // A record the import did not merge into keeps its line as it was:
      // read into the list and written back, its bottle lists would come
      // out padded to its bottle count.
      if (i < held.size() && !list.LastImport.MergedInto.contains(int(i))) {
        BodrelLines[i] = held[i];
      } else {
        // Record lines are held in their stored form, as an open reads them.
        StrEncodeLineInPlace(BodrelLines[i]);
      }
    }
    IOBodrelSetChanged();
    BodrelChanged = true;
  }
  // The block above has ended, so this method's lock is released before the save starts.
  IOBodrelSave(true);
  return true;
}

namespace {

// "[Section]" of a settings line, or empty.
std::string SectionOf(const std::string& line) {
  const std::string t = StrTrim(line);
  return t.size() >= 2 && t.front() == '[' && t.back() == ']' ? t.substr(1, t.size() - 2) : std::string();
}

std::string KeyOf(const std::string& line) {
  // The key ends at the first "=", so a value may contain more of them. A line without one gives
  // an empty key.
  const size_t equals = line.find('=');
  return equals == std::string::npos ? std::string() : StrTrim(line.substr(0, equals));
}

}  // namespace

// Changes only the settings in memory; they reach the settings file when the caller writes it
// afterwards.
void IOBodrelForgetAccounts() {
  BackupDirectory.clear();
  WebUserName.clear();
  WebUserEmail.clear();
  KVLAccountEmail.clear();
  KVLPassword.clear();
  HtmlWineTemplate.clear();
  KVLAutoEnable = "N";
}

void IOBodrelRestoreConfig(const TStrList& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  // Decoded as one text and split into lines again below, so a line break that comes out of the
  // decoding also separates settings.
  StrDecodeLineInPlace(text);

  // The password keys come from the settings as they are now, never from a
  // file.
  UtilForceFolder(TempFolder);
  const std::string current = TempFolder + "Settings before restore.ini";
  const std::string restored = TempFolder + "Settings restored.ini";
  // An empty first name means that nothing is read and the present settings are just written out;
  // the call with an empty second name further down does the reverse. The settings can thus be
  // handled as plain lines.
  IniReadWriteIniFile("", current);
  const TStrList currentLines = FileReadLinesToList(current);
  FileDeleteIfExists(current);

  TStrList out;
  std::string section;
  for (const std::string& line : FileSplitLines(text)) {
    const std::string named = SectionOf(line);
    if (!named.empty()) section = named;
    // Drops the password keys of the restored text. Section lines always pass, so a section left
    // without keys can still receive the present ones below.
    if (named.empty() && IniIsPasswordKey(section, KeyOf(line))) continue;
    out.push_back(line);
  }
  section.clear();
  for (const std::string& line : currentLines) {
    const std::string named = SectionOf(line);
    if (!named.empty()) section = named;
    // The opposite choice to the loop above: from the present settings, only the password keys are
    // taken.
    if (!named.empty() || !IniIsPasswordKey(section, KeyOf(line))) continue;
    // Section names are compared without regard to case, and the key goes directly under the first
    // matching header. A section the restored text lacks is added at the end, so no present
    // password key is lost.
    auto at = std::find_if(out.begin(), out.end(), [&](const std::string& l) { return StrSameText(SectionOf(l), section); });
    if (at == out.end()) {
      out.push_back("[" + section + "]");
      out.push_back(line);
    } else {
      out.insert(at + 1, line);
    }
  }
  std::string joined;
  for (const std::string& line : out) joined += line + "\r\n";
  FileWriteText(restored, joined);

  // Reading the restored settings can replace the name of the open bodrel, so it is put back
  // afterwards.
  const std::string bodrel = BodrelFileName;
  IniReadWriteIniFile(restored, "");
  FileDeleteIfExists(restored);
  BodrelFileName = bodrel;
  // Has to stand between the read and the final write: it tests the folder name just read, and
  // what it clears must not get into the settings file.
  if (!BackupDirectory.empty() && !QDir(ToQString(BackupDirectory)).exists()) {
    LogTrace("Restored settings name a backup folder that is not here; their folder and accounts are not taken");
    IOBodrelForgetAccounts();
  }
  IniReadWriteIniFile("", IniFileName);
}

}  // namespace drovel
