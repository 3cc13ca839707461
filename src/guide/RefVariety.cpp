/*
 * Rewrites a record's grape variety in place into a tidy comma list with common spellings. The
 * name is decoded, reduced to a plain blend name where the wine's type allows it, given its French
 * form if needed, and only then run through the replacement table. Encoding and the clean-up of
 * commas and blanks come last, because the table leaves doubled ones behind. The record is written
 * once, at the end.
 */
#include "guide/RefVariety.h"

#include "common/LineCodec.h"
#include "common/SettingsReference.h"
#include "common/Usefull.h"
#include "guide/RefText.h"

namespace drovel {

namespace {

// One replacement of the table below, whose order matters because later pairs work on what earlier
// ones left. "Cab Merlot" first becomes "Cabernet Merlot" and then "Cabernet, Merlot"; with those
// two pairs swapped the comma would be missing. A new pair must therefore be placed with its
// neighbours in mind.
struct TPair {
  const char* From;
  const char* To;
};

// Applied in order, each as a replacement of every occurrence ignoring
// case.
const TPair VarietyTable[] = {
    {",", ", "}, {"Carinyena, =carignan", "Carignan"}, {"Grenache, =grenache", "Grenache"},
    {" 1er Cru, ", ", "}, {" 1st Cru, ", ", "}, {" And ", ", "}, {" & ", ", "}, {"+", ", "}, {"(", ", "},
    {")", ", "}, {":", ", "}, {";", ", "}, {"-", ", "}, {"/", ", "},
    {"*", " "}, {"%", " "}, {".", " "}, {"?", " "}, {" and ", " "}, {" amd ", " "}, {"Cuvee Of ", " "},
    {"Estate ", " "}, {"Grown ", " "}, {"Magnums ", " "}, {"Magnum ", " "}, {"Proprietory", " "},
    {" wine ", " "}, {" and, ", " "},
    {"&#241;", "n"}, {"&#252;", "u"}, {"&#233;", "e"}, {"&#226;", "a"},
    {"blanc", " Blanc"}, {"blend", " Blend"}, {"bland", " Blend"}, {"Blend of ", " Blend "},
    {"Cab Sav,", "Cabernet Sauvignon,"}, {"Cabsav,", "Cabernet Sauvignon,"}, {" Cs,", " Cabernet Sauvignon,"},
    {" Cf,", " Cabernet Franc,"}, {"Cab ,", "Cabernet ,"}, {"Cab,", "Cabernet ,"}, {"Cab. ,", "Cabernet "},
    {"Cab. ", "Cabernet "}, {"Cab ", "Cabernet "}, {"Cabarnet ", "Cabernet "}, {"Cabernt ", "Cabernet "},
    {"Caberent ", "Cabernet "}, {"Cabermet ", "Cabernet "}, {"Cabernet Grenache", "Cabernet, Grenache"},
    {"Cabernet Merlot", "Cabernet, Merlot"}, {"Cabernet Shiraz", "Cabernet, Shiraz"},
    {"Cabernet, Sauvignon", "Cabernet Sauvignon"}, {"Cabernet Durif", "Cabernet, Durif"},
    {"Carignane", "Carignan"}, {"Chamburcin", "Chambourcin"}, {"Chadonnay", "Chardonnay"},
    {"Chadonnays", "Chardonnay"}, {"Chard ", "Chardonnay "}, {"Chardonay", "Chardonnay"},
    {"Cinsault", "Cinsaut"}, {"cuvee", " Cuvee"}, {"Dechaunac", " De Chaunac"}, {"durif", " Durif"},
    {"franc", " Franc"}, {"fume", " Fume"}, {"Garnacha", "Grenache"}, {"Gewurtztraminer", "Gewurztraminer"},
    {"Gew\xFCrztraminer", "Gewurztraminer"}, {"Gewurz Traminer", " Gewurztraminer"},
    {"Gewurz, Traminer", " Gewurztraminer"}, {"gris", " Gris"}, {"icewine", " Ice Wine"},
    {"Ice wine", "Ice Wine"}, {"Lacrescent", "LaCrescent"}, {"Lacrosse", "LaCrosse"}, {"malbec", " Malbec"},
    {"meunier", " Meunier"}, {"merlot", " Merlot"}, {"mourvedre", " Mourvedre"}, {"noir", " Noir"},
    {"noirs", " Noir"}, {"Pino Noir", "Pinot Noir"}, {"Pinots", "Pinot"}, {"Porto", "Port"},
    {"Port Wine", "Port"}, {" Pv", " Petit Verdot"}, {"Red Table Wine", "Red Blend"}, {"Red Wine", "Red Blend"},
    {"Reisling", "Riesling"}, {"reserv", " Reserv"}, {"riesling", " Riesling"}, {"semillon", " Semillon"},
    {" S.,", "Sauvignon,"}, {" S,", "Sauvignon,"}, {"Sav,", "Sauvignon,"}, {"Sav.", "Sauvignon"},
    {"Sauv.", "Sauvignon"}, {"Sauv,", "Sauvignon,"}, {"sauvingnon", "Sauvignon"}, {"savingnon", "Sauvignon"},
    {"sauvingon", "Sauvignon"}, {"sauvigon", "Sauvignon"}, {"savignon", "Sauvignon"},
    {"Sav B,", "Sauvignon Blanc,"}, {"Sav Blanc,", "Sauvignon Blanc,"}, {"Sav ", "Sauvignon "},
    {"sauvignon", " Sauvignon"}, {"Sauv Blanc", "Sauvignon Blanc"}, {"Shiraz Cabernet", "Shiraz, Cabernet"},
    {"Shiraz Merlot", "Shiraz, Merlot"}, {"Semilon", "Semillon"}, {"Semillon Sauvignon", "Semillon, Sauvignon"},
    {"tablewine", " Table Wine"}, {"table", " Table"}, {"Verdello", "Verdelho"}, {"Verdehlo", "Verdelho"},
    {"verdot", " Verdot"}, {"Vintageport", " Vintage Port"}, {"viognier", " Viognier"},
    {"Viongier", " Viognier"}, {"white", " White"}, {"White Table Wine", "White Blend"},
    {"White Wine", "White Blend"}, {"Zin,", "Zinfandel, "},
    {"1.5L", " "}, {"1.5 L ", " "}, {"3.0L", " "}, {"3.0 L", " "}, {",,", ","},
    {"0", " "}, {"1", " "}, {"2", " "}, {"3", " "}, {"4", " "}, {"5", " "}, {"6", " "}, {"7", " "}, {"8", " "},
    {"9", " "}, {", Berry", "berry"}, {", Blend", " Blend"}, {"Zin ", "Zinfandel "},
};

// Two grape names keep a capital inside them.
std::string WithInnerCapitals(std::string text) {
  // Both calls come after StrProperCase, so that its casing does not have the last word on these
  // names.
  StrReplaceText(text, "Lacrosse", "LaCrosse");
  StrReplaceText(text, "Lacrescent", "LaCrescent");
  return text;
}

std::string WithoutEndComma(std::string text) {
  // Takes off a single comma, which is why the caller applies it twice: "Merlot, ," becomes
  // "Merlot," and then "Merlot".
  if (!text.empty() && text.back() == ',') text.pop_back();
  return StrTrim(text);
}

bool IsFrench(const TBodrel& record) {
  // Either the user's country or the wine's own is enough.
  return StrSameText(StrTrim(UserCountry), "FR") || StrSameText(StrTrim(record.Data.CountryCode), "FR");
}

}  // namespace

void RefCleanVariety(TBodrel& record) {
  std::string v = record.Wine.Names.Variety;
  if (!v.empty() && v.front() == ',') v.erase(0, 1);
  if (!v.empty() && v.back() == ',') v.pop_back();
  v = WithInnerCapitals(StrDecodeLine(StrProperCase(v)));

  // The blank put in front lets a name that starts with "Blend" match too. For the three types
  // listed the whole name is replaced, so the grapes of a red "Shiraz Cabernet Blend" give way to
  // "Red Blend"; other types keep their text.
  if (StrFindText(" " + v, " Blend") != std::string::npos) {
    switch (record.Wine.TypeBits) {
      case TypeRed: v = "Red Blend"; break;
      case TypeWhite: v = "White Blend"; break;
      case TypeSparkling: v = "Sparkling Blend"; break;
      default: break;
    }
  }
  if (StrSameText(v, "Red")) v = "Red Blend";
  if (StrSameText(v, "White")) v = "White Blend";
  // Has to follow the steps above, which produce the two phrases looked for: a French "White"
  // becomes "White Blend" and then "Blanc".
  if (IsFrench(record)) {
    StrReplaceText(v, "White Blend", "Blanc");
    StrReplaceText(v, "Red Blend", "Rouge");
  }

  // Needs decoded text: the table turns semicolons into commas and digits into blanks, which would
  // tear an entity such as "&#233;" apart. For the same reason the name is encoded again only
  // after the loop.
  for (const TPair& pair : VarietyTable) StrReplaceText(v, pair.From, pair.To);

  v = StrEncodeLine(v);
  StrReplaceText(v, ",,", ", ");
  if (!v.empty() && v.front() == ',') v.erase(0, 1);
  v = WithoutEndComma(WithoutEndComma(StrTrim(v)));

  // A comma means that several varieties are listed, so "Blend" is treated as a separator there;
  // "Red Blend" on its own has no comma and keeps the word.
  if (v.find(',') != std::string::npos) StrReplaceText(v, "Blend", ", ");
  StrReplaceText(v, ", ,", ", ");
  // Many pairs put a blank before a name that may already have one: "Pinot Noir" leaves the table
  // as "Pinot  Noir" and gets its single blank back here.
  v = WithInnerCapitals(StrProperCase(StrTrim(RefSingleBlanks(v))));
  record.Wine.Names.Variety = v;
}

}  // namespace drovel
