// Test entry: a private HOME and XDG tree, the scripted dialog presenter,
// and a QCoreApplication for suites of logic or, built with DROVEL_TEST_UI,
// an offscreen QApplication with the desktop services for suites of forms.
#ifdef DROVEL_TEST_UI
#include <QApplication>

#include "common/ui/CommonUi.h"
using TTestApplication = QApplication;
#else
#include <QCoreApplication>
using TTestApplication = QCoreApplication;
#endif
#include <QDir>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <cstdlib>
#include <memory>

#include "TestSupport.h"
#include "common/Text1252.h"
#include "common/Utils.h"

namespace drovel::test {

namespace {

std::string RootPath;
std::shared_ptr<TScriptedDialogs> Presenter;

class DialogScriptCheck : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override {
    if (!Presenter->Script.empty()) {
      ADD_FAILURE() << Presenter->Script.size() << " expected dialog(s) never appeared; first: "
                    << Presenter->Script.front().TextPart;
    }
  }
};
}  // namespace

const std::string& TestRoot() { return RootPath; }
TScriptedDialogs& Dialogs() { return *Presenter; }

}  // namespace drovel::test

int main(int argc, char** argv) {
  using namespace drovel;
  auto root = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/drovel-test-XXXXXX");
  std::string path = FromQString(root->path());
  for (const char* sub : {"home", "home/.config", "home/.local/share", "runtime", "program", "home/Documents", "log"}) {
    QDir().mkpath(ToQString(path + "/" + sub));
  }
  ::chmod((path + "/runtime").c_str(), 0700);
  setenv("HOME", (path + "/home").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (path + "/home/.config").c_str(), 1);
  setenv("XDG_DATA_HOME", (path + "/home/.local/share").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (path + "/runtime").c_str(), 1);
  setenv("XDG_DOCUMENTS_DIR", (path + "/home/Documents").c_str(), 1);
  if (!getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);

  TTestApplication app(argc, argv);
#ifdef DROVEL_TEST_UI
  drovel::CommonUiInstall();
#endif
  drovel::UtilProgramFolderOverride = path + "/program/";
  // Nothing a test writes by a relative name or through the run log lands
  // in the build tree.
  drovel::LogFolder = path + "/log/";
  QDir::setCurrent(ToQString(path));

  drovel::test::RootPath = path;
  drovel::test::Presenter = std::make_shared<drovel::test::TScriptedDialogs>();
  drovel::ConfirmSetPresenter(drovel::test::Presenter);

  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new drovel::test::DialogScriptCheck);
  int rc = RUN_ALL_TESTS();
  drovel::ConfirmSetPresenter(nullptr);
  root.reset();
  return rc;
}
