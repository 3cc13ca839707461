#pragma once
// The guide's winery details ("wine.hxt"): coded texts whose words come
// from the country's dictionary ("word.dat"), one entry per winery (a
// heading, a 24-bit mask and the items it names) and the wines' notes. One
// winery's details are held at a time; one details file is held in memory.
#include <array>
#include <cstdint>
#include <string>

#include "common/DrovelTypes.h"

namespace drovel {

constexpr int RefDetailItemCount = 24;
// Items of a winery's entry.
constexpr int RefItemName = 0, RefItemAddress1 = 2, RefItemAddress2 = 3, RefItemPhone = 4, RefItemFax = 5,
              RefItemEmail = 6, RefItemNoPublish = 7, RefItemWinemaker = 8, RefItemContactEmail = 12,
              RefItemEstablished = 13, RefItemCases = 14, RefItemOpenHours = 15, RefItemWeb = 16;

// The one winery whose details are held: texts in the stored form.
struct TRefWineryDetails {
  std::string Key;  // the winery asked for last
  bool Loaded = false;
  std::string Heading;
  std::array<std::string, RefDetailItemCount> Items;
};
inline TRefWineryDetails RefDetailsCache;

// Set while the main window lists the whole guide: no name cleaning then.
inline bool RefBulkListing = false;

// Holds the file's bytes (nothing when it is the one held); false, with no
// file held, when it cannot be read.
bool RefOpenTextFile(const std::string& path);
void RefCloseTextFile();
// The coded text at a byte position of the held file (0: where the last
// read ended); limit counts plain bytes; stop code 1 reads line-wise.
// Reading ends at the end of the bytes; inserts nest at most 10 deep.
std::string RefReadText(uint32_t start, int limit, int stopCode);
// Word n of the loaded country's dictionary (line n of "word.dat").
std::string RefDictionaryWord(int number);
// Forgets the dictionary (a new one is read on the next word).
void RefDictionaryClear();

// Fills the cache for the record's winery (clean: by its cleaned name
// when its own is not found).
void RefReadWineryDetails(const TBodrel& record, bool clean);
// The details block shown for a wine: name, address, phone ... opening
// hours, one a line; decoded.
std::string RefWineryDetailsFromGuide(const TBodrel& record, bool clean);
// The bodrel's own details of the winery, else the guide's; decoded.
std::string RefWineryDetailsText(const TBodrel& record, bool clean);
// One item of the winery's details, decoded and trimmed.
std::string RefWineryDetailItem(const TBodrel& record, int item);
// "Established in 1950, <winery> produces wines from <region>."; empty
// without a region.
std::string RefWineryBlurb(const TBodrel& record);
// A file's text up to its first zero byte, or for the country's
// "wine.hxt" the coded text at the position and a line break; "{" reads
// as a blank. Empty when it cannot be read.
std::string RefReadFileText(int position, const std::string& path);
std::string RefWineryHxtText(int position);
// The notes of the record's winery (the heading of its entry) and of the
// wine (at its notes position); stored form.
std::string RefWineryNotes(const TBodrel& record);
std::string RefWineNotes(const TBodrel& record);
// Empties the cache when another winery than the one held is shown.
void RefClearWineryCache(const std::string& winery);
// Empties the cache, the held file and the dictionary, as at start-up.
void RefDetailsReset();

}  // namespace drovel
