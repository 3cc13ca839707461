#pragma once
// Calls from the lower subsystems (and the main window) into the higher ones.
// Each higher subsystem fills its slots when the program starts; a slot that
// is still empty does nothing, or answers "not available" where a result is
// needed, never a made-up result. docs/ARCHITECTURE.md lists the slots whose
// subsystem is not built yet.
#include <functional>
#include <string>
#include <vector>

#include "common/DrovelTypes.h"

namespace drovel {

struct TUpcalls {
  // Reference guide.
  std::function<void(const std::string& code)> RefInitData;  // load the guide of a country

  // The first-run sample bodrel: the offer and the building.
  std::function<void()> IniBuildSampleBodrel;

  // The guide as the record code reads it. Empty: the guide has nothing,
  // and region texts are shown as stored.
  std::function<std::string(const std::string& region)> RefRegionWithoutCountry;
  std::function<std::string(const std::string& region)> RefSubRegion;
  std::function<std::string(const std::string& region)> RefMainRegion;
  std::function<std::string(const TBodrel& record)> RefWineRegion;
  std::function<std::string(const TBodrel& record)> RefRegionForDisplay;
  std::function<std::string(const TBodrel& record, int item)> RefWineryDetailItem;
  // The winery's notes in the guide's winery-details file; empty when it
  // has no entry for the winery.
  std::function<std::string(const TBodrel& record)> RefWineryNotes;
  // The wine's notes at its notes position in the guide.
  std::function<std::string(const TBodrel& record)> RefWineNotes;
  std::function<std::string(const TBodrel& record)> RefWineryBlurb;
  std::function<std::string(const std::string& variety)> RefFoodGroupsOfVarietal;
  // The consensus list: the entry at a number, and the number of a text
  // (appended when new; 0 for an empty text).
  std::function<std::string(uint32_t number)> RefConsensusText;
  std::function<uint32_t(const std::string& text)> RefConsensusNumber;
  // The guide wine of a wine-guide id in a vintage (0: the latest); false
  // and the blank record when there is none.
  std::function<bool(uint32_t id, int vintage, TBodrel& record)> RefWineIDToBodrel;
  // The guide wine with the filter's winery, label and variety; the guide
  // index, 0 when none (the record is then blank).
  std::function<int(TBodrel& record, const TWineFilter& filter)> RefFindExactWine;
  // Today's estimated value from the record's guide part and vintage bytes;
  // force ignores the valuation setting. Empty: no estimate.
  std::function<float(const TBodrel& record, bool force)> RefEstimateValue;
  // The winery's position in the guide's winery-details file. Empty: 0.
  std::function<int(int wineryNumber)> RefWineryHxtIndex;
  // The guide's details text of the wine's winery (clean: without the
  // guide's own notes); empty: none.
  std::function<std::string(const TBodrel& record, bool clean)> RefWineryDetailsText;
  // The winemaker notes without the guide's varietal notes; empty: as given.
  std::function<std::string(const std::string& notes)> RefRemoveVarietalNotes;

  // The record search (rules). Empty: nothing found, the result blank.
  std::function<int(const std::string& file, TBodrel& result, TWineFilter& filter, int start, int count,
                    int vintagesPerWine, int source)>
      IOBodrelSearch;
  std::function<int(const std::string& file, TBodrel& result, TWineFilter& filter, int start, int maxMatches,
                    int vintagesPerWine, int source)>
      IOBodrelFindNext;
  // The smallest of the four match counters the estimate search keeps.
  std::function<int()> IOBodrelEstimateMatchCount;

  // The main window's Undo button: enabled or not, and its hint.
  std::function<void(bool enabled, const std::string& hint)> MainSetUndoButton;
  // Fills the Bodrel grid again after a change of records.
  std::function<void()> IOBodrelRefreshBodrelGrid;

  // The Bodrel tab's caption.
  std::function<void(const std::string& caption)> MainSetBodrelTabCaption;
  // The Bodrel grid's row-to-record map, cleared when a bodrel opens.
  std::function<void()> MainClearBodrelGridRowRecord;

  // Bodrel storage, as the start-up needs it before the storage module runs.
  std::function<void(const std::string& file)> IOBodrelDeleteFiles;
  // As the window services need it.
  std::function<void()> UndoClear;
  std::function<bool()> IOBodrelIsGlobalReadOnly;  // empty: not read-only
  std::function<bool()> IOBodrelIsReadOnly;        // empty: not read-only
  std::function<void(const std::string& file, const std::string& prefix, const std::string& joiner)>
      IOBodrelBackupToCsv;

  // Wine pages and record commands.
  std::function<void()> ClearAll;
  std::function<void()> MainSaveCurrentRecord;
  std::function<void()> PagesChanged;
  std::function<void()> ClearAllPages;
  std::function<void()> MainInfoContributeCheck;
  std::function<void(bool fromTimer)> MainReadBodrelPage;
  std::function<void(bool fromTimer)> MainReadAddWinePage;
  std::function<void()> MainAddWinePageState;
  std::function<void()> MainClearAddWineFields;
  std::function<void(int state)> MainAddWineChanged;
  std::function<void()> MainRefreshOptionFields;
  std::function<void()> MainDisplayAddWinePageRecord;
  std::function<void()> MainDisplayBodrelPageRecord;
  std::function<void()> MainBodrelPageFillDropdowns;
  std::function<void()> MainBodrelClearNotesMemos;
  std::function<void(const std::string& text)> MainWineLogAppend;
  std::function<void()> MainGridFontSize;
  std::function<void()> MainResetCurrentPage;
  std::function<void()> MainBgndDisplayIfPending;
  std::function<void()> MainDrovelOneBottle;
  std::function<void(int mode)> MainInfoContribute;
  std::function<void()> DoMainSpeedButtonDrovelWwwClick;
  std::function<void(const std::string& address)> MainOpenUrl;
  // Empty: no notes.
  std::function<std::string(int guideRecord)> MainGuideWineNotes;
  // Access to a bodrel with an access password; empty: refused, since
  // nobody can check the password.
  std::function<bool(const std::string& file, bool flag, const std::string& passwords)> MainCheckBodrelPassword;
  // Empty: the current name, unchanged.
  std::function<std::string(const std::string& current, const std::string& choices, const std::string& caption)>
      FldSelectPickField;
  // Empty: the text, unchanged.
  std::function<std::string(const std::string& text, const std::string& title)> FldSelectEditNotes;
  // The Add Wine grid's countdown-driven display.
  std::function<void(const std::string& text)> AddWineGridSelectSearch;
  std::function<void()> AddWineGridSelectFilterNextTick;
  std::function<bool()> AddWineGridIsActive;
  std::function<void()> AddWineGridTick;

  // Rules, racks and scanning.
  std::function<void(bool)> DoRuleRefreshDialog;
  // The factory report definitions as the settings read completes them:
  // the one-line form of a named definition (empty: none), the factory
  // names, and the removal of a definition from a list by name.
  std::function<std::string(const std::string& name)> RuleFactoryReportLine;
  std::function<std::vector<std::string>()> RuleFactoryReportNames;
  std::function<void(std::vector<std::string>& list, const std::string& name)> RuleDeleteDefinition;
  std::function<void()> DoRuleCreateDefaultRules;
  // The open bodrel's rack occupancy list (BodrelRacks): emptied, a rack
  // added from its definition line, one record's bottles entered, and the
  // current definition line of every rack (empty slot: the rack lines
  // stay as read). The rack names the tags and racks dialogs keep.
  std::function<void()> BodrelRacksClear;
  std::function<void(const std::string& line)> BodrelRacksAddLine;
  std::function<void(const TBodrel& record)> RackAddRecordToRackList;
  std::function<TStrList()> BodrelRacksDefinitionLines;
  std::function<void()> BodrelRackNamesClear;
  std::function<void()> DoScanTick;
  // Rebuilds the open bodrel's rack lines from its racks and records and
  // gives them; for another bodrel file, gives that file's rack lines and
  // leaves the open bodrel's alone.
  std::function<TStrList(const std::string& file)> RackGenerateRacklist;
  std::function<void()> DoScanProcessServerFiles;

  // ---- Tags and racks, as storage and the pages call them (filled by
  // RacksInstallSlots). A file name of "" is the open bodrel.
  // Fills the bodrel-wide tag list that feeds the Bodrel page's tag box.
  std::function<void(const std::string& file)> DoTagLoadTagList;
  // True when none of the tags (the list when given, else the one tag) is
  // used by a record of the bodrel, and, for a bottle of 0 or more, no other
  // bottle of the record holds the tag; a refusal with a message tail shows
  // "Tag <tag><tail>".
  std::function<bool(const std::string& file, const TBodrel& record, int skipBottle, const TStrList* tags,
                     const std::string& tag, const std::string& message)>
      DoTagTagsAreFree;
  // Gives the bottle that holds the old tag (an empty old tag: the first
  // untagged bottle) the new one once it is free; an empty new tag takes
  // the tag and the place off. False, with the message shown, when taken.
  std::function<bool(const std::string& file, TBodrel& record, const std::string& oldTag, const std::string& newTag,
                     const std::string& message)>
      DoTagReplaceTag;
  // The open bodrel's rack definition lines as one comma text; fills
  // TagRackNames (a default rack when there is none).
  std::function<std::string()> DoTagLoadRackDefinitions;
  // The Bodrel page's tag drop-down, filled by the main window; empty when
  // there is no main form.
  std::function<void(const std::string& tag)> MainBodrelTagListAdd;
  std::function<void(const std::string& tag)> MainBodrelTagListRemove;

  // Reports, labels and HTML pages.
  std::function<void()> DoHtmlDefaultPaths;
  std::function<void(const std::string& name, std::string& definition)> DoReportListReportDefinition;

  // Online services. The immediate commands answer with the service's reply
  // line; empty, they answer "98" (service unreachable).
  std::function<bool(const std::string& file)> WebIsWebBodrel;  // empty: false
  std::function<void(const std::string& file, const std::string& argument, bool refreshStamp)> WebQueueUpload;
  std::function<void()> WebProcessQueueHead;
  std::function<void()> DoWebShowProgress;
  std::function<void()> DoWebHideProgress;
  std::function<std::string(const std::string& file)> WebImmediateBodrelLock;
  std::function<std::string(const std::string& file)> WebImmediateDownloadFile;
  std::function<std::string(const std::string& file)> WebImmediateUploadFile;
  std::function<std::string()> WebImmediateForceLogout;
  std::function<void(const std::string& file)> WebDeleteWebStamp;
  std::function<bool()> WebUpdateIsCheckDue;     // empty: false
  std::function<void()> WebUpdateCheckNow;
  std::function<bool()> WebUpdateAbortDownload;  // may the exit go on; empty: true
  std::function<void()> KVLPrintValueChanges;
  // The counts of the price-service update's two work lists; empty: 0 and 0.
  std::function<void(int& first, int& second)> KVLWorkListCounts;
  std::function<void()> WebStartThread;
  std::function<void()> DoWebWaitForQueue;
  std::function<void(const std::string& command, const std::string& file, const std::string& argument)>
      WebQueueCommand;
  std::function<void(int mode)> KVLRetrieveKVLValues;
  std::function<void(bool wait)> KVLStopThread;
  std::function<void()> KVLThreadTick;
  std::function<void()> WebUpdateStartupCheck;
  std::function<void()> DoWebAnimateProgress;
  std::function<void()> DoWebShowTransferProgress;
};

inline TUpcalls Upcalls;

// Calls a slot when it is filled.
template <typename F, typename... Args>
void CallUp(const F& slot, Args&&... args) {
  if (slot) slot(std::forward<Args>(args)...);
}

// The slot's answer, or the given one when the slot is empty.
template <typename R, typename F, typename... Args>
R CallUpOr(const F& slot, R empty, Args&&... args) {
  return slot ? R(slot(std::forward<Args>(args)...)) : empty;
}

// The reply of an immediate web command whose slot is empty.
inline const std::string WebReplyUnreachable = "98";

}  // namespace drovel
