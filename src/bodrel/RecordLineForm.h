#pragma once
// A record line's items and a record's stored texts turned into each other
// in one pass each. A stored line is the list-file encoding of a CSV line
// of decoded texts; read step by step, an item is decoded, then encoded
// again for the record, and written back it is decoded, joined and the
// whole line encoded again. These give the same bytes without the round
// trips, and decline the rare texts whose round trip is not plain (a "\",
// a printable byte written as an entity, an entity not in its three-digit
// form, a byte a stored text never holds): the caller then takes the steps.
#include <string>

namespace drovel {

// The item as StrCsvToListUndecoded gives it, made into a record's stored
// text in place: StrEncodeLine of the decoded item, or for notes
// IOBodrelNotesFromLine(StrEncodeLineKeepBreaks(decoded)). False, with the
// item as it was, when the steps are needed.
bool IOBodrelLineItemToStored(std::string& item, bool notes);

// True when the item is its own stored text and holds no entity: no "/",
// "&", "~", "\\" or raw byte outside 32..127.
bool IOBodrelLineItemIsPlain(const std::string& item);

enum class TLineItemForm {
  Text,   // StrCsvKeepAsIs of the decoded text
  List,   // the same, with "," as ";"
  Notes,  // LineBreaksAsSlashN of the decoded IOBodrelNotesToLine
};

// Appends to a stored line the item a stored text makes: the encoded form
// of the item above, quoted as StrListToCsv would quote it. False, with the
// line as it was, when the steps are needed.
bool IOBodrelAppendStoredItem(std::string& line, const std::string& stored, TLineItemForm form);

// Every line break ("\r\n", "\r" or "\n") as "/n".
std::string LineBreaksAsSlashN(const std::string& text);

}  // namespace drovel
