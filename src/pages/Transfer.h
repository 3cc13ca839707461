#pragma once
// Moving and copying wines from the open bodrel to another bodrel file:
// one bottle, all bottles of a record, a record's details without stock,
// and records in bulk. The open (source) bodrel is saved and closed while
// the target is open, and opened again afterwards, whatever happened.
#include <string>

#include "common/DrovelTypes.h"

namespace drovel {

// What moves, as the Bodrel page or a rule gives it.
struct TTransferWine {
  std::string Notes1, Notes2, WineryDetails;
  int Bottles = 0;
  int PerCase = 0;
  std::string Tag;  // the bottle that moves, when one does
  std::string UserField1, UserField2, Purchased;
  float Price = 0;
  // The Modified date of the wine's new record there; empty: today.
  std::string Modified;
};

// The core: the wine at the position of the source (empty: the open
// bodrel) goes to the target, merged into a record of the same wine there
// or added; a move (takeOut) lowers the source record found by the filter.
// record is used as it is when its number is the position, else the
// record is read from the source. out receives the target's record of the
// wine when there is one. True when the wine reached the target.
bool BodrelTransfer(const std::string& target, TBodrel& out, const std::string& source, const TWineFilter& filter,
                    const TBodrel& record, bool separateRecord, int position, const TTransferWine& wine,
                    bool takeOut);

// The Bodrel page's wine to a bodrel chosen in a file dialog, as many
// bottles as the page's record counts; true when it was transferred.
bool BodrelTransferOneBottle();
// Record n, shown on the Bodrel page, with all its bottles to a chosen
// bodrel; the chosen file (empty when cancelled). transferred tells
// whether the wine reached it.
std::string BodrelMoveRecordTo(int position, bool takeOut, bool* transferred = nullptr);
// Record n's details without stock to a chosen bodrel; false only when the
// program is closing.
bool BodrelCopyRecordTo(int position);
void BodrelMoveZeroStockWines();
void BodrelMoveAllWines();
// Records of the open bodrel (every one, or those without bottles) to the
// target; those that reached it leave the source.
void BodrelMoveRecordsTo(const std::string& target, bool allRecords);

// The Bodrel grid's pop-up commands on the selected row.
void PagesMoveOneBottleClick();
void PagesCopyRecordClick();
void PagesMoveAllBottlesClick();
void PagesMoveRecordClick();
// Move (true) or copy (false) the selected row's record with all its
// bottles; the chosen file, empty when none was chosen.
std::string MainMoveOrCopyRecord(bool move);

}  // namespace drovel
