#pragma once
// Saving the open bodrel: the save road, the writer that turns the bodrel
// in memory into a bodrel file (also used for the CSV backups), save under
// another name, the upload of a web bodrel, the removal of records without
// bottles, the racks of a file on disk, and the backups.
#include <string>


namespace drovel {

// Lifted only while the command that removes records without bottles runs.
inline bool RemoveZeroStockBlocked = true;

// Saves the open bodrel when it changed; check runs the corruption check
// around the write. False when a write failed: the bodrel then stays
// changed, so that the next save tries again.
bool IOBodrelSave(bool check);
// Writes the bodrel file and queues a web bodrel's upload; false when the
// file could not be written. saveAs: see IOBodrelWriteFile.
bool IOBodrelExport(const std::string& file, bool check, bool saveAs = false);
// Writes the open bodrel to the target (empty: the current bodrel's name in
// its folder). With fullLog the transaction log (logFile, empty: the open
// bodrel's) goes into the file: the backup form. False, reported, when the
// file could not be written. saveAs: the file is a new bodrel whose log's
// copy waits as LogSaveAsCopyName: the bodrel goes there first, then the log.
bool IOBodrelWriteFile(const std::string& target, bool fullLog, const std::string& logFile, bool saveAs = false);
// Writes the open bodrel under a new name, which becomes the open bodrel
// (its lock moves there); false when refused or not written.
bool IOBodrelSaveAs(const std::string& newFile);
// Queues the upload of a web bodrel's file when a web account is set.
void IOBodrelUploadToWeb(const std::string& file);
// A web bodrel: a file whose name, after an optional bracketed prefix,
// begins with "www.".
bool IOBodrelIsWebBodrelName(const std::string& file);
void IOBodrelRemoveZeroStock();
// The lines of a bodrel file's "Racks" section as one comma text.
std::string IOBodrelReadFileRacks(const std::string& file);
// The settings text of a bodrel or backup file's "Config" section.
std::string IOBodrelReadConfigText(const std::string& file);

// Writes a backup copy of the open bodrel named by IOBodrelBackupFileName.
void IOBodrelBackupToCsv(const std::string& file, const std::string& prefix, const std::string& joiner);
// The same copy of the open bodrel as it is now, written on a thread of its
// own (a protected bodrel's at once); every other backup, the backups of
// the close and the close wait for it (IOBodrelBackupWait).
void IOBodrelBackupToCsvInBackground(const std::string& file, const std::string& prefix, const std::string& joiner);
void IOBodrelBackupWait();
// The backups made when the open bodrel closes.
void IOBodrelBackupOnClose();
// Keeps a bodrel file that is about to be replaced by a new one of its
// name (closed: as its file stands): the day's dated backup in the backup
// folder ("Backup <date> of <name>.csv"), holding the bodrel and its log,
// as the backups of a save do. A file that cannot be read as a bodrel with
// its log is kept as it is beside itself (".damaged"), its log too. `kept`
// names the copy (empty when there was no file); false, said, when nothing
// could be kept.
bool IOBodrelBackupBeforeReplacing(const std::string& file, std::string& kept);

}  // namespace drovel
