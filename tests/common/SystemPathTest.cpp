// Paths held as 1252 text cross to the file system, and names read from it
// come back, through one pair of helpers; every file routine names its
// files that way.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <functional>

#include "common/Init.h"
#include "common/ListFile.h"
#include "common/Logger.h"
#include "common/SafeCopy.h"
#include "common/SystemPath.h"
#include "common/TextFiles.h"
#include "common/Utils.h"
#include "TestSupport.h"

namespace drovel {
namespace {

using test::Dialogs;
using test::TestRoot;

// "Château Été": 1252 bytes and the UTF-8 bytes of the same name.
const std::string Held = "Ch\xe2teau \xc9t\xe9";
const std::string Utf8 = "Ch\xc3\xa2teau \xc3\x89t\xc3\xa9";

TEST(SystemPath, NamesCrossBothWays) {
  struct Case {
    std::string held;    // as the program holds it
    std::string system;  // as the system's bytes
  } cases[] = {
      {"/plain/Home.bxt", "/plain/Home.bxt"},
      {"/data/" + Held + ".bxt", "/data/" + Utf8 + ".bxt"},
      {"Ros\xe9 Cellar.bxt", "Ros\xc3\xa9 Cellar.bxt"},
      {"\x80 Wines?.bxt", "\xe2\x82\xac Wines?.bxt"},  // the euro sign and a real "?"
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PathToSystemBytes(c.held), c.system) << c.held;
    std::string back;
    EXPECT_TRUE(PathFromSystemBytes(c.system, back)) << c.system;
    EXPECT_EQ(back, c.held);
    EXPECT_TRUE(PathFromSystem(QString::fromUtf8(c.system), back));
    EXPECT_EQ(back, c.held);
  }
}

TEST(SystemPath, NamesThatWindows1252CannotHoldAreRefused) {
  std::string held = "left over";
  for (const char* name : {"\xc5\x81\xc3\xb3\x64\xc5\xba.bxt", "Wine \xf0\x9f\x8d\xb7.bxt", "Ros\x65\xcc\x81.bxt"}) {
    EXPECT_FALSE(PathFromSystem(QString::fromUtf8(name), held)) << name;
    EXPECT_EQ(held, "");
  }
  // Bytes that are no UTF-8 cannot be named back either.
  EXPECT_FALSE(PathFromSystemBytes("Ch\xe2teau.bxt", held));

  const QString lodz = QString::fromUtf8("/data/\xc5\x81\xc3\xb3\x64\xc5\xba.bxt");
  EXPECT_EQ(PathRefusalText(lodz),
            "The file name \"/data/?\xf3\x64?.bxt\" cannot be used: its characters shown as \"?\" (U+0141, U+017A) "
            "cannot be kept in a file name by this program.\r\n\r\nPlease choose a name without them.");
  Dialogs().Expect("U+0141", mrOk);
  EXPECT_EQ(PathFromSystemOrRefuse(lodz), "");
  EXPECT_EQ(PathFromSystemOrRefuse(QString::fromUtf8("/data/" + Utf8)), "/data/" + Held);
}

// Each file routine, given a folder and a name beyond ASCII, makes or finds
// the file under its UTF-8 name.
TEST(SystemPath, EveryFileRoutineNamesItsFilesInTheSystemsEncoding) {
  const std::string folder = TestRoot() + "/" + Held + "/";
  const QString onDisk = QString::fromUtf8(TestRoot() + "/" + Utf8 + "/");
  UtilForceFolder(folder);
  ASSERT_TRUE(QDir(onDisk).exists());
  TempFolder = folder;
  const std::string file = folder + Held + ".txt";
  const QString fileOnDisk = onDisk + QString::fromUtf8(Utf8) + ".txt";

  FileWriteText(file, "text");
  EXPECT_TRUE(QFile::exists(fileOnDisk));
  EXPECT_TRUE(FileExists(file));
  EXPECT_EQ(FileGetSize(file), 4);
  EXPECT_EQ(FileReadAllText(file), "text\r\n");
  EXPECT_EQ(FileReadFirstLine(file), "text");
  TTextFile lines(file);
  EXPECT_EQ(lines.ReadLn(), "text");

  const std::string copy = folder + "copy " + Held + ".txt";
  EXPECT_EQ(IOBodrelCopyfile(file, copy, true), copy);
  EXPECT_TRUE(QFile::exists(onDisk + "copy " + QString::fromUtf8(Utf8) + ".txt"));
  EXPECT_TRUE(UtilFileCopy(file, copy));

  const std::string list = folder + Held + ".lst";
  ASSERT_TRUE(StrListSaveToFile(list, "Name", {"line"}));
  EXPECT_TRUE(QFile::exists(onDisk + QString::fromUtf8(Utf8) + ".lst"));
  TStrList read;
  StrListLoadSingle(list, read);
  EXPECT_EQ(read, (TStrList{"Name", "line"}));

  FileDeleteIfExists(copy);
  EXPECT_FALSE(QFile::exists(onDisk + "copy " + QString::fromUtf8(Utf8) + ".txt"));

  // The settings file and the run log.
  IniFileName = folder + "Drovel " + Held + ".ini";
  IniWriteIniFile();
  EXPECT_TRUE(QFile::exists(onDisk + "Drovel " + QString::fromUtf8(Utf8) + ".ini"));
  LogFolder = folder;
  LogTrace("a line");
  LogTraceFinalFlush();
  EXPECT_TRUE(QFile::exists(PathToSystem(LogFileName())));

  // Nothing was made under the raw 1252 bytes.
  EXPECT_FALSE(QDir(QFile::decodeName(QByteArray::fromStdString(TestRoot() + "/" + Held))).exists());
  for (const std::string& name : FileListFolder(folder)) EXPECT_EQ(name.find('?'), std::string::npos) << name;
  EXPECT_EQ(FileListFolder(folder).size(), 4u);
}

TEST(SystemPath, ARawNameOfAnEarlierBuildIsAdopted) {
  const std::string raw = TestRoot() + "/" + Held + ".bxt";
  test::WriteFile(TestRoot() + "/plain.bxt", "bodrel");
  ASSERT_EQ(::rename((TestRoot() + "/plain.bxt").c_str(), raw.c_str()), 0);
  EXPECT_TRUE(PathAdoptRawName(raw));
  EXPECT_TRUE(QFile::exists(QString::fromUtf8(TestRoot() + "/" + Utf8 + ".bxt")));
  EXPECT_EQ(FileReadAllText(raw), "bodrel\r\n");
  EXPECT_FALSE(PathAdoptRawName(TestRoot() + "/missing \xe9.bxt"));
}

TEST(SystemPath, SameFileComparesWhereTheNamesLead) {
  const std::string folder = TestRoot() + "/same/";
  UtilForceFolder(folder);
  test::WriteFile(folder + "a.bxt", "x");
  ASSERT_EQ(::symlink((folder + "a.bxt").c_str(), (folder + "link.bxt").c_str()), 0);
  EXPECT_TRUE(PathSameFile(folder + "a.bxt", folder + "link.bxt"));
  EXPECT_TRUE(PathSameFile(folder + "a.bxt", folder + "../same/./a.bxt"));
  EXPECT_TRUE(PathSameFile(folder + "new.bxt", folder + "../same/new.bxt"));
  EXPECT_FALSE(PathSameFile(folder + "a.bxt", folder + "A.bxt"));
  EXPECT_FALSE(PathSameFile(folder + "a.bxt", ""));
}

}  // namespace
}  // namespace drovel
