#pragma once
// The years from vintage to peak of the loaded guide's wines, summed once
// by variety, region and vintage, for a run that estimates many wines'
// peaks: the estimate's mean span of the guide wines of a variety (and a
// region) without a pass over the whole guide for each wine.
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace drovel {

class TRefPeakSpans {
 public:
  // The mean span in years (rounded to nearest, ties to even) of the
  // vintages of the guide wines whose variety holds the variety text and
  // whose region holds the region text (ignoring case; an empty text holds
  // any), of the one vintage byte or, for YearByteNone, of all; a vintage
  // counts when it has a year and a later best year. YearByteNone when
  // fewer than two count.
  int8_t MeanSpan(int8_t vintage, const std::string& variety, const std::string& region);

 private:
  struct TSum {
    double Years = 0;
    int Count = 0;
  };
  struct TGroup {
    std::string Variety, Region;  // stored forms
    std::map<int8_t, TSum> ByVintage;
  };
  struct TTable {
    const void* Data = nullptr;  // the guide's records it was built from
    int Records = -1;
    std::vector<TGroup> Groups;
  };
  TTable& Current();
  std::unordered_map<std::string, TTable> tables_;  // by country
};

}  // namespace drovel
