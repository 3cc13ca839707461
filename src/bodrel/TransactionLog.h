#pragma once
// The transaction log: every change of stock in a bodrel as one or two lines
// of "<bodrel>.log", a single-list list file beside the bodrel file. The
// entries of the log of a bodrel with an access password are sealed with its
// key (BodrelCipher.h) on disk and open in memory. The
// entry of a change waits as the pending entry until the next change
// starts, the undo step is cleared or the log closes, so that an undone
// change leaves no trace.
//
// One log is loaded at a time. Its state is shared with the web thread,
// which saves the open bodrel, and is guarded by the open bodrel's lock.
//
// A flush appends the new entries to the file, which is rewritten whole only
// when it does not hold what a flush writes (a new, pruned or converted
// log, or one written elsewhere). The new entries are first made durable
// beside the log, as "Prewrite <log name>" (the journal), so that a flush
// cut short is completed by the next open; the save of the open bodrel
// commits its file and its log's new entries together through that journal
// (BodrelSave.cpp).
#include <array>
#include <cstdint>
#include <string>

#include "common/CommonTypes.h"
#include "common/DrovelTypes.h"

namespace drovel {

class TListRecord;

// The loaded log: line 0 the header, lines 1.. the entries, in the stored
// line form.
inline TStrList LogLines;
// The log file that LogLines belongs to; empty when none is loaded. (The
// run log's own file is LogFileName().)
inline std::string LogLoadedFileName;
// The next line for LogReadNextLine; 1 after loading, -1 when none is loaded.
inline int LogReadPosition = -1;
// Lines at loading or at the last flush; -1 when none is loaded.
inline int LogSavedCount = -1;
// The last flush test found lines that had been added.
inline bool LogDirty = false;
// On while the open reads a protected bodrel of an earlier build: its log
// holds its entries plain, which are taken this once and sealed by the
// next save.
inline bool LogTakePlainEntries = false;
// A change of the open bodrel whose entry could not be written: its save is
// refused, so that no change reaches the file without its entry.
inline bool LogEntryLost = false;

// The pending entry; an empty date means that none is pending.
inline std::string LogPendingFile;
inline TBodrel LogPendingBefore;
inline TBodrel LogPendingAfter;
inline std::string LogPendingDate;

// The 34 column names of the header line.
std::string LogHeaderLine();
// "<folder>/<bodrel name without .bxt>.log"; empty for an empty bodrel name.
std::string LogLogfileName(const std::string& bodrelFile);

// Writes any pending entry, then remembers the record before the change
// (the list record's form when one is given).
void LogNoteBefore(const TBodrel& before, TListRecord* listRecord = nullptr);
// Makes the change pending: its bodrel, date and the record after it.
void LogNoteAfter(const std::string& bodrelFile, const TBodrel& after, const std::string& date,
                  TListRecord* listRecord = nullptr);
void LogWritePending();
void LogDropPending();
bool LogHasPending();

// Appends one entry to the bodrel's log; adjust is a bottle count that the
// entry does not count as added or taken out.
void LogWriteEntry(const std::string& bodrelFile, const TBodrel& after, const TBodrel& before, int adjust,
                   const std::string& date);
// Appends a ready-made entry line.
void LogAppendRawLine(const std::string& bodrelFile, const std::string& line);

// False when the log could not be read; nothing is then loaded, so that
// nothing is written over it.
bool LogOpenLogfile(const std::string& bodrelFile);
// Begins reading the log of a bodrel without an access password on a thread
// of its own, for the bodrel's LogOpenLogfile to take if the file has not
// changed meanwhile; LogDropReadAhead lets a read not taken go.
void LogReadAhead(const std::string& bodrelFile);
void LogDropReadAhead();
void LogCloseLogfile();
// False when lines were waiting and could not be written; they stay
// waiting for the next flush. Entries of the open bodrel's log wait for the
// bodrel's own changes: when it has unsaved ones, the flush saves it, and
// the two are written together.
bool LogFlushDirtyLogfile();
// Forgets the entries not yet written (the open bodrel's unsaved changes
// were given up), so that the log keeps describing the bodrel's file.
void LogDropUnsavedEntries();
void LogCreateLogfile(const std::string& bodrelFile);
void LogDeleteLogfile(const std::string& bodrelFile);

// Line n ("|_" read as a blank); "EOF" when it is missing or empty.
std::string LogReadLine(const std::string& bodrelFile, int n);
std::string LogReadNextLine(const std::string& bodrelFile);
// Entry n as a record; the record stays as it was when the line does not
// parse.
void LogReadEntry(const std::string& bodrelFile, TBodrel& record, int n);
void LogParseLine(const std::string& line, TBodrel& record);
// The number of entries; entry n (1..count) is line n.
int LogEntryCount(const std::string& bodrelFile);

// The lines of a bodrel's log as a backup carries them (its section 2),
// sealed like the log itself; false when the log cannot be read.
bool LogSectionOfBackup(const std::string& bodrelFile, const std::string& logFile, TStrList& lines);

// ---- One commit for the bodrel and its log

// The log's part of a commit: the loaded log's new entries, as the log
// gets them after its first Keep bytes.
struct TLogCommit {
  std::string LogFile;  // empty: nothing to write
  std::string Entries;
  int64_t Keep = 0;
  unsigned ModeLimit = 0777;  // the bodrel's mode
  size_t Lines = 0;           // LogLines counted as written once done
};
// Makes the loaded log's new entries durable in the journal beside it: the
// commit point. With a bodrel file, the commit is that bodrel's and its
// log's (nothing when the loaded log is another's): it also puts the
// bodrel's written copy ("Prewrite <name>") in its place. False, with
// nothing changed and IOLastResult set, when the entries could not be made
// durable; true with an empty commit when there is nothing to write.
// copyHash: the hash of the bodrel's copy as it was written (else it is
// read back).
bool LogCommitBegin(const std::string& bodrelFile, TLogCommit& commit, const std::string& copyHash = std::string());
// A commit of the bodrel now would write entries of its log (and so name
// the hash of its copy).
bool LogCommitHasEntries(const std::string& bodrelFile);
// Writes the entries into the log and removes the journal. False when the
// log could not be written: the journal stays, and the next commit or open
// completes it.
bool LogCommitFinish(const TLogCommit& commit);
// Takes back a begun commit whose bodrel could not be put in place.
void LogCommitTakeBack(const TLogCommit& commit);
// Before a bodrel or its log is read: a commit cut short is completed (its
// journal was whole: the bodrel's copy put in place, the entries written)
// or taken back (its journal was not: the journal and the bodrel's copy
// removed). Leftovers of a safe write whose target is in place go too.
void LogRecoverCommit(const std::string& bodrelFile);
// The journal of a log: "Prewrite <log name>" beside it.
std::string LogJournalName(const std::string& logFile);
// Where a save as writes a new bodrel or its log before it takes its name:
// "<name>.saveas" beside it. The bodrel takes its name first; until then
// the open of that name removes both copies, after it adopts the log's.
std::string LogSaveAsCopyName(const std::string& file);

// Drops the entries older than "Months of Transactions" (and three months).
void LogPruneOldEntries(const std::string& bodrelFile);
// Rewrites a log of the old format (entries of up to 17 items, split over
// lines where a note held a line break).
void LogConvertOldFormat(const std::string& bodrelFile);

// Rows 1..12: the twelve months up to this one; columns 1..5 the types red,
// white, blush, sparkling and other, column 6 the total. Mode 'B' bottles,
// 'V' or 'A' values; direction '+' additions, '-' take-outs, ' ' net.
using TLogMonthTable = std::array<std::array<float, 7>, 15>;
void LogMonthlyTotals(char mode, char direction, TLogMonthTable& table);

}  // namespace drovel
