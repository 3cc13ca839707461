// Notes on grape varieties from the shipped notes file, their heading and
// their removal from a wine's notes.
#include <gtest/gtest.h>

#include "GuideFixture.h"
#include "common/GuideSlots.h"
#include "common/LineCodec.h"
#include "common/RulesSlots.h"
#include "guide/RefVarietal.h"

namespace drovel::test {
namespace {

class VarietalNotes : public GuideTest {
 protected:
  static std::string Note(const std::string& variety) {
    for (const guidegen::TVarietalNote& n : guidegen::VarietalNotes()) {
      if (variety == n.Variety) return n.Note;
    }
    return "?";
  }
  static std::string Entry(const std::string& variety) { return variety + ":\r\n" + Note(variety) + "\r\n"; }
};

TEST_F(VarietalNotes, OwnNotesThenRelatedVarietiesOnce) {
  // Cabernet Sauvignon and Merlot both name Cabernet Franc.
  EXPECT_EQ(RefVarietalNotes("cabernet sauvignon, Merlot", 0),
            Entry("Cabernet Sauvignon") + "\r\n" + Entry("Merlot") + "\r\n" + Entry("Cabernet Franc") + "\r\n");
  EXPECT_EQ(RefVarietalNotes("(Shiraz)", 0), Entry("Shiraz") + "\r\n" + Entry("Syrah") + "\r\n");
  EXPECT_EQ(RefVarietalNotes("Ros\xE9", 0), Entry("Ros\xE9") + "\r\n") << "a note with a comma and an accent";
  EXPECT_EQ(RefVarietalNotes("Variety", 0), "\r\n") << "the file's first line is never matched";
  EXPECT_EQ(RefVarietalNotes("Nebbiolo", 0), "\r\n");
}

TEST_F(VarietalNotes, HeadingAndFoodSuggestions) {
  EXPECT_EQ(RefVarietalNotesWithHeading("Nebbiolo", 0), "");
  EXPECT_EQ(RefVarietalNotesWithHeading("Gamay", 0), "\r\n\r\nVarietal Notes:\r\n\r\n" + Entry("Gamay") + "\r\n");
  RulesSlots.FoodNotesWithHeading = [](const std::string& variety, int) { return "Suggested Food: for " + variety; };
  EXPECT_EQ(RefVarietalNotes("Gamay", 0), Entry("Gamay") + "\r\nSuggested Food: for Gamay");
  EXPECT_NE(RefVarietalNotesWithHeading("Nebbiolo", 0), "") << "food suggestions alone are notes too";
}

TEST_F(VarietalNotes, RemovedFromANotesTextInEitherForm) {
  const std::string notes = RefVarietalNotesWithHeading("Riesling", 0);
  const std::string mine = "Bought at the cellar door.";
  // The notes go with the line breaks that joined them to the wine's own,
  // whichever form the breaks took: the wine's notes come back as they
  // were, their own line breaks too.
  // Appended after "/n" to notes as they stand, or after the trimmed
  // notes with the heading's own breaks, or two "/n".
  const std::pair<std::string, std::string> cases[] = {
      {mine, mine + "/n" + notes},           {mine + "/n/n", mine + "/n/n/n" + notes},
      {std::string(), "/n" + notes},         {std::string(), StrTrim(notes)},
      {mine, mine + notes},                  {mine, mine + "/n/n" + StrTrim(notes)},
  };
  for (const auto& [own, joined] : cases) {
    EXPECT_EQ(RefRemoveVarietalNotes(joined, "Riesling", 0), own) << StrEncodeLine(joined);
    EXPECT_EQ(RefRemoveVarietalNotes(StrEncodeLine(joined), "riesling", 0), StrEncodeLine(own)) << joined;
  }
  EXPECT_EQ(RefRemoveVarietalNotes(mine, "Nebbiolo", 0), mine);
  // Added before the wine had its type, they go once it has one, though the
  // type chose another food for them.
  RulesSlots.FoodNotesWithHeading = [](const std::string&, int bits) {
    return std::string(bits == TypeRed ? "Suggested Food \r\nLamb\r\n" : "");
  };
  EXPECT_EQ(RefRemoveVarietalNotes(mine + "/n" + RefVarietalNotesWithHeading("Riesling", 0), "Riesling", TypeRed), mine);
  RulesSlots.FoodNotesWithHeading = nullptr;
  ASSERT_TRUE(GuideSlots.RefRemoveVarietalNotes);
  EXPECT_EQ(GuideSlots.RefRemoveVarietalNotes(mine + notes, "Riesling", 0), mine);
}

TEST_F(VarietalNotes, ReadUnderTheKeySetting) {
  VarietalNotesKey = VarietalNotesKeyDefault + 1;
  EXPECT_EQ(RefVarietalNotes("Shiraz", 0), "\r\n") << "another key reads other texts";
  RefVarietalNotesClear();
  VarietalNotesKey = VarietalNotesKeyDefault;
  EXPECT_EQ(RefVarietalNotes("Shiraz", 0), Entry("Shiraz") + "\r\n" + Entry("Syrah") + "\r\n");
}

TEST_F(VarietalNotes, AMissingOrDamagedFileGivesNoNotes) {
  WriteFile(RefFolder + "VARIETALNOTES.HXT", std::string("\x80\x01\xFF,,\"\r\n&#\r\n+\r\n\\", 14));
  EXPECT_EQ(RefVarietalNotes("Shiraz", 0), "\r\n");
  RefVarietalNotesClear();
  std::remove((RefFolder + "VARIETALNOTES.HXT").c_str());
  EXPECT_EQ(RefVarietalNotes("Shiraz", 0), "\r\n");
}

}  // namespace
}  // namespace drovel::test
