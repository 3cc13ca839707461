#pragma once
// The maturity model of a wine with a vintage and a best (peak) year: six
// dates cut its life into Young, Improving, Drink Now, Mature and Aged;
// from them come the phase word and colour, a maturity index 0..10 and the
// estimated years for Taste Next, Hold Until and Drink By. Dates are
// decimal years; today is DecimalYear.
#include <cstdint>
#include <string>

#include "common/DrovelTypes.h"

namespace drovel {

// Colours in the platform form 0x00BBGGRR.
constexpr uint32_t MaturityYoungColor = 0x008000;
constexpr uint32_t MaturityImprovingColor = 0xCCFFFF;
constexpr uint32_t MaturityDrinkNowColor = 0x00FFFF;
constexpr uint32_t MaturityMatureColor = 0x99CCFF;
constexpr uint32_t MaturityAgedColor = 0x0000FF;
constexpr uint32_t MaturityUnknownColor = 0xFFFFFF;

// Boundary k (0 vintage .. 6 end of the scale) as a decimal year.
double IOBodrelMaturityDate(const std::string& file, const TBodrel& record, int k);
double IOBodrelMaturityIndex(const std::string& file, const TBodrel& record);
uint32_t IOBodrelMaturityColor(const std::string& file, const TBodrel& record);
// "Young", "Improving", "Drink Now", "Mature", "Aged"; empty for white.
std::string MaturityWordOfColor(uint32_t color);
std::string MaturityWordOfLetter(const std::string& letter);
// The year of boundary k as four digits; empty without vintage or best year.
std::string IOBodrelEstimateYearText(const TBodrel& record, int k);

// A date text as a decimal year.
double MaturityDecimalYearOf(const std::string& dateText);

// The model itself, shared by the two record forms.
struct TMaturityInput {
  bool HasVintage = false;
  bool HasBest = false;
  int Vintage = 0;
  int Best = 0;
  std::string HoldUntil;
  std::string DrinkBy;
  // The list form: Hold Until years read as they stand, Drink By only up
  // to the end of the scale, and a plain Drink By year written back as a
  // date.
  bool ListForm = false;
};
struct TMaturityModel {
  double B[7] = {};
  bool Valid = false;
  bool DrinkByRewritten = false;
  std::string DrinkBy;  // the rewritten Drink By
};
TMaturityModel MaturityBoundaries(const TMaturityInput& input);
double MaturityBoundary(const TMaturityModel& model, int k);
double MaturityIndex(const TMaturityModel& model, const TMaturityInput& input, int8_t vintageByte,
                     int8_t bestByte, double today);
char MaturityLetter(const TMaturityModel& model, const TMaturityInput& input, double today);
uint32_t MaturityColorOfLetter(char letter);

}  // namespace drovel
