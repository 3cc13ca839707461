// Arbitrary texts typed into the wine pages' boxes: the box conversions and
// the spin rule never give inf, NaN or a value out of bounds, a typed tag
// never holds a bottle separator, and the numbers of a record made from
// the boxes are written as a line and read back equal.
//
// Input: texts separated by line breaks, used in turn for the boxes.
#include <cmath>
#include <cstdint>

#include "bodrel/BodrelFields.h"
#include "common/LineCodec.h"
#include "common/Usefull.h"
#include "FuzzSupport.h"
#include "pages/PagesDisplay.h"
#include "pages/PagesSpin.h"

using namespace drovel;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::StartStorage(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  TStrList texts;
  size_t start = 0;
  for (size_t end; (end = bytes.find('\n', start)) != std::string::npos; start = end + 1)
    texts.push_back(bytes.substr(start, end - start));
  texts.push_back(bytes.substr(start));
  while (texts.size() < 8) texts.push_back(std::string());

  const float amount = PageAmount(texts[0]);
  if (!std::isfinite(amount) || std::fabs(amount) > 1e7f) fuzz::Broken("amount out of bounds");
  if (PageAlcoholTenths(texts[1]) > 250) fuzz::Broken("alcohol above 25%");
  if (PageStock(texts[2]) < 0) fuzz::Broken("negative stock");
  const int addMerit = PageAddWineMerit(texts[3]), bodrelMerit = PageBodrelMerit(texts[3]);
  if (addMerit < 0 || addMerit > 100 || bodrelMerit < 0 || bodrelMerit > 100 || (bodrelMerit && bodrelMerit < 50))
    fuzz::Broken("merit out of bounds");
  const std::string tag = PageTagText(texts[4]);
  if (tag.find_first_of(",;") != std::string::npos) fuzz::Broken("separator in a tag");

  struct Spin {
    double Min, Max, Def, Step;
  };
  for (const Spin& s : {Spin{1875, 2125, 2020, 1}, Spin{0, 0, 15, 0.5}, Spin{0.5, 25, 12, -0.5}, Spin{0, 9999, 0, 1}}) {
    bool written = false;
    const std::string out = MainSpinText(texts[5], s.Min, s.Max, s.Def, s.Step, written);
    const double v = StrToFloatLenient(out);
    if (!std::isfinite(v) || out.find("inf") != std::string::npos || out.find("nan") != std::string::npos)
      fuzz::Broken("spin gave no number");
    if (s.Max != 0 && (v > s.Max + 1e-9 || v < s.Min - 1e-9) && written && out != StrFromInt(int(s.Def)))
      fuzz::Broken("spin out of bounds");
  }

  TBodrel r = BlankBodrel;
  r.RecordID = 1;
  r.Wine.Names.Winery = "Winery";
  r.Wine.Names.Label = "Label";
  r.Wine.Value = amount;
  r.Wine.Alcohol = PageAlcoholTenths(texts[1]);
  r.Wine.Vintage = r.Wine.GuideVintage = PageYearByte(texts[7]);
  r.Wine.Merit = int8_t(addMerit);
  r.Data.Qty = PageStock(texts[2]);
  const std::string line = IOBodrelRecordToCsvLine(std::string(), r, RecordLineFieldIDs.data());
  TBodrel back = BlankBodrel;
  IOBodrelRecordFromCsv(back, line);
  if (back.Data.Qty != r.Data.Qty) fuzz::Broken("stock changed");
  if (back.Wine.Alcohol != r.Wine.Alcohol) fuzz::Broken("alcohol changed");
  if (back.Wine.Vintage != r.Wine.Vintage) fuzz::Broken("vintage changed");
  if (std::fabs(back.Wine.Value - r.Wine.Value) > 0.01f * std::max(1.0f, std::fabs(r.Wine.Value)))
    fuzz::Broken("value changed");
  return 0;
}
