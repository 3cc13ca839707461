#pragma once
// The bodrel-wide list of tags in use: loaded (capped) for the Bodrel page's
// tag drop-down, rebuilt in full for the uniqueness check and the tag search
// across bodrels (which reads its cache file), and the routines that give a
// bottle a tag only when no other bottle of the bodrel holds it. Also the
// rack definitions that the tags and racks dialog and the options dialog
// start from. A bodrel name of "" is the open bodrel.
#include <string>

#include "common/DrovelTypes.h"

namespace drovel {

// The tags in use in the bodrel the list was built for (BodrelTagListOwner,
// the name as given).
inline TStrList BodrelTagList;
inline std::string BodrelTagListOwner;
// The tags the record edited in the tags and racks dialog held when the
// dialog opened; they never count as used elsewhere.
inline TStrList TagListStart;

// The drop-down load stops taking further records once the list holds more
// than this many tags.
constexpr size_t TagDropdownLimit = 50;

// Adds the items of a comma (else semicolon) text, trimmed, proper-cased and
// with character references decoded, each once.
void DoTagAddTagTexts(const std::string& text);
// The list from the tags of the bodrel's records, as long as it holds at
// most TagDropdownLimit tags when a record is reached.
void DoTagLoadTagList(const std::string& file);
// Every tag of every record of the bodrel, after an empty first entry; the
// list is also written to the bodrel's tag-list cache file.
void DoTagRebuildTagList(const std::string& file);
// Drops what the rebuilds kept of the lines, so the next reads every line
// as the first after an open does (benchmarks).
void DoTagForgetRebuild();
// The tags of a bodrel file other than the open one, read from its
// read-only copy (the open bodrel stays open) and written to its cache;
// readable is false when the file could not be read.
TStrList DoTagRebuildTagListOf(const std::string& file, bool& readable);
// True when none of the candidates (the tags when given, else the one tag)
// is used in the bodrel, tags of TagListStart excepted, and, for a bottle of
// 0 or more, no other bottle of the record holds the tag. A tag that only
// the list holds is looked for again in the stored records before it is
// refused. A refusal with a message shows "Tag ", the tag (after a double
// quote when the message starts with one) and the message.
bool DoTagTagsAreFree(const std::string& file, const TBodrel& record, int skipBottle, const TStrList* tags,
                      const std::string& tag, const std::string& message);
// The message tail for a duplicate tag: mode "Y" points at the "Next Tag"
// setting, "X" is no message, any other mode asks for another tag.
std::string DoTagDuplicateTagMessage(const std::string& mode);
// Gives the bottle the tag once it is free (an empty tag also takes the
// bottle's place off); false, with nothing written, when it is taken.
bool DoTagSetBottleTag(const std::string& file, TBodrel& record, int bottle, const std::string& newTag,
                       const std::string& message);
// The tag of the bottle that holds the old tag (an empty old tag: the first
// bottle without one) becomes the new tag through DoTagSetBottleTag; true
// when the tags are equal or no bottle holds the old one.
bool DoTagReplaceTag(const std::string& file, TBodrel& record, const std::string& oldTag, const std::string& newTag,
                     const std::string& message);

// The open bodrel's rack definition lines as one comma text. A bodrel
// without racks gets the unnamed 12 x 12 rack (and the 18 x 18 "Sample Rack"
// while the sample bodrel is made). Fills TagRackNames.
std::string DoTagLoadRackDefinitions();

}  // namespace drovel
