#pragma once
// The guide wine that an imported line names by its price-service id or
// its barcode.
#include <cstdint>
#include <string>

#include "common/DrovelTypes.h"

namespace drovel {

// By the id (0: none), else by the barcode (empty: none) in the bodrel, the
// alternate reference bodrel and the guide, else in the guide of the first
// other country whose barcode list holds it (that country becomes current).
bool IOBodrelImportGuideWine(uint32_t kvlId, const std::string& barcode, TBodrel& wine);

}  // namespace drovel
