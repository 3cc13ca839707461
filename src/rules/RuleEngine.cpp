/*
 * Applies the user's rules to one changed record. DoRuleFireRules reads the record and its state
 * before the change, settles which event took place, and tries the definitions in name order until
 * one fits; DoRuleAction then copies or moves the wine into the target through BodrelTransfer. At
 * most one rule acts per call, and the source bodrel is opened again afterwards if the action left
 * another one open. RuleEngineBusy keeps a nested call out, while RuleWorkLines and RuleNames hold
 * the sorted copy that DoRuleFindDefinition searches. DoRuleCreateDefaultRules adds the one
 * built-in rule and its target file.
 */
#include "rules/RuleEngine.h"

#include <algorithm>
#include <memory>

#include "bodrel/BodrelClose.h"
#include "bodrel/BodrelFields.h"
#include "bodrel/BodrelIO.h"
#include "bodrel/BodrelSave.h"
#include "bodrel/RackBottleLists.h"
#include "bodrel/RecordChanges.h"
#include "bodrel/Undo.h"
#include "common/Csv.h"
#include "common/DoConfirm.h"
#include "common/FieldNames.h"
#include "common/ListFile.h"
#include "common/Logger.h"
#include "common/Main.h"
#include "common/SettingsBodrel.h"
#include "common/SettingsProgram.h"
#include "common/SystemPath.h"
#include "common/TextFiles.h"
#include "common/Usefull.h"
#include "common/Utils.h"
#include "pages/Transfer.h"
#include "rules/RecordFilter.h"
#include "rules/TRuleOrReportClass.h"

namespace drovel {

namespace {

// Element 0 is the name, 1 the "Y" or "N", 2 the conditions, 3 the event, 4 the action and 7 the
// report part; padding to eight makes e[7] readable on shorter lines.
constexpr size_t DefinitionItems = 8;

TStrList Items(const std::string& csv, size_t padTo = 0) {
  TStrList list;
  StrCsvToList(csv, list);
  if (list.size() < padTo) list.resize(padTo);
  return list;
}

// Fixed column lists of the factory reports, by name.
std::string FactoryColumns(const std::string& name) {
  static const std::pair<const char*, const char*> fixed[] = {
      {"[ Rack Contents ]", "Rack Name,Rack Column,Rack Row,Vintage,Winery,Label,Variety"},
      {"[ Menu ]", "Wine Name,Region"},
      {"[ Inventory Check ]", "Stock,Vintage,Winery,Label,Variety"},
      {"[ Wines Added ]", "Stock,Vintage,Winery,Label,Variety"},
      {"[ Wines Droveled ]", "Stock,Vintage,Winery,Label,Variety"},
      {"[ Inventory Value ]", "Stock,Price,Value,Vintage,Winery,Label,Variety"},
      {"[ Tag Inventory ]", "Tag,Vintage,Peak,Merit,Value,Winery,Label,Variety,Region"},
      {"[ Tags Not Yet Printed ]", "Tag,Vintage,Peak,Merit,Value,Winery,Label,Variety,Region"},
  };
  for (const auto& [n, columns] : fixed)
    if (name == n) return columns;
  // A name outside the table gets the grid's columns, without the grid's unnamed ones.
  TStrList names;
  for (const std::string& c : BodrelGridColumns)
    if (!c.empty()) names.push_back(c);
  return StrListToCsv(names);
}

// The file the program has open (or will open) as the current bodrel.
std::string CurrentBodrel() { return BodrelIsOpen ? OpenBodrelFile : IOBodrelFullName(BodrelFileName); }

// File names are case-sensitive: "CELLAR.bxt" beside "Cellar.bxt" is
// another bodrel.
bool SameBodrel(const std::string& a, const std::string& b) {
  return a == b || PathSameFile(IOBodrelFullName(a), IOBodrelFullName(b));
}

// The field of the first condition line that names none the catalogue
// knows (a damaged definition, which would read an empty text there);
// empty when every line names one.
std::string UnknownConditionField(const TStrList& lines) {
  // A condition list that starts with "FoodMatch" is not made of field rows, so there are no field
  // names to check.
  if (!lines.empty() && StrCsvGetItem(0, lines.front()) == "FoodMatch") return std::string();
  for (const std::string& line : lines) {
    const TStrList items = Items(line);
    // Rows with fewer than four items or no field name are passed over, not reported.
    if (items.size() < 4 || items[0].empty()) continue;
    if (FieldIDByName(FieldStripUserCaption(items[0])) < 0) return items[0];
  }
  return std::string();
}

// Why a target cannot take the wine, empty when it can: the file is
// there, is a bodrel file and holds room for one more wine.
std::string TargetRefusal(const std::string& target, const std::string& rule) {
  const std::string full = IOBodrelFullName(target);
  const std::string tail = "\r\n\r\nRule " + rule + " aborted";
  if (!FileExists(full)) return target + " specified in " + rule + " does not exist" + tail;
  std::string header;
  TStrList records;
  // The size test keeps the substr start from wrapping on a short name and also turns down a name
  // that is nothing but the extension. The file is loaded only once the extension fits.
  const bool bodrelName = full.size() > BodrelExtension.size() &&
                          StrSameText(full.substr(full.size() - BodrelExtension.size()), BodrelExtension);
  if (!bodrelName || !StrListLoadSingle(full, header, records) ||
      !StrSameText(IOBodrelParseHeaderLine(header).Magic, BodrelMagic))
    return target + " specified in " + rule + " is not a bodrel" + tail;
  // The cast comes before the subtraction, so an empty list gives -1 and not a huge unsigned
  // number.
  if (int(records.size()) - 1 > RuleTargetCapacity) return target + " specified in " + rule + " is full" + tail;
  return std::string();
}

TTransferWine TransferOf(const TBodrel& r) {
  TTransferWine w;
  w.Notes1 = IOBodrelGetField(std::string(), r, fid::UserNotes1);
  w.Notes2 = IOBodrelGetField(std::string(), r, fid::UserNotes2);
  // A rule files the wine; it has no say in what the user wrote of the
  // winery. A stored record carries no details text, and an empty one
  // would blank the winery's shared entry when the wine is added there.
  w.WineryDetails = "*";
  w.Bottles = std::max<int>(0, r.Data.Qty);
  w.PerCase = r.Data.QtyPerCase;
  w.UserField1 = r.Data.UserFields[0];
  w.UserField2 = r.Data.UserFields[1];
  w.Purchased = r.Data.Purchased;
  w.Price = r.Data.Price;
  // One bottle goes with its tag; more keep their lists.
  if (w.Bottles == 1) w.Tag = IOBodrelGetField(std::string(), r, fid::TagN, 0);
  return w;
}

// The wine given as it stands (numbered as the position) into the target;
// with keepDate a new record there keeps the wine's Modified date.
bool Send(const std::string& target, const std::string& source, const TWineFilter& wineFilter, TBodrel wine, int n,
          bool keepDate = false) {
  // wine is a by-value copy, so the caller's record keeps its own RecordID.
  wine.RecordID = int16_t(n);
  TTransferWine w = TransferOf(wine);
  if (keepDate) w.Modified = wine.Data.Modified;
  TBodrel out;
  return BodrelTransfer(target, out, source, wineFilter, wine, true, n, w, false);
}

// The bottles of the record before the take-out that are gone from it.
TBodrel TakenOutBottles(const std::string& file, const TBodrel& r, const TBodrel& before) {
  // Starts from the record as it is now, for its wine data, and empties the bottle lists so that
  // only the bottles missing since before are filled in again, packed from slot 0.
  TBodrel moved = r;
  moved.Data.Qty = 0;
  moved.Data.Tags.clear();
  moved.Data.RackNames.clear();
  moved.Data.RackCols.clear();
  moved.Data.RackRows.clear();
  TStrList kept;
  DoTagGetBottleTags(r, kept);
  int b = 0;
  for (int i = 0; i < before.Data.Qty; ++i) {
    const std::string tag = IOBodrelGetField(file, before, fid::TagN, i);
    // Bottles are told apart by tag alone: one without a tag cannot be traced here and counts only
    // in the quantity set at the end.
    if (tag.empty() || std::find(kept.begin(), kept.end(), tag) != kept.end()) continue;
    // Raised before the fields are set, so that slot b already lies within the record's quantity.
    moved.Data.Qty = int16_t(b + 1);
    IOBodrelSetField(file, moved, fid::TagN, tag, b);
    for (int id : {int(fid::RackName), int(fid::RackColumn), int(fid::RackRow)})
      IOBodrelSetField(file, moved, id, IOBodrelGetField(file, before, id, i), b);
    ++b;
  }
  // The stock difference replaces the count of traced tags: from 5 bottles to 3 gives 2, even if
  // only one of them had a tag.
  moved.Data.Qty = int16_t(std::max(0, before.Data.Qty - r.Data.Qty));
  moved.Data.Modified = moved.Data.Purchased;
  return moved;
}

// What one firing hands to its action. Record is the wine as it is now, Before as it was ahead of
// the change, N its position in the source; Rule, Target and Action are filled in only once a rule
// has been chosen.
struct TRuleRun {
  std::string Event, Source, Target, Action, Rule;
  TBodrel Record, Before;
  TWineFilter Wine;
  int N = 0;
};

// The record gone from the source when it still holds the wine there.
int DeleteFromSource(const TRuleRun& run) {
  IOBodrelDeleteRecord(std::string(), run.Record, run.N, false);
  IOBodrelFlushPendingRecord();
  return run.N;
}

// Carries out the chosen rule and returns the number of the record it deleted from the source, or
// 0. The guard object suspends undo for the whole action and resumes it on every return path.
int DoRuleAction(const TRuleRun& run) {
  struct TUndoPause {
    TUndoPause() { UndoSetSuspended(true); }
    ~TUndoPause() { UndoSetSuspended(false); }
  } pause;
  LogTrace("Rule " + run.Rule + ": " + run.Action + " " + run.Target);
  if (StrStartsText("Copy wine", run.Action)) {
    TBodrel copy = run.Record;
    // Works on a local copy, so the source record's own tag list is untouched.
    RackClearTagList(copy);
    copy.Data.Modified = copy.Data.Purchased;
    Send(run.Target, run.Source, run.Wine, copy, run.N, true);
    return 0;
  }
  if (!StrStartsText("Move ", run.Action)) return 0;
  // Only the sending is left to do for a deleted record; DeleteFromSource is not called for it.
  if (run.Event == "Deleted") {
    Send(run.Target, run.Source, run.Wine, run.Record, run.N);
    return 0;
  }
  if (run.Event == "Droveled") {
    const TBodrel moved = TakenOutBottles(run.Source, run.Record, run.Before);
    // A failed transfer returns before the delete, so the source record stays. Going from 3
    // bottles to 2 sends one and keeps the record; going from 1 to 0 sends one and deletes it.
    if (moved.Data.Qty > 0 && !Send(run.Target, run.Source, run.Wine, moved, run.N, true)) return 0;
    return run.Record.Data.Qty <= 0 ? DeleteFromSource(run) : 0;
  }
  // Added, or Modified without a change of stock: the whole record moves.
  if (!Send(run.Target, run.Source, run.Wine, run.Record, run.N)) return 0;
  return DeleteFromSource(run);
}

// The filter that finds this wine again, in the source or the target.
TWineFilter WineFilterOf(const TBodrel& r) {
  TWineFilter f = BlankFilter;
  f.Wine.Names = r.Wine.Names;
  f.Wine.Vintage = f.Wine.GuideVintage = r.Wine.Vintage;
  return f;
}

}  // namespace

std::string DoRuleGetName(const std::string& definition) { return StrCsvGetItem(0, definition); }

std::string DoRuleFindDefinition(const std::string& name) {
  for (size_t i = RuleWorkLines.size(); i-- > 1;)
    if (DoRuleGetName(RuleWorkLines[i]) == name) return RuleWorkLines[i];
  return std::string();
}

TRuleParts DoRuleSplitDefinition(const std::string& definition) {
  const TStrList e = Items(definition, DefinitionItems);
  TRuleParts parts;
  parts.Enabled = e[1] == "Y";
  parts.Filter = e[2];
  parts.Event = e[3];
  parts.Action = e[4];
  parts.ReportPart = e[7];
  TStrList report = Items(e[7]);
  // Only a report part without a column list, its item 4, is completed; columns the user chose are
  // kept. The list goes in as a single item, so its commas are quoted when the part is packed
  // again.
  if (report.size() > 0 && report[0].find("Report") != std::string::npos && StrListGetItem(4, report).empty()) {
    const std::string columns = FactoryColumns(e[0]);
    if (!columns.empty()) {
      StrListPutItem(columns, 4, report);
      parts.ReportPart = StrListToCsv(report);
    }
  }
  return parts;
}

TRuleFilter DoRuleDefinitionToFilter(const std::string& definition) {
  const TRuleParts parts = DoRuleSplitDefinition(definition);
  TRuleFilter rule;
  rule.Enabled = parts.Enabled;
  rule.Filter = BlankFilter;
  // A fresh list for each call, so the conditions are not shared with BlankFilter or with another
  // rule.
  rule.Filter.Conditions = std::make_shared<TStrList>(Items(parts.Filter));
  const TStrList event = Items(parts.Event, 2), action = Items(parts.Action, 2);
  rule.Event = event[0];
  rule.WatchedBodrel = event[1];
  rule.Action = action[0];
  rule.TargetBodrel = action[1];
  return rule;
}

// Runs the first rule that fits the event on record n and returns the number of the record this
// deleted, or 0. The result is also left in RuleDeletedRecord; a nested call clears that, but the
// outer call sets it again at its end.
int DoRuleFireRules(const std::string& event, int n) {
  IOBodrelClearFoodMatchCache();
  RuleDeletedRecord = 0;
  if (RuleEngineBusy) return 0;
  RuleEngineBusy = true;
  TBodrelTrace trace;
  // Position and file name are noted now because the action may open another bodrel; both are put
  // back below.
  const int shownNo = MainBodrelRecordNo;
  const std::string fileName = BodrelFileName;
  const std::string source = CurrentBodrel();

  TRuleRun run;
  run.N = n;
  run.Source = source;
  run.Record = BlankBodrel;
  IOBodrelReadRecord(std::string(), run.Record, n);
  // Only a step registered for this record tells the stock before.
  run.Before = run.Record;
  if (UndoStep.Kind != UndoNone && UndoStep.RecordNumber == n) UndoGetSavedRecord(run.Before);
  run.Event = event;
  // The stock decides what a modification really was: 6 to 4 bottles is "Droveled", 4 to 6 is
  // "Added", 4 to 4 stays "Modified". Without a matching undo step Before equals Record, and the
  // event stays as given.
  if (event == "Modified") {
    if (run.Record.Data.Qty < run.Before.Data.Qty) run.Event = "Droveled";
    else if (run.Record.Data.Qty > run.Before.Data.Qty) run.Event = "Added";
  }

  // Sorting a copy leaves the user's order in RuleLines alone. The sort starts after the header,
  // which must stay at index 0, and needs the check because begin() + 1 is not valid on an empty
  // list.
  RuleWorkLines = RuleLines;
  if (!RuleWorkLines.empty()) std::sort(RuleWorkLines.begin() + 1, RuleWorkLines.end());
  RuleNames.clear();
  for (size_t i = 1; i < RuleWorkLines.size(); ++i) {
    const std::string name = DoRuleGetName(RuleWorkLines[i]);
    if (!name.empty()) RuleNames.push_back(name);
  }
  std::sort(RuleNames.begin(), RuleNames.end(),
            [](const std::string& a, const std::string& b) { return StrUpperCase(a) < StrUpperCase(b); });
  RuleNames.erase(std::unique(RuleNames.begin(), RuleNames.end()), RuleNames.end());
  run.Wine = WineFilterOf(run.Record);

  int deleted = 0;
  // Names are tried alphabetically, ignoring case, so a rule's name decides its precedence when
  // several fit.
  for (const std::string& name : RuleNames) {
    const std::string definition = DoRuleFindDefinition(name);
    const TRuleFilter rule = DoRuleDefinitionToFilter(definition);
    // Compared with the settled event, so a "Modified" rule does not run when the stock changed.
    if (!rule.Enabled || rule.Action.empty() || rule.TargetBodrel.empty() || rule.Event != run.Event) continue;
    // An empty watched bodrel means the rule applies to whichever one is open.
    if (!rule.WatchedBodrel.empty() && !SameBodrel(rule.WatchedBodrel, source)) continue;
    // A rule that targets the source itself would send the wine back to where it is.
    if (SameBodrel(rule.TargetBodrel, source)) continue;
    if (const std::string unknown = UnknownConditionField(*rule.Filter.Conditions); !unknown.empty()) {
      LogTrace("Rule " + name + " not applied: its condition names the unknown field \"" + unknown + "\"");
      continue;
    }
    if (!IOBodrelRecordMatchesFilter(std::string(), run.Record, rule.Filter, false, true, true)) continue;
    if (definition.find("Stock,") != std::string::npos && run.Record.Data.Qty != rule.Filter.Data.Qty) continue;
    // Checked after the conditions, so the user sees a message only for a rule that was about to
    // run. The break means no later rule is tried in its place.
    const std::string refusal = TargetRefusal(rule.TargetBodrel, name);
    if (!refusal.empty()) {
      ConfirmMsgText(refusal);
      break;
    }
    run.Rule = name;
    run.Target = rule.TargetBodrel;
    run.Action = rule.Action;
    deleted = DoRuleAction(run);
    // The action can leave the target open. Its pending record is flushed before the save, so that
    // the save includes it, and only then is the source opened again.
    if (!BodrelIsOpen || !SameBodrel(OpenBodrelFile, source)) {
      IOBodrelFlushPendingRecord();
      if (BodrelIsOpen) IOBodrelSave(true);
      TBodrel work;
      IOBodrelEnsureOpen(source, work, false);
    }
    // Restored as it was spelled before, which may differ from the name in source.
    BodrelFileName = fileName;
    break;
  }
  // Both breaks and the normal end of the loop come through here. A return added inside the loop
  // would leave RuleEngineBusy set, and every later call would then do nothing.
  MainBodrelRecordNo = shownNo;
  RuleDeletedRecord = deleted;
  RuleEngineBusy = false;
  return deleted;
}

void DoRuleCreateDefaultRules() {
  // Comes first so that the rule added below does not land at index 0, which the searches skip as
  // the header.
  RuleEnsureHeaderLines();
  const bool present = std::any_of(RuleLines.begin(), RuleLines.end(), [](const std::string& line) {
    return StrSameText(DoRuleGetName(line), PreviousWinesRuleName);
  });
  const std::string file = BodrelsFolder + PreviousWinesFile;
  if (!present) {
    // Added switched off, with no watched bodrel, for wines whose stock has reached 0. The
    // condition row is wrapped as a list of one, so that unpacking element 2 gives one row and not
    // four items.
    RuleLines.push_back(StrListToCsv({PreviousWinesRuleName, "N", StrListToCsv({"Stock,=,0,And"}),
                                      StrListToCsv({"Droveled", ""}), StrListToCsv({"Move wine", file}), "", "---"}));
  }
  // Independent of whether the rule was already there: a missing target file is created again,
  // since TargetRefusal turns down a target that does not exist.
  if (!BodrelsFolder.empty() && !FileExists(file)) {
    TBodrel work;
    IOBodrelCreateEmptyBodrel(file, work);
  }
}

}  // namespace drovel
