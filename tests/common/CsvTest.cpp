#include <gtest/gtest.h>

#include "common/Csv.h"

namespace drovel {
namespace {

TStrList Split(const std::string& text) {
  TStrList list{"stale"};
  StrCsvToList(text, list);
  return list;
}

TEST(Csv, QuotingRoundTrip) {
  const TStrList items{"plain", "two, words", "say \"hi\""};
  const std::string csv = StrListToCsv(items);
  EXPECT_EQ(csv, "plain,\"two, words\",\"say \"\"hi\"\"\"");
  EXPECT_EQ(Split(csv), items);
}

TEST(Csv, ItemsThatOnlyQuotingKeepsWhole) {
  // A one-item list holding ";" would otherwise be split at it; a leading
  // blank or a tab would be dropped or end the item.
  const TStrList cases[] = {{"a;b"}, {"a;b", "c"}, {" leading", "x"}, {"tab\there", "x"}, {"\"", ""}};
  for (const TStrList& items : cases) {
    TStrList expected = items;
    if (expected.back().empty()) expected.pop_back();  // a trailing empty item is not written
    EXPECT_EQ(Split(StrListToCsv(items)), expected) << StrListToCsv(items);
  }
  EXPECT_EQ(StrCsvQuote(',', "a;b"), "\"a;b\"");
  EXPECT_EQ(StrCsvQuote('\t', "a\tb"), "\"a\tb\"");
  EXPECT_EQ(StrCsvQuote(',', "plain"), "plain");
}

TEST(Csv, LongItemsAreScannedThroughout) {
  // Past the first sixteen bytes, too, a byte that needs quotes is found
  // and a line break alone is not one.
  const std::string head(20, 'x');
  EXPECT_EQ(StrCsvQuote(',', head + ";y"), "\"" + head + ";y\"");
  EXPECT_EQ(StrCsvQuote(',', head + "\x01" + head), "\"" + head + "\x01" + head + "\"");
  EXPECT_EQ(StrCsvQuote(',', head + "\r\n" + head), head + "\r\n" + head);
  EXPECT_EQ(StrCsvQuote(',', head + "\xE9" + head), head + "\xE9" + head);
  TStrList items;
  StrCsvToList(head + "&#233;/n" + head + "~\\\\z," + head, items);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0], head + "\xE9\r\n" + head + "\r\\z");
}

TEST(Csv, LineBreaks) {
  const TStrList items{"line one\r\nline two", "cr\ronly", "lf\nonly"};
  const std::string csv = StrListToCsv(items);
  EXPECT_EQ(csv, "line one/nline two,cr/nonly,lf/nonly");
  EXPECT_EQ(Split(csv), (TStrList{"line one\r\nline two", "cr\r\nonly", "lf\r\nonly"}));
}

TEST(Csv, SplittingRules) {
  struct Case {
    std::string text;
    TStrList items;
  } cases[] = {
      {"a, b", {"a", "b"}},
      {",a", {"", "a"}},
      {"a,,b", {"a", "", "b"}},
      {"a,", {"a"}},
      {"  a  ,b", {"a  ", "b"}},
      {"\"q\"x,y", {"q", "x", "y"}},
      {"\"open", {"open"}},
      {"a;b;c", {"a", "b", "c"}},
      {"a;b,c", {"a;b", "c"}},
      {"caf&#233;,x~y,a/nb,back\\\\slash", {"caf\xE9", "x\ry", "a\r\nb", "back\\slash"}},
      {"x&#126;y,/&#110;", {"x~y", "/n"}},  // written so as to stay themselves
      {"", {}},
      {std::string("a\0b,c", 5), {"a", "b", "c"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Split(c.text), c.items) << c.text;
  TStrList tabs;
  StrSplitToList('\t', "a\t b\t\tc", tabs);
  EXPECT_EQ(tabs, (TStrList{"a", "b", "", "c"}));
}

// A line of millions of empty items gives no more items than asked for.
TEST(Csv, SplittingStopsAtTheItemsAskedFor) {
  const std::string commas(10'000'000, ',');
  TStrList items{"old"};
  StrCsvToListFirst("a,\"b,c\",d," + commas, items, 3);
  EXPECT_EQ(items, (TStrList{"a", "b,c", "d"}));
  StrCsvToListSkipping(commas, items, 0b1, 51);
  EXPECT_EQ(items.size(), 51u);
  EXPECT_LE(items.capacity(), 64u);
  StrCsvToListFirst("x,y", items, 0);
  EXPECT_TRUE(items.empty());
}

TEST(Csv, SkippedItemsLeaveTheOthersAsAWholeSplitGivesThem) {
  const std::string lines[] = {
      "1,\"a, \"\"quoted\"\" text\",plain,&#233;/n~x,\"unclosed, item",
      "one;\"two;three\";;four",
      "  lead,\"\",\"\"\"\",x\ty,last",
      "\"only\"",
      // Items longer than one block of the scanner, codes inside and after.
      std::string(40, 'a') + "/n" + std::string(20, 'b') + "," + std::string(33, 'c') + "\x01" + std::string(17, 'd') +
          ",~" + std::string(31, 'e') + "&#233;",
  };
  for (const std::string& line : lines) {
    TStrList whole;
    StrCsvToList(line, whole);
    for (uint64_t skipped : {uint64_t(0), uint64_t(0b10), uint64_t(0b101), ~uint64_t(0)}) {
      TStrList some;
      StrCsvToListSkipping(line, some, skipped, SIZE_MAX);
      ASSERT_EQ(some.size(), whole.size()) << line;
      for (size_t i = 0; i < whole.size(); ++i) {
        EXPECT_EQ(some[i], (skipped >> i) & 1 ? std::string() : whole[i]) << line << " item " << i;
      }
      // Where the items stand, as the span finder finds them.
      std::vector<std::pair<size_t, size_t>> spans, found;
      StrCsvToListSkipping(line, some, skipped, SIZE_MAX, spans);
      StrCsvItemSpans(line, SIZE_MAX, found);
      EXPECT_EQ(spans, found) << line;
    }
  }
}

TEST(Csv, Items) {
  const TStrList three{"a", "b|_c", "d"};
  EXPECT_EQ(StrListGetItem(5, three), "");
  EXPECT_EQ(StrListGetItem(-1, three), "");
  EXPECT_EQ(StrListGetItem(1, three), "b c");
  TStrList list = three;
  StrListPutItem("x", 5, list);
  EXPECT_EQ(list, (TStrList{"a", "b|_c", "d", "", "", "x"}));
  StrListPutItem("y", -1, list);
  EXPECT_EQ(list.size(), 6u);

  EXPECT_EQ(StrCsvGetItem(1, "a,\"b, c\",d"), "b, c");
  EXPECT_EQ(StrCsvGetItem(1, "a,b|_c"), "b c");
  EXPECT_EQ(StrCsvGetItem(9, "a,b"), "");
  // The items before the one asked for are stepped over: whatever they
  // hold, every item reads as the full split reads it.
  for (const std::string line : {"\"a,\"\"b\",  x ,y", "\"q\"junk,z;w", " ; a;b", "\"open,x", "a\tb,\"c\"\"\",,d",
                                 "x\x01y,\"\",e|_f"}) {
    TStrList all;
    StrCsvToList(line, all);
    for (size_t i = 0; i < all.size() + 1; ++i)
      EXPECT_EQ(StrCsvGetItem(int(i), line), StrListGetItem(int(i), all))
          << line << " item " << i;
  }
  EXPECT_EQ(StrCsvSetItem("v", 5, ""), ",,,,,v");
  EXPECT_EQ(StrCsvSetItem("new, item", 1, "a,b,c"), "a,\"new, item\",c");
  EXPECT_EQ(StrCsvIndexOf("B", "a,b,c"), 1);
  EXPECT_EQ(StrCsvIndexOf("z", "a,b,c"), -1);
}

TEST(Csv, RawHelpers) {
  EXPECT_EQ(StrCsvFirstRaw("\"a,b\",c"), "\"a");
  EXPECT_EQ(StrCsvFirstRaw("a;b"), "a");
  EXPECT_EQ(StrCsvFirstRaw("abc"), "abc");
  EXPECT_EQ(StrCsvTrimEnd("a,b,;,;"), "a,b");
  EXPECT_EQ(StrCsvTrimEnd("a, "), "a, ");
  EXPECT_EQ(StrCsvSeparatorsToBlanks(",a;b,"), "a b");
  EXPECT_EQ(StrListJoin('\0', {"a", "b"}, false), "ab");
  EXPECT_EQ(StrListJoin(';', {"a", "b;c"}, false), "a;b;c");
  EXPECT_EQ(StrListJoinLines({"a", "b"}), "a\r\nb\r\n");
}

TEST(Csv, ListFind) {
  const TStrList list{"Apple,1", "Banana,2", "\"Cherry\",3", "x"};
  EXPECT_EQ(StrCsvListFind("banana", list), 1);
  EXPECT_EQ(StrCsvListFind("Banana,99", list), 1);
  EXPECT_EQ(StrCsvListFind("cherry", list), 2);
  EXPECT_EQ(StrCsvListFind("'Apple'", list), -1);
  EXPECT_EQ(StrCsvListFind("zzz", list), -1);
  EXPECT_EQ(StrCsvListFind("X", list), 3);
  EXPECT_EQ(StrCsvListFind("appl", list), -1);  // equal length is required
}

TEST(Csv, KeptAsIsItemsSplitBackAsTheyWere) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"plain", "plain"},
      {"a\r\nb", "a/nb"},
      {"a\rb\nc", "a&#13;b&#10;c"},
      {"Dune~Hill", "Dune&#126;Hill"},
      {"Elm/nRidge", "Elm/&#110;Ridge"},
      {"a/b/", "a/b/"},
  };
  for (const auto& [item, kept] : cases) EXPECT_EQ(StrCsvKeepAsIs(item), kept) << item;
  // Each byte to keep at every place of a long item, before, on and after
  // the edges of the blocks a scan may take.
  for (const char special : {'\r', '\n', '~', '/'}) {
    for (size_t at = 0; at < 40; ++at) {
      std::string item(40, 'x');
      item[at] = special;
      TStrList back;
      StrCsvToList(StrListToCsv({StrCsvKeepAsIs(item)}), back);
      ASSERT_EQ(back, TStrList{item}) << int(special) << " at " << at;
    }
  }
}

TEST(Csv, DelimitedLines) {
  EXPECT_EQ(StrDelimitedToCsv("a\tb c\t\"x\ty\"\t", '\t'), "\"a\",\"b c\",\"x\ty\"");
  // Doubled quotes are unfolded and written back escaped.
  EXPECT_EQ(StrDelimitedToCsv("\"say \"\"hi\"\"\"\tz", '\t'), "\"say \"\"hi\"\"\",\"z\"");
  EXPECT_EQ(StrDelimitedToCsv("ab\"c\td\r\n", '\t'), "\"ab\"\"c\",\"d\"");
  TStrList fields;
  StrCsvToList(StrDelimitedToCsv("\"say \"\"hi\"\"\"\t1,5", '\t'), fields);
  EXPECT_EQ(fields, (TStrList{"say \"hi\"", "1,5"}));
  EXPECT_EQ(StrDelimitedToCsv("", '\t'), "");
}

}  // namespace
}  // namespace drovel
