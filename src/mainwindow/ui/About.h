#pragma once
// The about window ("About The Droveled Bodrel"): version, build, notice,
// the maker's details, the reseller link, the update check and the
// support mail. Its handlers forward to DoAbout.
#include <QDialog>

class QLabel;

namespace drovel {

class TAboutBox : public QDialog {
 public:
  explicit TAboutBox(QWidget* parent = nullptr);
  QLabel* ProgramIcon = nullptr;
  QLabel* DownloadedFrom = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
};

// Fills AboutView: the window made, shown modally and freed.
void AboutInstallView();

}  // namespace drovel
