/*
 * Compares the one-pass conversions of line items with the slower chains of steps they replace. A
 * conversion may decline a text, but then it must leave its argument untouched, and what it
 * accepts must equal the result of the steps. Random texts look for differences, a list of
 * ordinary texts makes sure that those are accepted, and a full record is then written and read
 * both ways.
 */
#include <gtest/gtest.h>

#include <random>

#include "bodrel/BodrelFields.h"
#include "bodrel/RecordLineForm.h"
#include "common/CommonTypes.h"
#include "common/Csv.h"
#include "common/FieldNames.h"
#include "common/LineCodec.h"
#include "RecordFixture.h"

namespace drovel::test {
namespace {

// The one-pass forms against the steps they stand for.
std::string ReadBySteps(std::string item, bool notes) {
  // The quoting of the line comes off first, as the encoding works on the bare text; for notes the
  // breaks are kept through it and then turned into their stored form.
  StrCsvDecodeItem(item);
  return notes ? IOBodrelNotesFromLine(StrEncodeLineKeepBreaks(item)) : StrEncodeLine(item);
}

std::string WriteBySteps(const std::string& stored, TLineItemForm form) {
  std::string text = form == TLineItemForm::Notes ? IOBodrelNotesToLine(stored) : stored;
  StrDecodeLineInPlace(text);
  if (form == TLineItemForm::Notes) {
    // Looked for only after decoding, since breaks stored as entities, such as &#013;&#010;, are
    // real breaks only from then on.
    if (text.find_first_of("\r\n") != std::string::npos) text = LineBreaksAsSlashN(text);
  } else {
    // Commas inside a list would split the line's items, so "1,2,3" is written as "1;2;3".
    if (form == TLineItemForm::List) std::replace(text.begin(), text.end(), ',', ';');
    text = StrCsvKeepAsIs(text);
  }
  // Quotes go on before the encoding; ReadBySteps undoes them in its first step.
  return StrEncodeLine(StrCsvQuote(',', text));
}

// Texts made of the pieces where the forms differ, long enough that the
// sixteen-byte steps meet them at every offset.
std::string RandomText(std::mt19937& random) {
  // Many pieces are near misses of a three-digit entity: two or four digits, a number above 255, a
  // missing semicolon. Neighbours can also join into something new, as "/" and "n" do.
  static const char* const pieces[] = {
      "a",      "plum",   " ",      ",",      ";",      "\"",     "'",      "/",      "n",      "/n",
      "~",      "&",      "&#",     "&#233;", "&#013;", "&#010;", "&#009;", "&#001;", "&#065;", "&#13;",
      "&#0233;", "&#300;", "&#233",  "\\",     "\\\\",   "\r",     "\n",     "\r\n",   "\t",     "\xE9",
      "+",      "\x01",   "&#126;", "&#092;", "&#110;", "#",      "0123456789abcdef", "3#010;"};
  std::string text;
  // From 0 to 23 pieces, so the empty text is tried as well.
  const int count = int(random() % 24);
  for (int k = 0; k < count; ++k) text += pieces[random() % std::size(pieces)];
  return text;
}

TEST(RecordLineForm, WhatItTakesIsWhatTheStepsGive) {
  // The seed is fixed, so a failing text comes up again on the next run.
  std::mt19937 random(7);
  int readTaken = 0, writeTaken = 0;
  for (int round = 0; round < 20000; ++round) {
    const std::string text = RandomText(random);
    for (bool notes : {false, true}) {
      std::string item = text;
      if (IOBodrelLineItemToStored(item, notes)) {
        ++readTaken;
        ASSERT_EQ(item, ReadBySteps(text, notes)) << "read of [" << text << "] notes " << notes;
      } else {
        ASSERT_EQ(item, text) << "a declined item is left as it was";
      }
    }
    for (TLineItemForm form : {TLineItemForm::Text, TLineItemForm::List, TLineItemForm::Notes}) {
      // The line starts with an earlier item to show that the conversion appends and never touches
      // what is already there.
      std::string line = "1,";
      if (IOBodrelAppendStoredItem(line, text, form)) {
        ++writeTaken;
        ASSERT_EQ(line, "1," + WriteBySteps(text, form)) << "write of [" << text << "] form " << int(form);
      } else {
        ASSERT_EQ(line, "1,") << "a declined write leaves the line as it was";
      }
    }
    std::string item = text;
    // A plain item promises more than being accepted: it is stored exactly as it stands and holds
    // no ampersand.
    if (IOBodrelLineItemIsPlain(text)) {
      ASSERT_TRUE(IOBodrelLineItemToStored(item, false));
      ASSERT_EQ(item, text);
      ASSERT_EQ(item.find('&'), std::string::npos);
    }
  }
  // Many random texts hold a piece that declines; enough are taken that
  // the comparison above means something.
  EXPECT_GT(readTaken, 1000);
  EXPECT_GT(writeTaken, 1000);
}

TEST(RecordLineForm, TheUsualTextsTakeTheOnePass) {
  struct Case {
    std::string text;
    bool notes;
  };
  // If the conversions declined everything, the comparisons would have nothing to compare; these
  // texts must be taken.
  const std::vector<Case> lineItems = {
      {"Ch&#226;teau Vert", false},
      {"dark plum/nros&#233; \"spice\", long~", true},
      {"finish, cedar/n/n", false},
      {"a & b / c", false},
  };
  for (const Case& c : lineItems) {
    std::string item = c.text;
    EXPECT_TRUE(IOBodrelLineItemToStored(item, c.notes)) << c.text;
  }
  // Breaks appear both as entities in plain text and as real bytes in notes, as stored records can
  // hold either.
  const std::vector<std::pair<std::string, TLineItemForm>> stored = {
      {"Ch&#226;teau Vert", TLineItemForm::Text},
      {"long finish, \"spice\"&#013;&#010;ros&#233;", TLineItemForm::Text},
      {"plum\r\nros&#233; \"spice\",\tcedar\r", TLineItemForm::Notes},
      {"1,2,3", TLineItemForm::List},
  };
  for (const auto& [text, form] : stored) {
    std::string line;
    EXPECT_TRUE(IOBodrelAppendStoredItem(line, text, form)) << text;
  }
}

using RecordLineFormRecords = RecordTest;

// A record read from a line and written back gives what the field-by-field
// steps give, with texts that take the one pass and texts that decline it.
TEST_F(RecordLineFormRecords, ARecordReadsAndWritesAsItsStepsDo) {
  // The fields below mix quotes, commas, breaks, backslashes, control bytes and needless entities
  // such as &#065; so that one record meets many of the special cases.
  TBodrel r = SampleRecord();
  r.Wine.Names.Winery = StrEncodeLine("Ch\xE2teau, \"Vert\"");
  r.Wine.Names.Label = "back\\\\slash &#065; ~ /n";
  r.Data.UserNotes1 = "plum\r\nros&#233; \"spice\",\tcedar\rend";
  r.Data.UserNotes2 = StrEncodeLine("entity-coded\r\nbreaks \x01");
  r.Data.WinemakerNotes = StrEncodeLine("long finish,\r\n\"spice\" ros\xE9 \\ end");
  r.Data.Log = StrEncodeLine("15 Dec 2014 Added 24\r\n1 Jan 2015 Droveled 1");
  r.Data.UserFields[0] = " leading blank";
  r.Data.UserFields[1] = "semi;colon";
  r.Data.Tags = "'101,102,&#233;";

  // The steps give a readable line that still has to be encoded, while IOBodrelRecordToStoredLine
  // gives the encoded line directly.
  const std::string stepsLine = StrEncodeLine(IOBodrelRecordToCsvLine("", r, RecordLineFieldIDs.data()));
  EXPECT_EQ(IOBodrelRecordToStoredLine("", r, RecordLineFieldIDs.data()), stepsLine);

  TStrList decoded, undecoded;
  TBodrel bySteps, byPass;
  StrCsvToListFirst(stepsLine, decoded, RecordLineFieldCount);
  IOBodrelRecordFromFields(bySteps, RecordLineFieldIDs.data(), decoded);
  // Here the items stay encoded, because IOBodrelRecordFromLineItems does the decoding itself; the
  // list above is already decoded.
  StrCsvToListUndecoded(stepsLine, undecoded, 0, RecordLineFieldCount);
  IOBodrelRecordFromLineItems(byPass, RecordLineFieldIDs.data(), undecoded);
  EXPECT_EQ(IOBodrelRecordToStoredLine("", byPass, RecordLineFieldIDs.data()),
            IOBodrelRecordToStoredLine("", bySteps, RecordLineFieldIDs.data()));
  // Equal lines alone are not enough, as two different stored texts may be written alike, so the
  // fields are compared in memory too.
  EXPECT_EQ(byPass.Wine.Names.Winery, bySteps.Wine.Names.Winery);
  EXPECT_EQ(byPass.Wine.Names.Label, bySteps.Wine.Names.Label);
  EXPECT_EQ(byPass.Data.UserNotes1, bySteps.Data.UserNotes1);
  EXPECT_EQ(byPass.Data.UserNotes2, bySteps.Data.UserNotes2);
  EXPECT_EQ(byPass.Data.WinemakerNotes, bySteps.Data.WinemakerNotes);
  EXPECT_EQ(byPass.Data.Log, bySteps.Data.Log);
  EXPECT_EQ(byPass.Data.Tags, bySteps.Data.Tags);
  EXPECT_EQ(byPass.Data.UserFields[0], bySteps.Data.UserFields[0]);
}

}  // namespace
}  // namespace drovel::test
