#pragma once
// Leaving the program for the web from a wine: the web search through a
// chosen search site, the winery on a public map, the winery's and the
// supplier's sites and mail, and the address opener they share.
#include <string>

#include "common/DrovelTypes.h"

namespace drovel {

// The path of a map service's place page.
constexpr const char* MapPlacePath = "/maps/place/";

// Opens an address in the browser: "www..." as http, https kept.
void MainOpenUrl(const std::string& address);

// The address template of a search site by its name (the second item of
// its line in the site list, ignoring case, or the custom site's); empty
// when there is none.
std::string MainSearchSiteTemplate(const std::string& site);
// The winery's name without its company words ("Estate", "Wines", ...).
std::string MainWineryWithoutCompanyWords(const std::string& winery);
// The web search address of the wine in the template: each search field's
// value percent-encoded into its placeholders and the whole query into
// "[TESTWINE]"; other placeholders removed; blanks as "+".
std::string MainWebSearchAddress(const TBodrel& record, const std::string& addressTemplate);
// Searches the web for the wine; false when it has no names to search.
bool MainWebSearchOpen(const TBodrel& record);
// The map query of the wine's winery: its "Map Address", else its address
// lines (a closed winery's count as none), else its brief region; the
// user's country appended.
std::string MainWineryMapQuery(const TBodrel& record);
std::string MainWineryMapAddress(const TBodrel& record);

// The record of the current page (Add Wine on page 2, else Bodrel).
const TBodrel& MainCurrentPageRecord();

}  // namespace drovel
