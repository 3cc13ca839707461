/*
 * Rewrites a wine's winery, label and variety in a fixed order, each stage using what the one
 * before settled. The winery comes first, because the label rules take its words out of the label.
 * The variety follows, and a last pass over the label uses the final winery and variety. The work
 * is done on local copies in stored form, and the names go back into the record at the end. The
 * last result is kept in one shared cache entry, so cleaning the same wine again returns at once.
 */
#include "guide/RefClean.h"

#include <vector>

#include "bodrel/BodrelIO.h"
#include "bodrel/TListRecordClass.h"
#include "common/Countries.h"
#include "common/LineCodec.h"
#include "common/SettingsReference.h"
#include "common/Usefull.h"
#include "guide/RefCompany.h"
#include "guide/RefFind.h"
#include "guide/RefInit.h"
#include "guide/RefLists.h"
#include "guide/RefRecords.h"
#include "guide/RefRegions.h"
#include "guide/RefText.h"
#include "guide/RefVariety.h"

namespace drovel {

namespace {

// One replacement. The tables are applied from top to bottom on the same text, so a later pair
// sees what an earlier one produced.
struct TPair {
  const char* From;
  const char* To;
};

// The names as the last cleaning left them, not as they came in. A record that already holds a
// cleaned result is therefore recognised.
struct TCleanCache {
  std::string Winery, Label, Variety;
  bool Valid = false;
};
TCleanCache Cache;

// Prefixes of a winery (or label) written short.
const TPair PrefixPairs[] = {
    {"Ad.", "Adega "}, {"Bodegas ", "Bodega "}, {"Ch ", "Chateau "}, {"Coop. Agr.", "Adega Cooperativa "},
    {"Dom ", "Domaine "}};

// Legal forms and company words, applied to the name with a blank on each
// side.
const TPair CompanyForms[] = {
    {",", ", "}, {" ,", ","}, {"/N", ", N"}, {" Et ", " and "}, {" Et ", " and "}, {"Ch.", "Chateau "},
    {"Ch\xE2teau", "Chateau"}, {"Chateauneuf Du Pape", "Chateauneuf-Du-Pape"}, {"Coop.", "Cooperativa "},
    {"Dom.", "Domaine "}, {"D' ", "D'"}, {" Vally ", " Valley "}, {"Vienyard", "Vineyard "},
    {" Azienda ", " "}, {" Agricola ", " "}, {" Agricole ", " "}, {" Bodegas y Vinedos ", " "},
    {" Bodegas ", " "}, {" D.O.C. ", " "},
    // The article goes; the word stays a word of its own.
    {" Fattoria De ", " Fattoria "}, {" Fattoria Des ", " Fattoria "}, {" Fattoria Di ", " Fattoria "},
    {" Fattoria La ", " Fattoria "}, {" Fattoria Le ", " Fattoria "},
    {" Igt ", " "}, {" LDA ", " "}, {" lgt ", " "}, {" LLC ", " "}, {" Pty. Ltd. ", " "}, {" Pty Ltd ", " "},
    {" S.A.R.L. ", " "}, {" S.A. ", " "}, {" S.P.A. ", " "}, {" S.R.L. ", " "}, {" SPA ", " "}, {" srl ", " "},
    {" Standard ", " "}, {" Soc. Agr ", " "}, {" Tenuta De ", " "}, {" Tenuta Del ", " "}, {" Tennuta ", " "},
    {" Vignobles ", " "}, {" Vinicola ", " "}, {" Vitivinicola ", " "}, {" Weingut ", " "},
    {"Brunello de Montalcino", "Brunello di Montalcino"}};

// The leading blank ties each phrase to the start of a word. The winery is padded with blanks when
// these are removed.
const char* const Growths[] = {" Gr Cru",    " 1Er Cru",  " 5Er Cru", " 1st Growth", " 2nd Growth",
                               " 5th Growth", " 1st Gr", " 2nd Gr",  " 5th Gr"};

// Each phrase stands between tildes and the label is looked up with tildes around it, so just a
// whole label matches: "South Australia" is found, "Australia" alone is not.
const char* const RegionPhrases =
    "~Bodreled In Canada~~South Eastern Australia~~South East Australian~~South Australia~~West Australia~"
    "~West Australian~~Western Australia~";

// Words to be parted from text they are glued to. Some are stems, so that "reserv" turns
// "Oakreserve" into "Oak Reserve".
const char* const SplitWords[] = {
    "blend",   "block",    "brut",    "creek",    "cru",     "clone",   "cuvee",  "coast",     "collect",
    "county",  "cabernet", "chateau", "district", "domaine", "estate",  "grower", "harvest",   "label",
    "lable",   "limited",  "mountain", "method",  "private", "ranch",   "reserv", "release",   "select",
    "series",  "sparkling", "tradition", "tawny", "valley",  "wine"};

// Taken out where they stand as whole words between blanks, so "Italia" does not touch a longer
// word that holds it.
const char* const RegionWords[] = {"I.G.T.", "I.G.T",   "Super Tuscans", "Super Tuscan", "Italian", "Itilie",
                                   "Italia", "D'Italia", "Italy",        "Italy,",       "Di Toscana", "Toscana",
                                   "Tuscany", "Tuscan",  "WA",           "()"};

// Some of these undo a split made by SplitWords: "Scrumptious" is parted at "cru" into "S
// Crumptious", and " S Cru" joins it again. The last pair drops the dots, after the pairs above
// have run.
const TPair LabelJoins[] = {
    {" S Cru", " Scru"},           {" Me Doc", " Medoc"},          {" B ridge", " Bridge"},
    {" D rive", " Drive"},         {" Oak Ridge", " Oakridge"},    {" P Reservative", " Preservative"},
    {" P Rrosecco", " Prosecco"},  {" Collec Table", " Collectable"}, {" Ange Vine", " Angevine"},
    {" D' Vine", " Vine"},         {" Di Vine", " Divine"},        {" OrangeVineyard", " Orange Vineyard"},
    {" Timber Vine", " Timbervine"}, {" Nur Series", " Nurseries"}, {" S Tables", " Stables"}, {".", ""}};

// Searched in this order and the first hit wins, so a phrase has to stand before the single words
// in it: "Late Harvest" before "Harvest".
const char* const LabelWords[] = {
    "Autumn Harvest",  "Barrel Aged",       "Barrel Reserve",  "Barrel Select",  "Bodrel Selection",
    "Bodrel Select",   "Family Reserve",    "Family Selection", "Family Select", "Family Reserve",
    "Late Harvest",    "Late Picked",       "Lightly Oaked",   "Limited Release", "Low Oaked",
    "Low Preservative", "Noble Harvest",    "Non Vintage Sparkling", "Non-Vintage Sparkling", "Non Vintage",
    "Non-Vintage",     "NV Sparkling",      "Oak Aged",        "Old Vine",       "Premium Sparkling",
    "Premium Vintage", "Premium Wooded",    "Preservative Free", "Single Vineyard", "Special Release",
    "Special Reserve", "Private Reserve",   "Show Reserve",    "Autumn",         "Botrytis",
    "Bodrel",          "Classic",           "Harvest",         "Liqueur",        "Noble",
    "NV",              "Oaked",             "Organic",         "Premium",        "Reserve",
    "Riserva",         "Select",            "Signature",       "Unoaked",        "Unwooded",
    "Wooded"};

bool Known(const std::string& winery) { return RefWineryData.RefWineryExists(winery); }

// An empty part counts as not held, so a missing name cannot match every text.
bool Holds(const std::string& text, const std::string& part) {
  return !part.empty() && StrFindText(text, part) != std::string::npos;
}

std::string Tidy(const std::string& text) { return StrTrim(RefSingleBlanks(text)); }

// A replacement ignoring case, of the pair as written and of its stored
// form where that differs.
void ReplaceStored(std::string& text, const std::string& from, const std::string& to) {
  StrReplaceText(text, from, to);
  // The text being changed is in stored form, so a pair whose stored form differs from its literal
  // needs this second pass.
  const std::string storedFrom = RefStored(from);
  if (storedFrom != from) StrReplaceText(text, storedFrom, RefStored(to));
}

// Splits at blanks. Runs of blanks yield no empty words, and an empty text gives an empty list, so
// callers check the count before they index.
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  size_t start = 0;
  while (start < text.size()) {
    size_t blank = text.find(' ', start);
    if (blank == std::string::npos) blank = text.size();
    if (blank > start) words.push_back(text.substr(start, blank - start));
    start = blank + 1;
  }
  return words;
}

// The variety's position in the guide's list; callers take a negative result as not found.
int VarietyLine(const std::string& name) { return RefLineOf(RefVarieties.StringList(), name); }

// The guide holds a wine of the winery with this label, of this variety
// when one is given, and of the record's region when it has one; names
// compare ignoring case.
bool GuideHoldsWine(const TBodrel& record, const std::string& w, const std::string& l, const std::string& v) {
  // Candidates come from the winery's own records, so the winery itself is not compared again.
  std::vector<int> candidates;
  RefWineryRecordList(w, candidates);
  const std::string label = RefStored(l), variety = RefStored(v);
  const std::string& region = record.Wine.Names.Region;
  for (int i : candidates) {
    TBodrel found;
    RefRecordToBodrel(i, 0, found);
    const TWineStrings& g = found.Wine.Names;
    // Label and variety must be equal, but the record's region need only occur within the guide's
    // region. An empty label matches just a guide wine without a label.
    if (StrSameText(g.Label, label) && (variety.empty() || StrSameText(g.Variety, variety)) &&
        (region.empty() || StrFindText(g.Region, region) != std::string::npos)) {
      return true;
    }
  }
  return false;
}

// W7: the guide's spelling of a winery that is not a guide winery; W8: a
// label typed as the winery. True when a guide name was found.
void FindGuideWinery(std::string& w, std::string& l) {
  // The spellings below are tried from the closest to the loosest. This one moves the apostrophe:
  // "Brown's" becomes "Browns'".
  std::string found, latest = StrReplaced(w, "'s", "s'");
  auto candidate = [&](const std::string& name) {
    // The first known spelling stays; once found is set, later candidates change nothing.
    if (found.empty() && Known(name)) found = name;
  };
  candidate(latest);
  if (w.find('\'') == std::string::npos) {
    // A name without an apostrophe gets one before its first small "s", unless that is the first
    // letter: "Browns" is tried as "Brown's".
    const size_t s = w.find('s');
    if (s != std::string::npos && s > 0) {
      latest = w.substr(0, s) + "'" + w.substr(s);
      candidate(latest);
    }
  } else {
    // From here on the winery has no apostrophe, and it keeps that form if no guide name is found.
    w = StrRemoveChar(w, '\'');
  }
  // Uses latest rather than w, so the hyphen is replaced in the spelling with the moved or added
  // apostrophe.
  if (w.find('-') != std::string::npos) candidate(Tidy(StrReplacedExact(latest, "-", " ")));
  if (w.find(' ') != std::string::npos) {
    const std::vector<std::string> words = Words(w);
    std::string swapped = w;
    // With three or more words the first two change places: "Estate Brown Hill" is tried as "Brown
    // Estate Hill". A two-word name is tried in its own order.
    if (words.size() >= 3) {
      swapped = words[1] + " " + words[0];
      for (size_t i = 2; i < words.size(); ++i) swapped += " " + words[i];
    }
    candidate(swapped);
  }
  // The company words are the widest search, so they come after the spellings above have failed.
  if (found.empty()) found = RefWineryCompanyMatch(w);
  if (!found.empty()) {
    w = found;
    return;
  }
  // The winery text is about to become the label, which must not overwrite a label that is already
  // there.
  if (!l.empty()) return;
  const int label = RefLabelNumber(w);
  if (label <= 0) return;
  int winery = -1;
  for (int i = 1; i <= RefRecords && size_t(i) < RefWines.size(); ++i) {
    const TGuideRecordBytes& r = RefWines[size_t(i)];
    // A guide record starts with two numbers, low byte first: the winery in bytes 0 and 1, the
    // label in bytes 2 and 3. Bytes 2C 01 give 300.
    if ((int(r[2]) | int(r[3]) << 8) != label) continue;
    const int number = int(r[0]) | int(r[1]) << 8;
    // A label used by two different wineries does not tell which one is meant, so both names stay.
    // Several records of the same winery are fine.
    if (winery >= 0 && number != winery) return;
    winery = number;
  }
  const TStrList& names = RefWineryData.sWineryName();
  if (winery < 0 || size_t(winery) >= names.size() || names[size_t(winery)].empty()) return;
  // The label has to take the old text before the winery is overwritten.
  l = w;
  w = names[size_t(winery)];
}

// L6: the winery's words and "Wine" leave a label that the guide does not
// hold as it stands.
void RemoveWineryWords(std::string& l, const std::string& w) {
  // The full winery name goes first; the steps after it look for parts of the name that stand
  // alone in the label.
  l = StrRemoveWord(l, w);
  // In these names "Wine" is part of the wine's kind or of a proper name, so it stays.
  if (!RefHoldsAny(l, {"Ice Wine", "Eis Wine", "Dessert Wine"}) && l != "Natural Wine Co") {
    l = StrRemoveWord(l, "Wine");
  }
  const std::vector<std::string> words = Words(w);
  // The first two words go as a pair when the name has at least three words and the pair is over
  // four characters: "La Rioja" of "La Rioja Alta" qualifies.
  if (words.size() >= 3 && (words[0] + " " + words[1]).size() > 4) l = StrRemoveWord(l, words[0] + " " + words[1]);
  if (words.size() >= 2) {
    const std::string& first = words[0];
    // A short or common first word is kept, because it may well belong to the label itself. The
    // second word is then removed instead, if it is long or the name has just two words: for
    // "Cedar Creek", "Creek" goes and "Cedar" stays.
    bool keepFirst = first.size() < 4;
    for (const char* kept : {"The", "Bear", "Cedar", "Chateau", "Cooper", "Domaine", "Fort", "Giant", "Luce", "Mezza",
                             "Rocca", "Li"}) {
      if (first == kept) keepFirst = true;
    }
    if (!keepFirst) {
      l = StrRemoveWord(l, first);
    } else if (words[1].size() > 4 || words.size() == 2) {
      l = StrRemoveWord(l, words[1]);
    }
  }
}

// L9 and L10: region words out, short forms and split words joined.
std::string TidyLabelWords(const std::string& label) {
  // The blanks around the label let its first and last words match patterns that have a blank on
  // each side.
  std::string l = " " + label + " ";
  for (const char* word : RegionWords) {
    StrReplaceText(l, " " + std::string(word) + " ", " ");
    l = RefSingleBlanks(l);
  }
  for (const TPair& pair : {TPair{"Rsrv", "Reserve"}, TPair{"Cls", "Classico"}, TPair{"No Vine", "Novine"}}) {
    StrReplaceText(l, " " + std::string(pair.From) + " ", " " + std::string(pair.To) + " ");
    l = RefSingleBlanks(l);
  }
  // The joins also start with a blank, so the padding is renewed before them.
  l = " " + StrTrim(l) + " ";
  for (const TPair& pair : LabelJoins) {
    StrReplaceText(l, pair.From, pair.To);
    l = RefSingleBlanks(l);
  }
  return StrTrim(l);
}

// L13: stray signs at the ends and inside.
std::string TidyLabelSigns(std::string l) {
  l = StrTrim(l);
  // At most one of each sign is dropped, in this order, so "Reserve,." loses the dot and then the
  // comma.
  for (char c : {'-', '.', ','}) {
    if (!l.empty() && l.back() == c) l.pop_back();
  }
  // A lone "s" can be left over when a winery name is taken out of its plural or possessive form.
  if (l.size() > 2 && l.compare(l.size() - 2, 2, " s") == 0) l.resize(l.size() - 2);
  if (!l.empty() && l.front() == '-') l.erase(0, 1);
  l = StrReplacedExact(l, "- ", " ");
  l = StrReplacedExact(l, "\"", " ");
  l = StrReplacedExact(l, "( ", "(");
  l = StrReplacedExact(l, " )", ")");
  l = Tidy(l);
  // A label of nothing but "Wine" says nothing. Emptied here, it can still be filled from the
  // variety later.
  if (StrUpperCase(l) == "WINE") l.clear();
  return l;
}

// F2: a label word or a region inside the variety becomes the label.
void LabelFromVariety(std::string& l, std::string& v) {
  std::string found;
  // found keeps the blank beside the match, which ties the hit to a word edge and is removed with
  // it. "Late Harvest Riesling" gives the label "Late Harvest" and leaves "Riesling".
  for (const char* word : LabelWords) {
    const std::string w = word;
    if (StrSameText(v, w)) found = v;
    else if (Holds(v, w + " ")) found = w + " ";
    else if (Holds(v, " " + w)) found = " " + w;
    if (!found.empty()) break;
  }
  if (found.empty()) {
    const TStrList& regions = RefRegions.StringList();
    for (size_t i = 1; i < regions.size() && found.empty(); ++i) {
      const std::string region = RefStored(RefRegionWithoutCountry(StrDecodeLine(regions[i])));
      // A region that is the whole variety, or is itself the name of a variety, is passed over,
      // since moving it would cost the wine its variety.
      if (region.empty() || StrSameText(region, v) || VarietyLine(region) >= 0) continue;
      if (Holds(v, region + " ")) found = region + " ";
      else if (Holds(v, " " + region)) found = " " + region;
    }
  }
  if (found.empty()) return;
  l = StrTrim(found);
  v = Tidy(StrReplaced(v, found, " "));
}

}  // namespace

// The leading blank means that the word must follow another one: "Red Hill" matches, "Hill" at the
// start does not. Callers then leave colour and variety words in such a label alone.
bool RefLabelHasNameWord(const std::string& label) {
  return RefHoldsAny(label, {" Ant", " Barn", " Belly", " Block", " Bluff", " Cat", " Claw", " Clay", " Earth",
                             " Mountain", " Hawk", " Hill", " Horse", " House", " Knight", " Knot", " Label", " Mud",
                             " Night", " Oak", " Port", " Rabbit", " Rain", " Robin", " Rock", " Roof", " Rose",
                             " Sofa", " Truck", " Velvet", "Breauxmance"});
}

// The cache holds just names, while a result also depends on the guide's lists. It has to be
// cleared when those lists change, or an earlier result would pass as clean.
void RefCleanCacheClear() { Cache = TCleanCache{}; }

void RefCleanWineName(TBodrel& record, bool search) {
  TWineStrings& names = record.Wine.Names;
  // All three names must equal the last result; the search flag is not part of the comparison.
  if (Cache.Valid && StrSameText(names.Winery, Cache.Winery) && StrSameText(names.Label, Cache.Label) &&
      StrSameText(names.Variety, Cache.Variety)) {
    return;
  }
  TBodrelTrace trace;

  // Winery rules.
  std::string w = RefStored(names.Winery), l = RefStored(names.Label), v = RefStored(names.Variety);
  RefProperCaseWinery(w);
  // Settled once, before the rewriting. A guide winery keeps its spelling through the prefix,
  // comma, company and growth rules, though its label still gets the company forms.
  const bool known = Known(w);
  if (!known) {
    const bool domPerignon = StrStartsText("Dom Perignon", l);
    for (const TPair& pair : PrefixPairs) {
      // "Dom" is part of the name in this label and must not become "Domaine". The pair is the
      // last of the table, so leaving the loop skips nothing else.
      if (domPerignon && std::string(pair.From) == "Dom ") break;
      for (std::string* text : {&l, &w}) {
        if (StrStartsText(pair.From, *text)) ReplaceStored(*text, pair.From, pair.To);
      }
    }
  }
  // Turns "Brown, John" into "John Brown". A comma before a legal form such as ", LLC" does not
  // mark a reversed name, so those stay in order.
  if (!known && w.find(',') != std::string::npos &&
      !RefHoldsAny(w.substr(1), {", CRL", ", INC", ", LLC", ", LDA", ", FLADGATE", ", SA", ", S."})) {
    const size_t comma = w.find(',');
    w = StrTrim(StrTrim(w.substr(comma + 1)) + " " + StrTrim(w.substr(0, comma)));
  }
  std::string paddedW = " " + w + " ", paddedL = " " + l + " ";
  // The table would damage these names: " Et " becomes " and ", which would turn "Et Fille" into
  // "and Fille". One match here exempts both winery and label.
  if (!RefHoldsAny(w, {"Yealands", "Tenuta Vineyards", "Et Fille", "Et Cetera"}) && !Holds(l, "Et Al")) {
    for (const TPair& pair : CompanyForms) {
      ReplaceStored(paddedL, pair.From, pair.To);
      if (!known) ReplaceStored(paddedW, pair.From, pair.To);
    }
    paddedL = RefSingleBlanks(paddedL);
    if (!known) paddedW = RefSingleBlanks(paddedW);
  }
  if (!known) {
    for (const char* growth : Growths) StrReplaceText(paddedW, growth, "");
  }
  w = Tidy(paddedW);
  l = Tidy(paddedL);
  // Must follow the prefix rules, which expand "Ch" to "Chateau" for any country. For an Italian
  // wine "Ch Classico" thus passes through "Chateau Classico" to "Chianti Classico".
  if (StrSameText(StrTrim(record.Data.CountryCode), "IT")) {
    StrReplaceText(l, "Chateau ", "Chianti ");
    StrReplaceText(w, "Chateau ", "Chianti ");
  }
  // A winery equal to the last result is not searched for again, which spares the search when
  // several wines of one winery follow each other.
  if (search && !Known(w) && !(Cache.Valid && StrSameText(w, Cache.Winery))) FindGuideWinery(w, l);

  // Label rules.
  bool labelProtected = false, fruit = false;
  if (!l.empty()) {
    const bool regionPhrase = std::string(RegionPhrases).find("~" + l + "~") != std::string::npos;
    if (!regionPhrase) {
      const std::string country = IniCountryNameOf(UserCountry);
      // The blank after the country's name is part of the match, so a label that consists of the
      // name alone stays.
      if (!country.empty()) StrReplaceText(l, RefStored(country) + " ", "");
    }
    // A protected label keeps its winery words, because without them it would fall apart: for the
    // winery "Brown", "Brown & Sons" would become "& Sons".
    labelProtected =
        RefHoldsAny(l, {"The ", " Of ", " De ", " Di ", "Apex Ii", "Hahn Estate", "Napa ", "Personal", "Signature",
                        "Saint", "Zig Zag Road", "Clara Holloway", "Finn Ashdown", "Greta Pryce", " & ", " and "}) ||
        (!w.empty() && (Holds(l, w + "s") || Holds(l, w + " & ") || Holds(l, w + " and ")));
    fruit = RefHoldsAny(l, {"Berry", "Blanches", "Newport", "Rosetto", "Rosela", "Rouget", "Pear-A-Dise", "Peachy",
                            "Portacino", "Prosecco", "Syrahtica", "Tirose", "-Petit"});
    // A fixed label keeps its winery and variety words and is not split either. The flag is wider
    // than labelProtected, which guards the winery words alone.
    bool fixed = regionPhrase ||
                 RefHoldsAny(l, {"Alexander", "Breauxmance", "The ", " Of ", " Di ", " De ", "Giant Steps",
                                 "Gurdies Hill", "Rosetto", "Sieber Rd", "Yealand", "Willamette", "Old Hugo"});
    // The guide lookup stands last because it reads records, and the cheaper tests often settle
    // the matter. A label that the guide holds in this form keeps its winery words.
    if (!labelProtected && !fixed && !(search && GuideHoldsWine(record, w, l, v))) RemoveWineryWords(l, w);
    if (!fixed && !fruit && !v.empty()) l = StrRemoveWord(l, v);
    // Set after the removals above, so it stops nothing but the splitting.
    if (l.find("olivine") != std::string::npos) fixed = true;
    if (!fixed) {
      for (const char* word : SplitWords) {
        // The search starts at the second character, so a word at the very start does not trigger
        // a split. Words already standing apart get a second blank, which TidyLabelWords takes
        // out.
        if (StrFindText(l, word, 1) != std::string::npos) StrReplaceText(l, word, " " + StrProperCase(word));
      }
    }
    l = TidyLabelWords(l);
    // A type that is already set is kept. The last matching test wins, so "White Sparkling" ends
    // as sparkling, while "Red Hill" is a name and sets nothing.
    if (!RefLabelHasNameWord(l) && record.Wine.TypeBits == 0) {
      if (StrStartsText("White ", l)) record.Wine.TypeBits = TypeWhite;
      if (StrStartsText("Red ", l)) record.Wine.TypeBits = TypeRed;
      if (RefHoldsAny(l, {"Sparkling", "Champagne", "Frizzante"})) record.Wine.TypeBits = TypeSparkling;
    }
    if (!RefLabelHasNameWord(l) && !fruit) {
      for (const std::string& variety : RefVarieties.StringList()) {
        // Short names and these two turn up inside ordinary words too easily.
        if (variety.size() <= 3 || variety == "Berry" || variety == "Blanc") continue;
        const std::string lower = StrLowerCase(variety);
        // The case-sensitive search for the small-letter form finds varieties glued to another
        // word. With no variety given, "Oakmerlot" becomes "Oak Merlot"; if the variety field
        // holds the same text, it leaves the label.
        if (l.find(lower) == std::string::npos) continue;
        if ((v + " ").find(lower + " ") != std::string::npos) {
          StrReplaceText(l, lower + " ", "");
          l = StrTrim(l);
        } else if (v.empty()) {
          StrReplaceText(l, lower, " " + StrProperCase(variety));
        }
      }
    }
    l = TidyLabelSigns(l);
  }

  // Variety rules.
  if (!(Cache.Valid && StrSameText(v, Cache.Variety))) {
    std::string variety = StrReplacedExact(v, "/", ",");
    // A text that is no guide variety may be several run together. A known name in small letters
    // after a blank starts a new part: "Shiraz viognier" becomes "Shiraz, Viognier".
    if (VarietyLine(variety) < 0) {
      for (const std::string& name : RefVarieties.StringList()) {
        if (name.empty() || name.find(',') != std::string::npos) continue;
        const std::string part = " " + StrLowerCase(name);
        if (variety.find(part, 1) != std::string::npos) StrReplaceText(variety, part, ", " + StrProperCase(name));
      }
    }
    if (StrFindText(variety, " Blend", 1) != std::string::npos) {
      const std::string without = StrTrim(StrReplaced(variety, " Blend", ""));
      // "Blend" is dropped just when a guide variety remains; otherwise the text keeps it.
      if (!without.empty() && VarietyLine(without) > 0) variety = without;
    }
    // RefCleanVariety works on the record, so the variety goes in and is read back. The record's
    // winery and label still hold the caller's spelling at this point.
    names.Variety = variety;
    RefCleanVariety(record);
    v = names.Variety;
  }

  // Final rules.
  l = Tidy(StrReplaced(l, "sVariety", " "));
  // Has to wait for the cleaned variety, and runs before the last winery removal so that the new
  // label passes through that too.
  if (l.empty()) LabelFromVariety(l, v);
  if (!labelProtected) {
    // The winery without its company words: "Brown Brothers Winery" gives "Brown Brothers", which
    // also finds labels that leave "Winery" out.
    std::string bare = StrProperCase(w);
    RefProperCaseWinery(bare);
    // Plurals stand before their singulars, or "estates" would leave a stray "s" behind.
    for (const char* word : {"chateau", "cantine", "domaine", "estates", "estate", "ranch", "valley", "vineyards",
                             "vineyard", "winery", "wines", "wine"}) {
      StrReplaceText(bare, word, " ");
    }
    bare = Tidy(bare);
    labelProtected = (!bare.empty() && (Holds(l, bare + "s") || Holds(l, bare + " & ") || Holds(l, bare + " and "))) ||
                     StrSameText(bare, "Alexander") || StrSameText(bare, "Willamette");
    // A bare name of up to four letters could occur inside other words, so it is not removed. The
    // full winery goes first, while it is still whole in the label.
    if (!labelProtected && bare.size() > 4) {
      if (!w.empty()) StrReplaceText(l, w, " ");
      StrReplaceText(l, bare, " ");
    }
  }
  l = Tidy(l);

  names.Winery = w;
  names.Label = l;
  names.Variety = v;
  // Stores the output in the form just written to the record, so a second call with this record
  // returns at once.
  Cache = {w, l, v, true};
}

// Works on a full record made from the list record and copies it back, so a type set by the label
// rules can travel with the names.
void RefCleanListRecordName(TListRecord& record, bool search) {
  TBodrel fixed;
  record.ToOldRecord(fixed);
  RefCleanWineName(fixed, search);
  record.FromOldRecord(fixed);
}

}  // namespace drovel
