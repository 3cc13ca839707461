#pragma once
// What the fuzz targets share: a private folder for the files they write,
// dialogs answered at once, and a way to report a broken promise as a
// crash.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <QCoreApplication>

#include "bodrel/BodrelFields.h"
#include "bodrel/BodrelIO.h"
#include "common/DoConfirm.h"
#include "common/FieldNames.h"
#include "common/IniFile.h"
#include "common/Init.h"
#include "common/LineCodec.h"
#include "common/ListFile.h"
#include "common/Logger.h"
#include "common/SettingsProgram.h"
#include "common/TextFiles.h"
#include "common/Utils.h"

namespace drovel::fuzz {

// OK, Yes or Cancel to every message and question, an empty entry to every
// input box.
class TAnswerAtOnce : public TDialogPresenter {
 public:
  TDialogAnswer Present(const TDialogRequest& request) override {
    const int result = (request.Buttons & Btn(mbOK)) ? mrOk : (request.Buttons & Btn(mbYes)) ? mrYes : mrCancel;
    return TDialogAnswer{result, false, std::string()};
  }
};

// A folder of this process, made on first use, ending with "/"; in memory
// where the system has a place for it, since the writers flush to disk.
inline const std::string& Folder() {
  static const std::string folder = [] {
    char shared[] = "/dev/shm/drovel-fuzz-XXXXXX";
    char pattern[] = "/tmp/drovel-fuzz-XXXXXX";
    const char* made = mkdtemp(shared);
    if (!made) made = mkdtemp(pattern);
    if (!made) std::abort();
    return std::string(made) + "/";
  }();
  return folder;
}

inline void WriteBytes(const std::string& path, const char* data, size_t size) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
}

// What every target's start shares: the application object, dialogs
// answered at once, today's dates, and the run log, temporary and reference
// files in the target's own folder.
inline void StartQuietly(int* argc, char*** argv) {
  static QCoreApplication app(*argc, *argv);
  ConfirmSetPresenter(std::make_shared<TAnswerAtOnce>());
  IniSetDates();
  LogFolder = Folder();
  TempFolder = Folder();
  RefFolder = Folder();
}

// What a storage target needs before its first input: the above, the
// field names, the settings' defaults and the bodrels in Folder().
inline void StartStorage(int* argc, char*** argv) {
  StartQuietly(argc, argv);
  IniInitFieldNames();
  IniInitRegVariables();
  BodrelsFolder = Folder();
}

// Nothing of the previous input is open.
inline void ForgetOpenBodrel() {
  BodrelLines.clear();
  OpenBodrelFile.clear();
  BodrelIsOpen = false;
  BodrelChanged = false;
  PendingRecord = TPendingRecord();
  BodrelReadOnlyPassword.clear();
  BodrelAccessPassword.clear();
  BodrelReadOnlyFlag = false;
  BodrelDamagedReadOnly = false;
}

// Nothing of the last input in memory, the log included, nothing written.
inline void ForgetBodrelAndLog() {
  LogDropUnsavedEntries();
  LogCloseLogfile();
  ForgetOpenBodrel();
}

// A bodrel of three red wines ("Winery 1" to "Winery 3", 5 to 7 bottles of
// 12.50) at the path, as a save writes it.
inline void WriteThreeWines(const std::string& path) {
  TStrList lines = {StrEncodeLine(IOBodrelFieldHeaderLine())};
  for (int i = 1; i <= 3; ++i) {
    TBodrel r = BlankBodrel;
    r.RecordID = int16_t(i);
    r.Wine.Names = {"Winery " + std::to_string(i), "Label", "Shiraz", "AUS Barossa"};
    r.Wine.TypeBits = TypeRed;
    r.Wine.Value = 12.5f;
    r.Data.Qty = int16_t(4 + i);
    lines.push_back(StrEncodeLine(IOBodrelRecordToCsvLine("", r, RecordLineFieldIDs.data())));
  }
  const TStrList log = {BodrelLogSeeLogfile}, none;
  Str8ListsSaveToFile(path, 8,
                      BodrelFileLists(IOBodrelHeaderLine("", ""), lines, {&log, &none, &none, &none, &none, &none}),
                      ConfigSectionName, "[Program]\r\n");
}

// Record n of the open bodrel changed to the bottle count.
inline void SetBottles(int n, int bottles) {
  TBodrel record, changed;
  IOBodrelReadRecord("", record, n);
  changed = record;
  changed.Data.Qty = int16_t(bottles);
  IOBodrelModifyRecord("", changed, n, record, "", "*", false);
}

// The files of the last input beside the bodrel "input.bxt" in Folder(),
// and the run log, gone.
inline void RemoveInputFiles() {
  for (const std::string& name : FileListFolder(Folder())) {
    if (name.find("input.") != std::string::npos) FileDeleteIfExists(Folder() + name);
  }
  FileDeleteIfExists(LogFileName());
}

inline std::string ReadBack(const std::string& path) {
  std::string bytes;
  FileReadBytes(path, bytes);
  return bytes;
}

// A promise the code under test did not keep.
[[noreturn]] inline void Broken(const char* what) {
  std::fprintf(stderr, "broken: %s\n", what);
  std::abort();
}

}  // namespace drovel::fuzz
