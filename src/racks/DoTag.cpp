/*
 * Maintains the list of tags used in a bodrel, gives bottles tags that are still free, and loads
 * the rack definitions. BodrelTagList is filled either by a capped load or by a full rebuild;
 * NoteOwner then records which bodrel it describes and whether it is complete, and
 * DoTagTagsAreFree rebuilds when that is not good enough. A tag change runs from DoTagReplaceTag
 * through DoTagSetBottleTag to that check before the record is written. Rebuilds lean on two
 * layers of kept results, the whole last list and the tags of single lines, both read and filled
 * under BodrelMutex.
 */
#include "racks/DoTag.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <algorithm>
#include <utility>

#include "bodrel/BodrelCopy.h"
#include "bodrel/BodrelFields.h"
#include "bodrel/BodrelFiles.h"
#include "bodrel/BodrelIO.h"
#include "bodrel/RackLabels.h"
#include "common/Csv.h"
#include "common/DoConfirm.h"
#include "common/FieldNames.h"
#include "common/LineCodec.h"
#include "common/ListFile.h"
#include "common/Neighbours.h"
#include "common/SafeCopy.h"
#include "common/SettingsProgram.h"
#include "common/SettingsRacks.h"
#include "common/Text1252.h"
#include "common/TextFiles.h"
#include "common/Usefull.h"
#include "common/Utils.h"
#include "pages/PagesDisplay.h"

namespace drovel {

namespace {

// The bodrel the list was built for, as a full name; until a list is built
// it belongs to no bodrel. A capped drop-down load is no complete list.
std::string ListPath;
bool ListBuilt = false;
// A capped list cannot prove that a tag is free, so DoTagTagsAreFree rebuilds while this is set.
bool ListCapped = false;

// Ignores case, so "a1" and "A1" count as one tag. The same test serves the rack names.
bool Holds(const TStrList& list, const std::string& tag) {
  for (const std::string& item : list) {
    if (StrSameText(item, tag)) return true;
  }
  return false;
}

// Both sides are compared as full names, so an empty name and the open bodrel's own path lead to
// the same answer.
bool ListBelongsTo(const std::string& file) { return ListBuilt && IOBodrelSameFile(ListPath, IOBodrelFullName(file)); }

void NoteOwner(const std::string& file, bool built, bool capped) {
  BodrelTagListOwner = file;
  ListPath = IOBodrelFullName(file);
  ListBuilt = built;
  ListCapped = capped;
}

bool IsCurrentBodrel(const std::string& file) {
  return file.empty() || IOBodrelSameFile(IOBodrelFullName(file), IOBodrelFullName(std::string()));
}

// The record count of the bodrel, opened when needed; 0 when another
// bodrel stays open instead.
int OpenedRecordCount(const std::string& file) {
  TBodrel work;
  const int count = IOBodrelRecordCount(file, work);
  // The open file is looked at after counting, because the counting may itself have opened the
  // bodrel. A count for a bodrel that is not the open one would be applied to the wrong lines.
  TBodrelLock lock(BodrelMutex);
  return BodrelIsOpen && IOBodrelSameFile(IOBodrelFullName(file), OpenBodrelFile) ? count : 0;
}

// Field 203 of record n as stored; a record still waiting to reach its
// line counts as written.
std::string StoredTagsText(int n) {
  if (PendingRecord.Number == n) return IOBodrelGetField(OpenBodrelFile, std::as_const(PendingRecord.Record), fid::Tags);
  return IOBodrelGetLineField(n, fid::Tags);
}

// The open bodrel's list as last rebuilt from its lines: while storage
// reports the lines unchanged (BodrelLinesStamp), a rebuild reads the same
// tags, so opening the tags dialog twice for one add reads them once.
struct TLastRebuilt {
  uint64_t Stamp = 0;
  std::string File;
  // Compared as an address and not read through; null means that nothing is kept.
  const std::string* Lines = nullptr;
  size_t Count = 0;
  // The pending record's tags come from the record and not from its line, so a list taken with
  // another record pending does not match.
  int Pending = 0;
  TStrList Tags;

  // Must run under the same lock as the rebuild that made the tags, so that stamp, line store and
  // tags describe one state.
  void Take(const TStrList& tags) {
    Stamp = BodrelLinesStamp;
    File = OpenBodrelFile;
    Lines = BodrelLines.data();
    Count = BodrelLines.size();
    Pending = PendingRecord.Number;
    Tags = tags;
  }
  bool Same() const {
    return Lines != nullptr && Stamp == BodrelLinesStamp && File == OpenBodrelFile && Lines == BodrelLines.data() &&
           Count == BodrelLines.size() && Pending == PendingRecord.Number;
  }
};
TLastRebuilt LastRebuilt;

// The tags of each stored line, kept with the line they were read from, so
// that a rebuild after one record changed reads that record alone.
struct TLineTags {
  // Tells an entry not yet read from one read from an empty line; comparing Line alone would take
  // the two for the same.
  bool Read = false;
  std::string Line;
  TStrList Tags;
};
// Entry n belongs to record n; entry 0 stays unused.
std::vector<TLineTags> LineTags;
std::string LineTagsFile;

// The stored line n of the open bodrel; an empty one past the end.
const std::string& StoredLineOf(int n) {
  // Static, because the caller gets a reference that must outlive the call.
  static const std::string none;
  return n >= 0 && size_t(n) < BodrelLines.size() ? BodrelLines[size_t(n)] : none;
}

// The temporary folder, only the user's: the cache names the bodrel's tags.
bool PrivateTempFolder() {
  if (TempFolder.empty()) return false;
  // Cleaning drops a trailing slash. With it, absolutePath below would name the folder itself, and
  // mkpath would create it with default permissions.
  const QString folder = QDir::cleanPath(ToQString(TempFolder));
  const QByteArray path = QFile::encodeName(folder);
  if (!QFileInfo::exists(folder)) {
    // Makes the parents alone; the last folder is left to mkdir, so that it has mode 0700 from its
    // first moment.
    QDir().mkpath(QFileInfo(folder).absolutePath());
    // A failed mkdir is accepted when the folder has appeared in the meantime.
    if (::mkdir(path.constData(), 0700) != 0 && !QFileInfo::exists(folder)) return false;
  }
  // Narrows a folder that already existed. When this fails the result is false and
  // WriteTagListCache writes nothing.
  return ::chmod(path.constData(), 0700) == 0;
}

// A protected bodrel's tags are never kept outside it in the clear; any
// other bodrel's list is no wider than the bodrel.
void WriteTagListCache(const std::string& file, const TStrList& tags = BodrelTagList) {
  const std::string cache = IOBodrelTagListFileName(file);
  if (cache.empty() || !PrivateTempFolder()) return;
  const std::string bodrel = IOBodrelFullName(file);
  const bool open = BodrelIsOpen && IOBodrelSameFile(bodrel, OpenBodrelFile);
  // The open bodrel's password comes from memory, another's from item 1 of its header passwords. A
  // non-empty one also removes a cache file written earlier.
  if (!(open ? BodrelAccessPassword : StrCsvGetItem(1, IOBodrelReadHeaderPasswords(bodrel))).empty()) {
    FileDeleteIfExists(cache);
    return;
  }
  StrListSaveToFile(cache, StrListNoName, tags, FilePermissions(bodrel));
}

// The tags of a record's stored tags text.
void AddStoredTags(std::string text, TStrList& tags) {
  // Either separator may occur, even mixed: "A1,A2;B3" becomes "A1;A2;B3" and gives three tags.
  // Duplicates are not looked for here.
  std::replace(text.begin(), text.end(), ',', ';');
  TStrList items;
  StrSplitToList(';', StrCsvTrimEnd(text), items);
  for (std::string& item : items) {
    if (!item.empty()) tags.push_back(std::move(item));
  }
}

std::string StoredLine(const TStrList& items) { return StrEncodeLine(StrListToCsv(items)); }

// A size of 3 gives "ooo,ooo,ooo": one item for a row, one 'o' for an empty cell.
std::string EmptyLayout(int size) {
  TStrList rows(size_t(size), std::string(size_t(size), 'o'));
  return StrListToCsv(rows);
}

void AddName(const std::string& name) {
  if (!Holds(TagRackNames, name)) TagRackNames.push_back(name);
}

}  // namespace

void DoTagAddTagTexts(const std::string& text) {
  TStrList items;
  StrCsvToList(text, items);
  for (const std::string& item : items) {
    // Decoding comes first, so that trimming and casing work on the real characters and the
    // comparison sees the final spelling.
    std::string tag = StrProperCase(StrTrim(StrDecodeLine(item)));
    if (!tag.empty() && !Holds(BodrelTagList, tag)) BodrelTagList.push_back(std::move(tag));
  }
}

void DoTagLoadTagList(const std::string& file) {
  BodrelTagList.clear();
  const int count = OpenedRecordCount(file);
  TBodrelLock lock(BodrelMutex);
  bool capped = false;
  for (int n = 1; n <= count; ++n) {
    // Tested before a record is read, not after. With 50 tags held, a record with 6 more is still
    // taken, and the next record sets capped at 56. If there is no next record, the list is
    // complete and not capped.
    if (BodrelTagList.size() > TagDropdownLimit) {
      capped = true;
      break;
    }
    DoTagAddTagTexts(StoredTagsText(n));
  }
  NoteOwner(file, true, capped);
}

void DoTagRebuildTagList(const std::string& file) {
  BodrelTagList.assign(1, std::string());
  const int count = OpenedRecordCount(file);
  bool fresh = true;
  {
    TBodrelLock lock(BodrelMutex);
    // A count of 0 can mean that another bodrel is open; LastRebuilt would then describe that one,
    // so it must not be used.
    if (count > 0 && LastRebuilt.Same()) {
      BodrelTagList = LastRebuilt.Tags;
      fresh = false;
    } else {
      if (LineTagsFile != OpenBodrelFile) {
        LineTags.clear();
        LineTagsFile = OpenBodrelFile;
      }
      // Entries that survive the resize are still checked against their line's text, so records
      // that moved to other numbers are read again.
      LineTags.resize(size_t(count) + 1);
      for (int n = 1; n <= count; ++n) {
        // The line of a pending record is still the old one, so its tags are taken from the record
        // and left out of LineTags.
        if (PendingRecord.Number == n) {
          AddStoredTags(StoredTagsText(n), BodrelTagList);
          continue;
        }
        const std::string& line = StoredLineOf(n);
        TLineTags& known = LineTags[size_t(n)];
        if (!known.Read || known.Line != line) {
          known.Tags.clear();
          AddStoredTags(IOBodrelFieldOfLine(line, fid::Tags), known.Tags);
          known.Line = line;
          known.Read = true;
        }
        BodrelTagList.insert(BodrelTagList.end(), known.Tags.begin(), known.Tags.end());
      }
      if (count > 0) LastRebuilt.Take(BodrelTagList);
    }
  }
  // Runs after the lock's block has ended, so file work does not hold up BodrelMutex. A list taken
  // from LastRebuilt needs no new write unless the cache file is missing.
  if (fresh || !FileExists(IOBodrelTagListFileName(file))) WriteTagListCache(file);
  NoteOwner(file, true, false);
}

void DoTagForgetRebuild() {
  LastRebuilt = TLastRebuilt{};
  LineTags.clear();
}

bool DoTagTagsAreFree(const std::string& file, const TBodrel& record, int skipBottle, const TStrList* tags,
                      const std::string& tag, const std::string& message) {
  bool rebuilt = false;
  if (!ListBelongsTo(file) || ListCapped) {
    DoTagRebuildTagList(file);
    rebuilt = true;
  }
  const TStrList single{tag};
  const TStrList& candidates = tags ? *tags : single;
  std::string failing;
  bool free = true;
  for (const std::string& candidate : candidates) {
    // The edited record's own tags from the dialog's opening would otherwise be found in its
    // stored line and refused.
    if (candidate.empty() || Holds(TagListStart, candidate)) continue;
    // The list keeps tags that a take-out or a change freed until it is
    // rebuilt: the stored records have the last word.
    if (!rebuilt && Holds(BodrelTagList, candidate)) {
      DoTagRebuildTagList(file);
      rebuilt = true;
    }
    if (Holds(BodrelTagList, candidate)) {
      failing = candidate;
      free = false;
      break;
    }
  }
  // The second check stays within the record: with 6 bottles and skipBottle 2, bottles 0, 1, 3, 4
  // and 5 are compared with the tag.
  if (free && skipBottle >= 0 && !tag.empty()) {
    for (int i = 0; i < record.Data.Qty; ++i) {
      if (i != skipBottle && IOBodrelGetField(file, record, fid::TagN, i) == tag) {
        failing = tag;
        free = false;
        break;
      }
    }
  }
  if (!free && !message.empty()) {
    // For tag A1 and the message of DoTagDuplicateTagMessage this reads: Tag "A1" is already used
    // in this bodrel as a tag.
    ErrorReport(0, "Tag " + std::string(message[0] == '"' ? "\"" : "") + failing + message);
  }
  return free;
}

std::string DoTagDuplicateTagMessage(const std::string& mode) {
  if (mode == "X") return std::string();
  // Starts with the closing quote; DoTagTagsAreFree sees it and puts the opening quote before the
  // tag.
  const std::string used = "\" is already used in this bodrel as a tag";
  if (mode == "Y") return used + "\r\n\r\nChange \"Next Tag\" on the Add Wine preference page";
  return used + "\r\n\r\nPlease enter another tag";
}

bool DoTagSetBottleTag(const std::string& file, TBodrel& record, int bottle, const std::string& newTag,
                       const std::string& message) {
  if (bottle < 0) return false;
  const std::string current = IOBodrelGetField(file, std::as_const(record), fid::TagN, bottle);
  if (current == newTag) return true;
  TStrList items;
  StrCsvToList(IOBodrelGetField(file, std::as_const(record), fid::Tags), items);
  // The tag counts as held when the bottle has none yet or when the record's tags text lists it.
  // Otherwise the bottle is left as it is and true returned, except during a batch import.
  const bool held = current.empty() || Holds(items, current);
  if (held) {
    // Checked before the drop-down changes: a refused tag leaves it as it was.
    if (!newTag.empty() && !DoTagTagsAreFree(file, record, -1, nullptr, newTag, message)) return false;
    if (IsCurrentBodrel(file)) {
      if (!current.empty()) MainBodrelTagListRemove(current);
      if (!newTag.empty()) MainBodrelTagListAdd(newTag);
    }
    if (!newTag.empty()) BodrelTagList.push_back(newTag);
  } else if (!BatchImportRunning) {
    return true;
  }
  IOBodrelSetField(file, record, fid::TagN, newTag, bottle);
  if (newTag.empty()) {
    for (int id : {fid::RackName, fid::RackColumn, fid::RackRow}) IOBodrelSetField(file, record, id, "", bottle);
  }
  return true;
}

bool DoTagReplaceTag(const std::string& file, TBodrel& record, const std::string& oldTag, const std::string& newTag,
                     const std::string& message) {
  if (oldTag == newTag) return true;
  int bottle = -1;
  if (oldTag.empty()) {
    for (int i = 0; i < record.Data.Qty && bottle < 0; ++i) {
      if (IOBodrelGetField(file, std::as_const(record), fid::TagN, i).empty()) bottle = i;
    }
  } else {
    TStrList items;
    StrCsvToList(IOBodrelGetField(file, std::as_const(record), fid::Tags), items);
    for (size_t i = 0; i < items.size() && bottle < 0; ++i) {
      // Item i of the tags text belongs to bottle i: with "A1,A2,A3" an old tag of "a2" gives
      // bottle 1.
      if (StrSameText(items[i], oldTag)) bottle = int(i);
    }
  }
  if (bottle < 0) return true;
  return DoTagSetBottleTag(file, record, bottle, newTag, message);
}

std::string DoTagLoadRackDefinitions() {
  TBodrelLock lock(BodrelMutex);
  // The empty first entry also makes AddName skip empty settings, since Holds then finds the empty
  // name.
  TagRackNames.assign(1, std::string());
  for (const std::string* setting : {&RackAllocationName, &RackRightRack, &RackLeftRack}) {
    AddName(StrDecodeLine(*setting));
  }
  if (RackLines.empty()) {
    RackLines = {StoredLine({std::string(), RackDefaultLayout()})};
    if (CreateSampleBodrel == "Y") {
      RackLines.push_back(StoredLine({"Sample Rack", EmptyLayout(18)}));
      AddName("Sample Rack");
    }
    // RackLines was changed directly here, so the cache and the changed mark need the same care
    // that RackDefinitionLine gives them.
    RackInvalidateCache();
    IOBodrelSetChanged();
  }
  for (size_t i = 0; i < RackLines.size(); ++i) {
    TRack rack;
    RackReadDefinition(rack, int(i));
    const std::string name = StrTrim(rack.sRackName);
    if (!name.empty()) AddName(name);
  }
  return StrCsvTrimEnd(StrListToCsv(RackLines));
}

TStrList DoTagRebuildTagListOf(const std::string& file, bool& readable) {
  TStrList tags(1);
  const std::shared_ptr<const TBodrelCopy> copy = IOBodrelCopyOf(file, false);
  readable = copy != nullptr;
  // On failure the result is the single empty entry, and the cache file is left untouched.
  if (!copy) return tags;
  for (int n = 1; n <= copy->RecordCount(); ++n) {
    // Starts from the blank record in each round, so nothing of the previous record can carry
    // over.
    TBodrel record = BlankBodrel;
    IOBodrelCopyRecord(*copy, n, record);
    AddStoredTags(IOBodrelGetField(file, std::as_const(record), fid::Tags), tags);
  }
  WriteTagListCache(file, tags);
  return tags;
}

}  // namespace drovel
