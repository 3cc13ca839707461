#pragma once
// The distinct values the open bodrel's records use in the fields that
// offer choices: rebuilt at every open, grown by every wine added, never
// shrunk while the bodrel stays open.
#include <array>
#include <string>

#include "common/DrovelTypes.h"

namespace drovel {

enum TDropdownList {
  DropdownBarcodes = 0,
  DropdownCountries = 2,
  DropdownWineries = 3,
  DropdownLabels = 4,
  DropdownVarieties = 5,
  DropdownRegions = 6,
  DropdownRackNames = 7,
  DropdownRackColumns = 8,
  DropdownRackRows = 9,
  DropdownUserFields = 10,  // user fields 1 to 10 are lists 10 to 19
  DropdownListCount = 20,
};

// Each list sorted without regard to case, each value once.
inline std::array<TStrList, DropdownListCount> DropdownLists;

// Adds the text (decoded from its stored form) unless the sorted list
// already holds it in any case.
void MainListAddUnique(TStrList& sorted, const std::string& stored);
// The list of a field offering the bodrel's values (user fields 1 to 10,
// rack name, column and row); -1 for any other field.
int DropdownListOfField(int field);

}  // namespace drovel
