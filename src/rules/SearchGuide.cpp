#include "rules/SearchGuide.h"

#include <algorithm>

#include "guide/RefInit.h"
#include "guide/RefLists.h"
#include "guide/RefRecords.h"

namespace drovel {

namespace {

uint32_t Number16(const TGuideRecordBytes& r, int at) {
  return uint32_t(r[size_t(at)]) | uint32_t(r[size_t(at + 1)]) << 8;
}

int LastRecord() { return std::max(std::min<int>(RefRecords, int(RefWines.size()) - 1), 0); }

// Reads the guide's own containers at every call, so that a change of
// country is seen at once.
class TLoadedGuideReader : public TSearchGuideReader {
 public:
  int RecordCount() override { return LastRecord(); }
  void RecordToBodrel(int n, TBodrel& record) override { RefRecordToBodrel(n, 0, record); }
  void ReadVintageRun(TWinedata& wine, int step) override {
    const TVintageData v = RefReadVintageRun(wine.VintageMapIndex, step);
    wine.Vintage = v.Vintage;
    wine.Best = v.Best;
    wine.Merit = v.Merit;
    wine.Alcohol = v.Alcohol;
    wine.RatingByte = v.Rating;
  }
  int IndexOfWineID(uint32_t id) override { return RefIndexOfWineID(id); }
  const TStrList& WineryNames() override { return RefWineryData.sWineryName(); }
  bool WineryExists(const std::string& winery) override { return RefWineryData.RefWineryExists(winery); }
  // Records stand in the order of their wineries, which are numbered in
  // that order, and their labels are numbered in the order of first use:
  // the first record from a number on is where its range begins. In a
  // guide in any other order it is still no later than the first record
  // of that number.
  int FirstRecordOfWinery(int wineryNumber) override { return FirstFrom(0, wineryNumber); }
  int FirstRecordFromLabel(int labelNumber) override { return FirstFrom(2, labelNumber); }
  const TStrList& LabelNames() override { return RefLabels; }
  const TStrList& VarietyNames() override { return RefVarieties.StringList(); }
  int FirstIndexOfLetter(const std::string& winery) override { return RefFirstIndexOfLetter(winery); }
  // As RefRecordToBodrel reads them.
  bool NameNumbers(int n, TNameNumbers& numbers) override {
    if (n < 0 || n > RefRecords || size_t(n) >= RefWines.size()) return false;
    const TGuideRecordBytes& r = RefWines[size_t(n)];
    numbers = {Number16(r, 0), Number16(r, 2), Number16(r, 4)};
    return true;
  }

 private:
  // The first record whose number at the offset is at least the given
  // one; 0 when none.
  static int FirstFrom(int at, int number) {
    if (number < 0) return 0;
    for (int i = 1; i <= LastRecord(); ++i) {
      if (Number16(RefWines[size_t(i)], at) >= uint32_t(number)) return i;
    }
    return 0;
  }
};

}  // namespace

std::shared_ptr<TSearchGuideReader> LoadedGuideReader() { return std::make_shared<TLoadedGuideReader>(); }

}  // namespace drovel
