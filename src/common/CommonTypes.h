#pragma once
// Small types that every layer shares.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace drovel {

using TStrList = std::vector<std::string>;

// Print option flags (0 or 1) of bodrel and guide reports; slot 21 holds the
// number of vintages to print instead of a flag.
constexpr int PrintVintagesSlot = 21;
using TPrintOptions = std::array<int, 33>;

// The valuation block: "Calculate" and the value estimation factors.
struct TValuation {
  int16_t Method = 0;
  double Rating = 0;
  double Inflation = 0;
  double Young = 0;
  double Improving = 0;
  double Mature = 0;
  double Aged = 0;
};

}  // namespace drovel
