/*
 * Lets callers read and write control properties without knowing the widget class: a routine casts
 * the QObject to the classes it serves, takes the old value, and writes through the typed pointer.
 * Null and a wrong class look alike, because qobject_cast gives null for both, so either ends in
 * the neutral answer. The list routines rest on ComboItems and ComboSetItems, which hide whether
 * the list sits in a QComboBox or a TLookupEdit. Inserting, adding and deleting therefore copy the
 * whole list, change the copy and write it back.
 */
#include "pages/ui/ObjAccessors.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>

#include "bodrel/RecordHelpers.h"
#include "common/Csv.h"
#include "common/Text1252.h"
#include "common/Usefull.h"
#include "mainwindow/ui/MainControls.h"

namespace drovel {

namespace {

// The fold is true as soon as one cast fits, and a null object answers false. Derived classes pass
// as their base: a QLabel also counts as a QFrame.
template <typename... T>
bool IsOneOf(QObject* o) {
  return o && ((qobject_cast<T*>(o) != nullptr) || ...);
}

// A box's length limit holds what the user types; a text the program puts
// there (an estimate marked with "*") is shown whole.
void SetEditTextWhole(QLineEdit* e, const QString& text) {
  // The user's limit is kept in a dynamic property at the first call, because setMaxLength below
  // overwrites it. Later calls start from that first limit: with 10, a text of 12 characters
  // raises it to 12, and a following text of 5 brings it back to 10.
  QVariant typed = e->property("drovelTypedMaxLength");
  if (!typed.isValid()) {
    typed = e->maxLength();
    e->setProperty("drovelTypedMaxLength", typed);
  }
  // The limit has to be raised before the text is set, since QLineEdit cuts a text that is longer
  // than its current limit.
  e->setMaxLength(std::max(typed.toInt(), int(text.size())));
  e->setText(text);
}

// Red is the lowest byte: pure red is 255 and pure blue is 0xFF0000. Transparency is dropped, so
// FromColour gives an opaque colour.
int ToColour(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }
QColor FromColour(int v) { return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF); }

// Callers pass the current state as an argument, so it is read before set runs and the answer is
// the state before the change.
bool Mode(int mode, bool old, const std::function<void(bool)>& set) {
  if (mode == 1) set(true);
  if (mode == 2) set(false);
  return old;
}

// A page of a tab control: its caption is the tab's text.
QTabWidget* TabOwner(QWidget* w, int& index) {
  // A QTabWidget keeps its pages inside an inner widget, so the owner is found by climbing, not by
  // looking at the direct parent. indexOf knows only the pages themselves: a control lying on a
  // page gives -1 and the climb ends in null.
  for (QWidget* p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget())
    if (auto* tabs = qobject_cast<QTabWidget*>(p)) {
      index = tabs->indexOf(w);
      if (index >= 0) return tabs;
    }
  return nullptr;
}

// The part picked by which is changed and its partner is taken from g, so moving left keeps the
// top and widening keeps the height. Zero is a real value here and is written.
int Geometry(QObject* obj, int value, int which) {
  auto* w = qobject_cast<QWidget*>(obj);
  if (!w) {
    DummyUnsupportedControl();
    return 0;
  }
  const QRect g = w->geometry();
  const int old = which == 0 ? g.x() : which == 1 ? g.y() : which == 2 ? g.width() : g.height();
  if (value >= 0) {
    if (which == 0) w->move(value, g.y());
    if (which == 1) w->move(g.x(), value);
    if (which == 2) w->resize(value, g.height());
    if (which == 3) w->resize(g.width(), value);
  }
  return old;
}

QStringList ToQList(const TStrList& list) {
  QStringList out;
  for (const std::string& s : list) out << ToQString(s);
  return out;
}

}  // namespace

void DummyUnsupportedControl() { ++UnsupportedControlCalls; }

bool ObjChecked(QObject* obj, int mode) {
  if (auto* c = qobject_cast<QCheckBox*>(obj)) return Mode(mode, c->isChecked(), [c](bool v) { c->setChecked(v); });
  if (auto* b = qobject_cast<QToolButton*>(obj)) return Mode(mode, b->isChecked(), [b](bool v) { b->setChecked(v); });
  DummyUnsupportedControl();
  return false;
}

bool ObjDown(QObject* obj, int mode) {
  if (auto* b = qobject_cast<QToolButton*>(obj)) return Mode(mode, b->isChecked(), [b](bool v) { b->setChecked(v); });
  DummyUnsupportedControl();
  return false;
}

bool ObjEnabled(QObject* obj, int mode) {
  if (!IsOneOf<QCheckBox, QComboBox, QLineEdit, QLabel, QToolButton, TSpinButton>(obj)) {
    DummyUnsupportedControl();
    return false;
  }
  auto* w = qobject_cast<QWidget*>(obj);
  // The tool button and the spin button are enabled and disabled like the rest, but keep their
  // palette.
  const bool coloured = IsOneOf<QCheckBox, QComboBox, QLineEdit, QLabel>(obj);
  return Mode(mode, w->isEnabled(), [w, coloured](bool v) {
    w->setEnabled(v);
    if (coloured) {
      QPalette p = w->palette();
      // A disabled control takes the button colour as its background. Both colours come from the
      // style's standard palette, so enabling it gives the standard background and not one set on
      // the control earlier.
      p.setColor(QPalette::Base, v ? w->style()->standardPalette().color(QPalette::Base)
                                   : w->style()->standardPalette().color(QPalette::Button));
      w->setPalette(p);
    }
  });
}

int ObjLeft(QObject* obj, int value) { return Geometry(obj, value, 0); }
int ObjTop(QObject* obj, int value) { return Geometry(obj, value, 1); }
int ObjWidth(QObject* obj, int value) { return Geometry(obj, value, 2); }
int ObjHeight(QObject* obj, int value) { return Geometry(obj, value, 3); }

int ObjUpDownPosition(QObject* obj, int value) {
  auto* spin = qobject_cast<QSpinBox*>(obj);
  if (!spin) {
    DummyUnsupportedControl();
    return 0;
  }
  // The answer is cut to a signed 16-bit number: a value of 40000 is reported as -25536.
  const int old = int16_t(spin->value());
  // QSpinBox pulls the value into its own minimum and maximum, so the position reached may differ
  // from the one asked for.
  if (value >= -9999) spin->setValue(value);
  return old;
}

std::string ObjFontName(QObject* obj, const std::string& name) {
  if (!IsOneOf<QLabel, QLineEdit>(obj)) {
    DummyUnsupportedControl();
    return std::string();
  }
  auto* w = qobject_cast<QWidget*>(obj);
  const std::string old = FromQString(w->font().family());
  if (!name.empty()) {
    // The font is changed in a copy, which keeps its size and weight.
    QFont f = w->font();
    f.setFamily(ToQString(name));
    w->setFont(f);
  }
  return old;
}

int ObjFontColor(QObject* obj, int colour) {
  if (!IsOneOf<QLabel, QLineEdit, QFrame>(obj)) {
    DummyUnsupportedControl();
    // The neutral answer is the read-only value, so handing it back to this routine later changes
    // nothing.
    return 1;
  }
  auto* w = qobject_cast<QWidget*>(obj);
  const int old = ToColour(w->palette().color(QPalette::WindowText));
  if (colour != 1) {
    QPalette p = w->palette();
    // Labels draw their text with WindowText and line edits with Text, so both roles are set. The
    // old colour is read from WindowText alone, which holds the colour for either class once it
    // was set here.
    p.setColor(QPalette::WindowText, FromColour(colour));
    p.setColor(QPalette::Text, FromColour(colour));
    w->setPalette(p);
  }
  return old;
}

std::string ObjCaption(QObject* obj, const std::string& caption) {
  const bool set = caption != "~";
  // A combo's caption is its text. ComboText has its own read-only value, so "~" is translated;
  // passed on as it is, it would be written into the box.
  if (auto* combo = qobject_cast<QComboBox*>(obj)) return ComboText(combo, set ? caption : "-nul-");
  if (auto* b = qobject_cast<QAbstractButton*>(obj);
      b && IsOneOf<QPushButton, QCheckBox, QToolButton, QRadioButton>(obj)) {
    const std::string old = FromQString(b->text());
    if (set) b->setText(ToQString(caption));
    return old;
  }
  if (auto* g = qobject_cast<QGroupBox*>(obj)) {
    const std::string old = FromQString(g->title());
    if (set) g->setTitle(ToQString(caption));
    return old;
  }
  if (auto* l = qobject_cast<QLabel*>(obj)) {
    const std::string old = FromQString(l->text());
    if (set) l->setText(ToQString(caption));
    return old;
  }
  // Tab pages are tried last, after the classes that carry a text of their own.
  int index = -1;
  if (QTabWidget* tabs = TabOwner(qobject_cast<QWidget*>(obj), index)) {
    const std::string old = FromQString(tabs->tabText(index));
    if (set) tabs->setTabText(index, ToQString(caption));
    return old;
  }
  DummyUnsupportedControl();
  return std::string();
}

bool ObjAutoSize(QObject* obj, int mode) {
  auto* l = qobject_cast<QLabel*>(obj);
  if (!l) {
    DummyUnsupportedControl();
    return false;
  }
  // QLabel has no such setting, so the state lives in a dynamic property that reads false until it
  // is set. Switching it on fits the label once, at that moment.
  const bool old = l->property("autoSize").toBool();
  return Mode(mode, old, [l](bool v) {
    l->setProperty("autoSize", v);
    if (v) l->adjustSize();
  });
}

int ObjCursor(QObject* obj, int cursor) {
  auto* l = qobject_cast<QLabel*>(obj);
  if (!l) {
    DummyUnsupportedControl();
    return 0;
  }
  const Qt::CursorShape shape = l->cursor().shape();
  // Only two shapes have numbers of their own: a text cursor reads as 0, and writing 0 back gives
  // the arrow.
  const int old = shape == Qt::PointingHandCursor ? -21 : shape == Qt::WaitCursor ? -11 : 0;
  if (cursor != -22)
    l->setCursor(cursor == -21 ? Qt::PointingHandCursor : cursor == -11 ? Qt::WaitCursor : Qt::ArrowCursor);
  return old;
}

// ---- Drop-down lists.

TStrList ComboItems(QObject* control) {
  TStrList out;
  if (auto* c = qobject_cast<QComboBox*>(control)) {
    for (int i = 0; i < c->count(); ++i) out.push_back(FromQString(c->itemText(i)));
  } else if (auto* e = qobject_cast<TLookupEdit*>(control)) {
    for (const QString& s : e->LookupItems()) out.push_back(FromQString(s));
  }
  return out;
}

void ComboSetItems(QObject* control, const TStrList& items) {
  if (auto* c = qobject_cast<QComboBox*>(control)) {
    // Clearing and refilling moves the current index, which would fire the change handlers
    // although the user chose nothing.
    QSignalBlocker block(c);
    // The text must be saved before clear, which wipes it.
    const QString text = c->currentText();
    c->clear();
    c->addItems(ToQList(items));
    // An editable combo keeps its text even when the new list lacks it. A fixed one selects the
    // item that matches regardless of case, or none, since findText then gives -1.
    if (c->isEditable()) c->setEditText(text);
    else c->setCurrentIndex(c->findText(text, Qt::MatchFixedString));
  } else if (auto* e = qobject_cast<TLookupEdit*>(control)) {
    e->SetLookupItems(ToQList(items));
  }
}

std::string ComboItemsCsv(QObject* control, const std::string& csv) {
  const std::string old = StrListToCsv(ComboItems(control));
  if (csv != "-nul-" && IsOneOf<QComboBox, TLookupEdit>(control)) {
    TStrList items;
    StrCsvToList(csv, items);
    ComboSetItems(control, items);
  }
  return old;
}

std::string ComboText(QObject* control, const std::string& text) {
  if (auto* c = qobject_cast<QComboBox*>(control)) {
    const std::string old = FromQString(c->currentText());
    if (text == "-nul-") return old;
    const QString q = ToQString(text);
    if (c->isEditable()) c->setEditText(q);
    // An editable combo that took the text is done here; a fixed one can only show the text by
    // selecting an item.
    if (c->currentText() != q || !c->isEditable()) {
      // An empty text picks item 0, which is the blank row in lists filled with blankFirst.
      int i = text.empty() ? 0 : c->findText(q, Qt::MatchFixedString);
      if (i < 0 && !c->isEditable()) i = -1;
      // An unknown text clears the selection of a fixed combo, while an editable one keeps its
      // index and only shows the text.
      if (i >= 0 || !c->isEditable()) c->setCurrentIndex(i);
      if (c->isEditable()) c->setEditText(q);
    }
    return old;
  }
  if (auto* e = qobject_cast<QLineEdit*>(control)) {
    const std::string old = FromQString(e->text());
    // An equal text is not set again, so the cursor stays where the user left it and no change
    // signal is sent.
    if (text != "-nul-" && e->text() != ToQString(text)) SetEditTextWhole(e, ToQString(text));
    return old;
  }
  return std::string();
}

void ComboFillFromList(QObject* control, const TStrList& list, bool blankFirst) {
  TStrList items;
  // A blank row is added unless the list already starts with one: {"Red"} becomes {"", "Red"}, and
  // {"", "Red"} stays as it is.
  if (blankFirst && (list.empty() || !list.front().empty())) items.push_back(std::string());
  for (const std::string& s : list) items.push_back(s == "|_" ? std::string(" ") : s);
  ComboSetItems(control, items);
}

void ComboInsertItem(QObject* control, int index, const std::string& text) {
  TStrList items = ComboItems(control);
  // An index outside the list is pulled to its ends: with three items, -1 inserts in front and 9
  // appends.
  items.insert(items.begin() + std::clamp(index, 0, int(items.size())), text);
  ComboSetItems(control, items);
}

void ComboAddItem(QObject* control, const std::string& text) {
  TStrList items = ComboItems(control);
  items.push_back(text);
  ComboSetItems(control, items);
}

void ComboDeleteItem(QObject* control, int index) {
  TStrList items = ComboItems(control);
  if (index < 0 || index >= int(items.size())) return;
  items.erase(items.begin() + index);
  ComboSetItems(control, items);
}

int ComboIndexOf(QObject* control, const std::string& text) {
  if (!IsOneOf<QComboBox, TLookupEdit>(control)) return -1;
  const TStrList items = ComboItems(control);
  for (size_t i = 0; i < items.size(); ++i)
    if (StrSameText(items[i], text)) return int(i);
  return -1;
}

int ComboItemIndex(QObject* control, int index) {
  if (auto* c = qobject_cast<QComboBox*>(control)) {
    const int old = c->currentIndex();
    if (index >= 0) c->setCurrentIndex(index);
    return old;
  }
  if (auto* e = qobject_cast<TLookupEdit*>(control)) {
    // A look-up edit has no index of its own, so it is derived from the text: the first equal
    // item, or -1 for a text that is not in the list.
    const TStrList items = ComboItems(control);
    const int old = ComboIndexOf(control, FromQString(e->text()));
    if (index >= 0 && index < int(items.size())) e->setText(ToQString(items[size_t(index)]));
    return old;
  }
  return -1;
}

void ComboAddIfMissing(QObject* control, const std::string& text) {
  const std::string name = StrProperCase(StrTrim(text));
  if (qobject_cast<QComboBox*>(control)) {
    TStrList items = ComboItems(control);
    if (IOBodrelListIndexOfName(items, name) == 0) ComboSetItems(control, items);
  } else if (qobject_cast<TLookupEdit*>(control)) {
    if (name.empty() || ComboIndexOf(control, name) >= 0) return;
    TStrList items = ComboItems(control);
    // An empty list gets a blank row first, so the first name lands at index 1 and the edit can
    // still be set to blank from the list.
    if (items.empty()) items.push_back(std::string());
    items.push_back(name);
    ComboFillFromList(control, items, false);
  }
}

void CheckBoxSetChecked(QObject* box, bool state) {
  if (auto* c = qobject_cast<QCheckBox*>(box)) c->setChecked(state);
}
bool CheckBoxGetChecked(QObject* box) {
  auto* c = qobject_cast<QCheckBox*>(box);
  return c && c->isChecked();
}
void RadioButtonSetChecked(QObject* button, bool state) {
  if (auto* r = qobject_cast<QRadioButton*>(button)) r->setChecked(state);
}
bool RadioButtonGetChecked(QObject* button) {
  auto* r = qobject_cast<QRadioButton*>(button);
  return r && r->isChecked();
}

std::string CheckBoxFromYN(QObject* box, const std::string& text) {
  auto* c = qobject_cast<QCheckBox*>(box);
  if (!c) return "N";
  const std::string t = StrUpperCase(text);
  if (t == "Y" || t == "YES") c->setChecked(true);
  if (t == "N" || t == "NO" || t == "-") c->setChecked(false);
  return c->isChecked() && c->isEnabled() ? "Y" : "N";
}

int ListBoxSelection(QObject* list, int index) {
  auto* l = qobject_cast<QListWidget*>(list);
  if (!l) return -1;
  // A negative index asks for the first selected row. Any other index selects a row and answers 0,
  // not the row selected before.
  if (index < 0) {
    for (int i = 0; i < l->count(); ++i)
      if (l->item(i)->isSelected()) return i;
    return -1;
  }
  l->clearSelection();
  // An index past the end selects the last row: with five rows, 9 selects row 4. An empty list is
  // left alone.
  if (l->count() > 0) l->item(std::min(index, l->count() - 1))->setSelected(true);
  return 0;
}

}  // namespace drovel
