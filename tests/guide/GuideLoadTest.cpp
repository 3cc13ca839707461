// Loading made-up guides: every wine reads back as it was made, and
// missing, cut-off or misnamed files give an empty or shortened guide.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "GuideFixture.h"
#include "common/ListFile.h"
#include "guide/MappedFile.h"
#include "guide/RefInit.h"
#include "guide/RefLists.h"
#include "guide/RefRegions.h"
#include "common/GuideSlots.h"

namespace drovel::test {
namespace {

using guidegen::TMadeGuide;
using guidegen::TMadeVintage;
using guidegen::TMadeWine;
using guidegen::TTypeFile;

// Years are held as a signed byte counted from 2000: 2018 becomes 18 and 1995 becomes -5. Zero
// stands for "no year" and gets the marker, since counting it from 2000 would not fit the byte.
int8_t YearByte(int year) { return year ? int8_t(year - 2000) : YearByteNone; }

// What the guide says of a made wine in a year (0: its latest), from the
// wine's own list of vintages: years without an entry follow the one
// before, years outside the list move the nearest entry and get merit 6.
TVintageData Expected(const TMadeWine& w, int year) {
  // The untouched default is the answer for a wine with no vintages, and returning here keeps the
  // front, back and last-index steps below off an empty list.
  TVintageData d;
  if (w.Vintages.empty()) return d;
  // Moves entry k to the asked year. The best year keeps its distance: an entry for 2010 with best
  // year 2018, asked for 2012, gives 12 and 20. Best year 0 stays none however far the entry
  // moves.
  auto of = [&](size_t k, int asked) {
    const TMadeVintage& v = w.Vintages[k];
    TVintageData e;
    e.Vintage = YearByte(asked);
    e.Best = v.Best ? YearByte(v.Best + asked - v.Year) : YearByteNone;
    e.Merit = int8_t(v.Merit);
    // The rating belongs to the entry's own year, so a moved entry gets 0. The first entry carries
    // the top bit as well: rating 88 becomes 0xD8.
    e.Rating = asked == v.Year ? uint8_t(v.Rating | (k == 0 ? 0x80 : 0)) : 0;
    return e;
  };
  const size_t last = w.Vintages.size() - 1;
  if (year <= 0) return of(last, w.Vintages[last].Year);
  // Outside the list the rating byte of the nearest entry survives, which a plain move would set
  // to 0. So d is built in the entry's own year and takes just the two years from the moved copy.
  // With a first entry of 2008, best year 2018 and rating 88, asking for 2006 gives 6, 16, merit 6
  // and 0xD8.
  if (year < w.Vintages.front().Year || year > w.Vintages[last].Year) {
    const size_t k = year < w.Vintages.front().Year ? 0 : last;
    d = of(k, w.Vintages[k].Year);
    const TVintageData moved = of(k, year);
    d.Vintage = moved.Vintage;
    d.Best = moved.Best;
    d.Merit = 6;
    return d;
  }
  // Finds the last entry not later than the year, which relies on ascending vintages. The range
  // check above guarantees that entry 0 qualifies. With entries for 2008 and 2010, 2009 stays at
  // entry 0 and gets no rating.
  size_t k = 0;
  while (k < last && w.Vintages[k + 1].Year <= year) ++k;
  return of(k, year);
}

// Gathers the five vintage fields in the order of TVintageData, so one comparison covers them all.
// Expected never sets the alcohol, so the guide must leave it at its default.
TVintageData VintageOf(const TBodrel& r) {
  return {r.Wine.Vintage, r.Wine.Best, r.Wine.Merit, r.Wine.Alcohol, r.Wine.RatingByte};
}

class GuideLoad : public GuideTest {};

TEST_F(GuideLoad, EveryWineReadsBackAsMade) {
  const TMadeGuide guide = WriteGuide("USA", 400);
  RefInitData("USA");
  ASSERT_EQ(RefRecords, 400);
  EXPECT_EQ(RefGuideYear, 2019);
  // Wine numbers start at 1 and index guide.Wines directly; entry 0 is the blank one.
  for (int i = 1; i <= RefRecords; ++i) {
    const TMadeWine& made = guide.Wines[size_t(i)];
    const TBodrel r = GuideWine(i);
    ASSERT_EQ(r.Wine.Names.Winery, guidegen::StoredForm(made.Winery)) << i;
    ASSERT_EQ(r.Wine.Names.Label, guidegen::StoredForm(made.Label)) << i;
    ASSERT_EQ(r.Wine.Names.Variety, guidegen::StoredForm(made.Variety)) << i;
    // The region is reached through the winery: the wine's WineryIndex picks the winery, whose
    // Region number picks the line.
    ASSERT_EQ(r.Wine.Names.Region, guide.Regions[size_t(guide.Wineries[size_t(made.WineryIndex)].Region)]) << i;
    ASSERT_EQ(r.Data.Barcode, guide.BarcodeLines[made.Record.Barcode]) << i;
    ASSERT_EQ(r.Data.CountryCode, "USA");
    ASSERT_EQ(r.Wine.DrovelID, made.Record.WineID) << i;
    ASSERT_EQ(r.Wine.KvlWineID, made.Record.KvlID) << i;
    ASSERT_FLOAT_EQ(r.Wine.Value, made.Record.Value) << i;
    ASSERT_EQ(VintageOf(r), Expected(made, 0)) << i;
    // Wines without vintages stop here, because front and back of an empty list are undefined.
    if (made.Vintages.empty()) continue;
    // Two years on either side reach the moved entries with merit 6, and the years between cover
    // the gaps. A list from 2010 to 2012 is asked for 2008 to 2014.
    for (int year = made.Vintages.front().Year - 2; year <= made.Vintages.back().Year + 2; ++year) {
      ASSERT_EQ(VintageOf(GuideWine(i, year)), Expected(made, year)) << i << " in " << year;
    }
  }
  EXPECT_EQ(RefConsensusText(guide.Wines[1].Record.Consensus), guide.ConsensusLines[guide.Wines[1].Record.Consensus]);
}

TEST_F(GuideLoad, TheSampleWineIsInTheAustralianGuide) {
  WriteGuide("AUS", 200, TTypeFile::Redirect);
  RefInitData("AUS");
  int found = 0;
  for (int i = 1; i <= RefRecords; ++i) {
    const TBodrel r = GuideWine(i, 2006);
    if (r.Wine.Names.Winery == "Quellfield Estate" && r.Wine.Names.Label == "Tallow Block Shiraz") {
      found = i;
      EXPECT_EQ(r.Wine.Vintage, 6);
      EXPECT_EQ(r.Wine.Best, 18);
      // A value below 0x80 also shows that 2006 is not the wine's first entry, whose byte would
      // have the top bit set.
      EXPECT_EQ(r.Wine.RatingByte, 93) << "2006 has an entry of its own";
      EXPECT_GT(r.Wine.Value, 0);
      EXPECT_GT(r.Wine.NotesPosition, 0);
    }
  }
  // Without this check the test would pass when no wine matched, as the checks inside the loop
  // would not run.
  EXPECT_GT(found, 0);
}

TEST_F(GuideLoad, ShippedGuidesKeepTheFormatsLimitsAndMostWinesSuitTheSample) {
  for (const guidegen::TMakeOptions& options : guidegen::ShippedGuides(2019)) {
    guidegen::TMakeOptions small = options;
    small.Wines = 2000;
    const TMadeGuide guide = guidegen::MakeGuide(small);
    int suitable = 0, accented = 0;
    for (size_t i = 1; i < guide.Wines.size(); ++i) {
      const TMadeWine& w = guide.Wines[i];
      // atoi reads leading digits and gives 0 for other text, so "2005 Reserve" counts as a year
      // label and "Reserve 2005" does not.
      const bool yearLabel = std::atoi(w.Label.c_str()) > 1990;
      const bool nop = guide.Wineries[size_t(w.WineryIndex)].Items.count(7) > 0;
      suitable += w.Record.Value != 0 && !w.Vintages.empty() && w.Vintages.back().Best != 0 && !yearLabel &&
                  !w.Notes.empty() && !nop;
      accented += guidegen::StoredForm(w.Winery + w.Label).find("&#") != std::string::npos;
    }
    // The bar is 1400 of the 2000 wines. The product is taken before the division, so the whole
    // numbers lose nothing.
    EXPECT_GT(suitable, 2000 * 7 / 10) << options.Code;
    EXPECT_GT(accented, 0) << options.Code;

    // EAN-13 codes of the in-store prefixes 20 to 29, some lines with two,
    // some with a leading zero.
    int pairs = 0, zeros = 0;
    for (size_t n = 1; n < guide.BarcodeLines.size(); ++n) {
      const std::string& line = guide.BarcodeLines[n];
      pairs += line.find(',') != std::string::npos;
      // On a line without a comma find gives npos: the first substr takes the whole line, and npos
      // + 1 wraps to 0, so the second does too. A single code is then checked twice, which is
      // harmless because zeros need only be above 0.
      for (std::string code : {line.substr(0, line.find(',')), line.substr(line.find(',') + 1)}) {
        if (code.size() == 14 && code[0] == '0') {
          ++zeros;
          code.erase(0, 1);
        }
        ASSERT_EQ(code.size(), 13u) << line;
        ASSERT_EQ(code[0], '2') << line;
        // Digits are weighted 1, 3, 1, 3 from the left, the check digit included, and the sum must
        // be a multiple of ten: 2000000000008 gives 2 + 8 = 10.
        int weighted = 0;
        for (size_t i = 0; i < 13; ++i) weighted += (code[i] - '0') * (i % 2 ? 3 : 1);
        ASSERT_EQ(weighted % 10, 0) << "check digit of " << code;
      }
    }
    EXPECT_GT(pairs, 0) << options.Code;
    EXPECT_GT(zeros, 0) << options.Code;
  }
}

TEST_F(GuideLoad, OneSeedOneSetOfBytes) {
  guidegen::TMakeOptions options;
  options.Wines = 300;
  const guidegen::TFiles first = guidegen::GuideFiles(guidegen::MakeGuide(options));
  EXPECT_EQ(guidegen::GuideFiles(guidegen::MakeGuide(options)), first);
  options.Seed = 8;
  // The default country code has to be AUS for this file name to be found, and the default seed
  // must differ from 8.
  EXPECT_NE(guidegen::GuideFiles(guidegen::MakeGuide(options)).at("AUSWINE.REF"), first.at("AUSWINE.REF"));
}

TEST_F(GuideLoad, ScrambledWineryNamesReadBack) {
  const TMadeGuide guide = WriteGuide("NZ", 300);
  RefInitData("NZ");
  const TStrList& names = RefWineryData.sWineryName();
  ASSERT_EQ(names.size(), guide.Wineries.size());
  EXPECT_EQ(names[0], "") << "the first line's \"-\" stands for no winery";
  for (size_t n = 1; n < names.size(); ++n) EXPECT_EQ(names[n], guidegen::StoredForm(guide.Wineries[n].Name));
  // The name is asked for in capitals and must be found whatever case the list holds.
  EXPECT_TRUE(RefWineryData.RefWineryExists(StrUpperCase(names[1])));
  EXPECT_FALSE(RefWineryData.RefWineryExists("No Such Winery"));
  EXPECT_EQ(RefWineryIndex(names[2]), 2);
}

TEST_F(GuideLoad, ACountryWithoutFilesLoadsEmptyAndQuiet) {
  RefInitData("CAN");
  EXPECT_EQ(UserCountry, "CAN");
  // A country without files ends with a count of 1 and a blank wine 1, whereas an empty record
  // file gives 0.
  EXPECT_EQ(RefRecords, 1);
  EXPECT_EQ(GuideWine(1).Wine.Names.Winery, "");
  EXPECT_EQ(RefIndexOfWineID(200001), -1);
  EXPECT_TRUE(Dialogs().Shown.empty());
}

TEST_F(GuideLoad, AnUnlistedCodeReadsNothingEvenWhenFilesCarryIt) {
  guidegen::TMakeOptions options;
  options.Code = "XYZ";
  options.Wines = 50;
  WriteFiles(guidegen::GuideFiles(guidegen::MakeGuide(options)));
  // Proves that the files are in place, so the empty result below comes from the unlisted code.
  ASSERT_TRUE(FileExists(RefFolder + "XYZWINE.REF"));
  RefInitData("xyz");
  EXPECT_EQ(UserCountry, "xyz");
  EXPECT_EQ(RefRecords, 1);
  EXPECT_TRUE(RefWineryData.sWineryName().empty());
  EXPECT_EQ(RefLabels.size(), 0u);
}

TEST_F(GuideLoad, AnEmptyCodeLoadsTheUnitedStates) {
  WriteGuide("USA", 60);
  RefInitData("  ");
  EXPECT_EQ(UserCountry, "USA");
  EXPECT_EQ(RefRecords, 60);
}

TEST_F(GuideLoad, WinesWithoutAVintageMapFailOncePerRun) {
  WriteGuide("USA", 60);
  WriteGuide("NZ", 60);
  std::filesystem::remove(RefFolder + "USAVINT.DAT");
  WriteFile(RefFolder + "NZVINT.DAT", std::string("\x13\x04\x08\x00", 4));  // not format 9
  // Both loads below fail, yet one dialog is expected; the second failure shows in the run log
  // alone.
  Dialogs().Expect("FATAL ERROR: Installation of database failed - please contact support@drovel.example", mrOk);
  RefInitData("USA");
  EXPECT_EQ(RefRecords, 1);
  EXPECT_EQ(RefVintageCount, 1);
  EXPECT_FALSE(RefCheckVintageFile());
  RefInitData("NZ");
  EXPECT_EQ(RefRecords, 1);
  EXPECT_EQ(Dialogs().Shown.size(), 1u) << "the message is shown once per run";
  EXPECT_TRUE(RunLogWrote("< Vintage File: " + RefFolder + "NZVINT.DAT"));
}

TEST_F(GuideLoad, ACutOffRecordFileIsReadToItsLastWholeRecord) {
  WriteGuide("USA", 80);
  RefInitData("USA");
  // Copied before the loop, since the loads there refill RefWines. Record 0 is included, which
  // makes 81 entries.
  const std::vector<TGuideRecordBytes> whole(RefWines.begin(), RefWines.begin() + 81);
  // Where each record ends in the file, from the records as read.
  std::vector<size_t> ends = {0};
  // Records vary in length, so each is compressed again to get its size. ends[i] is the offset
  // just after record i, and ends[0] is 0.
  for (int i = 1; i <= 80; ++i) ends.push_back(ends.back() + guidegen::CompressRecord(whole[size_t(i)]).size());
  const std::string bytes = ReadFile(RefFolder + "USAWINE.REF");
  ASSERT_EQ(ends.back(), bytes.size());

  for (size_t cut : {size_t(0), size_t(1), size_t(4), ends[1], ends[1] + 1, ends[40] - 1, ends[80] - 1}) {
    WriteFile(RefFolder + "USAWINE.REF", bytes.substr(0, cut));
    RefInitData("USA");
    // Counts the record ends at or before the cut and takes off one for the leading 0. A cut at
    // ends[1] or one byte later leaves 1 wine, and one at ends[40] - 1 leaves 39.
    const int expected = int(std::upper_bound(ends.begin(), ends.end(), cut) - ends.begin()) - 1;
    ASSERT_EQ(RefRecords, expected) << cut;
    for (int i = 1; i <= expected; ++i) ASSERT_EQ(RefWines[size_t(i)], whole[size_t(i)]);
    // The letter ranges must shrink with the guide; an end left from the full load would point
    // past the last wine read.
    EXPECT_EQ(RefEndIndexOfLetter("Zed"), RefRecords);
  }
}

// No record file hangs, exhausts or crashes the load: a FIFO is not waited
// on, a huge file of zero bytes (records that name nothing) holds no wine
// and is read no further than a guide can hold, and a file cut while it is
// read gives the wines read so far and a message.
TEST_F(GuideLoad, HostileRecordFilesNeitherHangNorExhaustNorCrash) {
  WriteGuide("USA", 80);
  const std::string wines = RefFolder + "USAWINE.REF", vintages = RefFolder + "USAVINT.DAT";
  const std::string bytes = ReadFile(wines);
  for (const std::string& file : {wines, vintages}) {
    SCOPED_TRACE(file);
    const std::string kept = ReadFile(file);
    std::filesystem::remove(file);
    // Opening a FIFO for reading normally waits for a writer, and there is none here.
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    if (file == vintages) Dialogs().Expect("FATAL ERROR: Installation of database failed", mrOk);
    RefInitData("USA");
    EXPECT_EQ(RefRecords, file == wines ? 0 : 1);
    // The FIFO must go before the file is restored, as opening it for writing would wait for a
    // reader.
    std::filesystem::remove(file);
    WriteFile(file, kept);
  }

  WriteFile(wines, "");
  // Extends the empty file to 1900 MiB of zeros. At five bytes for a blank record that is about
  // 398 million records.
  ASSERT_EQ(::truncate(wines.c_str(), off_t(1900) << 20), 0);
  RefInitData("USA");
  EXPECT_EQ(RefRecords, 0);
  // Capacity is checked rather than size, because memory reserved for blank records would not show
  // in the size. The extra one is record 0.
  EXPECT_LE(RefWines.capacity(), size_t(RefRecordsCapacity) + 1);

  // Far more than one block of reading, cut to a quarter after the first.
  std::string many;
  while (many.size() < (size_t(10) << 20)) many += bytes;
  WriteFile(wines, many);
  MappedFileBlockHook = [&](const std::string& path) { ASSERT_EQ(::truncate(path.c_str(), off_t(many.size() / 4)), 0); };
  Dialogs().Expect("The wine guide file " + wines + " changed while it was read", mrOk);
  RefInitData("USA");
  // The hook is global and refers to the local string, so it must be cleared before the test ends
  // and before the next load.
  MappedFileBlockHook = nullptr;
  EXPECT_GT(RefRecords, 80);
  // Whole copies of the guide times 80 gives the wines in the uncut file, and fewer than half may
  // be read: of 1000 copies with 80000 wines, under 40000.
  EXPECT_LT(size_t(RefRecords), many.size() / bytes.size() * 80 / 2);
  WriteFile(wines, bytes);
  RefInitData("USA");
  EXPECT_EQ(RefRecords, 80);
}

TEST_F(GuideLoad, ACountryWithoutTypeDatGetsTheSharedVarieties) {
  WriteGuide("NZ", 40, TTypeFile::Own);
  WriteGuide("CAN", 40, TTypeFile::None);
  WriteGuide("AUS", 40, TTypeFile::Redirect);
  TStrList shared = guidegen::SharedVarieties();
  for (std::string& v : shared) v = guidegen::StoredForm(v);

  // NZ goes first because its own list differs from the shared one, so lines left over from it
  // would show in the next country.
  RefInitData("NZ");
  const TStrList nz = RefVarieties.StringList();
  EXPECT_EQ(nz[1], "Sauvignon Blanc");
  EXPECT_EQ(RefVarietyFileName(), RefFolder + "NZTYPE.DAT");
  RefInitData("CAN");
  EXPECT_EQ(RefVarieties.StringList(), shared) << "never the list of the country before";
  EXPECT_EQ(RefVarietyFileName(), RefFolder + "VARIETY.INI");
  RefInitData("AUS");
  EXPECT_EQ(RefVarieties.StringList(), shared) << "the type file names the shared list";
  EXPECT_EQ(RefVarietyFileName(), RefFolder + "VARIETY.INI");
  RefInitData("NZ");
  EXPECT_EQ(RefVarieties.StringList(), nz);
  EXPECT_EQ(GuideWine(1).Wine.Names.Variety, nz[GuideWine(1).Wine.VarietyNumber]);
}

TEST_F(GuideLoad, AListPointedAtTheSameCountryKeepsItsLines) {
  WriteGuide("USA", 40);
  RefInitData("USA");
  const TStrList regions = RefRegions.StringList();
  WriteFile(RefFolder + "USAREGN.DAT", "USA CA Elsewhere\r\n");
  RefInitData("USA");
  EXPECT_EQ(RefRegions.StringList(), regions);
  // The path is the same and the country code differs, which is enough to have the file read
  // again.
  RefRegions.RefDataSource("NZ", RefFolder + "USAREGN.DAT", "");
  EXPECT_THAT(RefRegions.StringList(), ::testing::ElementsAre("USA CA Elsewhere"));
}

TEST_F(GuideLoad, EveryWineLiesInTheRangeOfItsWineryLetter) {
  WriteGuide("AUS", 600, TTypeFile::Redirect);
  RefInitData("AUS");
  for (int i = 1; i <= RefRecords; ++i) {
    const std::string winery = GuideWine(i).Wine.Names.Winery;
    // The range starts at a count of the wines before it and ends at its last wine. If a letter
    // holds wines 1 to 40, the first index is at most 0 and the end at least 40.
    ASSERT_LE(RefFirstIndexOfLetter(winery), i - 1) << winery;
    ASSERT_GE(RefEndIndexOfLetter(winery), i) << winery;
    ASSERT_LE(RefEndIndexOfLetter(winery), RefRecords) << winery;
  }
}

TEST_F(GuideLoad, SlotsReachTheLoadedGuide) {
  const TMadeGuide guide = WriteGuide("USA", 50);
  GuideSlots.RefInitData("USA");
  const uint32_t id = guide.Wines[7].Record.WineID;
  TBodrel r;
  ASSERT_TRUE(GuideSlots.RefWineIDToBodrel(id, 0, r));
  EXPECT_EQ(r.Wine.Names.Winery, guidegen::StoredForm(guide.Wines[7].Winery));
  // No wine has these identifiers. The second shares its low 24 bits with a real one, so a lookup
  // that dropped the top byte would find wine 7.
  for (uint32_t wrong : {0u, id + (1u << 24), 0xFFFFFFFFu}) {
    // Stale text is put in first, so the comparison shows that a failed lookup blanks the record.
    r.Wine.Names.Winery = "stale";
    EXPECT_FALSE(GuideSlots.RefWineIDToBodrel(wrong, 0, r)) << wrong;
    EXPECT_EQ(r, BlankBodrel) << "never the wine of the identifier's low 24 bits";
  }
  const int winery = guide.Wines[7].WineryIndex;
  EXPECT_GT(GuideSlots.RefWineryHxtIndex(winery), 0);
  EXPECT_EQ(GuideSlots.RefWineryHxtIndex(65535), 0);
  EXPECT_EQ(GuideSlots.RefWineryHxtIndex(-1), 0);
  EXPECT_EQ(GuideSlots.RefRegionWithoutCountry("USA CA San Tello Valley"), "San Tello Valley");
}

TEST_F(GuideLoad, ConsensusLinesByNumberAndText) {
  const TMadeGuide guide = WriteGuide("USA", 50);
  RefInitData("USA");
  const size_t lines = guide.ConsensusLines.size();
  ASSERT_GT(lines, 2u);
  EXPECT_EQ(GuideSlots.RefConsensusText(1), guide.ConsensusLines[1]);
  // This must come before the line is added below, which makes the same number valid. With 10
  // lines, 0 to 9 exist and the new one becomes 10.
  EXPECT_EQ(GuideSlots.RefConsensusText(uint32_t(lines)), "");
  EXPECT_EQ(GuideSlots.RefConsensusNumber(guide.ConsensusLines[2]), 2u);
  EXPECT_EQ(GuideSlots.RefConsensusNumber(""), 0u);
  EXPECT_EQ(GuideSlots.RefConsensusNumber("9,9,9,9,9 \xE9"), uint32_t(lines)) << "a new line is added";
  EXPECT_EQ(GuideSlots.RefConsensusText(uint32_t(lines)), "9,9,9,9,9 \xE9");
  // Asking again finds the added line and does not append a second copy.
  EXPECT_EQ(GuideSlots.RefConsensusNumber("9,9,9,9,9 \xE9"), uint32_t(lines));
}

}  // namespace
}  // namespace drovel::test
