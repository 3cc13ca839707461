/*
 * Builds small input controls on Qt's own widgets and turns their raw events into simpler reports
 * for the form. The composite controls forward signals from their child widgets, and the date
 * picker also filters its children's focus events. The combo box remembers the completion last
 * proposed; key presses, picks and loss of focus end it, and it is kept apart from the typed text
 * until accepted. The multi-line button keeps its caption unchanged and derives the displayed text
 * from it.
 */
#include "mainwindow/ui/MainControls.h"

#include <QApplication>
#include <QCheckBox>
#include <QCompleter>
#include <QDateEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStringListModel>
#include <QAbstractItemView>
#include <QVBoxLayout>

namespace drovel {

TLookupEdit::TLookupEdit(QWidget* parent) : QLineEdit(parent) {
  auto* completer = new QCompleter(new QStringListModel(this), this);
  completer->setCaseSensitivity(Qt::CaseInsensitive);
  completer->setCompletionMode(QCompleter::PopupCompletion);
  completer->setMaxVisibleItems(15);
  setCompleter(completer);
}

void TLookupEdit::SetLookupItems(const QStringList& items) {
  // The strings are replaced inside the model the completer already uses, so nothing needs
  // reconnecting.
  if (auto* model = qobject_cast<QStringListModel*>(completer()->model())) model->setStringList(items);
}

QStringList TLookupEdit::LookupItems() const {
  auto* model = qobject_cast<QStringListModel*>(completer()->model());
  return model ? model->stringList() : QStringList();
}

TSpinButton::TSpinButton(QWidget* parent) : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this)) {
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(0);
  for (QToolButton* b : {up_, down_}) {
    b->setArrowType(b == up_ ? Qt::UpArrow : Qt::DownArrow);
    // Holding an arrow down repeats its click, and so UpClick or DownClick.
    b->setAutoRepeat(true);
    b->setFixedSize(16, 11);
    // Clicking an arrow leaves the keyboard focus where it was, for instance in the number box.
    b->setFocusPolicy(Qt::NoFocus);
    v->addWidget(b);
  }
  setFixedWidth(16);
  connect(up_, &QToolButton::clicked, this, &TSpinButton::UpClick);
  connect(down_, &QToolButton::clicked, this, &TSpinButton::DownClick);
}

TDatePicker::TDatePicker(QWidget* parent)
    : QWidget(parent), check_(new QCheckBox(this)), edit_(new QDateEdit(QDate::currentDate(), this)) {
  auto* h = new QHBoxLayout(this);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(2);
  edit_->setCalendarPopup(true);
  edit_->setDisplayFormat("d MMM yyyy");
  edit_->setEnabled(false);
  h->addWidget(check_);
  h->addWidget(edit_, 1);
  // Runs for ticks set by code as well, so SetChecked with a new value also emits Changed.
  connect(check_, &QCheckBox::toggled, this, [this](bool on) {
    edit_->setEnabled(on);
    emit Changed();
  });
  connect(edit_, &QDateEdit::dateChanged, this, &TDatePicker::Changed);
  check_->installEventFilter(this);
  edit_->installEventFilter(this);
}

bool TDatePicker::Checked() const { return check_->isChecked(); }
void TDatePicker::SetChecked(bool checked) { check_->setChecked(checked); }
QDate TDatePicker::Date() const { return edit_->date(); }
void TDatePicker::SetDate(const QDate& date) { edit_->setDate(date); }

// Watches both children without consuming their events. At focus-out the application already names
// the next focus widget; when that lies in this picker, the flag stays set and the next focus-in
// is not reported.
bool TDatePicker::eventFilter(QObject* watched, QEvent* event) {
  // Entered once when the focus comes from outside, not when it moves
  // between the tick box and the date.
  if (event->type() == QEvent::FocusIn && !focusInside_) {
    focusInside_ = true;
    emit Entered();
  } else if (event->type() == QEvent::FocusOut) {
    QWidget* now = QApplication::focusWidget();
    focusInside_ = now && isAncestorOf(now);
  }
  return QWidget::eventFilter(watched, event);
}

TMainCombo::TMainCombo(QWidget* parent) : QComboBox(parent) {
  connect(this, &QComboBox::activated, this, [this](int) { proposal_.clear(); });
}

// With "Ri" typed and "Rioja" proposed, the selection runs from 2 to the end, so "Ri" is returned.
// If the text or the selection has changed since, the whole text counts as typed.
QString TMainCombo::TypedText() const {
  const QLineEdit* edit = lineEdit();
  if (!edit || proposal_.isEmpty() || edit->text() != proposal_ || !edit->hasSelectedText() ||
      edit->selectionEnd() != edit->text().size())
    return currentText();
  return edit->text().left(edit->selectionStart());
}

// Leaving the box or Enter makes the box pick the item equal to the text
// but for case; the text the user sees stays what is kept.
void TMainCombo::KeepShownCase(const QString& shown) {
  QLineEdit* edit = lineEdit();
  if (!edit || shown.isEmpty()) return;
  const QString now = edit->text();
  // Restores only a change of case: "rioja" turned into "Rioja" goes back, a different text stays.
  if (now != shown && now.compare(shown, Qt::CaseInsensitive) == 0) edit->setText(shown);
}

void TMainCombo::keyPressEvent(QKeyEvent* event) {
  const bool proposed = !proposal_.isEmpty();
  // Any key ends the old proposal; the flag above remembers it for Enter. The shown text must be
  // taken before the base class handles the key, since that may change it.
  proposal_.clear();
  const QString shown = lineEdit() ? lineEdit()->text() : QString();
  QComboBox::keyPressEvent(event);
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) KeepShownCase(shown);
  const QLineEdit* edit = lineEdit();
  const QString typed = event->text();
  // A printable key that leaves a selected tail has brought a completion. A selection starting at
  // 0 is the whole text, not a proposed rest.
  if (edit && !typed.isEmpty() && typed.at(0).isPrint() && edit->hasSelectedText() &&
      edit->selectionStart() > 0 && edit->selectionEnd() == edit->text().size()) {
    proposal_ = edit->text();
  } else if (proposed && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
    emit ProposalAccepted();
  }
}

void TMainCombo::focusOutEvent(QFocusEvent* event) {
  // Compared before the base class runs, as that may alter the text. The signal goes out last, so
  // listeners read the text with its case restored.
  const bool proposed = !proposal_.isEmpty() && lineEdit() && lineEdit()->text() == proposal_;
  proposal_.clear();
  const QString shown = lineEdit() ? lineEdit()->text() : QString();
  QComboBox::focusOutEvent(event);
  KeepShownCase(shown);
  if (proposed) emit ProposalAccepted();
}

void TMainCombo::showPopup() {
  // Called before the list opens, so the handler can still fill it.
  if (OnDropDown) OnDropDown();
  QComboBox::showPopup();
  // An empty combo box opens no list, so the view is asked instead of assuming success.
  popupOpen_ = view()->isVisible();
}

void TMainCombo::hidePopup() {
  // A combo box hides its list whenever it is hidden itself: only a list
  // that was open closes up.
  const bool wasOpen = popupOpen_;
  // Cleared before the base call, so a nested hide does not report a second close-up.
  popupOpen_ = false;
  QComboBox::hidePopup();
  if (wasOpen && OnCloseUp) OnCloseUp();
}

void TClickLabel::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  // Releasing outside the label cancels the click.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit Clicked();
}

TSpeedButtonMultiline::TSpeedButtonMultiline(QWidget* parent) : QToolButton(parent) {
  caption_ = text();
  wordWrap_ = false;
}

void TSpeedButtonMultiline::SetCaption(const QString& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  ApplyText();
}

void TSpeedButtonMultiline::SetWordWrapChar(char c) {
  if (c == wordWrapChar_) return;
  wordWrapChar_ = c;
  // Passing 0 in place of another character stores a space and stops wrapping; a later
  // SetWordWrap(true) then breaks at each space.
  if (c == 0) {
    wordWrapChar_ = ' ';
    wordWrap_ = false;
  }
  ApplyText();
}

void TSpeedButtonMultiline::SetWordWrap(bool wrap) {
  if (wrap == wordWrap_) return;
  wordWrap_ = wrap;
  ApplyText();
}

void TSpeedButtonMultiline::resizeEvent(QResizeEvent* event) {
  QToolButton::resizeEvent(event);
  ApplyText();
}

// With '|' as wrap character, "Add|Wine" shows on two lines, while Caption() still returns
// "Add|Wine".
void TSpeedButtonMultiline::ApplyText() {
  QString shown = caption_;
  if (wordWrap_) shown.replace(QChar::fromLatin1(wordWrapChar_), QChar('\n'));
  setText(shown);
}

}  // namespace drovel
