#pragma once
// Food and wine pairing: five food groups, each with its ways of
// preparation ("styles"), and for every style a best and an alternate set
// of grape varieties written as short codes ("-CS") that expand to variety
// lists ("Cabernet Sauvignon"). The tables are built once; TFood only
// reads them.
#include <string>

#include "common/CommonTypes.h"

namespace drovel {

class TFood {
 public:
  static constexpr int iFood() { return 0; }
  static constexpr int iStyle() { return 1; }
  static constexpr int BestColumn = 2, AlternateColumn = 3;
  void Clear() {}

  // Item g x 4 + c of the food table as stored; MatchStringCSV expands the
  // codes of the two variety columns (a comma list by style whose items
  // are ";"-separated varieties).
  std::string MatchAbreviatedStringCSV(int group, int column) const;
  std::string MatchStringCSV(int group, int column) const;
  // Beef, Lamb, Veal, Pasta, Vegetarian, Fish, Seafood, Chicken, Turkey,
  // Pork, Pizza.
  std::string MatchFoodCSV(bool sorted) const;
  // A food not in the list is in group 0.
  int MatchFoodGroup(const std::string& food) const;
  std::string MatchFoodStyleCSV(const std::string& food) const;
  // The varieties of one style (";"-separated); for "Any" or a style the
  // group lacks, every variety of the group, commas between the styles.
  std::string ToVarietalGroupCSV(const std::string& food, const std::string& style, int column) const;
  std::string MatchBestVarietalCSV(const std::string& food, const std::string& style) const;
  std::string MatchAlternateVarietalCSV(const std::string& food, const std::string& style) const;
  // The code of a variety, the last code line naming it; a variety in no
  // line comes back proper-cased.
  std::string MatchVarietalAbbr(const std::string& variety) const;
  // The foods of every group in which one of the varieties' codes is a
  // best or alternate code, sorted.
  std::string VarietalToFoodGroupCSV(const std::string& varieties) const;
  std::string MatchBestFoodCSV(const std::string& varieties, bool force) const;

  // Styles suggested for the varieties and, parallel, the comma list of
  // foods of each: the best pass, or with alternate the alternate pass
  // leaving out what the best pass suggests already.
  void StyleAndFoodList(TStrList& styles, TStrList& foods, bool alternate, const std::string& varieties) const;
  // "Horseradish Beef,Lamb or Veal" lines, sorted.
  void NotesList(TStrList& list, const std::string& varieties, bool alternate) const;
  std::string NotesCsv(const std::string& varieties, bool alternate) const;
  std::string NotesText(const std::string& varieties, bool alternate) const;
  // "Suggested Food:" and "Alternative Food:" notes; a wine without any
  // gets those of a blend of its type.
  std::string NotesWithHeading(const std::string& varieties, int typeBits) const;

 private:
  void StyleAndFoodPass(TStrList& styles, TStrList& foods, bool alternate, const std::string& varieties,
                        const TStrList* bestFoods, const TStrList* bestStyles) const;
};

// The tables, one line per food group (foods, styles, best codes,
// alternate codes), and the code lines ("code,variety;variety").
const TStrList& FoodGroupNames();
const TStrList& FoodStyles();
const TStrList& FoodBestCodes();
const TStrList& FoodAlternateCodes();
const TStrList& FoodVarietyCodes();

}  // namespace drovel
