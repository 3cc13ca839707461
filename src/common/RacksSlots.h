#pragma once
// Tags, racks and scanning as storage and the main window reach them, filled
// by the racks (RacksInstallSlots). Empty: no rack occupancy; the rack lines
// stay as read.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "common/CommonTypes.h"
#include "common/DrovelTypes.h"
#include "common/Slots.h"

namespace drovel {

// A record line and where its items stand (StrCsvItemSpans), when known;
// null or empty: the reader finds them.
struct TRecordLineItems {
  const std::string* Line = nullptr;
  const std::vector<std::pair<size_t, size_t>>* Spans = nullptr;
};

struct TRacksSlots : TSlotGroup {
  TRacksSlots() : TSlotGroup("racks") {}

  // The open bodrel's rack occupancy list (BodrelRacks): emptied, a rack
  // added from its definition line, one record's bottles entered from its
  // stored line (as a rebuild reads it), and the
  // current definition line of every rack (empty slot: the rack lines
  // stay as read). The rack names the tags and racks dialogs keep.
  DROVEL_SLOT(BodrelRacksClear, void());
  DROVEL_SLOT(BodrelRacksAddLine, void(const std::string& line));
  // The record line's item places (StrCsvItemSpans), when the caller has
  // them; empty: the racks find them.
  DROVEL_SLOT(RackAddRecordLineToRackList,
              void(const std::string& line, const std::vector<std::pair<size_t, size_t>>& spans));
  // Many record lines entered in their order, as one at a time would be;
  // their items are found on several threads at once.
  DROVEL_SLOT(RackAddRecordLinesToRackList, void(const std::vector<TRecordLineItems>& lines));
  DROVEL_SLOT(BodrelRacksDefinitionLines, TStrList());
  DROVEL_SLOT(BodrelRackNamesClear, void());
  DROVEL_SLOT(DoScanTick, void());
  // Rebuilds the open bodrel's rack lines from its racks and records and
  // gives them; for another bodrel file, gives that file's rack lines and
  // leaves the open bodrel's alone.
  DROVEL_SLOT(RackGenerateRacklist, TStrList(const std::string& file));
  // The occupancy the open built from the rack lines and the records it
  // left as stored counts as a rebuild, when it gives the rack lines back:
  // the next rebuild is then skipped while nothing changed.
  DROVEL_SLOT(RackOpenOccupancyRebuilt, void());
  DROVEL_SLOT(DoScanProcessServerFiles, void());
  // The scanning form opened for taking bottles out (by tag or by the
  // bottle's barcode, as last chosen) or for adding them.
  DROVEL_SLOT(DoScanDrovelWines, void());
  DROVEL_SLOT(DoScanAddWines, void());
  // The scanning form opened for taking bottles out by their tags.
  DROVEL_SLOT(DoScanDrovelByTag, void());

  // Tags and racks as storage and the pages call them. A file name of ""
  // is the open bodrel.
  // Fills the bodrel-wide tag list that feeds the Bodrel page's tag box.
  DROVEL_SLOT(DoTagLoadTagList, void(const std::string& file));
  // The list from every tag of the bodrel, written to its cache file too.
  DROVEL_SLOT(DoTagRebuildTagList, void(const std::string& file));
  // True when none of the tags (the list when given, else the one tag) is
  // used by a record of the bodrel, and, for a bottle of 0 or more, no other
  // bottle of the record holds the tag; a refusal with a message tail shows
  // "Tag <tag><tail>".
  DROVEL_SLOT(DoTagTagsAreFree, bool(const std::string& file, const TBodrel& record, int skipBottle,
                                     const TStrList* tags, const std::string& tag, const std::string& message));
  // Gives the bottle that holds the old tag (an empty old tag: the first
  // untagged bottle) the new one once it is free; an empty new tag takes
  // the tag and the place off. False, with the message shown, when taken.
  DROVEL_SLOT(DoTagReplaceTag, bool(const std::string& file, TBodrel& record, const std::string& oldTag,
                                    const std::string& newTag, const std::string& message));
  // The open bodrel's rack definition lines as one comma text; fills
  // TagRackNames (a default rack when there is none).
  DROVEL_SLOT(DoTagLoadRackDefinitions, std::string());
  // The bodrel-wide tag list as it stands, and a tag taken off it (when
  // found after its first entry).
  DROVEL_SLOT(BodrelTagListItems, TStrList());
  DROVEL_SLOT(BodrelTagListDelete, void(const std::string& tag));

  // The tags and racks dialog on a record (reminder, activation reminder,
  // mode, bottles added, caption message, flag): true for OK or not shown;
  // on true the record is the edited copy. Empty: not shown.
  DROVEL_SLOT(TagEditTags, bool(TBodrel& record, int reminder, int activation, int mode, int added,
                                const std::string& caption, int flag));
  // The Tools menu's and the tool bar's tags and racks commands.
  DROVEL_SLOT(DoMainAllocate1Click, void());
  DROVEL_SLOT(DoMainAllocateaUniqueRackLocationtoEveryBottle1Click, void());
  DROVEL_SLOT(DoMainAllocateaUniqueSKUtoeachrecord1Click, void());
  DROVEL_SLOT(DoClearTagsShowDialog, void());
  DROVEL_SLOT(DoMainSpeedButtonTagsClick, void());
};
inline TRacksSlots RacksSlots;

}  // namespace drovel
