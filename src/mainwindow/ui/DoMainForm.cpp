#include "mainwindow/ui/DoMainForm.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>

#include "common/Csv.h"
#include "common/IniFile.h"
#include "common/Logger.h"
#include "common/Main.h"
#include "common/Progress.h"
#include "common/SystemPath.h"
#include "common/Text1252.h"
#include "common/WindowSlots.h"
#include "common/Utils.h"
#include "mainwindow/DoMain.h"
#include "mainwindow/MainStandins.h"
#include "mainwindow/MainView.h"
#include "mainwindow/ui/fMAIN.h"

namespace drovel {

namespace {

void ShowBar(QProgressBar* bar, const TProgressBarState& state) {
  bar->setRange(state.Min, state.Max);
  bar->setValue(state.Position);
  bar->setToolTip(ToQString(state.Hint));
  bar->setVisible(state.Visible);
}

void MainShowProgressControls() {
  if (!MainForm) return;
  ShowBar(MainForm->MainProgressBar, MainProgressBarState);
  MainForm->StatusBarProgress->showMessage(ToQString(MainProgressText));
}

void MainShowValueProgressControls() {
  if (!MainForm) return;
  ShowBar(MainForm->ProgressBarKVL, MainValueProgressBarState);
  MainForm->StatusBarKVLProgress->showMessage(ToQString(MainValueProgressText));
  MainForm->MainButtonResumeKVLUpdate->setVisible(MainValueResumeVisible);
}

bool MainWindowPlacementHook(TMainWindowPlacement& placement) {
  TMainForm* f = MainForm;
  if (!f) return false;
  placement.State = f->isMaximized() ? 1 : 0;
  if (placement.State == 0) {
    const QRect r = f->geometry();
    placement.Top = r.top();
    placement.Left = r.left();
    placement.Width = r.width();
    placement.Height = r.height();
  }
  placement.BodrelDetailsHeight = f->SplitterBodrel->sizes().value(0);
  placement.WineDetailsHeight = f->SplitterAddWine->sizes().value(0);
  return true;
}

bool MainCloseQueryHook() {
  if (!MainForm) return true;
  bool canClose = true;
  DoMainFormCloseQuery(canClose);
  if (canClose) DoMainFormClose();
  return canClose;
}

const char* const BodrelFilter = "Bodrel (*.bxt)";

std::string FormFileDialog(const TMainFileDialog& dialog) {
  if (!MainForm) return std::string();
  if (dialog.OpenDialog && MainForm->OpenDialog) {
    QFileDialog* box = MainForm->OpenDialog;
    box->setDirectory(PathToSystem(dialog.Folder));
    box->selectFile(QString());
    if (box->exec() != QDialog::Accepted || box->selectedFiles().isEmpty()) return std::string();
    return PathFromSystemOrRefuse(box->selectedFiles().front());
  }
  QFileDialog box(MainForm, ToQString(dialog.Title), PathToSystem(dialog.Folder), BodrelFilter);
  box.setAcceptMode(dialog.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  box.setFileMode(dialog.Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  box.setDefaultSuffix("bxt");
  if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty()) return std::string();
  return PathFromSystemOrRefuse(box.selectedFiles().front());
}

QWidget* PageWidget(int page) {
  switch (page) {
    case 0: return MainForm->TabSheetSearch;
    case 1: return MainForm->TabSheetBodrel;
    case 2: return MainForm->TabSheetAddWine;
    default: return nullptr;
  }
}

void RefreshReopenMenu() {
  for (int i = 0; i < 10; ++i) {
    QAction* item = MainForm->ReopenMenu[i];
    if (size_t(i) < RecentBodrels.size()) {
      // A "&" in a path is no access key.
      QString path = PathToSystem(RecentBodrels[size_t(i)]).replace("&", "&&");
      item->setText(QString("&%1 ").arg(i) + path);
      item->setVisible(true);
    } else {
      item->setVisible(false);
    }
  }
}

void SetControlText(const std::string& control, const std::string& text) {
  QObject* o = MainForm->findChild<QObject*>(ToQString(control));
  if (auto* e = qobject_cast<QLineEdit*>(o)) {
    e->setText(ToQString(text));
  } else if (auto* c = qobject_cast<QComboBox*>(o)) {
    QSignalBlocker quiet(c);
    c->setEditText(ToQString(text));
  } else if (auto* l = qobject_cast<QLabel*>(o)) {
    l->setText(ToQString(text));
  }
}

void SetChoices(const std::string& control, const TStrList& choices) {
  auto* box = MainForm->findChild<QComboBox*>(ToQString(control));
  if (!box) return;
  QSignalBlocker quiet(box);
  const QString text = box->currentText();
  QStringList items;
  items.reserve(qsizetype(choices.size()));
  for (const std::string& c : choices) items.push_back(ToQString(c));
  box->clear();
  box->addItems(items);
  box->setEditText(text);
}

// Until the layout and command state are built: every page but the hidden
// writer's shows.
void ShowAllFeatures() {
  for (int i = 0; i <= 4; ++i) MainForm->WinePages->setTabVisible(i, true);
  MainForm->WinePages->setTabVisible(5, false);
}

}  // namespace

void MainInstallView(TMainForm* form) {
  MainForm = form;
  MainView.Exists = [] { return MainForm != nullptr; };
  MainView.IsActive = [] { return MainForm && MainForm->isActiveWindow(); };
  MainView.CurrentTab = [] { return MainForm ? MainForm->WinePages->currentIndex() : 0; };
  MainView.ShowPage = [](int page) {
    if (!MainForm) return;
    if (QWidget* w = PageWidget(page)) MainForm->WinePages->setCurrentWidget(w);
  };
  MainView.SetTabText = [](int tab, const std::string& caption) {
    if (MainForm) MainForm->WinePages->setTabText(tab, ToQString(caption));
  };
  MainView.ShowStatusLine = [](const std::string& text) {
    if (!MainForm) return;
    const QString status = ToQString(text);
    if (MainForm->MainStatusLineText->currentMessage() != status) MainForm->MainStatusLineText->showMessage(status);
  };
  MainView.SetControlText = [](const std::string& control, const std::string& text) {
    if (MainForm) SetControlText(control, text);
  };
  MainView.SetChoices = [](const std::string& control, const TStrList& choices) {
    if (MainForm) SetChoices(control, choices);
  };
  MainView.ChoiceCount = [](const std::string& control) {
    auto* box = MainForm ? MainForm->findChild<QComboBox*>(ToQString(control)) : nullptr;
    return box ? box->count() : 0;
  };
  MainView.RefreshReopenMenu = [] {
    if (MainForm) RefreshReopenMenu();
  };
  MainView.SetTimerInterval = [](int timer, int milliseconds) {
    if (!MainForm) return;
    (timer == MainTimer1 ? MainForm->Timer1 : MainForm->Timer1Sec)->setInterval(milliseconds);
  };
  MainView.Raise = [] {
    if (!MainForm) return;
    MainForm->raise();
    MainForm->activateWindow();
  };
  MainView.Repaint = [] {
    if (MainForm) MainForm->update();
  };
  MainView.FileDialog = FormFileDialog;
  MainView.ShowAllFeatures = [] {
    if (MainForm) ShowAllFeatures();
  };
  MainView.Relayout = nullptr;
  MainView.RefreshControls = nullptr;

  MainControls.CloseQuery = MainCloseQueryHook;
  MainControls.WindowPlacement = MainWindowPlacementHook;
  MainControls.AddWineSearchText = [] {
    return MainForm ? FromQString(MainForm->sFieldAddWineSearch->text()) : std::string();
  };
  ProgressDisplay.StatusLineVisible = [] { return MainForm && !MainForm->MainStatusLineText->isHidden(); };
  ProgressDisplay.ShowProgress = MainShowProgressControls;
  ProgressDisplay.ShowValueProgress = MainShowValueProgressControls;
  WindowSlots.MainSetBodrelTabCaption = MainSetBodrelTabCaption;
  WindowSlots.MainSetUndoButton = MainSetUndoButton;
}

void MainRemoveView() {
  MainForm = nullptr;
  MainView = TMainView{};
  MainControls = TMainControls{};
  ProgressDisplay.StatusLineVisible = nullptr;
  ProgressDisplay.ShowProgress = nullptr;
  ProgressDisplay.ShowValueProgress = nullptr;
  WindowSlots.MainSetBodrelTabCaption = nullptr;
  WindowSlots.MainSetUndoButton = nullptr;
}

void MainRestoreWindowPlacement() {
  if (!MainForm || IniFormWidth <= 0) return;
  TMainLockScope lock(MainUpdateLock);
  TMainForm* f = MainForm;
  f->setGeometry(IniFormLeft, IniFormTop, IniFormWidth, IniFormHeight);
  if (f->height() >= UtilScreenHeight() || f->width() >= UtilScreenWidth()) IniFormState = 1;
  if (IniFormState == 1) {
    int top = 0, left = 0, width = UtilScreenWidth(), height = UtilScreenHeight();
    int tTop, tLeft, tWidth, tHeight;
    UtilTaskbarRect(tTop, tLeft, tWidth, tHeight);
    if (tTop + tLeft == 0 && tWidth > 0 && tWidth < width) {
      left = tWidth;
      width = UtilScreenWidth() - tWidth * UtilScreenPixelsPerInch() / 96;
    }
    f->setGeometry(left, top, width, height);
    f->setWindowState(Qt::WindowMaximized);
  } else {
    f->setWindowState(Qt::WindowNoState);
  }
  // The details panels keep at least their first rows of fields.
  auto clampHeight = [](int h) { return std::clamp(h, 65, 4000); };
  IniBodrelDetailsHeight = clampHeight(IniBodrelDetailsHeight);
  IniWineDetailsHeight = clampHeight(IniWineDetailsHeight);
  f->SplitterBodrel->setSizes({IniBodrelDetailsHeight, std::max(1, f->height() - IniBodrelDetailsHeight)});
  f->SplitterAddWine->setSizes({IniWineDetailsHeight, std::max(1, f->height() - IniWineDetailsHeight)});
  LogTrace("Screen Top:" + std::to_string(f->y()) + " Left:" + std::to_string(IniFormLeft) +
           " Width:" + std::to_string(IniFormWidth) + "(" + std::to_string(f->width()) + ")" +
           " Height:" + std::to_string(IniFormHeight) + "(" + std::to_string(f->height()) + ")");
}

void DoMainFormCreate() {
  TMainForm* f = MainForm;
  if (!f) return;

  QPixmap icon;
  if (icon.load(PathToSystem(ImagesFolder + "AboutDrovel.png"))) f->ProgramIcon->setPixmap(icon);

  f->BodrelNotesPages->setCurrentIndex(std::clamp(IniBodrelNotesPageIndex, 0, f->BodrelNotesPages->count() - 1));
  f->AddWineNotesPages->setCurrentIndex(
      std::clamp(IniReferenceNotesPageIndex, 0, f->AddWineNotesPages->count() - 1));

  // The scheduler must not start while the window is being built.
  MainParamCheckCountdown = 1000;
  MainStartCountdown = 1000;
  f->Timer1Sec->setInterval(1000);

  MainShowStartPage();
  MainShowAllFeatures();
  MainRestoreWindowPlacement();

  f->SearchWWWCombo->clear();
  for (const std::string& line : SearchSiteList) f->SearchWWWCombo->addItem(ToQString(StrCsvGetItem(0, line)));
  if (!CustomSearchURL.empty() && !CustomSearchName.empty()) f->SearchWWWCombo->addItem(ToQString(CustomSearchName));
  int site = f->SearchWWWCombo->findText(ToQString(WwwSearch), Qt::MatchExactly);
  if (site < 0) {
    for (int i = f->SearchWWWCombo->count() - 1; i >= 0; --i) {
      if (f->SearchWWWCombo->itemText(i) == "Google") {
        site = i;
        WwwSearch = "Google";
        break;
      }
    }
  }
  if (site < 0 && f->SearchWWWCombo->count() > 0) site = 0;
  f->SearchWWWCombo->setCurrentIndex(site);

  if (MainLastPage < 0) MainLastPage = 0;

  f->show();
  f->activateWindow();
  MainBgndResize();
  MainPagesReady = true;
  MainPagesChanged();

  MainOpenStartBodrel();
  MainArmStartCountdowns();

  f->repaint();
  BodrelOpening = false;
  f->Timer1->setInterval(100);
  f->Timer0p5Sec->setInterval(100);
  f->Timer1->start();
  f->Timer1Sec->start();
  f->Timer0p5Sec->start();

  if (MainCloseRequested) UtilAppTerminate();
}

void MainSetBodrelTabCaption(const std::string& caption) {
  if (!MainForm) return;
  const int index = MainForm->WinePages->indexOf(MainForm->TabSheetBodrel);
  if (index >= 0) MainForm->WinePages->setTabText(index, ToQString(caption));
}

void MainSetUndoButton(bool enabled, const std::string& hint) {
  if (!MainForm || MainModuleClosing) return;
  MainForm->SpeedButtonUndo->setToolTip(ToQString(hint));
  MainForm->SpeedButtonUndo->setEnabled(enabled);
}

}  // namespace drovel
