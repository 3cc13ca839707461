/*
 * Exercises IOBodrelCopyfile on real files and checks the returned path, the contents and what is
 * left in the folder. A copy goes through a temporary file beside the target, so a failure leaves
 * the old target whole. Success returns the full target path and failure an empty string. Expected
 * message boxes are registered with Dialogs() before the call that raises them.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "common/DoConfirm.h"
#include "common/SafeCopy.h"
#include "TestSupport.h"
#include "common/TextFiles.h"
#include "common/Utils.h"

namespace drovel {
namespace {

using test::Dialogs;
using test::ReadFile;
using test::WriteFile;

class SafeCopy : public ::testing::Test {
 protected:
  // The tests build their paths from the folder variables, so the folders are set up before each
  // body runs.
  void SetUp() override { UtilSetDataFolders(); }
};

// The old content is longer than the new, so a copy that overwrote without shortening would leave
// a tail behind. The temporary "Prewrite Home.bxt" must be gone afterwards.
TEST_F(SafeCopy, ReplacesTheTargetKeepingItsPermissions) {
  const std::string source = TempFolder + "new.bxt", target = BodrelsFolder + "Home.bxt";
  WriteFile(source, "new content");
  WriteFile(target, "old content that is longer");
  ::chmod(target.c_str(), 0640);
  EXPECT_EQ(IOBodrelCopyfile(source, target, true), target);
  EXPECT_EQ(ReadFile(target), "new content");
  EXPECT_EQ(ReadFile(source), "new content");
  EXPECT_FALSE(FileExists(BodrelsFolder + "Prewrite Home.bxt"));
  struct stat st {};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  // The mask drops the file type bits that st_mode also carries.
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// The source already has the usual temporary name for this target, so "Pre write Home.bxt" is used
// instead. A stale file of that name does not stop the copy and is gone at the end.
TEST_F(SafeCopy, ACopyFromPrewriteGoesThroughPreWrite) {
  const std::string source = BodrelsFolder + "Prewrite Home.bxt", target = BodrelsFolder + "Home.bxt";
  WriteFile(source, "recovered");
  WriteFile(BodrelsFolder + "Pre write Home.bxt", "stale temporary");
  EXPECT_EQ(IOBodrelCopyfile(source, target, false), target);
  EXPECT_EQ(ReadFile(target), "recovered");
  EXPECT_EQ(ReadFile(source), "recovered");  // the source itself is never the temporary file
  EXPECT_FALSE(FileExists(BodrelsFolder + "Pre write Home.bxt"));
}

TEST_F(SafeCopy, TargetWithoutFolder) {
  const std::string source = TempFolder + "data.txt";
  WriteFile(source, "x");
  EXPECT_EQ(IOBodrelCopyfile(source, "Backup of Home.csv", false), DefaultBackupFolder + "Backup of Home.csv");
  EXPECT_EQ(IOBodrelCopyfile(source, "Cellar.bxt", false), BodrelsFolder + "Cellar.bxt");
  EXPECT_EQ(ReadFile(BodrelsFolder + "Cellar.bxt"), "x");
}

// The last argument decides whether a failure is shown: false only returns the empty string, true
// also raises the message.
TEST_F(SafeCopy, MissingSource) {
  const std::string missing = TempFolder + "missing.bxt", target = BodrelsFolder + "Target.bxt";
  EXPECT_EQ(IOBodrelCopyfile(missing, target, false), "");
  Dialogs().Expect("Cannot read " + missing, mrOk);
  EXPECT_EQ(IOBodrelCopyfile(missing, target, true), "");
  EXPECT_FALSE(FileExists(target));
}

TEST_F(SafeCopy, FailedCopyLeavesTargetAndNoHalfFile) {
  const std::string source = TempFolder + "src.bxt", target = BodrelsFolder + "Kept.bxt";
  WriteFile(source, "new");
  WriteFile(target, "old");
  // The temporary name is taken by a folder that cannot be deleted.
  WriteFile(BodrelsFolder + "Prewrite Kept.bxt/inside", "x");
  // Both messages come from one call: the temporary name cannot be cleared, and then the copy
  // fails because it is still taken.
  Dialogs().Expect("Cannot delete " + BodrelsFolder + "Prewrite Kept.bxt", mrOk);
  Dialogs().Expect("Cannot copy " + source + " to " + target + "\r\n\r\nFile exists", mrOk);
  EXPECT_EQ(IOBodrelCopyfile(source, target, true), "");
  EXPECT_EQ(ReadFile(target), "old");
}

// Neither "new" nor "sub" exists beforehand, so both levels have to be created.
TEST_F(SafeCopy, CreatesTheTargetFolder) {
  const std::string source = TempFolder + "src.bxt", target = BodrelsFolder + "new/sub/T.bxt";
  WriteFile(source, "content");
  EXPECT_EQ(IOBodrelCopyfile(source, target, false), target);
  EXPECT_EQ(ReadFile(target), "content");
}

}  // namespace
}  // namespace drovel
