/*
 * Makes a whole guide from a seed and turns it into the bytes of its files. MakeGuide draws
 * regions, wineries and wines from one random sequence, so the order of the draws is part of the
 * result. LayOutGuide then sorts the wines into record order and gives out the numbers by which
 * records refer to the lists. GuideFiles draws nothing: it codes the finished guide, placing texts
 * before the records that point at them. WriteFiles puts the collected files on disk. In the
 * numbered lists entry 0 is a placeholder, so real numbers start at 1.
 */
#include "GuideMaker.h"

#include "bodrel/BodrelIO.h"
#include "common/SettingsReference.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <set>
#include <stdexcept>

namespace drovel::guidegen {

namespace {

// ---- Randomness that gives the same numbers everywhere for a seed

class TRandom {
 public:
  // The seed is the whole state: two objects with the same seed give the same sequence, and one
  // extra draw shifts all that follow.
  explicit TRandom(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    // This is the SplitMix64 step. The state moves on by a fixed odd amount, and the shifts and
    // multiplications mix a copy of it. The arithmetic relies on unsigned 64-bit wrap-around.
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // 0 .. n-1
  int Below(int n) { return n <= 1 ? 0 : int(Next() % uint64_t(n)); }
  // Both ends count, so Between(84, 96) has 13 outcomes. A range of one value gives lo without a
  // draw, because Below returns before it calls Next.
  int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }
  // Works in thousandths: Chance(3) is true for 0 to 29 out of 0 to 999.
  bool Chance(int percent) { return Below(1000) < percent * 10; }
  bool PerMille(int perMille) { return Below(1000) < perMille; }
  // The list must not be empty, since Below(0) gives 0 and item 0 is then read. The result refers
  // into the list and lives no longer than it.
  template <typename T>
  const T& Pick(const std::vector<T>& items) { return items[size_t(Below(int(items.size())))]; }

 private:
  uint64_t state_;
};

// Folds the text into the seed byte by byte, in the manner of FNV-1a, so that one seed gives each
// country code a sequence of its own. Bytes are taken as unsigned, so an accented letter counts as
// 128 or more and not as a negative number.
uint64_t Mix(uint64_t seed, const std::string& text) {
  uint64_t h = seed ^ 0xA0761D6478BD642Full;
  for (unsigned char c : text) h = (h ^ c) * 0x100000001B3ull;
  return h;
}

// ---- Limits of the formats

constexpr int MaxListLines = 65535;      // 16-bit numbers of wineries, labels, barcode lines
// Limit for the vintage entries of a whole guide. MakeGuide shares it out as a budget before it
// makes wines, and LayOutGuide checks the sum at the end.
constexpr int MaxVintageEntries = 250000;

// ---- Names

const std::vector<std::string> Onsets = {
    "Quell", "Tall", "Marr", "Kelv", "Ash", "Brind", "Corr", "Dun", "Eller", "Fenw", "Garr", "Hald", "Iv", "Kest",
    "Lark", "Moss", "Norr", "Pemb", "Ridd", "Sall", "Tarr", "Umb", "Val", "Wend", "Yarr", "Zell", "Bell", "Cran",
    "Dall", "Emm", "Farr", "Gill", "Harr", "Ingl", "Jess", "Kinr", "Lowr", "Merr", "Nett", "Oakl", "Penr", "Quint",
    "Rush", "Stell", "Thorn", "Upw", "Ver", "Whitl", "Yell", "Carr", "Ferr", "Hask", "Lyn", "Morr", "Pell", "Sorr",
    "Tamb", "Warr"};
// With 58 onsets and 24 endings there are 1,392 pairs, so places do repeat in a large guide; the
// callers that need unique names test for that themselves.
const std::vector<std::string> Endings = {"field", "wood", "ridge", "vale", "brook", "stone", "hill", "ford",
                                          "gate",  "mere", "dale",  "bank", "crest", "hurst", "leigh", "wick",
                                          "moor",  "combe", "ton",  "ley",  "bury",  "worth", "holm",  "by"};
const std::vector<std::string> WineryKinds = {"Estate",      "Wines",       "Vineyards", "Cellars",
                                              "Winery",      "Family Wines", "Wine Co.", "Vineyard",
                                              "Wine Estate", "Cellar Door", "Farm",      "Hills"};
const std::vector<std::string> Features = {"Creek", "Ridge", "Hill", "Valley", "Springs", "Point", "Road", "Lane"};
const std::vector<std::string> RegionKinds = {"Valley", "Hills", "Coast", "Plains", "Ranges", "River", "Downs",
                                              "Heights"};
// Accented letters are single bytes, \xE9 for e acute. Where an "e" follows, the literal is split
// in two, because a hex escape takes in every hex digit after it and would swallow the letter.
const std::vector<std::string> LabelWords = {"Old Vine",  "Reserve",       "Estate",        "Single Vineyard",
                                             "Limited Release", "Cellar Reserve", "Home Block", "Barrel Select",
                                             "Cuv\xE9" "e R\xE9serve", "R\xE9serve",   "Hand Picked", "Heritage"};
const std::vector<std::string> LabelPlaces = {"Block", "Vineyard", "Paddock", "Hill", "Road", "Creek", "Terrace"};
// The blank at the end belongs to the text: WineryName puts the place straight behind it.
const std::vector<std::string> AccentedWineries = {"Ch\xE2teau ", "Domaine ", "Maison ", "C\xF4te "};
const std::vector<std::string> FirstNames = {"Ada",   "Brendan", "Clara", "Dylan",  "Elsie", "Finn",  "Greta",
                                             "Hugo",  "Iris",    "Jonah", "Keira",  "Leon",  "Mara",  "Nils",
                                             "Olive", "Piers",   "Ruth",  "Silas",  "Tessa", "Wren",  "Ren\xE9" "e"};
const std::vector<std::string> LastNames = {"Marlow", "O'Lear", "Tennant", "Ashdown", "Pryce",  "Holloway",
                                            "Vane",   "Keating", "Lindqvist", "Morrow", "Sutter", "Bellamy",
                                            "Quaid",  "Ferrand", "Okafor",  "Hartigan", "Lew",  "Dupr\xE9"};

// ---- Varieties

struct TVariety {
  const char* Name;
  // One bit for each kind: 1 red, 2 white, 4 sparkling, 8 for tawny, muscat and icewine, 16 for
  // rosé. It goes into the record's TypeBits and also steers prices, notes and the span of
  // vintages.
  uint8_t Type;
  // Years from the vintage to its best year, both ends included. For Shiraz, 5 to 15, a 2010 wine
  // is at its best in a year from 2015 to 2025.
  int BestMin, BestMax;
};

// The order here is the line order of the shared variety list, and records store line numbers, so
// moving an entry renumbers the varieties after it. A name with commas, such as "Shiraz,
// Cabernet", is one variety.
const std::vector<TVariety> AllVarieties = {
    {"Shiraz", 1, 5, 15},
    {"Cabernet Sauvignon", 1, 6, 18},
    {"Merlot", 1, 4, 10},
    {"Pinot Noir", 1, 3, 10},
    {"Grenache", 1, 4, 10},
    {"Zinfandel", 1, 3, 10},
    {"Syrah", 1, 5, 14},
    {"Malbec", 1, 4, 10},
    {"Tempranillo", 1, 4, 12},
    {"Sangiovese", 1, 4, 10},
    {"Cabernet Franc", 1, 4, 12},
    {"Petite Sirah", 1, 6, 15},
    {"Gamay", 1, 2, 5},
    {"Mourvedre", 1, 5, 12},
    {"Durif", 1, 6, 15},
    {"Chardonnay", 2, 2, 8},
    {"Sauvignon Blanc", 2, 1, 3},
    {"Riesling", 2, 3, 15},
    {"Semillon", 2, 4, 15},
    {"Pinot Gris", 2, 1, 4},
    {"Viognier", 2, 1, 4},
    {"Gew\xFCrztraminer", 2, 2, 6},
    {"Chenin Blanc", 2, 2, 8},
    {"Marsanne", 2, 3, 10},
    {"Vidal", 2, 2, 6},
    {"Verdelho", 2, 1, 4},
    {"Sparkling", 4, 3, 8},
    {"Blanc de Blancs", 4, 4, 10},
    {"Ros\xE9", 16, 1, 2},
    {"Tawny", 8, 10, 25},
    {"Muscat", 8, 10, 25},
    {"Vidal Icewine", 8, 5, 15},
    {"Shiraz Viognier", 1, 5, 14},
    {"Cabernet Merlot", 1, 5, 14},
    {"Grenache Shiraz Mourvedre", 1, 4, 12},
    {"Semillon Sauvignon Blanc", 2, 2, 6},
    {"Red Blend", 1, 3, 10},
    {"Shiraz, Cabernet", 1, 6, 16},
    {"Cabernet Sauvignon, Merlot, Cabernet Franc", 1, 6, 18},
};

// Compares letter for letter and gives null for an unknown name. MakeGuide uses the result without
// a test, so a name in a country's list must also stand in AllVarieties with the same spelling and
// accents.
const TVariety* FindVariety(const std::string& name) {
  for (const TVariety& v : AllVarieties) {
    if (name == v.Name) return &v;
  }
  return nullptr;
}

// ---- Countries

struct TCountry {
  std::string Code;
  // May be empty, as for NZ; region lines and towns then go without a state.
  std::vector<std::string> States;
  std::vector<std::string> Varieties;
  // Handed to snprintf as the format with one int, so it must hold exactly one %d conversion. With
  // "%04d" the number 100 becomes 0100.
  std::string Phone;  // printf form of a made-up number
  // Lets MakeRegions start some region names with "San".
  bool SanNames = false;
  // A wine's identifier is this base plus its record number, so the first AUS wine has 100001. The
  // shipped guides have at most 26,000 wines and so stay within the steps of 100,000 between the
  // countries.
  uint32_t WineIDBase = 900000;
};

TCountry CountryOf(const std::string& code) {
  if (code == "AUS") {
    return {code,
            {"SA", "VIC", "NSW", "WA", "TAS", "QLD"},
            {"Shiraz", "Cabernet Sauvignon", "Merlot", "Pinot Noir", "Grenache", "Durif", "Mourvedre", "Tempranillo",
             "Chardonnay", "Sauvignon Blanc", "Riesling", "Semillon", "Viognier", "Verdelho", "Marsanne", "Sparkling",
             "Ros\xE9", "Tawny", "Muscat", "Shiraz Viognier", "Cabernet Merlot", "Grenache Shiraz Mourvedre",
             "Semillon Sauvignon Blanc", "Shiraz, Cabernet"},
            "(08) 5550 %04d",
            false,
            100000};
  }
  if (code == "CAN") {
    return {code,
            {"BC", "ON", "NS", "QC"},
            {"Riesling", "Chardonnay", "Pinot Noir", "Cabernet Franc", "Vidal", "Gamay", "Merlot", "Pinot Gris",
             "Gew\xFCrztraminer", "Vidal Icewine", "Sparkling", "Ros\xE9", "Cabernet Sauvignon", "Syrah",
             "Cabernet Sauvignon, Merlot, Cabernet Franc"},
            "(250) 555-%04d",
            false,
            200000};
  }
  if (code == "NZ") {
    return {code,
            {},
            {"Sauvignon Blanc", "Pinot Noir", "Chardonnay", "Pinot Gris", "Riesling", "Syrah", "Merlot",
             "Gew\xFCrztraminer", "Chenin Blanc", "Sparkling", "Ros\xE9", "Cabernet Merlot", "Blanc de Blancs"},
            "(03) 555 %04d",
            false,
            300000};
  }
  // Codes other than the three above end up here, so an unknown code is no error: it gets the
  // American states, varieties and phone form, with identifiers from 900000 instead of 400000.
  TCountry usa{code,
               {"CA", "OR", "WA", "NY"},
               {"Cabernet Sauvignon", "Zinfandel", "Chardonnay", "Pinot Noir", "Merlot", "Syrah", "Sauvignon Blanc",
                "Petite Sirah", "Riesling", "Pinot Gris", "Malbec", "Viognier", "Sangiovese", "Chenin Blanc",
                "Sparkling", "Ros\xE9", "Red Blend", "Cabernet Sauvignon, Merlot, Cabernet Franc"},
               "(707) 555-%04d",
               true,
               code == "USA" ? 400000u : 900000u};
  return usa;
}

// ---- Texts of the notes

const std::vector<std::string> RedColours = {"Deep crimson", "Dark purple", "Bright ruby", "Brick red", "Garnet"};
const std::vector<std::string> WhiteColours = {"Pale straw", "Lemon gold", "Green gold", "Bright yellow"};
// Used for what is neither red, white nor sparkling: the rosé and the fortified wines.
const std::vector<std::string> OtherColours = {"Pale salmon", "Amber", "Copper", "Pale gold"};
const std::vector<std::string> RedFruits = {"plum", "blackberry", "cherry", "cassis", "mulberry", "raspberry"};
const std::vector<std::string> WhiteFruits = {"lemon", "lime", "peach", "pear", "passionfruit", "apricot"};
const std::vector<std::string> Spices = {"spice", "vanilla", "mocha", "pepper", "toast", "honey", "florals"};
// GuideFiles stores each of these once, at the front of "wine.hxt", and wine notes refer to them
// by position. Changing a sentence or the order therefore moves the positions of the texts behind
// it.
const std::vector<std::string> Closings = {
    "Firm tannins carry a long, savoury finish.",
    "Drink now or cellar with confidence.",
    "A crisp, refreshing finish.",
    "Fine acidity keeps it lively.",
    "The winemaker's pick of the vintage.",
    "Generous and round, with a soft finish.",
    "Best with roast meats and hard cheese.",
    "Serve lightly chilled.",
    "Supple texture and a lingering finish.",
    "Worth decanting an hour before serving.",
    "Will reward patient cellaring.",
    "Made in small batches from estate fruit.",
    "Matured in French oak for eighteen months.",
    "A dry style with a mineral edge.",
    "Lush and ripe, made for the table.",
    "Elegant and restrained, with fine balance."};

// ---- The dictionary and the coded texts of "wine.hxt"

class THxtBuilder {
 public:
  // The one byte at the start makes the first text begin at position 1, which leaves 0 free to
  // mean "no text". The eight "-" entries take word numbers 1 to 8, so the first real word is
  // number 9.
  THxtBuilder() : bytes_(1, char(0x80)), words_(8, "-") {}

  // Where the next Append will land. Callers read it before they append, since afterwards it
  // points behind the text.
  uint32_t Position() const { return uint32_t(bytes_.size()); }
  void Append(const std::string& codes) { bytes_ += codes; }

  // The coded form of a text: its words from the dictionary, and from the
  // first word with a digit (when plainFromDigit) the rest as plain bytes.
  std::string Coded(const std::string& text, bool plain, bool plainFromDigit) {
    // A plain text bypasses the dictionary as a whole and adds no words to it.
    if (plain) return PlainCode(text);
    std::string codes;
    size_t start = 0;
    while (start < text.size()) {
      size_t blank = text.find(' ', start);
      if (blank == std::string::npos) blank = text.size();
      const std::string word = text.substr(start, blank - start);
      // An "@" counts like a digit here. "First vintage 1987." becomes two word codes and then
      // "1987." as plain bytes, which keeps years and house numbers out of the dictionary.
      if (plainFromDigit && word.find_first_of("0123456789@") != std::string::npos) {
        return codes + PlainCode(text.substr(start));
      }
      // An empty word comes from a leading or doubled blank and gets no code, so runs of blanks
      // are not kept. Words are split at blanks alone, so "plum" and "plum," are two entries.
      if (!word.empty()) codes += WordCode(Number(word));
      start = blank + 1;
    }
    return codes + EndCode();
  }

  const std::string& Bytes() const { return bytes_; }
  // One line for each word, in the order of the numbers. Call it after the last Coded, which can
  // still add words. The "-" placeholders skip DictionaryLine and are written as they are.
  std::string Dictionary() const {
    std::string out;
    for (const std::string& w : words_) out += ListFileLine(w == "-" ? w : DictionaryLine(w));
    return out;
  }

 private:
  // The number is worked out before the word is added: with eight placeholders the first word gets
  // 9 and lands at index 8. For a word already known, emplace changes nothing and the first number
  // is returned.
  int Number(const std::string& word) {
    auto [it, added] = numbers_.emplace(word, int(words_.size()) + 1);
    if (added) words_.push_back(word);
    return it->second;
  }
  std::string bytes_;
  std::vector<std::string> words_;  // line k-1 is word k
  // The way back from a word to its number. The placeholders are not in it.
  std::map<std::string, int> numbers_;
};

// ---- Making the content

std::string Place(TRandom& r) { return r.Pick(Onsets) + r.Pick(Endings); }

// Makes the host name of a winery. Letters go to lower case, runs of blanks become one hyphen, and
// other bytes drop out: "Kelvwood Wine Co." gives "kelvwood-wine-co", and an accented letter
// vanishes. No hyphen stands at either end, and a name with nothing left becomes "winery".
std::string Slug(const std::string& name) {
  std::string out;
  for (char c : name) {
    if (c >= 'A' && c <= 'Z') out.push_back(char(c - 'A' + 'a'));
    else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) out.push_back(c);
    else if (c == ' ' && !out.empty() && out.back() != '-') out.push_back('-');
  }
  while (!out.empty() && out.back() == '-') out.pop_back();
  return out.empty() ? "winery" : out;
}

// The key for both sorting and telling names apart, so names that differ just in the case of A to
// Z count as equal. Bytes of accented letters keep the value StoredForm gave them.
std::string SortKey(const std::string& name) {
  std::string key = StoredForm(name);
  for (char& c : key) {
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  }
  return key;
}

// The limits are cumulative thousandths: 2% accented, 0.5% with "de" or "von", 0.3% with a number,
// 3.2% family names, 34% with a feature, and the remaining 60% plain. The family names leave the
// place out, so there are just 18 of them and repeats are likely; MakeGuide then asks again.
std::string WineryName(TRandom& r, const std::string& place) {
  const int kind = r.Below(1000);
  if (kind < 20) return r.Pick(AccentedWineries) + place;
  if (kind < 25) return (r.Chance(50) ? "de " : "von ") + place + " Wines";
  if (kind < 28) return std::to_string(r.Pick(std::vector<int>{3, 7, 12, 21})) + " " + place + " Winery";
  if (kind < 60) return r.Pick(LastNames) + " Family Wines";
  if (kind < 400) return place + " " + r.Pick(Features) + " " + r.Pick(WineryKinds);
  return place + " " + r.Pick(WineryKinds);
}

std::vector<std::string> MakeRegions(TRandom& r, const TCountry& c, int count) {
  std::vector<std::string> regions = {""};
  std::set<std::string> seen;
  while (int(regions.size()) <= count) {
    std::string name = c.SanNames && r.Chance(15) ? "San " + Place(r) : Place(r) + " " + r.Pick(RegionKinds);
    if (r.Chance(25)) name += " - " + Place(r);
    // The form is code, state, name: "AUS SA Kelvwood Hills", or "NZ Kelvwood Hills" without
    // states. MakeWineryDetails and RegionName take the line apart by these blanks and by the " -
    // ", so a change here needs a change there.
    std::string line = c.Code + " " + (c.States.empty() ? "" : r.Pick(c.States) + " ") + name;
    if (seen.insert(line).second) regions.push_back(line);
  }
  return regions;
}

struct TWineSpec {
  std::string Winery, Label, Variety;
};

// In thousandths: 0.5% of the labels are just a year, 8% the variety alone, 1.5% a descriptor
// alone, and 90% a descriptor followed by the variety.
std::string LabelOf(TRandom& r, const std::string& variety, const std::vector<std::string>& descriptors) {
  const int kind = r.Below(1000);
  if (kind < 5) return std::to_string(r.Between(1991, 2015));
  if (kind < 85) return variety;
  if (kind < 100) return r.Pick(descriptors);
  return r.Pick(descriptors) + " " + variety;
}

// Gives a wine its vintages in ascending order of year: a first, usually a last, and some between
// them. The middle ones are paid from middleBudget, which runs on from wine to wine and keeps the
// whole guide under its limit. The wine must come in without vintages, since they are appended.
void MakeVintages(TRandom& r, TMadeWine& w, const TVariety& v, int guideYear, int& middleBudget,
                  int middlePerWine) {
  if (r.Chance(3)) return;  // no vintage data
  const bool fortified = v.Type == 8;
  const int first = r.Between(1990, guideYear - 5);
  // The first year is at least five before the guide year, so the cap of one year before it cannot
  // push the last year below the first. A span of 0 gives a wine with a single vintage.
  const int last = std::min(guideYear - 1, first + r.Between(0, fortified ? 8 : 20));
  const bool noBest = r.Chance(3);
  std::vector<int> years = {first};
  std::vector<int> middle;
  for (int y = first + 1; y < last; ++y) middle.push_back(y);
  // With middlePerWine at 4 this draws 0 to 8, which averages 4. At 0 there is less than one entry
  // per wine to spare, and 40% of the wines ask for one.
  int wanted = middlePerWine > 0 ? r.Between(0, 2 * middlePerWine) : r.Chance(40) ? 1 : 0;
  wanted = std::min(int(middle.size()), wanted);
  // Cut to the years there are and then to what is left of the budget; once that is spent, wines
  // keep their first and last vintage alone.
  wanted = std::min(wanted, middleBudget);
  middleBudget -= wanted;
  while (wanted-- > 0) {
    const size_t k = size_t(r.Below(int(middle.size())));
    years.push_back(middle[k]);
    // A chosen year leaves the list, so no year comes twice.
    middle.erase(middle.begin() + long(k));
  }
  if (last != first) years.push_back(last);
  std::sort(years.begin(), years.end());
  // The distance to the best year and the merit carry over from one vintage to the next unless a
  // new draw replaces them. GuideFiles stores such repeats as "unchanged", so both cases turn up
  // in the data.
  int window = r.Between(v.BestMin, v.BestMax);
  int merit = r.Between(84, 96);
  for (size_t i = 0; i < years.size(); ++i) {
    if (i > 0 && r.Chance(30)) window = r.Between(v.BestMin, v.BestMax);
    if (i > 0 && r.Chance(40)) merit = r.Between(84, 97);
    // A best year of 0 stands for none, and noBest applies to all vintages of the wine.
    w.Vintages.push_back({years[i], noBest ? 0 : years[i] + window, merit, r.Between(80, 99)});
  }
  // Picks which of two byte values GuideFiles writes for an unchanged distance.
  w.KeepDistanceAsMinus128 = r.Chance(50);
}

// Spreads 1 to 12 votes over five grades, each at most one step from a common centre. Three votes
// around centre 1 with steps -1, 0 and 0 give "1,2,0,0,0". The clamp matters at centre 4, where a
// step up would leave the array.
std::string ConsensusLine(TRandom& r) {
  int counts[5] = {};
  const int critics = r.Between(1, 12);
  const int centre = r.Between(1, 4);
  for (int i = 0; i < critics; ++i) counts[std::clamp(centre + r.Between(-1, 1), 0, 4)]++;
  std::string line;
  for (int i = 0; i < 5; ++i) line += (i ? "," : "") + std::to_string(counts[i]);
  return line;
}

// A 2, a further digit and ten more make twelve, and the check digit completes the 13. Numbers
// starting with 2 are set aside in the EAN system for internal use, so they do not name real
// goods. The set is shared by the wines of one guide, and a number already in it is drawn again.
std::string Ean13(TRandom& r, std::set<std::string>& used) {
  for (;;) {
    std::string digits = "2" + std::to_string(r.Below(10));
    for (int i = 0; i < 10; ++i) digits.push_back(char('0' + r.Below(10)));
    digits.push_back(Ean13CheckDigit(digits));
    if (used.insert(digits).second) return digits;
  }
}

// Sparkling wines share the colours of the whites, while rosé and fortified wines have colours of
// their own but take the white fruits. The two fruits are drawn independently and can be the same.
std::string NotesOf(TRandom& r, const TVariety& v) {
  const bool red = v.Type == 1;
  const bool white = v.Type == 2 || v.Type == 4;
  const std::string colour = r.Pick(red ? RedColours : white ? WhiteColours : OtherColours);
  const auto& fruits = red ? RedFruits : WhiteFruits;
  return colour + " with aromas of " + r.Pick(fruits) + ", " + r.Pick(fruits) + " and " + r.Pick(Spices) + ".";
}

void MakeWineryDetails(TRandom& r, const TCountry& c, TMadeWinery& w, const std::string& region, int guideYear) {
  // About 4% of the wineries have no details. DataByYear is filled in before the return because
  // GuideFiles writes a line of it for every winery; a guide year of 2019 gives "2015,2017,2019".
  w.HasDetails = !r.Chance(4);
  w.DataByYear = std::to_string(guideYear - 4) + "," + std::to_string(guideYear - 2) + "," + std::to_string(guideYear);
  if (!w.HasDetails) return;
  // The top-level domain .example is reserved, so the made-up web and mail addresses lead to no
  // real site.
  const std::string slug = Slug(w.Name) + ".example";
  // "AUS SA Kelvor Hills - Ashby" gives "Kelvor Hills SA".
  std::string town = region.substr(region.find(' ') + 1), state;
  // Takes the state off the front and keeps it with a leading blank, ready to go behind the name.
  // Without states the text after the country code is already the name.
  if (!c.States.empty()) {
    state = " " + town.substr(0, town.find(' '));
    town.erase(0, town.find(' ') + 1);
  }
  // Must come before the state is put back, because everything from the dash on is dropped.
  if (size_t dash = town.find(" - "); dash != std::string::npos) town.erase(dash);
  town += state;
  // The item numbers are bit positions in the three-byte mask GuideFiles writes before the texts,
  // so they must stay below 24. An item that is not set has no bit and no text.
  w.Items[0] = w.Name;
  w.Items[2] = std::to_string(r.Between(1, 999)) + " " + Place(r) + " Road";
  w.Items[3] = town + " " + std::to_string(r.Between(1000, 9999));
  char phone[40];
  std::snprintf(phone, sizeof phone, c.Phone.c_str(), r.Between(100, 9999));
  w.Items[4] = phone;
  if (r.Chance(50)) {
    std::snprintf(phone, sizeof phone, c.Phone.c_str(), r.Between(100, 9999));
    w.Items[5] = phone;
  }
  // Of the wineries with details, 64% get a full mail address, 16% just the part before the "@",
  // and 20% none.
  if (r.Chance(80)) w.Items[6] = r.Chance(20) ? "cellar" : "cellar@" + slug;
  if (r.Chance(3)) w.Items[7] = "Y";
  w.Items[8] = r.Pick(FirstNames) + " " + r.Pick(LastNames);
  w.Items[13] = std::to_string(r.Between(1850, guideYear - 2));
  w.Items[14] = std::to_string(r.Between(1, 400) * 100);
  w.Items[15] = r.Chance(70) ? "Daily 10am to 5pm" : "By appointment";
  const int web = r.Below(10);
  if (web < 8) w.Items[16] = "www." + slug;
  else if (web == 8) w.Items[16] = "=www." + slug;
  else w.Items[16] = slug;
  w.Items[20] = std::to_string(r.Between(1, 28)) + " Mar " + std::to_string(guideYear);
}

const std::vector<std::string> WineryStyles = {"family",    "small",       "boutique", "long-standing",
                                               "hillside",  "independent", "organic",  "coastal"};
const std::vector<std::string> WineryFocus = {
    "elegant cool-climate wines",          "generous reds from old vines",
    "crisp whites and a little sparkling", "single-vineyard wines in small lots",
    "wines for the table, made by hand",   "fruit-driven wines at honest prices"};

// The region without its code and state: "USA CA Tall Valley - Ash" gives
// "Tall Valley".
std::string RegionName(const std::string& region) {
  // Drops the country code, then a state of two or three letters, known by the blank behind it.
  // The shortest made-up place, such as "Ivby", has four letters and is not mistaken for a state;
  // "San" is, by its length, and so is excluded by name.
  std::string name = region.substr(region.find(' ') + 1);
  if (name.size() > 3 && name[2] == ' ') name.erase(0, 3);
  else if (name.size() > 4 && name[3] == ' ' && name.substr(0, 3) != "San") name.erase(0, 4);
  if (size_t dash = name.find(" - "); dash != std::string::npos) name.erase(dash);
  return name;
}

// Needs MakeWineryDetails to have run, as it reads HasDetails and item 13. A winery without
// details returns before any draw; a quarter of the others get no notes.
void MakeWineryNotes(TRandom& r, TMadeWinery& w, const std::string& region) {
  if (!w.HasDetails || r.Chance(25)) return;
  w.Notes = "A " + r.Pick(WineryStyles) + " winery of the " + RegionName(region) + ", known for " +
            r.Pick(WineryFocus) + ".";
  // The year is the last word of the notes. Coded writes everything from the first word with a
  // digit as plain bytes, so here that is the year alone.
  if (w.Items.count(13)) w.Notes += " First vintage " + w.Items.at(13) + ".";
}

// Items stored as plain bytes throughout. The others that get set, 0, 3, 8 and 15, use the
// dictionary up to their first digit: a town is coded as words and its postal number as plain
// bytes.
bool PlainItem(int item) { return item == 2 || item == 4 || item == 5 || item == 6 || item == 7 || item == 13 ||
                                  item == 14 || item == 16 || item == 20; }

}  // namespace

// The empty first entry makes a variety's index its number, counted from 1. The same list numbers
// the records and fills "VARIETY.INI", which keeps the two in step.
std::vector<std::string> SharedVarieties() {
  std::vector<std::string> list = {""};
  for (const TVariety& v : AllVarieties) list.push_back(v.Name);
  return list;
}

// The guides share the seed, and MakeGuide mixes in the code to tell their contents apart. Between
// them they use all three ways to supply varieties. The last entry also serves the command-line
// tool as the pattern for codes it does not find here.
std::vector<TMakeOptions> ShippedGuides(uint64_t seed) {
  std::vector<TMakeOptions> guides;
  auto add = [&](const char* code, int wines, TTypeFile type) {
    TMakeOptions o;
    o.Code = code;
    o.Seed = seed;
    o.Wines = wines;
    o.TypeFile = type;
    guides.push_back(o);
  };
  add("AUS", 24000, TTypeFile::Redirect);
  add("CAN", 20000, TTypeFile::None);
  add("NZ", 20000, TTypeFile::Own);
  add("USA", 26000, TTypeFile::Own);
  return guides;
}

// Turns wines in the order they were made into numbered records. The guide must come in with its
// Varieties filled and the other lists empty, as their placeholders are added here. nextKvl is
// called once for each wine, in record order, and a 0 leaves the record's KvlID alone. Limits are
// checked at the end, so after an exception the guide is half trusted work and must be dropped.
void LayOutGuide(TMadeGuide& g, const std::vector<TMadeWinery>& wineries, std::vector<TMadeWine> wines,
                 uint32_t wineIDBase, const std::function<uint32_t()>& nextKvl) {
  // Record order: by winery name as stored, then label and variety.
  {
    std::vector<std::pair<std::string, size_t>> keys;
    keys.reserve(wines.size());
    for (size_t i = 0; i < wines.size(); ++i) {
      // The byte 1 between the parts sorts below a blank and below letters, so a shorter winery
      // name comes before a longer one that begins with it, whatever the labels are. Building the
      // keys beforehand saves doing it at each comparison.
      keys.emplace_back(SortKey(wines[i].Winery) + '\1' + SortKey(wines[i].Label) + '\1' + SortKey(wines[i].Variety),
                        i);
    }
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<TMadeWine> sorted;
    sorted.reserve(wines.size());
    // Each index occurs once among the keys, so no wine is moved from twice.
    for (const auto& key : keys) sorted.push_back(std::move(wines[key.second]));
    wines = std::move(sorted);
  }

  // Numbers in record order: wineries, labels by first use, barcode and
  // consensus lines, the vintage map, the wine-guide identifiers.
  std::vector<int> wineryNumber(wineries.size(), 0);
  // The placeholders give number 0 the meaning "none" and make a list's size the number of its
  // next entry, which the code below relies on.
  g.Wineries.push_back({});
  g.Labels = {""};
  g.BarcodeLines = {""};
  g.ConsensusLines = {""};
  g.Wines.push_back({});
  std::map<std::string, int> labelNumbers, consensusNumbers, varietyNumbers;
  for (size_t i = 0; i < g.Varieties.size(); ++i) varietyNumbers.emplace(g.Varieties[i], int(i));
  int entries = 0;
  for (TMadeWine& w : wines) {
    // Held under the winery's old index; 0 means not numbered yet. A winery is copied over at its
    // first wine, so wineries come in record order and one without wines would be left out.
    int& number = wineryNumber[size_t(w.WineryIndex)];
    if (number == 0) {
      number = int(g.Wineries.size());
      g.Wineries.push_back(wineries[size_t(w.WineryIndex)]);
    }
    // From here on WineryIndex is the number in g.Wineries, no longer the index into the list
    // passed in. The lookup above has to come first.
    w.WineryIndex = number;
    // A number above 65535 would wrap in this cast, and so would a label's below. The check after
    // the loop throws in that case, before the guide is used.
    w.Record.Winery = uint16_t(number);
    auto [label, newLabel] = labelNumbers.emplace(w.Label, int(g.Labels.size()));
    if (newLabel) g.Labels.push_back(w.Label);
    w.Record.Label = uint16_t(label->second);
    w.Record.Variety = uint16_t(varietyNumbers.at(w.Variety));
    // Each wine with barcodes takes a line of its own, up to number 65535. In a guide of 100,000
    // wines some 85,000 would want one, so the later wines in record order lose their barcodes
    // instead of making the guide fail.
    if (!w.Barcodes.empty() && int(g.BarcodeLines.size()) <= MaxListLines) {
      std::string line;
      for (const std::string& b : w.Barcodes) line += (line.empty() ? "" : ",") + b;
      w.Record.Barcode = uint16_t(g.BarcodeLines.size());
      g.BarcodeLines.push_back(line);
    } else {
      w.Barcodes.clear();
    }
    if (!w.Consensus.empty()) {
      // Wines with equal votes share a line, as wines with equal labels do.
      auto [c, added] = consensusNumbers.emplace(w.Consensus, int(g.ConsensusLines.size()));
      if (added) g.ConsensusLines.push_back(w.Consensus);
      w.Record.Consensus = uint32_t(c->second);
    }
    if (!w.Vintages.empty()) {
      w.Record.VintageIndex = entries + 1;
      // This counts the years spanned, not the entries: vintages from 2001 to 2016 give 16 even if
      // there are just six of them. VintageIndex, in contrast, counts entries through the whole
      // guide from 1.
      w.Record.VintageCount = uint8_t(w.Vintages.back().Year - w.Vintages.front().Year + 1);
      w.Record.GuideVintage = int8_t(w.Vintages.back().Year - 2000);
      entries += int(w.Vintages.size());
    } else {
      // Stands for no vintage. Real years are stored as the distance from 2000, so 1998 is -2.
      w.Record.GuideVintage = -127;
    }
    // The wine is not yet in the list, so the size is its record number. It has to be read before
    // the move below.
    w.Record.WineID = wineIDBase + uint32_t(g.Wines.size());
    if (const uint32_t id = nextKvl()) w.Record.KvlID = id;
    g.Wines.push_back(std::move(w));
  }
  g.VintageEntries = entries;
  // The sizes include the placeholder, hence the -1.
  if (int(g.Wineries.size()) - 1 > MaxListLines || int(g.Labels.size()) - 1 > MaxListLines ||
      int(g.BarcodeLines.size()) - 1 > MaxListLines || entries > MaxVintageEntries) {
    throw std::out_of_range("the guide exceeds the limits of its formats");
  }
}

// Draws in a fixed order from one sequence, so a draw added or moved changes everything made after
// it for the same seed. It throws for fewer than one wine and for more than the vintage map can
// hold.
TMadeGuide MakeGuide(const TMakeOptions& options) {
  if (options.Wines < 1) throw std::invalid_argument("a guide needs a wine");
  TRandom r(Mix(options.Seed, options.Code));
  const TCountry country = CountryOf(options.Code);
  TMadeGuide g;
  g.Options = options;
  // The records store line numbers of the list the guide is read with: the country's own varieties
  // for Own, the shared list in the other cases.
  g.Varieties = options.TypeFile == TTypeFile::Own ? std::vector<std::string>{""} : SharedVarieties();
  if (options.TypeFile == TTypeFile::Own) {
    for (const std::string& v : country.Varieties) g.Varieties.push_back(v);
  }
  // One region for every 500 wines, within 6 to 60; 24,000 wines give 48.
  g.Regions = MakeRegions(r, country, std::clamp(options.Wines / 500, 6, 60));

  // Wineries, each in a region, and at least one wine each.
  const bool quellfield = options.Code == "AUS";
  // One winery for every ten wines, at least one and below the 16-bit limit. The count does not
  // exceed the number of wines, which lets every winery have one.
  const int wineryCount = std::clamp(options.Wines / 10, 1, MaxListLines - 1);
  std::vector<TMadeWinery> wineries;
  std::set<std::string> names;
  if (quellfield) {
    // Kept as the others are, so that no made-up winery takes its name.
    names.insert(SortKey("Quellfield Estate"));
    wineries.push_back({"Quellfield Estate", 1 + r.Below(int(g.Regions.size()) - 1), true, {}, {}, {}});
  }
  while (int(wineries.size()) < wineryCount) {
    std::string name = WineryName(r, Place(r));
    // A name that is already taken, compared by its sort key, costs its draws and is tried again.
    if (name.size() < 4 || !names.insert(SortKey(name)).second) continue;
    // The 1 + skips the empty region 0.
    wineries.push_back({name, 1 + r.Below(int(g.Regions.size()) - 1), true, {}, {}, {}});
  }
  for (TMadeWinery& w : wineries) MakeWineryDetails(r, country, w, g.Regions[size_t(w.Region)], options.GuideYear);
  while (quellfield && (!wineries[0].HasDetails || wineries[0].Items.count(7))) {
    MakeWineryDetails(r, country, wineries[0], g.Regions[size_t(wineries[0].Region)], options.GuideYear);
  }
  // The wineries' notes draw from a sequence of their own, so that the
  // rest of a guide stays as it was before they were written.
  TRandom notesRandom(Mix(options.Seed, options.Code + "/winery notes"));
  for (TMadeWinery& w : wineries) MakeWineryNotes(notesRandom, w, g.Regions[size_t(w.Region)]);

  std::vector<std::string> descriptors;
  // With the 12 fixed words this makes 252 descriptors. Combined with a country's varieties they
  // give a few thousand labels, so in a large guide many wines share a label line.
  for (int i = 0; i < 240; ++i) descriptors.push_back(Place(r) + " " + r.Pick(LabelPlaces));
  for (const std::string& w : LabelWords) descriptors.push_back(w);

  // The wines, no two of a winery with the same label and variety.
  std::vector<TMadeWine> wines;
  wines.reserve(size_t(options.Wines));
  std::set<std::string> taken;
  // Sets aside two entries for each wine, its first and last vintage, and eight to spare, which
  // cover the fixed vintages of the AUS sample wine below. The rest pays for middle vintages. For
  // 20,000 wines 209,992 remain; 124,996 wines bring it to exactly 0, and one more is refused.
  int middleBudget = MaxVintageEntries - 2 * options.Wines - 8;
  // The average number of middle vintages, at most 4. For 20,000 wines 209,992 / 20,000 is 10 and
  // is cut to 4; for 100,000 wines 49,992 / 100,000 is 0.
  const int middlePerWine = std::clamp(middleBudget / options.Wines, 0, 4);
  if (middleBudget < 0) throw std::out_of_range("too many wines for the vintage map");
  std::set<std::string> eans;
  // Makes one wine and takes its number of middle vintages from the shared budget. The winery is
  // an index into the local list until LayOutGuide changes it to a number.
  auto addWine = [&](int winery, const std::string& label, const std::string& variety) {
    TMadeWine w;
    w.WineryIndex = winery;
    w.Winery = wineries[size_t(winery)].Name;
    w.Label = label;
    w.Variety = variety;
    const TVariety& v = *FindVariety(variety);
    MakeVintages(r, w, v, options.GuideYear, middleBudget, middlePerWine);
    w.Record.TypeBits = v.Type;
    w.Record.Rating = uint8_t(r.Between(84, 96));
    w.Record.GuideMerit = w.Record.Rating;
    w.Record.ValueYear = int8_t(options.GuideYear - 2000);
    if (!r.Chance(3)) {
      const int base = v.Type == 8 ? 30 : v.Type == 4 ? 28 : v.Type == 1 ? 22 : 16;
      // Drawn in half units and then halved. A red has base 22, so the draw runs from 44 to 104
      // and the value from 22.0 to 52.0; one in ten can reach 222.0.
      w.Record.Value = float(r.Between(base * 2, base * 2 + (r.Chance(10) ? 400 : 60))) / 2.0f;
    }
    if (r.Chance(30)) {
      w.Record.Spectator = uint8_t(r.Between(82, 98));
      w.Record.Calden = uint8_t(r.Between(82, 98));
      w.Record.Morvik = uint8_t(r.Between(82, 98));
    }
    // Of the wines with a barcode, a tenth get a second one. A few of the others get a 0 in front,
    // the 14-digit form of the same number.
    if (r.Chance(85)) {
      w.Barcodes.push_back(Ean13(r, eans));
      if (r.Chance(10)) w.Barcodes.push_back(Ean13(r, eans));
      else if (r.Chance(5)) w.Barcodes[0] = "0" + w.Barcodes[0];
    }
    if (r.Chance(85)) w.Consensus = ConsensusLine(r);
    if (r.Chance(92)) {
      w.Notes = NotesOf(r, v);
      // A closing is drawn only together with notes, because GuideFiles places it inside the coded
      // notes.
      if (r.Chance(70)) w.NotesClosing = r.Pick(Closings);
    }
    wines.push_back(std::move(w));
  };
  auto varietyOfCountry = [&] { return r.Pick(country.Varieties); };
  // i counts attempts, not wines. The first attempts go through the wineries in order and cannot
  // clash, as each winery is new, so wine i belongs to winery i there. After that wineries are
  // drawn at random, and a repeated label and variety is skipped and tried again.
  for (int i = 0; int(wines.size()) < options.Wines; ++i) {
    const int winery = i < wineryCount ? i : r.Below(wineryCount);
    const std::string variety = varietyOfCountry();
    std::string label = LabelOf(r, variety, descriptors);
    if (!taken.insert(SortKey(wineries[size_t(winery)].Name) + "|" + label + "|" + variety).second) continue;
    addWine(winery, label, variety);
  }
  if (quellfield) {
    // The wine the first-run sample adds by name.
    TMadeWine& w = wines[0];
    w.Label = "Tallow Block Shiraz";
    w.Variety = "Shiraz";
    // The type and the value were drawn for another variety and have to follow the new one.
    w.Record.TypeBits = 1;
    w.Record.Value = 45.0f;
    w.Vintages.clear();
    for (int year : {2001, 2003, 2006, 2008, 2012, 2016}) {
      // The best year is 12 years on throughout, so GuideFiles writes 2013 for the first vintage
      // and "unchanged distance" for the rest.
      w.Vintages.push_back({year, year + 12, year == 2006 ? 95 : 92, 93});
    }
    if (w.Notes.empty()) w.Notes = "Deep crimson with aromas of plum, cassis and spice.";
    if (w.Barcodes.empty()) w.Barcodes.push_back(Ean13(r, eans));
    if (w.Consensus.empty()) w.Consensus = "0,0,1,4,2";
  }

  // The identifiers start between 3,000,000 and 3,099,999 and rise by 1 to 40, so they are
  // distinct and ascend in record order. About 40% of the wines get one. The draws happen inside
  // LayOutGuide, one wine at a time.
  uint32_t kvl = 3000000 + uint32_t(r.Below(100000));
  LayOutGuide(g, wineries, std::move(wines), country.WineIDBase,
              [&]() -> uint32_t { return r.Chance(40) ? (kvl += uint32_t(r.Between(1, 40))) : 0; });
  return g;
}

// Builds the files in memory, keyed by name. The order matters in "wine.hxt": closings first, then
// winery details, then wine notes, because a position has to be known before something can point
// at it. The dictionary is taken after the last text is coded.
TFiles GuideFiles(const TMadeGuide& g) {
  const std::string& code = g.Options.Code;
  // Puts the country code in front and raises a to z: "AUS" and "wine.ref" give "AUSWINE.REF".
  auto name = [&](const std::string& file) {
    std::string n = code + file;
    for (char& c : n) {
      if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    }
    return n;
  };
  TFiles files;

  // Winery details and wine notes, sharing the closing sentences.
  THxtBuilder hxt;
  std::map<std::string, uint32_t> closingAt;
  for (const std::string& closing : Closings) {
    // Read before the Append, so that it is the start of the sentence.
    closingAt[closing] = hxt.Position();
    hxt.Append(hxt.Coded(closing, false, false));
  }
  // Stays 0 for a winery without details; no text lies at 0, since the builder starts with one
  // byte in place.
  std::vector<uint32_t> wineryAt(g.Wineries.size(), 0);
  for (size_t n = 1; n < g.Wineries.size(); ++n) {
    const TMadeWinery& w = g.Wineries[n];
    if (!w.HasDetails) continue;
    wineryAt[n] = hxt.Position();
    // Written even when the notes are empty, as a lone end code, so that the mask follows in every
    // case.
    hxt.Append(hxt.Coded(w.Notes, false, true));
    uint32_t mask = 0;
    for (const auto& [item, text] : w.Items) mask |= 1u << item;
    // Three bytes, lowest first. Item 13 sets bit 0x20 in the second byte and item 20 sets 0x10 in
    // the third. The texts follow in the order of the same map.
    hxt.Append(std::string{char(mask & 0xFF), char((mask >> 8) & 0xFF), char((mask >> 16) & 0xFF)});
    for (const auto& [item, text] : w.Items) hxt.Append(hxt.Coded(text, PlainItem(item), true));
  }
  std::string records;
  std::string vintages = VintageMapHeader(g.Options.GuideYear);
  for (size_t i = 1; i < g.Wines.size(); ++i) {
    const TMadeWine& w = g.Wines[i];
    // A copy, because the position of the notes is known only now and the guide itself is not to
    // change.
    TGuideRecord record = w.Record;
    if (!w.Notes.empty()) {
      record.NotesPosition = int32_t(hxt.Position());
      std::string coded = hxt.Coded(w.Notes, false, false);
      // The reference to the closing goes in front of the last byte, the end code, so that it is
      // still part of the notes. This counts on an end code of one byte.
      if (!w.NotesClosing.empty()) coded.insert(coded.size() - 1, InsertCode(closingAt.at(w.NotesClosing)));
      hxt.Append(coded);
    }
    records += CompressRecord(PackRecord(record));
    // The entries must go out wine by wine in record order, as LayOutGuide counted them; otherwise
    // the VintageIndex of the records would point at other wines' entries.
    for (size_t k = 0; k < w.Vintages.size(); ++k) {
      const TMadeVintage& v = w.Vintages[k];
      TVintageEntry e;
      e.Vintage = int8_t(v.Year - 2000);
      e.First = k == 0;
      e.Rating = uint8_t(v.Rating);
      if (k == 0) {
        // A first entry carries full values, with -127 for no best year. Later entries state just
        // what differs from the one before.
        e.Best = v.Best ? int8_t(v.Best - 2000) : int8_t(-127);
        e.Merit = uint8_t(v.Merit);
      } else {
        const TMadeVintage& p = w.Vintages[k - 1];
        // For 2001 with best year 2013 and then 2003 with 2015 the distance is 12 both times, and
        // the marker is written. With 2018 instead it would be 15, and 18 is stored. A vintage
        // without a best year also gets the marker.
        const bool sameDistance = !v.Best || v.Best - v.Year == p.Best - p.Year;
        e.Best = sameDistance ? int8_t(w.KeepDistanceAsMinus128 ? -128 : -127) : int8_t(v.Best - 2000);
        // 0 means the same merit as before. Made-up merits start at 84, so it cannot be mistaken
        // for a value.
        e.Merit = v.Merit == p.Merit ? 0 : uint8_t(v.Merit);
      }
      vintages += VintageEntryBytes(e);
    }
  }
  files[name("wine.ref")] = records;
  files[name("vint.dat")] = vintages;
  files[name("wine.hxt")] = hxt.Bytes();
  files[name("word.dat")] = hxt.Dictionary();
  files[name("labl.dat")] = ListFile(g.Labels);
  if (g.Options.TypeFile == TTypeFile::Own) files[name("type.dat")] = ListFile(g.Varieties);
  // A single line naming the shared list. The records of such a guide were numbered by that same
  // list. With None there is no type file at all.
  if (g.Options.TypeFile == TTypeFile::Redirect) files[name("type.dat")] = ListFile({"VARIETY.INI"});
  files[name("regn.dat")] = ListFile(g.Regions);
  files[name("barc.dat")] = ListFile(g.BarcodeLines);
  files[name("cons.dat")] = ListFile(g.ConsensusLines);

  // The four files run in parallel: a first line for number 0, then one line for each winery in
  // number order. A line added to one of them must be added to the others. The names are
  // scrambled, the rest is not.
  std::string winy1 = ScrambledListLine("-"), winy2, winy3, winy4;
  winy2 = winy3 = winy4 = ListFileLine("");
  for (size_t n = 1; n < g.Wineries.size(); ++n) {
    winy1 += ScrambledListLine(g.Wineries[n].Name);
    winy2 += ListFileLine(std::to_string(g.Wineries[n].Region));
    winy3 += ListFileLine(std::to_string(wineryAt[n]));
    winy4 += ListFileLine(g.Wineries[n].DataByYear);
  }
  files[name("winy1.dat")] = winy1;
  files[name("winy2.dat")] = winy2;
  files[name("winy3.dat")] = winy3;
  files[name("winy4.dat")] = winy4;
  return files;
}

// The files that do not depend on the seed or the country, so one set serves all the guides made
// together.
TFiles SharedFiles() {
  TFiles files;
  // The first and the last row hold no guide: the guides' countries sit
  // between them.
  files["COUNTRY.TXT"] =
      "(None),--,1.0\r\n"
      "Australia,AUS,1.45\r\n"
      "Canada,CAN,1.33\r\n"
      "\"New Zealand\",NZ,1.52\r\n"
      "\"United States\",USA,1.0\r\n"
      "(Other),--,1.0\r\n";
  files["RESELLER.TXT"] =
      "Drovel Pty Ltd\r\n"
      "https://www.drovel.example/\r\n"
      "support@drovel.example\r\n"
      "https://www.drovel.example/order.html\r\n"
      "About the sample guides\r\n"
      "https://www.drovel.example/guides.html\r\n";
  files["VARIETY.INI"] = ListFile(SharedVarieties());
  files["VARIETALNOTES.HXT"] = VarietalNotesFile(VarietalNotesKeyDefault);
  return files;
}

// Built at the first call and handed out by reference from then on. The first row is the heading
// and is written to the file like the others. The second field names a related variety and may be
// empty.
const std::vector<TVarietalNote>& VarietalNotes() {
  static const std::vector<TVarietalNote> notes = {
      {"Variety", "", "Note"},
      {"Shiraz", "Syrah", "Dark, spicy and full; plum, pepper and chocolate in warm places, violets and "
                          "pepper in cool ones."},
      {"Syrah", "Shiraz", "The same grape as Shiraz, usually made in a leaner, more savoury style."},
      {"Cabernet Sauvignon", "Cabernet Franc",
       "Firm and structured, with blackcurrant, mint and cedar; it rewards years in the cellar."},
      {"Cabernet Franc", "", "Lighter than its offspring Cabernet Sauvignon: red berries, leaf and graphite."},
      {"Merlot", "Cabernet Franc", "Soft and round, with plum and fruitcake; often blended to soften firmer grapes."},
      {"Pinot Noir", "", "Fine and fragrant: cherry, strawberry and forest floor, best lightly chilled "
                         "in warm weather."},
      {"Grenache", "", "Juicy and warm, with raspberry and spice; a mainstay of southern blends."},
      {"Mourvedre", "", "Dark and gamey; it brings structure to blends with Grenache and Shiraz."},
      {"Durif", "Petite Sirah", "Inky and tannic, with dark berries and chocolate; built to last."},
      {"Petite Sirah", "Durif", "Known elsewhere as Durif: deep colour, firm tannin and blueberry fruit."},
      {"Tempranillo", "", "Cherry, tobacco and leather; medium bodied, often aged in oak."},
      {"Sangiovese", "", "Sour cherry and herbs with lively acidity; a natural partner for tomato dishes."},
      {"Zinfandel", "", "Ripe and bold, with bramble fruit, jam and spice."},
      {"Malbec", "", "Plush and dark, with plum, violet and a soft finish."},
      {"Gamay", "", "Bright and light, with red fruit; serve cool and young."},
      {"Chardonnay", "", "From lean and citrussy to rich and buttery, depending on the oak and the climate."},
      {"Sauvignon Blanc", "", "Zesty and aromatic: passionfruit, cut grass and lime; drink it young."},
      {"Riesling", "", "Lime, blossom and high acidity; dry or sweet, it ages into toast and honey."},
      {"Semillon", "", "Lean and grassy when young, nutty and toasty after ten years in bottle."},
      {"Pinot Gris", "", "Pear and spice with a soft texture; crisper styles are often called Pinot Grigio."},
      {"Viognier", "", "Perfumed and rich: apricot, honeysuckle and ginger."},
      {"Gewurztraminer", "", "Lychee, rose petal and spice; one of the most aromatic white grapes."},
      {"Gew\xFCrztraminer", "", "Lychee, rose petal and spice; one of the most aromatic white grapes."},
      {"Chenin Blanc", "", "Apple, quince and honey, with acidity that carries dry and sweet styles alike."},
      {"Marsanne", "", "Honeysuckle and almond, growing richer and waxy with age."},
      {"Verdelho", "", "Tropical fruit and a fresh finish; made for warm afternoons."},
      {"Vidal", "", "Hardy and fruity; the grape of many ice wines."},
      {"Sparkling", "", "Made with bubbles by a second fermentation; the drier styles suit food best."},
      {"Ros\xE9", "", "Pink wine from red grapes with brief skin contact; fresh and best young."},
      {"Tawny", "", "Fortified and aged in wood for years: nuts, toffee and dried fruit."},
      {"Muscat", "", "Fortified and luscious, with raisins, rose and treacle."},
      {"Red Blend", "", "A blend of red grapes chosen by the winemaker for balance."},
  };
  return notes;
}

std::string VarietalNotesFile(uint32_t key) {
  std::string out;
  for (const TVarietalNote& n : VarietalNotes()) {
    // Four fields, of which the second is left empty: variety, nothing, related variety, note.
    const std::string line = CsvItem(n.Variety) + ",," + CsvItem(n.Related) + "," + CsvItem(n.Note);
    // Each line is scrambled by itself with the same key. The order is stored form, scrambling,
    // escaping, and a reader has to undo it from the end.
    out += EscapedListLine(IOBodrelScrambleText(key, StoredForm(line)));
  }
  return out;
}

// Stops at the first failure, with the reason in error; files already renamed by then stay in
// place. A folder that exists is no failure.
bool WriteFiles(const TFiles& files, const std::string& folder, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    error = "Cannot make " + folder + ": " + ec.message();
    return false;
  }
  for (const auto& [name, bytes] : files) {
    const fs::path target = fs::path(folder) / name;
    // Written under a second name first, so that a file already there keeps its content while the
    // new one is being written.
    const fs::path temp = fs::path(folder) / (name + ".new");
    {
      // Binary mode keeps the bytes as they are, with no change of line ends. The block around the
      // stream closes the file before the rename, which Windows refuses for a file open in this
      // way. A failed open shows up in the test below, since writing to an unopened stream fails
      // too.
      std::ofstream out(temp, std::ios::binary | std::ios::trunc);
      out.write(bytes.data(), std::streamsize(bytes.size()));
      if (!out) {
        error = "Cannot write " + temp.string();
        return false;
      }
    }
    // Replaces a target of the same name, so a repeated run renews the guides in place.
    fs::rename(temp, target, ec);
    if (ec) {
      error = "Cannot write " + target.string() + ": " + ec.message();
      return false;
    }
  }
  return true;
}

}  // namespace drovel::guidegen
