#include "guide/RefRecords.h"

#include <algorithm>
#include <memory>

#include "bodrel/BodrelFields.h"
#include "bodrel/BodrelIO.h"
#include "common/DoConfirm.h"
#include "common/Logger.h"
#include "common/Neighbours.h"
#include "common/SettingsReference.h"
#include "guide/MappedFile.h"
#include "guide/RefInit.h"
#include "guide/RefLists.h"

namespace drovel {

namespace {

constexpr int YearByteFirst = -125, YearByteLast = 126;
constexpr uint32_t Max24 = 0xFFFFFF;
constexpr int DrovelIDField = 245;

int8_t YearByteClamped(int value) { return int8_t(std::clamp(value, YearByteFirst, YearByteLast)); }

bool Known(int8_t yearByte) { return yearByte > YearByteNone; }

bool EntryExists(int j) { return j >= 0 && j < RefVintageMapEntries && j < RefVintageCount; }

const uint8_t* Entry(int j) { return RefVintageMap.data() + 4 * size_t(j); }

bool BeginsWine(int j) { return (Entry(j)[3] & 0x80) != 0; }

// The data of the entry after the one before it.
void ApplyEntry(TVintageData& v, const uint8_t* e) {
  const int8_t vintage = int8_t(e[0]), best = int8_t(e[1]), merit = int8_t(e[2]);
  if (best <= YearByteNone) {
    if (Known(v.Best)) v.Best = YearByteClamped(vintage + (v.Best - v.Vintage));
  } else {
    v.Best = best;
  }
  if (merit > 0) v.Merit = merit;
  v.Vintage = vintage;
}

// The vintage data moved to another year; a best year moves with it, and
// none stays none.
TVintageData MovedTo(TVintageData v, int year) {
  const int8_t vintage = YearByteClamped(year - 2000);
  if (Known(v.Best)) v.Best = YearByteClamped(v.Best + (vintage - v.Vintage));
  v.Vintage = vintage;
  return v;
}

// The file read, at most limit bytes; none when it is not there (also when
// it went away since it was looked for).
std::unique_ptr<TMappedFile> MapIfThere(const std::string& path, size_t limit) {
  try {
    return std::make_unique<TMappedFile>(path, limit);
  } catch (const EMappedFileMissing&) {
    return nullptr;
  }
}

// A guide file that shrank while it was read: what was read is used.
void SayCut(const std::string& path, const std::string& what) {
  LogTrace("Guide file cut while read: " + path);
  ConfirmMsg(0, "The wine guide file " + path + " changed while it was read.\r\n\r\n" + what +
                    " Please install the wine guide again if wines are missing.");
}

}  // namespace

int RefYearOfByte(int8_t yearByte) { return yearByte < -125 ? 0 : yearByte + 2000; }

void RefReadWineRecords(const std::string& path) {
  LogTrace("> Ref: RefInitData ReadWineRecordMap");
  RefRecords = 0;
  RefWines.assign(1, TGuideRecordBytes{});
  // The array grows in steps of 20,000 records; room for every record the
  // file can hold (no more than a guide holds) is taken at once, so that
  // growing never copies.
  size_t length = RefWinesGrowth;
  constexpr size_t LongestRecord = 5 + GuidePartSize;
  if (std::unique_ptr<TMappedFile> mapped = MapIfThere(path, (size_t(RefRecordsCapacity) + 1) * LongestRecord)) {
    const TMappedFile& file = *mapped;
    const uint8_t* p = file.Data;
    const uint8_t* end = p ? p + file.Size : p;
    // A named record has at least its winery's or its label's number.
    RefWines.reserve(std::min(size_t(file.Size) / 6, size_t(RefRecordsCapacity)) + 1);
    // A record is whole when its five masks and every data byte they name
    // are there; a cut-off last record is not read.
    while (p && end - p >= 5 && RefRecords < RefRecordsCapacity) {
      int dataBytes = 0;
      for (int m = 0; m < 5; ++m) dataBytes += __builtin_popcount(p[m]);
      if (end - p < 5 + dataBytes) break;
      TGuideRecordBytes record{};
      const uint8_t* data = p + 5;
      for (int i = 0; i < GuidePartSize; ++i) {
        if (p[i / 8] & (1u << (i % 8))) record[size_t(i)] = *data++;
      }
      p = data;
      // Bytes 0 to 3 are the winery and label numbers: a record that names
      // neither (a run of zero bytes) is no wine and is not counted.
      if ((record[0] | record[1] | record[2] | record[3]) == 0) continue;
      ++RefRecords;
      if (size_t(RefRecords) >= length) {
        length = size_t(RefRecords) + RefWinesGrowth;
        LogTrace("  Set _amWine Length to " + std::to_string(length - 1));
      }
      RefWines.push_back(record);
    }
    if (file.Cut) SayCut(path, std::to_string(RefRecords) + " wines were read from it.");
  }
  LogTrace("< Ref: RefInitData ReadWineRecordMap");
}

bool RefReadVintageMap(const std::string& path) {
  LogTrace("> Ref: RefInitData 4a Vintage Map");
  const std::unique_ptr<TMappedFile> file = MapIfThere(path, 4 * (size_t(RefVintageMapEntries) + 1));
  if (file && file->Cut) SayCut(path, "Its vintages were read as far as it went.");
  RefVintageCount = 1;
  const uint8_t* data = file ? file->Data : nullptr;
  const int32_t size = file ? file->Size : 0;
  const bool year = data && size >= 1;
  if (year) RefGuideYear = int8_t(data[0]) + 2000;
  if (data && size >= 4 && data[1] == 4) {
    const size_t units = std::min<size_t>(size_t(size) / 4, size_t(RefVintageMapEntries) + 1);
    RefVintageMap.assign(data, data + 4 * units);
    RefVintageCount = int32_t(units);
  }
  LogTrace("< Ref: VintageMap");
  return year;
}

TVintageData RefReadVintageRun(int index, int step) {
  TVintageData v;
  if (!EntryExists(index)) return v;
  const uint8_t* e = Entry(index);
  v.Vintage = int8_t(e[0]);
  v.Best = int8_t(e[1]);
  v.Merit = int8_t(e[2]);
  v.Rating = e[3];
  if (v.Vintage <= YearByteNone || step == 0) return v;
  const int target = v.Vintage + step;
  int j = index + 1;
  while (EntryExists(j) && int8_t(Entry(j)[0]) < target && j < index + step && !BeginsWine(j)) {
    ApplyEntry(v, Entry(j));
    ++j;
  }
  if (EntryExists(j) && !BeginsWine(j) && int8_t(Entry(j)[0]) == target) {
    ApplyEntry(v, Entry(j));
    v.Rating = Entry(j)[3];
  } else {
    v = MovedTo(v, target + 2000);
    v.Rating = 0;
  }
  return v;
}

void RefRecordToBodrel(int n, int year, TBodrel& record) {
  TBodrelTrace trace;
  TBodrel out = BlankBodrel;
  if (n > RefRecords || n < 0 || size_t(n) >= RefWines.size()) {
    LogTrace(" iWineIndex>_iWines ... " + std::to_string(n) + ">" + std::to_string(RefRecords));
    record = out;
    return;
  }
  TWinedata& w = out.Wine;
  WinedataGuidePartFromBytes(w, RefWines[size_t(n)].data());
  const TStrList& wineries = RefWineryData.sWineryName();
  if (w.WineryNumber < wineries.size()) w.Names.Winery = wineries[w.WineryNumber];
  w.Names.Region = RefRegions.Line(RefWineryRegionNumber(w.WineryNumber));
  w.Names.Variety = RefVarieties.Line(w.VarietyNumber);
  if (w.LabelNumber < RefLabels.size()) w.Names.Label = RefLabels[w.LabelNumber];
  out.Data.Barcode = RefBarcodes.Line(w.BarcodeNumber);
  out.Data.CountryCode = UserCountry.substr(0, 3);

  TVintageData v;
  if (w.VintageCount > 0 && w.VintageMapIndex > 0) {
    const TVintageData last = RefReadVintageRun(w.VintageMapIndex, w.VintageCount - 1);
    if (year <= 0) {
      v = last;
    } else {
      const TVintageData first = RefReadVintageRun(w.VintageMapIndex, 0);
      if (year < RefYearOfByte(first.Vintage)) {
        v = MovedTo(first, year);
        v.Merit = 6;
      } else if (year > RefYearOfByte(last.Vintage)) {
        v = MovedTo(last, year);
        v.Merit = 6;
      } else {
        v = last;
        for (int k = 0; k < w.VintageCount; ++k) {
          const TVintageData run = RefReadVintageRun(w.VintageMapIndex, k);
          if (RefYearOfByte(run.Vintage) >= year) {
            v = run;
            break;
          }
        }
      }
    }
    v.Alcohol = 0;
  }
  w.Vintage = v.Vintage;
  w.Best = v.Best;
  w.Merit = v.Merit;
  w.Alcohol = v.Alcohol;
  w.RatingByte = v.Rating;
  record = out;
}

int RefIndexOfWineID(int64_t id) {
  if (id <= 0 || id > Max24) return -1;
  for (int i = 0; i <= RefRecords && size_t(i) < RefWines.size(); ++i) {
    const TGuideRecordBytes& r = RefWines[size_t(i)];
    if ((uint32_t(r[37]) | uint32_t(r[38]) << 8 | uint32_t(r[39]) << 16) == uint32_t(id)) return i;
  }
  return -1;
}

bool RefWineIDToBodrel(int64_t id, int year, TBodrel& record) {
  const int index = RefIndexOfWineID(id);
  if (index <= 0) {
    record = BlankBodrel;
    return false;
  }
  RefRecordToBodrel(index, year, record);
  return true;
}

uint32_t RefGetWineID(const TWinedata& wine) { return wine.DrovelID & Max24; }

void RefSetWineID(TWinedata& wine, int64_t id) { wine.DrovelID = id > 0 && id <= Max24 ? uint32_t(id) : 0; }

uint32_t RefGetConsensusIndex(const TWinedata& wine) { return wine.ConsensusNumber & Max24; }

void RefSetConsensusIndex(TWinedata& wine, int64_t number) {
  wine.ConsensusNumber = number > 0 && number <= Max24 ? uint32_t(number) : 0;
}

std::string RefWineIDText(const TBodrel& record) { return IOBodrelGetField("", record, DrovelIDField); }

void RefSetWineIDText(TBodrel& record, const std::string& text) {
  IOBodrelSetField("", record, DrovelIDField, text);
}

}  // namespace drovel
