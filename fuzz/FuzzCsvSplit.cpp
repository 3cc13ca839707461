// The CSV splitter on arbitrary texts, and joining then splitting lists.
#include <cstdint>

#include "common/Csv.h"
#include "FuzzSupport.h"

using namespace drovel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  TStrList list;
  StrCsvToList(text, list);
  if (list.size() > text.size()) fuzz::Broken("more items than bytes");
  StrSplitToList('\t', text, list);
  StrCsvGetItem(3, text);
  StrCsvSetItem("x", 4, text);
  StrCsvIndexOf("a", text);
  StrDelimitedToCsv(text, '\t');
  StrCsvListFind(text, TStrList{text, "a,b", "\"c\""});

  // Items without the bytes that the split rewrites ("/n", "~", entities,
  // "\\", "|_", line breaks) come back as they were.
  TStrList items;
  size_t start = 0;
  for (size_t sep; (sep = text.find('\x1F', start)) != std::string::npos; start = sep + 1) {
    items.push_back(text.substr(start, sep - start));
  }
  items.push_back(text.substr(start));
  for (const std::string& item : items) {
    if (item.find_first_of("~&\\\r\n") != std::string::npos || item.find("/n") != std::string::npos) return 0;
  }
  while (!items.empty() && items.back().empty()) items.pop_back();
  TStrList back;
  StrCsvToList(StrListToCsv(items), back);
  if (back != items) fuzz::Broken("join then split");
  return 0;
}
