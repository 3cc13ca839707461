#pragma once
// Restoring the open bodrel from a backup and importing wines into it: the
// count of a file's lines, the Restore Options a backup offers, and the
// merge of a file into the open bodrel.
#include <array>
#include <functional>
#include <string>

#include "common/CommonTypes.h"

namespace drovel {

// The parts of a file, in the order of the choice letters (letter 1 first).
enum TRestorePart : int {
  RestoreRecords, RestoreLog, RestoreWineryDetails, RestoreRacks, RestoreRules, RestoreReportTemplates,
  RestoreBackups, RestoreUserFieldnames, RestoreConsolidate, RestoreConfig, RestoreRename, RestorePartCount
};

// The check boxes of "Restore Options".
struct TRestoreOptions {
  std::array<bool, RestorePartCount> Present{};
  std::array<bool, RestorePartCount> Enabled{};
  std::array<bool, RestorePartCount> Ticked{};
  // Set when the note under "Complete Configuration" was clicked.
  bool SupportClicked = false;

  // Boxes of present parts enabled and ticked, renaming and configuration
  // unticked.
  void Start();
  // The configuration box changed: while it is ticked, the global boxes it
  // replaces are disabled (their ticks kept).
  void ConfigClicked(bool ticked);
  std::string Letters() const;
};

// Shows the dialog over the options and returns when it is closed (by OK or
// by its window button alike). Filled by the dialog's form; empty, the
// dialog counts as closed at once.
inline std::function<void(TRestoreOptions& options)> RestoreOptionsShow;

// Set when the user clicked "(Tick ONLY if instructed by Drovel support
// staff)" in the last Restore Options.
inline bool RestoreSupportFlag = false;

// Lines before the first one beginning with "EOF" (all when none); 0 for a
// missing file.
int DoRestoreCountRecords(const std::string& file);
// The parts a backup holds and its record lines, without the dialog.
TRestoreOptions DoRestoreScan(const std::string& file, int& recordCount);
// Scans the file, runs "Restore Options" and gives the chosen letters.
void DoRestoreOptionsDialog(const std::string& file, int& recordCount, std::string& letters);

// Merges the file's chosen parts into the open bodrel and saves it. With
// replace, the records read take the place of the bodrel's own. Only a file
// read to its end changes the records: a refused, cancelled or failed
// import leaves them and saves nothing. True when the records were taken.
bool IOBodrelImportFromFile(const std::string& file, const std::string& kind, const std::string& letters,
                            const std::string& header, int lineCount, bool replace = false);

// Makes a restored "Config" section the program's settings, through the
// settings reader and writer; password keys keep their present values, and
// when the restored backup folder does not exist here the settings are
// another computer's: its folder and accounts are not taken.
void IOBodrelRestoreConfig(const TStrList& lines);
// The account settings a restore must not bring from another computer.
void IOBodrelForgetAccounts();

}  // namespace drovel
