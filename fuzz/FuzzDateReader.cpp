// The lenient date reader on arbitrary texts.
#include <cstdint>
#include <cstring>

#include "common/Dates.h"
#include "FuzzSupport.h"

using namespace drovel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  QDate date = StrToDateMultiLang(text);
  if (!date.isNull()) {
    // A null date is a valid answer for unreadable text; any other must lie in the years 1821 to
    // 2219.
    if (!date.isValid() || date.year() <= 1820 || date.year() >= 2220) fuzz::Broken("date out of range");
    if (StrToDateMultiLang(StrFromDate(date)) != date) fuzz::Broken("stored form does not read back");
  }
  double year = 0;
  // memcpy avoids a misaligned read of the input. Negative years become 0, but NaN compares false
  // and is passed on unchanged.
  if (size >= sizeof year) {
    std::memcpy(&year, data, sizeof year);
    DateFromDecimalYear(year < 0 ? 0 : year);
  }
  StrDateSeparatorPos(text);
  return 0;
}
