// Arbitrary note texts: the address finders, the word at a position and
// the links of a note end, answer words of the text, and underline only
// stretches inside it.
#include <algorithm>
#include <cstdint>

#include "common/LineCodec.h"
#include "common/Main.h"
#include "common/Usefull.h"
#include "FuzzSupport.h"
#include "pages/PagesLinks.h"
#include "pages/PagesView.h"

using namespace drovel;

namespace {
std::string Box;
std::vector<TMemoRange> Ranges;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::StartQuietly(argc, argv);
  PagesView.Text = [](const std::string&) { return Box; };
  PagesView.SetText = [](const std::string&, const std::string& text) { Box = text; };
  PagesView.Underline = [](const std::string&, const std::vector<TMemoRange>& ranges) { Ranges = ranges; };
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 8192) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (const std::string& word : {MainFindWebAddress(text), MainFindEmailAddress(text),
                                  MainFindWordWith("www.", text), MainWordAt(text, int(size / 2))}) {
    if (text.find(word) == std::string::npos) fuzz::Broken("a word that is not in the text");
  }
  // Only the links' spelling changes: the note keeps its other characters.
  const std::string shown = MemoTextWithLinks(text);
  const std::string decoded = StrSlashNToCRLF(StrDecodeLine(text));
  for (char c = 1; c < 32; ++c)
    if (std::count(shown.begin(), shown.end(), c) != std::count(decoded.begin(), decoded.end(), c) &&
        c != '\r' && c != '\n')
      fuzz::Broken("a mark of the links left in the note");
  for (const auto& [start, length] : MemoLinkRanges(text))
    if (start + length > text.size() || length <= 3) fuzz::Broken("a range outside the text");
  Box.clear();
  Ranges.clear();
  MemoSetTextWithLinks(text, "Memo");
  // The box counts CR LF as one character.
  const std::string boxText = StrReplacedExact(Box, "\r\n", "\n");
  for (const auto& [start, length] : Ranges)
    if (start + length > boxText.size()) fuzz::Broken("an underline past the box's text");
  return 0;
}
