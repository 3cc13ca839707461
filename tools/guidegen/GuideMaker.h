#pragma once
// Made-up wine guides: wineries, labels, regions, vintages, barcodes,
// ratings and winery details of a country, the same for the same seed,
// written in the guide's file formats.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "GuideWriter.h"

namespace drovel::guidegen {

// Where a country's variety names come from.
enum class TTypeFile {
  Own,       // its own "type.dat"
  Redirect,  // a "type.dat" that names the shared "VARIETY.INI"
  None,      // no "type.dat": the shared list
};

struct TMakeOptions {
  std::string Code = "AUS";
  uint64_t Seed = 2019;
  int Wines = 20000;
  int GuideYear = 2019;
  TTypeFile TypeFile = TTypeFile::Own;
};

// One year of a wine as the guide holds it.
struct TMadeVintage {
  int Year = 0;
  int Best = 0;  // 0: none
  int Merit = 0;
  int Rating = 0;
};

// One wine, texts in Windows-1252 as the user reads them.
struct TMadeWine {
  std::string Winery, Label, Variety;
  int WineryIndex = 0;  // into TMadeGuide::Wineries
  std::vector<TMadeVintage> Vintages;  // entries in rising years; gaps are derived
  bool KeepDistanceAsMinus128 = false;
  std::vector<std::string> Barcodes;   // one barcode line, empty for none
  std::string Consensus;               // "a,b,c,d,e", empty for none
  std::string Notes;                   // empty for none
  std::string NotesClosing;            // a shared closing sentence, empty for none
  TGuideRecord Record;                 // numbers filled when the guide is laid out
};

struct TMadeWinery {
  std::string Name;
  int Region = 0;  // line of the region list
  bool HasDetails = true;
  std::map<int, std::string> Items;  // detail items by number
  std::string DataByYear;
  std::string Notes;                 // the heading of its details entry; empty for none
};

struct TMadeGuide {
  TMakeOptions Options;
  std::vector<std::string> Regions;    // line 0 empty
  std::vector<std::string> Varieties;  // the list the records number; line 0 empty
  std::vector<std::string> Labels;     // line 0 empty; in order of first use
  std::vector<std::string> BarcodeLines, ConsensusLines;  // line 0 empty
  std::vector<TMadeWinery> Wineries;   // in winery-number order from 1 (entry 0 unused)
  std::vector<TMadeWine> Wines;        // in record order from 1 (entry 0 unused)
  int VintageEntries = 0;
};

// File name (as the Ref folder holds it) to its bytes.
using TFiles = std::map<std::string, std::string>;

TMadeGuide MakeGuide(const TMakeOptions& options);
// Puts the wines in record order (by winery name, label and variety) and
// numbers the wineries, labels, varieties (of g.Varieties), barcode and
// consensus lines, the vintage-map entries and the wine-guide identifiers
// (from wineIDBase); nextKvl gives a wine its price-service identifier (0:
// the one it has). Each wine's WineryIndex points into wineries.
void LayOutGuide(TMadeGuide& g, const std::vector<TMadeWinery>& wineries, std::vector<TMadeWine> wines,
                 uint32_t wineIDBase, const std::function<uint32_t()>& nextKvl);
TFiles GuideFiles(const TMadeGuide& guide);
// "COUNTRY.TXT", "RESELLER.TXT", "VARIETY.INI" and "VARIETALNOTES.HXT".
TFiles SharedFiles();

// One note of "VARIETALNOTES.HXT".
struct TVarietalNote {
  const char* Variety;
  const char* Related;  // empty for none
  const char* Note;
};
// The notes as the file holds them (line 0 is the file's heading).
const std::vector<TVarietalNote>& VarietalNotes();
// The file itself, scrambled under the key.
std::string VarietalNotesFile(uint32_t key);
// The variety names of the shared list (line 0 empty).
std::vector<std::string> SharedVarieties();
// The options of the four shipped guides.
std::vector<TMakeOptions> ShippedGuides(uint64_t seed);

// False (and why) when a file cannot be written.
bool WriteFiles(const TFiles& files, const std::string& folder, std::string& error);

}  // namespace drovel::guidegen
