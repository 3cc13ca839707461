#pragma once
// Short notes on grape varieties ("VARIETALNOTES.HXT", scrambled under the
// "Varietal Notes Key" setting) followed by the food suggestions of the
// pairing tables, and the wrappers through which other code asks those
// tables.
#include <string>

#include "common/CommonTypes.h"

namespace drovel {

// The three lists of the notes file, loaded once a run: variety names,
// related varieties and notes. Line 0 is never matched.
struct TRefVarietalNotes {
  TStrList Names, Related, Notes;
};
inline TRefVarietalNotes RefVarietalNoteLists;

void RefLoadVarietalNotes();
void RefVarietalNotesClear();
// The notes of each variety of the comma list (and of their related
// varieties), then the food suggestions.
std::string RefVarietalNotes(const std::string& varieties, int typeBits);
// The notes under the heading "Varietal Notes:"; empty when there are none.
std::string RefVarietalNotesWithHeading(const std::string& varieties, int typeBits);
// The notes text without the varieties' notes with heading, in plain and
// in stored form.
std::string RefRemoveVarietalNotes(const std::string& notes, const std::string& varieties, int typeBits);

std::string RefFoodMatchStyle(const std::string& foodOrStyle);
std::string RefFoodGroupsOfVarietal(const std::string& variety);
std::string RefFoodBestVarietals(const std::string& food, const std::string& style);
std::string RefFoodAlternateVarietals(const std::string& food, const std::string& style);

}  // namespace drovel
