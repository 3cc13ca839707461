// Arbitrary rule definition lines, as the settings file or a restored
// bodrel may hold them, split, made into filters and fired over a bodrel
// of three wines with every event: each run ends with the engine free,
// the bodrel open again and no wine made up.
#include <cstdint>

#include "FuzzSupport.h"
#include "bodrel/BodrelIO.h"
#include "common/Csv.h"
#include "common/SettingsBodrel.h"
#include "common/SettingsProgram.h"
#include "rules/RuleEngine.h"
#include "rules/TRuleOrReportClass.h"

using namespace drovel;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::StartStorage(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  TStrList lines;
  StrSplitToList('\n', text, lines);
  RuleLines = {RuleHeaderLine};
  for (const std::string& line : lines) {
    const TRuleParts parts = DoRuleSplitDefinition(line);
    const TRuleFilter rule = DoRuleDefinitionToFilter(line);
    if (!rule.Filter.Conditions) fuzz::Broken("a rule filter without its condition list");
    if (parts.Enabled != rule.Enabled) fuzz::Broken("split and filter disagree on enabled");
    RuleLines.push_back(line);
  }
  const std::string source = fuzz::Folder() + "input.bxt";
  fuzz::WriteThreeWines(source);
  fuzz::WriteThreeWines(fuzz::Folder() + "input.target.bxt");
  BodrelFileName = source;
  TBodrel work;
  if (!IOBodrelEnsureOpen(source, work, false)) fuzz::Broken("the small bodrel did not open");
  for (const char* event : {"Added", "Droveled", "Modified", "Deleted", "Linked to a label"}) {
    for (int n = 1; n <= 3; ++n) {
      const int deleted = DoRuleFireRules(event, n);
      if (RuleEngineBusy) fuzz::Broken("the engine stayed busy");
      if (deleted != 0 && deleted != n) fuzz::Broken("another record deleted than the one fired for");
      if (!BodrelIsOpen || !IOBodrelSameFile(OpenBodrelFile, source)) fuzz::Broken("the source is not open again");
      if (IOBodrelRecordCount(std::string(), work) > 3) fuzz::Broken("a wine made up in the source");
    }
  }
  RuleLines.clear();
  fuzz::ForgetBodrelAndLog();
  fuzz::RemoveInputFiles();
  return 0;
}
