#pragma once
// The rows selected in the Bodrel grid, each with the record number that the
// row showed when it was selected, so that commands can act on several
// records at once.
#include <functional>
#include <string>
#include <vector>

namespace drovel {

// Keys and mouse buttons held during a click.
using TShiftState = unsigned;
constexpr TShiftState ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32, ssDouble = 64;

class TMultiSelect {
 public:
  TMultiSelect();
  void Destroy();
  void Clear();
  int Count() const { return int(rows_.size()); }
  bool IsSelected(int row) const;
  // The rows as decimal texts, in selection order.
  const std::vector<std::string>& SelectedRows() const { return rows_; }
  // The record number kept for the row; -1 when the row is not selected.
  int SelectedRowToID(const std::string& row) const;
  std::string ToCsv() const;
  // A click on the row: Shift extends from the anchor, Ctrl adds or
  // removes, a right click keeps a selection.
  void Select(int row, TShiftState shift);
  int Anchor() const { return anchor_; }

  // The record number a grid row shows now.
  std::function<int(int row)> RowRecord;

 private:
  void Add(int row);
  std::vector<std::string> rows_, records_;
  int anchor_ = -1;
};

}  // namespace drovel
