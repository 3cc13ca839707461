// Nothing that lies beside a bodrel takes its place or adds to its history
// unless the program wrote it for that bodrel: an unfinished save (the log's
// journal and the bodrel's copy) is completed only when both are regular
// files of the user, with no second name, the journal names the copy's and
// the replaced bodrel's contents, the passwords stay, and a protected
// bodrel's journal is sealed with its key. Anything else is moved aside as
// "<name>.unused" and said. Another user is simulated through the owner
// seam, since the tests run as one user.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <set>

#include "BodrelFixture.h"
#include "bodrel/BodrelCipher.h"
#include "common/Csv.h"
#include "common/PosixFile.h"
#include "common/SettingsProgram.h"
#include "common/TextFiles.h"

namespace drovel::test {
namespace {

constexpr uid_t OtherUser = 4321;
const char* const SetAsideText = "Files of an unfinished save were found beside";

// The hash an attacker computes for a journal: it needs no secret.
std::string Fnv(const std::string& bytes) {
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

class PlantedFiles : public HomeBodrelTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    HomeBodrelTest::SetUp();
    BackupDirectory.clear();
    DefaultBackupFolder = TestRoot() + "/backups/";
    WriteBodrelFile(Home, IOBodrelHeaderLine("", ""), {StoredLine(Wine(1)), StoredLine(Wine(2)), StoredLine(Wine(3))});
    ASSERT_TRUE(BodrelUserOpenBodrel(Home));
    if (Sealed()) {
      ASSERT_TRUE(IOBodrelSetAccessPassword("Open Sesame"));
      Hash = BodrelAccessPassword;
    }
    TakeOut(1);
    ASSERT_TRUE(IOBodrelSave(true));
    // A second save, stopped once its entries were journaled: the commit
    // stands, its copy not yet in place.
    TakeOut(2);
    FileCommitStepHook = [&](const std::string& step) {
      if (step == "entries journaled") Journaled = Files();
    };
    ASSERT_TRUE(IOBodrelSave(true));
    FileCommitStepHook = nullptr;
    ASSERT_TRUE(Journaled.count("Prewrite Home.log") && Journaled.count("Prewrite Home.bxt"));
    BodrelChanged = false;
    ASSERT_TRUE(IOBodrelClose());
    Before = Journaled;
    Before.erase("Prewrite Home.log");
    Before.erase("Prewrite Home.bxt");
  }
  void TearDown() override {
    PosixOwnerSeam = nullptr;
    HomeBodrelTest::TearDown();
  }

  static bool Sealed() { return GetParam(); }
  // Only these files in the folder.
  void Lay(const TFiles& files) const {
    for (const std::string& name : FileListFolder(BodrelsFolder)) FileDeleteIfExists(BodrelsFolder + name);
    PutFiles(files);
  }
  std::string Journal() const { return BodrelsFolder + "Prewrite Home.log"; }
  std::string Copy() const { return BodrelsFolder + "Prewrite Home.bxt"; }
  std::string LogFile() const { return BodrelsFolder + "Home.log"; }

  static void TakeOut(int n) {
    TBodrel record;
    IOBodrelReadRecord("", record, n);
    TBodrel changed = record;
    changed.Data.Qty = int16_t(changed.Data.Qty - 1);
    IOBodrelModifyRecord("", changed, n, record, "", "*", false);
  }

  // These files belong to another user from now on.
  static void PlantedByAnotherUser(std::set<std::string> paths) {
    PosixOwnerSeam = [paths](const std::string& path, uid_t owner) { return paths.count(path) ? OtherUser : owner; };
  }

  // The fields of the journal's first line after its mark, opened.
  std::vector<std::string> JournalFields(const std::string& journal) const {
    std::string rest = journal.substr(0, journal.find("\r\n"));
    rest.erase(0, std::string("Log Entries Pending,").size());
    if (Sealed()) {
      std::string opened;
      EXPECT_TRUE(IOBodrelDecryptText(Hash, "journal", rest, opened));
      rest = opened;
    }
    TStrList fields;
    StrSplitToList(',', rest, fields);
    return fields;
  }
  // The journal with new fields, sealed as the program seals it.
  std::string WithFields(const std::string& journal, const TStrList& fields) const {
    std::string rest = StrListJoin(',', fields, false);
    if (Sealed()) rest = IOBodrelEncryptText(Hash, "journal", rest);
    return "Log Entries Pending," + rest + journal.substr(journal.find("\r\n"));
  }

  // The user's open, as a new run: a protected bodrel asks its password.
  void OpenHome(const char* message) {
    if (Sealed()) {
      IOBodrelForgetAccessKeys();
      Dialogs().Expect("Access to Home.bxt is protected", mrOk, false, "open sesame");
    }
    Dialogs().Expect(message, mrOk);
    ASSERT_TRUE(BodrelUserOpenBodrel(Home));
  }

  // The open leaves the bodrel and its log as they were, and what lay
  // beside them is moved aside, kept as found.
  void ExpectNothingTaken(const TFiles& planted) {
    OpenHome(SetAsideText);
    ASSERT_TRUE(IOBodrelClose());
    EXPECT_EQ(ReadFile(Home), Before.at("Home.bxt"));
    EXPECT_EQ(ReadFile(LogFile()), Before.at("Home.log"));
    EXPECT_FALSE(FileExists(Journal()));
    EXPECT_FALSE(FileExists(Copy()));
    for (const char* name : {"Prewrite Home.log", "Prewrite Home.bxt"}) {
      if (planted.count(name)) {
        EXPECT_EQ(ReadFile(BodrelsFolder + name + ".unused"), planted.at(name)) << name;
      }
    }
    EXPECT_FALSE(FileExists(Home + ".replaced"));
  }

  std::string Hash;
  TFiles Journaled, Before;
};

TEST_P(PlantedFiles, AnUnfinishedSaveThatIsNotTheProgramsOwnIsSetAsideNeverPutInPlace) {
  struct Case {
    const char* name;
    std::function<void(TFiles&)> plant;
  } cases[] = {
      {"another user's journal and copy", [&](TFiles&) { PlantedByAnotherUser({Journal(), Copy()}); }},
      {"another user's copy", [&](TFiles&) { PlantedByAnotherUser({Copy()}); }},
      {"a copy of other content",
       [&](TFiles& files) { files["Prewrite Home.bxt"] = Before.at("Home.bxt"); }},
      {"a bodrel changed since the journal",
       [&](TFiles& files) {
         files["Home.bxt"] = Before.at("Home.bxt") + "\r\n";
         Before["Home.bxt"] = files["Home.bxt"];
       }},
      {"a journal of an earlier build",
       [&](TFiles& files) {
         std::string& journal = files["Prewrite Home.log"];
         TStrList fields = JournalFields(journal);
         fields.resize(4);
         journal = "Log Entries Pending," + StrListJoin(',', fields, false) + journal.substr(journal.find("\r\n"));
       }},
      {"a copy whose passwords changed",
       [&](TFiles& files) {
         std::string& copy = files["Prewrite Home.bxt"];
         const std::string header = IOBodrelHeaderLine(IniPasswordHash("Other"), Hash);
         copy = header + copy.substr(copy.find("\r\n"));
         WriteFile(TestRoot() + "/copy", copy);
         TStrList fields = JournalFields(files["Prewrite Home.log"]);
         fields[4] = IOBodrelFileHash(TestRoot() + "/copy");
         files["Prewrite Home.log"] = WithFields(files["Prewrite Home.log"], fields);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TFiles files = Journaled;
    Lay(files);
    c.plant(files);
    Lay(files);
    ExpectNothingTaken(files);
    PosixOwnerSeam = nullptr;
    Before["Home.bxt"] = Journaled.at("Home.bxt");
  }
  // A copy with a second name is no copy the save left.
  Lay(Journaled);
  ASSERT_EQ(::link(Copy().c_str(), (TestRoot() + "/second").c_str()), 0);
  ExpectNothingTaken(Journaled);
}

// The attack needs no secret: the journal's hashes of the log are computed
// from the readable log. Planted by another user, or unsealed beside a
// protected bodrel, such a journal adds nothing to the log or a backup.
TEST_P(PlantedFiles, AForgedJournalAddsNoEntryToTheLogOrABackup) {
  PutFiles(Before);
  const std::string log = Before.at("Home.log");
  const std::string forged = "2021,4,1,R,2010,Forged Winery,Forged,Shiraz,0,12,0,0\r\n";
  const std::string before = log.substr(log.size() > 4096 ? log.size() - 4096 : 0);
  WriteFile(Journal(), "Log Entries Pending," + std::to_string(log.size()) + "," + Fnv(before) + "," + Fnv(forged) +
                           ",L,-,-\r\n" + forged + "EOF\r\n");
  if (!Sealed()) PlantedByAnotherUser({Journal()});
  OpenHome(SetAsideText);
  EXPECT_EQ(LogEntryCount(""), 1);
  IOBodrelBackupToCsv("", "Backup", " of ");
  ASSERT_TRUE(IOBodrelClose());
  EXPECT_EQ(ReadFile(LogFile()), log);
  EXPECT_EQ(ReadFile(DefaultBackupFolder + "Backup of Home.csv").find("Forged"), std::string::npos);
  EXPECT_TRUE(FileExists(Journal() + ".unused"));
}

// A journal is never read whole beyond what a save writes: a huge one (a
// sparse file) is set aside at once.
TEST_P(PlantedFiles, AJournalLargerThanASaveWritesIsSetAsideUnread) {
  PutFiles(Before);
  WriteFile(Journal(), "Log Entries Pending,");
  ASSERT_EQ(::truncate(Journal().c_str(), off_t(4) << 30), 0);
  ExpectNothingTaken({});
  EXPECT_TRUE(FileExists(Journal() + ".unused"));
}

// A protected bodrel's unfinished save is judged with its key: nothing
// beside it is touched before the password is entered, and the program's
// own commit completes once it is, keeping what it replaced.
class SealedCommit : public PlantedFiles {};

TEST_P(SealedCommit, NothingIsTouchedBeforeThePasswordAndTheOwnCommitCompletesAfter) {
  PutFiles(Journaled);
  IOBodrelForgetAccessKeys();
  BodrelFileName = Home;
  Dialogs().Expect("Access to Home.bxt is protected", mrOk, false, "wrong");
  Dialogs().Expect("Sorry - the password you entered does not match", mrOk);
  EXPECT_FALSE(BodrelUserOpenBodrel(Home));
  EXPECT_EQ(Files(), Journaled);

  OpenHome("was completed from a save that had been cut short");
  EXPECT_EQ(LogEntryCount(""), 2);
  ASSERT_TRUE(IOBodrelClose());
  EXPECT_EQ(ReadFile(Home), Journaled.at("Prewrite Home.bxt"));
  EXPECT_EQ(ReadFile(Home + ".replaced"), Journaled.at("Home.bxt"));
  EXPECT_FALSE(FileExists(Journal()));
}

INSTANTIATE_TEST_SUITE_P(Bodrels, PlantedFiles, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Protected" : "Plain"; });
INSTANTIATE_TEST_SUITE_P(Bodrels, SealedCommit, ::testing::Values(true), [](const auto&) { return "Protected"; });

}  // namespace
}  // namespace drovel::test
