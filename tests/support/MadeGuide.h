#pragma once
// A made-up guide written into the Ref folder with the shared reference
// files and loaded, as a start-up does for its country. For suites that
// link the guide generator.
#include "GuideMaker.h"
#include "TestSupport.h"
#include "common/Countries.h"
#include "common/Utils.h"
#include "guide/RefInit.h"

namespace drovel::test {

inline guidegen::TMadeGuide LoadMadeGuide(const guidegen::TMakeOptions& options) {
  guidegen::TMadeGuide guide = guidegen::MakeGuide(options);
  guidegen::TFiles files = guidegen::SharedFiles();
  files.merge(guidegen::GuideFiles(guide));
  for (const auto& [name, bytes] : files) WriteFile(RefFolder + name, bytes);
  IniLoadCountryTable();
  RefInitData(options.Code);
  return guide;
}

}  // namespace drovel::test
