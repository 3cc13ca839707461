// The road through Tools "Options", Help "About" and a first run's sample
// bodrel, driven through the real windows: each options page shown, a typed
// number held to its bound on OK, a blank user field mended before Cancel
// closes, the about window's texts, and the sample listed on the Bodrel page.
#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "MainRoadFixture.h"
#include "common/Desktop.h"
#include "common/IniFile.h"
#include "common/Init.h"
#include "common/SettingsBodrel.h"
#include "common/SettingsProgram.h"
#include "common/SystemPath.h"
#include "common/TextFiles.h"
#include "common/Utils.h"
#include "mainwindow/DoAbout.h"
#include "mainwindow/DoPrefDialog.h"
#include "mainwindow/ui/About.h"
#include "mainwindow/ui/fPref.h"
#include "pages/PagesSample.h"

namespace drovel::test {
namespace {

// Drives modal windows from the menu action that opens them, with the checks running while the
// window is up. The steps are queued first, the action is triggered, and the window's own event
// loop then runs them; they have to close the window so that the trigger returns. Settings are
// globals set before the window opens and compared after it closes. Message boxes are answered
// from a script, so each expected text is registered before the click or call that raises it.
class OptionsRoad : public MainRoad {
 protected:
  // Runs the menu command and, once its window is up, the steps.
  template <typename TWindow>
  void WithWindow(const char* action, const std::function<void(TWindow&)>& steps) {
    QAction* a = Form->findChild<QAction*>(action);
    ASSERT_NE(a, nullptr) << action;
    bool reached = false;
    // Queued before the trigger because the trigger does not return while a modal window is open;
    // the zero timer fires inside that window's event loop.
    QTimer::singleShot(0, [&] {
      TWindow* window = dynamic_cast<TWindow*>(QApplication::activeModalWidget());
      for (QWidget* w : QApplication::topLevelWidgets()) {
        // Used when the active modal widget is not a TWindow: the first visible top-level window
        // of that type is taken.
        if (auto* t = dynamic_cast<TWindow*>(w); !window && t && t->isVisible()) window = t;
      }
      // A failed assert leaves only this lambda, so reached stays false and the check after the
      // trigger fails too.
      ASSERT_NE(window, nullptr);
      reached = true;
      steps(*window);
    });
    // QAction ignores trigger() while disabled, so the command is enabled whatever state the form
    // gave it.
    a->setEnabled(true);
    a->trigger();
    EXPECT_TRUE(reached);
  }
  template <typename T>
  static T* Control(QWidget& window, const char* name) {
    T* c = window.findChild<T*>(name);
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
};

TEST_F(OptionsRoad, OptionsPagesShowAndOkStoresTheBoundedMinutes) {
  StartAsRunning();
  IOBodrelAutosaveMinutes = "10";
  WithWindow<TPrefDialog>("Preferences1", [](TPrefDialog& d) {
    const char* shots[] = {"options-adding-wine", "options-bodrel", "options-backup", "options-tags-racks",
                           "options-user-fields", "options-values", "options-passwords", "options-sounds",
                           "options-exchange", "options-startup", "options-search", "options-reports"};
    // The loop indexes shots by page number, so the page count has to equal the number of names,
    // which stand in tab order.
    ASSERT_EQ(d.Pages->count(), 12);
    for (int p = 0; p < d.Pages->count(); ++p) {
      d.Pages->setCurrentIndex(p);
      // Lets the newly selected page lay out and paint before its picture is taken.
      QApplication::processEvents();
      Shot(&d, shots[p]);
    }
    EXPECT_EQ(d.Pages->tabText(0), "Adding Wine");
    EXPECT_EQ(d.Pages->tabText(11), "Reports");
    auto* minutes = Control<QLineEdit>(d, "sPrefSaveMinutes");
    // Selecting first makes the typed digits replace the "10" instead of joining it.
    minutes->selectAll();
    QTest::keyClicks(minutes, "500");
    // Typed minutes reach the setting at once.
    EXPECT_EQ(IOBodrelAutosaveMinutes, "500");
    QTest::mouseClick(Control<QPushButton>(d, "OKBtn"), Qt::LeftButton);
  });
  // The bound is applied on OK, not while typing: 500 was stored as typed and is now held to 120.
  EXPECT_EQ(IOBodrelAutosaveMinutes, "120");
  EXPECT_EQ(MainCommandLock, 0);
}

TEST_F(OptionsRoad, ABlankUserFieldIsMendedBeforeCancelCloses) {
  StartAsRunning();
  const std::string before = UserFieldCaptions[2];
  WithWindow<TPrefDialog>("Preferences1", [](TPrefDialog& d) {
    d.Pages->setCurrentIndex(PrefPageUserFields);
    auto* grid = Control<QTableWidget>(d, "PrefUserfieldGrid");
    // Grid row 3 holds User Field 3, which is UserFieldCaptions[2], as the captions count from
    // zero.
    grid->item(3, 1)->setText("");
    Dialogs().Expect("You cannot have a blank name for User Field 3", mrOk);
    QTest::mouseClick(Control<QPushButton>(d, "CancelBtn"), Qt::LeftButton);
    // The first Cancel only restores a default name and keeps the window open; the second one
    // closes it.
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(grid->item(3, 1)->text(), "User Field 3");
    QTest::mouseClick(Control<QPushButton>(d, "CancelBtn"), Qt::LeftButton);
  });
  // Cancel keeps the name as it was.
  EXPECT_EQ(UserFieldCaptions[2], before);
}

TEST_F(OptionsRoad, AboutShowsVersionBuildPictureAndReseller) {
  StartAsRunning();
  CompanyWebSite = "https://www.reseller.example/";
  QImage picture(64, 64, QImage::Format_RGB32);
  picture.fill(Qt::darkRed);
  // QImage::save does not create folders, so the path has to exist first.
  QDir().mkpath(ToQString(ImagesFolder));
  ASSERT_TRUE(picture.save(PathToSystem(ImagesFolder + "AboutDrovel.png")));
  WithWindow<TAboutBox>("HelpAboutItem", [](TAboutBox& box) {
    QApplication::processEvents();
    Shot(&box, "about");
    EXPECT_FALSE(box.ProgramIcon->pixmap().isNull());
    EXPECT_EQ(box.DownloadedFrom->text(), "https://www.reseller.example/");
    EXPECT_EQ(Control<QLabel>(box, "Version")->text().toStdString(), AboutTexts().Version);
    EXPECT_TRUE(Control<QLabel>(box, "Build")->text().startsWith("Build "));
    EXPECT_EQ(box.windowTitle(), "About The Droveled Bodrel");
    QTest::mouseClick(Control<QPushButton>(box, "OKButton"), Qt::LeftButton);
  });
}

TEST_F(OptionsRoad, FirstRunSampleIsListedOnTheBodrelPage) {
  StartAsRunning();
  WriteFile(HelpFolder + "Getting Started/Getting Started.htm", "<html><body>Getting Started</body></html>");
  std::vector<std::string> opened;
  // Stands in for the desktop's opener and records file names only. It holds a reference to the
  // local list, so it is reset before the test ends.
  Desktop.OpenUrl = [&opened](const QUrl& url) {
    opened.push_back(FromQString(url.fileName()));
    return true;
  };
  // Only the American guide is there: the other countries are skipped.
  Dialogs().Allow("Please wait");
  Dialogs().Expect("Please press OK to create a Sample Bodrel", mrOk);
  Dialogs().Expect("Sample Bodrel created.", mrOk);
  // The sample is asked for by this flag together with FirstRun; the run turns it to "N" once
  // done.
  CreateSampleBodrel = "Y";
  FirstRun = true;
  IniCreateSampleBodrel();
  Desktop.OpenUrl = nullptr;
  EXPECT_EQ(CreateSampleBodrel, "N");
  EXPECT_EQ(opened, std::vector<std::string>{"Getting Started.htm"});
  EXPECT_EQ(Form->WinePages->currentIndex(), MainPageToTab(0)) << "the first run ends on the Search page";
  OpenOnBodrelPage(IniSampleBodrelFile());
  RunTicks();
  Shot(Form.get(), "sample-bodrel");
  // The row count includes the header, so more than 5 means at least five rows below it.
  EXPECT_GT(MainBodrelGrid().RowCount(), 5);
}

TEST_F(OptionsRoad, TheHelpMenuBuildsTheSampleAgain) {
  StartAsRunning();
  WriteFile(HelpFolder + "Getting Started/Getting Started.htm", "<html><body>Getting Started</body></html>");
  Desktop.OpenUrl = [](const QUrl&) { return true; };
  Dialogs().Allow("Please wait");
  Dialogs().Expect("Please press OK to create a Sample Bodrel", mrOk);
  Dialogs().Expect("Sample Bodrel created.", mrOk);
  QAction* recreate = Form->findChild<QAction*>("RecreatetheSampleBodrel1");
  ASSERT_NE(recreate, nullptr);
  // Brings the commands' enabled states up to date, so the next check sees whether the form itself
  // offers the command; trigger() would do nothing otherwise.
  MainRefreshButtons();
  ASSERT_TRUE(recreate->isEnabled());
  recreate->trigger();
  Desktop.OpenUrl = nullptr;
  // An empty script means that both expected messages were shown and answered.
  EXPECT_TRUE(Dialogs().Script.empty());
  EXPECT_EQ(CreateSampleBodrel, "N");
  EXPECT_TRUE(FileExists(IniSampleBodrelFile()));
  EXPECT_EQ(Form->WinePages->currentIndex(), MainPageToTab(0));
}

}  // namespace
}  // namespace drovel::test
