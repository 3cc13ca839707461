/*
 * Turns clicks on grid rows into a selection held in two parallel lists, where one index stands
 * for the same row and its record. Select changes both through Clear and Add. The anchor marks the
 * fixed end of a Shift range.
 */
#include "mainwindow/TMultiSelectClass.h"

#include <algorithm>

#include "common/Csv.h"
#include "mainwindow/MainStandins.h"

namespace drovel {

TMultiSelect::TMultiSelect() : RowRecord(BodrelGridRowRecord) {}

void TMultiSelect::Destroy() {
  rows_.clear();
  records_.clear();
  anchor_ = -1;
}

void TMultiSelect::Clear() {
  rows_.clear();
  records_.clear();
}

bool TMultiSelect::IsSelected(int row) const {
  return std::find(rows_.begin(), rows_.end(), std::to_string(row)) != rows_.end();
}

int TMultiSelect::SelectedRowToID(const std::string& row) const {
  auto it = std::find(rows_.begin(), rows_.end(), row);
  if (it == rows_.end()) return -1;
  return std::stoi(records_[size_t(it - rows_.begin())]);
}

std::string TMultiSelect::ToCsv() const { return StrListToCsv(rows_); }

void TMultiSelect::Add(int row) {
  rows_.push_back(std::to_string(row));
  records_.push_back(std::to_string(RowRecord ? RowRecord(row) : 0));
}

void TMultiSelect::Select(int row, TShiftState shift) {
  if (rows_.empty()) anchor_ = row;
  if (shift & ssShift) {
    Clear();
    if (anchor_ < 0) {
      Add(row);
      return;
    }
    // With anchor 5, a Shift click on row 3 selects 3, 4, 5; the anchor stays at 5 for the next
    // one.
    for (int r = std::min(anchor_, row); r <= std::max(anchor_, row); ++r) Add(r);
    return;
  }
  if ((shift & ssRight) && !rows_.empty()) return;
  if (!(shift & ssCtrl)) {
    Clear();
    anchor_ = row;
    Add(row);
    return;
  }
  auto it = std::find(rows_.begin(), rows_.end(), std::to_string(row));
  if (it != rows_.end()) {
    // The record goes first, because erasing from rows_ invalidates the iterator that gives the
    // index.
    records_.erase(records_.begin() + (it - rows_.begin()));
    rows_.erase(it);
  } else {
    Add(row);
  }
}

}  // namespace drovel
