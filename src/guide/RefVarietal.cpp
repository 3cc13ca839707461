#include "guide/RefVarietal.h"

#include <algorithm>

#include "bodrel/BodrelIO.h"
#include "common/Countries.h"
#include "common/Csv.h"
#include "common/LineCodec.h"
#include "common/ListFile.h"
#include "common/RulesSlots.h"
#include "common/SettingsReference.h"
#include "common/Slots.h"
#include "common/TextFiles.h"
#include "common/Usefull.h"

namespace drovel {

namespace {

const std::string NotesFile = "VarietalNotes.hxt";

// The position of a variety in the name list ignoring case; 0 or less
// counts as absent.
int NotePosition(const std::string& name) {
  const TStrList& names = RefVarietalNoteLists.Names;
  for (size_t i = 1; i < names.size(); ++i) {
    if (StrSameText(names[i], name)) return int(i);
  }
  return -1;
}

std::string WithoutBrackets(const std::string& text) {
  return StrTrim(StrRemoveChar(StrRemoveChar(text, '('), ')'));
}

bool HoldsName(const TStrList& list, const std::string& name) {
  return std::any_of(list.begin(), list.end(), [&](const std::string& n) { return StrSameText(n, name); });
}

}  // namespace

void RefLoadVarietalNotes() {
  TRefVarietalNotes& notes = RefVarietalNoteLists;
  if (!notes.Names.empty()) return;
  const std::string path = IniRefSharedPath(NotesFile);
  TStrList lines;
  if (!path.empty() && FileExists(path)) StrListLoadSingle(path, lines);
  const uint32_t key = uint32_t(VarietalNotesKey);
  TStrList items;
  for (const std::string& line : lines) {
    StrCsvToList(StrDecodeLine(IOBodrelScrambleText(key, line)), items);
    items.resize(std::max<size_t>(items.size(), 4));
    notes.Names.push_back(StrTrim(items[0]));
    notes.Related.push_back(StrTrim(items[2]));
    notes.Notes.push_back(items[3]);
  }
}

void RefVarietalNotesClear() { RefVarietalNoteLists = TRefVarietalNotes{}; }

std::string RefVarietalNotes(const std::string& varieties, int typeBits) {
  RefLoadVarietalNotes();
  const TRefVarietalNotes& lists = RefVarietalNoteLists;
  TStrList names, related;
  StrCsvToList(varieties, names);
  for (std::string& name : names) name = StrProperCase(StrTrim(name));
  for (const std::string& name : names) {
    const int at = NotePosition(WithoutBrackets(name));
    if (at > 0 && !lists.Related[size_t(at)].empty() && !HoldsName(related, lists.Related[size_t(at)])) {
      related.push_back(lists.Related[size_t(at)]);
    }
  }
  for (const std::string& name : related) {
    if (!HoldsName(names, name)) names.push_back(name);
  }
  std::string text;
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string name = WithoutBrackets(names[i]);
    const int at = NotePosition(name);
    if (at <= 0) continue;
    if (i > 0) text += "\r\n";
    text += name + ":\r\n" + lists.Notes[size_t(at)] + "\r\n";
  }
  return text + "\r\n" + CallUpOr(RulesSlots.FoodNotesWithHeading, std::string(), varieties, typeBits);
}

std::string RefVarietalNotesWithHeading(const std::string& varieties, int typeBits) {
  const std::string notes = RefVarietalNotes(varieties, typeBits);
  if (StrTrim(notes).empty()) return std::string();
  return "\r\n\r\nVarietal Notes:\r\n\r\n" + notes;
}

namespace {

constexpr const char* VarietalHeading = "Varietal Notes:";

// The length of the line break at p ("/n", CR LF, CR or LF, as they are
// or as entities); 0 for none.
size_t BreakAt(const std::string& text, size_t p) {
  for (const char* form : {"&#013;&#010;", "&#013;", "&#010;", "/n", "\r\n", "\r", "\n"}) {
    const size_t n = std::char_traits<char>::length(form);
    if (text.compare(p, n, form) == 0) return n;
  }
  return 0;
}

// The text with every line break as one LF, and where each of its
// characters began in the text.
std::string PlainBreaks(const std::string& text, std::vector<size_t>* from = nullptr) {
  std::string plain;
  for (size_t p = 0; p < text.size();) {
    if (from) from->push_back(p);
    const size_t n = BreakAt(text, p);
    plain.push_back(n ? '\n' : text[p]);
    p += n ? n : 1;
  }
  if (from) from->push_back(text.size());
  return plain;
}

bool BlankFrom(const std::string& text, size_t p) {
  for (; p < text.size(); ++p)
    if (uint8_t(text[p]) > ' ') return false;
  return true;
}

}  // namespace

std::string RefRemoveVarietalNotes(const std::string& notes, const std::string& varieties, int typeBits) {
  // Every store asks: most notes hold none, and the notes cost a food look-up.
  if (notes.find(VarietalHeading) == std::string::npos) return notes;
  const std::string heading = StrTrim(RefVarietalNotesWithHeading(varieties, typeBits));
  if (heading.empty()) return notes;
  // The notes were added after the wine's own, with up to three line
  // breaks before them, in whichever form the text took since: all of it
  // goes, so that the wine's notes come back as they were. They may have
  // been added before the wine had its type, which chooses the food of a
  // blend: the notes of every type are looked for.
  std::vector<size_t> from;
  const std::string plain = PlainBreaks(notes, &from);
  for (const int bits : {typeBits, 0, int(TypeRed), int(TypeWhite), int(TypeSparkling), int(TypeBlush)}) {
    const std::string added = bits == typeBits ? heading : StrTrim(RefVarietalNotesWithHeading(varieties, bits));
    if (added.empty()) continue;
    for (const std::string& form : {added, StrEncodeLine(added)}) {
      const std::string wanted = PlainBreaks(form);
      const size_t at = plain.rfind(wanted);
      if (at == std::string::npos || !BlankFrom(plain, at + wanted.size())) continue;
      size_t begin = at;
      for (int k = 0; k < 3 && begin > 0 && plain[begin - 1] == '\n'; ++k) --begin;
      return notes.substr(0, from[begin]);
    }
  }
  std::string text = StrReplaced(notes, heading, "");
  return StrReplaced(text, StrEncodeLine(heading), "");
}

std::string RefFoodMatchStyle(const std::string& foodOrStyle) {
  return CallUpOr(RulesSlots.FoodMatchStyleCSV, std::string(), foodOrStyle);
}

std::string RefFoodGroupsOfVarietal(const std::string& variety) {
  return CallUpOr(RulesSlots.FoodVarietalToFoodGroupCSV, std::string(), variety);
}

std::string RefFoodBestVarietals(const std::string& food, const std::string& style) {
  return CallUpOr(RulesSlots.FoodMatchBestVarietalCSV, std::string(), food, style);
}

std::string RefFoodAlternateVarietals(const std::string& food, const std::string& style) {
  return CallUpOr(RulesSlots.FoodMatchAlternateVarietalCSV, std::string(), food, style);
}

}  // namespace drovel
