#pragma once
// The guide's names as the Add Wine page offers them: decoded texts, ready
// for a choice box.
#include <string>

#include "common/CommonTypes.h"

namespace drovel {

// The varieties of a variety file that hold no comma (blends written as
// lists are not offered).
TStrList RefVarietyChoices(const std::string& varietyFile);
// The guide's winery names, an empty entry first.
TStrList RefWineryChoices();
// The guide's regions without their country codes, sorted, each once, an
// empty entry first.
TStrList RefRegionChoices();

}  // namespace drovel
