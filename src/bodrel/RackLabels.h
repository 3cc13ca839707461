#pragma once
// Rack descriptions and location labels, as the record fields read and
// store every bottle's column and row: a rack's definition line in the
// open bodrel's Racks list, the one-entry cache through which racks are
// found by name, and the labels of a 1-based cell index ("12", "AA",
// "3 B", "C:C", "2.3/4") in both directions. They live with the records,
// below the tags and racks code, because every field read needs them.
#include <cstdint>
#include <string>

namespace drovel {

// One rack as its definition line describes it.
struct TRack {
  std::string sDefinition;  // the definition line it was read from
  std::string sRackName;
  std::string sLayout;      // rows separated by commas, one cell character per column
  int32_t iRowDepth = 1;    // positions one behind another in a physical row
  bool bRowAlpha = false;   // rows labelled with letters
  bool bColAlpha = false;   // columns labelled with letters
  bool bActive = false;
  bool bLeftView = true;
  bool bVisible = false;
  bool bLayoutChanged = false;
};

// The layout of a rack line without one: 12 rows of 12 empty cells.
std::string RackDefaultLayout();

void RackClear(TRack& rack);
// Line n of the Racks list (RackLines); an empty rack when n is out of range.
void RackReadDefinition(TRack& rack, int n);
// The same from a definition line: an empty layout is the default one,
// missing label styles and depth come from the settings, depth "Y" is 2.
void RackReadDefinitionLine(TRack& rack, const std::string& line);
// The rack of that name (ignoring case), else the first rack. Racks found
// are kept until RackInvalidateCache.
void RackFindRack(TRack& rack, const std::string& name);
// As RackFindRack, filling only the label style (letters and depth), which
// is all that reading a bottle's labels needs.
void RackFindRackStyle(TRack& rack, const std::string& name);
void RackInvalidateCache();

// The label of index n: letters or numbers, with the suffix of depth d.
std::string RackLocationLabel(int n, bool alpha, int depth);
// The 1-based index of a label; 0 for an empty one.
int RackLabelToIndex(const std::string& label);
std::string RackColumnLabel(const TRack& rack, int index);
std::string RackRowLabel(const TRack& rack, int index);
std::string RackNormaliseColumnLabel(const TRack& rack, const std::string& label);
std::string RackNormaliseRowLabel(const TRack& rack, const std::string& label);

// A bottle's place as the position fields show it: the rack name, ":"
// after a non-empty name, the first label, "-" only between two labels,
// the second label.
std::string RackPositionText(const std::string& name, const std::string& first, const std::string& second);

}  // namespace drovel
