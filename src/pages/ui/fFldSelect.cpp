/*
 * Offers one small dialog as a list picker, a field picker, a text prompt or a notes editor. The
 * constructor creates the widgets for all of these and leaves only the combo box as visible input;
 * each entry function then shows and fills what it needs, calls Run and turns the widget's content
 * into a string. On Cancel the pickers and the prompt return an empty string, while the notes
 * editor returns the text it was given.
 */
#include "pages/ui/fFldSelect.h"

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

#include "common/Csv.h"
#include "common/FieldNames.h"
#include "common/Text1252.h"
#include "common/Usefull.h"
#include "pages/PagesView.h"

namespace drovel {

namespace {

// Set while FldSelectPickField has its dialog up. A modal dialog keeps handling events, so a
// second call can arrive before the first returns.
bool PickFieldOpen = false;

// Stores each line break as the two characters "/n" and drops any CR, so that notes stay on one
// line: "a\nb" becomes "a/nb". FldSelectEditNotes converts the other way when it loads the text.
std::string NotesFromEditor(const QString& text) {
  std::string t = FromQString(text), out;
  for (char c : t) {
    if (c == '\n') out += "/n";
    else if (c != '\r') out += c;
  }
  return out;
}

}  // namespace

TDlgFieldSelect::TDlgFieldSelect(QWidget* parent) : QDialog(parent) {
  setObjectName("DlgFieldSelect");
  setWindowTitle("Select field for this column");
  setFixedSize(381, 117);
  Bevel1 = new QFrame(this);
  Bevel1->setObjectName("Bevel1");
  Bevel1->setFrameShape(QFrame::StyledPanel);
  Bevel1->setGeometry(8, 8, 281, 101);
  sFldFields = new QComboBox(this);
  sFldFields->setObjectName("sFldFields");
  sFldFields->setEditable(false);
  sFldFields->setMaxVisibleItems(25);
  sFldFields->setGeometry(20, 40, 257, 24);
  sFldText = new QLineEdit(this);
  sFldText->setObjectName("sFldText");
  sFldText->setGeometry(20, 70, 257, 24);
  // Hidden until a caller asks for it. FldSelectPickFieldOrText moves it onto the combo box's
  // place first.
  sFldText->hide();
  FieldNotesDetails = new QTextEdit(this);
  FieldNotesDetails->setObjectName("FieldNotesDetails");
  FieldNotesDetails->setAcceptRichText(false);
  FieldNotesDetails->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  FieldNotesDetails->setGeometry(8, 8, 281, 134);
  FieldNotesDetails->hide();
  OKBtn = new QPushButton("OK", this);
  OKBtn->setObjectName("OKBtn");
  OKBtn->setDefault(true);
  OKBtn->setGeometry(300, 8, 75, 25);
  CancelBtn = new QPushButton("Cancel", this);
  CancelBtn->setObjectName("CancelBtn");
  CancelBtn->setGeometry(300, 38, 75, 25);
  ButtonClear = new QPushButton("Clear", this);
  ButtonClear->setObjectName("ButtonClear");
  ButtonClear->setGeometry(300, 68, 75, 25);
  ButtonClear->hide();
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(ButtonClear, &QPushButton::clicked, this, [this] { FldSelectClearNotes(*this); });
}

bool TDlgFieldSelect::Run() {
  // The hook is asked first, so a test never enters the modal event loop.
  if (FldSelectExecHook) return FldSelectExecHook(*this);
  return exec() == QDialog::Accepted;
}

void FldSelectClearNotes(TDlgFieldSelect& dialog) { dialog.FieldNotesDetails->clear(); }

std::string FldSelectPickFromList(const std::string& current, const std::string& csv, const std::string& caption,
                                  bool cancelVisible) {
  TDlgFieldSelect d;
  d.setWindowTitle(ToQString(caption));
  TStrList items;
  StrCsvToList(csv, items);
  for (const std::string& s : items) d.sFldFields->addItem(ToQString(s));
  // An exact match is needed. When there is none, the combo box stays on the first item, which OK
  // would then return.
  const int at = d.sFldFields->findText(ToQString(current));
  if (at >= 0) d.sFldFields->setCurrentIndex(at);
  d.CancelBtn->setVisible(cancelVisible);
  return d.Run() ? FromQString(d.sFldFields->currentText()) : std::string();
}

std::string FldSelectPickFieldOrText(const std::string& current, const std::string& list, const std::string& caption,
                                     bool cancelVisible) {
  TDlgFieldSelect d;
  d.setWindowTitle(ToQString(caption));
  d.CancelBtn->setVisible(cancelVisible);
  // The prefix switches to free text: "Text:Red" shows "Red", and OK returns the edited text with
  // "Text:" in front again. The current value plays no part in this branch.
  if (StrStartsText("Text:", list)) {
    d.sFldText->setGeometry(d.sFldFields->geometry());
    d.sFldText->setText(ToQString(list.substr(5)));
    d.sFldText->show();
    d.sFldFields->hide();
    return d.Run() ? "Text:" + FromQString(d.sFldText->text()) : std::string();
  }
  TStrList items;
  StrCsvToList(list, items);
  for (const std::string& s : items) d.sFldFields->addItem(ToQString(FieldUserNameWithCaption(s)));
  // The current field goes through the same naming as the items, otherwise it would not be found
  // among them. The caption is stripped again from the choice.
  const int at = d.sFldFields->findText(ToQString(FieldUserNameWithCaption(current)));
  if (at >= 0) d.sFldFields->setCurrentIndex(at);
  if (!d.Run()) return std::string();
  return FieldStripUserCaption(FromQString(d.sFldFields->currentText()));
}

std::string FldSelectPickField(const std::string& current, const std::string& list, const std::string& caption) {
  // A nested call opens no second dialog and hands back the current field, unlike Cancel, which
  // gives an empty string.
  if (PickFieldOpen) return current;
  PickFieldOpen = true;
  std::string plain = list;
  StrReplaceText(plain, "2005", "");
  const std::string result = FldSelectPickFieldOrText(current, plain, caption, true);
  PickFieldOpen = false;
  return result;
}

std::string FldSelectEditNotes(const std::string& text, const std::string& caption) {
  TDlgFieldSelect d;
  d.setWindowTitle(ToQString(caption));
  d.FieldNotesDetails->show();
  d.ButtonClear->show();
  d.sFldFields->hide();
  d.Bevel1->hide();
  const int gap = d.ButtonClear->y() - d.CancelBtn->y();
  // Cancel takes OK's place before OK moves, so OK's old y is still readable. With a gap of 68 -
  // 38 = 30, Cancel lands at y 8, OK at 38, and Clear stays at 68.
  d.CancelBtn->move(d.CancelBtn->x(), d.OKBtn->y());
  d.OKBtn->move(d.OKBtn->x(), d.CancelBtn->y() + gap);
  // The editor ends at 8 + 134 = 142, so the dialog needs more than its usual height of 117.
  d.setFixedSize(381, 150);
  d.FieldNotesDetails->setPlainText(ToQString(StrSlashNToCRLF(text)));
  // Clear empties only the editor, so Cancel still returns the original text after it.
  return d.Run() ? NotesFromEditor(d.FieldNotesDetails->toPlainText()) : text;
}

}  // namespace drovel
