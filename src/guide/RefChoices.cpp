/*
 * Builds the lists of names offered for choosing a variety, winery or region, decoding each stored
 * line for display.
 */
#include "guide/RefChoices.h"

#include "common/LineCodec.h"
#include "common/ListFile.h"
#include "common/Usefull.h"
#include "guide/RefInit.h"
#include "guide/RefLists.h"
#include "guide/RefRegions.h"

namespace drovel {

namespace {

// Puts the empty choice first, unless the list already starts with one.
void EmptyFirst(TStrList& list) {
  if (list.empty() || !list[0].empty()) list.insert(list.begin(), std::string());
}

}  // namespace

TStrList RefVarietyChoices(const std::string& varietyFile) {
  TStrList lines, choices;
  StrListLoadSingle(varietyFile, lines);
  for (const std::string& line : lines) {
    // Lines with a comma are left out; the test is on the line before decoding.
    if (line.find(',') == std::string::npos) choices.push_back(StrDecodeLine(line));
  }
  return choices;
}

TStrList RefWineryChoices() {
  TStrList choices;
  for (const std::string& name : RefWineryData.sWineryName()) choices.push_back(StrDecodeLine(name));
  EmptyFirst(choices);
  return choices;
}

TStrList RefRegionChoices() {
  TStrList regions;
  for (const std::string& line : RefRegions.StringList()) {
    regions.push_back(RefRegionWithoutCountry(StrDecodeLine(line)));
  }
  // Names that differed just in their country are now equal. Sorting brings them together, so
  // comparing with the last kept name drops repeats.
  TStrList sorted = RefSortedIgnoringCase(regions), choices;
  for (const std::string& region : sorted) {
    if (choices.empty() || !StrSameText(choices.back(), region)) choices.push_back(region);
  }
  EmptyFirst(choices);
  return choices;
}

}  // namespace drovel
