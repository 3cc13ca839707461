#pragma once
// What the fuzz targets share: a private folder for the files they write and
// a way to report a broken promise as a crash.
#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "common/DoConfirm.h"
#include "common/FieldNames.h"
#include "common/Init.h"
#include "common/Logger.h"
#include "common/Utils.h"

namespace drovel::fuzz {

// A folder of this process, made on first use, ending with "/".
inline const std::string& Folder() {
  static const std::string folder = [] {
    char pattern[] = "/tmp/drovel-fuzz-XXXXXX";
    const char* made = mkdtemp(pattern);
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

// OK to every message, Yes to a Yes/No question, an empty entry to every
// input box.
class TAnswerAtOnce : public TDialogPresenter {
 public:
  TDialogAnswer Present(const TDialogRequest& request) override {
    const int result = (request.Buttons & Btn(mbOK)) ? mrOk : (request.Buttons & Btn(mbYes)) ? mrYes : mrCancel;
    return TDialogAnswer{result, false, std::string()};
  }
};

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

// What the storage targets start with: the above, field names, and the
// bodrels in this process's folder.
inline void StartStorage(int* argc, char*** argv) {
  StartQuietly(argc, argv);
  IniInitFieldNames();
  BodrelsFolder = Folder();
}

// A promise the code under test did not keep.
[[noreturn]] inline void Broken(const char* what) {
  std::fprintf(stderr, "broken: %s\n", what);
  std::abort();
}

}  // namespace drovel::fuzz
