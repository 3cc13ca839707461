#pragma once
// "Match Food with Wine": the wines of the open page's grid narrowed to
// those whose variety suits a food and its preparation, of the chosen
// wine colours.
#include <string>

#include "common/CommonTypes.h"

namespace drovel {

// The wine style buttons' captions and the type mask each stands for.
int DoFoodTypeMask(const std::string& wineStyle);
// The captions of the fourteen style buttons for a food (empty: hidden).
TStrList DoFoodStyleCaptions(const std::string& food);
// The page's filter with the food-match lines becomes the grid's filter,
// and a display is asked for.
void DoFoodApplyFilter(const std::string& food, const std::string& style, const std::string& wineStyle,
                       bool alternates);

}  // namespace drovel
