// A session of everyday commands, drawn at random from a fixed seed and
// driven through the real widgets of the main form: rows picked by mouse
// and arrow keys, fields typed into, Tab walked through, Ctrl+S, close and
// reopen, take-outs, adds from the guide and by hand, undo, sorts, Clear,
// country switches, imports, transfers, scan adds, the shopping list and a
// rule. After every save the bodrel file is read from disk and every field
// of every record checked against a model of what the user asked: a field
// nobody edited is byte for byte what it was; a field the user edited holds
// what was typed; the dates, history and stock a command keeps move only as
// that command moves them. The shared winery file never changes, and Clear
// lists every wine.
//
// DROVEL_SESSION_SEED and DROVEL_SESSION_STEPS run other sessions by hand;
// DROVEL_SESSION_SKIP leaves commands out (comma separated: pick-mouse,
// pick-keys, edit, tab, ctrl-s, close-reopen, take-out, add-guide,
// add-hand, undo, sort, clear, country, import, transfer, scan-add,
// shopping-list, rule);
// DROVEL_SESSION_TOLERATE names known faults ("all" for every one) whose
// findings are only printed (see KnownFaults); DROVEL_SESSION_VERBOSE
// prints every step and what the program said.
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <regex>
#include <sstream>

#include "../../racks/SimScanner.h"
#include "MainRoadFixture.h"

#include "common/Clock.h"
#include "common/Dates.h"
#include "common/PagesSlots.h"
#include "common/SettingsReference.h"
#include "mainwindow/MainEvents.h"
#include "mainwindow/ui/MainControls.h"
#include "mainwindow/ui/WineGridView.h"
#include "racks/DoScan.h"
#include "racks/ui/RacksUi.h"
#include "racks/ui/fScan.h"
#include "racks/ui/fTagDialog.h"
#include "rules/ui/TRuleDialog.h"

namespace drovel::test {
namespace {

// ---- The record line's fields, as the file holds them.

constexpr int FieldCount = 51;
enum : int {
  FRecordID = 0, FRefYr = 1, FVintage = 2, FWinery = 3, FLabel = 4, FVariety = 5, FRegion = 6, FCountry = 7,
  FWineType = 8, FMerit = 9, FValue = 10, FBest = 11, FAlcohol = 12, FQty = 13, FQtyCase = 14, FBarcode = 15,
  FUser1 = 16, FUser2 = 17, FUser3 = 18, FUser4 = 19, FUser5 = 20, FUser6 = 21, FPurchased = 22, FPrice = 23,
  FNotes1 = 24, FImage = 25, FLog = 26, FModified = 27, FTasteNext = 28, FHoldUntil = 29, FDrinkBy = 30,
  FTags = 31, FRackNames = 32, FRackCols = 33, FRackRows = 34, FContributed = 35, FUser7 = 36, FUser10 = 39,
  FNotes2 = 40, FKvl = 41, FDateValued = 42, FWinemakerNotes = 43, FSKU = 44, FActualCost = 45, FDateAdded = 46,
  FDateDroveled = 47, FWww = 48, FAverageRating = 49, FDrovelID = 50,
};
const char* const FieldNames[FieldCount] = {
    "Record ID", "Ref Yr", "Vintage", "Winery", "Label", "Variety", "Region", "Country", "Wine Type", "Merit",
    "Value", "Best", "%Alcohol", "Qty", "Qty/Case", "Barcode", "User Field 1", "User Field 2", "User Field 3",
    "User Field 4", "User Field 5", "User Field 6", "Purchased", "Price", "User Notes 1", "Image", "Log",
    "Modified", "Taste Next", "Hold Until", "Drink By", "Tags", "Rack Names", "Rack Cols", "Rack Rows",
    "Contributed", "User Field 7", "User Field 8", "User Field 9", "User Field 10", "User Notes 2", "KvlWineID",
    "Date Valued", "Winemaker Notes", "SKU", "Actual Cost", "Date Added", "Date Droveled", "www.",
    "Average Rating", "DrovelID"};

// The items of a stored record line exactly as they stand, quotes included.
std::vector<std::string> RawItems(const std::string& line) {
  std::vector<std::pair<size_t, size_t>> spans;
  StrCsvItemSpans(line, FieldCount, spans);
  std::vector<std::string> items;
  for (const auto& [begin, end] : spans) items.push_back(line.substr(begin, end - begin));
  items.resize(FieldCount);
  return items;
}
// An item as the field holds it: out of the quotes the line needs around
// it, the stored form's escapes kept.
std::string Unquoted(const std::string& raw) {
  if (raw.size() >= 2 && raw.front() == '"' && raw.back() == '"')
    return StrReplacedExact(raw.substr(1, raw.size() - 2), "\"\"", "\"");
  return raw;
}
// What an item holds for the user: unquoted, the stored escapes decoded,
// line breaks as "\n".
std::string Decoded(const std::string& raw) {
  std::string item = Unquoted(raw);
  StrCsvDecodeItem(item);
  std::string text = StrDecodeLine(item);
  text = StrReplacedExact(text, "/n", "\n");
  text = StrReplacedExact(text, "\r\n", "\n");
  return StrReplacedExact(text, "\r", "\n");
}
std::string Shown(const std::string& bytes) {
  std::string out = "\"";
  for (const char c : bytes) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (u < 32 || u >= 127) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", u);
      out += hex;
    } else {
      out += c;
    }
  }
  return out + "\"";
}
// A per-bottle list as its entries, empty ones at the end left out.
std::vector<std::string> BottleList(const std::string& text) {
  std::vector<std::string> items;
  std::string item;
  for (const char c : text) {
    if (c == ';' || c == ',') {
      items.push_back(item);
      item.clear();
    } else {
      item += c;
    }
  }
  items.push_back(item);
  while (!items.empty() && items.back().empty()) items.pop_back();
  return items;
}
std::string JoinList(const std::vector<std::string>& items) {
  std::string text;
  for (size_t i = 0; i < items.size(); ++i) text += (i ? ";" : "") + items[i];
  return text;
}

// The bodrel file as read from disk.
struct TStored {
  bool Read = false;
  std::string Error;
  std::string FieldLine;
  std::vector<std::string> Lines;  // record lines
  std::map<std::string, std::vector<std::string>> Sections;
};

TStored ReadStored(const std::string& file) {
  TStored s;
  if (!FileExists(file)) {
    s.Error = "no file " + file;
    return s;
  }
  const std::string bytes = ReadFile(file);
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < bytes.size()) {
    size_t end = bytes.find("\r\n", at);
    if (end == std::string::npos) end = bytes.size();
    lines.push_back(bytes.substr(at, end - at));
    at = end + 2;
  }
  if (lines.size() < 3 || lines[0].rfind("DrovelBodrel", 0) != 0) {
    s.Error = "not a bodrel file";
    return s;
  }
  size_t i = 2;
  s.FieldLine = lines[1];
  for (; i < lines.size() && lines[i] != "EOF"; ++i) s.Lines.push_back(lines[i]);
  for (++i; i < lines.size(); ++i) {
    const std::string name = lines[i];
    std::vector<std::string>& section = s.Sections[name];
    for (++i; i < lines.size() && lines[i] != "EOF"; ++i) section.push_back(lines[i]);
  }
  s.Read = true;
  return s;
}

// ---- The model of what the user asked.

enum class TRule {
  Same,         // byte for byte what it was
  Text,         // holds the text given (decoded)
  Cleaned,      // the words left of the text given when the import tidied it
  NotEmpty,     // something, the import's tidying being free to name it
  TodayOrSame,  // what it was, or today's date
  YearOrSame,   // what it was, or this year
  EmptyOrSame,  // what it was, or nothing
  LogGrows,     // what it was, and history lines after it
  Bottles,      // the per-bottle list given (trailing empties aside)
  Estimate,     // what it was, or when empty the year the maturity estimate gives
};

struct TWant {
  TRule Rule = TRule::Same;
  std::string Text;
  int MinLines = 0;  // LogGrows: history lines at least added
  bool FromText = false;  // LogGrows: from Text, not from what was read
};

struct TWine {
  std::string Kind;
  std::vector<std::string> Raw;  // as last read; empty for a wine not yet read
  std::map<int, TWant> Want;     // fields a command may have changed since
  // A field found rewritten keeps what it held before as well: putting
  // that back is no new finding.
  std::map<int, std::string> Before;
  std::set<std::string> Touched;  // commands that acted on it since it was read
};

// A change the oracle found.
struct TFinding {
  int Step = 0;
  std::string Command;  // the step that found it
  std::string Cause;    // the commands that acted on the wine since the file was last read
  std::string Since;    // every command since the file was last read
  std::string Sequence, Wine, Kind, Field, Before, After, Why;
  std::string Signature() const {
    // Guide wines of any country are one kind here.
    std::string kind = Kind;
    for (const char* code : {"USA ", "AUS ", "CAN ", "NZ "})
      if (kind.rfind(code, 0) == 0) kind = kind.substr(std::string(code).size());
    return Cause + " | " + kind + " | " + Field + " | " + Why;
  }
};

// Known faults, mended on other branches. Named in DROVEL_SESSION_TOLERATE,
// a fault's findings are printed but do not fail the test.
struct TKnownFault {
  const char* Name;
  const char* What;
  std::function<bool(const TFinding&)> Matches;
};

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
// The field, in this bodrel or in the wine's copy in another.
bool FieldIs(const TFinding& f, const std::string& name) { return f.Field.rfind(name, 0) == 0; }
// The commands acted on the wine, or on nothing and the wine changed.
bool After(const TFinding& f, const std::string& command) {
  return Has(f.Cause, command) || (f.Cause == "unasked" && Has(f.Since, command));
}

const std::vector<TKnownFault>& KnownFaults() {
  static const std::vector<TKnownFault> faults = {
      {"varietal-notes", "Winemaker Notes grow by the guide's varietal notes at each store",
       [](const TFinding& f) { return FieldIs(f, "Winemaker Notes"); }},
      {"page-country", "a wine's country becomes the country the page offers",
       [](const TFinding& f) { return FieldIs(f, "Country"); }},
      {"page-type", "an empty Wine Type is stored as \"?\"",
       [](const TFinding& f) { return FieldIs(f, "Wine Type") && f.Before == "\"\"" && f.After == "\"?\""; }},
      {"page-rating", "an empty Average Rating is stored as \"0\"",
       [](const TFinding& f) { return FieldIs(f, "Average Rating") && f.Before == "\"\"" && f.After == "\"0\""; }},
      {"region-code", "a take-out stores the region without its country code",
       [](const TFinding& f) {
         // "USA WA San Norrhill" stored as "San Norrhill": the text after the code.
         const std::string before = f.Before.substr(1, f.Before.size() - 2), after = f.After.substr(1, f.After.size() - 2);
         return FieldIs(f, "Region") && !after.empty() && before.size() > after.size() &&
                before.compare(before.size() - after.size(), after.size(), after) == 0;
       }},
      {"winery-details", "winery details are copied from the guide into the bodrel and Wineries.csv",
       [](const TFinding& f) { return f.Field == "Wineries.csv" || f.Field == "Extra Winery Details"; }},
      {"undo-history", "undo rewrites another wine's history",
       [](const TFinding& f) { return f.Cause == "unasked" && Has(f.Since, "undo") && FieldIs(f, "Log"); }},
      {"scan-notes", "a scan add doubles User Notes 1",
       [](const TFinding& f) { return After(f, "scan-add") && FieldIs(f, "User Notes"); }},
      {"import-racks", "an import pads the rack lists of the wines already there",
       [](const TFinding& f) { return Has(f.Since, "import") && (FieldIs(f, "Rack") || FieldIs(f, "Tags")); }},
      {"tab-changes", "Tab through the fields marks the wine changed",
       [](const TFinding& f) { return After(f, "tab"); }},
  };
  return faults;
}

std::set<std::string> EnvList(const char* name) {
  std::set<std::string> items;
  const char* value = std::getenv(name);
  if (!value) return items;
  std::stringstream in(value);
  std::string item;
  while (std::getline(in, item, ',')) {
    if (!item.empty()) items.insert(item);
  }
  return items;
}
long EnvNumber(const char* name, long fallback) {
  const char* value = std::getenv(name);
  return value && *value ? std::strtol(value, nullptr, 10) : fallback;
}

// A guide of a country and its wines, for adds and the seed.
struct TCountryGuide {
  std::string Code, Name;
  guidegen::TMadeGuide Made;
};

class Session : public MainRoad {
 protected:
  void SetUp() override {
    MainRoad::SetUp();
    RacksUiInstall();
    StartAsRunning();
    MainPagesReady = true;  // as the form's start-up leaves it: tabs change pages
    // The name boxes the started window shows: the Add Wine variety as its
    // look-up edit, the other names as drop-down boxes.
    for (const char* name : {"sBodrelWinery2015", "sBodrelLabel2015", "sBodrelVariety2015", "sBodrelRegion2015",
                             "sAddWineWinery2015", "sAddWineLabel2015", "sAddWineRegion2015", "sAddWineVariety"})
      if (QWidget* w = Form->ControlAs<QWidget>(name)) w->hide();
    if (QWidget* w = Form->ControlAs<QWidget>("sAddWineVariety2015")) w->show();
    Seed = uint32_t(EnvNumber("DROVEL_SESSION_SEED", 20240611));
    Steps = int(EnvNumber("DROVEL_SESSION_STEPS", 300));
    Skipped = EnvList("DROVEL_SESSION_SKIP");
    Tolerated = EnvList("DROVEL_SESSION_TOLERATE");
    Verbose = std::getenv("DROVEL_SESSION_VERBOSE") != nullptr;
    Random.seed(Seed);
    Today = StrFromDate(DateToday());
    Year = std::to_string(DateCurrentYear());
    BodrelsFolder = TestRoot() + "/session/";
    // The shared winery file lives beside the bodrels opened.
    WineriesFolder = BodrelsFolder + "Wineries/";
    UtilForceFolder(BodrelsFolder);
    Cellar = BodrelsFolder + "Cellar.bxt";
    Archive = BodrelsFolder + "Archive.bxt";
    for (const std::string& f : {Cellar, Archive, IOBodrelWineriesFile(), IOBodrelLockFileName(Cellar)})
      FileDeleteIfExists(f);
    MakeGuides();
    MakeCellar();
    BodrelTest::WriteBodrelFile(Archive, IOBodrelHeaderLine("", ""), {});
    // The take-out's confirmation is answered as the user answers it: OK
    // with the date it offers.
    ConfirmDrovelExecHook = [this](TConfirmDrovelForm& form) {
      ++Confirmations;
      form.accept();
    };
    MainFileDialogHook = [this](const TMainFileDialog&) { return TMainFileChoice(FileToChoose); };
    // No command of the session needs the Tags and Racks dialog: the wines
    // taken out are untagged or named by their tag.
    TagDialogExecHook = [this](TTagDialog&) {
      TWine none;
      none.Kind = "Tags and Racks dialog";
      Note(Done.empty() ? "start" : CurrentCommand, none, "(dialog)", "not shown", "shown",
           "the Tags and Racks dialog opened though the bottle was named");
      return false;
    };
    // Messages that only tell what was done.
    for (const char* said : {"added to your bodrel", "droveled", "copied to", "transferred to", "saved",
                             "One bottle of", "bottles of"})
      Dialogs().Allow(said);
    OpenCellar();
    MainBgndInit(false);  // the start-up work fills the country box
    RunTicks();
    TStored Start = ReadStored(Cellar);
    if (const char* keep = std::getenv("DROVEL_SESSION_KEEP")) WriteFile(std::string(keep) + "/start.bxt", ReadFile(Cellar));
    ASSERT_TRUE(Start.Read) << Start.Error;
    ASSERT_EQ(Start.Lines.size(), Wines.size());
    WineriesAtStart = ReadFile(IOBodrelWineriesFile());
    DetailsAtStart = Start.Sections[WineryDetailsSectionName];
    // The first open writes each line in the program's own form and fills
    // the empty maturity dates with their estimates; nothing else changes.
    for (size_t i = 0; i < Start.Lines.size(); ++i) {
      Wines[i].Raw = RawItems(Start.Lines[i]);
      for (int f : {FTasteNext, FHoldUntil, FDrinkBy}) Wines[i].Want[f] = {TRule::Estimate, ""};
    }
    FirstOpen = true;
    SinceCheck.insert("first open");
    PressCtrlS();
    Verify("first open and save");
    FirstOpen = false;
  }
  void TearDown() override {
    MainFileDialogHook = nullptr;
    TagDialogExecHook = nullptr;
    ScanFormExecHook = nullptr;
    RuleDialogExecHook = nullptr;
    PagesSlots.FldSelectPickField = nullptr;
    ConfirmSetPromptsEnabled(true);
    MainPagesReady = false;
    MainRoad::TearDown();
  }

  // ---- Setting up: the guides of every country and a cellar of every kind of wine.

  void MakeGuides() {
    Guides.push_back({"USA", "United States", Guide});
    for (const auto& [code, name] : {std::pair{"AUS", "Australia"}, {"CAN", "Canada"}, {"NZ", "New Zealand"}}) {
      guidegen::TMakeOptions options;
      options.Code = code;
      options.Wines = 60;
      TCountryGuide g{code, name, guidegen::MakeGuide(options)};
      for (const auto& [file, bytes] : guidegen::GuideFiles(g.Made)) WriteFile(RefFolder + file, bytes);
      Guides.push_back(std::move(g));
    }
  }

  static std::string RegionOf(const guidegen::TMadeGuide& g, const guidegen::TMadeWine& w) {
    const int region = g.Wineries[size_t(w.WineryIndex)].Region;
    return region > 0 && size_t(region) < g.Regions.size() ? g.Regions[size_t(region)] : std::string();
  }

  // A record line of the wine as the program writes it: the texts given
  // (by line index) set as a user's would be, then the raw items given put
  // in as another program's import left them.
  static std::string LineOf(TBodrel r, const std::map<int, std::string>& texts = {},
                            const std::map<int, std::string>& raw = {}) {
    for (const auto& [f, text] : texts) IOBodrelSetField(std::string(), r, RecordLineFieldIDs[size_t(f)], text);
    std::string line = BodrelTest::StoredLine(r);
    for (auto it = raw.rbegin(); it != raw.rend(); ++it) {
      size_t begin = 0, end = 0;
      EXPECT_TRUE(StrCsvItemSpan(line, size_t(it->first), begin, end)) << it->first;
      line.replace(begin, end - begin, it->second);
    }
    return line;
  }

  TBodrel GuideWine(const TCountryGuide& g, const guidegen::TMadeWine& w, int year, int stock) {
    TBodrel r = BlankBodrel;
    r.Wine.Names = {StrEncodeLine(w.Winery), StrEncodeLine(w.Label), StrEncodeLine(w.Variety),
                    StrEncodeLine(RegionOf(g.Made, w))};
    r.Wine.Vintage = r.Wine.GuideVintage = IOBodrelYearToByte(year);
    r.Wine.TypeBits = TypeRed;
    r.Wine.Value = 31.5f;
    r.Wine.Best = IOBodrelYearToByte(year + 8);
    r.Data.Qty = int16_t(stock);
    r.Data.CountryCode = g.Code;
    r.Data.Price = 24.75f;
    r.Data.Purchased = "12 Mar 2021";
    r.Data.DateAdded = "12 Mar 2021";
    r.Data.Modified = "14 Apr 2022";
    r.Data.UserFields[0] = "Rack A";
    r.Data.UserFields[1] = "750";
    return r;
  }

  void AddSeed(const std::string& kind, const std::string& line) {
    TWine w;
    w.Kind = kind;
    Wines.push_back(w);
    SeedLines.push_back(line);
  }

  void MakeCellar() {
    const std::string log = "01 Feb 2020 - 6 Bottles added at 20.00 [Total 120.00]\r\n"
                            "03 Mar 2021 - 1 Bottle Droveled - Stock is 5 valued at 20.00 [Total 100.00]\r\n";
    // Guide wines of every country the made guides offer, some with the
    // guide's notes as their winemaker notes, some tagged, some with a
    // barcode to scan.
    int n = 0;
    for (const TCountryGuide& g : Guides) {
      const int count = g.Code == "USA" ? 5 : 2;
      for (int i = 0; i < count; ++i, ++n) {
        const guidegen::TMadeWine& w = g.Made.Wines[size_t(3 + 9 * i)];
        const int stock = std::array{6, 3, 12, 1, 4}[size_t(i)];
        TBodrel r = GuideWine(g, w, 2012 + i, stock);
        std::map<int, std::string> texts = {{FLog, log}};
        if (i == 0) texts[FWinemakerNotes] = w.Notes;
        if (i == 1) {
          const std::string base = "S" + std::to_string(n) + "-";
          texts[FTags] = base + "1;" + base + "2;" + base + "3";
          texts[FRackNames] = "Left;Left;Left";
          texts[FRackCols] = "1;2;3";
          texts[FRackRows] = "1;1;2";
        }
        std::map<int, std::string> raw;
        // Rows named by letters, as the user named them.
        if (i == 1 && g.Code == "USA") raw[FRackRows] = "A;A;B";
        // The file writer keeps a barcode between apostrophes.
        if (i == 2) raw[FBarcode] = "'93" + std::to_string(1000000 + n * 7919) + "'";
        if (i == 3) texts[FNotes1] = "Bought at the cellar door.\r\nOpen with the lamb.";
        AddSeed(g.Code + " guide wine", LineOf(r, texts, raw));
      }
    }
    // Wines typed by hand: names the guide does not know, one of another
    // country than the guide's.
    TBodrel hand = BlankBodrel;
    hand.Wine.Names = {"Hollow Creek Cellars", "Barn Red", "Zinfandel", "USA CA Sonoma"};
    hand.Wine.Vintage = hand.Wine.GuideVintage = IOBodrelYearToByte(2016);
    hand.Wine.TypeBits = TypeRed;
    hand.Data.Qty = 5;
    hand.Data.CountryCode = "USA";
    hand.Data.Price = 18;
    hand.Data.UserFields[0] = "Garage";
    AddSeed("hand-typed wine", LineOf(hand, {{FNotes2, "Gift from Tom"}, {FWinemakerNotes, "My own notes."}}));
    hand.Wine.Names = {"Ridgeback Vineyards", "Schist Block", "Pinot Noir", "NZ Central Otago"};
    hand.Data.CountryCode = "NZ";
    hand.Data.Qty = 2;
    AddSeed("hand-typed wine of another country", LineOf(hand));
    // Wines an import of a foreign file left: countries the guides do not
    // know, accented names, no wine type, no rating, rack places without
    // tags.
    struct TForeign {
      const char *winery, *label, *variety, *region, *country;
      int stock;
    };
    const TForeign foreign[] = {
        {"Weingut M\xFCller", "Sp\xE4tlese Trocken", "Riesling", "Mosel", "Germany", 6},
        {"Bodegas A\xF1o Viejo", "Reserva", "Tempranillo", "Rioja", "Spain", 4},
        {"Quinta S\xE3o Jo\xE3o", "Colheita", "Touriga Nacional", "Douro", "Portugal", 3},
    };
    for (const TForeign& f : foreign) {
      TBodrel r = BlankBodrel;
      r.Wine.Names = {StrEncodeLine(f.winery), StrEncodeLine(f.label), f.variety, f.region};
      r.Wine.Vintage = r.Wine.GuideVintage = IOBodrelYearToByte(2015);
      r.Data.Qty = int16_t(f.stock);
      std::map<int, std::string> raw = {{FCountry, f.country}, {FWineType, ""}, {FAverageRating, ""}};
      // Rack places as the other program kept them, short of the bottles.
      if (f.stock == 6) {
        raw[FRackNames] = "Keller;Keller;Keller;Keller";
        raw[FRackCols] = "1;1;1;1";
        raw[FRackRows] = "A;A;B;B";
      }
      AddSeed("imported foreign wine", LineOf(r, {}, raw));
    }
    // Accented names typed by hand.
    TBodrel accented = BlankBodrel;
    accented.Wine.Names = {StrEncodeLine("Ch\xE2teau \xC9t\xE9"), StrEncodeLine("Cuv\xE9" "e Sp\xE9" "ciale"), "Merlot",
                           "USA WA Yakima"};
    accented.Wine.Vintage = accented.Wine.GuideVintage = IOBodrelYearToByte(2010);
    accented.Wine.TypeBits = TypeRed;
    accented.Data.Qty = 7;
    accented.Data.CountryCode = "USA";
    AddSeed("accented wine", LineOf(accented, {{FNotes1, "Tr\xE8s bon\r\n\r\nd\xE9j\xE0 ouvert"}}));

    TStrList lines = {StrEncodeLine(IOBodrelFieldHeaderLine())};
    for (size_t i = 0; i < SeedLines.size(); ++i) {
      size_t begin = 0, end = 0;
      StrCsvItemSpan(SeedLines[i], FRecordID, begin, end);
      SeedLines[i].replace(begin, end - begin, std::to_string(i + 1));
      lines.push_back(SeedLines[i]);
    }
    // The user's own details of two wineries, in the shared file and in the
    // bodrel.
    const TStrList details = {
        StrEncodeLine(StrListToCsv({"USA " + Guide.Wines[3].Winery, "Open Fridays./nAsk for Sam."})),
        StrEncodeLine(StrListToCsv({"USA Hollow Creek Cellars", "Family run since 1931"}))};
    const TStrList logSection = {BodrelLogSeeLogfile}, none;
    ASSERT_TRUE(Str8ListsSaveToFile(Cellar, 8,
                                    {TListOut{IOBodrelHeaderLine("", ""), &lines},
                                     TListOut{BodrelLogSectionName, &logSection},
                                     TListOut{WineryDetailsSectionName, &details}, TListOut{RacksSectionName, &none},
                                     TListOut{RulesSectionName, &none}, TListOut{ReportTemplatesSectionName, &none},
                                     TListOut{BackupsSectionName, &none}},
                                    ConfigSectionName, "[Program]\r\n"));
    UtilForceFolder(WineriesFolder);
    ASSERT_TRUE(StrListSaveToFile(IOBodrelWineriesFile(), WineryDetailsSectionName, details));
  }

  // ---- The widgets, as a user works them.

  void Activate() {
    QApplication::setActiveWindow(Form.get());
    Form->activateWindow();
  }
  void ShowSheet(QWidget* sheet) {
    QTabBar* bar = Form->WinePages->tabBar();
    const int tab = Form->WinePages->indexOf(sheet);
    if (Form->WinePages->currentIndex() != tab) {
      QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
    }
    RunTicks();
  }
  void ShowBodrelPage() { ShowSheet(Form->TabSheetBodrel); }
  void ShowAddWinePage() { ShowSheet(Form->TabSheetAddWine); }
  // Keys as the system delivers them: to the window, on to the focus.
  void Type(const std::string& text) {
    for (const char c : text) {
      const unsigned char u = static_cast<unsigned char>(c);
      if (c == '\n') {
        QTest::keyClick(Form->windowHandle(), Qt::Key_Return);
      } else if (u < 0x80) {
        QTest::keyClick(Form->windowHandle(), c);
      } else {
        // A letter of a European keyboard: its key and its text.
        const QChar letter(u);
        QTest::sendKeyEvent(QTest::Click, Form->windowHandle(), Qt::Key(letter.toUpper().unicode()), QString(letter),
                            Qt::NoModifier);
      }
    }
    QApplication::processEvents();
  }
  void KeyPress(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(Form->windowHandle(), key, modifiers);
    QApplication::processEvents();
  }
  void TypeInto(QWidget* box, const std::string& text, bool replace = true) {
    ASSERT_NE(box, nullptr);
    Activate();
    box->setFocus();
    QApplication::processEvents();
    if (replace) KeyPress(Qt::Key_A, Qt::ControlModifier);
    Type(text);
    // A completion the box proposes is not what was typed.
    if (qobject_cast<QComboBox*>(box)) KeyPress(Qt::Key_Delete);
  }
  void PressCtrlS() {
    Activate();
    KeyPress(Qt::Key_S, Qt::ControlModifier);
    RunTicks();
  }
  void Trigger(const char* name) {
    QAction* a = Form->findChild<QAction*>(name);
    ASSERT_NE(a, nullptr) << name;
    a->trigger();
    RunTicks();
  }
  bool ToolEnabled(const char* name) {
    QAction* a = Form->ToolAction(name);
    return a && a->isEnabled();
  }
  void Tool(const char* name) {
    QAction* a = Form->ToolAction(name);
    ASSERT_NE(a, nullptr) << name;
    a->trigger();
    RunTicks();
  }

  TWineGridView* BodrelGrid() { return Form->StringGridBodrelWines; }
  int GridRowOf(const TWine& w) {
    return RowOf(MainBodrelGrid(), Cur(w, FWinery), Cur(w, FLabel));
  }
  void ClickGridRow(TWineGridView* g, int row) {
    const QModelIndex index = g->model()->index(row - 1, 4);
    g->scrollTo(index);
    QApplication::processEvents();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(index).center());
    RunTicks();
  }
  // Picks the wine's row; Clear first when the grid does not list it.
  bool Pick(const TWine& w) {
    Target = Name(w);
    ShowBodrelPage();
    int row = GridRowOf(w);
    if (row == 0) {
      Tool("SpeedButtonClearAll");
      RunTicks(20);
      row = GridRowOf(w);
    }
    if (row == 0) {
      Note("Clear", w, "(grid)", "listed", "not listed", "the Bodrel grid does not list the wine after Clear");
      return false;
    }
    ClickGridRow(BodrelGrid(), row);
    const std::string shown = FromQString(Form->sFieldBodrelWinery->currentText()) + " / " +
                              FromQString(Form->ControlAs<QComboBox>("sFieldBodrellabel")->currentText());
    if (shown != Name(w)) {
      Note("pick", w, "(page)", Name(w), shown, "the row picked shows another wine");
      return false;
    }
    return true;
  }
  // A command of the grid's pop-up menu on the wine's row, as the user
  // right-clicks the row and picks the command.
  bool PopupCommand(const TWine& w, const char* action) {
    TWineGridView* g = BodrelGrid();
    const int row = GridRowOf(w);
    if (row == 0) return false;
    const QModelIndex index = g->model()->index(row - 1, 4);
    g->scrollTo(index);
    QApplication::processEvents();
    const QPoint at = g->visualRect(index).center();
    QTest::mousePress(g->viewport(), Qt::RightButton, {}, at);
    QTest::mouseRelease(g->viewport(), Qt::RightButton, {}, at);
    emit g->customContextMenuRequested(at);
    QApplication::processEvents();
    QMenu* menu = Form->MainPopupBodrelMenu;
    QAction* a = menu->findChild<QAction*>(action);
    const bool offered = a && a->isVisible() && a->isEnabled();
    if (offered) a->trigger();
    menu->hide();
    RunTicks();
    if (!offered) Note(CurrentCommand, w, "(pop-up menu)", action, "not offered", "the pop-up menu does not offer the command");
    return offered;
  }
  QWidget* VisibleBox(std::initializer_list<const char*> names) {
    for (const char* name : names) {
      auto* w = Form->ControlAs<QWidget>(name);
      if (w && w->isVisible() && w->isEnabled()) return w;
    }
    return nullptr;
  }
  QWidget* OptionBox(int slot) {
    for (const std::string& name : {"sBodrelOptionEdit" + std::to_string(slot), "sBodrelOption" + std::to_string(slot)}) {
      auto* w = Form->ControlAs<QWidget>(name.c_str());
      if (w && w->isVisible() && w->isEnabled()) return w;
    }
    return nullptr;
  }

  // ---- The model's current view of a wine.

  static std::string Cur(const TWine& w, int field) {
    const auto it = w.Want.find(field);
    if (it != w.Want.end() && (it->second.Rule == TRule::Text || it->second.Rule == TRule::Cleaned ||
                               it->second.Rule == TRule::Bottles))
      return it->second.Text;
    return w.Raw.empty() ? std::string() : Decoded(w.Raw[size_t(field)]);
  }
  static int Stock(const TWine& w) { return StrToIntClamped(Cur(w, FQty)); }
  std::string Name(const TWine& w) const { return Cur(w, FWinery) + " / " + Cur(w, FLabel); }
  void Allow(TWine& w, int field, TRule rule, int minLines = 0) {
    w.Touched.insert(CurrentName);
    TWant& want = w.Want[field];
    if (want.Rule == TRule::Text || want.Rule == TRule::Cleaned || want.Rule == TRule::Bottles) return;
    if (rule == TRule::LogGrows) {
      want.MinLines = want.Rule == TRule::LogGrows ? want.MinLines + minLines : minLines;
    }
    want.Rule = rule;
  }
  void Set(TWine& w, int field, const std::string& text) {
    w.Touched.insert(CurrentName);
    w.Want[field] = {TRule::Text, text};
  }
  // What any store of a changed record may move: its date, year and history.
  void Stored(TWine& w) {
    Allow(w, FModified, TRule::TodayOrSame);
    Allow(w, FRefYr, TRule::YearOrSame);
    Allow(w, FLog, TRule::LogGrows, 1);
  }
  std::vector<std::string> CurBottles(const TWine& w, int field) { return BottleList(Cur(w, field)); }
  void TakeBottle(TWine& w, int bottle) {
    for (int f = FTags; f <= FRackRows; ++f) {
      std::vector<std::string> list = CurBottles(w, f);
      if (size_t(bottle) < list.size()) list.erase(list.begin() + bottle);
      while (!list.empty() && list.back().empty()) list.pop_back();
      w.Want[f] = {TRule::Bottles, JoinList(list)};
    }
  }

  // ---- Findings.

  void Note(const std::string& command, const TWine& w, const std::string& field, const std::string& before,
            const std::string& after, const std::string& why, std::string cause = std::string()) {
    TFinding f;
    f.Step = StepNo;
    f.Command = command;
    if (cause.empty()) cause = CurrentName.empty() ? command : CurrentName;
    f.Cause = cause;
    for (const std::string& name : SinceCheck) f.Since += (f.Since.empty() ? "" : ", ") + name;
    f.Sequence = SequenceText() + (CurrentCommand.empty() ? "" : " | now: " + CurrentCommand);
    f.Wine = Name(w);
    f.Kind = w.Kind;
    f.Field = field;
    f.Before = before;
    f.After = after;
    f.Why = why;
    Report(f);
  }
  void Report(const TFinding& f) {
    const std::string sig = f.Signature();
    const bool first = Seen[sig]++ == 0;
    std::string tolerated;
    for (const TKnownFault& k : KnownFaults())
      if ((Tolerated.count(k.Name) || Tolerated.count("all")) && k.Matches(f)) tolerated = k.Name;
    if (!first) return;
    Findings.push_back(f);
    std::ostringstream msg;
    msg << "seed " << Seed << " step " << f.Step << " (" << f.Command << "; the wine's commands since the last save: "
        << f.Cause << "; all: " << f.Since << "): " << f.Why << "\n  wine: " << Shown(f.Wine)
        << " [" << f.Kind << "]\n  field: " << f.Field << "\n  before: " << f.Before << "\n  after:  " << f.After
        << "\n  commands so far: " << f.Sequence
        << "\n  again: DROVEL_SESSION_SEED=" << Seed << " DROVEL_SESSION_STEPS=" << f.Step;
    if (!tolerated.empty()) {
      std::printf("[known fault %s] %s\n", tolerated.c_str(), msg.str().c_str());
    } else {
      ADD_FAILURE() << msg.str();
    }
  }
  std::string SequenceText() const {
    std::string text;
    const size_t from = Done.size() > 14 ? Done.size() - 14 : 0;
    if (from > 0) text = "(" + std::to_string(from) + " earlier) ";
    for (size_t i = from; i < Done.size(); ++i) text += (i > from ? ", " : "") + Done[i];
    return text;
  }

  // ---- The oracle: the file on disk against the model.

  static bool IsDate(const std::string& text) {
    static const std::regex date("\\d\\d [A-Z][a-z][a-z] \\d\\d\\d\\d");
    return std::regex_match(text, date);
  }
  static bool HistoryLine(const std::string& line) {
    static const std::regex history("\\d\\d [A-Z][a-z][a-z] \\d\\d\\d\\d - .*");
    return std::regex_match(line, history);
  }

  // Whether the stored item meets the want; why not otherwise.
  std::string Check(const TWine& w, int field, const std::string& stored) const {
    const std::string before = w.Raw.empty() ? std::string() : w.Raw[size_t(field)];
    const auto it = w.Want.find(field);
    const TWant want = it == w.Want.end() ? TWant{} : it->second;
    const std::string text = Decoded(stored);
    switch (want.Rule) {
      case TRule::Same:
        if (w.Before.count(field) && w.Before.at(field) == stored) return "";
        if (FirstOpen) return text == Decoded(before) ? "" : "a field nobody changed was rewritten";
        if (Unquoted(stored) == Unquoted(before)) return "";
        // The record writer drops the separators after a bottle list's last entry.
        if (field >= FTags && field <= FRackRows && Unquoted(stored) == JoinList(BottleList(Unquoted(before))))
          return "";
        return "a field nobody changed was rewritten";
      case TRule::Estimate:
        if (text == Decoded(before)) return "";
        return Decoded(before).empty() && std::regex_match(text, std::regex("\\d\\d\\d\\d"))
                   ? ""
                   : "the date is neither what it was nor the estimate";
      case TRule::Text:
        return text == want.Text ? "" : "the field does not hold what was asked (" + Shown(want.Text) + ")";
      case TRule::NotEmpty:
        return text.empty() ? "the field lost what was asked (" + Shown(want.Text) + ")" : "";
      case TRule::Cleaned: {
        std::stringstream words(text);
        std::string word;
        bool any = false;
        while (words >> word) {
          any = true;
          if (StrFindText(want.Text, word) == std::string::npos)
            return "the field holds words that were not asked (" + Shown(want.Text) + ")";
        }
        return any ? "" : "the field lost what was asked (" + Shown(want.Text) + ")";
      }
      // Text, when given, is what the field held before the command undone.
      case TRule::TodayOrSame:
        return stored == before || text == Today || (!want.Text.empty() && text == want.Text)
                   ? ""
                   : "the date is neither what it was nor today";
      case TRule::YearOrSame:
        return stored == before || text == Year || (!want.Text.empty() && text == want.Text)
                   ? ""
                   : "the year is neither what it was nor this year";
      case TRule::EmptyOrSame:
        return stored == before || text.empty() || text == "0" || (!want.Text.empty() && text == want.Text)
                   ? ""
                   : "the field changed but to nothing";
      case TRule::Bottles:
        return JoinList(BottleList(text)) == want.Text ? ""
                                                        : "the bottle list is not the one asked (" + Shown(want.Text) + ")";
      case TRule::LogGrows: {
        std::string old = want.FromText ? want.Text : Decoded(before);
        if (text.rfind(old, 0) != 0) return "the history lost or changed what it held";
        std::string added = text.substr(old.size());
        if (!old.empty() && old.back() != '\n' && !added.empty() && added[0] == '\n') added.erase(0, 1);
        int lines = 0;
        std::stringstream in(added);
        std::string line;
        while (std::getline(in, line)) {
          if (line.empty()) continue;
          if (!HistoryLine(line)) return "the history gained a line that is no history line";
          ++lines;
        }
        if (lines < want.MinLines) return "the history lacks the line of the change";
        return "";
      }
    }
    return "";
  }

  std::string KeyOf(const std::vector<std::string>& raw) const {
    return StrUpperCase(Decoded(raw[FWinery]) + "\x01" + Decoded(raw[FLabel]));
  }
  std::string KeyOf(const TWine& w) const { return StrUpperCase(Cur(w, FWinery) + "\x01" + Cur(w, FLabel)); }

  // Reads the file and checks it; the model then holds what was read.
  void Verify(const std::string& why) {
    ++Verifications;
    if (const char* keep = std::getenv("DROVEL_SESSION_KEEP"))
      WriteFile(std::string(keep) + "/check" + std::to_string(Verifications) + ".bxt", ReadFile(Cellar));
    const TStored s = ReadStored(Cellar);
    if (!s.Read) {
      ADD_FAILURE() << "seed " << Seed << " step " << StepNo << ": the bodrel cannot be read after " << why << ": "
                    << s.Error << "\n  commands so far: " << SequenceText();
      return;
    }
    std::vector<std::vector<std::string>> stored;
    for (const std::string& line : s.Lines) stored.push_back(RawItems(line));
    std::vector<bool> used(stored.size(), false);
    std::vector<int> match(Wines.size(), -1);
    std::map<std::string, std::vector<size_t>> byKey;
    for (size_t i = 0; i < stored.size(); ++i) byKey[KeyOf(stored[i])].push_back(i);
    // Records of the same names go to the wine they differ least from.
    const auto differences = [&](const TWine& w, size_t i) {
      int n = 0;
      for (int f = 0; f < FieldCount && !w.Raw.empty(); ++f) n += w.Raw[size_t(f)] != stored[i][size_t(f)];
      return n;
    };
    for (size_t m = 0; m < Wines.size(); ++m) {
      auto it = byKey.find(KeyOf(Wines[m]));
      if (it == byKey.end()) continue;
      int best = -1;
      for (size_t i : it->second) {
        if (!used[i] && (best < 0 || differences(Wines[m], i) < differences(Wines[m], size_t(best)))) best = int(i);
      }
      if (best >= 0) {
        used[size_t(best)] = true;
        match[m] = best;
      }
    }
    // A wine whose names changed unasked is paired with the record left that
    // it resembles most, when it resembles it at all.
    const auto alike = [&](const TWine& w, size_t i) {
      int same = 0, all = 0;
      for (int f = FVintage; f < FieldCount; ++f) {
        if (f == FWinery || f == FLabel) continue;
        if (!w.Raw.empty()) {
          ++all;
          same += w.Raw[size_t(f)] == stored[i][size_t(f)];
        } else if (w.Want.count(f) && w.Want.at(f).Rule == TRule::Text) {
          ++all;
          same += Decoded(stored[i][size_t(f)]) == w.Want.at(f).Text;
        }
      }
      return all > 0 && same * 4 >= all * 3 ? same : -1;
    };
    for (size_t m = 0; m < Wines.size(); ++m) {
      if (match[m] >= 0 || Gone.count(m)) continue;
      int best = -1, bestSame = -1;
      for (size_t i = 0; i < stored.size(); ++i) {
        if (used[i]) continue;
        const int same = alike(Wines[m], i);
        if (same > bestSame) best = int(i), bestSame = same;
      }
      if (best >= 0 && bestSame >= 0) {
        used[size_t(best)] = true;
        match[m] = best;
      }
    }
    const auto causeOf = [&](const TWine& w) {
      std::string cause;
      for (const std::string& name : w.Touched) cause += (cause.empty() ? "" : ", ") + name;
      return cause.empty() ? "unasked" : cause;
    };
    std::vector<TWine> kept;
    for (size_t m = 0; m < Wines.size(); ++m) {
      TWine& w = Wines[m];
      const bool gone = Gone.count(m) > 0;
      if (match[m] < 0) {
        if (!gone) Note(why, w, "(record)", "present", "missing", "a wine of the bodrel is gone", causeOf(w));
        continue;
      }
      const std::vector<std::string>& raw = stored[size_t(match[m])];
      if (gone) {
        Note(why, w, "(record)", "removed", "present", "a wine asked away is still in the bodrel", causeOf(w));
      }
      for (int f = 0; f < FieldCount; ++f) {
        if (f == FRecordID && Renumbered) continue;
        std::string problem;
        if (!w.Raw.empty()) {
          problem = Check(w, f, raw[size_t(f)]);
        } else if (w.Want.count(f)) {
          problem = Check(w, f, raw[size_t(f)]);
        }
        if (!problem.empty()) {
          Note(why, w, FieldNames[f], w.Raw.empty() ? Shown(w.Want[f].Text) : Shown(w.Raw[size_t(f)]),
               Shown(raw[size_t(f)]), problem, causeOf(w));
          if (!w.Raw.empty() && !w.Before.count(f)) w.Before[f] = w.Raw[size_t(f)];
        } else if (w.Want.count(f)) {
          w.Before.erase(f);
        }
      }
      w.Raw = raw;
      w.Want.clear();
      w.Touched.clear();
      kept.push_back(w);
    }
    for (size_t i = 0; i < stored.size(); ++i) {
      if (used[i]) continue;
      TWine w;
      w.Kind = "unasked";
      w.Raw = stored[i];
      Note(why, w, "(record)", "absent", Shown(s.Lines[i]), "a wine nobody added is in the bodrel", "unasked");
      kept.push_back(w);
    }
    Wines = std::move(kept);
    SinceCheck.clear();
    Gone.clear();
    Renumbered = false;
    if (s.Sections.count(WineryDetailsSectionName) &&
        s.Sections.at(WineryDetailsSectionName) != DetailsAtStart) {
      TWine none;
      none.Kind = "bodrel";
      Note(why, none, "Extra Winery Details", Shown(StrListJoinLines(DetailsAtStart)),
           Shown(StrListJoinLines(s.Sections.at(WineryDetailsSectionName))), "winery details nobody typed changed",
           "unasked");
      DetailsAtStart = s.Sections.at(WineryDetailsSectionName);
    }
    const std::string wineries = ReadFile(IOBodrelWineriesFile());
    if (wineries != WineriesAtStart) {
      TWine none;
      none.Kind = "shared winery file";
      Note(why, none, "Wineries.csv", Shown(WineriesAtStart), Shown(wineries), "the shared winery file changed", "unasked");
      WineriesAtStart = wineries;
    }
  }

  // Clear on the Bodrel page lists every wine the open bodrel holds.
  void CheckClearListsAll(const std::string& command) {
    TWineGrid& grid = MainBodrelGrid();
    const int w = GridColumnOfHeading(&grid, 0, "Winery"), l = GridColumnOfHeading(&grid, 0, "Label");
    std::multiset<std::string> listed, held;
    for (int r = 1; r <= GridDataRowCount(&grid); ++r) listed.insert(grid.Cell(w, r) + " / " + grid.Cell(l, r));
    TBodrel r = BlankBodrel;
    const int count = IOBodrelRecordCount(std::string(), r);
    for (int n = 1; n <= count; ++n) {
      IOBodrelReadRecord(std::string(), r, n);
      held.insert(StrDecodeLine(r.Wine.Names.Winery) + " / " + StrDecodeLine(r.Wine.Names.Label));
    }
    if (listed == held) return;
    std::string missing, extra;
    for (const std::string& name : held)
      if (listed.count(name) < held.count(name)) missing += name + "; ";
    for (const std::string& name : listed)
      if (held.count(name) < listed.count(name)) extra += name + "; ";
    TWine none;
    none.Kind = "Bodrel grid";
    Note(command, none, "(grid rows)", std::to_string(held.size()) + " wines, not listed: " + missing,
         std::to_string(listed.size()) + " rows, not held: " + extra, "Clear does not list every wine of the bodrel");
  }

  // ---- Choosing.

  size_t Draw(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(Random); }
  bool Chance(int percent) { return int(Draw(100)) < percent; }
  // A wine of the model matching the test, at random; -1 when none.
  int AnyWine(const std::function<bool(const TWine&)>& ok) {
    // A wine listed twice under its names cannot be told apart in the grid.
    std::map<std::string, int> names;
    for (size_t m = 0; m < Wines.size(); ++m)
      if (!Gone.count(m)) ++names[KeyOf(Wines[m])];
    std::vector<size_t> fit;
    for (size_t m = 0; m < Wines.size(); ++m)
      if (!Gone.count(m) && Wines[m].Kind != "unasked" && names[KeyOf(Wines[m])] == 1 && ok(Wines[m]))
        fit.push_back(m);
    return fit.empty() ? -1 : int(fit[Draw(fit.size())]);
  }
  bool Tagged(const TWine& w) {
    for (const std::string& tag : CurBottles(w, FTags))
      if (!tag.empty()) return true;
    return false;
  }
  bool Located(const TWine& w) {
    return !CurBottles(w, FRackNames).empty() || !CurBottles(w, FRackCols).empty() || !CurBottles(w, FRackRows).empty();
  }

  // ---- The commands.

  void OpenCellar() {
    MainOpenBodrelByName(Cellar);
    ASSERT_TRUE(BodrelIsOpen);
    ShowBodrelPage();
    Tool("SpeedButtonClearAll");
    RunTicks();
  }

  // The undo step as the model sees it: the wine and its state before.
  struct TUndo {
    std::string Kind;  // "add", "save", "take-out"
    std::string Key;
    TWine Before;
  };
  std::optional<TUndo> UndoStep;
  void Registered(const std::string& kind, const TWine& before, const TWine& after) {
    UndoStep = TUndo{kind, KeyOf(after), before};
  }
  TWine* ByKey(const std::string& key) {
    for (size_t m = 0; m < Wines.size(); ++m)
      if (!Gone.count(m) && KeyOf(Wines[m]) == key) return &Wines[m];
    return nullptr;
  }

  bool CmdPickMouse() {
    const int m = AnyWine([](const TWine&) { return true; });
    return m >= 0 && Pick(Wines[size_t(m)]);
  }

  bool CmdPickKeys() {
    ShowBodrelPage();
    if (GridDataRowCount(&MainBodrelGrid()) < 2) return false;
    ClickGridRow(BodrelGrid(), 1 + int(Draw(size_t(GridDataRowCount(&MainBodrelGrid())))));
    Activate();
    BodrelGrid()->setFocus();
    for (int i = int(Draw(4)); i >= 0; --i) {
      KeyPress(Chance(60) ? Qt::Key_Down : Qt::Key_Up);
      RunTicks(3);
    }
    RunTicks();
    return true;
  }

  // One field of a picked wine typed into, then stored one of the ways a
  // user stores it (or left unstored when asked).
  bool CmdEdit(std::string& label) {
    const int m = AnyWine([](const TWine&) { return true; });
    if (m < 0) return false;
    TWine& w = Wines[size_t(m)];
    if (!Pick(w)) return true;
    const TWine before = w;
    struct TEdit {
      const char* name;
      int field;
    };
    std::vector<TEdit> edits = {{"Label", FLabel},     {"Location", FUser1},        {"Price", FPrice},
                                {"User Field 3", FUser3}, {"User Field 4", FUser4}, {"Notes 1", FNotes1},
                                {"Notes 2", FNotes2}};
    if (!Cur(w, FWinemakerNotes).empty()) edits.push_back({"Winemaker Notes", FWinemakerNotes});
    const TEdit edit = edits[Draw(edits.size())];
    label = std::string("edit ") + edit.name;
    const std::string tag = std::to_string(StepNo);
    std::string want;
    switch (edit.field) {
      case FLabel: {
        want = Cur(w, FLabel) + " " + tag + "e";
        TypeInto(Form->ControlAs<QWidget>("sFieldBodrellabel"), want);
        break;
      }
      case FUser1:
      case FUser3:
      case FUser4: {
        const int slot = edit.field == FUser1 ? 0 : edit.field == FUser3 ? 3 : 4;
        QWidget* box = OptionBox(slot);
        if (!box) return false;
        want = std::string(Chance(30) ? "Cave \xC9t\xE9 " : "Shelf ") + tag + "s";
        TypeInto(box, want);
        break;
      }
      case FPrice: {
        QWidget* box = OptionBox(1);
        if (!box) return false;
        want = std::to_string(10 + StepNo % 80) + "." + (Chance(50) ? "25" : "50");
        TypeInto(box, want);
        break;
      }
      default: {
        const bool winemaker = edit.field == FWinemakerNotes;
        const char* sheet = winemaker             ? "TabSheetBodrelWinemakerNotes"
                            : edit.field == FNotes1 ? "BodrelNotes1TabSheet"
                                                    : "BodrelNotes2TabSheet";
        const char* memo = winemaker ? "BodrelWinemakerNotesMemo" : edit.field == FNotes1 ? "sBodrelNotes1" : "sBodrelNotes2";
        Form->BodrelNotesPages->setCurrentWidget(Form->ControlAs<QWidget>(sheet));
        RunTicks(2);
        auto* box = Form->ControlAs<QTextEdit>(memo);
        if (!box) return false;
        const std::string typed = std::string(Chance(50) ? "\n" : " ") + "Tasted " + tag + (Chance(30) ? " \xE0 point" : "");
        Activate();
        box->setFocus();
        QApplication::processEvents();
        KeyPress(Qt::Key_End, Qt::ControlModifier);
        Type(typed);
        want = Cur(w, edit.field) + typed;
        break;
      }
    }
    RunTicks(3);
    if (MainBodrelEditState != 2) {
      Note(label, w, edit.name, "(page)", "unchanged", "typing into the page did not mark the wine changed");
      return true;
    }
    // Stored by the button, by Ctrl+S, by picking another wine, by closing;
    // or dropped when the user answers No.
    int way = int(Draw(5));
    int otherRow = 0;
    if (way == 2 || way == 3) {
      const int o = AnyWine([&](const TWine& x) { return &x != &w; });
      otherRow = o < 0 ? 0 : GridRowOf(Wines[size_t(o)]);
      if (otherRow == 0) way = 0;
    }
    const bool keep = way != 3;
    switch (way) {
      case 0:
        label += " then button";
        Tool("SpeedButtonDrovelOrModify");
        break;
      case 1:
        label += " then Ctrl+S";
        PressCtrlS();
        break;
      case 2:
      case 3:
        label += keep ? " then pick another, Yes" : " then pick another, No";
        Dialogs().Expect("Do you want to save these changes before you display another wine", keep ? mrYes : mrNo);
        ClickGridRow(BodrelGrid(), otherRow);
        ExpectScriptDone(label);
        break;
      default:
        label += " then close";
        Trigger("CloseBodrel1");
        break;
    }
    if (keep) {
      Set(w, edit.field, want);
      Stored(w);
      if (edit.field == FLabel) {
        // A renamed wine no longer points at the guide's or the price
        // service's data of the wine it was.
        Allow(w, FContributed, TRule::EmptyOrSame);
        Allow(w, FDrovelID, TRule::EmptyOrSame);
        Allow(w, FKvl, TRule::EmptyOrSame);
      }
      Registered("save", before, w);
    }
    if (way == 4) {
      Verify(label);
      Trigger("ReopenMenu0");
      if (!BodrelIsOpen) OpenCellar();
      ShowBodrelPage();
      UndoStep.reset();
    }
    return true;
  }

  void ExpectScriptDone(const std::string& label) {
    if (Dialogs().Script.empty()) return;
    TWine none;
    none.Kind = "dialog";
    Note(label, none, "(question)", Dialogs().Script.front().TextPart, "not asked", "an expected question did not come");
    Dialogs().Script.clear();
  }

  // Tab from field to field of a picked wine without typing, then Ctrl+S.
  bool CmdTab() {
    const int m = AnyWine([](const TWine&) { return true; });
    if (m < 0 || !Pick(Wines[size_t(m)])) return m >= 0;
    Wines[size_t(m)].Touched.insert(CurrentName);  // shown, and nothing asked of it
    Activate();
    Form->sFieldBodrelWinery->setFocus();
    QApplication::processEvents();
    for (int i = 3 + int(Draw(12)); i > 0; --i) KeyPress(Qt::Key_Tab);
    RunTicks(3);
    PressCtrlS();
    return true;
  }

  bool CmdSave() {
    PressCtrlS();
    return true;
  }

  bool CmdCloseReopen() {
    Trigger("CloseBodrel1");
    if (BodrelIsOpen) {
      TWine none;
      none.Kind = "bodrel";
      Note("close", none, "(open)", "closed", "open", "Close Bodrel left the bodrel open");
    }
    Verify("close");
    Trigger("ReopenMenu0");
    if (!BodrelIsOpen) OpenCellar();
    ShowBodrelPage();
    UndoStep.reset();
    return true;
  }

  bool CmdTakeOut(std::string& label) {
    const int m = AnyWine([this](const TWine& w) { return Stock(w) > 0 && (Tagged(w) || !Located(w)); });
    if (m < 0) return false;
    TWine& w = Wines[size_t(m)];
    if (!Pick(w)) return true;
    const TWine before = w;
    int bottle = 0;
    if (Tagged(w)) {
      const std::vector<std::string> tags = CurBottles(w, FTags);
      bottle = int(Draw(std::min<size_t>(tags.size(), size_t(Stock(w)))));
      if (tags[size_t(bottle)].empty()) bottle = 0;
      // The bottle is named by its tag picked from the box's list; a tag
      // typed over would rename it.
      QComboBox* box = Form->sBodrelTag;
      Activate();
      box->setFocus();
      box->showPopup();
      QApplication::processEvents();
      const int item = box->findText(ToQString(tags[size_t(bottle)]));
      if (item < 0) {
        box->hidePopup();
        Note(label, w, "(tag list)", tags[size_t(bottle)], "not offered", "the tag box does not offer the wine's tag");
        return true;
      }
      box->view()->setCurrentIndex(box->model()->index(item, 0));
      QTest::keyClick(box->view(), Qt::Key_Return);
      RunTicks(3);
      label = "take-out by tag";
    }
    const int confirmed = Confirmations;
    Tool("SpeedButtonDrovelOrModify");
    RunTicks();
    if (Confirmations == confirmed) {
      Note(label, w, "(confirmation)", "asked", "not asked", "the take-out did not ask to confirm");
    }
    Set(w, FQty, std::to_string(Stock(w) - 1));
    TakeBottle(w, bottle);
    Allow(w, FDateDroveled, TRule::TodayOrSame);
    Stored(w);
    Registered("take-out", before, w);
    if (RuleMade) Copied.insert(KeyOf(w));
    return true;
  }

  // A guide wine of the current country, not yet in the bodrel, added from
  // the Add Wine page with a vintage and bottles typed.
  bool CmdAddFromGuide() {
    ShowAddWinePage();
    Tool("SpeedButtonClearAll");
    // The guide of the country the page shows.
    const std::string shown = FromQString(Form->sAddWineCountry->currentText());
    const TCountryGuide* g = nullptr;
    for (const TCountryGuide& c : Guides)
      if (c.Name == shown) g = &c;
    if (!g) return false;
    std::vector<size_t> fit;
    for (size_t n = 1; n < g->Made.Wines.size(); ++n) {
      const guidegen::TMadeWine& made = g->Made.Wines[n];
      bool there = false;
      for (const TWine& w : Wines) there |= Cur(w, FWinery) == made.Winery;
      const bool plain = std::all_of(made.Winery.begin(), made.Winery.end(), [](char c) { return (unsigned char)c < 0x80; });
      if (!there && plain) fit.push_back(n);
    }
    if (fit.empty()) return false;
    const guidegen::TMadeWine& made = g->Made.Wines[fit[Draw(fit.size())]];
    TypeInto(Form->sAddWineWinery, made.Winery);
    KeyPress(Qt::Key_Return);
    RunTicks(30);
    const int row = RowOf(MainAddWineGrid(), made.Winery, made.Label);
    if (row == 0) {
      TWine none;
      none.Kind = g->Code + " guide";
      TWineGrid& grid = MainAddWineGrid();
      std::string listed = std::to_string(GridDataRowCount(&grid)) + " rows:";
      for (int r = 1; r <= std::min(4, GridDataRowCount(&grid)); ++r)
        listed += " " + grid.Cell(4, r) + " / " + grid.Cell(5, r) + ";";
      listed += " country " + UserCountry + " box " + FromQString(Form->sAddWineCountry->currentText());
      Note("add from guide", none, "(Add Wine grid)", made.Winery + " / " + made.Label, listed,
           "the guide wine typed is not listed");
      return true;
    }
    ClickGridRow(Form->StringGridAddWineWines, row);
    const int year = 1990 + int(Draw(30));
    const int bottles = 1 + int(Draw(12));
    TypeInto(Form->ControlAs<QWidget>("sAddWineVintage"), std::to_string(year));
    TypeInto(Form->ControlAs<QWidget>("sAddWineTotal"), std::to_string(bottles));
    RunTicks(3);
    const bool typed = Form->ControlAs<QToolButton>("ButtonAddWineRed")->isChecked() ||
                       Form->ControlAs<QToolButton>("ButtonAddWineWhite")->isChecked();
    if (!typed) QTest::mouseClick(Form->ControlAs<QToolButton>("ButtonAddWineRed"), Qt::LeftButton);
    Tool("SpeedButtonAddAWine");
    RunTicks();
    TWine w;
    w.Kind = g->Code + " guide wine, added";
    Set(w, FWinery, made.Winery);
    Set(w, FLabel, made.Label);
    Set(w, FVariety, made.Variety);
    Set(w, FVintage, std::to_string(year));
    Set(w, FQty, std::to_string(bottles));
    Set(w, FCountry, g->Name);
    Allow(w, FModified, TRule::TodayOrSame);
    Allow(w, FDateAdded, TRule::TodayOrSame);
    Wines.push_back(w);
    Registered("add", w, w);
    Renumbered = true;
    ShowBodrelPage();
    return true;
  }

  // A wine the guide does not know, typed by hand, of a country other than
  // the guide's now and then.
  bool CmdAddByHand() {
    static const char* const wineries[] = {"Stony Ford Cellars", "Domaine \xC9lise", "Kiln House Wines",
                                           "Bodega L\xF3pez Hnos"};
    static const std::pair<const char*, const char*> regions[] = {
        {"USA CA Amador", "United States"}, {"AUS SA Clare", "Australia"}, {"NZ Nelson", "New Zealand"},
        {"CAN BC Okanagan", "Canada"}};
    const std::string winery = std::string(wineries[Draw(4)]) + " " + std::to_string(StepNo);
    const std::string label = std::string(Chance(50) ? "House Red " : "Cuv\xE9" "e Maison ") + std::to_string(StepNo) + "h";
    const auto& [region, country] = regions[Draw(4)];
    const int year = 2000 + int(Draw(20));
    const int bottles = 1 + int(Draw(6));
    ShowAddWinePage();
    Tool("SpeedButtonClearAll");
    TypeInto(Form->sAddWineWinery, winery);
    TypeInto(Form->ControlAs<QWidget>("sAddWineLabel"), label);
    TypeInto(VisibleBox({"sAddWineVariety", "sAddWineVariety2015"}), "Grenache");
    TypeInto(Form->ControlAs<QWidget>("sAddWineRegion"), region);
    // The box completes to a listed region equal but for case: the list's
    // spelling is what the user sees and accepts.
    std::string regionShown = region;
    if (auto* box = Form->ControlAs<QComboBox>("sAddWineRegion")) {
      const std::string shown = FromQString(box->currentText());
      if (StrSameText(shown, region)) regionShown = shown;
    }
    TypeInto(Form->ControlAs<QWidget>("sAddWineVintage"), std::to_string(year));
    TypeInto(Form->ControlAs<QWidget>("sAddWineTotal"), std::to_string(bottles));
    QTest::mouseClick(Form->ControlAs<QToolButton>("ButtonAddWineRed"), Qt::LeftButton);
    RunTicks(3);
    Tool("SpeedButtonAddAWine");
    RunTicks();
    TWine w;
    w.Kind = "hand-typed wine, added";
    Set(w, FWinery, winery);
    Set(w, FLabel, label);
    Set(w, FVariety, "Grenache");
    Set(w, FRegion, regionShown);
    Set(w, FVintage, std::to_string(year));
    Set(w, FQty, std::to_string(bottles));
    Set(w, FCountry, country);
    Allow(w, FModified, TRule::TodayOrSame);
    Allow(w, FDateAdded, TRule::TodayOrSame);
    Wines.push_back(w);
    Registered("add", w, w);
    Renumbered = true;
    ShowBodrelPage();
    return true;
  }

  bool CmdUndo(std::string& label) {
    if (!UndoStep || !ToolEnabled("SpeedButtonUndo")) return false;
    TWine* w = ByKey(UndoStep->Key);
    if (!w) return false;
    const std::string hint = FromQString(Form->ToolAction("SpeedButtonUndo")->toolTip());
    if (!Has(hint, Cur(*w, FWinery))) return false;
    label = "undo " + UndoStep->Kind;
    Tool("SpeedButtonUndo");
    RunTicks();
    if (UndoStep->Kind == "add") {
      Gone.insert(size_t(w - Wines.data()));
      Renumbered = true;
    } else {
      // The wine as it was before, dated and with the undo in its history.
      const TWine& old = UndoStep->Before;
      std::map<int, TWant> want = old.Want;
      for (int f = FRecordID + 1; f < FieldCount && !old.Raw.empty(); ++f) {
        if (old.Want.count(f) || (!w->Raw.empty() && old.Raw[size_t(f)] == w->Raw[size_t(f)])) continue;
        if (f >= FTags && f <= FRackRows) {
          want[f] = {TRule::Bottles, JoinList(BottleList(Decoded(old.Raw[size_t(f)])))};
        } else {
          want[f] = {TRule::Text, Decoded(old.Raw[size_t(f)])};
        }
      }
      // The undo takes the change back: the wine holds again what it held,
      // its dates included.
      const auto was = [&](int f) { return old.Raw.empty() ? std::string() : Decoded(old.Raw[size_t(f)]); };
      for (int f : {FModified, FRefYr, FDateAdded, FContributed}) want[f] = {TRule::Text, was(f)};
      want[FLog] = {TRule::LogGrows, old.Raw.empty() ? Cur(old, FLog) : Decoded(old.Raw[FLog]), 0, true};
      w->Want = want;
      w->Touched.insert(CurrentName);
    }
    UndoStep.reset();
    return true;
  }

  bool CmdSort(std::string& label) {
    static const char* const sorts[] = {"Winery2", "Label6", "Varietal1", "Region2", "Vintage2", "otalBottles1",
                                        "BottlePrice2", "UserField1Location1"};
    const char* sort = sorts[Draw(std::size(sorts))];
    label = std::string("sort ") + sort;
    ShowBodrelPage();
    Trigger(sort);
    RunTicks();
    Renumbered = true;
    UndoStep.reset();
    return true;
  }

  bool CmdClear() {
    ShowBodrelPage();
    Tool("SpeedButtonClearAll");
    RunTicks(20);
    CheckClearListsAll("Clear");
    return true;
  }

  bool CmdCountry(std::string& label) {
    const TCountryGuide& g = Guides[Draw(Guides.size())];
    label = "country " + g.Code;
    ShowAddWinePage();
    QComboBox* box = Form->sAddWineCountry;
    TypeInto(box, g.Name);
    KeyPress(Qt::Key_Return);
    RunTicks();
    if (UserCountry != g.Code) {
      TWine none;
      none.Kind = "Add Wine page";
      Note(label, none, "(country)", g.Code, UserCountry, "the country typed was not chosen");
    }
    ShowBodrelPage();
    return true;
  }

  // A CSV of foreign wines, accented names in 1252 bytes, imported from the
  // Bodrel menu.
  bool CmdImport() {
    struct TRow {
      const char *winery, *label, *variety, *region, *country;
    };
    static const TRow rows[] = {
        {"Weingut Sch\xF6nberg", "Gro\xDF" "es Gew\xE4" "chs", "Riesling", "Rheingau", "Germany"},
        {"Bodegas Pe\xF1" "alba", "Crianza", "Garnacha", "Navarra", "Spain"},
        {"Quinta da Concei\xE7\xE3o", "Tinto", "Baga", "Bairrada", "Portugal"},
        {"Adega de Mon\xE7\xE3o", "Alvarinho", "Alvarinho", "Vinho Verde", "Portugal"},
    };
    const std::string file = BodrelsFolder + "import " + std::to_string(StepNo) + ".csv";
    std::string bytes = "Winery,Label,Variety,Region,Country,Vintage,Qty,Price\r\n";
    std::vector<TWine> incoming;
    for (int i = 0, count = 1 + int(Draw(3)); i < count; ++i) {
      const TRow& row = rows[Draw(std::size(rows))];
      const std::string label = std::string(row.label) + " " + std::to_string(StepNo) + "-" + std::to_string(i);
      const int year = 2005 + int(Draw(15)), qty = 1 + int(Draw(6));
      bytes += std::string(row.winery) + "," + label + "," + row.variety + "," + row.region + "," + row.country + "," +
               std::to_string(year) + "," + std::to_string(qty) + ",19.90\r\n";
      TWine w;
      w.Kind = "imported foreign wine, added";
      // The import tidies names to the guide's spelling, company words
      // left out.
      w.Want[FWinery] = {TRule::Cleaned, row.winery};
      w.Want[FLabel] = {TRule::Cleaned, label};
      w.Want[FVariety] = {TRule::NotEmpty, row.variety};  // the guide's name for the grape may replace it
      Set(w, FRegion, row.region);
      Set(w, FCountry, row.country);
      Set(w, FVintage, std::to_string(year));
      Set(w, FQty, std::to_string(qty));
      incoming.push_back(w);
    }
    WriteFile(file, bytes);
    FileToChoose = file;
    PagesSlots.FldSelectPickField = [](const std::string& current, const std::string&, const std::string&) {
      return current;
    };
    ShowBodrelPage();
    Dialogs().Expect("This will add all wines in", mrOk);
    Trigger("ImportCSVfile");
    ExpectScriptDone("import");
    PagesSlots.FldSelectPickField = nullptr;
    for (TWine& w : incoming) Wines.push_back(w);
    Renumbered = true;
    UndoStep.reset();
    PressCtrlS();
    return true;
  }

  // A bottle, all bottles or the record moved, or the record copied, to
  // the archive through the grid's pop-up menu.
  bool CmdTransfer(std::string& label) {
    static const std::pair<const char*, const char*> ways[] = {{"Transfer1bottleto1", "move 1 bottle"},
                                                                {"MenuCopyRecordtoBodrel", "copy record"},
                                                                {"TransferThisRecordtoBodrel1", "move all bottles"},
                                                                {"MoveThisRecordtoBodrel1", "move record"}};
    const auto& [action, name] = ways[Draw(std::size(ways))];
    const std::string way = name;
    const int m = AnyWine([&](const TWine& w) {
      if (Stock(w) <= 0) return false;
      return way == "move 1 bottle" ? !Tagged(w) && !Located(w) : true;
    });
    if (m < 0) return false;
    label = way;
    TWine& w = Wines[size_t(m)];
    if (!Pick(w)) return true;
    const std::string key = KeyOf(w);
    const TWine sent = w;
    const std::vector<std::string> there = ArchiveRecord(key);
    ArchivedBefore = ArchiveStock(key);
    FileToChoose = Archive;
    // The archive may hold the wine at another location (edited here
    // since): the bottles join that record.
    Dialogs().AllowAnswer("is already in", mrYes);
    const bool offered = PopupCommand(w, action);
    Dialogs().Answered.clear();
    if (!offered) return true;
    const int stock = Stock(w);
    const int moved = way == "move 1 bottle" ? 1 : stock;
    if (way == "move 1 bottle") {
      Set(w, FQty, std::to_string(stock - 1));
      Allow(w, FDateDroveled, TRule::TodayOrSame);
      Stored(w);
    } else if (way == "move all bottles") {
      Set(w, FQty, "0");
      for (int f = FTags; f <= FRackRows; ++f) w.Want[f] = {TRule::Bottles, ""};
      Allow(w, FDateDroveled, TRule::TodayOrSame);
      Stored(w);
    } else if (way == "move record") {
      Gone.insert(size_t(m));
      Renumbered = true;
    }
    UndoStep.reset();
    if (BodrelIsOpen && !IOBodrelSameFile(OpenBodrelFile, Cellar)) {
      TWine none;
      none.Kind = "bodrel";
      Note(label, none, "(open bodrel)", Cellar, OpenBodrelFile, "the transfer left another bodrel open");
      MainCloseBodrel();
      OpenCellar();
    }
    PressCtrlS();
    CheckArchive(label, sent, there, moved);
    return true;
  }

  // The bottles of the wine (its names' key) in all the archive's records.
  int ArchiveStock(const std::string& key) {
    int bottles = 0;
    for (const std::string& line : ReadStored(Archive).Lines) {
      const std::vector<std::string> raw = RawItems(line);
      if (KeyOf(raw) == key) bottles += StrToIntClamped(Decoded(raw[FQty]));
    }
    return bottles;
  }
  int ArchivedBefore = 0;

  // The archive's record of the wine (its names' key); empty when none.
  std::vector<std::string> ArchiveRecord(const std::string& key) {
    const TStored s = ReadStored(Archive);
    for (const std::string& line : s.Lines) {
      std::vector<std::string> raw = RawItems(line);
      if (KeyOf(raw) == key) return raw;
    }
    return {};
  }

  // The archive holds the wine sent there with the bottles sent; a wine it
  // did not hold before keeps every field nobody changed.
  void CheckArchive(const std::string& command, const TWine& sent, const std::vector<std::string>& before,
                    int bottles) {
    const std::vector<std::string> now = ArchiveRecord(KeyOf(sent));
    if (now.empty()) {
      Note(command, sent, "(archive record)", "present", "missing", "the wine sent to the archive is not there");
      return;
    }
    // The wine may stand in several records there, one per location: the
    // bottles sent add to their sum.
    const int had = ArchivedBefore, holds = ArchiveStock(KeyOf(sent));
    if (holds != had + bottles) {
      Note(command, sent, "Qty (archive)", std::to_string(had + bottles), std::to_string(holds),
           "the archive does not hold the bottles sent");
    }
    if (!before.empty() || sent.Raw.empty()) return;
    for (int f : {FVintage, FVariety, FRegion, FCountry, FWineType, FMerit, FBest, FAlcohol, FNotes1, FNotes2,
                  FWinemakerNotes, FUser3, FUser4, FAverageRating}) {
      if (sent.Want.count(f)) continue;
      // A new line in another bodrel is written whole: an unknown type or
      // rating stored empty takes its written form there.
      const std::string was = Decoded(sent.Raw[size_t(f)]), is = Decoded(now[size_t(f)]);
      if (was.empty() && ((f == FWineType && is == "?") || (f == FAverageRating && is == "0"))) continue;
      if (is != was) {
        Note(command, sent, std::string(FieldNames[f]) + " (archive)", Shown(sent.Raw[size_t(f)]),
             Shown(now[size_t(f)]), "the wine sent to the archive lost a field nobody changed");
      }
    }
  }

  // Every wine a take-out took while the rule was on is in the archive.
  void CheckRuleCopies() {
    for (const std::string& key : Copied) {
      if (!ArchiveRecord(key).empty()) continue;
      TWine none;
      none.Kind = "rule copy";
      Note("the last save", none, "(archive record)", key, "missing", "the rule did not copy the wine taken out");
    }
  }


  // A bottle of a wine already in the bodrel scanned in by its barcode.
  bool CmdScanAdd() {
    const int m = AnyWine([this](const TWine& w) { return !Cur(w, FBarcode).empty() && !Tagged(w); });
    if (m < 0) return false;
    TWine& w = Wines[size_t(m)];
    std::string code = Cur(w, FBarcode);
    code.erase(std::remove(code.begin(), code.end(), '\''), code.end());
    // A guide wine may list several barcodes; a bottle carries one of them.
    code = code.substr(0, code.find(','));
    ShowAddWinePage();
    bool shown = false;
    // Bottles of a wine the bodrel holds join its stock.
    Dialogs().Expect("is already in your bodrel", mrYes);
    ScanFormExecHook = [&](TFormScan& form) {
      shown = true;
      QApplication::processEvents();
      SimScannerType(form.ScanBarcodeOrTagField, code);
      RunTicks(10);
      if (Verbose) std::printf("  scan log: %s\n", Shown(FromQString(form.ScanBarcodeLog->toPlainText())).c_str());
      QTest::keyClick(form.ScanBarcodeOrTagField, Qt::Key_Escape);
    };
    Tool("SpeedButtonBarcode");
    ScanFormExecHook = nullptr;
    ConfirmSetPromptsEnabled(true);
    ExpectScriptDone("scan-add");
    if (!shown) return false;
    Set(w, FQty, std::to_string(Stock(w) + 1));
    Allow(w, FDateAdded, TRule::TodayOrSame);
    Allow(w, FPurchased, TRule::TodayOrSame);
    Stored(w);
    UndoStep.reset();  // the scanning form keeps its own undo
    ShowBodrelPage();
    return true;
  }

  // Wines put on the shopping list, the list viewed and the bodrel shown again.
  bool CmdShoppingList() {
    const int m = AnyWine([](const TWine&) { return true; });
    if (m < 0 || !Pick(Wines[size_t(m)])) return m >= 0;
    if (!PopupCommand(Wines[size_t(m)], "AddtoWineClipboard1")) return true;
    Trigger("WineClipboard1");
    RunTicks();
    if (Chance(30)) Trigger("ClearWineClipboard1");
    Trigger("Bodrel1");
    RunTicks(20);
    CheckClearListsAll("shopping list, then the bodrel shown");
    return true;
  }

  // A rule made in the Rules dialog: every take-out copies the wine to the
  // archive.
  bool CmdMakeRule() {
    if (RuleMade) return false;
    RuleDialogExecHook = [this](TRuleDialog& d) {
      Dialogs().Expect("Enter the Rule name", mrOk, false, "Keep a copy");
      d.RuleNewBtnClick();
      d.Event->setCurrentIndex(d.Event->findText("Droveled"));
      d.Action->setCurrentIndex(d.Action->findText("Copy wine"));
      d.ActionBodrel->setText(ToQString(Archive));
      d.Enabled->setChecked(true);
      d.RuleChange();
      return int(QDialog::Accepted);
    };
    Trigger("MenuRules");
    RuleDialogExecHook = nullptr;
    ExpectScriptDone("make rule");
    RuleMade = true;
    return true;
  }

  // ---- The session.

  struct TCommand {
    const char* Name;
    int Weight;
    std::function<bool(std::string&)> Run;
    bool Saves;  // the file is checked after it
  };

  std::vector<TCommand> Commands() {
    auto plain = [](bool (Session::*f)(), Session* s) { return [f, s](std::string&) { return (s->*f)(); }; };
    auto labelled = [](bool (Session::*f)(std::string&), Session* s) { return [f, s](std::string& l) { return (s->*f)(l); }; };
    return {
        {"pick-mouse", 10, plain(&Session::CmdPickMouse, this), false},
        {"pick-keys", 6, plain(&Session::CmdPickKeys, this), false},
        {"edit", 18, labelled(&Session::CmdEdit, this), false},
        {"tab", 6, plain(&Session::CmdTab, this), true},
        {"ctrl-s", 8, plain(&Session::CmdSave, this), true},
        {"close-reopen", 3, plain(&Session::CmdCloseReopen, this), false},
        {"take-out", 12, labelled(&Session::CmdTakeOut, this), false},
        {"add-guide", 5, plain(&Session::CmdAddFromGuide, this), false},
        {"add-hand", 4, plain(&Session::CmdAddByHand, this), false},
        {"undo", 5, labelled(&Session::CmdUndo, this), false},
        {"sort", 3, labelled(&Session::CmdSort, this), false},
        {"clear", 4, plain(&Session::CmdClear, this), false},
        {"country", 3, labelled(&Session::CmdCountry, this), false},
        {"import", 2, plain(&Session::CmdImport, this), true},
        {"transfer", 3, labelled(&Session::CmdTransfer, this), true},
        {"scan-add", 3, plain(&Session::CmdScanAdd, this), false},
        {"shopping-list", 2, plain(&Session::CmdShoppingList, this), false},
        {"rule", 1, plain(&Session::CmdMakeRule, this), false},
    };
  }

  void RunSession() {
    std::vector<TCommand> commands = Commands();
    std::erase_if(commands, [this](const TCommand& c) { return Skipped.count(c.Name) > 0; });
    ASSERT_FALSE(commands.empty());
    int total = 0;
    for (const TCommand& c : commands) total += c.Weight;
    for (StepNo = 1; StepNo <= Steps; ++StepNo) {
      int roll = int(Draw(size_t(total)));
      size_t k = 0;
      while (roll >= commands[k].Weight) roll -= commands[k++].Weight;
      const TCommand& c = commands[k];
      std::string label = c.Name;
      CurrentCommand = label;
      CurrentName = c.Name;
      Target.clear();
      const size_t dialogs = Dialogs().Shown.size();
      const bool ran = c.Run(label);
      if (!ran) continue;
      Done.push_back(label);
      SinceCheck.insert(c.Name);
      CurrentCommand.clear();  // it is in the sequence now
      ++Ran[c.Name];
      if (Verbose) std::printf("step %d: %s (%s)\n", StepNo, label.c_str(), Target.c_str());
      for (size_t d = dialogs; Verbose && d < Dialogs().Shown.size(); ++d)
        std::printf("    said: %s\n", Shown(Dialogs().Shown[d].Text).c_str());
      ExpectScriptDone(label);
      // The user's next click goes to the grid: the box with the focus is
      // left, as the click would leave it.
      if (Form->WinePages->currentWidget() == Form->TabSheetBodrel) {
        Activate();
        BodrelGrid()->setFocus();
        RunTicks(3);
      }
      if (MainBodrelEditState == 2) {
        TWine none;
        none.Kind = "Bodrel page";
        Note(label, none, "(page state)", "unchanged", "changed", "the command left the shown wine marked changed");
        // Cleared as a user would, nothing stored.
        ShowBodrelPage();
        Tool("SpeedButtonClearAll");
        RunTicks();
      }
      if (c.Saves || label.find("Ctrl+S") != std::string::npos) Verify(label);
      if (HasFatalFailure()) return;
    }
    PressCtrlS();
    Verify("the last save");
    CheckRuleCopies();
  }

  uint32_t Seed = 0;
  int Steps = 0, StepNo = 0, Confirmations = 0, Verifications = 0;
  bool Verbose = false, FirstOpen = false, Renumbered = false, RuleMade = false;
  std::set<std::string> Skipped, Tolerated;
  std::mt19937 Random;
  std::string CurrentCommand, CurrentName, Target, Today, Year, Cellar, Archive, FileToChoose, WineriesAtStart;
  std::vector<std::string> DetailsAtStart;
  std::vector<TCountryGuide> Guides;
  TStrList SeedLines;
  std::vector<TWine> Wines;
  std::set<size_t> Gone;
  std::set<std::string> Copied, SinceCheck;
  std::vector<std::string> Done;
  std::map<std::string, int> Ran, Seen;
  std::vector<TFinding> Findings;
};

TEST_F(Session, ACommandChangesOnlyWhatTheUserAsked) {
  RunSession();
  std::printf("session seed %u: %d steps, %d checks of the file; commands:", Seed, Steps, Verifications);
  for (const auto& [name, count] : Ran) std::printf(" %s %d", name.c_str(), count);
  std::printf("\n%zu distinct findings\n", Findings.size());
  for (const TFinding& f : Findings)
    std::printf("finding\t%s\t%d\t%s\t%s\t%s\n", f.Signature().c_str(), f.Step, f.Wine.c_str(), f.Before.c_str(),
                f.After.c_str());
}

}  // namespace
}  // namespace drovel::test
