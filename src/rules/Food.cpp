/*
 * Pairs foods and wine varieties in both directions from two constant text tables, one of food
 * groups and one of variety codes. The tables are compacted and split on first use and then shared
 * read-only. From food to wine, a food gives its group, a style gives a position in the group's
 * code line, and the code there expands to varieties. From wine to food, a variety is turned into
 * its code, and the code lines are searched for it. The note methods build readable text from that
 * second direction.
 */
#include "rules/Food.h"

#include <algorithm>

#include "common/Csv.h"
#include "common/Usefull.h"

namespace drovel {

namespace {

// Four lines per group: foods, styles, best codes, alternate codes; item k
// of the code lines belongs to style k. Written for reading; compacted
// before use.
const char* const FoodTableText[] = {
    "Beef, Lamb, Veal",
    "Any, Bar-B-Que, Garlic, Herbs,    Horseradish, Mushroom, Mustard, Onion, Pepper, Roast or Grilled, Tomato, Wine Sauce",
    "  , -WZMCSA,    -ZL,    -AuAoMt,  -CS,         -SzNo,    -CS,     -CS,   -ZL,    -CSBM,            -ZL,    -CS",
    "  , -SzZL,      -Se,    -Sz,      -Mt,         -CS,      -ZL,     -ZL,   -CS,    -MtMbGe,          -Se,    -Mt",

    "Pasta, Vegetarian",
    "Any, Basil or Pesto, Clam Sauce, Cream Sauce, Garlic, Hot and Spicy, Italian Dressing, Stir Fry or Ginger, Parmesan, Tomato or Marinara, Tomato or Oragano",
    "  , -Mt,            -Cy,        -PN,         -Mt,    -WZA,          -SB,              -Cy,                -Mt,      -ZL,                -Se",
    "  , -Cy,            -PG,        -Cy,         -PN,    -SB,           -PG,              -Rg,                -Cy,      -Se,                -Mt",

    "Fish, Seafood",
    "Any, Butter, Cocktail Sauce, Garlic, Grilled Dark Fish, Grilled Light Fish, Herbs, Hot and Spicy, Lemon,   Pepper",
    "  , -SBWBBc,  -WZ,           -Cy,    -Cy,               -SBWBBc,            -SB,   -PG,           -SBWBBc, -Cy",
    "  , -PG,      -SB,           -PG,    -PNMt,             -PG,                -PG,   -SB,           -PGCy,   -CyPN",

    "Chicken, Turkey, Pork",
    "Any, Baked or Grilled, Bar-B-Que, Cream Sauce, Garlic, Herbs,      Hot and Spicy, Lemon, Mustard, Onion, Parmesan, Pepper, Tomato, Wine Sauce",
    "  , -WZ,              -WZ,       -PN,         -Cy,    -Cy,        -WZA,          -SB,   -SB,     -Cy,   -Cy,      -Cy,    -Mt,    -Cy",
    "  , -SBVG,            -SzMtGe,   -Mt,         -Mt,    -PNMtGeSW,  -Rg,           -PG,   -CyMt,   -WZ,   -PGMt,    -Rg,    -Cy,    -PG",

    "Pizza",
    "Any, Bar-B-Que, Garlic, Herbs, Hot and Spicy, Onion, Tomato",
    "  , -WZMCSA,   -Cy,    -Cy,   -WZA,          -Cy,   -Mt",
    "  , -SzMtGe,   -Mt,    -PNMt, -Rg,           -WZ,   -Cy",
};

// Longer codes come before the shorter codes they begin with, so that an
// expansion never takes part of a longer code.
const char* const VarietyCodeText[] = {
    "-AuAoMt,Abouriou;Agiorgitiko;Merlot",
    "-CSBM,Cabernet Sauvignon;Bordeaux;Meritage;Red Blend",
    "-CyMt,Chardonnay;Merlot",
    "-CyPN,Chardonnay;Pinot Noir",
    "-MtMbGe,Merlot;Malbec;Grenache;Petite Sirah;Durif",
    "-PGCy,Pinot Gris;Pinot Grigio;Pinot Blanc;Chardonnay",
    "-PGMt,Pinot Gris;Pinot Grigio;Pinot Blanc;Merlot",
    "-PNMtGeSW,Pinot Noir;Merlot;White Zinfandel;Rose;Grenache;Sparkling;Sparkling White;Champagne;Brut;Blanc de Blanc;"
    "Blanc de Noir",
    "-PNMt,Pinot Noir;Merlot;White Zinfandel;Rose",
    "-SBVG,Sauvignon Blanc;White Blend;Blanc;Viognier;Gewurztraminer;Grenache",
    "-SBWBBc,Sauvignon Blanc;White Blend;Blanc;Airen;Albarino",
    "-SzMtGe,Shiraz;Syrah;Hermitage;Merlot;Grenache",
    "-SzZl,Shiraz;Syrah;Hermitage;Merlot;Zinfandel",
    "-SzNo,Shiraz;Syrah;Hermitage;Nebbiolo",
    "-WZMCSA,White Zinfandel;Rose;Merlot;Cabernet Sauvignon;Aglianico",
    "-WZA,White Zinfandel;Rose;Aglianico",
    "-CS,Cabernet Sauvignon",
    "-Cy,Chardonnay",
    "-Mt,Merlot",
    "-PG,Pinot Gris;Pinot Grigio;Pinot Blanc",
    "-PN,Pinot Noir",
    "-Rg,Riesling;White Riesling",
    "-SB,Sauvignon Blanc",
    "-Se,Sangiovese",
    "-Sz,Shiraz;Syrah;Hermitage",
    "-WZ,White Zinfandel;Rose",
    "-ZL,Zinfandel",
};

constexpr int GroupCount = 5;
// Parallel to CombinedFoods, the foods of all groups in table order: Turkey is item 8 and so in
// group 3. A food added to the table needs its entry here at the same position.
const int GroupOfFood[] = {0, 0, 0, 1, 1, 2, 2, 3, 3, 3, 4};

// Runs of blanks become one, and no blank stays next to a comma.
std::string Compact(const std::string& text) {
  // The padding that aligns the columns goes: "  , -WZMCSA,    -ZL" becomes ",-WZMCSA,-ZL". The
  // leading comma stays, because the empty item before it holds the place of "Any". Single blanks
  // inside a name such as "Roast or Grilled" are kept.
  std::string out;
  for (char c : text) {
    if (c == ' ' && (out.empty() || out.back() == ' ' || out.back() == ',')) continue;
    // A blank is copied before it is known what follows, so one that turns out to stand before a
    // comma is taken back here.
    if (c == ',' && !out.empty() && out.back() == ' ') out.pop_back();
    out += c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// Groups, Styles, Best and Alternate have one line per group and share the group number as index;
// Table holds the same lines in their original sequence.
struct TTables {
  TStrList Table, Groups, Styles, Best, Alternate;
  // The code table: each code with its varieties (";"-separated), and the
  // varieties split.
  std::vector<std::pair<std::string, std::string>> Codes;
  // Codes, CodeVarieties and CodeLines are parallel: item i of each comes from the same line of
  // VarietyCodeText.
  std::vector<TStrList> CodeVarieties;
  TStrList CodeLines;
  TStrList CombinedFoods;
};

// The function-local static is built by the first caller, and the language makes other threads
// wait for it. References into it stay valid until the program ends.
const TTables& Tables() {
  static const TTables tables = [] {
    TTables t;
    for (const char* line : FoodTableText) t.Table.push_back(Compact(line));
    for (int g = 0; g < GroupCount; ++g) {
      t.Groups.push_back(t.Table[size_t(g * 4)]);
      t.Styles.push_back(t.Table[size_t(g * 4 + 1)]);
      t.Best.push_back(t.Table[size_t(g * 4 + 2)]);
      t.Alternate.push_back(t.Table[size_t(g * 4 + 3)]);
      TStrList foods;
      StrSplitToList(',', t.Groups.back(), foods);
      t.CombinedFoods.insert(t.CombinedFoods.end(), foods.begin(), foods.end());
    }
    for (const char* line : VarietyCodeText) {
      const std::string text = line;
      // Only the first comma separates: the varieties after it use semicolons, so "-WZ,White
      // Zinfandel;Rose" gives "-WZ" and "White Zinfandel;Rose".
      const size_t comma = text.find(',');
      t.Codes.emplace_back(text.substr(0, comma), text.substr(comma + 1));
      TStrList varieties;
      StrSplitToList(';', t.Codes.back().second, varieties);
      t.CodeVarieties.push_back(varieties);
      t.CodeLines.push_back(text);
    }
    return t;
  }();
  return tables;
}

TStrList Split(const std::string& text, char separator = ',') {
  TStrList list;
  // An empty text gives an empty list, whatever the splitter would make of it. Empty items inside
  // a text matter, since positions in the code lines are matched to styles.
  if (!text.empty()) StrSplitToList(separator, text, list);
  return list;
}

// Every occurrence of the code, ignoring case, replaced by the text.
std::string ReplaceText(const std::string& text, const std::string& code, const std::string& by) {
  // The search runs on upper-case copies and its offsets are used on the original, so upper-casing
  // must not change the length. Ignoring case is needed: the food table writes "-SzZL" where the
  // code line has "-SzZl". The code must not be empty, or the search would not move on.
  const std::string upper = StrUpperCase(text), key = StrUpperCase(code);
  std::string out;
  size_t from = 0;
  for (size_t at = upper.find(key); at != std::string::npos; at = upper.find(key, at + key.size())) {
    out += text.substr(from, at - from) + by;
    from = at + key.size();
  }
  return out + text.substr(from);
}

// The varieties of a text: at commas, or at semicolons when it has none.
TStrList VarietiesOf(const std::string& text) {
  // Accents are folded because the table is written without them. "Merlot; Malbec" has no comma
  // and gives two varieties; once a comma is present, semicolons no longer separate.
  const std::string folded = StrFoldAccents(text);
  TStrList list = Split(folded, folded.find(',') != std::string::npos ? ',' : ';');
  for (std::string& v : list) v = StrTrim(v);
  list.erase(std::remove(list.begin(), list.end(), std::string()), list.end());
  return list;
}

bool HasItem(const TStrList& list, const std::string& item) {
  return std::any_of(list.begin(), list.end(), [&](const std::string& i) { return StrSameText(i, item); });
}

}  // namespace

// These five hand out references to the shared tables, not copies.
const TStrList& FoodGroupNames() { return Tables().Groups; }
const TStrList& FoodStyles() { return Tables().Styles; }
const TStrList& FoodBestCodes() { return Tables().Best; }
const TStrList& FoodAlternateCodes() { return Tables().Alternate; }
const TStrList& FoodVarietyCodes() { return Tables().CodeLines; }

std::string TFood::MatchAbreviatedStringCSV(int group, int column) const {
  const TStrList& table = Tables().Table;
  const int i = group * 4 + column;
  return i >= 0 && size_t(i) < table.size() && column >= 0 && column < 4 ? table[size_t(i)] : std::string();
}

std::string TFood::MatchStringCSV(int group, int column) const {
  std::string text = MatchAbreviatedStringCSV(group, column);
  if (column < BestColumn) return text;
  // Codes are replaced in table order, longer before shorter. If "-WZ" went first, "-WZA" would
  // turn into "White Zinfandel;RoseA" instead of ending in "Rose;Aglianico".
  for (const auto& [code, varieties] : Tables().Codes) text = ReplaceText(text, code, varieties);
  return text;
}

std::string TFood::MatchFoodCSV(bool sorted) const {
  // A copy, because sorting the shared list would break its match with GroupOfFood.
  TStrList foods = Tables().CombinedFoods;
  if (sorted) std::sort(foods.begin(), foods.end());
  return StrListJoin(',', foods, false);
}

int TFood::MatchFoodGroup(const std::string& food) const {
  const TStrList& foods = Tables().CombinedFoods;
  for (size_t i = 0; i < foods.size(); ++i)
    if (StrSameText(foods[i], food)) return GroupOfFood[i];
  // An unknown food thus gets the styles and varieties of Beef, not an empty answer.
  return 0;
}

std::string TFood::MatchFoodStyleCSV(const std::string& food) const {
  return MatchAbreviatedStringCSV(MatchFoodGroup(food), iStyle());
}

// The position of the style in the group's style line selects the item of the expanded code line.
// Pizza with "Hot and Spicy" is item 4, "-WZA" in the best line, and gives "White
// Zinfandel;Rose;Aglianico".
std::string TFood::ToVarietalGroupCSV(const std::string& food, const std::string& style, int column) const {
  const int g = MatchFoodGroup(food);
  const TStrList styles = Split(MatchStringCSV(g, iStyle()));
  const std::string codes = MatchStringCSV(g, column);
  const TStrList items = Split(codes);
  for (size_t k = 0; k < styles.size(); ++k) {
    if (StrSameText(styles[k], style)) {
      // "Any" is found at position 0, where the code lines are empty, so it leaves the loop and
      // gets the whole line below.
      if (k < items.size() && !items[k].empty()) return items[k];
      break;
    }
  }
  // The text still begins with the comma of the empty "Any" item, so a reader that splits it must
  // cope with an empty first entry.
  std::string all = codes;
  std::replace(all.begin(), all.end(), ';', ',');
  return all;
}

std::string TFood::MatchBestVarietalCSV(const std::string& food, const std::string& style) const {
  return ToVarietalGroupCSV(food, style, BestColumn);
}

std::string TFood::MatchAlternateVarietalCSV(const std::string& food, const std::string& style) const {
  return ToVarietalGroupCSV(food, style, AlternateColumn);
}

std::string TFood::MatchVarietalAbbr(const std::string& variety) const {
  std::string result = StrProperCase(variety);
  const TTables& t = Tables();
  const std::string wanted = result;
  // There is no break, so the last line naming the variety wins. The single codes stand at the end
  // of the table: Merlot first matches "-AuAoMt" but ends as "-Mt". The comparison uses the
  // unchanged name, not the code found so far.
  for (size_t i = 0; i < t.Codes.size(); ++i)
    if (HasItem(t.CodeVarieties[i], wanted)) result = t.Codes[i].first;
  return result;
}

std::string TFood::VarietalToFoodGroupCSV(const std::string& varieties) const {
  const TTables& t = Tables();
  TStrList foods;
  for (const std::string& variety : VarietiesOf(varieties)) {
    const std::string code = MatchVarietalAbbr(variety);
    for (int g = 0; g < GroupCount; ++g) {
      TStrList codes = Split(t.Best[size_t(g)]);
      const TStrList alternate = Split(t.Alternate[size_t(g)]);
      codes.insert(codes.end(), alternate.begin(), alternate.end());
      const TStrList groupFoods = Split(t.Groups[size_t(g)]);
      // The code must be a whole item here, unlike in StyleAndFoodPass, which also looks inside
      // combined codes. Testing the group's first food is enough to see that the group was added,
      // since its foods go in together. Riesling, "-Rg", finds the pasta, chicken and pizza
      // groups.
      if (!HasItem(codes, code) || HasItem(foods, groupFoods.front())) continue;
      foods.insert(foods.end(), groupFoods.begin(), groupFoods.end());
    }
  }
  std::sort(foods.begin(), foods.end());
  return StrListJoin(',', foods, false);
}

std::string TFood::MatchBestFoodCSV(const std::string& varieties, bool force) const {
  // Without force, a text with a comma gets no answer; a semicolon list is still looked up.
  if (force || varieties.find(',') == std::string::npos) return VarietalToFoodGroupCSV(varieties);
  return std::string();
}

// Collects, for each variety, the styles whose code contains the variety's code, and under each
// style the foods of the groups concerned. styles and foods grow in step: item i of foods belongs
// to item i of styles. The best lists are passed only for the alternate pass.
void TFood::StyleAndFoodPass(TStrList& styles, TStrList& foods, bool alternate, const std::string& varieties,
                             const TStrList* bestFoods, const TStrList* bestStyles) const {
  const TTables& t = Tables();
  const TStrList& lines = alternate ? t.Alternate : t.Best;
  for (const std::string& variety : VarietiesOf(varieties)) {
    std::string code = MatchVarietalAbbr(variety);
    // Combined codes have a single leading dash, so "-Mt" would not be found in "-AuAoMt", while
    // "Mt" is.
    code.erase(std::remove(code.begin(), code.end(), '-'), code.end());
    if (code.empty()) continue;
    for (int g = 0; g < GroupCount; ++g) {
      // A quick test on the whole line spares splitting the lines of a group that cannot match.
      if (lines[size_t(g)].find(code) == std::string::npos) continue;
      const TStrList groupStyles = Split(t.Styles[size_t(g)]), codes = Split(lines[size_t(g)]);
      const TStrList groupFoods = Split(t.Groups[size_t(g)]);
      for (size_t k = 0; k < groupStyles.size() && k < codes.size(); ++k) {
        if (codes[k].find(code) == std::string::npos) continue;
        // The names are shortened to read well before a food: "Grilled Dark Fish" becomes "Grilled
        // Dark", later followed by "Fish or Seafood". The best pass shortens them too, so the
        // lookup below compares like with like.
        std::string name = ReplaceText(groupStyles[k], "Herbs", "Herb");
        name = ReplaceText(name, " Fish", "");
        // Chardonnay is a best choice for Fish with Pepper, and the alternate "-CyPN" there
        // contains "Cy" as well; this test drops the second suggestion. One shared food under the
        // same style is enough to skip the group.
        if (bestStyles && bestFoods) {
          const auto at = std::find(bestStyles->begin(), bestStyles->end(), name);
          if (at != bestStyles->end()) {
            const TStrList already = Split((*bestFoods)[size_t(at - bestStyles->begin())]);
            if (std::any_of(groupFoods.begin(), groupFoods.end(),
                            [&](const std::string& f) { return HasItem(already, f); }))
              continue;
          }
        }
        auto at = std::find(styles.begin(), styles.end(), name);
        if (at == styles.end()) {
          styles.push_back(name);
          foods.emplace_back();
          // The push may have moved the elements, so the iterator is taken anew.
          at = styles.end() - 1;
        }
        // Groups with the same style share one entry: for Chardonnay the best pass gathers fish,
        // chicken and pizza foods under "Garlic".
        std::string& list = foods[size_t(at - styles.begin())];
        TStrList have = Split(list);
        for (const std::string& f : groupFoods) {
          if (HasItem(have, f)) continue;
          have.push_back(f);
          list += (list.empty() ? "" : ",") + f;
        }
      }
    }
  }
}

void TFood::StyleAndFoodList(TStrList& styles, TStrList& foods, bool alternate, const std::string& varieties) const {
  styles.clear();
  foods.clear();
  if (!alternate) {
    StyleAndFoodPass(styles, foods, false, varieties, nullptr, nullptr);
    return;
  }
  // The best pass runs first into local lists, because the alternate pass needs its full result to
  // leave out repeats.
  TStrList bestStyles, bestFoods;
  StyleAndFoodPass(bestStyles, bestFoods, false, varieties, nullptr, nullptr);
  StyleAndFoodPass(styles, foods, true, varieties, &bestFoods, &bestStyles);
}

void TFood::NotesList(TStrList& list, const std::string& varieties, bool alternate) const {
  list.clear();
  TStrList styles, foods;
  StyleAndFoodList(styles, foods, alternate, varieties);
  for (size_t i = 0; i < styles.size(); ++i) {
    // Sorting and then replacing the last comma gives "Garlic Chicken,Fish,Pizza,Pork,Seafood or
    // Turkey" for Chardonnay. A single food has no comma and stays as it is.
    TStrList f = Split(foods[i]);
    std::sort(f.begin(), f.end());
    std::string text = StrListJoin(',', f, false);
    const size_t last = text.rfind(',');
    if (last != std::string::npos) text.replace(last, 1, " or ");
    const std::string line = styles[i] + " " + text;
    if (std::find(list.begin(), list.end(), line) == list.end()) list.push_back(line);
  }
  std::sort(list.begin(), list.end());
}

std::string TFood::NotesCsv(const std::string& varieties, bool alternate) const {
  TStrList list;
  NotesList(list, varieties, alternate);
  return StrListToCsv(list);
}

std::string TFood::NotesText(const std::string& varieties, bool alternate) const {
  TStrList list;
  NotesList(list, varieties, alternate);
  std::string text;
  for (const std::string& line : list) text += line + "\r\n";
  return text;
}

std::string TFood::NotesWithHeading(const std::string& varieties, int typeBits) const {
  const std::string best = NotesText(varieties, false), alternate = NotesText(varieties, true);
  if (!best.empty() || !alternate.empty()) {
    std::string text = "Suggested Food:\r\n" + best;
    // When there are only alternates, they stand under the first heading without one of their own.
    if (!best.empty() && !alternate.empty()) text += "\r\nAlternative Food:\r\n" + alternate;
    else text += alternate;
    return text + "\r\n";
  }
  // The type bits must equal one of these values; a mixture such as 3 names no blend and gives an
  // empty text.
  const char* blend = typeBits == 1 ? "Red Blend" : typeBits == 2 ? "White Blend" : typeBits == 4 ? "Sparkling"
                                                  : typeBits == 16 ? "Rose" : nullptr;
  if (!blend) return std::string();
  std::string text = NotesText(blend, false);
  // The code for Sparkling, "-PNMtGeSW", stands only in an alternate line, so the best notes alone
  // would leave it without a suggestion.
  if (text.empty()) text = NotesText(blend, true);
  return text.empty() ? std::string() : "Suggested Food \r\n" + text + "\r\n";
}

}  // namespace drovel
