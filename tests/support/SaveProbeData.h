#pragma once
// The bodrel that the crash test saves: the old content a test writes first
// and the new content that the child process saves over it, both made the
// same way in both processes.
#include <string>

#include "bodrel/BodrelFields.h"
#include "bodrel/BodrelIO.h"
#include "common/CommonTypes.h"
#include "common/FieldNames.h"
#include "common/IniFile.h"
#include "common/Init.h"
#include "common/LineCodec.h"
#include "common/SettingsBodrel.h"
#include "common/Utils.h"

namespace drovel::test {

constexpr int ProbeRecords = 2000;
constexpr int ProbeOldLogEntries = 3000;
constexpr int ProbeNewLogEntries = 400;

inline std::string ProbeBodrel() { return BodrelsFolder + "Home.bxt"; }
// The name the save-as probe saves under.
inline std::string ProbeCopy() { return BodrelsFolder + "Copy.bxt"; }

inline TBodrel ProbeWine(int i, int version) {
  TBodrel r = BlankBodrel;
  r.RecordID = int16_t(i);
  r.Wine.Names = {"Winery " + std::to_string(i), "Label " + std::to_string(version), "Shiraz", "AUS Barossa"};
  r.Wine.Vintage = r.Wine.GuideVintage = int8_t(i % 20);
  r.Wine.TypeBits = uint8_t(1 << (i % 5));
  r.Wine.Value = float(i % 50) + 0.5f;
  r.Data.Qty = int16_t(i % 7 + version);
  r.Data.Barcode = "0" + std::to_string(9300000 + i);
  r.Data.Modified = "1 Jan 2021";
  r.Data.UserNotes1 = "Version " + std::to_string(version) + " notes of wine " + std::to_string(i) + "\r\n" +
                      std::string(300, char('a' + i % 26));
  r.Data.Log = "Added\r\n";
  return r;
}

inline std::string ProbeLogLine(int n) {
  return "2021,3," + std::to_string(n % 28 + 1) + ",R,2015,Winery " + std::to_string(n) +
         ",Label,Shiraz,2,1,10.00,10.00,1,2,3,4,5,15,0,'T1','Main','A','1',,,,,,,,,,,";
}

// The lines of a version as the open bodrel holds them.
inline TStrList ProbeLines(int version) {
  TStrList lines{StrEncodeLine(IOBodrelFieldHeaderLine())};
  for (int i = 1; i <= ProbeRecords; ++i) {
    lines.push_back(StrEncodeLine(IOBodrelRecordToCsvLine(ProbeBodrel(), ProbeWine(i, version), RecordLineFieldIDs.data())));
  }
  return lines;
}

inline TStrList ProbeLogLines(int entries) {
  TStrList lines{LogHeaderLine()};
  for (int n = 1; n <= entries; ++n) lines.push_back(ProbeLogLine(n));
  return lines;
}

// Makes the lines the open bodrel, as an open would leave it, with the log
// loaded and holding the given lines, of which the first savedCount count as
// written.
inline void ProbeOpen(const TStrList& lines, const TStrList& logLines, int savedCount) {
  const std::string file = ProbeBodrel();
  BodrelLines = lines;
  RackLines = {"Main,\"ooooo,ooooo\",Y,N,1"};
  OpenBodrelFile = BodrelFileName = file;
  BodrelIsOpen = true;
  BodrelOpenFailed = false;
  BodrelFormatLetter = "C";
  PendingRecord = TPendingRecord();
  LogCloseLogfile();
  LogOpenLogfile(file);
  LogLines = logLines;
  LogSavedCount = savedCount;
  BodrelChanged = true;
}

// Where the test leaves the new version for the probe.
inline std::string ProbeNewLinesFile(const std::string& root) { return root + "/probe-new.lines"; }
inline std::string ProbeNewLogFile(const std::string& root) { return root + "/probe-new.log"; }

// The settings every process of the test shares.
inline void ProbeSettle() {
  UtilSetDataFolders();
  IniSetDates();
  IniInitFieldNames();
  IniInitRegVariables();
  IniDefaultUserFieldCaptions();
  IniFileName = ConfigFolder + "Drovel.ini";
}

}  // namespace drovel::test
