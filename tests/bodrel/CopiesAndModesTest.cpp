// Temporary files, copies and backups: never written through a link that
// was planted, never wider than the bodrel they copy, private folders of
// their own, the new dated backup before the old ones go, and failures
// told with their real cause (a full disk, a read-only file system).
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>

#include "common/ListFile.h"
#include "common/SettingsBodrel.h"
#include "common/TextFiles.h"
#include "common/Utils.h"
#include "StorageFixture.h"

namespace drovel::test {
namespace {

class Copies : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    bodrel = BodrelsFolder + "Home.bxt";
    backups = TestRoot() + "/backups/";
    BackupDirectory = backups;
    UtilForceFolder(backups);
    IniFileName = ConfigFolder + "Drovel.ini";
    WriteFile(IniFileName, "[Program]\r\nPage=1\r\n");
  }
  void TearDown() override {
    ::umask(oldMask_);
    StorageTest::TearDown();
  }
  void Umask(mode_t mask) { ::umask(mask); }

  // The bodrel open with a change waiting, as a day of work leaves it.
  void OpenWithAChange() {
    OpenState(bodrel, {Wine("Hill", "Reserve", "Shiraz", 2, 10)});
    LogCreateLogfile(bodrel);
    TBodrel r;
    IOBodrelReadRecord("", r, 1);
    TBodrel after = r;
    after.Data.Qty = 1;
    IOBodrelModifyRecord("", after, 1, r, "", "*", false);
  }
  static mode_t Mode(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 0777;
  }

  std::string bodrel, backups;

 private:
  mode_t oldMask_ = ::umask(022);
};

TEST_F(Copies, PlantedLinksAreNeverWrittenThrough) {
  OpenWithAChange();
  ASSERT_TRUE(IOBodrelSave(true));
  const std::string victim = TestRoot() + "/victim.txt";
  WriteFile(victim, "precious");
  // Where the writers make their files, and where earlier builds made them.
  const std::string planted[] = {
      BodrelsFolder + "Prewrite Home.bxt", BodrelsFolder + "Previous Home.bxt",
      BodrelsFolder + "Prewrite Home.log", TempFolder + "Local_Copy of Home.csv",
      TempFolder + "Prewrite Local_Copy of Home.csv", ConfigFolder + "Prewrite Drovel.ini",
  };
  const std::string earlier[] = {TempFolder + "Prewrite Home.bxt", TempFolder + "Previous Home.bxt",
                                 TempFolder + "Prewrite Home.log", TempFolder + "Previous Home.log",
                                 BodrelsFolder + "Previous Home.log", backups + "Prewrite Backup of Home.Log"};
  for (const std::string& link : planted) ASSERT_EQ(::symlink(victim.c_str(), link.c_str()), 0) << link;
  for (const std::string& link : earlier) ASSERT_EQ(::symlink(victim.c_str(), link.c_str()), 0) << link;
  // Links beside the bodrel are no save of the program's: moved aside, and
  // said.
  Dialogs().Allow("Files of an unfinished save were found beside");

  TBodrel r;
  IOBodrelReadRecord("", r, 1);
  TBodrel after = r;
  after.Data.Qty = 7;
  IOBodrelModifyRecord("", after, 1, r, "", "*", false);
  IOBodrelBackupToCsv(bodrel, "Local_Copy", " of ");
  ASSERT_TRUE(IOBodrelSave(true));
  ASSERT_TRUE(IOBodrelClose());
  IniWriteIniFile();

  EXPECT_EQ(ReadFile(victim), "precious");
  for (const std::string& link : planted) {
    struct stat st {};
    EXPECT_FALSE(::lstat(link.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) << link;
  }
  TBodrel back;
  ASSERT_TRUE(BodrelUserOpenBodrel(bodrel));
  IOBodrelReadRecord("", back, 1);
  EXPECT_EQ(back.Data.Qty, 7);
}

// A copy never gets a wider mode than the bodrel it copies, whatever the
// umask.
TEST_F(Copies, CopiesAreNeverWiderThanTheBodrel) {
  Umask(0);
  OpenWithAChange();
  ASSERT_TRUE(IOBodrelSave(true));
  ASSERT_EQ(::chmod(bodrel.c_str(), 0600), 0);
  IOBodrelBackupToCsv(bodrel, "Local_Copy", " of ");
  IOBodrelBackupToCsv(bodrel, "Backup", " of ");
  EXPECT_EQ(Mode(backups + "Backup of Home.csv"), 0600u);
  TBodrel r;
  IOBodrelReadRecord("", r, 1);
  TBodrel after = r;
  after.Data.Qty = 5;
  IOBodrelModifyRecord("", after, 1, r, "", "*", false);
  ASSERT_TRUE(IOBodrelSave(true));
  ASSERT_TRUE(IOBodrelClose());
  for (const std::string& copy :
       {bodrel, BodrelsFolder + "Home.log", TempFolder + "Local_Copy of Home.csv",
        backups + "Backup 15 Mar 2021 of Home.csv", backups + "Backup 15 Mar 2021 of Changed Home.csv"}) {
    EXPECT_EQ(Mode(copy), 0600u) << copy;
  }
  // A bodrel that others may read keeps that mode through a save.
  ASSERT_EQ(::chmod(bodrel.c_str(), 0644), 0);
  ASSERT_TRUE(BodrelUserOpenBodrel(bodrel));
  BodrelChanged = true;
  ASSERT_TRUE(IOBodrelSave(true));
  EXPECT_EQ(Mode(bodrel), 0644u);
  ASSERT_TRUE(IOBodrelSaveAs(BodrelsFolder + "Copy.bxt"));
  EXPECT_EQ(Mode(BodrelsFolder + "Copy.bxt") & 0022, 0u);
}

TEST_F(Copies, PrivateFoldersAreTheUsersAloneWhateverTheUmask) {
  Umask(0);
  ASSERT_EQ(::chmod(TempFolder.c_str(), 0777), 0);  // made so by an earlier build
  ::rmdir(PagesFolder.c_str());
  UtilSetDataFolders();
  // The run log could be planted in a folder anyone may write to.
  for (const std::string& folder :
       {ConfigFolder, TempFolder, PagesFolder, BodrelsFolder, DefaultBackupFolder, LogFolder}) {
    EXPECT_EQ(Mode(folder), 0700u) << folder;
  }
  // A link in a private folder's place is left alone, and not followed.
  const std::string elsewhere = TestRoot() + "/elsewhere";
  UtilForceFolder(elsewhere);
  ::chmod(elsewhere.c_str(), 0755);
  ::rmdir(PagesFolder.c_str());
  ASSERT_EQ(::symlink(elsewhere.c_str(), PagesFolder.substr(0, PagesFolder.size() - 1).c_str()), 0);
  UtilSetDataFolders();
  EXPECT_EQ(Mode(elsewhere), 0755u);
}

// The new dated backup comes first; a failed one is told, and the old ones
// stay.
TEST_F(Copies, AFailedDatedBackupKeepsTheOldOnesAndSaysSo) {
  BackupNewFileDaily = "Y,2";
  for (const char* day : {"12 Mar 2021", "13 Mar 2021"}) {
    WriteFile(backups + "Backup " + day + " of Home.csv", day);
    WriteFile(backups + "Backup " + day + " of Changed Home.csv", day);
  }
  OpenWithAChange();
  IOBodrelBackupToCsv(bodrel, "Local_Copy", " of ");
  // Today's backup cannot be made: its name is taken by a folder.
  UtilForceFolder(backups + "Backup 15 Mar 2021 of Home.csv");
  Dialogs().Expect("Problem backing up to " + backups + "Backup 15 Mar 2021 of Home.csv\r\n\r\nIs a directory"
                   "\r\n\r\nThe earlier backups were kept.",
                   mrOk);
  ASSERT_TRUE(IOBodrelClose());
  for (const char* day : {"12 Mar 2021", "13 Mar 2021"}) {
    EXPECT_EQ(ReadFile(backups + "Backup " + day + " of Home.csv"), day);
  }
  for (const TScriptedDialogs::Expected& unused : Dialogs().Script) ADD_FAILURE() << unused.TextPart;
  for (const TDialogRequest& shown : Dialogs().Shown) {
    EXPECT_EQ(shown.Text.find("will be saved again"), std::string::npos) << shown.Text;
  }

  // Once it can be made, it is made before the oldest goes.
  ::rmdir((backups + "Backup 15 Mar 2021 of Home.csv").c_str());
  OpenWithAChange();
  IOBodrelBackupToCsv(bodrel, "Local_Copy", " of ");
  ASSERT_TRUE(IOBodrelClose());
  EXPECT_FALSE(test::FileExists(backups + "Backup 12 Mar 2021 of Home.csv"));
  EXPECT_TRUE(test::FileExists(backups + "Backup 13 Mar 2021 of Home.csv"));
  EXPECT_TRUE(test::FileExists(backups + "Backup 15 Mar 2021 of Home.csv"));
}

// A small file system of its own, full or read-only; the test is skipped
// where nothing may be mounted.
class FailureCause : public Copies {
 protected:
  void TearDown() override {
    for (const std::string& mount : mounts_) ::umount2(mount.c_str(), MNT_DETACH);
    Copies::TearDown();
  }
  bool Mount(const std::string& folder) {
    UtilForceFolder(folder);
    if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=256k,mode=0700") != 0) return false;
    mounts_.push_back(folder);
    return true;
  }
  static void Fill(const std::string& folder) {
    const std::string block(4096, 'x');
    FILE* f = std::fopen((folder + "/filler").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    while (std::fwrite(block.data(), 1, block.size(), f) == block.size() && std::fflush(f) == 0) {
    }
    std::fclose(f);
  }
  static bool ReadOnly(const std::string& folder) {
    // A file system keeping a removed file's blocks stays writable: the
    // last save's old file is let go first.
    StrListWaitFreed();
    return ::mount("tmpfs", folder.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
  }

 private:
  std::vector<std::string> mounts_;
};

TEST_F(FailureCause, AReadOnlyFileSystemIsToldAsWhatItIs) {
  const std::string frozen = TestRoot() + "/frozen";
  if (!Mount(frozen)) GTEST_SKIP() << "no file system can be mounted here";
  bodrel = frozen + "/Home.bxt";
  OpenWithAChange();
  ASSERT_TRUE(IOBodrelSave(true));
  ASSERT_TRUE(IOBodrelClose());
  ASSERT_TRUE(ReadOnly(frozen));

  // The open goes on without its lock; the save says why it cannot write.
  ASSERT_TRUE(BodrelUserOpenBodrel(bodrel));
  TBodrel r;
  IOBodrelReadRecord("", r, 1);
  TBodrel after = r;
  after.Data.Qty = 9;
  IOBodrelModifyRecord("", after, 1, r, "", "*", false);
  Dialogs().Expect("Unable to save " + bodrel + "\r\n\r\nRead-only file system\r\n\r\nYour changes are kept", mrOk);
  EXPECT_FALSE(IOBodrelSave(true));
  EXPECT_TRUE(BodrelChanged);
}

TEST_F(FailureCause, AFullDiskIsToldAsWhatItIs) {
  const std::string full = TestRoot() + "/full";
  if (!Mount(full)) GTEST_SKIP() << "no file system can be mounted here";
  OpenWithAChange();
  ASSERT_TRUE(IOBodrelSave(true));
  LogCloseLogfile();
  Fill(full);

  // A backup, whether the temporary folder is on the full disk or not.
  BackupDirectory = full + "/";
  for (const std::string& temp : {TempFolder, full + "/"}) {
    SCOPED_TRACE(temp);
    const std::string kept = TempFolder;
    TempFolder = temp;
    Dialogs().Expect("Problem backing up to " + full + "/Backup of Home.csv\r\n\r\nNo space left on device", mrOk);
    IOBodrelBackupToCsv(bodrel, "Backup", " of ");
    TempFolder = kept;
  }
  // The bodrel itself.
  BodrelChanged = true;
  const std::string onFull = full + "/Home.bxt";
  OpenBodrelFile = BodrelFileName = onFull;
  Dialogs().Expect("Unable to save " + onFull + "\r\n\r\nNo space left on device", mrOk);
  EXPECT_FALSE(IOBodrelSave(true));
  for (const TDialogRequest& shown : Dialogs().Shown) {
    EXPECT_EQ(shown.Text.find("Input/output error"), std::string::npos) << shown.Text;
  }
}

}  // namespace
}  // namespace drovel::test
