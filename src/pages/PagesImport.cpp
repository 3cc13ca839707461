#include "pages/PagesImport.h"

#include "bodrel/BodrelIO.h"
#include "pages/PagesFields.h"

namespace drovel {

bool MainCheckBodrelPassword(const std::string& file, bool, const std::string& passwords) {
  // Storage asks: the entry is what opens the records' key.
  return IOBodrelCheckBodrelPassword(file, passwords);
}

void MainBodrelPageShowListRecordNames(const std::string& winery, const std::string& label,
                                       const std::string& variety) {
  FieldBodrelWinery.SetText(winery);
  FieldBodrelLabel.SetText(label);
  FieldBodrelVariety.SetText(variety);
}

}  // namespace drovel
