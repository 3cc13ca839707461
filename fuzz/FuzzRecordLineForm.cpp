// The one-pass record-line forms against the steps they stand for.
#include <algorithm>
#include <cstdint>

#include "FuzzSupport.h"
#include "bodrel/BodrelFields.h"
#include "bodrel/RecordLineForm.h"
#include "common/Csv.h"
#include "common/LineCodec.h"

using namespace drovel;

// Runs every one-pass conversion beside the same work done in separate steps and demands equal
// results. The whole input serves as one item, first read from its line form with and without
// notes, then written in three forms. A conversion may decline by returning false, and its string
// must then be unchanged.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (bool notes : {false, true}) {
    std::string item = text;
    if (IOBodrelLineItemToStored(item, notes)) {
      std::string decoded = text;
      StrCsvDecodeItem(decoded);
      const std::string steps = notes ? IOBodrelNotesFromLine(StrEncodeLineKeepBreaks(decoded)) : StrEncodeLine(decoded);
      if (item != steps) fuzz::Broken("a read differs from its steps");
    } else if (item != text) {
      fuzz::Broken("a declined read changed the item");
    }
  }
  for (TLineItemForm form : {TLineItemForm::Text, TLineItemForm::List, TLineItemForm::Notes}) {
    // The prefix shows that a write appends after what the line holds and that a declined one adds
    // nothing.
    std::string line = "x,";
    if (!IOBodrelAppendStoredItem(line, text, form)) {
      if (line != "x,") fuzz::Broken("a declined write changed the line");
      continue;
    }
    std::string item = form == TLineItemForm::Notes ? IOBodrelNotesToLine(text) : text;
    StrDecodeLineInPlace(item);
    if (form == TLineItemForm::Notes) {
      if (item.find_first_of("\r\n") != std::string::npos) item = LineBreaksAsSlashN(item);
    } else {
      // Only lists swap separators, before the quoting step: "a,b" becomes "a;b".
      if (form == TLineItemForm::List) std::replace(item.begin(), item.end(), ',', ';');
      item = StrCsvKeepAsIs(item);
    }
    if (line != "x," + StrEncodeLine(StrCsvQuote(',', item))) fuzz::Broken("a write differs from its steps");
  }
  return 0;
}
