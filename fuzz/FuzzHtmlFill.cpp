// An arbitrary template filled with arbitrary field values: the fill always
// ends, keeps within its size limit, and no value reaches the page with a
// raw "<" or a link that is not a web address.
//
// Input: template, then the values of winery, label, variety, notes and the
// wine's web address, separated by NUL bytes.
#include <cstdint>

#include "common/Csv.h"
#include "FuzzSupport.h"
#include "reports/DoHtml.h"

using namespace drovel;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::StartStorage(argc, argv);
  IniDefaultUserFieldCaptions();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 8192) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  TStrList parts;
  StrSplitToList('\0', bytes, parts);
  while (parts.size() < 6) parts.push_back(std::string());
  TBodrel wine = BlankBodrel;
  const char* const fields[] = {"Winery", "Label", "Variety", "Notes", "Bodrel www"};
  for (int i = 0; i < 5; ++i) IOBodrelSetField(std::string(), wine, FieldIDByName(fields[i]), parts[size_t(i) + 1]);
  const std::string page = DoHtmlFillTemplate(std::string(), wine, parts[0]);
  // Each fill of a name multiplies the page by at most its own size.
  if (page.size() > HtmlFillSizeLimit + 64 * (size + 64) * HtmlFillRoundsPerToken)
    fuzz::Broken("the fill grew past its limit");
  // A template without "<" gets none from the values.
  if (parts[0].find('<') == std::string::npos) {
    std::string withoutBreaks = page;
    for (size_t at; (at = withoutBreaks.find("<br>")) != std::string::npos;) withoutBreaks.erase(at, 4);
    if (withoutBreaks.find('<') != std::string::npos) fuzz::Broken("a value's \"<\" reached the page");
  }
  const std::string link = DoHtmlFillTemplate(std::string(), wine, "[-http:-]");
  if (!link.empty() && link.rfind("http://", 0) != 0 && link.rfind("https://", 0) != 0)
    fuzz::Broken("a link that is no web address");
  return 0;
}
