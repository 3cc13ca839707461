/*
 * Keeps the label picture of the shown page in step with its wine, and computes the sizes of the
 * label panel and the label window. BgndLabelTick serves a pending request through BgndShowLabels
 * and BgndShowPageLabel, then compares the page's file with the picture last shown and raises
 * MainLabelPending for the next tick when they differ. The file, the last shown picture and the
 * stale mark are kept per page in shared arrays. Drawing is left to the LabelView callbacks, which
 * are tested before use because they may be unset.
 */
#include "mainwindow/Labels.h"

#include <QFileInfo>

#include <unistd.h>

#include <cmath>
#include <exception>

#include "common/Logger.h"
#include "common/Main.h"
#include "common/PosixFile.h"
#include "common/SystemPath.h"
#include "common/TextFiles.h"
#include "common/Usefull.h"
#include "common/Utils.h"
#include "mainwindow/MainEvents.h"
#include "mainwindow/MainView.h"

namespace drovel {

namespace {

int Rounded(double value) { return static_cast<int>(std::lround(value)); }

bool InsideImagesFolder(const std::string& file) {
  if (ImagesFolder.empty()) return false;
  const QString root = QFileInfo(PathToSystem(ImagesFolder)).canonicalFilePath();
  const QString path = QFileInfo(PathToSystem(file)).canonicalFilePath();
  // Canonical paths have links and ".." resolved and are empty for a missing file, which therefore
  // counts as outside. The added slash keeps a sibling such as "images2" from matching "images".
  return !root.isEmpty() && !path.isEmpty() && path.startsWith(root + "/");
}

// The first line of a file, read no further than a few kilobytes.
std::string FirstLineOf(const std::string& file) {
  const int fd = PosixOpenRegular(file);
  if (fd < 0) return std::string();
  char buffer[4096];
  const ssize_t got = ::read(fd, buffer, sizeof buffer);
  ::close(fd);
  // A failed read returns -1 and gives an empty line, which SavedWebPage takes as not being a web
  // page.
  std::string head(buffer, got > 0 ? static_cast<size_t>(got) : 0);
  return head.substr(0, head.find_first_of("\r\n"));
}

// A web page saved under a picture's name: its first line names html.
bool SavedWebPage(const std::string& file) {
  const std::string first = StrLowerCase(FirstLineOf(file));
  return first.find(" html ") != std::string::npos || first.find("<html") != std::string::npos ||
         first.find("<!doctype html") != std::string::npos;
}

bool ValidPage(int page) { return page >= 0 && page < 8; }

// Pages from 3 up have no picture file and share one static empty string, so the returned
// reference stays valid.
const std::string& PageFile(int page) {
  static const std::string none;
  return page >= 0 && page < 3 ? MainPagePictureFile[page] : none;
}

}  // namespace

TLabelRect LabelFitPanel(const TLabelRect& area, double aspect, bool centre) {
  // Written as a negation so that NaN, which fails every ordering comparison, also falls back to a
  // square.
  if (!(aspect > 0) || !std::isfinite(aspect)) aspect = 1;
  TLabelRect panel = area;
  const double areaAspect = area.Height > 0 ? static_cast<double>(area.Width) / area.Height : aspect;
  // An area of 200 x 100 has aspect 2. A picture of aspect 1 narrows the panel to 100 x 100, and
  // one of aspect 4 lowers it to 200 x 50.
  if (areaAspect > aspect)
    panel.Width = Rounded(area.Height * aspect);
  else
    panel.Height = Rounded(area.Width / aspect);
  if (centre) panel.Left = Rounded((area.Width - panel.Width) / 2.0) + area.Left + 1;
  return panel;
}

std::string LabelPictureToShow(const std::string& file, const std::string& defaultFile) {
  if (file.empty() || !FileExists(file)) return defaultFile;
  if (FileGetSize(file) == 0) {
    if (InsideImagesFolder(file)) FileDeleteIfEmpty(file);
    return defaultFile;
  }
  if (SavedWebPage(file)) return defaultFile;
  return file;
}

TImageFormLayout ImageFormFit(int pictureWidth, int pictureHeight, int screenWidth, int screenHeight, int okWidth,
                              int panelLeft) {
  double width = pictureWidth, height = pictureHeight;
  if (pictureHeight <= 0) width = height = 100;
  const double ratio = width / height;
  // The window is the panel, the button and three margins wide, and the
  // panel and 48 high: so it fits the screen.
  const double widest = screenWidth - okWidth - 3.0 * panelLeft;
  // A 2000 x 1000 picture on a 1000 x 600 screen, with a button 80 wide and margins of 10, gets
  // 1000 - 80 - 30 = 890 by 445. The window is then 1000 x 493. Smaller pictures are not enlarged.
  if (width > widest) {
    width = widest;
    height = Rounded(width / ratio);
  }
  const double highest = screenHeight - 48.0;
  if (height > highest) {
    height = highest;
    width = Rounded(height * ratio);
  }
  TImageFormLayout layout;
  layout.PanelWidth = std::max(1, Rounded(width));
  layout.PanelHeight = std::max(1, Rounded(height));
  layout.OkLeft = 2 * panelLeft + layout.PanelWidth;
  layout.FormWidth = layout.OkLeft + okWidth + panelLeft;
  layout.FormHeight = layout.PanelHeight + 48;
  return layout;
}

void BgndShowPageLabel(int page, const std::string& panel, const std::string& picture,
                       const TLabelGeometry& geometry) {
  if (!ValidPage(page)) return;
  if (PageFile(page) == MainPageShownPicture[page] && !MainPageLabelStale[page]) return;
  if (page < 3) {
    std::string& file = MainPagePictureFile[page];
    if (!file.empty()) {
      if (FileExists(file) && FileGetSize(file) == 0 && InsideImagesFolder(file)) FileDeleteIfEmpty(file);
      if (!FileExists(file)) file.clear();
    }
  }
  // The test is repeated because a vanished file was just cleared above. If the page already shows
  // the default picture, both names are now empty and nothing needs drawing.
  if (PageFile(page) == MainPageShownPicture[page] && !MainPageLabelStale[page]) return;
  MainPageLabelStale[page] = false;
  const std::string fallback = ImagesFolder + LabelDefaultPicture;
  const std::string file = PageFile(page).empty() ? fallback : PageFile(page);
  if (LabelView.FitPicture) LabelView.FitPicture(panel, picture, file, fallback, geometry, false);
  // Recorded whatever FitPicture returned, so a file that does not decode is not tried again at
  // each tick.
  MainPageShownPicture[page] = PageFile(page);
}

void BgndShowLabels() {
  TMainLockScope lock(MainUpdateLock);
  // The width stays 0 until the form has set the geometry, and until then no label is drawn.
  if (!lock.First() || MainLabelGeometry.Width <= 0) return;
  if (MainPageNumber == 1) {
    BgndShowPageLabel(1, "PanelBodrelLabel", "BodrelLabelImage", MainLabelGeometry);
    std::string hint = MainPagePictureFile[1].empty() ? "Right click to select a label file" : "Click to display label";
    if (MainBodrelEditState != 1) hint.clear();
    if (LabelView.SetHint) LabelView.SetHint("BodrelLabelImage", hint);
  } else if (MainPageNumber == 2) {
    BgndShowPageLabel(2, "PanelAddWIneLabel", "AddWineLabelImage", MainLabelGeometry);
  }
}

void BgndLabelTick() {
  if (MainLabelPending) {
    try {
      BgndShowLabels();
    } catch (const std::exception&) {
      LogTrace(" BG Display Label Exception");
    }
    // Cleared after an exception too, so one bad picture does not stop the rest of the tick.
    MainLabelPending = false;
  }
  if (MainPageNumber < 0 || MainPageNumber > 6) MainPageNumber = 0;
  if (MainView.ShowStatusLine) MainView.ShowStatusLine(MainStatusLine);
  // This also picks up a label that BgndShowLabels skipped because the update lock was held, since
  // its file still differs from the one shown.
  if (MainPageNumber > 0 && PageFile(MainPageNumber) != MainPageShownPicture[MainPageNumber])
    MainLabelPending = true;
}

// Replaces the last shown name by a marker, so the next tick sees a difference and the one after
// it draws. An empty entry is left alone.
void BgndMarkNewLabel() {
  if (ValidPage(MainPageNumber) && !MainPageShownPicture[MainPageNumber].empty())
    MainPageShownPicture[MainPageNumber] = LabelNewDisplayed;
  MainLabelPending = false;
}

// The mark takes effect when BgndShowPageLabel next runs for the page. The tick compares file
// names and does not look at it.
void BgndSetLabelsStale() {
  for (bool& stale : MainPageLabelStale) stale = true;
}

void ImageShowLabelForm(const std::string& caption) {
  const std::string& file = PageFile(MainPageNumber);
  if (file.empty()) {
    DoMainHelpAbout();
    return;
  }
  if (LabelView.ShowLabelForm) LabelView.ShowLabelForm(file, caption);
}

void DoMainBodrelLabelImageClick() { ImageShowLabelForm(std::string()); }

void DoMainAddWineLabelImageClick() { ImageShowLabelForm(std::string()); }

}  // namespace drovel
