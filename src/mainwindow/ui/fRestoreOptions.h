#pragma once
// The dialog "Restore Options": which parts of a backup a restore takes.
#include <QDialog>

#include <array>
#include <functional>

#include "bodrel/Restore.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace drovel {

class TRestoreOptionsForm : public QDialog {
 public:
  explicit TRestoreOptionsForm(TRestoreOptions& options, QWidget* parent = nullptr);
  // The boxes as the options stand.
  void Show();

  // In the order of the choice letters.
  std::array<QCheckBox*, RestorePartCount> Boxes{};
  QLabel* SupportNote = nullptr;
  QPushButton* OkButton = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TRestoreOptions& options_;
};

// Tests (and screenshots) see the filled dialog here instead of a modal
// run; the options are read from the boxes afterwards, as after OK.
inline std::function<void(TRestoreOptionsForm& form)> RestoreOptionsExecHook;

// Runs the dialog over the options (RestoreOptionsShow of the program).
void RestoreOptionsRun(TRestoreOptions& options);

}  // namespace drovel
