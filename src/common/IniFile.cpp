#include "IniFile.h"

#include "Logger.h"

namespace drovel {

void IniInitRegVariables() {
  IniCreateSampleBodrelFlag = "Y";
  IniAutoBackupBodrel = "Y";
  IniAutoBackupBodrelOnClose = "Y";
  IniStartPage = "Search";
  UserCountry = "USA";
}

void IniProgramDefaults() {
  IniLastPage = 1;
  BodrelFileName.clear();
}

void IniReadWriteIniFile(const std::string& readPath, const std::string& writePath) {
  // Stand-in until the settings file is built: the defaults stay in force
  // and nothing is written.
  LogTrace(">Init: IniReadWriteIniFile " + readPath + " -> " + writePath);
}

}  // namespace drovel

namespace drovel {
// Stand-ins until the colour settings and the sample bodrel are built.
void IniAdjustColors() {}
void IniCreateSampleBodrel() {}
}  // namespace drovel
