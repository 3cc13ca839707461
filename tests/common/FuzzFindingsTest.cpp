// Inputs that the fuzz targets once found trouble with.
#include <gtest/gtest.h>

#include "common/ListFile.h"
#include "TestSupport.h"
#include "common/Utils.h"

namespace drovel {
namespace {

using test::WriteFile;

class FuzzFindings : public ::testing::Test {
 protected:
  void SetUp() override { UtilSetDataFolders(); }
};

// A free-text line whose first byte has the top bit set was taken for a back
// reference when read back.
TEST_F(FuzzFindings, FreeTextLineStartingWithATopBitByte) {
  const std::string text = "Config text\r\n\xC1\x8B\r\xF0\xBA\xB0\xB9\r\nend";
  TStrList lines{"line+one", "?", "EOF", "back\\slash", "caf\xE9"};
  const std::string f = BodrelsFolder + "Round Trip.bxt";
  ASSERT_TRUE(Str8ListsSaveToFile(f, 8, {{"Lines", &lines}}, "Config", text));
  std::string name, textName = "?", readText;
  TStrList read;
  StrListLoad(f, {{&name, &read}}, &textName, &readText, true, false, false);
  EXPECT_EQ(readText, text + "\r\n");
  EXPECT_EQ(read, (TStrList{"line&#43;one", "?", "&#069;OF", "back\\slash", "caf&#233;"}));
}

// Compact lines with back references, top-bit line ends and a back
// reference that makes a line "EOF".
TEST_F(FuzzFindings, CompactBytesWithAReferenceThatSpellsEof) {
  const std::string bytes =
      "HeadF\xFC\xA7\x08" "EV" + std::string(2, '\0') + " one\r\n??\r\n&#2133;t&#50;\\\\x\r\nEOD\r$\r33;t" +
      std::string(1, '\0') + "J50;\\\\x\r\nEOD\r$\r\n\xDESEOF\r\n";
  const std::string f = BodrelsFolder + "compact.bxt";
  WriteFile(f, bytes);
  std::string names[8];
  TStrList lists[8];
  std::vector<TListIn> slots;
  for (int k = 0; k < 8; ++k) {
    names[k] = (0x31 >> k) & 1 ? std::string() : StrListNoName;
    slots.push_back(TListIn{&names[k], (k % 3 == 2) ? nullptr : &lists[k]});
  }
  std::string textName = "x", text, name1;
  StrListLoad(f, slots, &textName, &text, true, true, false, &name1);
  EXPECT_EQ(name1, "HeadF|");
  ASSERT_FALSE(lists[0].empty());
  EXPECT_EQ(lists[0].front(), "EV" + std::string(2, '\0') + " one");  // a reference beyond the list
  EXPECT_EQ(lists[0].back(), "EOF");
  EXPECT_EQ(text, "");
}

}  // namespace
}  // namespace drovel
