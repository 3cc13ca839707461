// Arbitrary rule and report definition lines: read into a definition and
// written back, every element read and changed, columns edited and the tag
// layout set up; and the element access by one number. An element set
// from a plain text on a line the program wrote reads back as that text.
#include <QCoreApplication>

#include <cstdint>

#include "FuzzSupport.h"
#include "common/Init.h"
#include "common/Logger.h"
#include "common/Utils.h"
#include "rules/TRuleOrReportClass.h"

using namespace drovel;

namespace {

// A text the CSV reader gives back as written: no line breaks or control
// bytes, none of the sequences it decodes, no blanks at its start.
bool Plain(const std::string& text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) < 32 || c == '~' || c == '&' || c == '\\') return false;
  }
  return text.find("/n") == std::string::npos && text.find("|_") == std::string::npos &&
         (text.empty() || text[0] != ' ');
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static QCoreApplication app(*argc, *argv);
  LogFolder = fuzz::Folder();
  IniSetDates();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int pick = data[0];
  // The rest: a definition line, then after the first byte 0x1F a value.
  const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const size_t cut = rest.find('\x1F');
  // A definition is one line of its file: it holds no line break.
  std::string line = rest.substr(0, cut);
  line = line.substr(0, line.find_first_of("\r\n"));
  const std::string value = cut == std::string::npos ? std::string("x") : rest.substr(cut + 1);

  TRuleOrReport definition;
  definition.FromCsv(line);
  for (int n = -1; n <= 8; ++n) definition.GetElement(n);
  for (int n = -1; n <= 6; ++n) definition.GetReportElement(n);
  for (int n = -1; n <= 13; ++n) definition.GetSetupElement(n);
  for (int n = 0; n <= 8; ++n) definition.GetOption(n);
  definition.IsReportTags();
  definition.sReportNextTagToPrint();
  const std::string written = definition.ToCsv();

  TRuleOrReport again;
  again.FromCsv(written);
  if (again.iReportFieldCount() < 0) fuzz::Broken("negative column count");

  definition.ReportFieldSelect(pick % 5);
  definition.SetSelectedFieldItem(pick % 9, value);
  definition.GetSelectedField();
  definition.ReportFieldAdd(value);
  definition.ReportFieldDelete(pick % 3 - 1);
  definition.SetOption(pick % 9, value);
  definition.SetSetupElement(pick % 14, value);
  definition.SetReportElement(pick % 7, value);
  definition.SetElement(pick % 9, value);
  if (pick & 1) definition.ReportSetTagLayout(value);
  const std::string changed = definition.ToCsv();

  const int n = pick % 32;
  DoRuleSetElement(n, line, value);
  DoRuleGetElement(n, line);
  // The read-back promise holds for lines the program writes; a damaged
  // line (quotes left open) need only be survived.
  const std::string set = DoRuleSetElement(n, written, value);
  const bool addressable = n <= 7 || (n >= 10 && n <= 15) || (n >= 20 && n <= 30);
  // Element 7 and 11 hold the levels below; a value set there is split.
  if (addressable && n != 7 && n != 11 && Plain(value) && DoRuleGetElement(n, set) != value) {
    fuzz::Broken("an element set does not read back");
  }

  if (Plain(value) && !(pick & 1)) {
    TRuleOrReport setup;
    setup.SetSetupElement(pick % 11, value);
    TRuleOrReport back;
    back.FromCsv(setup.ToCsv());
    if (back.GetSetupElement(pick % 11) != value) fuzz::Broken("a setup element does not survive the line");
  }
  (void)changed;
  return 0;
}
