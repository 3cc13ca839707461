#pragma once
// The rack views of the tags and racks dialog as a cell model: every cell of
// a shown rack with its state, the type letter of the bottle in it and the
// record that owns that bottle. The widgets only draw this model and map
// the mouse to cells; everything that changes a cell happens here.
#include <functional>
#include <string>
#include <vector>

#include "common/DrovelTypes.h"
#include "bodrel/RackLabels.h"

namespace drovel {

// The largest rack a view shows: columns, layout rows and row depth.
constexpr int RackMaxColumns = 675;
constexpr int RackMaxRows = 500;
constexpr int RackMaxDepth = 99;

enum class TCellState : uint8_t { Empty, OtherWine, ThisWine, Unavailable };

struct TRackCell {
  TCellState State = TCellState::Empty;
  char Letter = 'o';  // the stored layout character: 'o', '_' or a type letter
  int Occupancy = 0;  // 1-based record number of the bottle there, 0 for none
  bool Highlit = false;
};

// One view. Column 0 and row 0 carry the labels, so a rack of C columns
// and R rows has a grid of C + 1 by R + 1.
struct TRackView : TRack {
  int Cols = 2;
  int Rows = 2;
  std::vector<std::vector<TRackCell>> Cells;  // [row][column]
  // The first visible column and row (1-based), kept by the widget.
  int LeftCol = 1;
  int TopRow = 1;

  void Reset(int cols, int rows);
  // Grows the grid so that (c, r) exists; never past the view's limits.
  void Grow(int c, int r);
  bool Holds(int c, int r) const { return c >= 0 && r >= 0 && c < Cols && r < Rows; }
  TRackCell& At(int c, int r) { return Cells[size_t(r)][size_t(c)]; }
  const TRackCell& At(int c, int r) const { return Cells[size_t(r)][size_t(c)]; }
};

// The record the dialog edits (TagDialogRecord) by its number in the open
// bodrel (0: a record not stored yet), and as it came in.
inline int TagDialogRecordNumber = 0;
inline TBodrel TagIncomingRecord = BlankBodrel;

inline TRackView RackLeftView;
inline TRackView RackRightView;

// What the dialog's widgets are told: a view's cells changed, and the tag
// list must be filled again. Empty: no widget shows them.
struct TRackViewHooks {
  std::function<void(TRackView&)> Repaint;
  std::function<void()> TagGridChanged;
};
inline TRackViewHooks RackViewHooks;
void RackViewRepaint(TRackView& view);

// The view cleared to an empty 2 x 2 grid with no rack.
void RackViewClear(TRackView& view);
// Shows the rack in the view: its layout, then every bottle placed in it,
// the edited record (EditedNumber, TagDialogRecord) as "this wine". With
// writeBack a changed layout of the view is stored first.
void RackDisplayRack(TRackView& view, const std::string& name, bool writeBack);
// Drops the places kept of the lines, so the next showing reads every line
// as the first after an open does (benchmarks).
void RackViewForgetLines();
// Stores the view's layout as the rack's definition when it changed.
void RackWriteDisplayedRack(TRackView& view);
// Paints one cell (column and row above 0), growing the grid to it.
void DoTagPaintCell(TRackView& view, int c, int r, TCellState state, char letter);
// Columns and rows of the rack (labels excluded), kept within the limits;
// a column or row that holds a bottle is never cut. The counts reached.
void DoTagResizeRackView(TRackView& view, int columns, int rows);

// The labels of the view's column and row c, r.
std::string RackViewColumnLabel(const TRackView& view, int c);
std::string RackViewRowLabel(const TRackView& view, int r);

// Highlights of empty places and of places more than one bottle claims.
inline bool RackEmptyHighlightOn = false;
inline bool RackDuplicateHighlightOn = false;
void RackPaintRecordBottles(TRackView& view);
void RackResetEmptyCells(TRackView& view);
void RackHighlightEmptyLocations(TRackView& view);
// Highlights the places of the view's rack that more than one bottle of the
// bodrel claims (the edited record as it stands); their count.
int RackDuplicateLocations(TRackView& view);

}  // namespace drovel
