// Numbers written into files use "." whatever the user's locale, so that a
// file reads back on any machine.
#include <gtest/gtest.h>

#include <QLocale>

#include "bodrel/BodrelFiles.h"
#include "bodrel/BodrelSave.h"
#include "bodrel/RecordChanges.h"
#include "common/IniFile.h"
#include "common/SafeCopy.h"
#include "common/SettingsBodrel.h"
#include "common/Usefull.h"
#include "StorageFixture.h"

namespace drovel {
namespace {

using test::ReadFile;
using test::WriteFile;

class NumbersInFiles : public test::StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    IniFileName = ConfigFolder + "Drovel.ini";
    WriteFile(IniFileName, "[Program]\r\nPage=1\r\n");
  }
  void TearDown() override {
    // The default locale belongs to the whole process, so it is put back for the tests that run
    // afterwards.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    StorageTest::TearDown();
  }
};

TEST_F(NumbersInFiles, EveryWriterUsesTheDotUnderAGermanLocale) {
  ASSERT_EQ(LocaleDecimalSeparator(), ',') << "the locale must write a decimal comma for this test to mean anything";
  const std::string bodrel = BodrelsFolder + "Home.bxt";
  OpenState(bodrel, {Wine("Hill", "Reserve", "Shiraz", 2, 10)});
  TBodrel wine = Wine("Dale", "Gold", "Merlot", 2, 12.5f);
  // Alcohol is held in tenths, so 135 must appear in the files as 13.5.
  wine.Wine.Alcohol = 135;
  wine.Data.Modified = "3 Mar 2021";
  // The opened bodrel holds one wine, so the added one gets number 2.
  ASSERT_EQ(IOBodrelAddRecord("", wine, "*", ""), 2);

  // Set before the settings and the bodrel are written, since both must carry the factor. A
  // negative value below one also shows that the sign and the leading zero survive.
  Valuation.Mature = -0.05;
  ValueRange = 0.2;
  IniReadWriteIniFile("", IniFileName);
  ASSERT_TRUE(IOBodrelSave(false));  // writes the bodrel and its transaction log
  IOBodrelBackupToCsv(bodrel, "Backup", " of ");

  // The expected sums follow from the two wines: 2 bottles at 12.50 make the 25.00 in the history
  // line, and with 2 at 10 the stock is worth 45.00.
  struct Row {
    const char* writer;
    std::string file;
    std::vector<std::string> numbers;  // as the file must hold them
  } rows[] = {
      {"record line", bodrel, {"12.50", "13.5"}},
      {"history line of the wine's Log", bodrel, {"03 Mar 2021 - 2 Bottles added at 12.50 [Total 25.00]"}},
      // Old$ and New$, then the stock value by type and in all
      {"transaction log", LogLogfileName(bodrel), {",0.00,12.50,45.00,", ",45.00,0,"}},
      {"CSV backup", IOBodrelBackupFileName(bodrel, "Backup", " of "), {"12.50", "13.5"}},
      {"settings", IniFileName, {"Factor Mature=-0.05", "Value Range=0.20"}},
      {"settings carried in the bodrel", bodrel, {"Factor Mature=-0.05"}},
  };
  // Each file is decoded as one text and searched for the number as a substring. A value written
  // as 12,50 doesn't contain 12.50, so a decimal comma fails the check and the message names the
  // writer responsible.
  for (const Row& row : rows) {
    const std::string text = StrDecodeLine(ReadFile(row.file));
    for (const std::string& number : row.numbers) {
      EXPECT_NE(text.find(number), std::string::npos) << row.writer << ": " << number << " in " << row.file;
    }
  }
}

}  // namespace
}  // namespace drovel
