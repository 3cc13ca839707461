// The about window's texts and the support mail: the files it names, with
// and without an open bodrel, and the settings copy it carries.
#include <gtest/gtest.h>

#include "bodrel/BodrelIO.h"
#include "common/Countries.h"
#include "common/IniFile.h"
#include "common/Init.h"
#include "common/Logger.h"
#include "common/SettingsProgram.h"
#include "common/Slots.h"
#include "common/TextFiles.h"
#include "common/Utils.h"
#include "mainwindow/DoAbout.h"
#include "TestSupport.h"

namespace drovel {
namespace {

// Checks the texts of the about window and the support mail built from the program's global
// settings. The fixture fills the folders and settings first, then names the settings file in the
// configuration folder; an empty OpenBodrelFile stands for no open bodrel. Tests set these globals
// directly, so TearDown clears the open file and the slots again.
class About : public ::testing::Test {
 protected:
  void SetUp() override {
    UtilSetDataFolders();
    IniSetDates();
    IniInitRegVariables();
    IniFileName = ConfigFolder + IniSettingsFileName;
    OpenBodrelFile.clear();
  }
  void TearDown() override {
    OpenBodrelFile.clear();
    SlotsReset();
  }
};

TEST_F(About, SupportMailNamesTheFilesLineByLine) {
  const std::string dashes(42, '-');
  struct TCase {
    std::string open, bodrelLine, logLine;
  };
  // The log's name swaps the last extension, in either case, for .log; the leading "bxt" of the
  // third name stays. With no bodrel open both labels stay, with nothing after them.
  const std::vector<TCase> cases = {
      {"", "Bodrel file: ", "Bodrel log:  "},
      {"/b/Cellar.BXT", "Bodrel file: /b/Cellar.BXT", "Bodrel log:  /b/Cellar.log"},
      {"/b/bxt.cellar.bxt", "Bodrel file: /b/bxt.cellar.bxt", "Bodrel log:  /b/bxt.cellar.log"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.open);
    OpenBodrelFile = c.open;
    EXPECT_EQ(AboutSupportMailBody(), "\r\n" + dashes + "\r\nFile name information follows\r\n" + dashes +
                                          "\r\nRun Log file:     " + LogFileName() + "\r\nConfiguration file: " +
                                          IniFileName + "\r\n" + c.bodrelLine + "\r\n" + c.logLine);
  }
}

TEST_F(About, SupportMailCarriesASettingsCopyWithoutPasswords) {
  KVLPassword = "Secret77";
  WebPassword = "WebSecret88";
  IniReadWriteIniFile("", IniFileName);
  ASSERT_NE(FileReadAllText(IniFileName).find("Web Bodrel Account Password"), std::string::npos);
  const TAboutMail mail = AboutSupportMail();
  EXPECT_EQ(mail.Subject, "The Droveled Bodrel configuration file");
  EXPECT_EQ(mail.To, CompanySupportEmail);
  ASSERT_FALSE(mail.Attachment.empty());
  // The copy must be a file of its own, since blanking passwords in the settings file itself would
  // lose the user's.
  EXPECT_NE(mail.Attachment, IniFileName);
  // Gives the text from after "key=" to the next carriage return. A missing key gives "(missing)",
  // not an empty text, so a copy that dropped the whole line would fail the check below.
  auto valueOf = [](const std::string& text, const std::string& key) {
    const size_t at = text.find(key + "=");
    if (at == std::string::npos) return std::string("(missing)");
    const size_t from = at + key.size() + 1;
    return text.substr(from, text.find('\r', from) - from);
  };
  const std::string settings = FileReadAllText(IniFileName);
  const std::string copy = FileReadAllText(mail.Attachment);
  for (const char* key : {"Web Bodrel Account Password", "KVL Password"}) {
    EXPECT_NE(valueOf(settings, key), "") << key;
    EXPECT_EQ(valueOf(copy, key), "") << key;
  }
}

TEST_F(About, WindowTextsNameVersionBuildAndReseller) {
  CompanyWebSite.clear();
  const TAboutTexts texts = AboutTexts();
  EXPECT_EQ(texts.Version, IniVersionName());
  EXPECT_EQ(texts.Build.rfind("Build ", 0), 0u);
  EXPECT_EQ(texts.DownloadedFrom, "");
  EXPECT_EQ(AboutShowBox(), 0);
}

}  // namespace
}  // namespace drovel
