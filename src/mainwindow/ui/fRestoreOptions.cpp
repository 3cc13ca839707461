/*
 * Lets the user pick which parts a restore takes, as a live view of the caller's TRestoreOptions.
 * The form holds that object by reference: Show copies its Enabled and Ticked arrays into the
 * boxes, and a user's tick is written back at once, so nothing is gathered when the dialog closes.
 * The complete configuration box goes through ConfigClicked instead, after which Show refreshes
 * the boxes.
 */
#include "mainwindow/ui/fRestoreOptions.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace drovel {

TRestoreOptionsForm::TRestoreOptionsForm(TRestoreOptions& options, QWidget* parent)
    : QDialog(parent), options_(options) {
  setObjectName("RestoreOptions");
  setWindowTitle("Restore Options");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
  static const char* const Captions[RestorePartCount] = {
      "&Bodrel Records",
      "Bodrel Transaction &Log",
      "Winery &Details",
      "&Rack Layouts For This Bodrel",
      "R&ules",
      "Report &Templates",
      "Backup &History of This Bodrel",
      "User &Fieldnames",
      "Consolidate &Identical Wines",
      "Complete Configuration",
      "Re&name Wines with ID or Barcode to the Database Wine Name"};
  // One index serves the caption, the box and the entries in Enabled and Ticked, so the captions
  // must keep the order of the restore parts. The two groups below only decide where a box is
  // placed.
  for (int p = 0; p < RestorePartCount; ++p) {
    Boxes[size_t(p)] = new QCheckBox(Captions[p], this);
    Boxes[size_t(p)]->setEnabled(false);
  }
  auto* bodrel = new QGroupBox("Select The Bodrel Specific Items To Restore", this);
  auto* bodrelLayout = new QVBoxLayout(bodrel);
  for (int p : {RestoreRecords, RestoreConsolidate, RestoreRename, RestoreLog, RestoreRacks, RestoreBackups}) {
    bodrelLayout->addWidget(Boxes[size_t(p)]);
  }
  auto* global = new QGroupBox("Select The Global Items To Restore", this);
  auto* globalLayout = new QVBoxLayout(global);
  for (int p : {RestoreUserFieldnames, RestoreWineryDetails, RestoreRules, RestoreReportTemplates, RestoreConfig}) {
    globalLayout->addWidget(Boxes[size_t(p)]);
  }
  SupportNote = new QLabel("(Tick ONLY if instructed by Drovel support staff)", global);
  SupportNote->installEventFilter(this);
  globalLayout->addWidget(SupportNote);
  OkButton = new QPushButton("OK", this);
  OkButton->setDefault(true);
  connect(OkButton, &QPushButton::clicked, this, [this] { done(1); });
  // Listens to clicked, which setChecked does not emit, so Show can set this box without running
  // ConfigClicked again. Show then brings the boxes in line with the options.
  connect(Boxes[RestoreConfig], &QCheckBox::clicked, this, [this](bool ticked) {
    options_.ConfigClicked(ticked);
    Show();
  });
  for (int p = 0; p < RestorePartCount; ++p) {
    if (p == RestoreConfig) continue;
    connect(Boxes[size_t(p)], &QCheckBox::toggled, this, [this, p](bool ticked) { options_.Ticked[size_t(p)] = ticked; });
  }
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OkButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(bodrel);
  layout->addWidget(global);
  layout->addLayout(buttons);
  Show();
}

void TRestoreOptionsForm::Show() {
  for (int p = 0; p < RestorePartCount; ++p) {
    QCheckBox* box = Boxes[size_t(p)];
    // Without the blocker setChecked would emit toggled, and its handler would write Ticked while
    // this loop is reading it.
    const QSignalBlocker quiet(box);
    box->setEnabled(options_.Enabled[size_t(p)]);
    box->setChecked(options_.Ticked[size_t(p)]);
  }
}

bool TRestoreOptionsForm::eventFilter(QObject* watched, QEvent* event) {
  // A QLabel has no clicked signal, so the mouse release is caught here; the event still goes on
  // to the base class.
  if (watched == SupportNote && event->type() == QEvent::MouseButtonRelease) options_.SupportClicked = true;
  return QDialog::eventFilter(watched, event);
}

void RestoreOptionsRun(TRestoreOptions& options) {
  TRestoreOptionsForm form(options);
  if (RestoreOptionsExecHook) {
    RestoreOptionsExecHook(form);
  } else {
    form.exec();
  }
}

}  // namespace drovel
