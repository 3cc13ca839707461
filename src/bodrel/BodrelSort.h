#pragma once
// Sorting the open bodrel: the file order by up to eight fields, each
// ascending or descending, and the access order, which only visits the
// records in such an order. Both rest on one order builder.
#include <array>
#include <atomic>
#include <cstdint>
#include <string>

#include "bodrel/SortKeys.h"
#include "common/CommonTypes.h"
#include "common/DrovelTypes.h"

namespace drovel {

constexpr int SortKeyCount = 8;
using TSortFields = std::array<int, SortKeyCount>;  // field IDs, -1 for none
inline constexpr TSortFields NoSortFields{-1, -1, -1, -1, -1, -1, -1, -1};

// The sort key of one field of a record; a fixed text, when given, stands
// for the field's text. The direction is applied when entries compare.
TSortKeyPart IOBodrelFieldSortKey(const std::string& file, TBodrel& record, int field, const std::string& fixed,
                                  int bottle);

// The result list: the record numbers in the new order, or (per bottle)
// "record,bottle" with an empty bottle for a record without bottles. A
// blank or missing direction letter is ascending, any other descending.
void IOBodrelBuildSortOrder(const std::string& file, TBodrel& work, bool perBottle, TStrList& result,
                            const std::string& letters, const TSortFields& keys);

// Puts the open bodrel's records into the new order and renumbers them.
// Does nothing while storage is busy or another sort runs.
void IOBodrelSort(const std::string& letters, const TSortFields& keys);

// Old record number -> new position of the last file sort; 0 for none.
inline std::array<int16_t, 4001> SortPositionMap{};
inline std::atomic<bool> BodrelSortRunning{false};

// The access order: position -> record number, entries 1..4000.
inline std::array<int16_t, 4001> AccessOrderMap{};
inline bool AccessOrder = false;
inline bool AccessOrderResetBlocked = false;
void IOBodrelAccessSETSortOrder(const std::string& file, TBodrel& work, const std::string& letters,
                                const TSortFields& keys);
void IOBodrelAccessResetSortOrder();
void IOBodrelBlockResetSortOrder();
void IOBodrelUnblockResetSortOrder();

}  // namespace drovel
