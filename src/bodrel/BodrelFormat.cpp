// The bodrel file's header line, field-name header and the stored form of
// barcodes.
#include <algorithm>

#include "bodrel/BodrelFields.h"
#include "bodrel/BodrelIO.h"
#include "common/CommonTypes.h"
#include "common/Csv.h"
#include "common/FieldNames.h"
#include "common/IniFile.h"
#include "common/Init.h"
#include "common/SettingsBodrel.h"
#include "common/TextFiles.h"
#include "common/Usefull.h"
#include "common/Utils.h"

namespace drovel {

std::string IOBodrelHeaderLine(const std::string& readOnlyHash, const std::string& accessHash) {
  // The item order must match the indexes in IOBodrelParseHeaderLine. The two hashes, joined
  // first, take up a single item.
  return StrListToCsv(
      {BodrelMagic, BodrelFormatYear, ProgramBuild, IniPasswordsJoin(readOnlyHash, accessHash), HeaderOptionsText});
}

TBodrelHeader IOBodrelParseHeaderLine(const std::string& line) {
  TStrList items;
  StrCsvToListFirst(line, items, 5);
  // Pads a short line to five items so that the indexing below stays in range: the line
  // "DrovelBodrel" alone gives that Magic, Build 0 and empty texts.
  items.resize(5);
  TBodrelHeader header;
  header.Magic = items[0];
  header.FormatYear = items[1];
  header.Build = StrToIntClamped(items[2]);
  header.Passwords = items[3];
  header.Options = items[4];
  return header;
}

std::string IOBodrelFieldHeaderLine() {
  std::string header = IOBodrelFieldCaptionsCsv(RecordLineFieldIDs.data(), fid::EndExport);
  StrReplaceText(header, "2005", "");
  return header;
}

std::string IOBodrelBarcodeToStored(const std::string& barcode) {
  // Leaving a text with an apostrophe alone makes a second call harmless: 0123 becomes '0123' and
  // then stays '0123'.
  if (barcode.empty() || barcode.find('\'') != std::string::npos) return barcode;
  return "'" + barcode + "'";
}

std::string IOBodrelFullName(const std::string& file) {
  const std::string name = file.empty() ? BodrelFileName : file;
  if (name.empty() || !FileNameFolder(name).empty()) return name;
  return BodrelsFolder + name;
}

std::vector<TListOut> BodrelFileLists(const std::string& header, const TStrList& records,
                                      const TBodrelSectionLists& sections) {
  // The entries point to the caller's lists instead of copying them, so records and the section
  // lists must outlive the returned vector. The struct holding the section pointers may be a
  // temporary.
  return {TListOut{header, &records},
          TListOut{BodrelLogSectionName, sections.Log},
          TListOut{WineryDetailsSectionName, sections.WineryDetails},
          TListOut{RacksSectionName, sections.Racks},
          TListOut{RulesSectionName, sections.Rules},
          TListOut{ReportTemplatesSectionName, sections.ReportTemplates},
          TListOut{BackupsSectionName, sections.Backups}};
}

bool IOBodrelSavePlainFile(const std::string& file, const TStrList& records) {
  // One empty list stands in for the six sections and the nameless last one; it must live until
  // the save returns.
  const TStrList none;
  // With the magic word as the whole header line, the file parses back with Build 0, no passwords
  // and no options.
  std::vector<TListOut> lists = BodrelFileLists(BodrelMagic, records, {&none, &none, &none, &none, &none, &none});
  lists.push_back(TListOut{std::string(), &none});
  return Str8ListsSaveToFile(file, 8, lists, std::string(), std::string());
}

}  // namespace drovel
