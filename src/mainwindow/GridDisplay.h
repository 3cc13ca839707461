#pragma once
// How wine records become rows of a wine grid: the columns a column list
// names, the texts and colours of a row, group heading rows, the fills of
// the Bodrel and Add Wine grids and the summary line under them.
//
// A fill builds its rows apart from the grid and hands them over in
// batches, serving the window between them; a display requested meanwhile
// cuts it after the rows already written (the request then runs again).
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "bodrel/ListBodrel.h"
#include "common/CommonTypes.h"
#include "common/DrovelTypes.h"
#include "common/RulesSlots.h"
#include "mainwindow/WineGrid.h"

namespace drovel {

constexpr int GridTypeBodrel = 0, GridTypeGuide = 1, GridTypeLog = 4;
constexpr int GridFieldIDs = 275;

// Wine type colours (0xBBGGRR).
constexpr int32_t ColorRedWine = 0x000080, ColorWhiteWine = 0xFFFFFF, ColorSparkling = 0x808000,
                  ColorBlush = 0xCCCCFF, ColorOtherWine = 0x800080, ColorWhite = 0xFFFFFF, ColorBlack = 0x000000,
                  ColorGreen = 0x008000, ColorRed = 0x0000FF;

// The display state of the wine grids: field ID -> grid column (-1 none),
// the group field (-1 none) and the last group heading, the wines shown and
// their bottles and value, the record being shown.
inline std::array<int16_t, GridFieldIDs> GridFieldColumns = [] {
  std::array<int16_t, GridFieldIDs> a{};
  a.fill(-1);
  return a;
}();
inline int GridGroupField = -1;
inline std::string GridLastGroupText;
inline int GridRowsShown = 0;
inline int DisplayBottles = 0;
inline float DisplayValue = 0;
inline int GridCurrentRecord = 0;
inline int DisplayMatchCount = 0;
// The guide's rows of the Add Wine grid (its alternate-bodrel rows follow).
inline int MainAddWineGuideRows = 0;
// The wine the Add Wine page shows was picked from the guide's rows, not
// from another bodrel's.
inline bool AddWineShownFromGuide = true;
// The Bodrel grid's rows -> record numbers (0: a heading row or none).
inline std::vector<int> BodrelGridRowRecordMap;
int BodrelGridRowRecord(int row);
void MainClearBodrelGridRowRecord();

// Builds the field-to-column map from a column list (CSV of field names,
// "Text:<text>" for a literal column). Every non-empty entry takes its own
// column, named field or not, so that headings and data stay together.
void IOBodrelMapGridColumns(TWineGrid* grid, const std::string& columnList);
// Resets the grid to its heading row and one blank row, with the headings
// of the column list (at most 20 columns).
void IOBodrelGridHeadings(TWineGrid* grid, const std::string& columnList);

int32_t IOBodrelTypeLetterColor(const std::string& letter);
int32_t IOBodrelTypeColor(TListRecord& record);
// The cells of one record's row.
TGridRow DisplayThisRow(TListRecord& record, int32_t rowColor, TWineGrid* grid, int type);

// Serves the window while a fill works: a slice of work ends once
// GridFillServeMs have passed since the window was last served.
class TFillServer {
 public:
  TFillServer();
  bool Due() const;
  // Serves the window; false (and cut from then on) when a display was
  // asked for meanwhile, which replaces this one.
  bool Serve();
  bool Cut() const { return cut_; }

 private:
  std::chrono::steady_clock::time_point served_;
  bool cut_ = false;
};

// A fill in progress: rows are kept apart and handed to the grid in
// batches; between batches the window is served.
class TGridFill {
 public:
  // A fresh fill starts from the heading row; otherwise rows follow the
  // grid's last one.
  TGridFill(TWineGrid* grid, int32_t rowColor, int type, bool fresh = true);
  ~TGridFill();
  // Adds a record's row, with a group heading row first when the group
  // value changes. False once the fill is cut.
  bool AddRecord(TListRecord& record);
  // Hands the rows kept to the grid.
  void Flush();
  bool Cut() const { return server_.Cut(); }
  int Wines() const { return wines_; }

 private:
  void Put(TGridRow row, int record);

  TWineGrid* grid_;
  int32_t rowColor_;
  int type_;
  std::vector<TGridRow> rows_;
  std::vector<int> records_;
  int wines_ = 0;
  TFillServer server_;
};
// Runs after the window was served during a fill (tests request a display
// there).
inline std::function<void()> GridFillServed;
// The longest time a fill kept the window waiting, in microseconds.
inline int64_t GridFillLongestHold = 0;
// A fill serves the window at least this often (tests set 0: after every
// record).
inline int GridFillServeMs = 10;

// Fills the grid from a bodrel list; the number of wines shown (a list
// without records shows one blank row and counts 0).
int ListBodrelDisplayAllWines(TListBodrel& list, TWineGrid* grid);
// The same from list position from on: with from above 1 the rows follow
// the grid's rows (a cut fill going on) and the summary counts shownBefore
// wines with them. next receives the first position not shown (the list's
// count when every wine was). The wines this call showed.
int ListBodrelDisplayFrom(TListBodrel& list, TWineGrid* grid, int from, int shownBefore, int& next);
// A whole fill from the bodrel (type 0), the guide (1) or the log (4), by a
// filter; limit 0 the default, below 0 none. The number of wines shown.
// eachMatch sees every match the fill's search reports (a fill that lists
// wines without a search reports none).
int IOBodrelDisplayWines(const std::string& file, TBodrel& record, const TWineFilter& filter, int groupField,
                         int type, const std::string& columnList, int limit, TWineGrid* grid,
                         const TSearchCallback& eachMatch = {});
// Appends one record's row after the grid's last row, with a group heading
// row first when the group field's text changes (source 1 a guide wine, 0
// a bodrel wine).
void IOBodrelGridAddRowGrouped(TBodrel& record, TWineGrid* grid, int source);
// Adds the rows of the alternate bodrel's wines that pass the filter, up
// to the limit, in "Alternate Bodrel Color", drawn as guide rows; the
// number added (the last wine added goes into lastWine). The alternate
// bodrel is "Alternate Bodrel" (empty: the open bodrel); another file is
// read from a copy, and one that is missing or cannot be read adds none.
int IOBodrelDisplayAlternateWines(const TWineFilter& filter, int limit, TWineGrid* grid,
                                  TBodrel* lastWine = nullptr);
// Appends one alternate-bodrel wine's row.
void IOBodrelGridAddAlternateRow(TBodrel& record, TWineGrid* grid);
// The alternate bodrel's records; false when its file cannot be read.
bool IOBodrelAlternateRecords(TListBodrel& records);
// Drops a trailing blank row and shows the summary line (count -1: the
// data rows).
void IOBodrelGridSummary(TWineGrid* grid, bool show, int count);
void IOBodrelGridBlankLastRow(TWineGrid* grid);
void IOBodrelRefreshBodrelGrid();
// Rewrites the Bodrel grid rows that show record n from the stored record;
// a record no row shows refills the grid.
void IOBodrelRefreshRecordRows(int recordNo);
// Record n left the open bodrel: the Bodrel grid's rows of it go, the rows
// of the records after it name their new numbers, and the summary counts
// the rows left.
void IOBodrelGridRecordGone(int recordNo);
// The next (previous) record with stock that passes the filter; the index
// stays where it was when there is none.
void IOBodrelNextMatch(const std::string& file, TBodrel& record, int& index, const TWineFilter& filter);
void IOBodrelPrevMatch(const std::string& file, TBodrel& record, int& index, const TWineFilter& filter);
int IOBodrelListFindOrAdd(TStrList& list, const std::string& text);

// The column lists of the two grids as CSV.
std::string BodrelColumnListText();
std::string AddWineColumnListText();

}  // namespace drovel
