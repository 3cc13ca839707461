// Winery details and the word dictionary from hand-written bytes, their
// texts for a wine, and the details of a generated guide read back as
// the generator wrote them.
#include <gtest/gtest.h>

#include <filesystem>

#include "GuideFixture.h"
#include "common/Countries.h"
#include "common/GuideSlots.h"
#include "guide/RefDetails.h"
#include "guide/RefInit.h"

namespace drovel::test {
namespace {

using Bytes = std::string;

// "word.dat": line n is word n; words 1 to 8 cannot be coded (their
// numbers are codes), so the generator's words and these start at 9.
Bytes Dictionary() {
  // The position of a line is its number, so a line added or removed in the middle shifts every
  // later word and breaks the codes in the entry below.
  Bytes file;
  for (int i = 1; i <= 8; ++i) file += guidegen::ListFileLine("-");
  // The lines cover the special signs: "~" at the end joins the word to the next one, ";" stands
  // for an apostrophe and "#" for a double quote. The empty line is a word too and must keep its
  // place.
  for (const char* line : {"Mc~", "Laren", "Vale", "!EA", "", "/@", "O;Brien", "#Quoted#", "Caf&#233;"}) {
    file += guidegen::ListFileLine(line);  // words 9 to 17
  }
  // The number in a back reference counts from zero, so 9 means word 10, "Laren", and the result
  // is "Larenville". The lengths are given because these lines are raw bytes and bypass the
  // generator.
  file += Bytes("\x80\x09" "ville\r\n", 9);  // 18: a back reference the list reader resolves
  file += Bytes("\x80\x0A\r\n", 4);          // 19: one left to the dictionary (word 11)
  file += guidegen::ListFileLine("Two\\nLines");  // 20
  file += guidegen::ListFileLine("Joined\\~");    // 21: an escaped "~" joins nothing
  file += guidegen::ListFileLine("Estate");       // 22
  for (int i = 23; i <= 29; ++i) file += guidegen::ListFileLine("w" + std::to_string(i));
  // Counted from zero, 1E hex is 30 and names word 31, while 1D hex is 29 and names word 30.
  // Following them without a limit would not end.
  file += Bytes("\x80\x1E\r\n\x80\x1D\r\n", 8);   // 30 and 31 refer to each other
  for (int i = 32; i < 32760; ++i) file += guidegen::ListFileLine("w" + std::to_string(i));
  file += guidegen::ListFileLine("Terrace");      // 32760: code 8 and 1
  return file;
}

// "wine.hxt": nothing at 0, an insert target at 1, one winery's entry at 3,
// and damaged texts after it.
constexpr uint32_t EntryAt = 3;
// The three item bytes form one bit field: 51 hex has bits 0, 4 and 6, 20 hex in the second byte
// is 8 + 5 = 13, and 01 in the third is 16. The item texts follow in the same order. Pieces with a
// zero byte state their length, since a string built from a bare literal would stop at the first
// zero.
const Bytes Entry = Bytes("\x80", 1) +
                    Bytes("\x96\x80") +                 // 1: "Estate"
                    Bytes("\x89\x8A\x8B\x80") +         // 3: heading "McLaren Vale"
                    Bytes("\x51\x20\x01") +             // items 0, 4, 6, 13, 16 (least significant byte first)
                    Bytes("\x8F\x88\x00\x01\x87\xFF\x00\x01\x80", 9) +  // 0: "O'Brien", word 32760, insert of 1
                    Bytes("\x82(08) 5550 1234\x00", 16) +   // 4: plain bytes
                    Bytes("\x82" "cellar\x00", 8) +         // 6: an e-mail without its domain
                    Bytes("\x00\x1A\x93\x80", 4) +         // 13: a two-byte code (word 17) and word 19
                    Bytes("\x82=www.obrien.example\x00", 21);  // 16: a web address after "="
// "Estate", then the text itself again.
const uint32_t LoopAt = uint32_t(Entry.size());
// The target is written high byte first and has to fit into two bytes. The entry is 68 bytes long,
// so the text inserts position 68, its own start. These constants build on one another and must
// keep their order.
const Bytes Loop = Bytes("\x96\x87\x03", 3) + char(LoopAt >> 8) + char(LoopAt & 0xFF) + Bytes("\x80", 1);
// Plain bytes running into the end of the file.
const uint32_t CutAt = LoopAt + uint32_t(Loop.size());
// Plain bytes normally end at a zero byte. Here the file ends first, two letters after they begin.
const Bytes Cut("\x96\x82" "ab", 4);

class Details : public GuideTest {
 protected:
  // The files have to be in place before RefInitData, and the base class is set up before anything
  // is written to its folder.
  void SetUp() override {
    GuideTest::SetUp();
    WriteFile(RefFolder + "AUSWORD.DAT", Dictionary());
    WriteFile(RefFolder + "AUSWINE.HXT", Entry + Loop + Cut);
    WriteFile(RefFolder + "AUSWINY1.DAT", guidegen::ScrambledListLine("-") +
                                              guidegen::ScrambledListLine("O'Brien Terrace Estate") +
                                              guidegen::ScrambledListLine("Far Away"));
    // The second entry belongs to "O'Brien Terrace Estate" and the third to "Far Away", in step
    // with the list of names above. The position 99999 lies far beyond the 78 bytes of the text
    // file.
    WriteFile(RefFolder + "AUSWINY3.DAT", guidegen::ListFile({"", std::to_string(EntryAt), "99999"}));
    WriteFile(RefFolder + "AUSREGN.DAT", guidegen::ListFile({"", "AUS SA McLaren Vale"}));
    WriteFile(RefFolder + "AUSWINY2.DAT", guidegen::ListFile({"", "1", "1"}));
    RefInitData("AUS");
  }
  // Such a wine carries only names and a country, so its details have to be found by the winery's
  // name.
  static TBodrel Wine(const std::string& winery) {
    TBodrel r = BlankBodrel;
    r.Wine.Names.Winery = winery;
    r.Wine.Names.Region = "AUS SA McLaren Vale";
    r.Data.CountryCode = "AUS";
    return r;
  }
};

TEST_F(Details, EveryDictionaryLineForm) {
  ASSERT_TRUE(RefOpenTextFile(RefFilePaths.WineHxt));
  // A word comes with a blank after it unless its line joins it to the next, so "Mc" has none and
  // "Vale " has one. Numbers outside the dictionary, here 0 and 40000, give a single blank.
  const struct {
    int Number;
    const char* Word;
  } cases[] = {
      {9, "Mc"},  {10, "Laren "}, {12, "@ "}, {13, " "}, {14, "@"}, {15, "O'Brien "}, {16, "\"Quoted\" "},
      {17, "Caf&#233; "}, {18, "Larenville "}, {19, "Vale "}, {20, "Two\r\nLines "}, {21, "Joined~ "},
      {32760, "Terrace "}, {0, " "}, {40000, " "},
  };
  for (const auto& c : cases) EXPECT_EQ(RefDictionaryWord(c.Number), c.Word) << c.Number;
  // Only the end of the loop matters, so blanks gathered on the way are trimmed off.
  EXPECT_EQ(StrTrim(RefDictionaryWord(30)), "") << "a loop of back references ends";
}

TEST_F(Details, OneWineryEntryByteForByte) {
  // The name is given in lower case to show that case does not matter in the search. Item 0 still
  // comes out in the guide's own spelling.
  RefReadWineryDetails(Wine("o'brien terrace estate"), false);
  // This is a reference to the shared cache and not a copy, so it has to be checked before a later
  // call reads another winery into it.
  const TRefWineryDetails& d = RefDetailsCache;
  EXPECT_EQ(d.Heading, "McLaren Vale");
  EXPECT_EQ(d.Items[0], "O'Brien Terrace Estate");
  EXPECT_EQ(d.Items[4], "(08) 5550 1234");
  EXPECT_EQ(d.Items[6], "cellar@obrien.example");
  EXPECT_EQ(d.Items[13], "Caf&#233; Vale");
  EXPECT_EQ(d.Items[16], "www.obrien.example");
  // Items whose bit is not set must be empty, not left over from an earlier winery.
  for (int i : {1, 2, 3, 5, 7, 8, 12, 14, 15, 17, 23}) EXPECT_EQ(d.Items[size_t(i)], "") << i;

  // The cache keeps the character reference as stored. It becomes the single byte E9 only when an
  // item is handed out.
  EXPECT_EQ(RefWineryDetailItem(Wine("O'Brien Terrace Estate"), 13), "Caf\xE9 Vale") << "decoded";
  EXPECT_EQ(RefWineryDetailsFromGuide(Wine("O'Brien Terrace Estate"), false),
            "O'Brien Terrace Estate\r\nPhone: (08) 5550 1234\r\nEmail: cellar@obrien.example\r\n"
            "www.obrien.example\r\nEstablished Caf\xE9 Vale\r\n");
  EXPECT_EQ(RefWineryBlurb(Wine("O'Brien Terrace Estate")),
            "Established in Caf\xE9 Vale, O'Brien Terrace Estate produces wines from McLaren Vale.\r\n");
}

TEST_F(Details, TheSameWineryIsReadOnce) {
  EXPECT_EQ(RefWineryDetailItem(Wine("O'Brien Terrace Estate"), 4), "(08) 5550 1234");
  // With the file deleted and the open one closed, a right answer can come only from memory.
  // Closing matters because a file still held open can be read after its deletion on Linux.
  std::filesystem::remove(RefFolder + "AUSWINE.HXT");
  RefCloseTextFile();
  EXPECT_EQ(RefWineryDetailItem(Wine("O'BRIEN TERRACE ESTATE"), 4), "(08) 5550 1234");
  // A winery that is not in the guide gives an empty text and must not be answered from the one
  // read before.
  EXPECT_EQ(RefWineryDetailItem(Wine("Nobody"), 4), "");
  EXPECT_EQ(RefWineryDetailItem(BlankBodrel, 4), "");
}

TEST_F(Details, WebAddressAndMailCompletion) {
  const struct {
    const char* Web;
    const char* Mail;
    const char* WebRead;
    const char* MailRead;
  } cases[] = {
      {"=www.a.example", "info", "www.a.example", "info@a.example"},
      {"b.example", "sales", "www.b.example", "sales@b.example"},
      {"www.c.example", "cellar@d.example", "www.c.example", "cellar@d.example"},
      {"", "info", "", "info"},
  };
  for (const auto& c : cases) {
    // All four rounds use the same winery name, so details kept from the previous guide would fail
    // from the second round on. Items 6 and 12 get the same mail text because both are completed.
    WriteHandGuide("NZ", {{"Wairau Downs", "Sauvignon Blanc", "Sauvignon Blanc"}},
                   {{"Wairau Downs", {{16, c.Web}, {6, c.Mail}, {12, c.Mail}}}});
    TBodrel wine = GuideWine(1);
    EXPECT_EQ(RefWineryDetailItem(wine, 16), c.WebRead) << c.Web;
    EXPECT_EQ(RefWineryDetailItem(wine, 6), c.MailRead) << c.Web;
    EXPECT_EQ(RefWineryDetailItem(wine, 12), c.MailRead) << c.Web;
  }
}

TEST_F(Details, DamagedTextsEndAtTheEndOfTheBytes) {
  ASSERT_TRUE(RefOpenTextFile(RefFilePaths.WineHxt));
  // The word appears eleven times: once from the text itself and once from each of the ten nested
  // inserts.
  EXPECT_EQ(RefReadText(LoopAt, 9999, 0), "Estate Estate Estate Estate Estate Estate Estate Estate Estate Estate Estate")
      << "an insert of itself nests ten deep";
  // What was read before the end of the file is kept, not thrown away.
  EXPECT_EQ(RefReadText(CutAt, 9999, 0), "Estate ab");
  EXPECT_EQ(RefReadText(100000, 9999, 0), "") << "a position beyond the file";
  EXPECT_EQ(RefWineryDetailItem(Wine("Far Away"), 0), "") << "an entry beyond the file";

  // The failed open also lets go of the file opened above, so the next read finds nothing instead
  // of the old texts.
  EXPECT_FALSE(RefOpenTextFile(RefFolder + "MISSING.HXT"));
  EXPECT_EQ(RefReadText(1, 9999, 0), "") << "no file is held";
  EXPECT_EQ(RefReadFileText(1, RefFolder + "MISSING.HXT"), "");
}

TEST_F(Details, PlainFilesAndLineWiseTexts) {
  // An opening brace is read as a blank, which gives two blanks after the "A", while the closing
  // one stays. The zero byte ends the text, and the length of 15 is needed to write what follows
  // it.
  WriteFile(RefFolder + "NOTE.TXT", Bytes("A {note}\0hidden", 15));
  EXPECT_EQ(RefReadFileText(0, RefFolder + "NOTE.TXT"), "A  note}");
  WriteFile(RefFolder + "LINES.HXT", Bytes("\x80one\rtwo\0", 9));
  ASSERT_TRUE(RefOpenTextFile(RefFolder + "LINES.HXT"));
  EXPECT_EQ(RefReadText(1, 9999, 1), "one") << "read line-wise, a CR ends the text";
  // Position 0 does not mean the first byte here: "two" is what follows the CR at which the call
  // above stopped, so the order of these calls matters.
  EXPECT_EQ(RefReadText(0, 9999, 1), "two");
  EXPECT_EQ(RefReadText(1, 2, 1), "on") << "the limit counts plain bytes";
}

TEST_F(Details, GeneratedDetailsReadBackAsWritten) {
  const guidegen::TMadeGuide guide = WriteGuide("USA", 400);
  RefInitData("USA");
  int read = 0;
  // Place 0 holds no wine, so the count starts at 1 and n can be passed to GuideWine unchanged.
  for (size_t n = 1; n < guide.Wines.size(); ++n) {
    const guidegen::TMadeWine& made = guide.Wines[n];
    const TBodrel wine = GuideWine(int(n));
    std::string notes = made.Notes;
    // The closing part is stored apart from the notes and is joined to them with one blank when
    // read.
    if (!made.NotesClosing.empty()) notes += " " + made.NotesClosing;
    // A text that is present ends with a line break, but an absent one gives an empty string and
    // not an empty line.
    EXPECT_EQ(GuideSlots.RefWineNotes(wine), notes.empty() ? "" : notes + "\r\n") << n;
    const guidegen::TMadeWinery& winery = guide.Wineries[size_t(made.WineryIndex)];
    EXPECT_EQ(GuideSlots.RefWineryNotes(wine), winery.Notes.empty() ? "" : winery.Notes + "\r\n") << n;
    if (!winery.HasDetails) continue;
    // The items are copied because the lines below turn what was written into what a reader should
    // return, and several wines may share the winery.
    std::map<int, std::string> items = winery.Items;
    std::string& web = items[16];
    if (web[0] == '=') web.erase(0, 1);
    if (web.rfind("www.", 0) != 0) web = "www." + web;
    // Cutting four characters assumes that the prefix is there, so this has to come after the web
    // address is completed.
    if (items.count(6) && items[6].find('@') == std::string::npos) items[6] += "@" + web.substr(4);
    for (int i = 0; i < RefDetailItemCount; ++i) {
      EXPECT_EQ(GuideSlots.RefWineryDetailItem(wine, i), items.count(i) ? items[i] : "") << n << " item " << i;
    }
    ++read;
  }
  // Wines without winery details are skipped above, so this makes sure that the comparison of
  // items really ran for more than 300 of them.
  EXPECT_GT(read, 300);
}

TEST_F(Details, BlurbNeedsARegion) {
  TBodrel wine = Wine("O'Brien Terrace Estate");
  // The winery and its details are still found; the missing region alone makes the whole sentence
  // empty.
  wine.Wine.Names.Region.clear();
  EXPECT_EQ(RefWineryBlurb(wine), "");
}

}  // namespace
}  // namespace drovel::test
