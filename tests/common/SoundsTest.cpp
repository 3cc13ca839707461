// The program's sounds and the word under a position.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Logger.h"
#include "common/Main.h"
#include "common/SettingsProgram.h"
#include "common/Sounds.h"
#include "common/Utils.h"
#include "TestSupport.h"

namespace drovel {
namespace {

// A player that notes what it was asked to play.
class Sounds : public ::testing::Test {
 protected:
  // Both files are written before a test runs because a missing file means silence here, which
  // would look the same as a wrong choice of sound. The log is reset last, so each test starts
  // with no lines from before it.
  void SetUp() override {
    SoundPlayer.PlayFile = [this](const std::string& path) { Played.push_back(path); };
    SoundPlayer.Beep = [this] { Played.push_back("<beep>"); };
    MainSoundsOn = true;
    Folder = UtilShellFolder(25);
    test::WriteFile(Folder + SoundArrivalFile, "RIFF");
    test::WriteFile(Folder + SoundRemovalFile, "RIFF");
    Own = test::TestRoot() + "/own.wav";
    test::WriteFile(Own, "RIFF");
    LogReset();
  }
  // The callbacks hold this fixture's address, so they must not stay in the global SoundPlayer
  // once the fixture is destroyed.
  void TearDown() override { SoundPlayer = TSoundPlayer{}; }

  // Cuts each matching line at "Beep ", so the expectations don't depend on what the log puts in
  // front of it.
  std::vector<std::string> BeepLines() {
    std::vector<std::string> lines;
    for (const std::string& line : LogWaitingLines())
      if (line.find("Beep ") != std::string::npos) lines.push_back(line.substr(line.find("Beep ")));
    return lines;
  }

  std::vector<std::string> Played;
  std::string Folder, Own;
};

// Sounds 1 and 3 have files of their own, while 2, 4 and 7 fall back to the beep. The log line
// shows the file argument as it was passed, not the file that was chosen, so sound 1 with no
// argument logs "Beep 1: ".
TEST_F(Sounds, EachSoundPlaysItsFileOrTheBeepAndLogsItsLine) {
  struct TCase {
    int Sound;
    std::string File, Plays, Line;
  };
  const std::vector<TCase> cases = {
      {1, "", Folder + SoundArrivalFile, "Beep 1: "},
      {3, "", Folder + SoundRemovalFile, "Beep 3: "},
      {2, "", "<beep>", "Beep 2: "},
      {4, "", "<beep>", "Beep 4: "},
      {7, "", "<beep>", "Beep 7: "},
      // A file given plays instead of the sound's own.
      {1, Own, Own, "Beep 1: " + Own},
      // "-" and a missing file are silence, not the beep.
      {2, "-", "", "Beep 2: -"},
      {4, Own + ".gone", "", "Beep 4: " + Own + ".gone"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Line);
    Played.clear();
    LogReset();
    MainBeep(c.Sound, c.File);
    // An empty Plays means nothing was played, so it has to become an empty list and not a list
    // holding one empty string.
    EXPECT_EQ(Played, c.Plays.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.Plays});
    EXPECT_EQ(BeepLines(), std::vector<std::string>{c.Line});
  }
}

// With the switch off even the log line is left out, unlike the "-" case, which is silent but
// logged.
TEST_F(Sounds, SoundsOffPlayAndLogNothing) {
  MainSoundsOn = false;
  MainBeep(1, "");
  MainBeep(4, Own);
  MainBeepAdd();
  EXPECT_TRUE(Played.empty());
  EXPECT_TRUE(BeepLines().empty());
}

// Both routines log as sound 4 and differ only in the setting they pass on.
TEST_F(Sounds, AddAndDrovelPlayTheirSettingsFile) {
  SoundAddWine = Own;
  SoundDrovelWine = "-";
  MainBeepAdd();
  MainBeepDrovel();
  EXPECT_EQ(Played, std::vector<std::string>{Own});
  EXPECT_EQ(BeepLines(), (std::vector<std::string>{"Beep 4: " + Own, "Beep 4: -"}));
  // An empty setting is the information beep.
  Played.clear();
  // With no file, sound 4 has nothing of its own to play and ends at the beep.
  SoundAddWine.clear();
  MainBeepAdd();
  EXPECT_EQ(Played, std::vector<std::string>{"<beep>"});
}

TEST(SoundsWithoutPlayer, OwnSoundMissingOrNoPlayerIsSilentAndStillLogged) {
  // No player installed (no desktop) and no "Sounds" folder.
  SoundPlayer = TSoundPlayer{};
  LogReset();
  MainBeep(1, "");
  MainBeep(2, "");
  bool logged = false;
  for (const std::string& line : LogWaitingLines()) logged = logged || line.find("Beep 2: ") != std::string::npos;
  EXPECT_TRUE(logged);
}

// Positions count from 1: in the first text "see" is 1 to 3, the blank is 4 and the address runs
// from 5 to 16. Positions below 1 act as the first character and those past the end as the last.
// After the blank that ends "trailing " no word follows, so the result is empty.
TEST(WordAt, TheWordAroundAPosition) {
  struct TCase {
    const char* Text;
    int Position;
    const char* Word;
  };
  const TCase cases[] = {
      {"see www.hill.com now", 6, "www.hill.com"},
      {"see www.hill.com now", 5, "www.hill.com"},
      {"see www.hill.com now", 16, "www.hill.com"},
      {"see www.hill.com now", 1, "see"},
      {"see www.hill.com now", 0, "see"},
      {"see www.hill.com now", -3, "see"},
      // On the blank itself: the word after it.
      {"see www.hill.com now", 4, "www.hill.com"},
      {"see www.hill.com now", 20, "now"},
      {"see www.hill.com now", 99, "now"},
      {"line one\r\nask@hill.com\r\nend", 13, "ask@hill.com"},
      {"a\tb", 3, "b"},
      {"trailing ", 9, ""},
      {"", 1, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Text) + " @" + std::to_string(c.Position));
    EXPECT_EQ(MainWordAt(c.Text, c.Position), c.Word);
  }
}

}  // namespace
}  // namespace drovel
