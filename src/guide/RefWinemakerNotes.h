#pragma once
// The guide's winemaker notes of a wine, looked up by its names in the
// guide of the wine's country, and the keeper that puts the user's own
// guide back after another country's was loaded for such a look-up.
#include <string>

#include "common/DrovelTypes.h"

namespace drovel {

// Remembers the loaded guide's country; when it ends, a guide of another
// country loaded meanwhile is replaced by that one again, so that the
// user's country (a setting) and the Add Wine page's guide rows stay as
// they were.
class TRefCountryKeeper {
 public:
  TRefCountryKeeper();
  ~TRefCountryKeeper();
  TRefCountryKeeper(const TRefCountryKeeper&) = delete;
  TRefCountryKeeper& operator=(const TRefCountryKeeper&) = delete;
  // Loads the guide of a listed country unless it is the loaded one.
  void Load(const std::string& code);

 private:
  std::string country_;
};

// A wine's country: the code its region begins with when the country table
// lists it, else its stored code.
std::string RefCountryOfWine(const TBodrel& wine);

// The guide's notes of the wine the filter names (its wine notes, else its
// winery's, with the varietal notes), else the winery notes of a wine of
// the same winery; empty when the guide has neither. The filter is changed
// on the way, as the look-up loosens it.
std::string LoadWinemakerNotes(TWineFilter& filter);

}  // namespace drovel
