#pragma once
// A full wine of the benchmarks: long notes, ten user fields, and a tag and
// a rack place (in the racks "Main" and "Side") for every bottle.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "BenchRatios.h"

#include "bodrel/BodrelFields.h"
#include "bodrel/BodrelIO.h"
#include "bodrel/RackLabels.h"
#include "common/Clock.h"
#include "common/CommonTypes.h"
#include "common/Csv.h"
#include "common/DrovelTypes.h"
#include "common/LineCodec.h"
#include "common/ListFile.h"
#include "common/TextFiles.h"
#include "mainwindow/DoMain.h"
#include "bodrel/TransactionLog.h"

namespace drovel::bench {

constexpr int BottlesPerWine = 24;

inline std::string Notes(std::mt19937& random, size_t length) {
  static const char* const words[] = {"dark",      "plum",    "cherry", "tannins", "long", "finish,", "oak",
                                      "\"spice\"", "ros\xE9", "earthy", "bright",  "acid", "cedar"};
  std::string text;
  while (text.size() < length) {
    text += words[random() % 13];
    text += random() % 9 == 0 ? "\r\n" : " ";
  }
  return text;
}

// Wine n, its texts in the stored encoding.
inline TBodrel FullWine(std::mt19937& random, int n) {
  const char* wineries[] = {"Hill Estate", "Ch\xE2teau Vert", "Domaine, Bas", "Old Creek"};
  const char* varieties[] = {"Shiraz", "Pinot Noir", "Cabernet Sauvignon,Merlot", "Riesling"};
  TBodrel r = BlankBodrel;
  r.RecordID = int16_t(n);
  r.Wine.Names = {StrEncodeLine(wineries[n % 4]), "Reserve " + std::to_string(n), varieties[n % 4],
                  "AUS Barossa Valley"};
  r.Wine.Vintage = int8_t(n % 20);
  r.Wine.Best = int8_t(n % 20 + 6);
  r.Wine.Merit = int8_t(80 + n % 20);
  r.Wine.RefRating = 100;
  r.Wine.Alcohol = 135;
  r.Wine.TypeBits = uint8_t(1 << (n % 5));
  r.Wine.Value = float(n % 200) + 0.5f;
  r.Wine.RefYr = 15;
  r.Wine.KvlWineID = uint32_t(n * 7);
  r.Wine.DrovelID = uint32_t(n * 11);
  r.Data.Qty = BottlesPerWine;
  r.Data.QtyPerCase = 12;
  r.Data.Purchased = r.Data.DateAdded = r.Data.Modified = "15 Dec 2014";
  r.Data.Price = 20;
  r.Data.ActualCost = 18;
  r.Data.CountryCode = "AUS";
  r.Data.Barcode = "9300000" + std::to_string(n);
  for (int i = 0; i < 10; ++i) r.Data.UserFields[size_t(i)] = "Field " + std::to_string(i);
  r.Data.UserNotes1 = StrEncodeLine(Notes(random, 2000));
  r.Data.UserNotes2 = StrEncodeLine(Notes(random, 500));
  r.Data.WinemakerNotes = StrEncodeLine(Notes(random, 1500));
  r.Data.Log = StrEncodeLine("15 Dec 2014 Added 24\r\n1 Jan 2015 Droveled 1");
  r.Data.Www = "www.hill.com,2019";
  TStrList tags, names, cols, rows;
  for (int b = 0; b < BottlesPerWine; ++b) {
    tags.push_back(std::to_string(100000 + n * BottlesPerWine + b));
    names.push_back(b % 2 ? "Main" : "Side");
    cols.push_back(std::to_string(b % 12 + 1));
    rows.push_back(std::to_string(b / 12 + 1));
  }
  r.Data.Tags = StrListToCsv(tags);
  r.Data.RackNames = StrListToCsv(names);
  r.Data.RackCols = StrListToCsv(cols);
  r.Data.RackRows = StrListToCsv(rows);
  return r;
}

// The record lines of a full bodrel of that many wines, line 0 the field
// names, in the stored form.
inline TStrList FullRecordLines(int wines) {
  std::mt19937 random(2019);
  TStrList lines = {StrEncodeLine(IOBodrelFieldHeaderLine())};
  for (int n = 1; n <= wines; ++n) {
    lines.push_back(StrEncodeLine(IOBodrelRecordToCsvLine("", FullWine(random, n), RecordLineFieldIDs.data())));
  }
  return lines;
}

// The baseline of the benchmarks over the open bodrel: its record lines
// split at every comma with a plain loop.
inline void PlainSplitOpenLines() {
  std::vector<std::string> items;
  size_t count = 0;
  for (size_t n = 1; n < BodrelLines.size(); ++n) {
    PlainSplitLine(BodrelLines[n], items);
    count += items.size();
  }
  benchmark::DoNotOptimize(count);
}

// The two racks the full wines' bottles are placed in.
inline TStrList FullRackLines() {
  return {"Main,\"" + RackDefaultLayout() + "\",Y,N,1", "Side,\"" + RackDefaultLayout() + "\",N,N,2"};
}

// A transaction log of that many entries over the last twelve months, so
// that the open's pruning keeps them all: line 0 the column names.
inline TStrList FullLogLines(int entries) {
  TStrList lines = {LogHeaderLine()};
  const QDate today = DateToday();
  for (int i = 0; i < entries; ++i) {
    const QDate month = today.addMonths(-(11 - i * 12 / entries));
    lines.push_back(std::to_string(month.year()) + "," + std::to_string(month.month()) + "," +
                    std::to_string(i % 28 + 1) + ",R,2010,Hill Estate,Reserve " + std::to_string(i % 2000) +
                    ",Shiraz,24,23,25.00,25.00,9500.00,4200.00,1800.00,2900.00,1100.00,19500.00,0,'" +
                    std::to_string(100000 + i) + "','Main','3','2',Field 0,Field 1,,,,,,,,,SKU" +
                    std::to_string(i % 500));
  }
  return lines;
}

// The log entries every full bodrel keeps beside it.
constexpr int FullLogEntries = 20000;

// A bodrel of these record lines (line 0 the field names) and rack lines
// written to the file with a transaction log of 20,000 entries beside it,
// as a bodrel in use is: the program's open and save have been through it
// once. Needs the program's slots.
inline void WriteBodrelFile(const std::string& file, const TStrList& lines, const TStrList& racks) {
  const TStrList log = {BodrelLogSeeLogfile}, none;
  HeaderOptionsText.clear();
  Str8ListsSaveToFile(file, 8,
                      {TListOut{IOBodrelHeaderLine("", ""), &lines}, TListOut{BodrelLogSectionName, &log},
                       TListOut{WineryDetailsSectionName, &none}, TListOut{RacksSectionName, &racks},
                       TListOut{RulesSectionName, &none}, TListOut{ReportTemplatesSectionName, &none},
                       TListOut{BackupsSectionName, &none}},
                      ConfigSectionName, "[Program]\r\n");
  StrListSaveToFile(LogLogfileName(file), "Bodrel Log,2019", FullLogLines(FullLogEntries));
  if (BodrelUserOpenBodrel(file)) {
    BodrelChanged = true;
    IOBodrelSave(true);
  }
  IOBodrelClose();
}

// A full bodrel of that many wines, its bottles in the two racks.
inline void WriteFullBodrel(const std::string& file, int wines) {
  WriteBodrelFile(file, FullRecordLines(wines), FullRackLines());
}

// A full bodrel of that many wines made and opened by the open command.
inline void OpenFullBodrel(const std::string& file, int wines) {
  WriteFullBodrel(file, wines);
  MainOpenBodrelByName(file);
  if (!BodrelIsOpen) {
    std::fprintf(stderr, "benchmark failed: %s did not open\n", file.c_str());
    std::exit(1);
  }
}

}  // namespace drovel::bench
