// Bodrels whose names hold letters beyond ASCII: made by the program, or
// made elsewhere, through the real file routines from the new command to
// the delete. On disk every name is UTF-8, as the desktop's other programs
// (and every file dialog) expect.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <dirent.h>

#include "common/SettingsBodrel.h"
#include "common/SystemPath.h"
#include "common/TextFiles.h"
#include "common/Utils.h"
#include "StorageFixture.h"

namespace drovel {
namespace {

using test::Dialogs;
using test::TestRoot;

// "Château Été" as the program holds it (1252) and as the disk names it.
const std::string Chateau1252 = "Ch\xe2teau \xc9t\xe9";
const QString ChateauOnDisk = QString::fromUtf8("Ch\xc3\xa2teau \xc3\x89t\xc3\xa9");
const QString RoseOnDisk = QString::fromUtf8("Ros\xc3\xa9 Cellar");

class FileNames : public test::StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    IniFileName = ConfigFolder + "Drovel.ini";
    test::WriteFile(IniFileName, "[Program]\r\nPage=1\r\n");
  }

  // The names in a folder as the system holds them.
  static QStringList OnDisk(const std::string& folder) {
    return QDir(PathToSystem(folder)).entryList(QDir::Files, QDir::Name);
  }

  // Every name under the folder, as raw bytes, is UTF-8: no name was ever
  // made of raw 1252 bytes or with a "?" for a letter.
  static void ExpectOnlyUtf8Names(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    ASSERT_NE(dir, nullptr) << folder;
    while (dirent* entry = ::readdir(dir)) {
      const QByteArray raw(entry->d_name);
      EXPECT_EQ(QString::fromUtf8(raw).toUtf8(), raw) << folder << ": " << raw.toStdString();
      EXPECT_EQ(raw.indexOf('?'), -1) << folder << ": " << raw.toStdString();
    }
    ::closedir(dir);
  }

  static int RecordCount() {
    TBodrel work;
    return IOBodrelRecordCount("", work);
  }
};

TEST_F(FileNames, ANameMadeByTheProgramGoesFromNewToDelete) {
  const std::string bodrel = BodrelsFolder + Chateau1252 + ".bxt";
  // New.
  ASSERT_TRUE(BodrelCreateBodrel(bodrel));
  ASSERT_TRUE(BodrelIsOpen);
  EXPECT_TRUE(OnDisk(BodrelsFolder).contains(ChateauOnDisk + ".bxt"));
  EXPECT_TRUE(OnDisk(BodrelsFolder).contains(ChateauOnDisk + ".lok"));
  // The copy made at open becomes the backups at close.
  IOBodrelBackupToCsv("", "Local_Copy", " of ");
  EXPECT_TRUE(OnDisk(TempFolder).contains("Local_Copy of " + ChateauOnDisk + ".csv"));
  // Save and close.
  TBodrel wine = Wine("Hill", "Reserve", "Shiraz", 2, 10);
  ASSERT_EQ(IOBodrelAddRecord("", wine, "*", "*"), 1);
  ASSERT_TRUE(IOBodrelSave(true));
  ASSERT_TRUE(IOBodrelClose());
  // Listed, by the program and by any file dialog.
  const QStringList listed = OnDisk(BodrelsFolder);
  EXPECT_TRUE(listed.contains(ChateauOnDisk + ".bxt")) << listed.join("|").toStdString();
  EXPECT_TRUE(listed.contains(ChateauOnDisk + ".log"));
  EXPECT_FALSE(listed.contains(ChateauOnDisk + ".lok"));
  const std::vector<std::string> names = FileListFolder(BodrelsFolder);
  EXPECT_NE(std::find(names.begin(), names.end(), Chateau1252 + ".bxt"), names.end());
  const QStringList backups = OnDisk(BackupDirectory.empty() ? DefaultBackupFolder : BackupDirectory);
  EXPECT_TRUE(backups.contains("Backup 15 Mar 2021 of " + ChateauOnDisk + ".csv")) << backups.join("|").toStdString();
  EXPECT_TRUE(backups.contains("Backup 15 Mar 2021 of Changed " + ChateauOnDisk + ".csv"));
  // Open the name a file dialog gives back.
  std::string chosen;
  ASSERT_TRUE(PathFromSystem(PathToSystem(BodrelsFolder) + ChateauOnDisk + ".bxt", chosen));
  EXPECT_EQ(chosen, bodrel);
  ASSERT_TRUE(BodrelUserOpenBodrel(chosen));
  EXPECT_EQ(RecordCount(), 1);
  ExpectOnlyUtf8Names(BodrelsFolder);
  ExpectOnlyUtf8Names(TempFolder);
  // Delete.
  std::string refused;
  IOBodrelDeleteBodrel(chosen, refused);
  EXPECT_EQ(refused, "");
  for (const QString& name : OnDisk(BodrelsFolder)) EXPECT_FALSE(name.startsWith(ChateauOnDisk)) << name.toStdString();
}

TEST_F(FileNames, ANameMadeElsewhereOpensFromTheCommandLineAndTheListing) {
  // A bodrel the program wrote, renamed by another program.
  const std::string plain = BodrelsFolder + "Plain.bxt";
  ASSERT_TRUE(BodrelCreateBodrel(plain));
  TBodrel wine = Wine("Hill", "Reserve", "Shiraz", 2, 10);
  ASSERT_EQ(IOBodrelAddRecord("", wine, "*", "*"), 1);
  ASSERT_TRUE(IOBodrelClose());
  const QString rose = PathToSystem(BodrelsFolder) + RoseOnDisk + ".bxt";
  ASSERT_TRUE(QFile::rename(PathToSystem(plain), rose));
  ASSERT_TRUE(QFile::rename(PathToSystem(BodrelsFolder + "Plain.log"), PathToSystem(BodrelsFolder) + RoseOnDisk + ".log"));

  // The command line gives the name as the system's bytes.
  const QByteArray argument = QFile::encodeName(rose);
  const char* argv[] = {"drovel", argument.constData()};
  const std::vector<std::string> files = UtilCommandLineFiles(2, argv);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0], BodrelsFolder + "Ros\xe9 Cellar.bxt");
  ASSERT_TRUE(BodrelUserOpenBodrel(files[0]));
  EXPECT_EQ(RecordCount(), 1);
  wine = Wine("Vale", "Estate", "Merlot", 1, 12);
  ASSERT_EQ(IOBodrelAddRecord("", wine, "*", "*"), 2);
  ASSERT_TRUE(IOBodrelClose());

  // The listing names it, and the name it gives opens.
  const std::vector<std::string> names = FileListFolder(BodrelsFolder);
  ASSERT_NE(std::find(names.begin(), names.end(), "Ros\xe9 Cellar.bxt"), names.end());
  ASSERT_TRUE(BodrelUserOpenBodrel(BodrelsFolder + "Ros\xe9 Cellar.bxt"));
  EXPECT_EQ(RecordCount(), 2);
  EXPECT_EQ(LogEntries(BodrelsFolder + "Ros\xe9 Cellar.log").size(), 2u);
  ExpectOnlyUtf8Names(BodrelsFolder);
}

TEST_F(FileNames, ANameThatWindows1252CannotHoldIsRefused) {
  // "Łódź" made elsewhere: no 1252 letter stands for "Ł".
  const QString lodz = PathToSystem(BodrelsFolder) + QString::fromUtf8("\xc5\x81\xc3\xb3\x64\xc5\xba.bxt");
  {
    QFile made(lodz);
    ASSERT_TRUE(made.open(QIODevice::WriteOnly));
  }
  // A dialog's or the command line's choice is refused with a message.
  Dialogs().Expect("cannot be used", mrOk);
  EXPECT_EQ(PathFromSystemOrRefuse(lodz), "");
  const QByteArray argument = QFile::encodeName(lodz);
  const char* argv[] = {"drovel", argument.constData()};
  Dialogs().Expect("U+0141, U+017A", mrOk);
  EXPECT_TRUE(UtilCommandLineFiles(2, argv).empty());
  // The listing passes over it rather than give a name that finds nothing.
  for (const std::string& name : FileListFolder(BodrelsFolder)) EXPECT_EQ(name.find('?'), std::string::npos) << name;
  // Nothing was made under a "?" name.
  ExpectOnlyUtf8Names(BodrelsFolder);
}

TEST_F(FileNames, ABodrelNamedInRawBytesByAnEarlierBuildIsAdopted) {
  const std::string bodrel = BodrelsFolder + Chateau1252 + ".bxt";
  ASSERT_TRUE(BodrelCreateBodrel(BodrelsFolder + "Plain.bxt"));
  ASSERT_TRUE(IOBodrelClose());
  // The raw 1252 bytes as a name, as the earlier build wrote it.
  ASSERT_EQ(::rename((BodrelsFolder + "Plain.bxt").c_str(), bodrel.c_str()), 0);
  ASSERT_EQ(::rename((BodrelsFolder + "Plain.log").c_str(), (BodrelsFolder + Chateau1252 + ".log").c_str()), 0);
  ASSERT_TRUE(BodrelUserOpenBodrel(bodrel));
  EXPECT_TRUE(OnDisk(BodrelsFolder).contains(ChateauOnDisk + ".bxt"));
  EXPECT_TRUE(OnDisk(BodrelsFolder).contains(ChateauOnDisk + ".log"));
  ASSERT_TRUE(IOBodrelClose());
  ExpectOnlyUtf8Names(BodrelsFolder);
}

}  // namespace
}  // namespace drovel
