/*
 * Asks for a date and an optional note. ConfirmDrovelShow copies the request into the form, runs
 * it, and writes the note target, note text and date text back into the same object. While the
 * form is open, the picker and the date field keep each other up to date through the handlers, and
 * OK must pass the date check in accept. The request is written back after Cancel too, so a caller
 * has to look at Ok before using it.
 */
#include "pages/ui/fConfirmDrovel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTextEdit>

#include "common/Clock.h"
#include "common/DoConfirm.h"
#include "common/Dates.h"
#include "common/FieldNames.h"
#include "common/Init.h"
#include "common/Text1252.h"
#include "common/Usefull.h"
#include "mainwindow/ui/MainControls.h"
#include "pages/PagesView.h"
#include "pages/RecordCommands.h"

namespace drovel {

namespace {

const std::string NotePrefix = "Add Note To ";

std::string NoteCaption(int field) { return FieldCaptionByID(field); }

std::string EditorText(const QString& text) {
  std::string t = FromQString(text), out;
  for (char c : t) {
    if (c == '\n') out += "\r\n";
    else if (c != '\r') out += c;
  }
  return out;
}

}  // namespace

// The controls are children of the dialog, which deletes them; the pointers are only for access.
TConfirmDrovelForm::TConfirmDrovelForm(QWidget* parent) : QDialog(parent) {
  setObjectName("ConfirmDrovelForm");
  setFixedSize(532, 256);
  Image1 = new QLabel(this);
  Image1->setObjectName("Image1");
  Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
  Image1->setGeometry(12, 12, 36, 36);
  sDlgMessage = new QLabel(this);
  sDlgMessage->setObjectName("sDlgMessage");
  sDlgMessage->setWordWrap(true);
  sDlgMessage->setGeometry(60, 12, 460, 60);
  sDlgFieldname = new QLabel(this);
  sDlgFieldname->setObjectName("sDlgFieldname");
  sDlgFieldname->setGeometry(60, 80, 120, 24);
  sDlgFieldValue = new QLineEdit(this);
  sDlgFieldValue->setObjectName("sDlgFieldValue");
  sDlgFieldValue->setGeometry(180, 80, 120, 24);
  DateSelectPicker = new TDatePicker(this);
  DateSelectPicker->setObjectName("DateSelectPicker");
  DateSelectPicker->setToolTip("Select a date");
  DateSelectPicker->setGeometry(306, 80, 150, 24);
  ComboBoxAppendNote = new QComboBox(this);
  ComboBoxAppendNote->setObjectName("ComboBoxAppendNote");
  ComboBoxAppendNote->setGeometry(60, 112, 240, 24);
  sDlgAppendDrovelText = new QTextEdit(this);
  sDlgAppendDrovelText->setObjectName("sDlgAppendDrovelText");
  sDlgAppendDrovelText->setToolTip("Drovel Notes");
  sDlgAppendDrovelText->setAcceptRichText(false);
  sDlgAppendDrovelText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  sDlgAppendDrovelText->setGeometry(60, 140, 460, 60);
  CheckBoxDontShowAgain = new QCheckBox("Do not show this reminder again", this);
  CheckBoxDontShowAgain->setObjectName("CheckBoxDontShowAgain");
  CheckBoxDontShowAgain->setGeometry(60, 216, 250, 24);
  BtnOk = new QPushButton("OK", this);
  BtnOk->setObjectName("BtnOk");
  BtnOk->setDefault(true);
  BtnOk->setGeometry(340, 216, 80, 28);
  BtnCancel = new QPushButton("Cancel", this);
  BtnCancel->setObjectName("BtnCancel");
  BtnCancel->setGeometry(430, 216, 80, 28);
  // accept is virtual, so this connection reaches the form's own version with the date check.
  connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(DateSelectPicker, &TDatePicker::Changed, this, [this] { DoConfirmDrovelDateChange(*this); });
  connect(DateSelectPicker, &TDatePicker::Entered, this, [this] { DoConfirmDrovelDateEnter(*this); });
  // Connected before the combo has items: the first item added moves the index from -1 to 0 and
  // already runs the handler, so the note memo has to exist by now.
  connect(ComboBoxAppendNote, &QComboBox::currentIndexChanged, this, [this] { DoConfirmDrovelNoteTargetChange(*this); });
}

void TConfirmDrovelForm::accept() {
  // A date that reads as no date is refused; the form stays open.
  if (!StrToDateMultiLang(FromQString(sDlgFieldValue->text())).isValid()) {
    ConfirmMsgText("Please enter a valid date");
    return;
  }
  QDialog::accept();
}

void DoConfirmDrovelDateChange(TConfirmDrovelForm& form) {
  // A picker without a valid date leaves the typed text alone.
  if (form.DateSelectPicker->Date().isValid())
    form.sDlgFieldValue->setText(ToQString(StrFromDate(form.DateSelectPicker->Date())));
}

void DoConfirmDrovelDateEnter(TConfirmDrovelForm& form) {
  // An empty field is filled with today first, so the lines below find a date for the picker. A
  // text that cannot be read as a date stays, and so does the picker's date.
  if (form.sDlgFieldValue->text().trimmed().isEmpty()) form.sDlgFieldValue->setText(ToQString(StrFromDate(DateToday())));
  const QDate d = StrToDateMultiLang(FromQString(form.sDlgFieldValue->text()));
  if (d.isValid()) form.DateSelectPicker->SetDate(d);
}

void DoConfirmDrovelNoteTargetChange(TConfirmDrovelForm& form) {
  // Item 0 is the blank one: without a target the note cannot be edited.
  form.sDlgAppendDrovelText->setEnabled(form.ComboBoxAppendNote->currentIndex() > 0);
}

TConfirmDrovelAnswer ConfirmDrovelShow(TConfirmDrovelClass& c) {
  TConfirmDrovelForm form(QApplication::activeWindow());
  form.setWindowTitle(ToQString(ProgramTitle));
  // A numbered prompt gets its text from ConfirmReminderText; number 0 shows the message as it
  // stands.
  form.sDlgMessage->setText(ToQString(c.PromptNumber ? ConfirmReminderText(c.PromptNumber, c.Message) : c.Message));
  form.sDlgFieldname->setText(ToQString(c.FieldCaption));
  form.sDlgFieldValue->setText(ToQString(c.FieldValue));
  // These are the names used in the request, kept apart from the captions shown. The blank item
  // shifts them by one: "User Notes 2" is targets[1] and item 2.
  const std::string targets[2] = {"User Notes 1", "User Notes 2"};
  form.ComboBoxAppendNote->addItem(QString());
  form.ComboBoxAppendNote->addItem(ToQString(NotePrefix + NoteCaption(fid::UserNotes1)));
  form.ComboBoxAppendNote->addItem(ToQString(NotePrefix + NoteCaption(fid::UserNotes2)));
  for (int i = 0; i < 2; ++i)
    if (c.NoteTarget == targets[i]) form.ComboBoxAppendNote->setCurrentIndex(i + 1);
  form.sDlgAppendDrovelText->setPlainText(ToQString(c.NoteText));
  // The combo signals only when its index moves, so the memo's state is set directly for the item
  // now chosen.
  DoConfirmDrovelNoteTargetChange(form);
  // Hiding the button does not take away Escape, which still rejects a QDialog, so a refusal
  // remains possible.
  form.BtnCancel->setVisible(c.CancelShown == 1);
  form.CheckBoxDontShowAgain->setVisible(c.PromptNumber != 0);
  int result = 0;
  if (ConfirmDrovelExecHook) {
    ConfirmDrovelExecHook(form);
    result = form.result();
  } else {
    result = form.exec();
  }
  TConfirmDrovelAnswer answer;
  answer.Ok = result == QDialog::Accepted;
  answer.DontShowAgain = form.CheckBoxDontShowAgain->isChecked();
  const int target = form.ComboBoxAppendNote->currentIndex();
  // The reverse of the shift above: item 2 gives targets[1], and the blank item gives an empty
  // target.
  c.NoteTarget = target > 0 ? targets[target - 1] : std::string();
  // The text is handed back even without a target, so the target decides whether the note is
  // wanted.
  c.NoteText = EditorText(form.sDlgAppendDrovelText->toPlainText());
  // The date goes back as it stands in the field, not rewritten into one format.
  c.ResultValue = FromQString(form.sDlgFieldValue->text());
  return answer;
}

}  // namespace drovel
