// The settings file: defaults, the read and write passes, old values,
// passwords, damaged files and the colour adjustment.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>

#include <algorithm>
#include <map>

#include "common/Clock.h"
#include "common/CommonTypes.h"
#include "common/Countries.h"
#include "common/Csv.h"
#include "common/DoConfirm.h"
#include "common/FieldNames.h"
#include "common/IniFile.h"
#include "common/Init.h"
#include "common/Main.h"
#include "common/OnlineSlots.h"
#include "common/RulesSlots.h"
#include "common/SettingsBodrel.h"
#include "common/SettingsPrinting.h"
#include "common/SettingsProgram.h"
#include "common/SettingsRacks.h"
#include "common/SettingsReference.h"
#include "common/SettingsWindow.h"
#include "common/Text1252.h"
#include "common/TextFiles.h"
#include "common/Usefull.h"
#include "common/Utils.h"
#include "TestSupport.h"

namespace drovel {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using test::Dialogs;
using test::LoggedTexts;
using test::ReadFile;
using test::WriteFile;

// Each test follows the same path: put text in the settings file or values in the global settings,
// run Read or Write, then compare the globals or the stored text. Both directions go through
// IniReadWriteIniFile, which reads when its first path is given and writes when its second is.
class Settings : public ::testing::Test {
 protected:
  // The clock is fixed before IniSetDates, so dates do not depend on the day of the run.
  // IniFileName is built after the data folders are reset because it needs ConfigFolder. New
  // Zealand is the second country in the file, so its rate 1.10 is expected in CountryRates[1].
  void SetUp() override {
    DateSetClockForTests(QDateTime(QDate(2026, 12, 16), QTime(9, 0)));
    IniSetDates();
    UtilSetProgramPaths();
    UtilResetDataFolders();
    IniFileName = ConfigFolder + "Drovel.ini";
    WriteFile(RefFolder + "COUNTRY.TXT", "Australia,AUS,1.0\r\n\"New Zealand\",NZL,1.10\r\nUnited,USA,1.0\r\n");
  }
  // The tests hang lambdas on these global slots, some of which capture local variables by
  // reference. Left in place, they would refer to variables that no longer exist when the next
  // test runs a pass.
  void TearDown() override {
    SlotsReset();
    MainControls.Reset();
    DateSetClockForTests(std::nullopt);
  }

  // As the start-up reads the settings.
  static void Read() {
    // The existence flag and the initial variables have to be set before the pass, so that each
    // Read starts as a program start does and not from the previous pass.
    IniFileExists = FileExists(IniFileName);
    IniInitRegVariables();
    IniReadWriteIniFile(IniFileName, "");
  }
  static void Write() { IniReadWriteIniFile("", IniFileName); }
  static std::string Stored() { return ReadFile(IniFileName); }
  static std::string TestRootFile(const std::string& name) { return test::TestRoot() + "/" + name; }
  // The file's line that begins with the key and "=", empty when none.
  static std::string LineOf(const std::string& key) {
    // The match is case-sensitive, starts at the beginning of the line and includes "=", so
    // "Password" does not find "KVL Password=". Sections are ignored and the first match wins: for
    // a key that stands in two sections, such as "Notes Page Index", use StoredKeys.
    for (const std::string& line : FileSplitLines(Stored())) {
      if (line.rfind(key + "=", 0) == 0) return line;
    }
    return std::string();
  }
};

TEST_F(Settings, MissingFileGivesTheDefaultsAndIsNotWritten) {
  Read();
  // A read pass on its own must not create the file; only a write does.
  EXPECT_FALSE(FileExists(IniFileName));
  EXPECT_EQ(CreateSampleBodrel, "Y");
  EXPECT_EQ(UserCountry, "USA");
  EXPECT_EQ(IniStoredVersion, "Vovizud 2019");
  EXPECT_EQ(RackAllocation, "NL");
  EXPECT_EQ(TagNext, "1000001");
  EXPECT_EQ(TagEnable, "Y");
  EXPECT_EQ(TagPerBottle, "Y");
  EXPECT_EQ(MainModeLetters, "A");
  // There is one letter for each of 101 prompts, and a missing value means that all of them are
  // shown as Y.
  EXPECT_EQ(PromptStates, std::string(101, 'Y'));
  EXPECT_EQ(IniStartPage, "Search");
  EXPECT_EQ(AutosizeAddWineColumns, "Y1");
  EXPECT_EQ(AutosizeBodrelColumns, "Y");
  EXPECT_EQ(AutoClearBodrelFieldsAfterModify, "Y");
  EXPECT_EQ(HideDecimalsAbove, "99999");
  EXPECT_EQ(BodrelAutosaveSeconds, 300);
  EXPECT_EQ(RatingOrMerit, "Merit");
  EXPECT_EQ(KVLImages, "Y");
  EXPECT_EQ(MonthsOfTransactions, 12);
  EXPECT_EQ(MaxVintages, 1);
  EXPECT_EQ(MaxWines, 2000);
  EXPECT_EQ(Valuation.Method, 1);
  EXPECT_DOUBLE_EQ(Valuation.Mature, -0.05);
  EXPECT_EQ(BackupDirectory, DefaultBackupFolder);
  EXPECT_EQ(ReportHeaderFontSize, "18");
  EXPECT_EQ(ReportHeaderPlaces[0], "Custom Text");
  EXPECT_EQ(ReportLogo, ImagesFolder + "droveled.jpg");
  EXPECT_EQ(HtmlWinelistFooter, TemplatesFolder + "Sample Winelist Footer.txt");
  EXPECT_EQ(SoundAddWine, UtilShellFolder(25) + "ding.wav");
  EXPECT_EQ(TagPageLeftOffsetPrintable, "24.50");
  EXPECT_EQ(PrinterCustomLeftMargin, "20.0");
  EXPECT_EQ(PrinterLeftIndent, "0.1");
  EXPECT_THAT(CustomSearchFieldNames, ElementsAre("Vintage", "Winery", "Label", "Variety", ""));
  EXPECT_EQ(BodrelPrintOptions[22], 1) << "zero-stock records are kept";
  EXPECT_EQ(BodrelPrintOptions[PrintVintagesSlot], 1);
  EXPECT_EQ(CountryRates[1], "1.10");
}

TEST_F(Settings, FirstRunWritesEveryKeyReadableByItsOwnerOnly) {
  Read();
  IniProgramDefaults();
  // FirstRun makes the write pass put every key in the file, including those whose value is still
  // the default.
  FirstRun = true;
  Write();
  struct stat st {};
  ASSERT_EQ(::stat(IniFileName.c_str(), &st), 0);
  // The file holds password hashes and server passwords, so group and others get no access at all.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  std::string text = Stored();
  EXPECT_EQ(text.rfind("[Program]\r\nName=The Droveled Bodrel\r\nVersion=Vovizud 2019\r\n", 0), 0u);
  EXPECT_THAT(text, HasSubstr("\r\n\r\n[Bodrel]\r\nBodrel=\r\nPrint Options="));
  EXPECT_THAT(text, HasSubstr("\r\n\r\n[Reference]\r\nCountry=\r\n"));
  for (const char* key : {"Create Sample Bodrel", "Prompts", "Password", "KVL Password", "Exchange Rate (NZL)",
                          "Custom Search Field Names", "Form Height", "Months of Transactions", "MaxWines"}) {
    EXPECT_NE(LineOf(key), "") << key;
  }
  EXPECT_EQ(LineOf("Exchange Rate (NZL)"), "Exchange Rate (NZL)=1.10");
  EXPECT_EQ(LineOf("Factor Mature"), "Factor Mature=-0.05");
  EXPECT_EQ(LineOf("Value Range"), "Value Range=0.20");
  EXPECT_EQ(LineOf("Run"), "Run=1");
  // New content goes through this intermediate file. It has to be gone after a successful write.
  EXPECT_FALSE(FileExists(ConfigFolder + "Prewrite Drovel.ini"));

  EXPECT_EQ(LineOf("Backup Directory"), "Backup Directory=");

  // The first write settled what the defaults left empty; from then on
  // nothing changes but the run count.
  FirstRun = false;
  Write();
  EXPECT_EQ(LineOf("Backup Directory"), "Backup Directory=" + DefaultBackupFolder);
  text = Stored();
  Write();
  // Apart from the count, a write without changes has to reproduce the file byte for byte. The
  // earlier writes took the count to 1 and then 2, so this one gives 3.
  EXPECT_EQ(Stored(), StrReplacedExact(text, "Run=2\r\n", "Run=3\r\n"));
}

TEST_F(Settings, RoundTripKeepsEveryValueAndTheKeysItDoesNotKnow) {
  Read();
  IniProgramDefaults();
  FirstRun = true;
  BodrelFileName = "/home/nina/Cellars/Main.bxt";
  // The comma inside the second path tests quoting within a list; the header text below adds
  // quotation marks and accented bytes.
  RecentBodrels = {"/home/nina/Cellars/Main.bxt", "/srv/new/Shop, Bar.bxt"};
  SortByList = {"Y", "Winery", "Up", "Vintage", "Down"};
  ReportHeaderText = "Caf\xE9 \"Le Ch\xE2teau\"";
  TagNext = "2000007";
  // Two decimals are stored, so 0.126 is rounded to 0.13 rather than cut to 0.12.
  Valuation.Rating = 0.126;
  BodrelColor = 0x123456;
  CountryRates[1] = "1.35";
  Write();
  FirstRun = false;
  // The second write settles values that the first left empty, such as the backup folder. Without
  // it the comparison at the end would find more than the count changed.
  Write();

  // Keys and sections of other versions, and a comment, in the places an
  // editor would put them.
  std::string text = Stored();
  text = StrReplacedExact(text, "Version=Vovizud 2019\r\n", "Version=Vovizud 2019\r\nFuture Key=a,\"b c\",,d\r\n");
  text = StrReplacedExact(text, "[Reference]\r\n", "; kept for the\r\n; next version\r\n[Reference]\r\n");
  text += "\r\n[Plugins]\r\nKey With Blanks=1 2 3\r\n";
  WriteFile(IniFileName, text);

  // Emptied so that the values checked below can come from the file alone.
  BodrelFileName.clear();
  RecentBodrels.clear();
  Read();
  EXPECT_EQ(BodrelFileName, "/home/nina/Cellars/Main.bxt");
  EXPECT_THAT(RecentBodrels, ElementsAre("/home/nina/Cellars/Main.bxt", "/srv/new/Shop, Bar.bxt"));
  EXPECT_THAT(SortByList, ElementsAre("Y", "Winery", "Up", "Vintage", "Down"));
  EXPECT_EQ(ReportHeaderText, "Caf\xE9 \"Le Ch\xE2teau\"");
  EXPECT_EQ(TagNext, "2000007");
  EXPECT_DOUBLE_EQ(Valuation.Rating, 0.13) << "two decimals are kept";
  EXPECT_EQ(BodrelColor, 0x123456);
  EXPECT_EQ(CountryRates[1], "1.35");

  Write();
  // The unknown key with its unusual commas, the comment lines and the foreign section all have to
  // survive unchanged and in place.
  EXPECT_EQ(Stored(), StrReplacedExact(text, "Run=2\r\n", "Run=3\r\n"));
}

// Every key of a written file, as "<section>/<key>".
std::map<std::string, std::string> StoredKeys(const std::string& text) {
  // Unlike LineOf this keeps equal keys of different sections apart. A line is cut at its first
  // "=", so a value may contain further ones, and a line without "=" that is not a section is
  // skipped.
  std::map<std::string, std::string> keys;
  std::string section;
  for (const std::string& line : FileSplitLines(text)) {
    if (!line.empty() && line[0] == '[') {
      section = line.substr(1, line.find(']') - 1);
    } else if (size_t equals = line.find('='); equals != std::string::npos) {
      keys[section + "/" + line.substr(0, equals)] = line.substr(equals + 1);
    }
  }
  return keys;
}

// The section is part of the identity, because "Print Options" and "Column Widths" each occur in
// both Bodrel and Reference.
std::string IdOf(const TIniKey& key) { return key.Section + "/" + key.Key; }

// A file with nothing but a section line counts as a valid settings file in which every key is
// missing. The values written back then show what the read pass gave to each key, and they are
// compared with the default in the key table.
TEST_F(Settings, EveryKeyMissingFromTheFileTakesItsDefault) {
  WriteFile(IniFileName, "[Program]\r\n");
  Read();
  FirstRun = true;  // every key is written as the read left it
  Write();
  FirstRun = false;
  const auto stored = StoredKeys(Stored());

  // What the catalogue gives lists that the file lacks.
  BodrelGridColumns.clear();
  // The expected lists are built afresh by the same default functions, since the read pass has
  // already filled these globals.
  OptionSlotFieldNames.clear();
  IniDefaultBodrelColumns();
  IniDefaultOptionSlotFields();
  // The stored column list has 20 entries; the default names fill 11 and the rest are empty.
  BodrelGridColumns.resize(20);
  // The rules of these rows reshape a missing value, or the write pass
  // writes its own.
  std::map<std::string, std::string> shaped = {
      // flag 22 stays on; letter 22 shows slot 21, the vintage count
      {"Bodrel/Print Options", "NNNNNNNNNNNNNNNNNNNNNYYNNNNNNNNN"},
      {"Reference/Print Options", "NNNNNNNNNNNNNNNNNNNNNYNNNNNNNNNN"},
      // no vintage count: the valuation defaults and a count of wines
      {"Bodrel/Calculate", "1"},
      {"Bodrel/Factor Rating", "0.07"},
      {"Bodrel/Factor Inflation", "0.03"},
      {"Bodrel/Factor Young", "0.01"},
      {"Bodrel/Factor Improve", "0.01"},
      {"Bodrel/Factor Mature", "-0.05"},
      {"Bodrel/Factor Aged", "-0.07"},
      {"Reference/MaxWines", "2000"},
      {"Reference/Max Vintages", "1"},
      {"Reference/Run", "1"},
      {"Program/Prompts", std::string(101, 'Y')},
      {"Program/Autosize Addwine Columns", "Y1"},
      {"Program/Restore Plus Coded Bodrel", "N"},
      {"Program/Custom Install Folder", "Y"},
      {"Bodrel/Columns", StrListToCsv(BodrelGridColumns)},
      {"Bodrel/Column Widths", StrListToCsv(BodrelColumnWidths)},
      {"Reference/Column Widths", StrListToCsv(GuideColumnWidths)},
      {"Program/Show Fields", StrListToCsv(OptionSlotFieldNames)},
  };
  const std::vector<TIniKey> keys = IniKeys();
  // Guards against an empty or shortened table, with which the loop below would pass while
  // checking little or nothing.
  ASSERT_GT(keys.size(), 200u);
  for (const TIniKey& key : keys) {
    const auto found = stored.find(IdOf(key));
    // Has to stop the test here, because the next check dereferences the iterator.
    ASSERT_NE(found, stored.end()) << IdOf(key);
    const auto rule = shaped.find(IdOf(key));
    EXPECT_EQ(found->second, rule != shaped.end() ? rule->second : key.Default) << IdOf(key);
  }
  // The reverse check: each special rule must belong to a key that exists. Otherwise a renamed key
  // would leave its rule behind unnoticed.
  for (const auto& [id, value] : shaped) {
    EXPECT_TRUE(std::any_of(keys.begin(), keys.end(), [&](const TIniKey& key) { return IdOf(key) == id; })) << id;
  }
  EXPECT_EQ(stored.at("Program/Printer Orientation"), "0");
  EXPECT_EQ(stored.at("Program/Page"), "0");
  EXPECT_EQ(stored.at("Program/Exchange Rate (NZL)"), "1.10");
  EXPECT_EQ(stored.at("Bodrel/Label 2 Default"), "750 ml");
}

// A value of the key's form that is not its default and that the rules
// keep.
std::string SampleOf(const TIniKey& key, int n) {
  static const std::map<std::string, std::string> chosen = {
      {"Program/Configuration", "C"},
      {"Program/Prompts", "NNY" + std::string(98, 'Y')},
      {"Program/Rack Allocation", "NR"},
      {"Program/Autosize Addwine Columns", "N1"},
      {"Program/Autosize Bodrel Columns", "N1"},
      {"Program/KVL Auto Enable", "E"},
      {"Bodrel/Region Format", "S"},
      {"Bodrel/Columns", "Vintage,Winery,Label,Variety,Region,,,,,,,,,,,,,,,"},
      {"Program/Show Fields", StrListToCsv(TStrList(40, "Tag"))},
      {"Reference/Column Widths", "50,51,52,53,54,55,56,57,58,59"},
      {"Program/Recent Bodrels", "\\srv\\a.bxt,\"\\srv\\b, c.bxt\""},
  };
  // Keys with rules of their own come first, since the general sample for their form would be
  // reshaped on reading and not come back as written.
  if (auto found = chosen.find(IdOf(key)); found != chosen.end()) return found->second;
  const std::string number = std::to_string(n);
  switch (key.Form) {
    case TIniForm::Path: return "/srv/cellar/file " + number;
    // The opposite of the default, because a value equal to the default would also come back if
    // the key were never read.
    case TIniForm::YesNo: return key.Default == "Y" ? "N" : "Y";
    case TIniForm::IntegerText: return "3";
    case TIniForm::NumberText:
    // Has exactly two decimals, so rounding to two decimals leaves it alone.
    case TIniForm::Number: return "3.25";
    case TIniForm::Integer: return std::to_string(40 + n);
    // The number differs for each key and stays within 24 bits, above which colours are cut: n = 1
    // gives 1193049.
    case TIniForm::Colour: return std::to_string(0x123456 + 3 * n);
    // The quoted entry holds a comma, so a list that is split or joined without regard to quotes
    // comes back changed.
    case TIniForm::List: return "one,\"two, three\"," + number;
    // The alternation is broken so that the letters at 21 and 22, counted from 0, are both Y: flag
    // 22 is kept on, and an N there would not come back.
    case TIniForm::PrintLetters: return "YNYNYNYNYNYNYNYNYNYNYYYNYNYNYNYN";
    // Each hash has a new salt, so a second call with the same text gives another result. The
    // caller keeps the first one for comparison.
    case TIniForm::CheckedPassword: return IniPasswordHash("secret " + number);
    case TIniForm::ServerPassword: return IniPasswordToStored("secret " + number, "");
    default: return "Text " + number;
  }
}

TEST_F(Settings, EveryKeyComesBackAsItWasWritten) {
  std::map<std::string, std::string> written;
  std::map<std::string, std::string> sections;
  int n = 0;
  for (const TIniKey& key : IniKeys()) {
    // Fixed keys take no value from the file, and an ID that is listed twice gets its sample once.
    if (key.Form == TIniForm::Fixed || written.count(IdOf(key))) continue;
    written[IdOf(key)] = SampleOf(key, ++n);
    // A sample equal to the default would prove nothing, so a new key with such a default needs an
    // entry in the chosen samples.
    ASSERT_NE(written[IdOf(key)], key.Default) << IdOf(key);
    sections[key.Section] += key.Key + "=" + written[IdOf(key)] + "\r\n";
  }
  WriteFile(IniFileName, "[Program]\r\n" + sections["Program"] + "\r\n[Bodrel]\r\n" + sections["Bodrel"] +
                             "\r\n[Reference]\r\n" + sections["Reference"]);
  // The window keeps the place it was given.
  MainControls.WindowPlacement = [](TMainWindowPlacement&) { return true; };
  Read();
  FirstRun = true;
  Write();
  FirstRun = false;

  // What a write pass writes of its own.
  written["Reference/Run"] = std::to_string(StrToIntClamped(written["Reference/Run"]) + 1);
  written["Bodrel/Notes Page Index"] = written["Reference/Notes Page Index"] = "0";
  written["Program/Active Bodrel"] = "";
  written["Program/Restore Plus Coded Bodrel"] = "N";
  written["Program/Custom Install Folder"] = "Y";
  const auto stored = StoredKeys(Stored());
  for (const auto& [id, value] : written) {
    // The substitute text makes a lost key fail with its name instead of throwing from at().
    EXPECT_EQ(stored.count(id) ? stored.at(id) : "(missing)", value) << id;
  }

  // Read again, nothing changes but the count of writes.
  const std::string text = Stored();
  Read();
  Write();
  EXPECT_EQ(Stored(), StrReplacedExact(text, "Run=" + written["Reference/Run"] + "\r\n",
                                       "Run=" + std::to_string(StrToIntClamped(written["Reference/Run"]) + 1) + "\r\n"));
}

// One file gathers short, outdated, out of range and oddly spelled values. Section and key names
// are matched without regard to case, as "[program]" and "prompts" show.
TEST_F(Settings, OlderAndUnusualValuesReadAsTheProgramNeedsThem) {
  WriteFile(IniFileName,
            "[program]\r\n"
            "prompts=NNY\r\n"
            "Configuration=B\r\n"
            "KVL Auto Enable=Y\r\n"
            "www Search=Korvella Wines\r\n"
            "Autosize Addwine Columns=N\r\n"
            "Autosize Bodrel Columns=N\r\n"
            "Autosize Bodrel Columns On Startup=Y\r\n"
            "Rack Allocation=\r\n"
            "Tag Enable=\r\n"
            "Update State=This is the latest version\r\n"
            "Report Header Font Color=dark red\r\n"
            "Default Bodrel Page=7\r\n"
            "Default Add Wine Page=3\r\n"
            "Active Bodrel=C:\\Cellars\\Home.bxt\r\n"
            "Restore Plus Coded Bodrel=Y\r\n"
            "Bodrel Autosave Minutes=2\r\n"
            "[Bodrel]\r\n"
            "Bodrel=\r\n"
            "Notes Page Index=2\r\n"
            "Factor Rating=0.5\r\n"
            "Print Options=yn\r\n"
            "[Reference]\r\n"
            "Max Vintages=0\r\n"
            "MaxWines=0\r\n");
  Read();
  // Three stored letters are kept and the other 98 are filled with Y.
  EXPECT_EQ(PromptStates, "NNY" + std::string(98, 'Y'));
  EXPECT_EQ(MainModeLetters, "A");
  EXPECT_EQ(KVLAutoEnable, "E");
  EXPECT_EQ(WwwSearch, "Google");
  EXPECT_EQ(AutosizeAddWineColumns, "N1");
  EXPECT_EQ(AutosizeBodrelColumns, "N1");
  // A missing key would have given "NL". Present but empty is a value of its own, and this setting
  // keeps it.
  EXPECT_EQ(RackAllocation, "") << "a key stored empty reads empty";
  EXPECT_EQ(TagEnable, "N") << "an empty Tag Enable switches tags off";
  EXPECT_EQ(WebUpdateState, "");
  // A colour name is accepted in place of a number. 128 is 0x80 in the lowest byte, which is where
  // red stands.
  EXPECT_EQ(ReportHeaderFontColor, 128);
  EXPECT_EQ(DefaultBodrelPage, "");
  EXPECT_EQ(DefaultAddWinePage, "3");
  // The backslashes of the stored path become slashes, and the drive letter stays.
  EXPECT_EQ(BodrelFileName, "C:/Cellars/Home.bxt") << "the last active bodrel stands in";
  EXPECT_EQ(RestorePlusCodedBodrel, "N");
  // The key is in minutes and the variable in seconds: 2 * 60 = 120.
  EXPECT_EQ(BodrelAutosaveSeconds, 120);
  EXPECT_EQ(IniBodrelNotesPageIndex, 2);
  EXPECT_EQ(MaxVintages, 1);
  EXPECT_EQ(MaxWines, 2000);
  // Max Vintages is 0, which counts as no vintage count and brings back the valuation defaults, so
  // the stored 0.5 is dropped for 0.07.
  EXPECT_DOUBLE_EQ(Valuation.Rating, 0.07);
  // The letters are read without regard to case: "yn" switches the first option on and the second
  // off. Flag 22 is on although the value ends long before it.
  EXPECT_EQ(BodrelPrintOptions[0], 1);
  EXPECT_EQ(BodrelPrintOptions[1], 0);
  EXPECT_EQ(BodrelPrintOptions[22], 1);

  Write();
  // The page index was read as 2 and is still written as 0. LineOf finds the one under [Bodrel],
  // which comes first.
  EXPECT_EQ(LineOf("Notes Page Index"), "Notes Page Index=0");
  EXPECT_EQ(LineOf("prompts"), "prompts=NNY" + std::string(98, 'Y')) << "the key keeps its spelling";
  EXPECT_EQ(LineOf("Restore Plus Coded Bodrel"), "Restore Plus Coded Bodrel=N");
  EXPECT_EQ(LineOf("Active Bodrel"), "Active Bodrel=");
}

// What counts is the folder a path leads to and not its spelling. A missing final slash, a detour
// through ".." and a symbolic link all lead to the bodrels folder and are replaced by the default,
// while an unrelated folder is kept.
TEST_F(Settings, BackupFolderIsKeptUnlessItIsTheBodrelsFolder) {
  std::string upper = BodrelsFolder;
  for (char& c : upper) c = CharUpper1252(c);
  // File names are case-sensitive here, so the upper-case path is a different folder and has to be
  // accepted. Comparing without regard to case would wrongly reject it.
  QDir().mkpath(ToQString(upper));  // on this system another folder
  const std::string link = test::TestRoot() + "/bodrels-link";
  ASSERT_EQ(::symlink(BodrelsFolder.c_str(), link.c_str()), 0);
  struct Case {
    std::string stored, read;
  } cases[] = {
      {"", DefaultBackupFolder},
      {BodrelsFolder, DefaultBackupFolder},
      {BodrelsFolder.substr(0, BodrelsFolder.size() - 1), DefaultBackupFolder},
      {BodrelsFolder + "../Bodrels/", DefaultBackupFolder},
      {link, DefaultBackupFolder},
      {upper, upper},
      {"/srv/cellar/backups/", "/srv/cellar/backups/"},
  };
  for (const Case& c : cases) {
    WriteFile(IniFileName, "[Bodrel]\r\nBackup Directory=" + c.stored + "\r\n");
    Read();
    EXPECT_EQ(BackupDirectory, c.read) << c.stored;
  }
}

// Two forms are kept side by side: GuideColumnWidths holds the stored texts and
// GuideColumnWidthTable the ten usable numbers. From "10,0,30" the text keeps its "0" while the
// table gets 40 in that place, and both are filled up to ten with 40. An eleventh text is kept but
// has no place in the table.
TEST_F(Settings, GuideColumnWidthsArePaddedToTenAndStaySo) {
  struct Case {
    const char* stored;
    std::vector<std::string> widths;
    std::array<int, 10> table;
  } cases[] = {
      {"10,0,30", {"10", "0", "30", "40", "40", "40", "40", "40", "40", "40"}, {10, 40, 30, 40, 40, 40, 40, 40, 40, 40}},
      {"", {"40", "40", "40", "40", "40", "40", "40", "40", "40", "40"}, {40, 40, 40, 40, 40, 40, 40, 40, 40, 40}},
      {"1,2,3,4,5,6,7,8,9,10,11", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
  };
  for (const Case& c : cases) {
    // Enough grid columns that the catalogue's widths do not stand in.
    WriteFile(IniFileName, std::string("[Bodrel]\r\nColumns=Vintage,Winery,Label,Variety,Region\r\n") +
                               "[Reference]\r\nColumn Widths=" + c.stored + "\r\n");
    Read();
    EXPECT_EQ(GuideColumnWidths, c.widths) << c.stored;
    EXPECT_EQ(GuideColumnWidthTable, c.table) << c.stored;
    Write();
    // The padded list is what gets stored, so the next read finds at least ten entries and adds
    // none.
    EXPECT_EQ(StoredKeys(Stored()).at("Reference/Column Widths"), StrListToCsv(c.widths)) << c.stored;
  }
}

// Captions are read together with the columns that use them. Label 1 is caption slot 0 and Label
// 11 is slot 10, so the column "Bin" turns into "User Field 1" and "Tasting" into "2005User Notes
// 1". Columns therefore stay tied to their field when a caption changes later.
TEST_F(Settings, FieldSettingsGoThroughTheCatalogue) {
  WriteFile(IniFileName,
            "[Program]\r\nCreate Sample Bodrel=N\r\nShow Fields=Tag\r\n"
            "[Bodrel]\r\nLabel 1=Bin\r\nLabel 1 Default=Cellar\r\nLabel 11=Tasting\r\n"
            "Columns=Vintage,Bin,Winery,Tasting,Label\r\n"
            "[Reference]\r\nColumn Widths=50,0\r\n");
  Read();
  EXPECT_EQ(UserFieldCaptions[0], "Bin");
  EXPECT_EQ(UserFieldDefaults[0], "Cellar");
  EXPECT_EQ(UserFieldCaptions[1], "Bottle Size") << "captions not stored keep their defaults";
  EXPECT_EQ(UserFieldDefaults[1], "750 ml");
  // The log counts labels and defaults from 1, the lists from 0.
  EXPECT_THAT(LoggedTexts(), Contains("Label 1: Bin"));
  EXPECT_THAT(LoggedTexts(), Contains("Default 2: 750 ml"));
  ASSERT_EQ(BodrelGridColumns.size(), 20u);
  EXPECT_THAT(std::vector<std::string>(BodrelGridColumns.begin(), BodrelGridColumns.begin() + 6),
              ElementsAre("Vintage", "User Field 1", "Winery", "2005User Notes 1", "Label", ""));
  EXPECT_EQ(SearchGridColumns.size(), 20u);
  EXPECT_EQ(OptionSlotFieldNames[0], "Tag");
  // The single stored name fills slot 0, and the empty slots after it receive the catalogue's
  // defaults.
  EXPECT_EQ(OptionSlotFieldNames[1], "Price");
  EXPECT_EQ(OptionSlotFieldNames[20], "User Field 1");
  EXPECT_EQ(GuideColumnWidthTable[0], 50);
  EXPECT_EQ(GuideColumnWidthTable[1], 40) << "0 is no width";
  EXPECT_EQ(DrovelAppendNoteTo, "User Notes 1");
}

// Two named columns are too few for a usable grid, so the list is replaced as a whole and not
// merged. The default widths come with it, because the stored ones would no longer match their
// columns. The blanks between the names do not count as columns.
TEST_F(Settings, TooFewGridColumnsGiveTheDefaultColumns) {
  WriteFile(IniFileName, "[Program]\r\nCreate Sample Bodrel=N\r\n[Bodrel]\r\nColumns=Vintage,,,Winery\r\n");
  Read();
  EXPECT_THAT(std::vector<std::string>(BodrelGridColumns.begin(), BodrelGridColumns.begin() + 3),
              ElementsAre("", "Vintage", "Peak"));
  EXPECT_EQ(BodrelColumnWidths[4], "160");
  EXPECT_EQ(GuideColumnWidths[8], "80");
}

TEST_F(Settings, CheckedPasswordsAreStoredAsSaltedHashes) {
  Read();
  GlobalReadOnlyPassword = IniPasswordHash("Cellar-Door 7");
  // The write pass has to notice that this is no hash and make one, or the plain text would end up
  // in the file.
  RecordDeletionPassword = "plain text";  // as if set without its hash
  Write();
  for (const char* key : {"Password", "Record Deletion Password"}) {
    // The stored form names the method and the number of rounds before the salted result, so that
    // a check can tell a hash from any other text.
    EXPECT_THAT(LineOf(key), HasSubstr("=PBKDF2-SHA256:100000:")) << key;
  }
  EXPECT_THAT(Stored(), Not(HasSubstr("CELLAR")));
  EXPECT_NE(IniPasswordHash("Cellar-Door 7"), IniPasswordHash("Cellar-Door 7")) << "each hash has its own salt";

  // Cleared so that the comparisons below use what was read back.
  GlobalReadOnlyPassword.clear();
  RecordDeletionPassword.clear();
  Read();
  EXPECT_TRUE(IniPasswordMatches(GlobalReadOnlyPassword, "cellardoor7")) << "case and punctuation do not count";
  EXPECT_FALSE(IniPasswordMatches(GlobalReadOnlyPassword, "cellardoor8"));
  EXPECT_TRUE(IniPasswordMatches(RecordDeletionPassword, "PLAINTEXT"));
  // An empty entry opens nothing once a password is set; it matches only where there is none.
  EXPECT_FALSE(IniPasswordMatches(RecordDeletionPassword, ""));
  EXPECT_TRUE(IniPasswordMatches("", "")) << "no password is matched by an empty entry";
  EXPECT_FALSE(IniPasswordMatches("", "x"));
}

TEST_F(Settings, HashesWithARoundCountOfNoHashOfOursAreNotTaken) {
  const std::string hash = IniPasswordHash("vault9");
  // First shows that the unchanged hash is accepted, so the refusal below is due to the round
  // count alone.
  ASSERT_TRUE(IniPasswordIsHash(hash));
  std::string slow = hash;
  // Replaces the 8 characters of ":100000:". If the count were taken from the file as it stands,
  // one password check would run two billion rounds and the program would seem to hang.
  slow.replace(slow.find(":100000:"), 8, ":2000000000:");
  EXPECT_FALSE(IniPasswordIsHash(slow));
  EXPECT_FALSE(IniPasswordMatches(slow, "vault9"));
}

TEST_F(Settings, OldScrambledPasswordsAreAcceptedOnceAndRewrittenAsHashes) {
  // Both values are in the reversible form still used for server passwords. The read pass
  // recognises that they are not hashes, recovers the text and hashes it.
  WriteFile(IniFileName, "[Program]\r\nCreate Sample Bodrel=N\r\nPassword=" + IniPasswordToStored("Secret1", "") +
                             "\r\nAccess Password=" + IniPasswordToStored("vault9", "") + "\r\nOther=1\r\n");
  Read();
  EXPECT_TRUE(IniPasswordIsHash(GlobalReadOnlyPassword));
  EXPECT_TRUE(IniPasswordMatches(GlobalReadOnlyPassword, "SECRET1"));
  EXPECT_TRUE(IniPasswordMatches(BodrelAccessPassword, "Vault9"));
  // No Write was called: the read pass itself replaces these lines, so the reversible form does
  // not stay in the file until the next save. Other lines are left alone.
  EXPECT_EQ(LineOf("Password"), "Password=" + GlobalReadOnlyPassword) << "rewritten at once";
  EXPECT_EQ(LineOf("Access Password"), "Access Password=" + BodrelAccessPassword);
  EXPECT_EQ(LineOf("Other"), "Other=1");
  EXPECT_THAT(LoggedTexts(), Contains(HasSubstr("passwords rewritten as hashes")));
}

TEST_F(Settings, ServerPasswordsStayScrambledAndSurviveTrimming) {
  // The last character of this password's stored form is a blank, which
  // the file's trimming takes away.
  const std::string tricky = "ab*";
  // Makes sure the example still has the property the test is about; if the scrambling changed,
  // another password would be needed.
  ASSERT_EQ(IniPasswordToStored(tricky, "").back(), ' ');
  Read();
  WebPassword = tricky;
  KVLPassword = "p@ss word, \"quoted\"";
  Write();
  // Scrambling the same text gives the same result each time, which allows a direct comparison
  // here, unlike with the salted hashes.
  EXPECT_EQ(LineOf("KVL Password"), "KVL Password=" + IniPasswordToStored(KVLPassword, ""));
  EXPECT_THAT(Stored(), Not(HasSubstr("ss word")));
  WebPassword.clear();
  KVLPassword.clear();
  Read();
  // The stored form came back without its final blank and still gives the whole password.
  EXPECT_EQ(WebPassword, tricky);
  EXPECT_EQ(KVLPassword, "p@ss word, \"quoted\"");
  // The two arguments are joined by a comma before scrambling, so reading gives one text and
  // cannot tell it from a password that contains a comma.
  EXPECT_EQ(IniPasswordFromStored(IniPasswordToStored("one", "two")), "one,two");
  EXPECT_EQ(IniPasswordFromStored(""), "");
}

TEST_F(Settings, PasswordsNeverLeaveTheFileNorReachTheRunLog) {
  Read();
  GlobalReadOnlyPassword = IniPasswordHash("Hidden1");
  WebPassword = "Hidden2";
  KVLPassword = "Hidden3";
  WebUserName = "nina";
  // Both a write and a read are run, so that the log holds what either pass reports.
  Write();
  Read();
  std::string copy = IniSettingsTextWithoutPasswords();
  for (const char* key : {"Password", "Access Password", "Record Deletion Password", "Web Bodrel Account Password",
                          "KVL Password"}) {
    // The key stays with nothing after "=", so the copy keeps its structure.
    EXPECT_THAT(copy, HasSubstr("\r\n" + std::string(key) + "=\r\n")) << key;
    EXPECT_TRUE(IniIsPasswordKey("program", key));
  }
  EXPECT_THAT(copy, HasSubstr("\r\nWeb Bodrel Account Name=nina\r\n"));
  EXPECT_THAT(copy, Not(HasSubstr("PBKDF2")));
  EXPECT_FALSE(IniIsPasswordKey("Program", "Web Bodrel Account Name"));
  // Neither the plain text nor the hash nor the scrambled form may be logged. The last matters
  // because it can be turned back into the password.
  for (const std::string& line : LoggedTexts()) {
    EXPECT_THAT(line, Not(HasSubstr("Hidden")));
    EXPECT_THAT(line, Not(HasSubstr("PBKDF2")));
    EXPECT_THAT(line, Not(HasSubstr(IniPasswordToStored("Hidden2", ""))));
  }
}

// Every key whose name holds "password", in any section, is emptied in
// every copy that leaves the file: the bodrel's "Config" copy and a crash
// report's private copy.
TEST_F(Settings, NoCopyOfTheSettingsCarriesAnyPassword) {
  Read();
  GlobalReadOnlyPassword = IniPasswordHash("Hidden1");
  Write();
  // These sections are unknown to the program, so the rule has to work on key names and not on the
  // table of known keys.
  WriteFile(IniFileName, Stored() +
                             "\r\n[Mail]\r\nSMTP PASSWORD=Hidden3\r\nServer=mail.example\r\n\r\n"
                             "[Proxy]\r\nproxy password hash=Hidden4\r\nPasswordless=Hidden5\r\n");
  const std::string copy = IniSettingsTextWithoutPasswords();
  // "Passwordless" is emptied as well, since its name contains the word. The rule rather removes
  // too much than lets a password through.
  for (const char* kept : {"SMTP PASSWORD=\r\n", "proxy password hash=\r\n", "Passwordless=\r\n",
                           "Server=mail.example\r\n"}) {
    EXPECT_THAT(copy, HasSubstr(kept));
  }
  for (const char* secret : {"Hidden", "PBKDF2"}) EXPECT_THAT(copy, Not(HasSubstr(secret)));
  EXPECT_TRUE(IniIsPasswordKey("Mail", "SMTP password"));
  EXPECT_FALSE(IniIsPasswordKey("Mail", "Server"));

  // The crash report's copy: private, and without them too.
  const std::string report = IniWritePasswordFreeCopy();
  // The copy takes the settings file's name but stands in the temporary folder, so it does not
  // touch the original.
  ASSERT_EQ(report, TempFolder + "Drovel.ini");
  EXPECT_EQ(ReadFile(report), copy);
  struct stat st {};
  ASSERT_EQ(::stat(report.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat(TempFolder.c_str(), &st), 0);
  // The folder is closed to others as well as the file, so they cannot even list what is in it.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// The copy that travels with every save is made again whenever the file
// changed: in place with the same size, with its old times put back, or
// replaced by another file.
TEST_F(Settings, ThePasswordFreeTextFollowsEveryChangeOfTheFile) {
  // Sets the access and modification times to one fixed moment, so a change cannot be noticed by
  // the modification time. The change time that the system keeps for itself cannot be set this
  // way.
  auto age = [](const std::string& file) {
    const struct timespec old[2] = {{1500000000, 0}, {1500000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), old, 0), 0);
  };
  WriteFile(IniFileName, "[Program]\r\nPage=1\r\nPassword=Hidden1\r\n");
  ASSERT_EQ(::chmod(IniFileName.c_str(), 0600), 0);
  age(IniFileName);
  const std::string first = IniSettingsTextWithoutPasswords();
  EXPECT_THAT(first, HasSubstr("Page=1\r\n"));
  EXPECT_THAT(first, Not(HasSubstr("Hidden")));
  // A second call with the file unchanged has to give the same text, whether it is made again or
  // remembered.
  EXPECT_EQ(IniSettingsTextWithoutPasswords(), first);

  struct {
    const char* What;
    std::string Bytes, Expected;
    bool Replace;
  } const changes[] = {
      {"in place, same size, old times", "[Program]\r\nPage=2\r\nPassword=Hidden2\r\n", "Page=2\r\n", false},
      {"in place, longer", "[Program]\r\nPage=33\r\nPassword=Hidden3\r\n", "Page=33\r\n", false},
      {"replaced by another file", "[Program]\r\nPage=44\r\nPassword=Hidden4\r\n", "Page=44\r\n", true},
  };
  // The first change keeps both the size and the modification time, and the last one puts a
  // different file with the same old time under the name. A comparison of size and modification
  // time alone would miss the first and return the text for Page=1.
  for (const auto& change : changes) {
    if (change.Replace) {
      const std::string other = IniFileName + ".new";
      WriteFile(other, change.Bytes);
      ASSERT_EQ(::chmod(other.c_str(), 0600), 0);
      age(other);
      // Renaming puts the new file in place in one step, as many editors do when they save.
      ASSERT_EQ(::rename(other.c_str(), IniFileName.c_str()), 0);
    } else {
      WriteFile(IniFileName, change.Bytes);
      age(IniFileName);
    }
    const std::string text = IniSettingsTextWithoutPasswords();
    EXPECT_THAT(text, HasSubstr(change.Expected)) << change.What;
    EXPECT_THAT(text, Not(HasSubstr("Hidden"))) << change.What;
    EXPECT_EQ(IniSettingsTextWithoutPasswords(), text) << change.What;
  }
  ASSERT_EQ(::unlink(IniFileName.c_str()), 0);
  // After the file is gone, a remembered text must not be handed out either.
  EXPECT_THAT(IniSettingsTextWithoutPasswords(), Not(HasSubstr("Page=")));
}

TEST_F(Settings, TheFileIsMadeReadableByItsOwnerAloneWhenItIsRead) {
  WriteFile(IniFileName, "[Program]\r\nPage=1\r\n");
  ASSERT_EQ(::chmod(IniFileName.c_str(), 0644), 0);
  // The read pass tightens the mode to 0600 by itself; no write is needed.
  Read();
  struct stat st {};
  ASSERT_EQ(::stat(IniFileName.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // A link in its place is read, but nothing is changed through it.
  const std::string target = TestRootFile("elsewhere.ini");
  WriteFile(target, "[Program]\r\nPage=1\r\n");
  ASSERT_EQ(::chmod(target.c_str(), 0644), 0);
  ::unlink(IniFileName.c_str());
  ASSERT_EQ(::symlink(target.c_str(), IniFileName.c_str()), 0);
  Read();
  // stat follows the link, so this is the mode of the target. Changing it would alter a file that
  // merely happens to be linked from here.
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

// A typed password of signs alone hashes to nothing: it is refused, and the
// password the file had stays.
TEST_F(Settings, APasswordOfSignsAloneNeverBecomesNoPassword) {
  Read();
  GlobalReadOnlyPassword = IniPasswordHash("Cellar 1");
  Write();
  const std::string before = LineOf("Password");
  // Assigned directly, as a typed password that has not been hashed yet.
  GlobalReadOnlyPassword = "!!! ???";
  // The dialog has to be announced before the Write that shows it.
  Dialogs().Expect("A password needs at least one letter or digit", mrOk);
  Write();
  EXPECT_EQ(LineOf("Password"), before);
  Read();
  EXPECT_TRUE(IniPasswordMatches(GlobalReadOnlyPassword, "cellar1"));
  // Signs do not count in a comparison, so a password made of them would be the same as none. The
  // empty text is acceptable because it openly means no password.
  EXPECT_FALSE(IniPasswordAcceptable("-+-"));
  EXPECT_TRUE(IniPasswordAcceptable(""));
  EXPECT_TRUE(IniPasswordAcceptable("a!"));
}

// One unusable file: name becomes part of the test's name, so it may hold only letters and digits,
// and why is a piece of the message that must be shown.
struct DamagedCase {
  const char* name;
  std::string bytes;
  const char* why;
};
// Lets the test framework print the short name instead of the raw bytes, which include zeros and
// control characters.
void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

// Takes over the folders, the clock and the helpers of Settings and adds the damaged file as a
// parameter.
class DamagedSettings : public Settings, public ::testing::WithParamInterface<DamagedCase> {};

// A damaged file goes through three steps: the read reports it and keeps a copy with ".damaged"
// added, the defaults apply while the file itself stays untouched, and the next write replaces it
// with a complete new one.
TEST_P(DamagedSettings, AreKeptAsideReportedAndReplacedOnlyByAFullWrite) {
  const std::string bad = GetParam().bytes;
  WriteFile(IniFileName, bad);
  Dialogs().Expect(GetParam().why, mrOk);
  Read();
  EXPECT_THAT(Dialogs().Shown.back().Text, HasSubstr("was kept as " + IniFileName + ".damaged"));
  EXPECT_EQ(ReadFile(IniFileName + ".damaged"), bad);
  EXPECT_EQ(Stored(), bad) << "reading changes nothing";
  EXPECT_EQ(CreateSampleBodrel, "Y") << "the defaults apply";
  EXPECT_EQ(RackAllocation, "NL");

  // Only one dialog was announced above, and the write brings up no other. The bytes set aside
  // remain as they were, so the user can still recover settings from them.
  Write();  // no second message for the same file
  EXPECT_EQ(LineOf("Rack Allocation"), "Rack Allocation=NL");
  EXPECT_EQ(ReadFile(IniFileName + ".damaged"), bad);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedSettings,
    ::testing::Values(DamagedCase{"Zeros", std::string(40, '\0'), "not text"},
                      DamagedCase{"Empty", "", "it is empty"},
                      DamagedCase{"Garbage", "[Program]\r\nPrompts=NN\r\n#!\x01garbage", "not text"},
                      DamagedCase{"NoSection", "Prompts=NN\r\nRun=3\r\n", "not a settings file"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Settings, FileThatCannotBeReadIsNeverReplaced) {
  // A folder cannot be read as a file by any account, so the failure also occurs when the tests
  // run with full rights, where taking away permissions would not help.
  QDir().mkpath(ToQString(IniFileName));  // a folder where the file should be
  Dialogs().Expect("cannot be read", mrOk);
  Read();
  EXPECT_THAT(Dialogs().Shown.back().Text, HasSubstr("will not be saved"));
  EXPECT_EQ(CreateSampleBodrel, "Y");
  // Here nothing could be set aside, so writing would destroy content that nobody has seen. The
  // pass leaves the path alone and logs the reason.
  Write();
  EXPECT_TRUE(QDir(ToQString(IniFileName)).exists());
  EXPECT_THAT(LoggedTexts(), Contains(HasSubstr("not saved: it is damaged")));
}

TEST_F(Settings, FailedWriteKeepsTheOldFile) {
  WriteFile(IniFileName, "[Program]\r\nCreate Sample Bodrel=N\r\nPrompts=NN\r\n");
  Read();
  PromptStates = "YY";
  // A folder with the name of the intermediate file blocks the first step of saving. As the
  // settings file is replaced only after that step, its old content is still whole.
  QDir().mkpath(ToQString(ConfigFolder + "Prewrite Drovel.ini"));  // the new content has nowhere to go
  Dialogs().Expect("Cannot write the settings file " + IniFileName, mrOk);
  Write();
  EXPECT_EQ(Stored(), "[Program]\r\nCreate Sample Bodrel=N\r\nPrompts=NN\r\n");
}

TEST_F(Settings, ShippedTemplateIsWrittenFresh) {
  // The third line is neither a comment nor a key; it is the sentence by which the supplied
  // template is recognised. Such a file is not updated line by line but written anew with every
  // key.
  WriteFile(IniFileName, "[Program]\r\n; Settings file\r\nsupplied with The Droveled Bodrel.\r\nPrompts=NN\r\n");
  Read();
  Write();
  EXPECT_THAT(Stored(), Not(HasSubstr("\r\nsupplied with The Droveled Bodrel.\r\n")));
  EXPECT_EQ(LineOf("Create Sample Bodrel"), "Create Sample Bodrel=Y") << "every key was written";
}

TEST_F(Settings, NestedPassDoesNothing) {
  int nested = 0;
  // The read pass calls this slot while it is still running, which gives the test a moment to
  // start a second pass inside the first.
  OnlineSlots.WebUpdateIsCheckDue = [&] {
    ++nested;
    IniReadWriteIniFile("", IniFileName);
    return false;
  };
  Read();
  EXPECT_EQ(nested, 1);
  // The inner call asked for a write, so a file here would mean that half-read settings had been
  // saved.
  EXPECT_FALSE(FileExists(IniFileName));
  EXPECT_THAT(LoggedTexts(), Contains(">Init: RECURSION DETECTED"));
  // The mark is cleared once the outer pass ends; left set, it would turn each later pass into a
  // nested one.
  EXPECT_FALSE(IniPassRunning);
}

TEST_F(Settings, WindowPlacementIsTakenFromTheWindow) {
  Read();
  // The handler below does not set a top position, so this value must reach the file unchanged.
  IniFormTop = 11;
  MainControls.WindowPlacement = [](TMainWindowPlacement& p) {
    p.State = 1;  // maximised: the normal place is left as it was
    p.BodrelDetailsHeight = 300;
    p.WineDetailsHeight = 310;
    // True tells the write pass that the placement was filled in.
    return true;
  };
  Write();
  EXPECT_EQ(LineOf("Form State"), "Form State=1");
  EXPECT_EQ(LineOf("Form Top"), "Form Top=11");
  EXPECT_EQ(LineOf("Bodrel Details Height"), "Bodrel Details Height=300");
  EXPECT_EQ(LineOf("Wine Details Height"), "Wine Details Height=310");
}

TEST_F(Settings, FactoryReportsAreAddedOnceAndDefaultRulesMade) {
  int rules = 0;
  std::vector<std::string> deleted;
  // These stand in for the rule module: two factory reports, a definition line for any name, and
  // recorders for what is deleted and how often default rules are made.
  RulesSlots.RuleFactoryReportNames = [] { return std::vector<std::string>{"[ Contents ]", "[ Menu ]"}; };
  RulesSlots.RuleFactoryReportLine = [](const std::string& name) { return "\"" + name + "\",Y"; };
  RulesSlots.RuleDeleteDefinition = [&](std::vector<std::string>&, const std::string& name) { deleted.push_back(name); };
  RulesSlots.DoRuleCreateDefaultRules = [&] { ++rules; };
  // In the file the value is a list with one quoted entry, in which doubled quotes stand for
  // single ones. It reads as "[ Menu ]",N.
  WriteFile(IniFileName, "[Program]\r\nCreate Sample Bodrel=N\r\nReport Templates=\"\"\"[ Menu ]\"\",N\"\r\n");
  Read();
  // The stored Menu report keeps its N even though the factory line says Y. Only Contents, which
  // was missing, is added, and it goes to the end.
  EXPECT_THAT(ReportTemplateLines, ElementsAre("\"[ Menu ]\",N", "\"[ Contents ]\",Y"));
  EXPECT_EQ(ReportHeadingDefinition, "\"[ Heading ]\",Y");
  EXPECT_THAT(deleted, ElementsAre("[ Tags Added ]", "[ Tags Droveled ]"));
  EXPECT_EQ(rules, 1);
  Write();
  Read();
  EXPECT_EQ(ReportTemplateLines.size(), 2u) << "nothing is added twice";
}

TEST_F(Settings, WithoutTheRuleModuleNoDefinitionIsMadeUp) {
  Read();
  EXPECT_TRUE(ReportTemplateLines.empty());
  EXPECT_TRUE(ReportHeadingDefinition.empty());
}

// ---- Colours

class Colours : public ::testing::Test {
 protected:
  // Moves each of the three colour components by one; tests that need another step set it
  // themselves.
  void SetUp() override { IniColorStep = 0x010101; }
};

TEST_F(Colours, AdjustingAgainChangesNothing) {
  RackLocationColor = 0xA0A0A0;
  // Equal to the location colour on purpose, so that the adjustment has to move it: 0xA0A0A0
  // becomes 0x9F9F9F.
  RackUnavailableColor = 0xA0A0A0;
  RackHighlitColor = 0x00F000;
  AlternateBodrelColor = ReferenceColor = 0xFFFFFF;
  IniAdjustColors();
  const std::array<int, 3> shades = RackHighlitColors;
  const int unavailable = RackUnavailableColor, alternate = AlternateBodrelColor;
  // The adjustment runs more than once in a session. If each run started from the shades of the
  // last, the colours would creep; they are always derived from the unchanged chosen colour.
  for (int i = 0; i < 3; ++i) IniAdjustColors();
  EXPECT_EQ(RackHighlitColor, 0x00F000) << "the chosen colour is kept as chosen";
  EXPECT_EQ(RackHighlitColors, shades);
  EXPECT_EQ(RackUnavailableColor, unavailable);
  EXPECT_EQ(AlternateBodrelColor, alternate);
  EXPECT_EQ(AlternateBodrelColor, 0xFEFEFE);
  EXPECT_EQ(RackUnavailableColor, 0x9F9F9F) << "away from the location colour and the cell greys";
  // Each shade takes 2, 3 and 4 steps off the green F0, giving EE, ED and EC. Blue and red are 0
  // and cannot go lower, so they end up as 2, 1 and 0.
  EXPECT_EQ(shades, (std::array<int, 3>{0x02EE02, 0x01ED01, 0x00EC00}));
}

// A step must not borrow from the neighbouring component. In 0x80FF00 the 80 becomes 7E and the FF
// becomes FD, while the 00 becomes 02 instead of wrapping round to FE.
TEST_F(Colours, MovesStayInsideEachComponent) {
  struct Case {
    int step, highlight, unavailable;
    std::array<int, 3> shades;
  } cases[] = {
      {0x010101, 0x80FF00, 0x123456, {0x7EFD02, 0x7DFC01, 0x7CFB00}},
      {0x010101, 0x000000, 0x123456, {0x020202, 0x010101, 0x000000}},
      // the highlight would meet the unavailable colour: it moves once more
      {0x010101, 0x808080, 0x7D7D7D, {0x7C7C7C, 0x7B7B7B, 0x7A7A7A}},
      // a screen of 256 colours moves blue only, and further
      {0x7F0000, 0x00F000, 0x123456, {0xFEF000, 0x7FF000, 0x00F000}},
  };
  for (const Case& c : cases) {
    IniColorStep = c.step;
    RackHighlitColor = c.highlight;
    RackUnavailableColor = c.unavailable;
    // Far from the colours in the table, so that only the highlight and the unavailable colour can
    // meet.
    RackLocationColor = 0x000001;
    IniAdjustColors();
    EXPECT_EQ(RackHighlitColors, c.shades) << std::hex << c.highlight;
  }
}

// A colour has three bytes and the highest byte of the number is dropped. -1 has all its bits set
// and therefore turns into white.
TEST_F(Colours, ValuesAboveTwentyFourBitsAreCut) {
  BodrelColor = 0x12FFFFFF;
  ReportHeaderFontColor = -1;
  IniAdjustColors();
  EXPECT_EQ(BodrelColor, 0xFFFFFF);
  EXPECT_EQ(ReportHeaderFontColor, 0xFFFFFF);
  int c = 0x7F000080;
  IniAdjustColorOne(c);
  EXPECT_EQ(c, 0x80);
}

// 61440 is 0x00F000 and 255 is 0x0000FF, pure red. Both red colours are equal, so one has to be
// moved, and it must come out the same after a save and a new start.
TEST_F(Settings, SameStoredColoursGiveTheSameColoursAtEveryStart) {
  WriteFile(IniFileName,
            "[Program]\r\nCreate Sample Bodrel=N\r\nAlternate Bodrel Color=255\r\nReference Color=255\r\n"
            "Rack Highlit Color=61440\r\n");
  Read();
  const std::array<int, 3> first = RackHighlitColors;
  const int alternate = AlternateBodrelColor;
  IniAdjustColors();  // as the main window's background start-up does
  Write();
  Read();
  EXPECT_EQ(RackHighlitColors, first);
  EXPECT_EQ(AlternateBodrelColor, alternate);
  // The chosen number is stored and not one of the derived shades, which would otherwise be
  // darkened again at each start.
  EXPECT_EQ(LineOf("Rack Highlit Color"), "Rack Highlit Color=61440");
}

}  // namespace
}  // namespace drovel
