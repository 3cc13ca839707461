/*
 * Connects Desktop to Qt by storing functions in its slots. Installing asks nothing of the screen
 * or the fonts: each slot does its work when it is called, so a changed screen or font list shows
 * at the next call.
 */
#include "common/ui/CommonUi.h"

#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QFontDatabase>
#include <QMessageBox>
#include <QScreen>

#include "common/Desktop.h"
#include "common/DoConfirm.h"
#include "common/Main.h"
#include "common/Text1252.h"
#include "common/ui/ConfirmDialog.h"
#include "common/ui/SelectFolderDialog.h"

namespace drovel {

namespace {

bool PrimaryScreen(TScreenInfo& info) {
  QScreen* s = QGuiApplication::primaryScreen();
  // Without a screen, info is left untouched.
  if (!s) return false;
  const QRect full = s->geometry();
  const QRect avail = s->availableGeometry();
  info.Width = full.width();
  info.Height = full.height();
  info.PixelsPerInch = int(s->logicalDotsPerInch() + 0.5);
  info.Depth = s->depth();
  // Measured from the screen's own corner: a screen starting at 1920 whose free area starts at
  // 1990 gives 70.
  info.AvailLeft = avail.left() - full.left();
  info.AvailTop = avail.top() - full.top();
  info.AvailWidth = avail.width();
  info.AvailHeight = avail.height();
  return true;
}

// Qt stacks override cursors, so the stack is emptied first; otherwise older cursors would come
// back on a later restore. A value other than the two below leaves the normal cursor.
void SetCursor(int cursor) {
  while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
  if (cursor == CursorHourGlass) {
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  } else if (cursor == CursorHandPoint) {
    QGuiApplication::setOverrideCursor(QCursor(Qt::PointingHandCursor));
  }
}

}  // namespace

void CommonUiInstall() {
  Desktop.Screen = PrimaryScreen;
  Desktop.FontFamilies = [] {
    std::vector<std::string> list;
    for (const QString& family : QFontDatabase::families()) list.push_back(FromQString(family));
    return list;
  };
  Desktop.SetCursor = SetCursor;
  Desktop.OpenUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
  Desktop.PlainMessage = [](const std::string& title, const std::string& text) {
    QMessageBox::information(nullptr, ToQString(title), ToQString(text));
  };
  Desktop.ShowSplash = SplashFormShow;
  Desktop.CloseSplash = SplashFormClose;
  Desktop.SelectFolder = SelectFolderDialogShow;
  SoundPlayerInstall();
  ConfirmSetPresenter(ConfirmQtPresenter());
}

}  // namespace drovel
