#pragma once
// Loading the wine guide of a country: its label list, record file and
// vintage map at once, its other lists on first use; the index of guide
// records by a winery's initial letter; the rating lines.
#include <array>
#include <cstdint>
#include <string>

#include "common/CommonTypes.h"

namespace drovel {

// Label names from "labl.dat" (line n is label n) and the same names sorted
// for the Add Wine page's label list.
inline TStrList RefLabels;
inline TStrList RefLabelDropDown;
// For each initial letter A..Z of a winery name, the first and last guide
// record whose winery begins with it.
inline std::array<int, 26> RefLetterFirst{};
inline std::array<int, 26> RefLetterLast{};
// The database-failure message was shown in this run.
inline bool RefDatabaseFailureShown = false;
// Counts the loads of a guide, so that what is built from one guide knows
// when another has taken its place.
inline int RefLoadCount = 0;

// The first line of a label in RefLabels, ignoring case; -1 when absent.
int RefLabelNumber(const std::string& label);

// The list sorted ignoring case; equal texts keep their order.
TStrList RefSortedIgnoringCase(const TStrList& list);

// Empties the guide's lists and objects, as at start-up.
void RefCreateContainers();
// Loads the guide of a country (an empty code or "?": "USA"); it becomes
// the user's country. A country without files, or one the country table
// does not list, loads an empty guide.
void RefInitData(const std::string& code);
// A guide put aside by loading another one is kept (the last two), and
// taken back by RefInitData while none of its files changed since it was
// read. A writer of guide files may forget them at once.
void RefForgetKeptGuides();
// A guide read from a file changed less than this before is not kept: a
// write within the same tick of the file system's clock could leave the
// file's stamp as it was. Tests shorten it.
inline int64_t RefGuideSettleNanoseconds = 2000000000;
// False (after the database-failure message, once per run) when wines were
// loaded without a valid vintage map; the guide is then cut to one wine.
bool RefCheckVintageFile();

// The guide records to scan for a winery name: from RefFirstIndexOfLetter
// to RefEndIndexOfLetter, both within 0..RefRecords.
int RefFirstIndexOfLetter(const std::string& winery);
int RefEndIndexOfLetter(const std::string& winery);

// The rating line of a consensus number, decoded; empty when out of range.
std::string RefConsensusText(uint32_t number);
// The number of a rating line (appended to the loaded list when new); 0 for
// an empty text or when no 24-bit number is left.
uint32_t RefConsensusNumber(const std::string& text);

}  // namespace drovel
