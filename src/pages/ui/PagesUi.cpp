/*
 * Lets the record commands work on controls by name, without knowing any widget class.
 * PagesUiInstall puts small functions into PagesView and PagesSlots; a call goes from the name
 * through Find to the live object, and a cast then decides what is read or written. A missing
 * form, an unknown name and an unsuitable class all end as a null pointer, which gives an empty
 * answer or no change. The dialog callbacks pass straight on to their forms.
 */
#include "pages/ui/PagesUi.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextEdit>

#include "common/PagesSlots.h"
#include "common/Text1252.h"
#include "guide/ui/fLoadCountry.h"
#include "mainwindow/ui/MainControls.h"
#include "mainwindow/ui/fMAIN.h"
#include "pages/PagesInstall.h"
#include "pages/PagesView.h"
#include "pages/RecordCommands.h"
#include "pages/UpdateFromGuide.h"
#include "pages/ui/ObjAccessors.h"
#include "pages/ui/fConfirmDrovel.h"
#include "pages/ui/fDlgUpdate.h"
#include "pages/ui/fFldSelect.h"

namespace drovel {

namespace {

// The null given without a main form is carried on by the casts, so the functions below need no
// check for the form themselves.
QObject* Find(const std::string& name) { return MainForm ? MainForm->Control(ToQString(name)) : nullptr; }
template <typename T>
T* As(const std::string& name) {
  return qobject_cast<T*>(Find(name));
}

// Memos hold line breaks as CR LF, as the record texts do.
std::string MemoText(const QString& text) {
  // Qt ends lines with "\n" alone, so "a\nb" becomes "a\r\nb". A "\r" already in the text is
  // dropped first, or it would be doubled.
  std::string t = FromQString(text), out;
  for (char c : t) {
    if (c == '\n') out += "\r\n";
    else if (c != '\r') out += c;
  }
  return out;
}

// The first cast that fits decides, so the look-up edit has to be asked for before the general
// QLineEdit.
TControlKind KindOf(QObject* o) {
  if (!o) return TControlKind::None;
  if (qobject_cast<TLookupEdit*>(o)) return TControlKind::LookupEdit;
  if (qobject_cast<QComboBox*>(o)) return TControlKind::Combo;
  if (qobject_cast<QLineEdit*>(o)) return TControlKind::Edit;
  if (qobject_cast<QTextEdit*>(o) || qobject_cast<QPlainTextEdit*>(o)) return TControlKind::Memo;
  if (qobject_cast<TDatePicker*>(o)) return TControlKind::DatePicker;
  if (qobject_cast<QAbstractButton*>(o)) return TControlKind::Button;
  if (qobject_cast<QLabel*>(o)) return TControlKind::Label;
  return TControlKind::Other;
}

}  // namespace

void PagesUiInstall() {
  // This runs first, so the slots assigned further down stand, whatever it fills in.
  PagesInstallSlots();
  // A reference, so the global view itself is filled. The functions capture nothing from here and
  // stay valid after this routine returns.
  TPagesView& v = PagesView;
  v.Kind = [](const std::string& n) { return KindOf(Find(n)); };
  v.Text = [](const std::string& n) -> std::string {
    QObject* o = Find(n);
    if (auto* t = qobject_cast<QTextEdit*>(o)) return MemoText(t->toPlainText());
    if (auto* p = qobject_cast<QPlainTextEdit*>(o)) return MemoText(p->toPlainText());
    // "-nul-" makes ComboText read without writing.
    if (qobject_cast<QComboBox*>(o) || qobject_cast<QLineEdit*>(o)) return ComboText(o, "-nul-");
    if (auto* l = qobject_cast<QLabel*>(o)) return FromQString(l->text());
    return std::string();
  };
  v.TypedText = [](const std::string& n) -> std::string {
    QObject* o = Find(n);
    // Only a TMainCombo tells what was typed apart from what it shows; other controls answer with
    // their plain text.
    if (auto* c = qobject_cast<TMainCombo*>(o)) return FromQString(c->TypedText());
    return PagesView.Text(n);
  };
  v.SetText = [](const std::string& n, const std::string& text) {
    QObject* o = Find(n);
    if (auto* t = qobject_cast<QTextEdit*>(o)) {
      // Setting the text resets the memo's cursor and undo history, so an equal text is left
      // alone.
      if (FromQString(t->toPlainText()) != text) t->setPlainText(ToQString(text));
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(o)) {
      p->setPlainText(ToQString(text));
    } else if (qobject_cast<QComboBox*>(o) || qobject_cast<QLineEdit*>(o)) {
      ComboText(o, text);
    } else if (auto* l = qobject_cast<QLabel*>(o)) {
      l->setText(ToQString(text));
    }
  };
  v.Items = [](const std::string& n) { return ComboItems(Find(n)); };
  v.SetItems = [](const std::string& n, const TStrList& items) { ComboSetItems(Find(n), items); };
  v.Checked = [](const std::string& n) {
    auto* b = As<QAbstractButton>(n);
    return b && b->isChecked();
  };
  v.SetChecked = [](const std::string& n, bool c) {
    if (auto* b = As<QAbstractButton>(n)) b->setChecked(c);
  };
  v.Enabled = [](const std::string& n) {
    auto* w = As<QWidget>(n);
    return w && w->isEnabled();
  };
  v.SetEnabled = [](const std::string& n, bool e) {
    if (auto* w = As<QWidget>(n)) w->setEnabled(e);
  };
  v.Visible = [](const std::string& n) {
    auto* w = As<QWidget>(n);
    // isHidden looks at the control's own state: a control on a tab page that is not in front
    // still counts as visible here, which isVisible would deny.
    return w && !w->isHidden();
  };
  v.SetVisible = [](const std::string& n, bool on) {
    if (auto* w = As<QWidget>(n)) w->setVisible(on);
  };
  v.SetHint = [](const std::string& n, const std::string& h) {
    if (auto* w = As<QWidget>(n)) w->setToolTip(ToQString(h));
  };
  v.SetOpaque = [](const std::string& n, bool opaque) {
    auto* w = As<QWidget>(n);
    if (!w) return;
    // The invalid code's picture stands out on a filled background.
    w->setProperty("Opaque", opaque);
    w->setAutoFillBackground(opaque);
    // The empty style sheet takes the fill away again. Either call replaces a style sheet the
    // control had before.
    w->setStyleSheet(opaque ? QString("background: palette(highlight);") : QString());
  };
  v.ChooseCountry = [] { return DoInitCountryDialog(); };
  v.CanFocus = [](const std::string& n) {
    auto* w = As<QWidget>(n);
    // Here isVisible is right, because a control on a page behind another cannot take the focus.
    return w && w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus;
  };
  v.SetFocus = [](const std::string& n) {
    if (auto* w = As<QWidget>(n)) w->setFocus();
  };
  v.Date = [](const std::string& n) {
    auto* d = As<TDatePicker>(n);
    // An unticked picker answers an invalid date, and SetDate turns an invalid date back into an
    // unticked picker, so the pair can save and restore "no date".
    return d && d->Checked() ? d->Date() : QDate();
  };
  v.SetDate = [](const std::string& n, const QDate& date) {
    if (auto* d = As<TDatePicker>(n)) {
      d->SetChecked(date.isValid());
      if (date.isValid()) d->SetDate(date);
    }
  };
  v.DropDown = [](const std::string& n) {
    if (auto* c = As<QComboBox>(n); c && c->isVisible()) c->showPopup();
  };
  v.TabIndex = [](const std::string& n) {
    auto* t = As<QTabWidget>(n);
    return t ? t->currentIndex() : -1;
  };
  v.SetTabIndex = [](const std::string& n, int i) {
    if (auto* t = As<QTabWidget>(n); t && i >= 0 && i < t->count()) t->setCurrentIndex(i);
  };
  v.SetTabCaption = [](const std::string& sheet, const std::string& caption) {
    // The check keeps an unknown sheet from being counted as an unsupported control in ObjCaption.
    if (QObject* o = Find(sheet)) ObjCaption(o, caption);
  };
  v.ScrollToEnd = [](const std::string& n) {
    QObject* o = Find(n);
    // Moving the cursor to the end makes the memo scroll there.
    if (auto* t = qobject_cast<QTextEdit*>(o)) t->moveCursor(QTextCursor::End);
    if (auto* p = qobject_cast<QPlainTextEdit*>(o)) p->moveCursor(QTextCursor::End);
  };
  v.Underline = [](const std::string& n, const std::vector<std::pair<size_t, size_t>>& ranges) {
    auto* t = As<QTextEdit>(n);
    if (!t) return;
    // The old underlines are cleared over the whole text first, so only the ranges given now
    // remain. Merging changes the underline alone and keeps other formatting.
    QTextCursor all(t->document());
    all.select(QTextCursor::Document);
    QTextCharFormat plain;
    plain.setFontUnderline(false);
    all.mergeCharFormat(plain);
    const int end = all.selectionEnd();
    QTextCharFormat underline;
    underline.setFontUnderline(true);
    for (const auto& [start, length] : ranges) {
      // A range that starts at or after the end has nothing to underline. One that runs over it is
      // cut below: with an end of 20, start 15 and length 10 underline 15 to 20.
      if (static_cast<int>(start) >= end) continue;
      QTextCursor c(t->document());
      c.setPosition(static_cast<int>(start));
      c.setPosition(std::min(end, static_cast<int>(start + length)), QTextCursor::KeepAnchor);
      c.mergeCharFormat(underline);
    }
  };
  v.CursorPosition = [](const std::string& n) {
    auto* t = As<QTextEdit>(n);
    return t ? t->textCursor().position() : -1;
  };
  v.ShowMaturity = [](const std::string& n, const std::string& word, int background, int textColour) {
    auto* l = As<QLabel>(n);
    if (!l) return;
    // The number holds red in its lowest byte but the style sheet wants red first, so the bytes
    // are written from low to high: 0x0000FF gives "#ff0000". Padding to two digits keeps small
    // values in place.
    const auto css = [](int c) { return QString("#%1%2%3").arg(c & 0xFF, 2, 16, QChar('0')).arg((c >> 8) & 0xFF, 2, 16, QChar('0')).arg((c >> 16) & 0xFF, 2, 16, QChar('0')); };
    l->setText(word.empty() ? QString("Wine Maturity") : ToQString(word));
    l->setAlignment(Qt::AlignCenter);
    // A negative background means no colour was given, and the tool tip's background is used.
    l->setStyleSheet(background < 0 ? QString("color: %1; background: palette(tool-tip-base);").arg(css(textColour))
                                    : QString("color: %1; background: %2;").arg(css(textColour), css(background)));
    l->show();
  };
  PagesSlots.FldSelectPickField = [](const std::string& current, const std::string& list, const std::string& caption) {
    return FldSelectPickField(current, list, caption);
  };
  v.PickField = [](const std::string& current, const std::string& list, const std::string& caption) {
    return FldSelectPickField(current, list, caption);
  };
  PagesSlots.FldSelectEditNotes = [](const std::string& text, const std::string& caption) {
    return FldSelectEditNotes(text, caption);
  };
  PagesView.ConfirmDrovel = [](TConfirmDrovelClass& c) { return ConfirmDrovelShow(c); };
  UpdateDialogShow = [](TUpdateDialog& d) { return DlgUpdateShow(d); };
}

}  // namespace drovel
