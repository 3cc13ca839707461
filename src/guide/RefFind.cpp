/*
 * Searches the loaded guide by walking the packed records in RefWines and comparing numbers at
 * fixed byte positions. Names and barcodes are first turned into their line numbers in the guide's
 * lists, so a text missing from its list ends the search before a record is read. The combined
 * lookup at the end chains identifier, barcode and cleaned names, each step running only while no
 * wine with a consensus number is found, then asks the bodrel search for the vintage's data. The
 * guide must be loaded first, and indexes hold only until another guide takes its place.
 */
#include "guide/RefFind.h"

#include "bodrel/BodrelIO.h"
#include "common/Csv.h"
#include "common/LineCodec.h"
#include "common/Logger.h"
#include "common/MainFilters.h"
#include "common/RulesSlots.h"
#include "common/Usefull.h"
#include "guide/RefClean.h"
#include "guide/RefInit.h"
#include "guide/RefLists.h"
#include "guide/RefRecords.h"
#include "guide/RefText.h"

namespace drovel {

namespace {

// Low byte first: the bytes 0x34, 0x12 give 0x1234.
uint32_t Field16(const TGuideRecordBytes& r, int at) { return uint32_t(r[size_t(at)]) | uint32_t(r[size_t(at + 1)]) << 8; }

uint32_t Field32(const TGuideRecordBytes& r, int at) {
  return Field16(r, at) | uint32_t(r[size_t(at + 2)]) << 16 | uint32_t(r[size_t(at + 3)]) << 24;
}

// Byte positions in a record. The first four are 16-bit line numbers; the last two start 32-bit
// fields, at bytes 30 to 33 and 34 to 37.
constexpr int WineryAt = 0, LabelAt = 2, VarietyAt = 4, BarcodeAt = 28, KvlAt = 30, ConsensusAt = 34;

// The smaller bound counts because RefCheckVintageFile can set RefRecords to 1 without shrinking
// RefWines. With RefWines empty this is -1 and the loops do not run.
int LastIndex() { return std::min<int>(RefRecords, int(RefWines.size()) - 1); }

// The first guide index from 0 whose test passes; -1 when none.
template <typename Test>
int FirstIndex(Test test) {
  for (int i = 0; i <= LastIndex(); ++i) {
    if (test(RefWines[size_t(i)])) return i;
  }
  return -1;
}

// A barcode line holds the barcode as one of its items.
bool LineHolds(const std::string& line, const std::string& wanted, const std::string& typed) {
  TStrList items;
  StrCsvToList(line, items);
  for (const std::string& item : items) {
    if (item == wanted) return true;
  }
  // The second form to try: "0123" typed gives wanted "123" and then "0123"; "123" typed also
  // tries "0123".
  const std::string other = typed != wanted ? typed : "0" + wanted;
  for (const std::string& item : items) {
    if (item == other) return true;
  }
  return false;
}

// The guide wine d taken over when it is of the record's winery (or
// always, without the test): the variety, an empty region and the
// consensus number.
bool TakeOver(int d, TBodrel& record, TWineFilter& filter, uint32_t& consensus, bool testWinery) {
  TBodrel g;
  RefRecordToBodrel(d, 0, g);
  // The names must be equal to the letter. On a mismatch neither record nor filter has been
  // touched, so the caller can go on to its next step.
  if (testWinery && g.Wine.Names.Winery != record.Wine.Names.Winery) return false;
  filter.Wine.Names.Variety = record.Wine.Names.Variety = g.Wine.Names.Variety;
  filter.Wine.Names.Region.clear();
  consensus = g.Wine.ConsensusNumber;
  return true;
}

}  // namespace

int RefIndexOfKVLID(uint32_t id) {
  return FirstIndex([&](const TGuideRecordBytes& r) { return Field32(r, KvlAt) == id; });
}

int RefIndexOfWineryNumber(int wineryNumber) {
  if (wineryNumber < 0 || wineryNumber > 0xFFFF) return -1;
  return FirstIndex([&](const TGuideRecordBytes& r) { return Field16(r, WineryAt) == uint32_t(wineryNumber); });
}

int RefIndexOfBarcode(const std::string& barcode) {
  const std::string typed = StrTrim(barcode);
  const std::string wanted = StrStripLeadingZeros(typed);
  if (wanted.empty() || wanted[0] < '0' || wanted[0] > '9') return -1;
  const TStrList& lines = RefBarcodes.StringList();
  int number = -1;
  for (size_t i = 0; i < lines.size() && number < 0; ++i) {
    // The plain substring test spares most lines the splitting. It loses nothing, as both forms
    // LineHolds accepts contain the wanted digits.
    if (lines[i].find(wanted) != std::string::npos && LineHolds(lines[i], wanted, typed)) number = int(i);
  }
  if (number <= 0 || number > 0xFFFF) return -1;
  return FirstIndex([&](const TGuideRecordBytes& r) { return Field16(r, BarcodeAt) == uint32_t(number); });
}

int RefFindNameIndex(const std::string& winery, const std::string& label, const std::string& variety) {
  const std::string w = RefStored(winery), l = RefStored(label), v = RefStored(variety);
  const int n = w.empty() ? -1 : RefWineryIndex(w);
  if (n <= 0) return 0;
  // An empty label or variety is number 0 and matches only records holding 0 there; a text not in
  // its list gives a negative number and ends the search.
  const int labelNumber = l.empty() ? 0 : RefLabelNumber(l);
  const int varietyNumber = v.empty() ? 0 : RefLineOf(RefVarieties.StringList(), v);
  if (labelNumber < 0 || varietyNumber < 0) return 0;
  for (int i = std::max(RefFirstIndexOfLetter(w), 0); i <= LastIndex(); ++i) {
    const TGuideRecordBytes& r = RefWines[size_t(i)];
    if (Field16(r, WineryAt) == uint32_t(n) && Field16(r, LabelAt) == uint32_t(labelNumber) &&
        Field16(r, VarietyAt) == uint32_t(varietyNumber)) {
      return i;
    }
  }
  return 0;
}

int RefFindExactNames(TBodrel& record, const std::string& winery, const std::string& label,
                      const std::string& variety) {
  const int index = RefFindNameIndex(winery, label, variety);
  if (index > 0) RefRecordToBodrel(index, 0, record);
  else record = BlankBodrel;
  return index;
}

int RefFindExactWine(TBodrel& record, const TWineFilter& filter) {
  const TWineStrings& n = filter.Wine.Names;
  return RefFindExactNames(record, n.Winery, n.Label, n.Variety);
}

int RefWineryRecordList(const std::string& winery, std::vector<int>& indexes) {
  indexes.clear();
  const int n = winery.empty() ? -1 : RefWineryIndex(RefStored(winery));
  if (n < 0) return n;
  const int last = std::min(RefEndIndexOfLetter(winery), LastIndex());
  // The letter range only narrows the walk and reaches one record past each end; the winery number
  // decides.
  for (int i = std::max(RefFirstIndexOfLetter(winery), 0); i <= last; ++i) {
    if (Field16(RefWines[size_t(i)], WineryAt) == uint32_t(n)) indexes.push_back(i);
  }
  return n;
}

std::string RefBlendOrVariety(const std::string& variety) {
  if (variety.find(',') != std::string::npos) return "Blend";
  // The added blanks let "Blend" match as a whole word at either end too: "Red Blend" is a blend,
  // "Blended" is not.
  if (StrFindText(" " + variety + " ", " Blend ") != std::string::npos) return "Blend";
  for (const char* blend : {"Rouge", "Blanc", "Rose", "Sparkling", "Champagne"}) {
    if (variety == blend) return "Blend";
  }
  return variety;
}

int RefIndexOfFuzzy(const TBodrel& record) {
  TBodrel clean = record;
  RefCleanWineName(clean, true);
  std::vector<int> candidates;
  RefWineryRecordList(clean.Wine.Names.Winery, candidates);
  const std::string blend = RefBlendOrVariety(clean.Wine.Names.Variety);
  // The label as typed counts too: cleaning takes the variety's words out
  // of a label, and a guide label may hold them.
  const std::string& typed = record.Wine.Names.Label;
  for (int i : candidates) {
    // Only the low 24 bits are the consensus number, so 0x05000000 counts as none. Testing the raw
    // bytes first avoids unpacking records that cannot qualify.
    if ((Field32(RefWines[size_t(i)], ConsensusAt) & 0xFFFFFF) == 0) continue;
    TBodrel g;
    RefRecordToBodrel(i, 0, g);
    const std::string& label = g.Wine.Names.Label;
    if ((StrSameText(label, clean.Wine.Names.Label) || StrSameText(label, typed)) &&
        StrSameText(RefBlendOrVariety(g.Wine.Names.Variety), blend)) {
      return i;
    }
  }
  return -1;
}

int RefConsensusIndexOfKVLIDorBarcode(TBodrel& record) {
  const std::string barcode = StrTrim(StrCsvGetItem(0, record.Data.Barcode));
  const uint32_t kvl = record.Wine.KvlWineID;
  TWineFilter filter;
  MainRecordToFilter(record, filter);
  filter.Wine.Names.Region.clear();
  LogTrace("> RefConsensusIndexOfKVLIDorBarcode");

  int d = record.Wine.DrovelID > 0 ? RefIndexOfWineID(record.Wine.DrovelID) : -1;
  if (d < 0 && kvl != 0) d = RefIndexOfKVLID(kvl);
  LogTrace("  RefIndexOfKVLID " + std::to_string(d));
  uint32_t consensus = 0;
  if (d > 0) {
    LogTrace("  ID2Record");
    if (!TakeOver(d, record, filter, consensus, true)) d = -1;
  }
  // A wine found without a consensus number does not settle the search; the barcode may lead to
  // one that has it.
  if (d < 0 || consensus == 0) {
    if (!barcode.empty()) d = RefIndexOfBarcode(barcode);
    LogTrace("  RefIndexOfBarcode " + std::to_string(d));
    if (d > 0 && !TakeOver(d, record, filter, consensus, true)) d = -1;
  }
  if (d < 0 || consensus == 0) {
    LogTrace("  RefIndexOfFuzzy ----");
    d = RefIndexOfFuzzy(record);
    LogTrace("  RefIndexOfFuzzy " + std::to_string(d));
    // No winery test here: the candidates already belong to the cleaned winery, whose name may
    // differ from the record's own.
    if (d > 0) TakeOver(d, record, filter, consensus, false);
  }

  // The record's own ratings are taken out of the filter, since the search is to supply the
  // guide's.
  filter.Wine.Best = YearByteNone;
  filter.Wine.Merit = 0;
  filter.Wine.Alcohol = 0;
  filter.Wine.RatingByte = 0;
  filter.Wine.RefRating = 0;
  TBodrel found = BlankBodrel;
  int h = 0;
  // The slot may be unset; h then stays 0 and the wine found above is the result.
  if (RulesSlots.IOBodrelSearch) {
    h = RulesSlots.IOBodrelSearch(std::string(), found, nullptr, filter, 0, SearchWholeFile, SearchWholeFile,
                                  SearchSourceGuide);
  }
  LogTrace("  AccessExact " + std::to_string(h));
  if (h != 0) {
    TWinedata& w = record.Wine;
    w.Vintage = found.Wine.Vintage;
    w.Best = found.Wine.Best;
    w.Merit = found.Wine.Merit;
    w.Alcohol = found.Wine.Alcohol;
    w.RatingByte = found.Wine.RatingByte;
    // A zero here leaves the number taken over from the guide wine in place.
    if (found.Wine.ConsensusNumber != 0) consensus = found.Wine.ConsensusNumber;
  }
  // The index from the search, being of the wanted vintage, goes before d.
  if (h == 0 && d > 0) h = d;
  if (h <= 0) {
    record.Wine.ConsensusNumber = 0;
    h = -1;
  } else {
    RefSetConsensusIndex(record.Wine, consensus);
  }
  LogTrace("< RefConsensusIndexOfKVLIDorBarcode");
  return h;
}

}  // namespace drovel
