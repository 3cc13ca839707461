/*
 * Lays out the scanning form and its multi-bodrel dialog, and links both to the scanning logic,
 * which never touches a widget directly. Events travel to the logic through plain DoScan calls;
 * the logic answers through the callbacks in ScanView, which find a control by its object name on
 * the form that ScanForm points to. ShowForm keeps the order this needs: ScanForm is set first,
 * then the callbacks are filled in, then the logic prepares the form, and after closing everything
 * is taken down again. ScanUiInstall must have run before the logic can open either window.
 */
#include "racks/ui/fScan.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTextEdit>
#include <QToolButton>

#include "common/Text1252.h"
#include "mainwindow/DoMain.h"
#include "mainwindow/ui/fMAIN.h"
#include "racks/DoScan.h"

namespace drovel {

namespace {

// Gives null when no form is open or the name is unknown. The callbacks pass the result through
// qobject_cast, which keeps null as null, so such a call does nothing or returns an empty answer.
QObject* Find(const std::string& name) { return ScanForm ? ScanForm->findChild<QObject*>(ToQString(name)) : nullptr; }

// The parent owns the new control. Its object name is more than a label: ScanView reaches controls
// by it, so renaming one here silently cuts it off from the logic.
template <typename T>
T* Make(QWidget* parent, const char* name, const QRect& place) {
  auto* w = new T(parent);
  w->setObjectName(name);
  w->setGeometry(place);
  return w;
}

QLabel* Label(QWidget* parent, const char* name, const char* text, const QRect& place) {
  auto* l = Make<QLabel>(parent, name, place);
  l->setText(text);
  return l;
}

QToolButton* Button(QWidget* parent, const char* name, const char* text, const char* hint, const QRect& place,
                    bool checkable = false) {
  auto* b = Make<QToolButton>(parent, name, place);
  b->setText(text);
  b->setToolTip(hint);
  b->setCheckable(checkable);
  return b;
}

// A spin box that only steps: each click gives -1 or +1 and it returns to 0.
QSpinBox* Stepper(QWidget* parent, const char* name, const QRect& place, void (*step)(int)) {
  auto* s = Make<QSpinBox>(parent, name, place);
  // Starting at 0 with limits of -1 and 1 leaves exactly one step in either direction.
  s->setRange(-1, 1);
  s->setValue(0);
  s->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
  // The 0 it holds means nothing to the user, so the digits are hidden and the arrows remain.
  s->setStyleSheet("QSpinBox { color: transparent; }");
  QObject::connect(s, &QSpinBox::valueChanged, s, [s, step](int v) {
    if (v == 0) return;
    // A click up moves 0 to 1; the box is put back to 0 with its signals blocked, and the step
    // function then gets the 1. If it stayed at 1, the next click up would hit the limit and give
    // no signal. The blocker lasts until the step function has returned.
    const QSignalBlocker block(s);
    s->setValue(0);
    step(v);
  });
  return s;
}

// Rebuilds the whole text from ScanLog on every change, so lines the logic removed or altered are
// shown correctly too.
void ShowLog() {
  if (!ScanForm) return;
  QStringList lines;
  for (const std::string& line : ScanLog) lines << ToQString(line);
  ScanForm->ScanBarcodeLog->setPlainText(lines.join('\n'));
  // The hook may run any code, including some that ends the form, which is why ScanForm is tested
  // again after it. Serving events can likewise start other handlers in the middle of a scan.
  if (ScanLogChangedHook) ScanLogChangedHook();
  // As the work of a scan goes on, the window stays served.
  if (ScanForm && ScanForm->isActiveWindow()) QCoreApplication::processEvents();
}

void ShowProgress() {
  if (!ScanForm) return;
  QProgressBar* bar = ScanForm->ScanProgressBar;
  // The upper end is raised to Min when Max lies below it. std::clamp in the next step needs such
  // an ordered range: with Min 0 and Max 10 a Position of 12 shows as 10, and with Min 0 and Max
  // -1 it becomes 0.
  bar->setRange(ScanProgress.Min, std::max(ScanProgress.Min, ScanProgress.Max));
  bar->setValue(std::clamp(ScanProgress.Position, ScanProgress.Min, std::max(ScanProgress.Min, ScanProgress.Max)));
  bar->setVisible(ScanProgress.Visible);
}

// Fills in the callbacks through which the logic reads and changes the form. They look a control
// up at the time of the call and keep no pointer to it, so none can outlast the form it belonged
// to.
void FillView() {
  TScanView& v = ScanView;
  // The control's type decides where its text comes from; a name that fits no line edit, combo box
  // or label gives an empty string.
  v.Text = [](const std::string& n) -> std::string {
    QObject* o = Find(n);
    if (auto* e = qobject_cast<QLineEdit*>(o)) return FromQString(e->text());
    if (auto* c = qobject_cast<QComboBox*>(o)) return FromQString(c->currentText());
    if (auto* l = qobject_cast<QLabel*>(o)) return FromQString(l->text());
    return std::string();
  };
  v.SetText = [](const std::string& n, const std::string& text) {
    QObject* o = Find(n);
    if (auto* e = qobject_cast<QLineEdit*>(o)) {
      // Setting the text moves the cursor to the end, so an equal text is left alone and the
      // typing position is kept.
      if (e->text() != ToQString(text)) e->setText(ToQString(text));
    } else if (auto* c = qobject_cast<QComboBox*>(o)) {
      // In the editable boxes any text is taken over. The country box is not editable, so there a
      // text missing from its list changes nothing.
      c->setCurrentText(ToQString(text));
    } else if (auto* l = qobject_cast<QLabel*>(o)) {
      l->setText(ToQString(text));
    }
  };
  v.Checked = [](const std::string& n) {
    auto* b = qobject_cast<QAbstractButton*>(Find(n));
    return b && b->isChecked();
  };
  v.SetChecked = [](const std::string& n, bool on) {
    // This does not raise the clicked signal, so the logic can switch the mode buttons and the
    // test box without its own click handlers running in return.
    if (auto* b = qobject_cast<QAbstractButton*>(Find(n))) b->setChecked(on);
  };
  v.Enabled = [](const std::string& n) {
    auto* w = qobject_cast<QWidget*>(Find(n));
    // A control inside a disabled group counts as disabled too, so the wine description fields
    // answer false while their group is off.
    return w && w->isEnabled();
  };
  v.SetEnabled = [](const std::string& n, bool on) {
    if (auto* w = qobject_cast<QWidget*>(Find(n))) w->setEnabled(on);
  };
  v.SetVisible = [](const std::string& n, bool on) {
    if (auto* w = qobject_cast<QWidget*>(Find(n))) w->setVisible(on);
  };
  v.SetHint = [](const std::string& n, const std::string& hint) {
    if (auto* w = qobject_cast<QWidget*>(Find(n))) w->setToolTip(ToQString(hint));
  };
  // Replaces a list while keeping the text the user sees. Signals are blocked because clearing and
  // refilling would otherwise look like changes of the field.
  v.SetItems = [](const std::string& n, const TStrList& items) {
    auto* c = qobject_cast<QComboBox*>(Find(n));
    if (!c) return;
    const QString text = c->currentText();
    const QSignalBlocker block(c);
    c->clear();
    for (const std::string& item : items) c->addItem(ToQString(item));
    // An editable box gets its text back even if the new list lacks it. The country box gets it
    // back just when it is still listed; otherwise the first item stays selected.
    c->setCurrentText(text);
  };
  v.SetFocus = [](const std::string& n) {
    // A disabled control is skipped, which leaves the focus where it was.
    if (auto* w = qobject_cast<QWidget*>(Find(n)); w && w->isEnabled()) w->setFocus();
  };
  v.SetCaption = [](const std::string& caption) {
    if (ScanForm) ScanForm->setWindowTitle(ToQString(caption));
  };
  v.LogChanged = ShowLog;
  v.ProgressChanged = ShowProgress;
  v.SetLogWhite = [](bool) {
    if (ScanForm) ScanForm->ScanBarcodeLog->setStyleSheet("QTextEdit { background: #FFFFFF; }");
  };
  // Closing ends in TFormScan::done, so the logic's closing work runs just as when the user closes
  // the window.
  v.Close = [] {
    if (ScanForm) ScanForm->close();
  };
  v.Place = [](int top, int left) {
    if (!ScanForm) return;
    // A position of 0, 0 counts as none stored, and the form goes below the main window's barcode
    // button. With the main window at x 100, y 50 and the button 240 pixels in, the form lands at
    // x 340, y 80. Without that button it lines up with the main window's left edge.
    if (top == 0 && left == 0 && MainForm) {
      const QWidget* barcode = MainForm->findChild<QWidget*>("SpeedButtonBarcode");
      const int x = MainForm->x() + (barcode ? barcode->mapTo(MainForm, QPoint(0, 0)).x() : 0);
      ScanForm->move(x, MainForm->y() + 30);
    } else {
      ScanForm->move(left, top);
    }
  };
  v.Position = [](int& top, int& left) {
    // Without a form both values stay as the caller set them.
    if (!ScanForm) return;
    top = ScanForm->y();
    left = ScanForm->x();
  };
}

// Runs the form from opening to closing; it is a local object, so every pointer to it has to be
// taken back before the return.
void ShowForm(bool tagMode, bool addMode) {
  TFormScan form(MainForm);
  // Has to come before the logic prepares the form: the callbacks find nothing while ScanForm is
  // null.
  ScanForm = &form;
  FillView();
  DoScanPrepareForm(tagMode, addMode);
  if (ScanFormExecHook) {
    form.show();
    ScanFormExecHook(form);
    // A hook may leave the form open; closing it here still sends it through done.
    if (form.isVisible()) form.close();
  } else {
    form.exec();
  }
  // Comes while the form and the callbacks still exist, since the position can be read through
  // ScanView only until the next two statements.
  DoScanStorePosition();
  ScanView = TScanView();
  ScanForm = nullptr;
}

void ShowMultiDialog() {
  // The cast gives both branches one pointer type; the two form classes are unrelated apart from
  // their base.
  TScanMultiDialog dialog(ScanForm ? static_cast<QWidget*>(ScanForm) : MainForm);
  const TScanMultiValues values = DoScanMultiRead();
  dialog.ChkMultiEnabled->setChecked(values.Enabled);
  for (int i = 0; i < 4; ++i) dialog.sMultiBodrel[i]->setText(ToQString(values.Files[size_t(i)]));
  if (ScanMultiExecHook) {
    ScanMultiExecHook(dialog);
  } else {
    dialog.exec();
  }
  // Anything but OK leaves the stored values as they were. A hook has to accept the dialog as
  // well, because its result starts as rejected.
  if (dialog.result() != QDialog::Accepted) return;
  TScanMultiValues chosen;
  chosen.Enabled = dialog.ChkMultiEnabled->isChecked();
  for (int i = 0; i < 4; ++i) chosen.Files[size_t(i)] = FromQString(dialog.sMultiBodrel[i]->text());
  DoScanMultiStore(chosen);
}

}  // namespace

TFormScan::TFormScan(QWidget* parent) : QDialog(parent) {
  setObjectName("FormScan");
  setWindowTitle("Add Wines by Scanning Barcodes");
  setFixedSize(640, 560);

  SpeedButtonTagDrovel = Button(this, "SpeedButtonTagDrovel", "-", "Drovel by the tag barcode", {8, 8, 32, 28}, true);
  SpeedButtonBarcodeDrovel =
      Button(this, "SpeedButtonBarcodeDrovel", "-", "Drovel by the bottle barcode", {42, 8, 32, 28}, true);
  SpeedButtonBarcodeAdd = Button(this, "SpeedButtonBarcodeAdd", "+", "Add by the bottle barcode", {76, 8, 32, 28}, true);
  SpeedButtonUndo = Button(this, "SpeedButtonUndo", "Undo", "Can't Undo", {120, 8, 48, 28});
  SpeedButtonClearAll = Button(this, "SpeedButtonClearAll", "Clear", "Clear all fields", {170, 8, 48, 28});
  // This button and the next one share a rectangle and a click handler, so hiding one and showing
  // the other changes the action's caption without moving anything.
  SpeedButtonAddAWine = Button(this, "SpeedButtonAddAWine", "+", "Add", {230, 8, 60, 28});
  SpeedButtonDrovelOrModify = Button(this, "SpeedButtonDrovelOrModify", "Drovel", "Drovel", {230, 8, 60, 28});
  SpeedButtonHelp = Button(this, "SpeedButtonHelp", "?", "Help", {600, 8, 32, 28});

  LabelBarcodeOrTag = Label(this, "LabelBarcodeOrTag", "Wine Tag Barcode", {8, 48, 160, 20});
  ScanBarcodeOrTagField = Make<QLineEdit>(this, "ScanBarcodeOrTagField", {8, 68, 160, 26});
  // A sixteenth character is not taken, and a longer text set by the logic is cut to 15.
  ScanBarcodeOrTagField->setMaxLength(15);
  LabelVintage = Label(this, "LabelVintage", "Vintage", {180, 48, 70, 20});
  ScanVintageField = Make<QLineEdit>(this, "ScanVintageField", {180, 68, 56, 26});
  ScanVintageSpin = Stepper(this, "ScanVintageSpin", {236, 68, 18, 26}, DoScanVintageSpin);
  LabelBottles = Label(this, "LabelBottles", "Bottles", {262, 48, 60, 20});
  sScanBottles = Make<QLineEdit>(this, "sScanBottles", {262, 68, 40, 26});
  sScanBottles->setMaxLength(4);
  sScanBottles->setText("1");
  ScanBottlesSpin = Stepper(this, "ScanBottlesSpin", {302, 68, 18, 26}, DoScanBottlesSpin);
  LabelPrice = Label(this, "LabelPrice", "Price", {330, 48, 60, 20});
  ScanPriceField = Make<QLineEdit>(this, "ScanPriceField", {330, 68, 64, 26});
  LabelCountry = Label(this, "LabelCountry", "Country", {404, 48, 100, 20});
  sScanCountryField = Make<QComboBox>(this, "sScanCountryField", {404, 68, 130, 26});
  LabelDateDroveled = Label(this, "LabelDateDroveled", "Date Droveled", {8, 100, 120, 20});
  ScanDateDroveled = Make<QLineEdit>(this, "ScanDateDroveled", {8, 120, 110, 26});
  // Just wide enough for the arrow that opens the calendar; the date itself is shown by the text
  // field on its left.
  ScanDatePicker = Make<QDateEdit>(this, "ScanDatePicker", {120, 120, 24, 26});
  ScanDatePicker->setCalendarPopup(true);
  ScanShowTagsRacks = Make<QCheckBox>(this, "ScanShowTagsRacks", {160, 120, 170, 26});
  ScanShowTagsRacks->setText("Show Tags and Racks");
  ScanShowTagsRacks->setChecked(true);
  ScanTestScanOnly = Make<QCheckBox>(this, "ScanTestScanOnly", {330, 120, 130, 26});
  ScanTestScanOnly->setText("Test scan only");
  ButtonMultiBodrels = Make<QPushButton>(this, "ButtonMultiBodrels", {470, 120, 150, 26});
  ButtonMultiBodrels->setText("Multiple Bodrels");

  GroupWineDescription = Make<QGroupBox>(this, "GroupWineDescription", {8, 154, 624, 120});
  GroupWineDescription->setTitle(" Wine Description ");
  // Disables all the fields inside it with one switch; they become usable once the group is
  // enabled by name.
  GroupWineDescription->setEnabled(false);
  ScanTypeRed = Button(GroupWineDescription, "ScanTypeRed", "Red", "Red", {8, 22, 70, 24}, true);
  ScanTypeWhite = Button(GroupWineDescription, "ScanTypeWhite", "White", "White", {80, 22, 70, 24}, true);
  ScanTypeSparkling = Button(GroupWineDescription, "ScanTypeSparkling", "Sparkling", "Sparkling", {152, 22, 80, 24}, true);
  ScanTypeBlush = Button(GroupWineDescription, "ScanTypeBlush", "Blush", "Blush", {234, 22, 70, 24}, true);
  ScanTypeOther = Button(GroupWineDescription, "ScanTypeOther", "Other", "Other", {306, 22, 70, 24}, true);
  ScanWineryField = Make<QComboBox>(GroupWineDescription, "ScanWineryField", {8, 52, 300, 26});
  ScanLabelField = Make<QComboBox>(GroupWineDescription, "ScanLabelField", {316, 52, 300, 26});
  ScanVarietyField = Make<QComboBox>(GroupWineDescription, "ScanVarietyField", {8, 84, 300, 26});
  ScanRegionField = Make<QComboBox>(GroupWineDescription, "ScanRegionField", {316, 84, 300, 26});
  // Must come before the winery box's line edit is connected further down: a box that is not
  // editable has none.
  for (QComboBox* c : {ScanWineryField, ScanLabelField, ScanVarietyField, ScanRegionField}) c->setEditable(true);

  ScanProgressBar = Make<QProgressBar>(this, "ScanProgressBar", {8, 280, 624, 16});
  ScanProgressBar->setVisible(false);
  ScanBarcodeLog = Make<QTextEdit>(this, "ScanBarcodeLog", {8, 300, 624, 252});
  ScanBarcodeLog->setReadOnly(true);
  ScanBarcodeLog->setAcceptRichText(true);

  // The filter compares against the log's viewport, so it is installed after the log exists. Mouse
  // events of a text edit arrive at that viewport and not at the text edit itself.
  ScanBarcodeOrTagField->installEventFilter(this);
  ScanBarcodeLog->viewport()->installEventFilter(this);
  // Connected after the starting values are in place, so building the form does not reach the
  // logic as typing.
  connect(ScanBarcodeOrTagField, &QLineEdit::textChanged, this, [] { DoScanCodeChanged(); });
  connect(ScanVintageField, &QLineEdit::textChanged, this, [] { DoScanVintageChanged(); });
  connect(SpeedButtonAddAWine, &QToolButton::clicked, this, [] { DoScanButtonAddOrDrovel(); });
  connect(SpeedButtonDrovelOrModify, &QToolButton::clicked, this, [] { DoScanButtonAddOrDrovel(); });
  connect(SpeedButtonUndo, &QToolButton::clicked, this, [] { DoScanUndo(); });
  connect(SpeedButtonClearAll, &QToolButton::clicked, this, [] { DoScanClearAll(); });
  connect(SpeedButtonTagDrovel, &QToolButton::clicked, this, [] { DoScanModeDrovelByTag(); });
  connect(SpeedButtonBarcodeDrovel, &QToolButton::clicked, this, [] { DoScanModeDrovelByBarcode(); });
  connect(SpeedButtonBarcodeAdd, &QToolButton::clicked, this, [] { DoScanModeAdd(); });
  connect(SpeedButtonHelp, &QToolButton::clicked, this, [] { DoScanHelp(); });
  connect(ButtonMultiBodrels, &QPushButton::clicked, this, [] { DoScanMultiBodrelsClick(); });
  connect(ScanTestScanOnly, &QCheckBox::clicked, this, [] { DoScanTestOnlyClick(); });
  // The activated signal comes from a choice by the user and not from the list being filled or set
  // by the logic.
  connect(sScanCountryField, &QComboBox::activated, this, [] { DoScanCountryChanged(); });
  // Fires when the typing is finished, by Return or by leaving the field, and not on every letter.
  connect(ScanWineryField->lineEdit(), &QLineEdit::editingFinished, this, [] { DoScanWineryExit(); });
  connect(ScanDatePicker, &QDateEdit::dateChanged, this, [](const QDate& date) { DoScanDatePicked(date); });
}

TFormScan::~TFormScan() {
  // The test keeps a form that is not the current one from clearing another's pointer.
  if (ScanForm == this) ScanForm = nullptr;
}

// Gives the logic the keys typed or scanned into the code field, and sends the focus back there
// after a click in the log.
bool TFormScan::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ScanBarcodeOrTagField && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
      case Qt::Key_Return:
      // Return and Escape stop here. Passed on, they would reach the dialog, where Return can
      // press a push button and Escape closes the window.
      case Qt::Key_Enter:
        DoScanEnterKey('\r');
        return true;
      case Qt::Key_Escape:
        DoScanEnterKey(27);
        return true;
      default: {
        const QString text = key->text();
        // The logic hears of the key first, as its first character or as 0 for a key without text,
        // such as an arrow. Returning false then lets the field insert it as usual.
        DoScanEnterKey(text.isEmpty() ? 0 : text.at(0).unicode());
        return false;
      }
    }
  }
  if (watched == ScanBarcodeLog->viewport() && event->type() == QEvent::MouseButtonRelease) {
    // Acts on the release and lets the event go on, so text in the log can still be selected with
    // the mouse.
    ScanBarcodeOrTagField->setFocus();
  }
  return QDialog::eventFilter(watched, event);
}

void TFormScan::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A form can be shown more than once, for instance after being hidden, but the placing and the
  // activation below belong to the first time alone.
  if (activated_) return;
  activated_ = true;
  // A form reaching past the screen's right edge ends at it.
  if (const QScreen* screen = this->screen()) {
    const int right = screen->availableGeometry().right();
    // With the screen ending at 1919 and the frame at 2000, the form moves 81 pixels to the left.
    if (frameGeometry().right() > right) move(x() - (frameGeometry().right() - right), y());
  }
  DoScanFormActivate();
  ScanBarcodeOrTagField->setFocus();
}

// Accepting, rejecting and closing all pass through here, so the logic's closing work has one
// place. It runs before the base call, while the form is still up, and is skipped when
// ScanFormOpen is already off.
void TFormScan::done(int result) {
  if (ScanFormOpen) DoScanFormClose();
  QDialog::done(result);
}

TScanMultiDialog::TScanMultiDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("ScanMultiDialog");
  setWindowTitle("Dialog");
  setFixedSize(460, 230);
  ChkMultiEnabled = Make<QCheckBox>(this, "ChkMultiEnabled", {12, 10, 400, 24});
  ChkMultiEnabled->setText("Search wines from these bodrels..");
  for (int i = 0; i < 4; ++i) {
    // Object names count from 1 while the arrays count from 0: the first field is sMultiBodrel1.
    const QByteArray name = "sMultiBodrel" + QByteArray::number(i + 1);
    sMultiBodrel[i] = Make<QLineEdit>(this, name.constData(), {12, 40 + 32 * i, 390, 26});
    BrowseButton[i] = Make<QPushButton>(this, ("Browse" + QByteArray::number(i + 1)).constData(),
                                        {406, 40 + 32 * i, 40, 26});
    BrowseButton[i]->setText("...");
    BrowseButton[i]->setToolTip("Browse");
    // The lambda takes the field's pointer by value; the loop counter would be gone by the time of
    // a click.
    QLineEdit* field = sMultiBodrel[i];
    connect(BrowseButton[i], &QPushButton::clicked, this,
            [field] { field->setText(ToQString(DoScanMultiBrowse(FromQString(field->text())))); });
  }
  HelpButton = Make<QPushButton>(this, "HelpButton", {12, 190, 80, 28});
  HelpButton->setText("Help");
  OkButton = Make<QPushButton>(this, "OkButton", {276, 190, 80, 28});
  OkButton->setText("OK");
  OkButton->setDefault(true);
  CancelButton = Make<QPushButton>(this, "CancelButton", {366, 190, 80, 28});
  CancelButton->setText("Cancel");
  connect(HelpButton, &QPushButton::clicked, this,
          [] { MainShowHelpTopic("How Do I\\HowdoI-Drovel Wines From Multiple Bodrels using Wine Tags"); });
  connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// Assigns the functions the logic calls to open its windows, so the logic needs no knowledge of
// these classes.
void ScanUiInstall() {
  ScanShowForm = ShowForm;
  DoScanMultiShowDialog = ShowMultiDialog;
}

}  // namespace drovel
