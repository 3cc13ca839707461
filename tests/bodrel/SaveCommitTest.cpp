// The save writes the bodrel and its log's new entries as one commit: the
// next open finds both as they were or both as the save left them, after a
// stop at any step, and completes or takes back a save that was cut short.
// The log grows by its new entries; it is rewritten whole only when it does
// not hold what a flush writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <ostream>
#include <thread>

#include "BodrelFixture.h"
#include "bodrel/BodrelCipher.h"
#include "bodrel/BodrelFiles.h"
#include "common/Csv.h"
#include "common/PosixFile.h"
#include "common/TextFiles.h"

namespace drovel::test {
namespace {

// What an open finds: the records and the log's lines.
struct TFound {
  TStrList Records;
  TStrList Log;
  bool operator==(const TFound&) const = default;
};

enum class TLogForm { Flushed, Sealed, Pruned };

std::string FormName(TLogForm form) {
  return form == TLogForm::Flushed ? "Flushed" : form == TLogForm::Sealed ? "Sealed" : "Pruned";
}
void PrintTo(TLogForm form, std::ostream* out) { *out << FormName(form); }

// One bottle of record n taken out.
void TakeOut(int n) {
  TBodrel record, changed;
  IOBodrelReadRecord("", record, n);
  changed = record;
  changed.Data.Qty = int16_t(changed.Data.Qty - 1);
  IOBodrelModifyRecord("", changed, n, record, "", "*", false);
}

class SaveCommit : public HomeBodrelTest, public ::testing::WithParamInterface<TLogForm> {
 protected:
  void SetUp() override {
    HomeBodrelTest::SetUp();
    // A completed save says what it replaced, which stays beside it.
    Dialogs().Allow("was completed from a save that had been cut short");
    WriteBodrelFile(Home, IOBodrelHeaderLine("", ""), {StoredLine(Wine(1)), StoredLine(Wine(2)), StoredLine(Wine(3))});
    ASSERT_TRUE(BodrelUserOpenBodrel(Home));
    if (GetParam() == TLogForm::Sealed) {
      ASSERT_TRUE(IOBodrelSetAccessPassword("Open Sesame"));
    }
    TakeOut(1);
    TakeOut(3);
    ASSERT_TRUE(IOBodrelSave(true));
    if (GetParam() == TLogForm::Pruned) {
      // A log as pruning leaves it: named "Bodrel Log" alone.
      std::string log = ReadFile(LogFile());
      ASSERT_EQ(log.rfind("Bodrel Log,2019\r\n", 0), 0u);
      WriteFile(LogFile(), "Bodrel Log\r\n" + log.substr(17));
      Forget();
    }
  }

  std::string LogFile() const { return BodrelsFolder + "Home.log"; }


  // As a new run: nothing in memory, nothing written.
  static void Forget() {
    LogDropUnsavedEntries();
    LogCloseLogfile();
    BodrelChanged = false;
    BodrelIsOpen = false;
    OpenBodrelFile.clear();
    BodrelLines.clear();
    PendingRecord = TPendingRecord();
  }

  // The open of storage (its consistency pass loads the log).
  void OpenHome() {
    TBodrel work;
    ASSERT_TRUE(IOBodrelEnsureOpen(Home, work, false));
    ASSERT_EQ(LogLoadedFileName, LogFile());
  }

  TFound FoundByTheOpen() {
    Forget();
    OpenHome();
    TFound found{BodrelLines, LogLines};
    Forget();
    return found;
  }

  // The files at every step of a save of one more take-out.
  std::vector<std::pair<std::string, TFiles>> StepsOfASave() {
    std::vector<std::pair<std::string, TFiles>> steps;
    TakeOut(2);
    FileCommitStepHook = [&](const std::string& step) { steps.emplace_back(step, Files()); };
    EXPECT_TRUE(IOBodrelSave(true));
    FileCommitStepHook = nullptr;
    return steps;
  }
};

TEST_P(SaveCommit, AStopAtAnyStepLeavesBothOldOrBothNew) {
  const TFiles oldFiles = Files();
  const TFound before = FoundByTheOpen();
  OpenHome();
  const auto steps = StepsOfASave();
  const TFiles newFiles = Files();
  const TFound after = FoundByTheOpen();
  ASSERT_NE(before.Records, after.Records);
  ASSERT_EQ(after.Log.size(), before.Log.size() + 1);

  std::vector<std::string> names;
  for (const auto& [step, files] : steps) names.push_back(step);
  // The bodrel's copy, then the entries' journal (the commit), then both
  // put in place; a log that is not in the flushed form is rewritten first.
  std::vector<std::string> expected = {"copy written", "entries journaled", "previous kept", "copy in place",
                                       "previous removed", "entries written", "journal removed"};
  if (GetParam() == TLogForm::Pruned) {
    expected.insert(expected.begin() + 1, {"copy written", "previous kept", "copy in place", "previous removed",
                                           "log rewritten"});
  }
  EXPECT_EQ(names, expected);

  int takenBack = 0, completed = 0, replaced = 0;
  for (const auto& [step, files] : steps) {
    PutFiles(files);
    const TFound found = FoundByTheOpen();
    EXPECT_TRUE(found == before || found == after) << "stopped after " << step;
    (found == before ? takenBack : completed) += 1;
    // Nothing is left beside them but the bodrel a completion replaced,
    // kept as it was.
    for (const auto& [name, bytes] : Files()) EXPECT_TRUE(name == "Home.bxt" || name == "Home.log") << name;
    const std::string kept = BodrelsFolder + "Home.bxt.replaced";
    if (FileExists(kept)) {
      ++replaced;
      EXPECT_EQ(ReadFile(kept), oldFiles.at("Home.bxt")) << step;
      FileDeleteIfExists(kept);
    }
  }
  // Stopped after the journal and before the copy went in place.
  EXPECT_EQ(replaced, 2);
  EXPECT_GE(takenBack, 1);
  EXPECT_GE(completed, 4);
  // The pair as the save left it, and as it was, read alike.
  PutFiles(newFiles);
  EXPECT_EQ(FoundByTheOpen(), after);
  PutFiles(oldFiles);
  EXPECT_EQ(FoundByTheOpen(), before);
}

TEST_P(SaveCommit, AJournalCutShortTakesTheSaveBack) {
  const TFound before = FoundByTheOpen();
  OpenHome();
  const auto steps = StepsOfASave();
  auto journaled = std::find_if(steps.begin(), steps.end(), [](const auto& s) { return s.first == "entries journaled"; });
  ASSERT_NE(journaled, steps.end());
  TFiles files = journaled->second;
  std::string& journal = files.at("Prewrite Home.log");
  for (size_t keep : {journal.size() - 3, journal.size() / 2, size_t(5)}) {
    TFiles cut = files;
    cut["Prewrite Home.log"] = journal.substr(0, keep);
    PutFiles(cut);
    EXPECT_EQ(FoundByTheOpen(), before) << keep;
    EXPECT_FALSE(FileExists(BodrelsFolder + "Prewrite Home.log"));
    EXPECT_FALSE(FileExists(BodrelsFolder + "Prewrite Home.bxt"));
  }
}

INSTANTIATE_TEST_SUITE_P(Logs, SaveCommit, ::testing::Values(TLogForm::Flushed, TLogForm::Sealed, TLogForm::Pruned),
                         [](const auto& info) { return FormName(info.param); });

class LogFlush : public HomeBodrelTest {
 protected:
  void SetUp() override {
    HomeBodrelTest::SetUp();
    BackupDirectory.clear();
    DefaultBackupFolder = TestRoot() + "/backups/";
    WriteBodrelFile(Home, IOBodrelHeaderLine("", ""), {StoredLine(Wine(1)), StoredLine(Wine(2))});
    ASSERT_TRUE(BodrelUserOpenBodrel(Home));
  }
  std::string LogFile() const { return BodrelsFolder + "Home.log"; }
  std::string LogBackup() const { return DefaultBackupFolder + "Backup of " + IOBodrelBaseName(LogFile()); }
  static TStrList Entries(const std::string& log) {
    std::string name = StrListNoName;
    TStrList lines;
    StrListLoadSingle(log, name, lines);
    return lines;
  }
};

TEST_F(LogFlush, TheSaveWritesTheLastChangesEntryAndTheLogGrowsByItsNewEntries) {
  TakeOut(1);
  // The change's entry goes with the change: the saved bodrel never lacks it.
  ASSERT_TRUE(IOBodrelSave(true));
  const std::string first = ReadFile(LogFile());
  ASSERT_EQ(first.rfind("Bodrel Log,2019\r\n", 0), 0u);
  ASSERT_EQ(Entries(LogFile()).size(), 3u);  // name, header, one entry
  FileDeleteIfExists(LogBackup());

  TakeOut(2);
  TakeOut(2);
  ASSERT_TRUE(IOBodrelSave(true));
  const std::string second = ReadFile(LogFile());
  // The file as it was, then the two new entries; no copy of the old file.
  EXPECT_EQ(second.substr(0, first.size()), first);
  EXPECT_EQ(Entries(LogFile()).size(), 5u);
  EXPECT_FALSE(FileExists(LogBackup()));
  // What an append gives is what a rewrite of every line gives.
  TStrList lines = LogLines;
  for (std::string& line : lines) line = StrCsvTrimEnd(line);
  ASSERT_TRUE(StrListSaveToFile(TestRoot() + "/whole.log", "Bodrel Log,2019", lines));
  EXPECT_EQ(second, ReadFile(TestRoot() + "/whole.log"));
}

// The journal names the bodrel it replaces by the hash of its bytes: the
// one noted when the save before put it in place, or, when the file was
// changed since (even to as many bytes), the hash of what is there.
TEST_F(LogFlush, TheJournalNamesTheBodrelAsItIsOnDisk) {
  auto journaledHash = [&] {
    std::string first;
    FileCommitStepHook = [&](const std::string& step) {
      if (step == "entries journaled") first = ReadFile(BodrelsFolder + "Prewrite Home.log");
    };
    TakeOut(1);
    EXPECT_TRUE(IOBodrelSave(true));
    FileCommitStepHook = nullptr;
    first = first.substr(0, first.find("\r\n"));
    return first.substr(first.rfind(',') + 1);
  };
  // Read, then noted by the save before, then changed behind the program.
  for (bool changedBehind : {false, false, true}) {
    std::string before = ReadFile(Home);
    if (changedBehind) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      std::reverse(before.begin(), before.end());
      WriteFile(Home, before);
    }
    const std::string kept = TestRoot() + "/kept.bxt";
    WriteFile(kept, before);
    EXPECT_EQ(journaledHash(), IOBodrelFileHash(kept)) << changedBehind;
  }
}

// The journal names the copy by the hash of the bytes it holds, read back
// block by block as they were written; a copy of many blocks too.
TEST_F(LogFlush, TheJournalNamesTheCopyByTheBytesItHolds) {
  TStrList lines;
  for (int i = 1; i <= 300; ++i) {
    TBodrel wine = Wine(i);
    wine.Data.WinemakerNotes = std::string(2500, char('a' + i % 26));
    lines.push_back(StoredLine(wine));
  }
  ASSERT_TRUE(IOBodrelClose());
  WriteBodrelFile(Home, IOBodrelHeaderLine("", ""), lines);
  ASSERT_TRUE(BodrelUserOpenBodrel(Home));
  for (int round = 0; round < 2; ++round) {
    std::string journal, copyHash;
    FileCommitStepHook = [&](const std::string& step) {
      if (step != "entries journaled") return;
      journal = ReadFile(BodrelsFolder + "Prewrite Home.log");
      copyHash = IOBodrelFileHash(BodrelsFolder + "Prewrite Home.bxt");
    };
    TakeOut(round + 1);
    EXPECT_TRUE(IOBodrelSave(true));
    FileCommitStepHook = nullptr;
    ASSERT_GT(FileGetSize(Home), 2 * 256 * 1024);
    ASSERT_FALSE(copyHash.empty());
    EXPECT_EQ(StrCsvGetItem(5, journal.substr(0, journal.find("\r\n"))), copyHash) << round;
    EXPECT_EQ(IOBodrelFileHash(Home), copyHash) << round;
  }
}

TEST_F(LogFlush, ALogNotInTheFlushedFormIsRewrittenWholeWithABackupFirst) {
  TakeOut(1);
  ASSERT_TRUE(IOBodrelSave(true));
  // Pruning leaves "Bodrel Log" alone as its name; an entry there ends with
  // its empty columns.
  IOBodrelClose();
  std::string log = ReadFile(LogFile());
  const std::string written = "Bodrel Log\r\n" + log.substr(17) + "2021,3,1,R,,Old,L,V,0,1,,,,\r\n";
  WriteFile(LogFile(), written);
  ASSERT_TRUE(BodrelUserOpenBodrel(Home));
  TakeOut(2);
  ASSERT_TRUE(IOBodrelSave(true));
  const std::string rewritten = ReadFile(LogFile());
  EXPECT_EQ(rewritten.rfind("Bodrel Log,2019\r\n", 0), 0u);
  EXPECT_NE(rewritten.find("2021,3,1,R,,Old,L,V,0,1\r\n"), std::string::npos);
  EXPECT_EQ(Entries(LogFile()).size(), 5u);
  EXPECT_EQ(ReadFile(LogBackup()), written);
}

TEST_F(LogFlush, TheOpenReadsTheLogOnceAndKeepsIt) {
  TakeOut(1);
  ASSERT_TRUE(IOBodrelSave(true));
  IOBodrelClose();
  ASSERT_TRUE(BodrelUserOpenBodrel(Home));
  EXPECT_EQ(LogLoadedFileName, LogFile());
  // The log in memory is what the next change adds to: its file, gone
  // meanwhile, comes back whole from it.
  FileDeleteIfExists(LogFile());
  TakeOut(2);
  ASSERT_TRUE(IOBodrelSave(true));
  EXPECT_EQ(Entries(LogFile()).size(), 4u);
}

TEST_F(LogFlush, EntriesThatCouldNotReachTheLogWaitInTheJournalForTheNextSave) {
  TakeOut(1);
  ASSERT_TRUE(IOBodrelSave(true));
  TakeOut(2);
  // The log cannot be written once the bodrel is in place: a folder takes
  // its name for a moment.
  std::string log;
  FileCommitStepHook = [&](const std::string& step) {
    if (step != "copy in place") return;
    log = ReadFile(LogFile());
    FileDeleteIfExists(LogFile());
    WriteFile(LogFile() + "/blocker", "x");
  };
  Dialogs().Expect("Cannot write " + LogFile(), mrOk);
  EXPECT_TRUE(IOBodrelSave(true));
  FileCommitStepHook = nullptr;
  ASSERT_TRUE(FileExists(BodrelsFolder + "Prewrite Home.log"));
  std::filesystem::remove_all(LogFile());
  WriteFile(LogFile(), log);
  // The next save writes the entries the journal kept, then its own; its
  // own copy of the bodrel waits for its own commit.
  TakeOut(1);
  ASSERT_TRUE(IOBodrelSave(true));
  EXPECT_FALSE(FileExists(BodrelsFolder + "Prewrite Home.log"));
  EXPECT_EQ(Entries(LogFile()).size(), 2u + 3u);
  TBodrel first;
  IOBodrelReadRecord("", first, 1);
  IOBodrelClose();
  ASSERT_TRUE(BodrelUserOpenBodrel(Home));
  TBodrel reread;
  IOBodrelReadRecord("", reread, 1);
  EXPECT_EQ(reread.Data.Qty, first.Data.Qty);
  EXPECT_EQ(LogLines.size(), 1u + 3u);
}

TEST_F(LogFlush, ARecordOfADamagedLineReadsBackAfterASaveAsItReadBefore) {
  IOBodrelClose();
  // A control byte inside a line splits its items where it stands; written
  // as an entity, it would split nothing the next time.
  std::string damaged = StoredLine(Wine(2));
  damaged.insert(damaged.find(",Winery 2"), "NUL-x");
  WriteBodrelFile(Home, IOBodrelHeaderLine("", ""), {StoredLine(Wine(1)), damaged});
  std::string bytes = ReadFile(Home);
  bytes.replace(bytes.find("NUL-"), 4, std::string(1, '\0'));
  WriteFile(Home, bytes);
  ASSERT_TRUE(BodrelUserOpenBodrel(Home));
  TBodrel before;
  IOBodrelReadRecord("", before, 2);
  BodrelChanged = true;
  ASSERT_TRUE(IOBodrelSave(true));
  IOBodrelClose();
  ASSERT_TRUE(BodrelUserOpenBodrel(Home));
  TBodrel after;
  IOBodrelReadRecord("", after, 2);
  EXPECT_EQ(after, before);
}

TEST_F(LogFlush, AJournalForAnotherLogIsKeptAsideAndTheLogLeftAlone) {
  TakeOut(1);
  std::vector<std::pair<std::string, std::string>> journals;
  FileCommitStepHook = [&](const std::string& step) {
    if (step == "entries journaled") journals.emplace_back(ReadFile(LogFile()), ReadFile(BodrelsFolder + "Prewrite Home.log"));
  };
  ASSERT_TRUE(IOBodrelSave(true));
  FileCommitStepHook = nullptr;
  ASSERT_EQ(journals.size(), 1u);
  IOBodrelClose();
  // The log was replaced since the journal was written.
  const std::string other = "Bodrel Log,2019\r\n" + LogHeaderLine() + "\r\n2020,1,1,R,,Other,L,V,0,1\r\n";
  WriteFile(LogFile(), other);
  WriteFile(BodrelsFolder + "Prewrite Home.log", journals[0].second);
  Dialogs().Expect("Files of an unfinished save were found beside " + Home, mrOk);
  ASSERT_TRUE(BodrelUserOpenBodrel(Home));
  EXPECT_EQ(ReadFile(LogFile()), other);
  EXPECT_EQ(ReadFile(BodrelsFolder + "Prewrite Home.log.unused"), journals[0].second);
  EXPECT_FALSE(FileExists(BodrelsFolder + "Prewrite Home.log"));
}

// Save as writes its log's copy and its bodrel under names of their own,
// then gives the bodrel its name, then the log: stopped at any step, the
// open of the new name finds no copy or a whole one, and nothing else.
class SaveAsCommit : public HomeBodrelTest {
 protected:
  void SetUp() override {
    HomeBodrelTest::SetUp();
    WriteBodrelFile(Home, IOBodrelHeaderLine("", ""), {StoredLine(Wine(1)), StoredLine(Wine(2))});
    ASSERT_TRUE(BodrelUserOpenBodrel(Home));
    TakeOut(1);
    ASSERT_TRUE(IOBodrelSave(true));
    Copy = BodrelsFolder + "Copy.bxt";
  }
  // The files named after the copy, not its lock.
  TFiles CopyFiles() const {
    TFiles files;
    for (const std::string& name : FileListFolder(BodrelsFolder)) {
      if (name.find("Copy") != std::string::npos && !name.ends_with(".lok")) files[name] = ReadFile(BodrelsFolder + name);
    }
    return files;
  }
  void PutCopyFiles(const TFiles& files) const {
    for (const auto& [name, bytes] : CopyFiles()) FileDeleteIfExists(BodrelsFolder + name);
    for (const auto& [name, bytes] : files) WriteFile(BodrelsFolder + name, bytes);
  }
  // The open of the copy's name; true when it opened.
  static bool OpenCopy(const std::string& copy) {
    TBodrel work;
    const bool opened = IOBodrelEnsureOpen(copy, work, false);
    BodrelChanged = false;
    if (opened) {
      EXPECT_TRUE(IOBodrelClose());
    }
    return opened;
  }
  std::string Copy;
};

TEST_F(SaveAsCommit, AStopAtAnyStepLeavesNoCopyOrAWholeOne) {
  std::vector<std::pair<std::string, TFiles>> steps;
  // The copy is whole once its log is in place; the winery details written
  // after it are files of their own.
  bool committed = false;
  FileCommitStepHook = [&](const std::string& step) {
    if (committed) return;
    steps.emplace_back(step, CopyFiles());
    committed = step == "log in place";
  };
  ASSERT_TRUE(IOBodrelSaveAs(Copy));
  FileCommitStepHook = nullptr;
  const TFiles whole = CopyFiles();
  ASSERT_EQ(whole.size(), 2u);
  ASSERT_EQ(whole.at("Copy.log"), ReadFile(BodrelsFolder + "Home.log"));
  ASSERT_TRUE(IOBodrelClose());

  std::vector<std::string> names;
  for (const auto& [step, files] : steps) {
    if (step.starts_with("log ") || !files.empty()) names.push_back(step);
  }
  const std::vector<std::string> expected = {"log copy written", "copy written", "previous kept", "copy in place",
                                             "previous removed", "log in place"};
  EXPECT_EQ(names, expected);

  int none = 0, completed = 0;
  Dialogs().Allow("Copy.bxt");
  for (const auto& [step, files] : steps) {
    PutCopyFiles(files);
    const bool opened = OpenCopy(Copy);
    EXPECT_EQ(CopyFiles(), opened ? whole : TFiles()) << "stopped after " << step;
    (opened ? completed : none) += 1;
  }
  EXPECT_GE(none, 2);
  EXPECT_GE(completed, 2);
  // A log's copy that never took its name is the copy's log.
  PutCopyFiles({{"Copy.bxt", whole.at("Copy.bxt")}, {"Copy.log.saveas", whole.at("Copy.log")}});
  EXPECT_TRUE(OpenCopy(Copy));
  EXPECT_EQ(CopyFiles(), whole);
}

TEST_F(SaveAsCommit, TheOpenRemovesOnlyOwnCopiesNamedAfterItsBodrel) {
  ASSERT_TRUE(IOBodrelClose());
  const std::string folder = BodrelsFolder;
  WriteFile(TestRoot() + "/keep.txt", "keep");
  struct TCase {
    const char* what;
    TFiles planted;     // beside a missing Copy.bxt
    TStrList removed;  // of the planted ones
  };
  const std::vector<TCase> cases = {
      {"a log's copy alone", {{"Copy.log.saveas", "Bodrel Log,2019\r\n"}}, {"Copy.log.saveas"}},
      {"both copies, the bodrel's cut short",
       {{"Copy.log.saveas", "Bodrel Log,2019\r\n"}, {"Copy.bxt.saveas", "Drovel"}},
       {"Copy.log.saveas", "Copy.bxt.saveas"}},
      {"other names", {{"Other.log.saveas", "x"}, {"Copy.saveas", "x"}, {"Copy.bxt.saveas.txt", "x"}}, {}},
  };
  for (const TCase& c : cases) {
    PutCopyFiles({});
    FileDeleteIfExists(folder + "Other.log.saveas");
    for (const auto& [name, bytes] : c.planted) WriteFile(folder + name, bytes);
    Dialogs().Allow("Copy.bxt");
    EXPECT_FALSE(OpenCopy(Copy)) << c.what;
    for (const auto& [name, bytes] : c.planted) {
      const bool gone = std::find(c.removed.begin(), c.removed.end(), name) != c.removed.end();
      EXPECT_EQ(FileExists(folder + name), !gone) << c.what << ": " << name;
      if (!gone) {
        EXPECT_EQ(ReadFile(folder + name), bytes) << c.what << ": " << name;
      }
    }
  }
  // A link or another user's file under a copy's name is set aside, never
  // followed nor deleted.
  PutCopyFiles({});
  std::filesystem::create_symlink(TestRoot() + "/keep.txt", folder + "Copy.log.saveas");
  WriteFile(folder + "Copy.bxt.saveas", "theirs");
  PosixOwnerSeam = [&](const std::string& path, uid_t owner) {
    return path == folder + "Copy.bxt.saveas" ? uid_t(4321) : owner;
  };
  Dialogs().Allow("Copy.bxt");
  EXPECT_FALSE(OpenCopy(Copy));
  PosixOwnerSeam = nullptr;
  EXPECT_EQ(ReadFile(TestRoot() + "/keep.txt"), "keep");
  EXPECT_EQ(ReadFile(folder + "Copy.bxt.saveas.unused"), "theirs");
  EXPECT_TRUE(std::filesystem::is_symlink(folder + "Copy.log.saveas.unused"));
}

}  // namespace
}  // namespace drovel::test
