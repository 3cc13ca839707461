// Links in notes: a stored note in a box, its web and e-mail addresses
// underlined, and a click on one.
#include <gtest/gtest.h>

#include <QUrl>

#include <map>
#include <string>
#include <vector>

#include "common/Desktop.h"
#include "common/Main.h"
#include "common/Text1252.h"
#include "pages/PagesLinks.h"
#include "pages/PagesView.h"
#include "TestSupport.h"

namespace drovel {
namespace {

TEST(MemoLinks, StoredNoteAsTheBoxShowsIt) {
  struct TCase {
    const char* Stored;
    const char* Shown;
  };
  const TCase cases[] = {
      // Every occurrence takes the spelling of the first.
      {"see www.hill.com.au or WWW.HILL.COM.AU/n/ntoday", "see www.hill.com.au or www.hill.com.au\r\n\r\ntoday"},
      {"ask@hill.com or ASK@HILL.COM", "ask@hill.com or ask@hill.com\r\n\r\n"},
      // Two line breaks close a note without an empty line, not one with it.
      {"one line", "one line\r\n\r\n"},
      {"a/n/nb", "a\r\n\r\nb"},
      {"", ""},
      {"Caf&#233; www.cafe.fr", "Caf\xE9 www.cafe.fr\r\n\r\n"},
      // What marks the links' places never leaks into the note, nor takes a
      // note's own characters for a link.
      {"[Link 0] www.a.com", "[Link 0] www.a.com\r\n\r\n"},
      {"&#1;0&#1; www.a.com", "\x01" "0\x01 www.a.com\r\n\r\n"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Stored);
    EXPECT_EQ(MemoTextWithLinks(c.Stored), c.Shown);
  }
}

TEST(MemoLinks, RangesOfTheLinksToUnderline) {
  using TRanges = std::vector<TMemoRange>;
  struct TCase {
    const char* Text;
    TRanges Ranges;
  };
  const std::vector<TCase> cases = {
      {"Web www.hill.com.au\nMail ask@hill.com.au", {{4, 15}, {25, 15}}},
      {"ask@hill.com first, then www.hill.com", {{0, 12}, {25, 12}}},
      {"www.hill.com www.hill.com", {{0, 12}, {13, 12}}},
      {"no links at all.", {}},
      {"a@b.au", {{0, 6}}},
      {"", {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(MemoLinkRanges(c.Text), c.Ranges);
  }
}

// A view of boxes held in memory.
class MemoBoxes : public ::testing::Test {
 protected:
  void SetUp() override {
    PagesView.Text = [this](const std::string& n) { return Texts[n]; };
    PagesView.SetText = [this](const std::string& n, const std::string& t) { Texts[n] = t; };
    PagesView.Underline = [this](const std::string& n, const std::vector<TMemoRange>& r) { Underlined[n] = r; };
    PagesView.CursorPosition = [this](const std::string&) { return Cursor; };
    Desktop.OpenUrl = [this](const QUrl& url) {
      Opened.push_back(FromQString(url.toString()));
      return true;
    };
  }
  void TearDown() override {
    PagesView = TPagesView{};
    Desktop.OpenUrl = nullptr;
  }
  std::map<std::string, std::string> Texts;
  std::map<std::string, std::vector<TMemoRange>> Underlined;
  std::vector<std::string> Opened;
  int Cursor = 0;
};

TEST_F(MemoBoxes, SetTextUnderlinesInTheBoxsOwnPositions) {
  MemoSetTextWithLinks("Smith/nwww.smith.com.au", "Memo");
  EXPECT_EQ(Texts["Memo"], "Smith\r\nwww.smith.com.au\r\n\r\n");
  // The box counts a line break as one character.
  EXPECT_EQ(Underlined["Memo"], (std::vector<TMemoRange>{{6, 16}}));
  EXPECT_EQ(MemoFirstWebLink("Memo"), "www.smith.com.au");
  EXPECT_EQ(MemoFirstEmailAddress("Memo"), "");
}

TEST_F(MemoBoxes, AClickOpensTheLinkUnderTheCaretAndNothingElse) {
  Texts["Memo"] = "Visit www.smith.com.au today\r\nor https://smith.com.au";
  struct TCase {
    int Cursor;
    std::vector<std::string> Opens;
  };
  const std::vector<TCase> cases = {
      {8, {"http://www.smith.com.au"}},
      {22, {"http://www.smith.com.au"}},  // just after the word
      {2, {}},                            // "Visit"
      {25, {}},                           // "today"
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Cursor);
    Opened.clear();
    Cursor = c.Cursor;
    MemoOpenLinkAtCursor("Memo");
    EXPECT_EQ(Opened, c.Opens);
  }
}

TEST_F(MemoBoxes, AnUpdateUnderwayIsNotEnteredAgain) {
  MemoUpdateLock = 1;
  MemoSetTextWithLinks("www.a.com", "Memo");
  MemoUpdateLock = 0;
  EXPECT_TRUE(Texts.empty());
}

}  // namespace
}  // namespace drovel
